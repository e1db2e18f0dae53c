#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <type_traits>

#include "engine/core/Log.h"

namespace tf {

namespace {

// Type tags in the store's "type" column. Zero is left unused so a defaulted column never
// passes for a real value.
constexpr int kTypeInt = 1;
constexpr int kTypeFloat = 2;
constexpr int kTypeString = 3;

constexpr int kBusyTimeoutMs = 3000;
// Rows per multi-row statement: one statement per row costs more in statement setup than
// in the b-tree; 64 rows (256 parameters) takes most of that away.
constexpr int kBatchRows = 64;

constexpr const char* kHasTable =
    "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'kv'";
constexpr const char* kCreateTable =
    "CREATE TABLE kv ("
    " id INTEGER PRIMARY KEY,"
    " key TEXT NOT NULL,"
    " type INTEGER NOT NULL,"
    " value"  // no declared type: the bound INTEGER/REAL/TEXT is kept as given
    ")";
constexpr const char* kSelectAll = "SELECT id, key, type, value FROM kv ORDER BY id";
constexpr const char* kMaxId = "SELECT coalesce(max(id), 0) FROM kv";
constexpr const char* kUpsertHead = "INSERT OR REPLACE INTO kv (id, key, type, value) VALUES ";
constexpr const char* kEraseById = "DELETE FROM kv WHERE id = ?1";

KeyValueStore* gCurrent = nullptr;

KeyValueStore& FallbackStore() {
  static KeyValueStore store;
  return store;
}

struct StatementDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

int Prepare(sqlite3* db, const std::string& sql, Statement& out) {
  sqlite3_stmt* s = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
  out.reset(s);
  return rc;
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

std::string UpsertSql(int rows) {
  std::string sql = kUpsertHead;
  for (int i = 0; i < rows; ++i) sql += i == 0 ? "(?,?,?,?)" : ",(?,?,?,?)";
  return sql;
}

bool SameValue(const std::int32_t& a, const std::int32_t& b) { return a == b; }
bool SameValue(const float& a, const float& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameValue(const std::string& a, std::string_view b) { return a == b; }

std::string Stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// SQLite keeps a database's journal next to it under these suffixes; they belong to the file
// and must travel with it, or a fresh database at the old path would replay them.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

std::filesystem::path WithSuffix(const std::filesystem::path& p, const char* suffix) {
  return std::filesystem::path(p.string() + suffix);
}

bool Exists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found &&
         !ec;
}

// Empty when the first bytes could be an SQLite database, else what is wrong with them.
// An empty file is a valid empty database.
std::string CheckHeader(const std::filesystem::path& path) {
  static constexpr char kMagic[] = "SQLite format 3";  // with its '\0', 16 bytes
  static constexpr std::size_t kHeaderSize = 100;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::string("cannot be read (") + std::strerror(errno) + ")";
  char header[kHeaderSize];
  const std::size_t got = std::fread(header, 1, sizeof header, f);
  std::fclose(f);
  if (got == 0) return {};
  if (got < kHeaderSize || std::memcmp(header, kMagic, sizeof kMagic) != 0) {
    return "is not an SQLite database";
  }
  return {};
}

}  // namespace

KeyValueStore::KeyValueStore() = default;

KeyValueStore::KeyValueStore(const std::filesystem::path& path) { Open(path); }

KeyValueStore::~KeyValueStore() {
  if (gCurrent == this) gCurrent = nullptr;
  Close();
}

void KeyValueStore::SetCurrent(KeyValueStore* store) { gCurrent = store; }

KeyValueStore& KeyValueStore::Current() { return gCurrent ? *gCurrent : FallbackStore(); }

// --- Values in memory ----------------------------------------------------------------------

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t def) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return def;
  const auto* v = std::get_if<std::int32_t>(&it->second.value);
  return v ? *v : def;
}

float KeyValueStore::GetFloat(std::string_view key, float def) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return def;
  const auto* v = std::get_if<float>(&it->second.value);
  return v ? *v : def;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view def) const {
  const auto it = values_.find(key);
  if (it != values_.end()) {
    if (const auto* v = std::get_if<std::string>(&it->second.value)) return *v;
  }
  return std::string(def);
}

bool KeyValueStore::HasKey(std::string_view key) const {
  const auto it = values_.find(key);
  return it != values_.end() && !std::holds_alternative<std::monostate>(it->second.value);
}

void KeyValueStore::MarkDirty(Node& node) {
  if (node.second.dirty) return;
  node.second.dirty = true;
  dirty_.push_back(&node);
}

template <typename T>
void KeyValueStore::Set(std::string_view key, T&& value) {
  using Stored = std::conditional_t<std::is_arithmetic_v<std::decay_t<T>>, std::decay_t<T>,
                                    std::string>;
  auto it = values_.find(key);
  if (it == values_.end()) {
    // A key whose row could not be read takes that row over, so it is replaced, not doubled.
    std::int64_t id = 0;
    if (auto u = unreadable_.find(key); u != unreadable_.end()) {
      id = u->second;
      unreadable_.erase(u);
    } else {
      id = nextId_++;
    }
    it = values_.emplace(std::string(key), Entry{Stored(std::forward<T>(value)), id, false}).first;
    ++live_;
  } else {
    Entry& e = it->second;
    if (const auto* old = std::get_if<Stored>(&e.value); old && SameValue(*old, value)) return;
    if (std::holds_alternative<std::monostate>(e.value)) ++live_;
    e.value = Stored(std::forward<T>(value));
  }
  MarkDirty(*it);
}

void KeyValueStore::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }
void KeyValueStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void KeyValueStore::SetString(std::string_view key, std::string_view value) { Set(key, value); }

void KeyValueStore::DeleteKey(std::string_view key) {
  if (auto it = values_.find(key); it != values_.end()) {
    if (std::holds_alternative<std::monostate>(it->second.value)) return;
    it->second.value = std::monostate{};
    --live_;
    MarkDirty(*it);
    return;
  }
  if (auto u = unreadable_.find(key); u != unreadable_.end()) {
    auto it = values_.emplace(std::string(key), Entry{std::monostate{}, u->second, false}).first;
    unreadable_.erase(u);
    MarkDirty(*it);
  }
}

void KeyValueStore::DeleteAll() {
  values_.clear();
  dirty_.clear();
  unreadable_.clear();
  staleIds_.clear();
  live_ = 0;
  clearAll_ = true;
}

void KeyValueStore::Reset() {
  DeleteAll();
  clearAll_ = false;
  nextId_ = 1;
}

// --- Opening --------------------------------------------------------------------------------

bool KeyValueStore::Open(const std::filesystem::path& path) {
  Close();
  movedAside_.clear();
  if (path.empty()) return true;

  if (path.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
      LogErrorF("Store: cannot create folder {} ({}); keeping values in memory only",
                path.parent_path().string(), ec.message());
      return false;
    }
  }

  AttachResult result = Attach(path);
  if (result == AttachResult::Unreadable) {
    if (!MoveAside(path)) return false;
    result = Attach(path);
  }
  if (result != AttachResult::Ok) return false;
  path_ = path;
  return true;
}

KeyValueStore::AttachResult KeyValueStore::Attach(const std::filesystem::path& path) {
  // A file SQLite cannot be trusted with is judged before SQLite opens it: on a file that is
  // not a database it may still delete or rewrite a journal lying next to it.
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  const bool existed = status.type() != std::filesystem::file_type::not_found;
  if (existed) {
    const std::string why = ec ? "cannot be examined (" + ec.message() + ")"
                            : std::filesystem::is_regular_file(status) ? CheckHeader(path)
                                                                       : "is not a regular file";
    if (!why.empty()) {
      LogErrorF("Store: {} {}", path.string(), why);
      return AttachResult::Unreadable;
    }
  }

  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  const char* failedStep = "opening";

  // Only a file that is plainly not a readable store is moved aside; a locked, full or
  // read-only one is left exactly where it is.
  auto fail = [&](int code) {
    AttachResult r = existed ? AttachResult::Unreadable : AttachResult::Unavailable;
    switch (code & 0xff) {
      case SQLITE_BUSY:
      case SQLITE_LOCKED:
      case SQLITE_NOMEM:
      case SQLITE_FULL:
      case SQLITE_READONLY:
        r = AttachResult::Unavailable;
        break;
      default:
        break;
    }
    LogErrorF("Store: {} {} failed: {} ({})", failedStep, path.string(),
              db ? sqlite3_errmsg(db) : sqlite3_errstr(code), sqlite3_errstr(code));
    if (r == AttachResult::Unavailable) {
      LogErrorF("Store: {} is left untouched; values stay in memory for this session",
                path.string());
    }
    Reset();
    sqlite3_close_v2(db);
    return r;
  };

  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  // Everything is read before anything is written, so a file that turns out not to be ours
  // is moved aside exactly as it was found.
  failedStep = "reading";
  Statement probe;
  if ((rc = Prepare(db, kHasTable, probe)) != SQLITE_OK) return fail(rc);
  if ((rc = sqlite3_step(probe.get())) != SQLITE_ROW) return fail(rc);
  const bool hasTable = sqlite3_column_int(probe.get(), 0) > 0;
  probe.reset();
  if (hasTable && (rc = Load(db)) != SQLITE_OK) return fail(rc);

  if (sqlite3_db_readonly(db, "main") == 1) {
    // Its values are still worth showing; only saving is impossible.
    LogErrorF("Store: {} is read-only; its {} keys are loaded but changes will not be saved",
              path.string(), live_);
    sqlite3_close_v2(db);
    return AttachResult::Unavailable;
  }

  failedStep = "setting up the journal of";
  Statement journal;
  if ((rc = Prepare(db, "PRAGMA journal_mode=WAL", journal)) != SQLITE_OK) return fail(rc);
  if ((rc = sqlite3_step(journal.get())) != SQLITE_ROW) return fail(rc);
  const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(journal.get(), 0));
  if (!mode || std::strcmp(mode, "wal") != 0) {
    LogWarningF("Store: {} runs in journal mode '{}' instead of WAL", path.string(),
                mode ? mode : "?");
  }
  journal.reset();
  // The page cache bounds what a large flush can keep in memory before spilling pages into
  // the WAL mid-transaction; 32 MB holds a store of several hundred thousand keys.
  if ((rc = Exec(db, "PRAGMA synchronous=FULL; PRAGMA cache_size=-32768")) != SQLITE_OK) {
    return fail(rc);
  }

  failedStep = "preparing writes to";
  if (!hasTable && (rc = Exec(db, kCreateTable)) != SQLITE_OK) return fail(rc);
  Statement one;
  Statement batch;
  Statement erase;
  if ((rc = Prepare(db, UpsertSql(1), one)) != SQLITE_OK) return fail(rc);
  if ((rc = Prepare(db, UpsertSql(kBatchRows), batch)) != SQLITE_OK) return fail(rc);
  if ((rc = Prepare(db, kEraseById, erase)) != SQLITE_OK) return fail(rc);

  db_ = db;
  upsertOne_ = one.release();
  upsertBatch_ = batch.release();
  erase_ = erase.release();
  writer_ = std::make_unique<Writer>(*this);
  LogInfoF("Store: opened {} ({} keys)", path.string(), live_);
  return AttachResult::Ok;
}

int KeyValueStore::Load(sqlite3* db) {
  Statement query;
  int rc = Prepare(db, kMaxId, query);
  if (rc != SQLITE_OK) return rc;
  if ((rc = sqlite3_step(query.get())) != SQLITE_ROW) return rc;
  const std::int64_t maxId = sqlite3_column_int64(query.get(), 0);
  // Ids are dense unless many keys were deleted, so the largest is a fair size guess.
  values_.reserve(static_cast<std::size_t>(std::clamp<std::int64_t>(maxId, 0, 1 << 22)));

  if ((rc = Prepare(db, kSelectAll, query)) != SQLITE_OK) return rc;
  sqlite3_stmt* row = query.get();
  std::size_t skipped = 0;
  std::string firstSkipped;
  while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
    const std::int64_t id = sqlite3_column_int64(row, 0);
    nextId_ = std::max(nextId_, id + 1);
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
    if (!keyText) {
      ++skipped;
      continue;
    }
    std::string_view key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(row, 1)));
    const int type = sqlite3_column_int(row, 2);
    const int storage = sqlite3_column_type(row, 3);
    Value value;
    if (type == kTypeInt && storage == SQLITE_INTEGER) {
      const sqlite3_int64 v = sqlite3_column_int64(row, 3);
      if (v >= std::numeric_limits<std::int32_t>::min() &&
          v <= std::numeric_limits<std::int32_t>::max()) {
        value = static_cast<std::int32_t>(v);
      }
    } else if (type == kTypeFloat &&
               (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER || storage == SQLITE_NULL)) {
      value = storage == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                     : static_cast<float>(sqlite3_column_double(row, 3));
    } else if (type == kTypeString && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
      const auto* text = static_cast<const char*>(
          storage == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(row, 3))
                                 : sqlite3_column_blob(row, 3));
      const auto size = static_cast<std::size_t>(sqlite3_column_bytes(row, 3));
      value = std::string(text ? text : "", text ? size : 0);
    }
    const bool readable = !std::holds_alternative<std::monostate>(value);

    // Rows come in id order, so a key seen again replaces the older row.
    if (readable && unreadable_.empty()) {
      auto [it, inserted] = values_.try_emplace(std::string(key));
      if (inserted) {
        ++live_;
      } else {
        staleIds_.push_back(it->second.id);
      }
      it->second = Entry{std::move(value), id, false};
      continue;
    }
    if (auto it = values_.find(key); it != values_.end()) {
      staleIds_.push_back(it->second.id);
      if (readable) {
        it->second = Entry{std::move(value), id, false};
        continue;
      }
      values_.erase(it);
      --live_;
    } else if (auto u = unreadable_.find(key); u != unreadable_.end()) {
      staleIds_.push_back(u->second);
      if (!readable) {
        u->second = id;
        ++skipped;
        continue;
      }
      unreadable_.erase(u);
    }
    if (readable) {
      values_.emplace(std::string(key), Entry{std::move(value), id, false});
      ++live_;
    } else {
      if (skipped++ == 0) firstSkipped = key;
      unreadable_.emplace(std::string(key), id);
    }
  }
  if (rc != SQLITE_DONE) return rc;
  if (skipped > 0) {
    LogWarningF("Store: {} rows of {} could not be read (first key '{}'); they stay on disk as "
                "they are",
                skipped, sqlite3_db_filename(db, "main"), firstSkipped);
  }
  return SQLITE_OK;
}

bool KeyValueStore::MoveAside(const std::filesystem::path& path) {
  const std::string base = path.string() + ".corrupt-" + Stamp();
  std::filesystem::path target = base;
  auto taken = [](const std::filesystem::path& p) {
    if (Exists(p)) return true;
    for (const char* suffix : kCompanions) {
      if (Exists(WithSuffix(p, suffix))) return true;
    }
    return false;
  };
  for (int n = 1; taken(target); ++n) target = base + "-" + std::to_string(n);

  // Companions first: should the process die in between, a new database at the old path
  // must not find a journal that belongs to the old file. Should a later rename fail, the
  // ones already done are undone so the file and its journal stay together.
  std::vector<const char*> moved;
  auto undo = [&] {
    std::error_code ignored;
    for (const char* suffix : moved) {
      std::filesystem::rename(WithSuffix(target, suffix), WithSuffix(path, suffix), ignored);
    }
  };
  std::error_code ec;
  for (const char* suffix : kCompanions) {
    const auto from = WithSuffix(path, suffix);
    if (!Exists(from)) continue;
    std::filesystem::rename(from, WithSuffix(target, suffix), ec);
    if (ec) {
      LogErrorF("Store: cannot move {} aside ({}); values stay in memory for this session",
                from.string(), ec.message());
      undo();
      return false;
    }
    moved.push_back(suffix);
  }
  std::filesystem::rename(path, target, ec);
  if (ec) {
    LogErrorF("Store: cannot move unreadable {} aside ({}); values stay in memory for this "
              "session",
              path.string(), ec.message());
    undo();
    return false;
  }
  movedAside_ = target;
  LogErrorF("Store: {} was unreadable and was moved to {}; starting with an empty store",
            path.string(), target.string());
  return true;
}

void KeyValueStore::CloseDb() {
  writer_.reset();  // joins the writer thread; nothing may touch the database after this
  for (sqlite3_stmt** s : {&upsertOne_, &upsertBatch_, &erase_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_ && sqlite3_close(db_) != SQLITE_OK) {
    LogErrorF("Store: closing {} failed: {}", path_.string(), sqlite3_errmsg(db_));
    sqlite3_close_v2(db_);
  }
  db_ = nullptr;
}

void KeyValueStore::Close() {
  if (db_) SaveAndWait();
  CloseDb();
  path_.clear();
  spare_.reset();
  saveRequested_ = false;
  Reset();
}

// --- Saving ---------------------------------------------------------------------------------

// What one Save hands to the writer: the rows as they were at that moment, keys and string
// values packed in one buffer so the copy costs no allocation per key.
struct KeyValueStore::Batch {
  struct Row {
    std::int64_t id = 0;
    std::size_t keyAt = 0;
    std::uint32_t keyLength = 0;
    int type = 0;  // kType*, or 0 for a row to delete
    // An int or float value, or where a string value's bytes stand in the buffer.
    union {
      std::int32_t intValue;
      float floatValue;
      std::size_t textAt = 0;
    };
    std::size_t textLength = 0;
  };
  bool clearAll = false;
  std::vector<std::int64_t> staleIds;
  std::vector<Row> rows;
  std::string text;
  // Filled in by the writer.
  bool ok = true;
  std::string error;

  std::string_view Key(const Row& r) const { return {text.data() + r.keyAt, r.keyLength}; }
  void Clear() {
    clearAll = false;
    staleIds.clear();
    rows.clear();
    text.clear();
    ok = true;
    error.clear();
  }
};

// The thread that writes batches. It holds at most one: the store hands a batch over only
// when the previous one has come back.
class KeyValueStore::Writer {
 public:
  explicit Writer(KeyValueStore& store) : thread_([this, &store] { Run(store); }) {}
  ~Writer() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  bool Busy() const {
    std::lock_guard lock(mutex_);
    return job_ != nullptr;
  }
  void Hand(std::unique_ptr<Batch> batch) {
    {
      std::lock_guard lock(mutex_);
      job_ = std::move(batch);
    }
    wake_.notify_all();
  }
  // The written batch, once there is one.
  std::unique_ptr<Batch> TakeDone() {
    std::lock_guard lock(mutex_);
    return std::move(done_);
  }
  void WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return job_ == nullptr; });
  }

 private:
  void Run(KeyValueStore& store) {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || (job_ && !writing_); });
      if (!job_) return;  // stopping; the store waits for its last batch before stopping us
      writing_ = true;
      Batch* batch = job_.get();
      lock.unlock();
      store.WriteBatch(*batch);
      lock.lock();
      writing_ = false;
      done_ = std::move(job_);
      idle_.notify_all();
    }
  }

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::unique_ptr<Batch> job_;   // handed over, being written
  std::unique_ptr<Batch> done_;  // written, not yet taken back
  bool writing_ = false;
  bool stop_ = false;
  std::thread thread_;  // last: it starts once everything above exists
};

bool KeyValueStore::WriteInProgress() const { return writer_ && writer_->Busy(); }

void KeyValueStore::FinishSave() {
  std::vector<std::string> gone;
  for (Node* node : dirty_) {
    node->second.dirty = false;
    if (std::holds_alternative<std::monostate>(node->second.value)) gone.push_back(node->first);
  }
  for (const auto& key : gone) values_.erase(key);
  dirty_.clear();
  staleIds_.clear();
  clearAll_ = false;
}

std::unique_ptr<KeyValueStore::Batch> KeyValueStore::TakeBatch() {
  std::unique_ptr<Batch> batch = spare_ ? std::move(spare_) : std::make_unique<Batch>();
  batch->Clear();
  batch->clearAll = clearAll_;
  batch->staleIds.swap(staleIds_);
  batch->rows.reserve(dirty_.size());
  std::string& text = batch->text;
  std::vector<std::string> gone;
  // The nodes lie scattered over the heap; fetching a few ahead hides most of the misses.
  constexpr std::size_t kAhead = 8;
  for (std::size_t n = 0; n < dirty_.size(); ++n) {
    if (n + kAhead < dirty_.size()) __builtin_prefetch(dirty_[n + kAhead]);
    Node* node = dirty_[n];
    Entry& e = node->second;
    e.dirty = false;
    Batch::Row row;
    row.id = e.id;
    if (const auto* i = std::get_if<std::int32_t>(&e.value)) {
      row.type = kTypeInt;
      row.intValue = *i;
    } else if (const auto* f = std::get_if<float>(&e.value)) {
      row.type = kTypeFloat;
      row.floatValue = *f;
    } else if (const auto* str = std::get_if<std::string>(&e.value)) {
      row.type = kTypeString;
      row.textAt = text.size();
      row.textLength = str->size();
      text += *str;
    } else {
      gone.push_back(node->first);
      if (clearAll_) continue;  // the clear removes its row anyway
    }
    row.keyAt = text.size();
    row.keyLength = static_cast<std::uint32_t>(node->first.size());
    text += node->first;
    batch->rows.push_back(row);
  }
  for (const auto& key : gone) values_.erase(key);
  dirty_.clear();
  clearAll_ = false;
  return batch;
}

bool KeyValueStore::Save() {
  bool ok = Reap();
  if (!db_) {
    FinishSave();
    return ok;
  }
  if (dirty_.empty() && staleIds_.empty() && !clearAll_) return ok;
  if (writer_->Busy()) {
    saveRequested_ = true;
    return ok;
  }
  saveRequested_ = false;
  // A small batch costs less than the hand-over's latency is worth: it is written here, so it
  // is on disk when Save returns. A clear may touch every row, so it always goes to the writer.
  const bool here = !clearAll_ && dirty_.size() + staleIds_.size() <= inlineRowLimit_;
  std::unique_ptr<Batch> batch = TakeBatch();
  if (here) {
    WriteBatch(*batch);
    return Settle(std::move(batch)) && ok;
  }
  writer_->Hand(std::move(batch));
  return ok;
}

bool KeyValueStore::Poll() {
  bool ok = Reap();
  if (saveRequested_ && writer_ && !writer_->Busy()) ok = Save() && ok;
  return ok;
}

bool KeyValueStore::WaitForWrites() {
  bool ok = true;
  while (writer_) {
    writer_->WaitIdle();
    ok = Reap() && ok;
    if (!saveRequested_) break;
    Save();
  }
  return ok;
}

bool KeyValueStore::SaveAndWait() {
  // Waiting first learns of an earlier failure, whose keys then go with this Save.
  WaitForWrites();
  const bool ok = Save();  // false only for its own write when written here
  return WaitForWrites() && ok;
}

bool KeyValueStore::Reap() {
  if (!writer_) return true;
  std::unique_ptr<Batch> batch = writer_->TakeDone();
  if (!batch) return true;
  return Settle(std::move(batch));
}

bool KeyValueStore::Settle(std::unique_ptr<Batch> batch) {
  const bool ok = batch->ok;
  if (!ok) {
    LogErrorF("Store: saving {} failed at {}; {} changes kept for the next save", path_.string(),
              batch->error, batch->rows.size() + batch->staleIds.size());
    MarkPendingAgain(*batch);
  }
  spare_ = std::move(batch);
  return ok;
}

// A failed batch's keys are written again with the values they hold now. Only one batch is
// out at a time and values_ loses a key only when a batch is taken, so a key still held has
// the row id the batch wrote it under.
void KeyValueStore::MarkPendingAgain(const Batch& batch) {
  if (batch.clearAll) clearAll_ = true;
  staleIds_.insert(staleIds_.end(), batch.staleIds.begin(), batch.staleIds.end());
  for (const Batch::Row& row : batch.rows) {
    const std::string_view key = batch.Key(row);
    auto it = values_.find(key);
    if (it != values_.end() && it->second.id == row.id) {
      MarkDirty(*it);
    } else if (row.type == 0) {
      // The key was gone for good; its row must still go. A key set again since (after a
      // DeleteAll) has a new row of its own, so the old one is just a stale row.
      if (it == values_.end()) {
        MarkDirty(*values_.emplace(std::string(key), Entry{std::monostate{}, row.id, false}).first);
      } else {
        staleIds_.push_back(row.id);
      }
    }
    // A set row whose key has gone since (DeleteAll) needs nothing: the clear covers it.
  }
}

bool KeyValueStore::WriteBatch(Batch& batch) {
  // Row id order keeps the b-tree walk sequential.
  std::sort(batch.rows.begin(), batch.rows.end(),
            [](const Batch::Row& a, const Batch::Row& b) { return a.id < b.id; });

  const char* step = "begin";
  auto fail = [&](int rc) {
    batch.ok = false;
    batch.error = fmt::format("{}: {} ({})", step, sqlite3_errmsg(db_), sqlite3_errstr(rc));
    for (sqlite3_stmt* s : {upsertOne_, upsertBatch_, erase_}) sqlite3_reset(s);
    if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    return false;
  };
  auto run = [](sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  };
  auto eraseRow = [&](std::int64_t id) {
    sqlite3_bind_int64(erase_, 1, id);
    return run(erase_);
  };
  // Binds one row at parameter slot `slot` of s; text is bound in place from the batch's
  // buffer, which outlives the statement's step.
  const char* text = batch.text.data();
  auto bindRow = [text](sqlite3_stmt* s, int slot, const Batch::Row& row) {
    const int p = slot * 4;
    sqlite3_bind_int64(s, p + 1, row.id);
    sqlite3_bind_text64(s, p + 2, text + row.keyAt, row.keyLength, SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_int(s, p + 3, row.type);
    if (row.type == kTypeInt) {
      sqlite3_bind_int(s, p + 4, row.intValue);
    } else if (row.type == kTypeFloat) {
      sqlite3_bind_double(s, p + 4, static_cast<double>(row.floatValue));
    } else {
      sqlite3_bind_text64(s, p + 4, text + row.textAt, row.textLength, SQLITE_STATIC,
                          SQLITE_UTF8);
    }
  };

  if (saveHook_) saveHook_(SaveStage::Begun, 0);
  int rc = Exec(db_, "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return fail(rc);
  step = "clear";
  if (batch.clearAll && (rc = Exec(db_, "DELETE FROM kv")) != SQLITE_OK) return fail(rc);
  for (const std::int64_t id : batch.staleIds) {
    if ((rc = eraseRow(id)) != SQLITE_OK) return fail(rc);
  }

  step = "write";
  std::size_t rows = 0;
  const Batch::Row* group[kBatchRows];
  int inGroup = 0;
  auto report = [&] {
    if (saveHook_) saveHook_(SaveStage::RowsWritten, rows);
  };
  for (const Batch::Row& row : batch.rows) {
    if (row.type == 0) {
      if ((rc = eraseRow(row.id)) != SQLITE_OK) return fail(rc);
      ++rows;
      report();
      continue;
    }
    group[inGroup++] = &row;
    if (inGroup == kBatchRows) {
      for (int i = 0; i < kBatchRows; ++i) bindRow(upsertBatch_, i, *group[i]);
      if ((rc = run(upsertBatch_)) != SQLITE_OK) return fail(rc);
      rows += kBatchRows;
      inGroup = 0;
      report();
    }
  }
  for (int i = 0; i < inGroup; ++i) {
    bindRow(upsertOne_, 0, *group[i]);
    if ((rc = run(upsertOne_)) != SQLITE_OK) return fail(rc);
    ++rows;
    report();
  }

  if (saveHook_) saveHook_(SaveStage::BeforeCommit, rows);
  step = "commit";
  if ((rc = Exec(db_, "COMMIT")) != SQLITE_OK) return fail(rc);
  if (saveHook_) saveHook_(SaveStage::Committed, rows);
  return true;
}

}  // namespace tf
