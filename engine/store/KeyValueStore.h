// The engine's persistent key-value store: ints, floats, doubles and strings by text key, held in
// memory and flushed to one SQLite file on Save(). The app owns one per save folder and makes
// it current; game code reaches it through tf::PlayerPrefs.
//
// Rules:
// - Open(path) checks the file and reads every row into memory once; Get*/Set*/HasKey/DeleteKey
//   never touch the disk. Nothing is written to a file before all of it has been checked.
// - Open sorts a file into one of three: usable; damaged (not an SQLite database, a size that
//   disagrees with its page count, a failed quick check, a kv that is not the store's table, an
//   SQLite database of another program); or unavailable (a full disk, an I/O error, a file or
//   journal that cannot be opened, a lock held past the open's wait). A damaged file is moved
//   aside unchanged, with its journal, to "<name>.corrupt-<time>", and the values it still
//   yields are carried into a new file. An unavailable file is left exactly where it is: the
//   store runs in memory for the session (Open returns false, IsPersistent() is false), showing
//   the file's values when a read-only look can still get them, and the next Open tries the same
//   file again. A write that reports damage later moves the file aside the same way and writes
//   every value held in memory to a new file.
// - Save() copies the keys set or deleted since the last Save into one compact batch, written
//   in one transaction (WAL journal, synchronous FULL). A batch of at most InlineRowLimit() rows
//   (kDefaultInlineRows; the saves of play) and no DeleteAll is written by Save itself: Save
//   returns true only when it is on disk. Should the writer thread still be busy with a larger
//   batch, such a Save first waits for it (at most that batch's write time). A larger batch is
//   handed to the writer thread, so the game thread pays only for the copy, and Save returns true
//   once it is handed over (or, with the writer busy, accepted to follow; Poll() hands it over);
//   WaitForWrites() then returns true once it is on disk, and SaveAndWait() is a Save that
//   returns once its changes are on disk whatever their size. Close(), the destructor and the
//   app at pause and at quit wait.
// - A store that is not attached to a file (in memory by choice, or its file unavailable) has
//   nothing to write: its Save returns true.
// - A write that fails rolls back, is logged on the game thread (at once for a batch written
//   by Save; at the next Save, Poll or WaitForWrites for one of the writer's) and its keys are
//   marked pending again with their current values, so the next Save retries them. Save() and
//   Poll() return false when their own write failed or they learned of such a failure;
//   WaitForWrites() returns false when a write it waited for failed.
// - A file locked by another program never holds up Save or Poll: the write gives up at once,
//   its changes stay pending, and Poll retries them about twice a second (the next Save does
//   too). Only Open and SaveAndWait wait for a lock, at most kBusyTimeoutMs each.
// - What a kill leaves: the last committed batch is on disk whole; a batch being written is
//   there whole or not at all.
// - A read of an absent key, or of a key holding another type, returns the caller's default;
//   the one exception is GetDouble of a key holding a float, which returns the float widened
//   (exactly), so a value once saved as a float reads back unchanged as a double. A NaN float or
//   double is stored as SQL NULL and reads back as NaN. Setting a key to the value and type it
//   already holds is not a change.
// - Rows that cannot be read (an unknown type tag, a value that does not fit its tag) are
//   skipped, logged and left on disk; a key set again takes its row over. A row id beyond 2^62
//   (no store of ours gets there) is renumbered at the next save.
// - The store belongs to one thread (the game's). It locks itself only so that
//   FlushFromAnotherThread can save for a game thread that is stuck outside it.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tf {

class KeyValueStore {
 public:
  // Points inside the writing of a batch a test can stop at to prove a kill leaves the last
  // flush intact. They run on the writer thread. RowsWritten is reported after each statement with the number of rows written so far.
  enum class SaveStage { Begun, RowsWritten, BeforeCommit, Committed };
  using SaveHook = std::function<void(SaveStage stage, std::size_t rowsWritten)>;

  KeyValueStore();  // in memory until Open
  explicit KeyValueStore(const std::filesystem::path& path);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Empty path means in memory. Creates missing folders. Returns false when the store could
  // not attach to a file and runs in memory instead (the reason is logged).
  bool Open(const std::filesystem::path& path);
  void Close();
  bool IsPersistent() const { return db_ != nullptr; }
  const std::filesystem::path& Path() const { return path_; }
  // Where the last damaged file was moved to (by Open or by a save that found the file
  // damaged); empty when nothing was moved.
  const std::filesystem::path& MovedAsidePath() const { return movedAside_; }

  std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const;
  float GetFloat(std::string_view key, float def = 0.0f) const;
  double GetDouble(std::string_view key, double def = 0.0) const;
  std::string GetString(std::string_view key, std::string_view def = {}) const;
  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetDouble(std::string_view key, double value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  static constexpr std::size_t kDefaultInlineRows = 1000;
  static constexpr int kBusyTimeoutMs = 3000;

  bool Save();
  bool SaveAndWait();
  bool WaitForWrites();
  // Hands over changes a busy writer made wait, and reports a failed write. Cheap when idle.
  bool Poll();
  std::size_t Count() const { return live_; }
  // Keys set or deleted and not yet handed to the writer (including those of a failed write,
  // once the failure is known).
  std::size_t PendingChanges() const { return dirty_.size(); }
  bool WriteInProgress() const;

  // For a thread watching over a game thread that no longer answers (a quit signal while it is
  // stuck in a blocking call): waits up to `wait` for the game thread to be outside the store,
  // then saves everything pending and waits for it. The store then stays locked for good, so
  // this is the last thing done before the process ends. False when the store could not be
  // had in time or a write failed.
  bool FlushFromAnotherThread(std::chrono::milliseconds wait);

  void SetSaveHookForTests(SaveHook hook) { saveHook_ = std::move(hook); }
  // Batches of up to this many rows are written by Save itself (0: every batch goes to the
  // writer thread).
  void SetInlineRowLimit(std::size_t rows) { inlineRowLimit_ = rows; }
  std::size_t InlineRowLimit() const { return inlineRowLimit_; }

  // The store PlayerPrefs forwards to. Without one set (or after it is destroyed), a
  // process-wide in-memory store stands in.
  static void SetCurrent(KeyValueStore* store);
  static KeyValueStore& Current();

 private:
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // monostate marks a key deleted in memory whose row still has to go at the next Save.
  using Value = std::variant<std::monostate, std::int32_t, float, double, std::string>;
  struct Entry {
    Value value;
    std::int64_t id = 0;  // the key's row id on disk (or the one it will get)
    bool dirty = false;
  };
  template <typename T>
  using KeyMap = std::unordered_map<std::string, T, StringHash, std::equal_to<>>;
  using Node = KeyMap<Entry>::value_type;
  enum class AttachResult { Ok, Damaged, Unavailable };
  struct AttachOutcome {
    AttachResult result = AttachResult::Ok;
    // Unavailable only: the values in memory are the file's, read in full.
    bool valuesRead = false;
    bool locked = false;  // another program holds the file
  };
  struct Batch;
  class Writer;

  template <typename T>
  void Set(std::string_view key, T&& value);
  void MarkDirty(Node& node);
  bool HasPending() const { return !dirty_.empty() || !staleIds_.empty() || clearAll_; }
  bool IsSmall() const { return !clearAll_ && dirty_.size() + staleIds_.size() <= inlineRowLimit_; }
  bool SaveLocked();
  bool WaitForWritesLocked();
  bool SaveAndWaitLocked();
  void FinishSave();
  std::unique_ptr<Batch> TakeBatch();
  bool WriteBatch(Batch& batch);  // on the writer thread, or in Save for a small batch
  // Takes back a batch the writer has finished, if any; `busy` (when given) tells, in the same
  // look, whether one is still being written.
  bool Reap(bool* busy = nullptr);
  // Takes a written batch back: logs and re-marks a failure, keeps the buffers, and moves a
  // file that reported damage aside.
  bool Settle(std::unique_ptr<Batch> batch);
  void MarkPendingAgain(const Batch& batch);
  AttachOutcome Attach(const std::filesystem::path& path);
  // Quick check, schema check and Load on an open connection; `why` says what is wrong.
  AttachResult ReadFile(sqlite3* db, bool checkPages, bool knownDamaged, bool& hasTable,
                        std::string& why, int& code);
  bool ReadOnlyLook(const std::filesystem::path& path);
  void Salvage(const std::filesystem::path& path, std::uint64_t bytes);
  int Load(sqlite3* db);
  bool MoveAside(const std::filesystem::path& path, const std::string& why);
  // After a damaged file went aside: every value held becomes a pending row of a new file.
  void PrepareCarryOver();
  bool RecoverFromDamage();
  void CloseDb(bool checkpoint = true);
  void Reset();

  mutable std::recursive_mutex mutex_;
  KeyMap<Entry> values_;
  std::vector<Node*> dirty_;  // map nodes stay put until erased, and only FinishSave erases
  KeyMap<std::int64_t> unreadable_;  // rows on disk the store could not read, by key
  std::vector<std::int64_t> staleIds_;  // shadowed duplicate rows to remove
  std::size_t live_ = 0;
  std::int64_t nextId_ = 1;
  bool clearAll_ = false;
  bool saveRequested_ = false;
  bool waitForLock_ = false;  // set during SaveAndWait
  bool locked_ = false;       // the last write found the file locked by another program
  bool damaged_ = false;      // a write reported damage; the file goes aside at the next look
  bool recovering_ = false;
  std::chrono::steady_clock::time_point retryAt_{};
  std::size_t inlineRowLimit_ = kDefaultInlineRows;

  std::filesystem::path path_;
  std::filesystem::path movedAside_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsertOne_ = nullptr;
  sqlite3_stmt* upsertBatch_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  SaveHook saveHook_;
  std::unique_ptr<Batch> spare_;  // a written batch kept for its buffers
  std::unique_ptr<Writer> writer_;
};

}  // namespace tf
