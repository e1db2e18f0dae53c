#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <system_error>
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
  if (db_) Save();
  CloseDb();
  path_.clear();
  Reset();
}

// --- Saving ---------------------------------------------------------------------------------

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

bool KeyValueStore::Save() {
  if (!db_) {
    FinishSave();
    return true;
  }
  if (dirty_.empty() && staleIds_.empty() && !clearAll_) return true;

  // Row id order keeps the b-tree walk sequential.
  std::sort(dirty_.begin(), dirty_.end(),
            [](const Node* a, const Node* b) { return a->second.id < b->second.id; });

  const char* step = "begin";
  auto fail = [&](int rc) {
    LogErrorF("Store: saving {} failed at {}: {} ({}); {} changes kept for the next save",
              path_.string(), step, sqlite3_errmsg(db_), sqlite3_errstr(rc), dirty_.size());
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
  // Binds one row at parameter slot `row` of s; strings are bound in place, they outlive
  // the statement's step.
  auto bindRow = [](sqlite3_stmt* s, int row, const Node& node) {
    const int p = row * 4;
    sqlite3_bind_int64(s, p + 1, node.second.id);
    sqlite3_bind_text64(s, p + 2, node.first.data(), node.first.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const auto* i = std::get_if<std::int32_t>(&node.second.value)) {
      sqlite3_bind_int(s, p + 3, kTypeInt);
      sqlite3_bind_int(s, p + 4, *i);
    } else if (const auto* f = std::get_if<float>(&node.second.value)) {
      sqlite3_bind_int(s, p + 3, kTypeFloat);
      sqlite3_bind_double(s, p + 4, static_cast<double>(*f));
    } else {
      const auto& text = std::get<std::string>(node.second.value);
      sqlite3_bind_int(s, p + 3, kTypeString);
      sqlite3_bind_text64(s, p + 4, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
  };

  if (saveHook_) saveHook_(SaveStage::Begun, 0);
  int rc = Exec(db_, "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return fail(rc);
  step = "clear";
  if (clearAll_ && (rc = Exec(db_, "DELETE FROM kv")) != SQLITE_OK) return fail(rc);
  for (const std::int64_t id : staleIds_) {
    if ((rc = eraseRow(id)) != SQLITE_OK) return fail(rc);
  }

  step = "write";
  std::size_t rows = 0;
  const Node* batch[kBatchRows];
  int inBatch = 0;
  auto report = [&] {
    if (saveHook_) saveHook_(SaveStage::RowsWritten, rows);
  };
  for (const Node* node : dirty_) {
    if (std::holds_alternative<std::monostate>(node->second.value)) {
      if (!clearAll_ && (rc = eraseRow(node->second.id)) != SQLITE_OK) return fail(rc);
      ++rows;
      report();
      continue;
    }
    batch[inBatch++] = node;
    if (inBatch == kBatchRows) {
      for (int i = 0; i < kBatchRows; ++i) bindRow(upsertBatch_, i, *batch[i]);
      if ((rc = run(upsertBatch_)) != SQLITE_OK) return fail(rc);
      rows += kBatchRows;
      inBatch = 0;
      report();
    }
  }
  for (int i = 0; i < inBatch; ++i) {
    bindRow(upsertOne_, 0, *batch[i]);
    if ((rc = run(upsertOne_)) != SQLITE_OK) return fail(rc);
    ++rows;
    report();
  }

  if (saveHook_) saveHook_(SaveStage::BeforeCommit, rows);
  step = "commit";
  if ((rc = Exec(db_, "COMMIT")) != SQLITE_OK) return fail(rc);
  FinishSave();
  if (saveHook_) saveHook_(SaveStage::Committed, rows);
  return true;
}

}  // namespace tf
