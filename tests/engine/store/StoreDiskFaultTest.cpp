// The store on a disk that fails it: full, read-only, a journal that cannot be opened, a page
// that reads back damaged during a save, a lock held by another program, row ids a tampered
// file carries. A file that is only unavailable must stay where it is, unchanged; the game
// shows what it can and the next start opens the same file.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>

#include "FaultVfs.h"
#include "StoreTestUtil.h"
#include "engine/store/KeyValueStore.h"

namespace tf::test {
namespace {

namespace fs = std::filesystem;

// A mount for the length of a test; empty `error` means it is there.
class Mount {
 public:
  static std::unique_ptr<Mount> Tmpfs(const fs::path& at, const char* size, std::string& error) {
    fs::create_directories(at);
    const std::string options = std::string("size=") + size;
    if (::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      error = std::string("cannot mount a tmpfs (") + std::strerror(errno) + ")";
      return nullptr;
    }
    return std::unique_ptr<Mount>(new Mount(at));
  }
  static std::unique_ptr<Mount> ReadOnlyView(const fs::path& of, const fs::path& at, std::string& error) {
    fs::create_directories(at);
    if (::mount(of.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      error = std::string("cannot bind-mount a folder (") + std::strerror(errno) + ")";
      return nullptr;
    }
    auto m = std::unique_ptr<Mount>(new Mount(at));
    if (::mount(nullptr, at.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
      error = std::string("cannot make a bind mount read-only (") + std::strerror(errno) + ")";
      return nullptr;
    }
    return m;
  }
  ~Mount() { ::umount2(at_.c_str(), MNT_DETACH); }

 private:
  explicit Mount(fs::path at) : at_(std::move(at)) {}
  fs::path at_;
};

// Writes until the file system has no room left.
void FillDisk(const fs::path& filler) {
  std::FILE* f = std::fopen(filler.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  const std::string block(4096, 'x');
  while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
  }
  std::fclose(f);
}

// --- Unavailable files ------------------------------------------------------------------

// One way a healthy store becomes unusable. `arm` makes it (returning what keeps it so, and the
// path the game opens); `disarm` undoes it before the next start.
struct Unavailable {
  const char* name;
  const char* log;  // what the error log says about the file
};
void PrintTo(const Unavailable& u, std::ostream* os) { *os << u.name; }

const Unavailable kUnavailable[] = {
    {"DiskFull", "disk I/O error"},
    {"ReadOnlyFolder", "unable to open database file"},
    {"JournalIsAFolder", "unable to open database file"},
    {"SharedMemoryCannotGrow", "disk I/O error"},
    {"JournalCannotBeOpened", "unable to open database file"},
};

class StoreUnavailable : public StoreDirTest, public ::testing::WithParamInterface<Unavailable> {};

TEST_P(StoreUnavailable, LeavesTheFileWhereItIsShowsItsValuesAndTheNextStartOpensIt) {
  const std::string name = GetParam().name;
  fs::path store = path;  // where the game opens its store this run
  std::unique_ptr<Mount> mount;
  std::unique_ptr<FaultVfs> vfs;
  std::function<void()> disarm = [] {};
  std::string error;
  if (name == "DiskFull") {
    mount = Mount::Tmpfs(dir / "disk", "256k", error);
    if (!mount) GTEST_SKIP() << "no full disk to test with: " << error;
    store = dir / "disk" / "store.sqlite3";
    MakeValidStore(store, 30);
    FillDisk(dir / "disk" / "filler");
    disarm = [&] { fs::remove(dir / "disk" / "filler"); };
  } else if (name == "ReadOnlyFolder") {
    MakeValidStore(path, 30);
    mount = Mount::ReadOnlyView(dir, dir / "ro", error);
    if (!mount) GTEST_SKIP() << "no read-only folder to test with: " << error;
    store = dir / "ro" / "store.sqlite3";
    disarm = [&] {
      mount.reset();
      store = path;  // the same file, seen writable
    };
  } else if (name == "JournalIsAFolder") {
    MakeValidStore(path, 30);
    fs::create_directory(dir / "store.sqlite3-wal");
    disarm = [&] { fs::remove(dir / "store.sqlite3-wal"); };
  } else {
    MakeValidStore(path, 30);
    vfs = std::make_unique<FaultVfs>();
    vfs->Arm(name == "SharedMemoryCannotGrow" ? FaultVfs::Fault::ShmFull : FaultVfs::Fault::CantOpenWal);
    disarm = [&] { vfs->Arm(FaultVfs::Fault::None); };
  }
  const std::string original = ReadBytes(store);
  Log::Clear();

  {
    KeyValueStore game(store);
    EXPECT_FALSE(game.IsPersistent());
    EXPECT_TRUE(game.MovedAsidePath().empty());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, GetParam().log)) << "the log says why";
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "left untouched"));
    EXPECT_EQ(CheckCarried(game, 30), 30u) << "the stored values are shown";
    game.SetInt("this run", 1);  // kept in memory only
    EXPECT_TRUE(game.Save());
  }
  EXPECT_TRUE(ReadBytes(store) == original) << "the file must be left as it was";
  for (const auto& e : fs::directory_iterator(store.parent_path())) {
    EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
  }

  disarm();
  KeyValueStore next(store);
  EXPECT_TRUE(next.IsPersistent());
  EXPECT_EQ(CheckCarried(next, 30), 30u);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreUnavailable, ::testing::ValuesIn(kUnavailable),
                         [](const auto& info) { return std::string(info.param.name); });

class StoreDiskFault : public StoreDirTest {};

TEST_F(StoreDiskFault, ASaveOnAFullDiskFailsKeepsItsChangesAndSucceedsOnceThereIsRoom) {
  std::string error;
  auto mount = Mount::Tmpfs(dir / "disk", "256k", error);
  if (!mount) GTEST_SKIP() << "no full disk to test with: " << error;
  const fs::path file = dir / "disk" / "store.sqlite3";
  KeyValueStore store(file);
  ASSERT_TRUE(store.IsPersistent());
  store.SetInt("coins", 1);
  ASSERT_TRUE(store.Save());

  FillDisk(dir / "disk" / "filler");
  for (int i = 0; i < 200; ++i) store.SetString("key_" + std::to_string(i), ValueOf(i));
  Log::Clear();
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "saving"));
  EXPECT_EQ(store.PendingChanges(), 200u);
  EXPECT_TRUE(store.IsPersistent()) << "a full disk is no reason to give the file up";

  fs::remove(dir / "disk" / "filler");
  EXPECT_TRUE(store.Save());
  store.Close();
  KeyValueStore again(file);
  EXPECT_EQ(again.GetInt("coins"), 1);
  EXPECT_EQ(CheckCarried(again, 200), 200u);
}

// The file passed its check at Open; a page read during a save comes back damaged. The file is
// moved aside as it was and everything the game holds goes to a new one.
TEST_F(StoreDiskFault, DamageFoundWhileSavingMovesTheFileAsideAndKeepsEveryValue) {
  MakeValidStore(path, 30);
  FaultVfs vfs;
  KeyValueStore store(path);
  ASSERT_TRUE(store.IsPersistent());
  store.SetInt("coins", 7);
  ASSERT_TRUE(store.Save());
  {
    // Another connection's commit makes the store read its pages again at its next write.
    RawDb other(path);
    other.Exec("INSERT INTO kv (key, type, value) VALUES ('from elsewhere', 1, 1)");
  }
  const std::string before = ReadBytes(path);
  vfs.Arm(FaultVfs::Fault::GarbleRead);
  store.SetInt("coins", 8);
  Log::Clear();
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(vfs.hits(), 1);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "reported damage while saving"));
  ASSERT_FALSE(store.MovedAsidePath().empty());
  EXPECT_TRUE(ReadBytes(store.MovedAsidePath()) == before) << "the damaged file is kept as it was";
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_EQ(store.PendingChanges(), 0u) << "every value is in the new file";

  store.Close();
  KeyValueStore again(path);
  EXPECT_EQ(again.GetInt("coins"), 8);
  EXPECT_EQ(CheckCarried(again, 30), 30u);
}

// Another program holding the write lock must not stall play: a save gives up at once, its
// changes wait, and the store writes them once the lock is gone.
TEST_F(StoreDiskFault, ALockHeldByAnotherProgramNeverHoldsUpASave) {
  KeyValueStore store(path);
  store.SetInt("coins", 1);
  ASSERT_TRUE(store.Save());
  RawDb other(path);
  other.Exec("BEGIN IMMEDIATE");

  Log::Clear();
  const auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < 10; ++frame) {
    store.SetInt("coins", 2 + frame);
    EXPECT_FALSE(store.Save()) << "not on disk, so not a success";
    EXPECT_TRUE(store.Poll());
  }
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, std::chrono::milliseconds(500)) << "saves waited for the lock";
  EXPECT_EQ(store.PendingChanges(), 1u);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "locked by another program"));
  EXPECT_TRUE(store.IsPersistent());

  other.Exec("COMMIT");
  // As the app does once a frame: Poll retries on its own.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (store.PendingChanges() > 0 && std::chrono::steady_clock::now() < until) {
    store.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(store.PendingChanges(), 0u);
  EXPECT_EQ(other.Text("SELECT value FROM kv WHERE key = 'coins'"), "11");
}

// Ids at the top of the 64-bit range come from a tampered file; taking their successor would
// overflow. Their rows get ordinary ids and no row is overwritten by a new key.
TEST_F(StoreDiskFault, RowIdsAtTheTopOfTheRangeAreRenumberedAndNoRowIsLost) {
  MakeValidStore(path, 3);
  {
    RawDb raw(path);
    raw.Exec("INSERT INTO kv (id, key, type, value) VALUES"
             " (9223372036854775807, 'top', 1, 7), (9223372036854775806, 'below top', 1, 6),"
             " (-5, 'negative', 1, -5), (9223372036854775805, 'unknown type', 99, 0)");
  }
  Log::Clear();
  {
    KeyValueStore store(path);
    ASSERT_TRUE(store.IsPersistent());
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "row ids beyond"));
    EXPECT_EQ(store.GetInt("top"), 7);
    EXPECT_EQ(store.GetInt("below top"), 6);
    EXPECT_EQ(store.GetInt("negative"), -5);
    for (int i = 0; i < 5; ++i) store.SetInt("new " + std::to_string(i), i);
    ASSERT_TRUE(store.SaveAndWait());
  }
  RawDb raw(path);
  EXPECT_EQ(raw.Text("SELECT count(*) FROM kv WHERE id > 4611686018427387904 AND key <> 'unknown type'"), "0");
  EXPECT_EQ(raw.Text("SELECT count(*) FROM kv"), "12");
  Log::Clear();
  KeyValueStore store(path);
  EXPECT_FALSE(Log::Contains(LogLevel::Warning, "row ids beyond"));
  EXPECT_EQ(store.Count(), 11u);
  EXPECT_EQ(store.GetInt("top"), 7);
  EXPECT_EQ(store.GetInt("new 4"), 4);
  EXPECT_EQ(CheckCarried(store, 3), 3u);
}

}  // namespace
}  // namespace tf::test
