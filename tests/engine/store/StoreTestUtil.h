// Helpers shared by the store tests: a private scratch folder per test and direct SQLite
// access to a store file, for checking what really reached the disk.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace tf::test {

class StoreDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Log::Clear();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "tf_store_" + std::to_string(::getpid()) + "_" +
                       info->test_suite_name() + "_" + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';  // parameterised test names carry slashes
    }
    dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    path = dir / "store.sqlite3";
  }
  void TearDown() override {
    if (!HasFailure()) std::filesystem::remove_all(dir);
  }

  std::filesystem::path dir;
  std::filesystem::path path;
};

// A plain SQLite connection to a store file, standing in for "someone else" touching it.
class RawDb {
 public:
  explicit RawDb(const std::filesystem::path& p) {
    EXPECT_EQ(sqlite3_open(p.c_str(), &db_), SQLITE_OK);
    sqlite3_busy_timeout(db_, 3000);
  }
  ~RawDb() { sqlite3_close_v2(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  void Exec(const std::string& sql) {
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK)
        << sql << ": " << (err ? err : "");
    sqlite3_free(err);
  }
  // First column of the first row as text ("" when no row).
  std::string Text(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sql;
    std::string out;
    if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0)) {
      out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    sqlite3_finalize(s);
    return out;
  }
  sqlite3* Get() { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

inline std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// key_<i> holds a text made of one letter, so a value carried out of a damaged file can be
// checked against the one written.
inline std::string ValueOf(int i) { return std::string(100, static_cast<char>('a' + i % 26)); }

inline void MakeValidStore(const std::filesystem::path& path, int keys) {
  KeyValueStore store(path);
  for (int i = 0; i < keys; ++i) store.SetString("key_" + std::to_string(i), ValueOf(i));
  store.SaveAndWait();
}

// How many of MakeValidStore's keys the store holds; each must hold its own value.
inline std::size_t CheckCarried(const KeyValueStore& store, int upTo) {
  std::size_t n = 0;
  for (int i = 0; i < upTo; ++i) {
    const std::string key = "key_" + std::to_string(i);
    if (!store.HasKey(key)) continue;
    ++n;
    EXPECT_EQ(store.GetString(key), ValueOf(i)) << key;
  }
  return n;
}

}  // namespace tf::test
