#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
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
constexpr int kTypeDouble = 4;

// Ids the store hands out count up from 1 and never get near this; a larger id on disk comes
// from another program, and taking its successor could overflow.
constexpr std::int64_t kMaxRowId = std::int64_t{1} << 62;
// How soon Poll tries again after a write found the file locked.
constexpr auto kLockRetry = std::chrono::milliseconds(500);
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
bool SameValue(const double& a, const double& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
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

// Only SQLite's own verdicts of damage count as damage; every other failure (I/O, a full disk,
// a file that cannot be opened, a lock, memory) leaves the file alone.
bool IsDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}
bool IsLock(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// A journal holding frames that the database file alone does not reflect.
bool WalHasFrames(const std::filesystem::path& path) {
  std::error_code ec;
  const auto wal = WithSuffix(path, "-wal");
  return std::filesystem::is_regular_file(wal, ec) && std::filesystem::file_size(wal, ec) > 0 && !ec;
}

// What the first page and the size of an existing file say, before SQLite sees it.
struct FileCheck {
  enum class Verdict { Ok, Damaged, Unavailable } verdict = Verdict::Ok;
  std::string why;
  bool hasContent = false;
  bool walFrames = false;
  // Damaged by a cut: the whole pages before it (salvageBytes) may still hold rows.
  bool salvage = false;
  std::uint64_t salvageBytes = 0;
};

FileCheck CheckFile(const std::filesystem::path& path) {
  static constexpr char kMagic[] = "SQLite format 3";  // with its '\0', 16 bytes
  static constexpr std::size_t kHeaderSize = 100;
  FileCheck out;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    out.verdict = FileCheck::Verdict::Unavailable;
    out.why = std::string("cannot be read (") + std::strerror(errno) + ")";
    return out;
  }
  std::array<unsigned char, kHeaderSize> header{};
  struct stat st {};
  const bool statOk = ::fstat(fd, &st) == 0;
  ssize_t got = 0;
  while (statOk && got < static_cast<ssize_t>(kHeaderSize)) {
    const ssize_t n = ::read(fd, header.data() + got, kHeaderSize - static_cast<std::size_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) got = -1;
      break;
    }
    got += n;
  }
  const int readErrno = errno;
  ::close(fd);
  if (!statOk || got < 0) {
    out.verdict = FileCheck::Verdict::Unavailable;
    out.why = std::string("cannot be read (") + std::strerror(readErrno) + ")";
    return out;
  }
  if (got == 0) return out;  // an empty file is a valid empty database
  out.hasContent = true;
  auto damaged = [&](std::string why, bool salvage) {
    out.verdict = FileCheck::Verdict::Damaged;
    out.why = std::move(why);
    out.salvage = salvage;
    return out;
  };
  if (got < static_cast<ssize_t>(kHeaderSize) || std::memcmp(header.data(), kMagic, sizeof kMagic) != 0) {
    return damaged("is not an SQLite database", false);
  }
  std::uint32_t pageSize = (std::uint32_t{header[16]} << 8) | header[17];
  if (pageSize == 1) pageSize = 65536;
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) {
    return damaged(fmt::format("names an impossible page size ({})", pageSize), false);
  }
  // With frames in the journal the file may lag behind its own header until the next
  // checkpoint; SQLite's quick check judges those.
  out.walFrames = WalHasFrames(path);
  if (out.walFrames) return out;
  const auto size = static_cast<std::uint64_t>(st.st_size);
  out.salvageBytes = size - size % pageSize;
  if (size % pageSize != 0) {
    return damaged(fmt::format("is {} bytes long, not a whole number of {}-byte pages", size, pageSize), true);
  }
  const std::uint32_t pages = BigEndian32(&header[28]);
  const bool pagesValid = pages > 0 && BigEndian32(&header[92]) == BigEndian32(&header[24]);
  if (pagesValid && std::uint64_t{pages} * pageSize > size) {
    return damaged(fmt::format("has {} pages of {} bytes by its header but is only {} bytes long", pages,
                               pageSize, size),
                   true);
  }
  return out;
}

// "file:" URI for sqlite3_open_v2 with SQLITE_OPEN_URI; '%', '?' and '#' are escaped.
std::string FileUri(const std::filesystem::path& path, const char* query) {
  std::string uri = path.is_absolute() ? "file://" : "file:";
  for (const char c : path.string()) {
    if (c == '%') uri += "%25";
    else if (c == '?') uri += "%3f";
    else if (c == '#') uri += "%23";
    else uri += c;
  }
  return uri + "?" + query;
}

// Closes a connection to a file the store will not use, without the checkpoint a last close
// makes: that would write the journal's frames into a file about to be moved aside.
void CloseUnused(sqlite3* db) {
  if (!db) return;
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close_v2(db);
}

// SQLite's quick check of every page: rc when it could not run, else `problem` is empty for a
// sound file or the first thing found wrong.
struct PageCheck {
  int rc = SQLITE_OK;
  std::string problem;
};

PageCheck QuickCheck(sqlite3* db) {
  PageCheck out;
  Statement query;
  if ((out.rc = Prepare(db, "PRAGMA quick_check(1)", query)) != SQLITE_OK) return out;
  if ((out.rc = sqlite3_step(query.get())) != SQLITE_ROW) return out;
  out.rc = SQLITE_OK;
  const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0));
  if (!verdict || std::strcmp(verdict, "ok") != 0) {
    out.problem = verdict ? verdict : "no answer";
    std::replace(out.problem.begin(), out.problem.end(), '\n', ' ');
    if (out.problem.size() > 160) out.problem = out.problem.substr(0, 160) + "...";
  }
  return out;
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

using Lock = std::lock_guard<std::recursive_mutex>;

// --- Values in memory ----------------------------------------------------------------------

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t def) const {
  Lock lock(mutex_);
  const auto it = values_.find(key);
  if (it == values_.end()) return def;
  const auto* v = std::get_if<std::int32_t>(&it->second.value);
  return v ? *v : def;
}

float KeyValueStore::GetFloat(std::string_view key, float def) const {
  Lock lock(mutex_);
  const auto it = values_.find(key);
  if (it == values_.end()) return def;
  const auto* v = std::get_if<float>(&it->second.value);
  return v ? *v : def;
}

double KeyValueStore::GetDouble(std::string_view key, double def) const {
  Lock lock(mutex_);
  const auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (const auto* v = std::get_if<double>(&it->second.value)) return *v;
  // Every float is exactly a double, so a value saved as a float reads back unchanged.
  if (const auto* f = std::get_if<float>(&it->second.value)) return static_cast<double>(*f);
  return def;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view def) const {
  Lock lock(mutex_);
  const auto it = values_.find(key);
  if (it != values_.end()) {
    if (const auto* v = std::get_if<std::string>(&it->second.value)) return *v;
  }
  return std::string(def);
}

bool KeyValueStore::HasKey(std::string_view key) const {
  Lock lock(mutex_);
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
  Lock lock(mutex_);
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
void KeyValueStore::SetDouble(std::string_view key, double value) { Set(key, value); }
void KeyValueStore::SetString(std::string_view key, std::string_view value) { Set(key, value); }

void KeyValueStore::DeleteKey(std::string_view key) {
  Lock lock(mutex_);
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
  Lock lock(mutex_);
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
  Lock lock(mutex_);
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

  AttachOutcome outcome = Attach(path);
  if (outcome.result == AttachResult::Damaged) {
    // values_ holds what the damaged file still yielded.
    if (!MoveAside(path, "")) return false;
    const std::size_t carried = live_;
    PrepareCarryOver();
    outcome = Attach(path);
    if (outcome.result == AttachResult::Ok) path_ = path;
    if (outcome.result == AttachResult::Ok && carried > 0) {
      const bool written = SaveAndWaitLocked();
      LogErrorF("Store: {} of its values were carried into a new {}{}", carried, path.string(),
                written ? "" : " (not yet written; they are retried at the next save)");
    } else if (outcome.result == AttachResult::Ok) {
      LogErrorF("Store: starting with an empty store in a new {}", path.string());
    }
    if (outcome.result == AttachResult::Damaged) outcome.result = AttachResult::Unavailable;
    outcome.valuesRead = true;  // the carried values, whatever became of the new file
  }
  if (outcome.result == AttachResult::Unavailable) {
    if (!outcome.valuesRead) {
      Reset();
      // A lock means another program is writing: what a look past it reads could be half done.
      if (!outcome.locked) ReadOnlyLook(path);
    }
    if (movedAside_.empty()) {
      LogErrorF("Store: {} is left untouched; values stay in memory for this session (the next "
                "start opens it again)",
                path.string());
    } else {
      LogErrorF("Store: no new {} could be made; values stay in memory for this session",
                path.string());
    }
    return false;
  }
  path_ = path;
  return true;
}

KeyValueStore::AttachOutcome KeyValueStore::Attach(const std::filesystem::path& path) {
  // A file SQLite cannot be trusted with is judged before SQLite opens it: on a file that is
  // not a database it may still delete or rewrite a journal lying next to it.
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  const bool existed = status.type() != std::filesystem::file_type::not_found;
  FileCheck file;
  if (existed) {
    if (ec) {
      file.verdict = FileCheck::Verdict::Unavailable;
      file.why = "cannot be examined (" + ec.message() + ")";
    } else if (!std::filesystem::is_regular_file(status)) {
      file.verdict = FileCheck::Verdict::Damaged;
      file.why = "is not a regular file";
    } else {
      file = CheckFile(path);
    }
    if (file.verdict != FileCheck::Verdict::Ok) {
      LogErrorF("Store: {} {}", path.string(), file.why);
      if (file.verdict == FileCheck::Verdict::Unavailable) return {AttachResult::Unavailable};
      if (file.salvage) Salvage(path, file.salvageBytes);
      return {AttachResult::Damaged};
    }
  }

  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  const char* failedStep = "opening";
  bool valuesRead = false;

  auto fail = [&](int code) {
    const AttachResult r = IsDamage(code) ? AttachResult::Damaged : AttachResult::Unavailable;
    LogErrorF("Store: {} {} failed: {} ({})", failedStep, path.string(),
              db ? sqlite3_errmsg(db) : sqlite3_errstr(code), sqlite3_errstr(code));
    CloseUnused(db);
    return AttachOutcome{r, valuesRead, IsLock(code)};
  };

  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // The page cache bounds what a large flush can keep in memory before spilling pages into the
  // WAL mid-transaction; 32 MB holds a store of several hundred thousand keys. Set first, so
  // the pages the quick check reads are still there for Load (it writes nothing).
  Exec(db, "PRAGMA cache_size=-32768");

  // Everything is read and checked before anything is written, so a file that turns out not
  // to be ours, or damaged, is moved aside exactly as it was found.
  bool hasTable = false;
  std::string why;
  int code = SQLITE_OK;
  // The quick check walks every page once and leaves them in the cache, where Load finds them.
  const AttachResult read = ReadFile(db, file.hasContent || file.walFrames, false, hasTable, why, code);
  if (read != AttachResult::Ok) {
    if (!why.empty()) LogErrorF("Store: {} {}", path.string(), why);
    CloseUnused(db);
    return {read, false, IsLock(code)};
  }
  valuesRead = true;

  if (sqlite3_db_readonly(db, "main") == 1) {
    // Its values are still worth showing; only saving is impossible.
    LogErrorF("Store: {} is read-only; its {} keys are loaded but changes will not be saved",
              path.string(), live_);
    CloseUnused(db);
    return {AttachResult::Unavailable, true};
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
  if ((rc = Exec(db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc);

  failedStep = "preparing writes to";
  if (!hasTable && (rc = Exec(db, kCreateTable)) != SQLITE_OK) return fail(rc);
  Statement one;
  Statement erase;
  if ((rc = Prepare(db, UpsertSql(1), one)) != SQLITE_OK) return fail(rc);
  if ((rc = Prepare(db, kEraseById, erase)) != SQLITE_OK) return fail(rc);
  // The statement of many rows costs as much to prepare as the rest of an Open of a small
  // store; it is made by the first batch that needs it.

  db_ = db;
  upsertOne_ = one.release();
  erase_ = erase.release();
  writer_ = std::make_unique<Writer>(*this);
  LogInfoF("Store: opened {} ({} keys)", path.string(), live_);
  return {AttachResult::Ok};
}

KeyValueStore::AttachResult KeyValueStore::ReadFile(sqlite3* db, bool checkPages, bool knownDamaged,
                                                    bool& hasTable, std::string& why, int& code) {
  auto failed = [&](int rc, const char* step) {
    code = rc;
    why = fmt::format("could not be read ({}: {})", step, sqlite3_errmsg(db));
    return IsDamage(rc) || knownDamaged ? AttachResult::Damaged : AttachResult::Unavailable;
  };
  int rc = SQLITE_OK;
  // SQLite refuses a file shorter than its header says unless told to read what is there; on a
  // connection that will write nothing that only lets the rows before the cut be saved.
  if (knownDamaged) sqlite3_db_config(db, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
  // One read transaction for the check, the schema and every row: the file is locked once.
  struct ReadTransaction {
    sqlite3* db;
    ~ReadTransaction() {
      if (!sqlite3_get_autocommit(db) && Exec(db, "COMMIT") != SQLITE_OK) Exec(db, "ROLLBACK");
    }
  } transaction{db};
  Exec(db, "BEGIN");
  Statement query;
  if (checkPages && !knownDamaged) {
    const PageCheck check = QuickCheck(db);
    if (check.rc != SQLITE_OK) return failed(check.rc, "quick check");
    if (!check.problem.empty()) {
      LogErrorF("Store: {} fails SQLite's quick check ({})", sqlite3_db_filename(db, "main"), check.problem);
      knownDamaged = true;
    }
  }

  // The schema: a "kv" table of ours, or nothing at all (a new file).
  if ((rc = Prepare(db, "SELECT type, name FROM sqlite_schema", query)) != SQLITE_OK) return failed(rc, "schema");
  std::string kvType;
  std::vector<std::string> others;
  while ((rc = sqlite3_step(query.get())) == SQLITE_ROW) {
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0));
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 1));
    std::string n = name ? name : "";
    std::string lower = n;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "kv") {
      kvType = type ? type : "?";
    } else if (lower.rfind("sqlite_", 0) != 0 && others.size() < 4) {
      others.push_back(n);
    }
  }
  if (rc != SQLITE_DONE) return failed(rc, "schema");
  query.reset();
  if (!kvType.empty() && kvType != "table") {
    why = fmt::format("holds a {} named kv, not the store's table", kvType);
    return AttachResult::Damaged;
  }
  if (kvType.empty()) {
    if (!others.empty()) {
      std::string names;
      for (const auto& o : others) names += (names.empty() ? "" : ", ") + o;
      why = fmt::format("is an SQLite database of another program (no kv table; it holds {})", names);
      return AttachResult::Damaged;
    }
    hasTable = false;
    return knownDamaged ? AttachResult::Damaged : AttachResult::Ok;
  }

  // Its layout: the columns Load and the writes name, with id the row id.
  if ((rc = Prepare(db, "SELECT name, type, pk FROM pragma_table_info('kv')", query)) != SQLITE_OK) {
    return failed(rc, "schema");
  }
  int found = 0;
  bool idIsRowId = false;
  while ((rc = sqlite3_step(query.get())) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0));
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 1));
    const std::string n = name ? name : "";
    if (n == "id") {
      ++found;
      idIsRowId = sqlite3_column_int(query.get(), 2) == 1 && type && sqlite3_stricmp(type, "INTEGER") == 0;
    } else if (n == "key" || n == "type" || n == "value") {
      ++found;
    }
  }
  if (rc != SQLITE_DONE) return failed(rc, "schema");
  query.reset();
  if (found != 4 || !idIsRowId) {
    why = "has a kv table of another layout";
    return AttachResult::Damaged;
  }
  hasTable = true;

  if ((rc = Load(db)) != SQLITE_OK) {
    // What was read before the failure stays in memory: from a damaged file it is carried over.
    return failed(rc, "rows");
  }
  return knownDamaged ? AttachResult::Damaged : AttachResult::Ok;
}

// Reads the rows of a cut file from a copy in memory of its whole pages: SQLite never sees the
// file itself (nothing can be written to it), nor the torn last page, whose rows could come
// back with zeros where the cut fell.
void KeyValueStore::Salvage(const std::filesystem::path& path, std::uint64_t bytes) {
  if (bytes == 0) return;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return;
  auto* image = static_cast<unsigned char*>(sqlite3_malloc64(bytes));
  const bool got = image && std::fread(image, 1, bytes, f) == bytes;
  std::fclose(f);
  sqlite3* db = nullptr;
  if (!got || sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    sqlite3_free(image);
    sqlite3_close_v2(db);
    return;
  }
  // The copy reads as a rollback-journal database: an image in memory has no WAL to read.
  if (bytes >= 20) image[18] = image[19] = 1;
  const auto size = static_cast<sqlite3_int64>(bytes);
  if (sqlite3_deserialize(db, "main", image, size, size,
                          SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) == SQLITE_OK) {
    bool hasTable = false;
    std::string why;
    int code = SQLITE_OK;
    ReadFile(db, false, true, hasTable, why, code);
  }
  sqlite3_close_v2(db);
}

// A file the store cannot write to may still show its values: a read-only connection, or, with
// no frames in the journal (the file alone is the whole truth), one that reads the file as it
// lies, without the shared-memory index a full disk or a read-only folder cannot hold.
bool KeyValueStore::ReadOnlyLook(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::vector<const char*> queries = {"mode=ro"};
  if (!WalHasFrames(path)) queries.push_back("immutable=1");
  for (const char* q : queries) {
    sqlite3* db = nullptr;
    const std::string uri = FileUri(path, q);
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr) ==
        SQLITE_OK) {
      sqlite3_extended_result_codes(db, 1);
      bool hasTable = false;
      std::string why;
      int code = SQLITE_OK;
      if (ReadFile(db, true, false, hasTable, why, code) == AttachResult::Ok) {
        CloseUnused(db);
        LogErrorF("Store: {} can only be read; its {} keys are shown", path.string(), live_);
        return true;
      }
    }
    CloseUnused(db);
    Reset();
  }
  return false;
}

int KeyValueStore::Load(sqlite3* db) {
  Statement query;
  int rc = Prepare(db, kMaxId, query);
  if (rc != SQLITE_OK) return rc;
  // Ids are dense unless many keys were deleted, so the largest is a fair size guess. In a
  // damaged file the last page may be gone while the first ones still hold rows to save.
  if (sqlite3_step(query.get()) == SQLITE_ROW) {
    const std::int64_t maxId = sqlite3_column_int64(query.get(), 0);
    values_.reserve(static_cast<std::size_t>(std::clamp<std::int64_t>(maxId, 0, 1 << 22)));
  }

  if ((rc = Prepare(db, kSelectAll, query)) != SQLITE_OK) return rc;
  sqlite3_stmt* row = query.get();
  std::size_t skipped = 0;
  std::string firstSkipped;
  std::vector<std::string> renumbered;
  while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
    const std::int64_t diskId = sqlite3_column_int64(row, 0);
    // Rows come in id order, so every ordinary id has been seen when the first one beyond
    // kMaxRowId comes: from there on rows take fresh ids, and their old rows go at the next save.
    std::int64_t id = diskId;
    const bool renumber = diskId > kMaxRowId;
    if (renumber) {
      id = nextId_++;
    } else {
      nextId_ = std::max(nextId_, diskId + 1);
    }
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
    if (!keyText) {
      ++skipped;
      continue;
    }
    std::string_view key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(row, 1)));
    const int type = sqlite3_column_int(row, 2);
    const int storage = sqlite3_column_type(row, 3);
    const bool number = storage == SQLITE_FLOAT || storage == SQLITE_INTEGER || storage == SQLITE_NULL;
    Value value;
    if (type == kTypeInt && storage == SQLITE_INTEGER) {
      const sqlite3_int64 v = sqlite3_column_int64(row, 3);
      if (v >= std::numeric_limits<std::int32_t>::min() &&
          v <= std::numeric_limits<std::int32_t>::max()) {
        value = static_cast<std::int32_t>(v);
      }
    } else if (type == kTypeFloat && number) {
      const double v = storage == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN()
                                              : sqlite3_column_double(row, 3);
      // A finite number beyond the float range was never written as a float.
      if (!std::isfinite(v) || std::fabs(v) <= std::numeric_limits<float>::max()) {
        value = static_cast<float>(v);
      }
    } else if (type == kTypeDouble && number) {
      value = storage == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN() : sqlite3_column_double(row, 3);
    } else if (type == kTypeString && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
      const auto* text = static_cast<const char*>(
          storage == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(row, 3))
                                 : sqlite3_column_blob(row, 3));
      const auto size = static_cast<std::size_t>(sqlite3_column_bytes(row, 3));
      value = std::string(text ? text : "", text ? size : 0);
    }
    const bool readable = !std::holds_alternative<std::monostate>(value);
    if (renumber) {
      if (!readable) {
        id = diskId;  // left on disk as it is, under its own id
      } else {
        staleIds_.push_back(diskId);
        renumbered.emplace_back(key);
      }
    }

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
  if (skipped > 0) {
    LogWarningF("Store: {} rows of {} could not be read (first key '{}'); they stay on disk as "
                "they are",
                skipped, sqlite3_db_filename(db, "main"), firstSkipped);
  }
  if (!renumbered.empty()) {
    LogWarningF("Store: {} rows of {} have row ids beyond {}; they get new ids at the next save",
                renumbered.size(), sqlite3_db_filename(db, "main"), kMaxRowId);
    for (const auto& key : renumbered) {
      if (auto it = values_.find(key); it != values_.end()) MarkDirty(*it);
    }
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool KeyValueStore::MoveAside(const std::filesystem::path& path, const std::string& why) {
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
    LogErrorF("Store: cannot move damaged {} aside ({}); values stay in memory for this "
              "session",
              path.string(), ec.message());
    undo();
    return false;
  }
  movedAside_ = target;
  LogErrorF("Store: {} was damaged{}{} and was moved to {}", path.string(), why.empty() ? "" : ": ", why,
            target.string());
  return true;
}

void KeyValueStore::PrepareCarryOver() {
  dirty_.clear();
  unreadable_.clear();
  staleIds_.clear();
  clearAll_ = false;
  std::vector<std::string> gone;
  std::int64_t id = 1;
  for (auto& node : values_) {
    if (std::holds_alternative<std::monostate>(node.second.value)) {
      gone.push_back(node.first);
      continue;
    }
    node.second.id = id++;
    node.second.dirty = false;
    MarkDirty(node);
  }
  for (const auto& key : gone) values_.erase(key);
  nextId_ = id;
}

// A write reported damage: the writer is idle (its batch has come back, or the write was
// Save's own). The file goes aside and everything in memory goes to a new one.
bool KeyValueStore::RecoverFromDamage() {
  damaged_ = false;
  if (recovering_ || !db_) return false;
  recovering_ = true;
  const std::filesystem::path path = path_;
  LogErrorF("Store: {} reported damage while saving; moving it aside and writing every value to a new file",
            path.string());
  CloseDb(false);
  saveRequested_ = false;
  bool ok = false;
  if (MoveAside(path, "it reported damage while saving")) {
    PrepareCarryOver();
    if (Attach(path).result == AttachResult::Ok) {
      ok = SaveAndWaitLocked();
      LogErrorF("Store: {} values were written to a new {}", live_, path.string());
    }
  }
  if (!db_) {
    path_.clear();
    LogErrorF("Store: {} is not usable; values stay in memory for this session", path.string());
  }
  recovering_ = false;
  return ok;
}

void KeyValueStore::CloseDb(bool checkpoint) {
  writer_.reset();  // joins the writer thread; nothing may touch the database after this
  for (sqlite3_stmt** s : {&upsertOne_, &upsertBatch_, &erase_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_ && !checkpoint) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (db_ && sqlite3_close(db_) != SQLITE_OK) {
    LogErrorF("Store: closing {} failed: {}", path_.string(), sqlite3_errmsg(db_));
    sqlite3_close_v2(db_);
  }
  db_ = nullptr;
}

void KeyValueStore::Close() {
  Lock lock(mutex_);
  if (db_) SaveAndWaitLocked();
  CloseDb();
  path_.clear();
  spare_.reset();
  saveRequested_ = false;
  locked_ = false;
  damaged_ = false;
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
    // A number, or where a string value's bytes stand in the buffer.
    union {
      std::int32_t intValue;
      float floatValue;
      double doubleValue;
      std::size_t textAt = 0;
    };
    std::size_t textLength = 0;
  };
  bool clearAll = false;
  bool waitForLock = false;  // SaveAndWait's batches wait for another program's lock
  std::vector<std::int64_t> staleIds;
  std::vector<Row> rows;
  std::string text;
  // Filled in by the writer.
  bool ok = true;
  int code = SQLITE_OK;
  std::string error;

  std::string_view Key(const Row& r) const { return {text.data() + r.keyAt, r.keyLength}; }
  void Clear() {
    clearAll = false;
    waitForLock = false;
    staleIds.clear();
    rows.clear();
    text.clear();
    ok = true;
    code = SQLITE_OK;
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
  // The written batch, if there is one, and in the same look whether another is still being
  // written: looked at apart, the writer could finish in between and its result be missed.
  std::unique_ptr<Batch> TakeDone(bool* busy) {
    std::lock_guard lock(mutex_);
    if (busy) *busy = job_ != nullptr;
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

bool KeyValueStore::WriteInProgress() const {
  Lock lock(mutex_);
  return writer_ && writer_->Busy();
}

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
  batch->waitForLock = waitForLock_;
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
    } else if (const auto* d = std::get_if<double>(&e.value)) {
      row.type = kTypeDouble;
      row.doubleValue = *d;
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
  Lock lock(mutex_);
  return SaveLocked();
}

bool KeyValueStore::SaveLocked() {
  bool busy = false;
  bool ok = Reap(&busy);
  if (!db_) {
    FinishSave();
    return ok;
  }
  if (!HasPending()) return ok;
  if (busy) {
    if (!IsSmall()) {
      // A large batch follows the one being written; Poll hands it over.
      saveRequested_ = true;
      return ok;
    }
    // A small save is on disk when Save returns true, also behind a large one.
    writer_->WaitIdle();
    ok = Reap() && ok;
    if (!db_) {
      FinishSave();
      return ok;
    }
    if (!HasPending()) return ok;
  }
  saveRequested_ = false;
  // A small batch costs less than the hand-over's latency is worth: it is written here, so it
  // is on disk when Save returns. A clear may touch every row, so it always goes to the writer.
  const bool here = IsSmall();
  std::unique_ptr<Batch> batch = TakeBatch();
  if (here) {
    WriteBatch(*batch);
    return Settle(std::move(batch)) && ok;
  }
  writer_->Hand(std::move(batch));
  return ok;
}

bool KeyValueStore::Poll() {
  Lock lock(mutex_);
  if (!writer_) return true;
  bool busy = false;
  bool ok = Reap(&busy);
  if (!busy && db_) {
    const bool retry = locked_ && HasPending() && std::chrono::steady_clock::now() >= retryAt_;
    if (saveRequested_ || retry) ok = SaveLocked() && ok;
  }
  return ok;
}

bool KeyValueStore::WaitForWrites() {
  Lock lock(mutex_);
  return WaitForWritesLocked();
}

bool KeyValueStore::WaitForWritesLocked() {
  bool ok = true;
  while (writer_) {
    writer_->WaitIdle();
    ok = Reap() && ok;
    if (!saveRequested_ || !writer_) break;
    SaveLocked();
  }
  return ok;
}

bool KeyValueStore::SaveAndWait() {
  Lock lock(mutex_);
  return SaveAndWaitLocked();
}

bool KeyValueStore::SaveAndWaitLocked() {
  // Waiting first learns of an earlier failure, whose keys then go with this Save.
  WaitForWritesLocked();
  waitForLock_ = true;
  const bool ok = SaveLocked();  // false only for its own write when written here
  const bool written = WaitForWritesLocked();
  waitForLock_ = false;
  return written && ok;
}

bool KeyValueStore::FlushFromAnotherThread(std::chrono::milliseconds wait) {
  const auto until = std::chrono::steady_clock::now() + wait;
  while (!mutex_.try_lock()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Never unlocked: the game thread must not change the store behind this save.
  return !db_ || SaveAndWaitLocked();
}

bool KeyValueStore::Reap(bool* busy) {
  if (busy) *busy = false;
  if (!writer_) return true;
  std::unique_ptr<Batch> batch = writer_->TakeDone(busy);
  if (!batch) return true;
  return Settle(std::move(batch));
}

bool KeyValueStore::Settle(std::unique_ptr<Batch> batch) {
  const bool ok = batch->ok;
  if (!ok) {
    const std::size_t changes = batch->rows.size() + batch->staleIds.size();
    if (IsLock(batch->code)) {
      if (!locked_) {
        LogWarningF("Store: {} is locked by another program; {} changes wait and are retried",
                    path_.string(), changes);
      }
      locked_ = true;
      retryAt_ = std::chrono::steady_clock::now() + kLockRetry;
    } else {
      LogErrorF("Store: saving {} failed at {}; {} changes kept for the next save", path_.string(),
                batch->error, changes);
    }
    damaged_ = damaged_ || IsDamage(batch->code);
    MarkPendingAgain(*batch);
  } else if (locked_) {
    LogInfoF("Store: {} is free again; the waiting changes are saved", path_.string());
    locked_ = false;
  }
  spare_ = std::move(batch);
  if (damaged_) RecoverFromDamage();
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
    batch.code = rc;
    batch.error = fmt::format("{}: {} ({})", step, sqlite3_errmsg(db_), sqlite3_errstr(rc));
    for (sqlite3_stmt* s : {upsertOne_, upsertBatch_, erase_}) {
      if (s) sqlite3_reset(s);
    }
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
    } else if (row.type == kTypeDouble) {
      sqlite3_bind_double(s, p + 4, row.doubleValue);  // NaN binds as NULL
    } else {
      sqlite3_bind_text64(s, p + 4, text + row.textAt, row.textLength, SQLITE_STATIC,
                          SQLITE_UTF8);
    }
  };

  if (saveHook_) saveHook_(SaveStage::Begun, 0);
  // Only SaveAndWait waits for another program's lock; any other save gives up at once and its
  // changes are retried (Poll, the next Save).
  sqlite3_busy_timeout(db_, batch.waitForLock ? kBusyTimeoutMs : 0);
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
      if (!upsertBatch_) {
        step = "preparing";
        Statement made;
        if ((rc = Prepare(db_, UpsertSql(kBatchRows), made)) != SQLITE_OK) return fail(rc);
        upsertBatch_ = made.release();
        step = "write";
      }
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
