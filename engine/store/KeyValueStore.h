// The engine's persistent key-value store: ints, floats and strings by text key, held in memory
// and flushed to one SQLite file on Save(). The app owns one per save folder and makes it
// current; game code reaches it through tf::PlayerPrefs.
//
// Rules:
// - Open(path) reads every row into memory once; Get*/Set*/HasKey/DeleteKey never touch the
//   disk. Save() writes only keys set or deleted since the last successful Save, in one
//   transaction (WAL journal, synchronous FULL). A failed Save logs an error, rolls back and
//   keeps the pending changes so the next Save retries them.
// - A read of an absent key, or of a key holding another type, returns the caller's default.
//   Setting a key to the value and type it already holds is not a change.
// - Ints are stored as INTEGER, floats as REAL (exact round trip; NaN comes back as a quiet
//   NaN because SQLite keeps NaN as NULL), strings as TEXT, each row tagged with a type.
// - Each key has one row addressed by an integer row id the store remembers, so a flush
//   rewrites rows by id instead of searching text keys. The key column has no index; should
//   the file hold a key twice (edited from outside), the row with the higher id wins and the
//   older one is removed on the next Save.
// - Rows the store cannot read (unknown type tag, int out of range, value of the wrong kind)
//   are logged and left on disk untouched until the key is set, deleted or DeleteAll saved.
// - A file that is not a readable store (garbage, truncated, not a database, a folder, a
//   foreign table layout) is renamed to "<name>.corrupt-YYYYMMDD-HHMMSS" (local time, "-N"
//   appended when taken; its -wal/-shm/-journal companions follow under the same new name)
//   and the store starts empty. A file that is only busy (locked by another process) or
//   read-only is never moved: the store then runs in memory for the session (a read-only
//   file's values are still loaded) and Open returns false.
// - Open() on an open store first closes it; Close() and the destructor save pending changes
//   and leave an empty in-memory store. An in-memory store (no path) keeps values for its
//   lifetime; its Save() only clears the pending set.
// - One process writes a store file at a time, and one thread (the game loop) uses a store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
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
  // Points inside Save() a test can stop at to prove a kill leaves the last flush intact.
  // RowsWritten is reported after each statement with the number of rows written so far.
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

  bool Save();
  std::size_t Count() const { return live_; }
  // Keys set or deleted since the last successful Save.
  std::size_t PendingChanges() const { return dirty_.size(); }

  void SetSaveHookForTests(SaveHook hook) { saveHook_ = std::move(hook); }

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

  template <typename T>
  void Set(std::string_view key, T&& value);
  void MarkDirty(Node& node);
  void FinishSave();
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

  std::filesystem::path path_;
  std::filesystem::path movedAside_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsertOne_ = nullptr;
  sqlite3_stmt* upsertBatch_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  SaveHook saveHook_;
};

}  // namespace tf
