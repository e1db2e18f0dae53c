/*
 * Tests a store that answers reads from memory and saves typed values to an SQLite table named kv.
 * The file tests share one pattern: change the store, save, then look at the file through a second
 * raw connection or a freshly opened store, so that the store's own memory cannot hide a wrong
 * write. Failures are provoked on real files: the table is renamed under the open store, bytes are
 * cut or overwritten, or a lock is held. The background tests stop the writer thread at a known
 * point with a gate, change values meanwhile, release it, and wait before they read the rows.
 */
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "StoreTestUtil.h"
#include "engine/core/Log.h"

namespace tf::test {
namespace {

using namespace std::string_literals;

// --- Values in memory -------------------------------------------------------------------

TEST(KeyValueStoreMemory, AbsentOrWrongTypedKeyReturnsTheCallersDefault) {
  // Built without a path, so nothing here touches a disk; the memory tests all start this way.
  KeyValueStore store;
  store.SetInt("i", 7);
  store.SetFloat("f", 1.5f);
  store.SetString("s", "text");

  // The defaults differ from what a plain zero or empty result would give, so a getter that
  // ignored its second argument would fail here.
  EXPECT_EQ(store.GetInt("missing", -3), -3);
  EXPECT_EQ(store.GetFloat("missing", 2.25f), 2.25f);
  EXPECT_EQ(store.GetString("missing", "dflt"), "dflt");
  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetString("missing"), "");

  // Another type than stored is a miss, never a conversion.
  EXPECT_EQ(store.GetFloat("i", 9.5f), 9.5f);
  EXPECT_EQ(store.GetString("i", "no"), "no");
  EXPECT_EQ(store.GetInt("f", 4), 4);
  EXPECT_EQ(store.GetString("f", "no"), "no");
  EXPECT_EQ(store.GetInt("s", 5), 5);
  EXPECT_EQ(store.GetFloat("s", 6.0f), 6.0f);

  // The mismatched reads above must not have changed or dropped the stored values.
  EXPECT_EQ(store.GetInt("i", 0), 7);
  EXPECT_EQ(store.GetFloat("f", 0.0f), 1.5f);
  EXPECT_EQ(store.GetString("s", ""), "text");
}

// A key has one slot whatever its type: after int, string and float were set in turn, only the
// float answers and Count is still 1.
TEST(KeyValueStoreMemory, SettingAnotherTypeReplacesTheValue) {
  KeyValueStore store;
  store.SetInt("k", 1);
  store.SetString("k", "now text");
  EXPECT_EQ(store.GetInt("k", -1), -1);
  EXPECT_EQ(store.GetString("k"), "now text");
  store.SetFloat("k", 0.5f);
  EXPECT_EQ(store.GetString("k", "gone"), "gone");
  EXPECT_EQ(store.GetFloat("k"), 0.5f);
  EXPECT_EQ(store.Count(), 1u);
}

TEST(KeyValueStoreMemory, DeleteKeyAndDeleteAll) {
  KeyValueStore store;
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  EXPECT_TRUE(store.HasKey("a"));
  store.DeleteKey("a");
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_EQ(store.GetInt("a", -1), -1);
  EXPECT_TRUE(store.HasKey("b"));
  store.DeleteKey("never there");  // harmless
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_EQ(store.Count(), 0u);
  // DeleteAll must leave the store usable, so a key set after it has to be kept.
  store.SetInt("c", 3);
  EXPECT_EQ(store.GetInt("c"), 3);
}

TEST(KeyValueStoreMemory, SettingTheSameValueIsNoChange) {
  KeyValueStore store;
  store.SetInt("i", 1);
  store.SetFloat("f", 0.0f);
  store.SetString("s", "x");
  // Brings the pending count to 0 so that the sets below are measured on their own. Without a
  // file, saving still succeeds and clears the count.
  EXPECT_TRUE(store.SaveAndWait());
  EXPECT_EQ(store.PendingChanges(), 0u);

  store.SetInt("i", 1);
  store.SetFloat("f", 0.0f);
  store.SetString("s", "x");
  EXPECT_EQ(store.PendingChanges(), 0u);

  // In C++ -0.0f == 0.0f is true, so a comparison with == would miss this change and leave the
  // count at 1 instead of 2.
  store.SetFloat("f", -0.0f);  // a different bit pattern is a different value
  store.SetString("i", "1");   // same text, other type
  EXPECT_EQ(store.PendingChanges(), 2u);
}

// --- Persistence ------------------------------------------------------------------------

class KeyValueStoreFile : public StoreDirTest {};

// Every row of the file as "key=value", by key.
std::string AllRows(RawDb& raw) {
  // The inner query sorts and the outer one joins, which gives text such as "a=2,b=3" that a test
  // can compare in one step. A key held by two rows shows up twice, so duplicates are caught too.
  return raw.Text("SELECT group_concat(key || '=' || value, ',') FROM (SELECT * FROM kv ORDER BY key)");
}

// One value to save and read back. The type says which of i, f and s counts; the other two stay
// zero or empty.
struct RoundTripCase {
  enum Type { Int, Float, String };
  std::string key;
  Type type;
  std::int32_t i;
  float f;
  std::string s;
};

RoundTripCase I(std::string key, std::int32_t v) { return {std::move(key), RoundTripCase::Int, v, 0, {}}; }
RoundTripCase F(std::string key, float v) { return {std::move(key), RoundTripCase::Float, 0, v, {}}; }
RoundTripCase S(std::string key, std::string v) {
  return {std::move(key), RoundTripCase::String, 0, 0, std::move(v)};
}

std::vector<RoundTripCase> RoundTripCases() {
  using Limits = std::numeric_limits<float>;
  // The keys and values with quotes and SQL in them survive only if they reach SQLite as data and
  // not as statement text. The s suffix on "a\0b" keeps all three bytes; a plain literal would end
  // at the zero byte. The float cases cover rounding, the sign of zero and both ends of the range.
  return {
      I("DC_Tile_19998_-7", -7),
      I("int max", std::numeric_limits<std::int32_t>::max()),
      I("int min", std::numeric_limits<std::int32_t>::min()),
      I("it's a \"quoted\" key", 1),
      I("'); DROP TABLE kv; --", 2),
      S("ключ_🎲_鍵", "значение ✓ 値"),
      S("", "empty key"),
      S("  padded  ", "  padded value  "),
      S("empty value", ""),
      S("nul inside", "a\0b"s),
      S("sql in value", "x'); DELETE FROM kv; --"),
      F("tenth", 0.1f),
      F("third", -1.0f / 3.0f),
      F("negative zero", -0.0f),
      F("smallest subnormal", Limits::denorm_min()),
      F("largest", Limits::max()),
      F("plus inf", Limits::infinity()),
      F("minus inf", -Limits::infinity()),
      F("nan", Limits::quiet_NaN()),
  };
}

TEST_F(KeyValueStoreFile, RoundTripKeepsKeysTypesAndExactValues) {
  {
    // The inner block destroys this store before the next one opens the file, so what is read
    // below comes from the disk.
    KeyValueStore store(path);
    ASSERT_TRUE(store.IsPersistent());
    for (const auto& c : RoundTripCases()) {
      switch (c.type) {
        case RoundTripCase::Int: store.SetInt(c.key, c.i); break;
        case RoundTripCase::Float: store.SetFloat(c.key, c.f); break;
        case RoundTripCase::String: store.SetString(c.key, c.s); break;
      }
    }
    ASSERT_TRUE(store.SaveAndWait());
  }
  KeyValueStore store(path);
  // Equal counts show that no two keys were merged and none was dropped, the empty key included.
  EXPECT_EQ(store.Count(), RoundTripCases().size());
  for (const auto& c : RoundTripCases()) {
    SCOPED_TRACE("key '" + c.key + "'");
    ASSERT_TRUE(store.HasKey(c.key));
    if (c.type == RoundTripCase::Int) {
      // No case holds 12345, so a miss cannot pass for a hit.
      EXPECT_EQ(store.GetInt(c.key, 12345), c.i);
    } else if (c.type == RoundTripCase::String) {
      EXPECT_EQ(store.GetString(c.key, "dflt"), c.s);
    } else {
      const float got = store.GetFloat(c.key, 12345.0f);
      // NaN is unequal even to itself, so only its being NaN is checked. The other floats are
      // compared byte by byte, which also tells -0.0f from 0.0f.
      if (std::isnan(c.f)) {
        EXPECT_TRUE(std::isnan(got));
      } else {
        EXPECT_EQ(std::memcmp(&got, &c.f, sizeof got), 0) << got << " vs " << c.f;
      }
    }
  }
}

TEST_F(KeyValueStoreFile, NumbersAreStoredAsSqlNumbersWithATypeTag) {
  {
    KeyValueStore store(path);
    store.SetInt("i", -42);
    store.SetFloat("f", 2.5f);
    // Text that looks like a number: a column with numeric affinity would turn it into a REAL, and
    // the typeof check below would then see "real" instead of "text".
    store.SetString("s", "3.5");
    ASSERT_TRUE(store.SaveAndWait());
  }
  RawDb raw(path);
  EXPECT_EQ(raw.Text("SELECT typeof(value) || ':' || value FROM kv WHERE key='i'"), "integer:-42");
  EXPECT_EQ(raw.Text("SELECT typeof(value) || ':' || value FROM kv WHERE key='f'"), "real:2.5");
  EXPECT_EQ(raw.Text("SELECT typeof(value) || ':' || value FROM kv WHERE key='s'"), "text:3.5");
  EXPECT_EQ(raw.Text("SELECT count(DISTINCT type) FROM kv"), "3");
  // WAL mode is recorded in the database file, so a separate connection reports it as well.
  EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
}

// A key saved as a double reads back bit for bit, and only as a double; a key saved as a
// float (by an earlier build) also reads as that float widened.
TEST_F(KeyValueStoreFile, DoublesRoundTripExactlyAndOnlyAFloatWidensToOne) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* key;
    bool savedAsFloat;
    double value;
  };
  // Near 2^19 neighbouring floats are 0.0625 apart, so 1/60 (about 0.0167) is less than half a
  // step and 524288 + 1/60 would collapse to 524288 as a float. SQLite turns a bound NaN into
  // NULL, so the NaN cases check that it comes back as a number at all.
  const Case cases[] = {
      {"age", false, 524288.0 + 1.0 / 60.0},  // 2^19 + 1/60: as a float it would round
      {"tiny", false, -1e-300},
      {"largest", false, std::numeric_limits<double>::max()},
      {"negative zero", false, -0.0},
      {"minus inf", false, -std::numeric_limits<double>::infinity()},
      {"nan", false, kNaN},
      {"old float", true, static_cast<double>(0.1f)},
      {"old float nan", true, kNaN},
  };
  {
    KeyValueStore store(path);
    for (const Case& c : cases) {
      if (c.savedAsFloat) {
        // The value was widened from a float, so narrowing it again loses nothing and 0.1f is
        // saved exactly.
        store.SetFloat(c.key, static_cast<float>(c.value));
      } else {
        store.SetDouble(c.key, c.value);
      }
    }
    ASSERT_TRUE(store.SaveAndWait());
  }
  {
    RawDb raw(path);
    // Tag 4 marks a double, apart from the three tags used for int, float and string.
    EXPECT_EQ(raw.Text("SELECT typeof(value) || ':' || type FROM kv WHERE key = 'age'"), "real:4");
    // Rows with the double tag that hold no number: skipped, left on disk, the rest loads.
    raw.Exec("INSERT INTO kv (key, type, value) VALUES ('text double', 4, 'warm'), ('blob double', 4, x'01')");
  }
  Log::Clear();
  KeyValueStore store(path);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "2 rows"));
  // Only the cases count: the two rows just inserted carry the double tag but hold text and a
  // blob, so they must not become keys.
  EXPECT_EQ(store.Count(), std::size(cases));
  EXPECT_FALSE(store.HasKey("text double"));
  EXPECT_EQ(store.GetDouble("blob double", 4.5), 4.5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const double got = store.GetDouble(c.key, 12345.0);
    if (std::isnan(c.value)) {
      EXPECT_TRUE(std::isnan(got));
    } else {
      EXPECT_EQ(std::memcmp(&got, &c.value, sizeof got), 0) << got << " vs " << c.value;
    }
    // Widening goes one way only, from float to double. Asking for an int or a string is a miss
    // for both kinds of row.
    EXPECT_EQ(store.GetInt(c.key, 3), 3);
    EXPECT_EQ(store.GetString(c.key, "d"), "d");
    if (c.savedAsFloat) {
      const float f = store.GetFloat(c.key, 2.5f);
      // Widening the float again must give the exact value that was saved, since each float has an
      // exact double.
      EXPECT_TRUE(std::isnan(c.value) ? std::isnan(f) : static_cast<double>(f) == c.value);
    } else {
      EXPECT_EQ(store.GetFloat(c.key, 2.5f), 2.5f) << "a double is not read as a float";
    }
  }
}

TEST_F(KeyValueStoreFile, SaveWritesOnlyChangedKeys) {
  KeyValueStore store(path);
  store.SetInt("changed", 1);
  store.SetInt("untouched", 1);
  ASSERT_TRUE(store.SaveAndWait());

  // Someone edits a row behind the store's back; a store that rewrote everything would
  // put its own copy back.
  RawDb raw(path);
  // 999 serves as a marker: it survives the next save only if that save leaves this row alone.
  raw.Exec("UPDATE kv SET value = 999 WHERE key = 'untouched'");
  store.SetInt("changed", 2);
  EXPECT_EQ(store.PendingChanges(), 1u);
  ASSERT_TRUE(store.SaveAndWait());
  EXPECT_EQ(store.PendingChanges(), 0u);
  EXPECT_EQ(raw.Text("SELECT value FROM kv WHERE key = 'untouched'"), "999");
  EXPECT_EQ(raw.Text("SELECT value FROM kv WHERE key = 'changed'"), "2");

  // Reads come from memory, so the edit stays invisible until the next Open.
  EXPECT_EQ(store.GetInt("untouched"), 1);

  // A Save with nothing pending commits nothing (data_version moves on any other
  // connection's commit).
  const std::string version = raw.Text("PRAGMA data_version");
  // The version is read twice on the same raw connection because data_version values can only be
  // compared within one connection.
  ASSERT_TRUE(store.SaveAndWait());
  EXPECT_EQ(raw.Text("PRAGMA data_version"), version);
  // The counter-check: a real change must move data_version, otherwise the equality above would
  // prove nothing.
  store.SetInt("changed", 3);
  ASSERT_TRUE(store.SaveAndWait());
  EXPECT_NE(raw.Text("PRAGMA data_version"), version);
}

TEST_F(KeyValueStoreFile, DeletesArePersisted) {
  {
    // Two separate saves, so that the delete has to remove a row already on disk and not merely
    // cancel an unsaved set.
    KeyValueStore store(path);
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetString("c", "3");
    ASSERT_TRUE(store.SaveAndWait());
    store.DeleteKey("a");
    ASSERT_TRUE(store.SaveAndWait());
  }
  {
    KeyValueStore store(path);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("b"), 2);
    // Delete then set again before a Save: the key survives with its new value.
    store.DeleteKey("b");
    store.SetInt("b", 20);
    // DeleteAll covers the rows on disk and also the b=20 set just before it, which was not yet
    // saved. "after" is set later, so it alone must be in the file.
    store.DeleteAll();
    store.SetInt("after", 9);
    ASSERT_TRUE(store.SaveAndWait());
  }
  KeyValueStore store(path);
  EXPECT_EQ(store.Count(), 1u);
  EXPECT_EQ(store.GetInt("after"), 9);
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_FALSE(store.HasKey("c"));
}

TEST_F(KeyValueStoreFile, CloseSavesPendingChangesAndCreatesMissingFolders) {
  const auto nested = dir / "a" / "b" / "store.sqlite3";
  {
    KeyValueStore store(nested);
    ASSERT_TRUE(store.IsPersistent());
    // No save is called: the store's destructor at the end of the block has to write this value,
    // into folders that did not exist before.
    store.SetString("k", "v");
  }
  KeyValueStore store(nested);
  EXPECT_EQ(store.GetString("k"), "v");
}

TEST_F(KeyValueStoreFile, AFolderThatCannotBeMadeLeavesTheStoreInMemory) {
  // An ordinary file sits where the store needs a folder, so creating the folder must fail.
  WriteBytes(dir / "plain-file", "not a folder");
  Log::Clear();
  KeyValueStore store(dir / "plain-file" / "store.sqlite3");
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "cannot create folder"));
  store.SetInt("still works", 1);
  EXPECT_EQ(store.GetInt("still works"), 1);
  // The file in the way must keep its content; the store may not clear it to make room.
  EXPECT_EQ(ReadBytes(dir / "plain-file"), "not a folder");
}

TEST_F(KeyValueStoreFile, FailedSaveKeepsChangesForTheNextSave) {
  KeyValueStore store(path);
  store.SetInt("a", 1);
  ASSERT_TRUE(store.SaveAndWait());
  RawDb raw(path);
  // With the table renamed the store's statements no longer find kv, so saving fails while the
  // file and the connection stay healthy. Renaming it back ends the fault.
  raw.Exec("ALTER TABLE kv RENAME TO kv_away");

  store.SetInt("a", 2);
  store.SetInt("b", 3);
  Log::Clear();
  EXPECT_FALSE(store.Save());  // a save this small is written by Save, which says so at once
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "saving"));
  // Both the changed key and the new one count as pending again, and memory keeps the new value
  // although the disk refused it.
  EXPECT_EQ(store.PendingChanges(), 2u);
  EXPECT_EQ(store.GetInt("a"), 2);

  raw.Exec("ALTER TABLE kv_away RENAME TO kv");
  ASSERT_TRUE(store.SaveAndWait());
  EXPECT_EQ(AllRows(raw), "a=2,b=3");
}

TEST_F(KeyValueStoreFile, UnreadableRowsAreSkippedAndLeftOnDisk) {
  {
    KeyValueStore store(path);
    store.SetInt("good", 1);
    ASSERT_TRUE(store.SaveAndWait());
  }
  {
    RawDb raw(path);
    // One row for each way to be unreadable: an unknown tag 9, text under the int tag, 5000000000
    // above the int32 limit of 2147483647, and 1e300 above the float limit of about 3.4e38.
    raw.Exec("INSERT INTO kv (key, type, value) VALUES ('future', 9, x'00'),"
             " ('bad int', 1, 'text'), ('huge', 1, 5000000000), ('huge float', 2, 1e300)");
  }
  Log::Clear();
  KeyValueStore store(path);
  EXPECT_EQ(store.Count(), 1u);
  EXPECT_FALSE(store.HasKey("future"));
  EXPECT_EQ(store.GetInt("huge", -1), -1);
  EXPECT_EQ(store.GetFloat("huge float", -1.0f), -1.0f);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "4 rows"));

  store.SetInt("good", 2);
  // Setting a key whose row could not be read must replace that row, not add a second one beside
  // it; the listing below shows "bad int" once.
  store.SetInt("bad int", 5);
  ASSERT_TRUE(store.SaveAndWait());
  RawDb raw(path);
  // quote() makes a blob visible as X'00', so the untouched rows can be checked for exact content
  // in the same string.
  EXPECT_EQ(raw.Text("SELECT group_concat(key || '=' || quote(value), ',') FROM"
                     " (SELECT * FROM kv ORDER BY key)"),
            "bad int=5,future=X'00',good=2,huge=5000000000,huge float=1.0e+300");

  // Deleting an unreadable key removes its row.
  store.DeleteKey("future");
  // The key is not in memory, yet its delete counts as a change. If deletes of unknown keys were
  // dropped, this row could not be removed through the store.
  EXPECT_EQ(store.PendingChanges(), 1u);
  ASSERT_TRUE(store.SaveAndWait());
  EXPECT_EQ(raw.Text("SELECT count(*) FROM kv WHERE key = 'future'"), "0");
}

TEST_F(KeyValueStoreFile, AKeyHeldTwiceOnDiskResolvesToTheNewerRow) {
  {
    KeyValueStore store(path);
    store.SetInt("twice", 1);
    store.SetInt("other", 7);
    ASSERT_TRUE(store.SaveAndWait());
  }
  {
    RawDb raw(path);
    // The plain INSERT succeeds, so the table itself does not enforce unique keys and the store
    // has to cope with two rows for one key. The newer row also has another type, to show that
    // type and value are taken together.
    raw.Exec("INSERT INTO kv (key, type, value) VALUES ('twice', 3, 'newer')");
  }
  KeyValueStore store(path);
  EXPECT_EQ(store.GetString("twice"), "newer");
  EXPECT_EQ(store.Count(), 2u);
  // Only "other" changes, yet after this save the older "twice" row must be gone: two rows in all,
  // one for each key.
  store.SetInt("other", 8);
  ASSERT_TRUE(store.SaveAndWait());
  RawDb raw(path);
  EXPECT_EQ(raw.Text("SELECT group_concat(value, ',') FROM kv WHERE key = 'twice'"), "newer");
  EXPECT_EQ(raw.Text("SELECT count(*) FROM kv"), "2");
}

// --- Damaged files ------------------------------------------------------------------------

// The game's own store: two pages of 4 KiB, the first the schema, the second every row.
void MakeTwoPageStore(const std::filesystem::path& path) {
  MakeValidStore(path, 30);
  // The cuts at 4097, 5000 and 8100 bytes fall inside the second page only if the file is exactly
  // 2 x 4096 bytes. A failed ASSERT leaves just this helper, not the test that called it.
  ASSERT_EQ(std::filesystem::file_size(path), 8192u);
}

void Cut(const std::filesystem::path& path, std::uintmax_t size) { std::filesystem::resize_file(path, size); }

// One way to spoil the file and what must follow. make is a plain function pointer, so the lambdas
// in the table cannot capture anything.
struct BadFile {
  const char* name;
  void (*make)(const std::filesystem::path& path);
  const char* log;  // what the error log says about the file
  bool carries;     // some of its values come over into the new file
};
// GoogleTest finds this by argument lookup and prints the case name on failure instead of the raw
// bytes of the struct.
void PrintTo(const BadFile& b, std::ostream* os) { *os << b.name; }

const BadFile kBadFiles[] = {
    {"GarbageBytes",
     [](const std::filesystem::path& p) {
       std::string bytes(8192, '\0');
       // A fixed pattern (7, 138, 13, ...) gives the same bytes in each run. It does not begin
       // with SQLite's header text, and 8192 bytes is a whole number of pages, so the length is
       // not what gives it away.
       for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 + 7);
       WriteBytes(p, bytes);
     },
     "is not an SQLite database", false},
    {"TextFile", [](const std::filesystem::path& p) { WriteBytes(p, "store = {}\n"); },
     "is not an SQLite database", false},
    {"TruncatedToHalf",
     [](const std::filesystem::path& p) {
       MakeValidStore(p, 3000);
       // The expected message needs an odd page count, because half of an even count would again
       // be whole pages. With 3000 keys there are enough intact pages in the first half to carry
       // values over.
       Cut(p, std::filesystem::file_size(p) / 2);
     },
     "not a whole number of 4096-byte pages", true},
    {"TruncatedInsideHeader",
     [](const std::filesystem::path& p) {
       MakeValidStore(p, 10);
       // An SQLite header is 100 bytes long, so at 60 bytes not even that is complete.
       Cut(p, 60);
     },
     "is not an SQLite database", false},
    // Cut inside the second page of the game's own store, where every row lives.
    {"TwoPagesCutAt4097", [](const std::filesystem::path& p) {
       MakeTwoPageStore(p);
       // One byte of the second page is left: the schema page is whole, but no row can be
       // recovered.
       Cut(p, 4097);
     },
     "not a whole number of 4096-byte pages", false},
    {"TwoPagesCutAt5000", [](const std::filesystem::path& p) {
       MakeTwoPageStore(p);
       Cut(p, 5000);
     },
     "not a whole number of 4096-byte pages", false},
    {"TwoPagesCutAt8100", [](const std::filesystem::path& p) {
       MakeTwoPageStore(p);
       Cut(p, 8100);
     },
     "not a whole number of 4096-byte pages", false},
    {"TwoPagesCutToOne", [](const std::filesystem::path& p) {
       MakeTwoPageStore(p);
       // The length is a whole page here, so a test for partial pages passes and only the page
       // count in the header, 2 against 1, reveals the loss.
       Cut(p, 4096);
     },
     "has 2 pages of 4096 bytes by its header but is only 4096 bytes long", false},
    {"PageHeaderOverwritten",
     [](const std::filesystem::path& p) {
       MakeValidStore(p, 3000);
       std::string bytes = ReadBytes(p);
       // Offset 20 * 4096 = 81920 is the start of the 21st page. Only 12 bytes change and the
       // length stays right, so it takes a check of the page structure to notice, and the other
       // pages can still give up their values.
       std::fill_n(bytes.begin() + 20 * 4096, 12, '\xff');  // a leaf page half way
       WriteBytes(p, bytes);
     },
     "fails SQLite's quick check", true},
    {"ForeignTableLayout",
     [](const std::filesystem::path& p) {
       RawDb raw(p);
       raw.Exec("CREATE TABLE kv (name TEXT, data BLOB); INSERT INTO kv VALUES ('x', 'y')");
     },
     "has a kv table of another layout", false},
    // Left in its rollback journal: had the store switched it to WAL first, the header would
    // differ from the original.
    {"ViewNamedKv",
     [](const std::filesystem::path& p) {
       RawDb raw(p);
       // The view offers the store's column names and a plausible row, so reading through it would
       // seem to work. Nothing may be carried from it: the expected count is 0.
       raw.Exec("CREATE TABLE kv_rows (id INTEGER PRIMARY KEY, key TEXT, type INTEGER, value);"
                "INSERT INTO kv_rows (key, type, value) VALUES ('key_1', 3, 'b');"
                "CREATE VIEW kv AS SELECT * FROM kv_rows");
     },
     "holds a view named kv", false},
    {"ForeignDatabase",
     [](const std::filesystem::path& p) {
       RawDb raw(p);
       raw.Exec("CREATE TABLE players (name TEXT); CREATE TABLE scores (points INTEGER);"
                "INSERT INTO players VALUES ('Ana')");
     },
     "SQLite database of another program (no kv table; it holds players, scores)", false},
    {"FolderInTheWay",
     [](const std::filesystem::path& p) {
       // A folder with a file in it has to be moved as a whole, content included.
       std::filesystem::create_directories(p);
       WriteBytes(p / "inside.txt", "kept");
     },
     "is not a regular file", false},
};

// "store.sqlite3.corrupt-YYYYMMDD-HHMMSS", optionally followed by "-N".
bool IsMovedAsideName(const std::string& name) {
  const std::string prefix = "store.sqlite3.corrupt-";
  if (name.rfind(prefix, 0) != 0) return false;
  const std::string rest = name.substr(prefix.size());
  // The bound is tested before the characters are read, so a name that is too short gives false.
  // The cast is needed because isdigit is undefined for negative char values.
  auto digits = [&](std::size_t from, std::size_t count) {
    if (from + count > rest.size()) return false;
    for (std::size_t i = from; i < from + count; ++i) {
      if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return false;
    }
    return true;
  };
  // The length test stands before rest[8] so that the index is valid. The time stamp takes 8
  // digits, a dash and 6 digits: 15 characters.
  if (!digits(0, 8) || rest.size() < 15 || rest[8] != '-' || !digits(9, 6)) return false;
  if (rest.size() == 15) return true;
  // After the 15 characters comes a dash at index 15 and at least one digit from 16 on: "-2" gives
  // a length of 17 and passes, a bare "-" gives 16 and fails.
  return rest[15] == '-' && rest.size() > 16 && digits(16, rest.size() - 16);
}

class KeyValueStoreBadFile : public StoreDirTest, public ::testing::WithParamInterface<BadFile> {};

// Runs once for each entry of kBadFiles: spoil the file, open the store, then compare the copy
// that was moved, the values that came over and the new file.
TEST_P(KeyValueStoreBadFile, IsMovedAsideUnchangedAndTheStoreGoesOnWithWhatItStillHeld) {
  GetParam().make(path);
  const bool isFolder = std::filesystem::is_directory(path);
  // Read before the store opens, since opening is what moves the file. A folder has no bytes of
  // its own, so its inner file is checked instead.
  const std::string original = isFolder ? "" : ReadBytes(path);
  Log::Clear();

  KeyValueStore store(path);
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_TRUE(Log::Contains(LogLevel::Error, GetParam().log)) << "the log names what is wrong";
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "moved to"));
  const std::size_t carried = CheckCarried(store, 3000);
  // If the store held more keys than the check recognises, it would have made some up from damaged
  // pages.
  EXPECT_EQ(carried, store.Count()) << "keys the damaged file never held";
  if (GetParam().carries) {
    // A partial loss is expected: some of the 3000 keys come over, but not all.
    EXPECT_GT(carried, 0u);
    EXPECT_LT(carried, 3000u);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, std::to_string(carried) + " of its values were carried"));
  } else {
    EXPECT_EQ(carried, 0u);
  }

  const auto moved = store.MovedAsidePath();
  ASSERT_FALSE(moved.empty());
  EXPECT_EQ(moved.parent_path(), path.parent_path());
  EXPECT_TRUE(IsMovedAsideName(moved.filename().string())) << moved;
  if (isFolder) {
    EXPECT_EQ(ReadBytes(moved / "inside.txt"), "kept");
  } else {
    // Compared as a bool so that a failure prints one line and not thousands of binary bytes.
    EXPECT_TRUE(ReadBytes(moved) == original) << "moved copy differs from the original bytes";
  }

  // The new file holds what was carried and works like any other.
  store.SetInt("fresh", 1);
  ASSERT_TRUE(store.SaveAndWait());
  // Closed first, so the integrity check and the reopened store see the finished file.
  store.Close();
  {
    RawDb raw(path);
    EXPECT_EQ(raw.Text("PRAGMA integrity_check"), "ok");
  }
  KeyValueStore again(path);
  EXPECT_EQ(again.GetInt("fresh"), 1);
  EXPECT_EQ(again.Count(), carried + 1);
  // The path belongs to the open that moved something; opening the healthy new file must report
  // none.
  EXPECT_TRUE(again.MovedAsidePath().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyValueStoreBadFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreFile, RepeatedCorruptionNeverOverwritesAnEarlierCopy) {
  std::vector<std::filesystem::path> moved;
  for (int round = 0; round < 3; ++round) {
    // The rounds can fall within one second and get the same time stamp, which is when the "-N"
    // suffix has to keep the names apart. The padding makes the file longer than an SQLite header.
    WriteBytes(path, "garbage round " + std::to_string(round) + std::string(600, '#'));
    WriteBytes(dir / "store.sqlite3-wal", "wal of round " + std::to_string(round));
    // Destroyed at the end of the round, which frees the path before the next round writes garbage
    // over the new database.
    KeyValueStore store(path);
    ASSERT_TRUE(store.IsPersistent());
    moved.push_back(store.MovedAsidePath());
  }
  ASSERT_EQ(moved.size(), 3u);
  for (int round = 0; round < 3; ++round) {
    // rfind with position 0 looks only at the start, so 0 means "begins with". The round number
    // shows that this copy was not replaced by a later one.
    EXPECT_EQ(ReadBytes(moved[round]).rfind("garbage round " + std::to_string(round), 0), 0u);
    // The journal travels with its database under the same new name.
    EXPECT_EQ(ReadBytes(moved[round].string() + "-wal"), "wal of round " + std::to_string(round));
  }
  EXPECT_NE(moved[0], moved[1]);
  EXPECT_NE(moved[1], moved[2]);
  EXPECT_NE(moved[0], moved[2]);
}

// --- Writing in the background ----------------------------------------------------------

// Holds the writer thread at the start of its first batch until the test lets it go.
class WriterGate {
 public:
  // The hook holds a pointer to this gate, so no batch may begin once the gate is gone.
  KeyValueStore::SaveHook Hook() {
    return [this](KeyValueStore::SaveStage stage, std::size_t) {
      if (stage != KeyValueStore::SaveStage::Begun) return;
      std::unique_lock lock(mutex_);
      entered_ = true;
      changed_.notify_all();
      // Waiting gives up the mutex, which lets the test thread enter WaitUntilHeld and Release.
      // released_ is not reset, so later batches pass straight through.
      changed_.wait(lock, [this] { return released_; });
    };
  }
  void WaitUntilHeld() {
    std::unique_lock lock(mutex_);
    // The flag makes the order irrelevant: if the writer got there first, the wait ends at once.
    // The ten-second limit turns a writer that does not start into a failure instead of a hang.
    ASSERT_TRUE(changed_.wait_for(lock, std::chrono::seconds(10), [this] { return entered_; }))
        << "the writer never started";
  }
  void Release() {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so the writer cannot check the flag, miss the change and then sleep
    // through the notification.
    released_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool entered_ = false;
  bool released_ = false;
};

TEST_F(KeyValueStoreFile, ASmallSaveIsOnDiskWhenSaveReturnsAndALargeOneGoesToTheWriter) {
  KeyValueStore store(path);
  RawDb raw(path);
  store.SetInt("coins", 5);
  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(store.WriteInProgress());
  EXPECT_EQ(raw.Text("SELECT value FROM kv WHERE key = 'coins'"), "5");

  // Four changed rows against a limit of 3 send the next save to the writer; the single row before
  // it was written by Save itself.
  store.SetInlineRowLimit(3);
  store.SetInt("coins", 6);
  WriterGate gate;
  store.SetSaveHookForTests(gate.Hook());
  for (const char* k : {"a", "b", "c"}) store.SetInt(k, 1);  // with "coins": four rows
  ASSERT_TRUE(store.Save());
  // Save has already returned while the batch is still held at its beginning, which shows that the
  // write runs on another thread.
  gate.WaitUntilHeld();
  EXPECT_TRUE(store.WriteInProgress());
  gate.Release();
  EXPECT_TRUE(store.WaitForWrites());
  EXPECT_EQ(AllRows(raw), "a=1,b=1,c=1,coins=6");
}

TEST_F(KeyValueStoreFile, SaveHandsChangesToTheWriterAndPlayGoesOnMeanwhile) {
  KeyValueStore store(path);
  store.SetInlineRowLimit(0);  // every batch goes to the writer thread
  WriterGate gate;
  store.SetSaveHookForTests(gate.Hook());
  store.SetInt("a", 1);
  store.SetString("s", "first");
  store.SetInt("gone", 5);
  ASSERT_TRUE(store.Save());
  gate.WaitUntilHeld();
  EXPECT_TRUE(store.WriteInProgress());
  // Changes handed to the writer no longer count as pending, even though they are not on disk yet.
  EXPECT_EQ(store.PendingChanges(), 0u);

  // Changes made while the writer holds the batch stay in memory, visible at once, and wait
  // for the writer instead of joining its batch.
  store.SetInt("a", 2);
  store.DeleteKey("gone");
  store.SetInt("b", 3);
  EXPECT_EQ(store.GetInt("a"), 2);
  EXPECT_FALSE(store.HasKey("gone"));
  // Nothing can be handed over while the writer is busy, but that is not a failure: Save returns
  // true and a, gone and b stay pending.
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(store.PendingChanges(), 3u);
  RawDb raw(path);
  // The batch is held before any of its rows are committed, so another connection still sees an
  // empty table.
  EXPECT_EQ(raw.Text("SELECT count(*) FROM kv"), "0");

  gate.Release();
  // Waits for the held batch and also for the three changes that queued behind it. The first batch
  // writes a=1 and gone=5; the second must correct a to 2 and remove gone.
  EXPECT_TRUE(store.WaitForWrites());
  EXPECT_FALSE(store.WriteInProgress());
  EXPECT_EQ(store.PendingChanges(), 0u);
  EXPECT_EQ(AllRows(raw), "a=2,b=3,s=first");
}

TEST_F(KeyValueStoreFile, PollHandsOverWhatWaitedForABusyWriter) {
  KeyValueStore store(path);
  store.SetInlineRowLimit(0);  // every batch goes to the writer thread
  WriterGate gate;
  store.SetSaveHookForTests(gate.Hook());
  store.SetInt("early", 1);
  store.Save();
  gate.WaitUntilHeld();
  store.SetInt("late", 2);
  // The writer is still held, so "late" stays pending, and no further Save follows: only Poll can
  // hand it over.
  store.Save();
  gate.Release();
  // As the app does once a frame; the first Poll after the writer is free hands "late" over.
  for (int frame = 0; frame < 5000 && store.PendingChanges() > 0; ++frame) {
    EXPECT_TRUE(store.Poll());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(store.PendingChanges(), 0u);
  // A pending count of 0 means only that the writer has the batch, so the test must wait before it
  // reads the rows.
  EXPECT_TRUE(store.WaitForWrites());
  RawDb raw(path);
  EXPECT_EQ(AllRows(raw), "early=1,late=2");
}

// The failure comes back after play has moved on: the retry must write what memory holds
// then, not what the failed batch held, and a key deleted in the failed batch and set again
// must end with one row.
TEST_F(KeyValueStoreFile, AFailedBackgroundWriteIsRetriedWithTheValuesHeldNow) {
  KeyValueStore store(path);
  store.SetInt("a", 1);
  store.SetInt("gone", 1);
  store.SetInt("keep", 1);
  ASSERT_TRUE(store.SaveAndWait());
  RawDb raw(path);
  raw.Exec("ALTER TABLE kv RENAME TO kv_away");

  store.SetInlineRowLimit(0);  // every batch goes to the writer thread
  WriterGate gate;
  store.SetSaveHookForTests(gate.Hook());
  store.SetInt("a", 2);
  store.DeleteKey("gone");
  store.SetInt("new", 1);
  ASSERT_TRUE(store.Save());
  gate.WaitUntilHeld();
  // These two sets collide with the batch in flight, which holds a=2 and the delete of gone. When
  // the batch comes back failed, 3 and 7 must win over it.
  store.SetInt("a", 3);
  store.SetInt("gone", 7);
  Log::Clear();
  gate.Release();
  EXPECT_FALSE(store.WaitForWrites());
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "saving"));
  // "new" comes back from the failed batch alone, while a and gone were changed in both places and
  // count once each. "keep" was not touched.
  EXPECT_EQ(store.PendingChanges(), 3u);  // a, gone, new
  EXPECT_EQ(store.GetInt("a"), 3);

  raw.Exec("ALTER TABLE kv_away RENAME TO kv");
  ASSERT_TRUE(store.SaveAndWait());
  EXPECT_EQ(AllRows(raw), "a=3,gone=7,keep=1,new=1");
  // The old row of gone is still on disk because its delete failed. A retry that only inserted
  // gone=7 would leave five rows.
  EXPECT_EQ(raw.Text("SELECT count(*) FROM kv"), "4");
}

// The writer may finish a failed batch at any moment, also between the two looks Save takes
// at it (is a batch back? is the writer busy?). Saving as fast as possible while every write
// fails makes that moment come often; once writes work again, every key must reach the disk.
TEST_F(KeyValueStoreFile, AFailedBackgroundBatchIsNeverLostWhateverMomentTheWriterFinishes) {
  KeyValueStore store(path);
  store.SetInt("first", 1);
  ASSERT_TRUE(store.SaveAndWait());
  RawDb raw(path);
  raw.Exec("ALTER TABLE kv RENAME TO kv_away");

  store.SetInlineRowLimit(0);  // every batch goes to the writer thread, and fails there
  // The loop ends after two seconds or 20000 keys, whichever comes first, so the number of keys
  // varies and the checks below use the counter.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  int keys = 0;
  while (keys < 20000 && std::chrono::steady_clock::now() < until) {
    store.SetInt("k" + std::to_string(keys), keys);
    ++keys;
    // Saves in a tight loop while the writer works on the last batch: most of the time the
    // game thread is inside Save when the writer finishes.
    for (int spin = 0; spin < 200; ++spin) store.Save();
  }
  EXPECT_FALSE(store.WaitForWrites());
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "saving"));

  raw.Exec("ALTER TABLE kv_away RENAME TO kv");
  ASSERT_TRUE(store.SaveAndWait());
  EXPECT_EQ(store.PendingChanges(), 0u);
  // One more than the counter because of "first", which was saved before the table was renamed.
  EXPECT_EQ(raw.Text("SELECT count(*) FROM kv"), std::to_string(keys + 1));
  // Ties each value to its own key, as in k17 holding 17. "first" holds 1 and is not called k1, so
  // it is not counted.
  EXPECT_EQ(raw.Text("SELECT count(*) FROM kv WHERE key = 'k' || value"), std::to_string(keys));
}

TEST_F(KeyValueStoreFile, AFailedDeleteAllIsRetried) {
  KeyValueStore store(path);
  store.SetInt("old1", 1);
  store.SetInt("old2", 2);
  ASSERT_TRUE(store.SaveAndWait());
  RawDb raw(path);
  raw.Exec("ALTER TABLE kv RENAME TO kv_away");

  store.SetInlineRowLimit(0);  // every batch goes to the writer thread
  WriterGate gate;
  store.SetSaveHookForTests(gate.Hook());
  // The batch carries the wipe together with "fresh". If the failure brought back only the single
  // keys, old1 and old2 would still be on disk after the retry.
  store.DeleteAll();
  store.SetInt("fresh", 3);
  ASSERT_TRUE(store.Save());
  gate.WaitUntilHeld();
  // Set after the wipe was handed over, so repeating the wipe must not take this key with it.
  store.SetInt("later", 4);
  gate.Release();
  EXPECT_FALSE(store.WaitForWrites());

  raw.Exec("ALTER TABLE kv_away RENAME TO kv");
  ASSERT_TRUE(store.SaveAndWait());
  EXPECT_EQ(AllRows(raw), "fresh=3,later=4");
  KeyValueStore reopened;
  // The first store lets go of the file before the second opens it, so the count of 2 is read from
  // disk.
  store.Close();
  reopened.Open(path);
  EXPECT_EQ(reopened.Count(), 2u);
}

TEST_F(KeyValueStoreFile, ALockedFileIsLeftAloneAndTheStoreRunsInMemory) {
  MakeValidStore(path, 5);
  RawDb raw(path);
  // Exclusive locking mode together with an exclusive transaction keeps other connections from
  // reading as well as writing, so the store cannot even look at the file.
  raw.Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE");
  Log::Clear();

  KeyValueStore store(path);  // waits out the busy timeout, then gives up
  EXPECT_FALSE(store.IsPersistent());
  // A file that is merely busy is not a damaged one: it must stay under its own name.
  EXPECT_TRUE(store.MovedAsidePath().empty());
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "left untouched"));
  store.SetInt("x", 1);
  EXPECT_TRUE(store.SaveAndWait());  // memory only

  raw.Exec("COMMIT");
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    names.push_back(e.path().filename().string());
  }
  // The folder itself is searched too, so a copy moved aside without being reported would still be
  // found.
  for (const auto& n : names) EXPECT_EQ(n.find("corrupt"), std::string::npos) << n;
}

}  // namespace
}  // namespace tf::test
