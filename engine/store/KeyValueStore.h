// The engine's persistent key-value store: ints, floats and strings by text key, held in memory
// and flushed to one SQLite file on Save(). The app owns one per save folder and makes it
// current; game code reaches it through tf::PlayerPrefs.
//
// Rules:
// - Open(path) reads every row into memory once; Get*/Set*/HasKey/DeleteKey never touch the
//   disk.
// - Save() copies the keys set or deleted since the last Save into one compact batch, written
//   in one transaction (WAL journal, synchronous FULL). A batch of at most InlineRowLimit()
//   rows (kDefaultInlineRows; the saves of play) and no DeleteAll is written at once on the
//   calling thread, so it is on disk when Save returns and a failure shows in its result. A
//   larger one goes to the store's writer thread, so the game thread pays only for the copy
//   (a full flush of a large store never stalls a frame). One batch is written at a time:
//   a Save while the writer is busy leaves the changes pending, and Poll() (the app calls it
//   once a frame) hands them over as soon as the writer is free. WaitForWrites() blocks until
//   everything handed over is written; SaveAndWait() is a Save that returns once its changes
//   are on disk. Close(), the destructor and the app at pause and at quit wait.
// - A write that fails rolls back, is logged on the game thread (at once for a batch written
//   by Save; at the next Save, Poll or WaitForWrites for one of the writer's) and its keys are
//   marked pending again with their current values, so the next Save retries them. Save() and
//   Poll() return false when their own write failed or they learned of such a failure;
//   WaitForWrites() returns false when a write it waited for failed.
// - What a kill leaves: the last committed batch is on disk whole; a batch being written is
//   there whole or not at all.
// - A read of an absent key, or of a key holding another type, returns the caller's default.
//   Setting a key to the value and type it already holds is not a change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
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
  // Where the last Open moved an unreadable file to; empty when nothing was moved.
  const std::filesystem::path& MovedAsidePath() const { return movedAside_; }

  std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const;
  float GetFloat(std::string_view key, float def = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view def = {}) const;
  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  static constexpr std::size_t kDefaultInlineRows = 1000;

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
  using Value = std::variant<std::monostate, std::int32_t, float, std::string>;
  struct Entry {
    Value value;
    std::int64_t id = 0;  // the key's row id on disk (or the one it will get)
    bool dirty = false;
  };
  template <typename T>
  using KeyMap = std::unordered_map<std::string, T, StringHash, std::equal_to<>>;
  using Node = KeyMap<Entry>::value_type;
  enum class AttachResult { Ok, Unreadable, Unavailable };
  struct Batch;
  class Writer;

  template <typename T>
  void Set(std::string_view key, T&& value);
  void MarkDirty(Node& node);
  void FinishSave();
  std::unique_ptr<Batch> TakeBatch();
  bool WriteBatch(Batch& batch);  // on the writer thread, or in Save for a small batch
  bool Reap();
  // Takes a written batch back: logs and re-marks a failure, keeps the buffers.
  bool Settle(std::unique_ptr<Batch> batch);
  void MarkPendingAgain(const Batch& batch);
  AttachResult Attach(const std::filesystem::path& path);
  int Load(sqlite3* db);
  bool MoveAside(const std::filesystem::path& path);
  void CloseDb();
  void Reset();

  KeyMap<Entry> values_;
  std::vector<Node*> dirty_;  // map nodes stay put until erased, and only FinishSave erases
  KeyMap<std::int64_t> unreadable_;  // rows on disk the store could not read, by key
  std::vector<std::int64_t> staleIds_;  // shadowed duplicate rows to remove
  std::size_t live_ = 0;
  std::int64_t nextId_ = 1;
  bool clearAll_ = false;
  bool saveRequested_ = false;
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
