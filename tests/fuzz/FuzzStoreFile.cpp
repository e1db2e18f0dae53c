// Store files: the input is written as store.sqlite3 and opened as the game opens its saves,
// read, changed and saved. Whatever the bytes, the store opens (in memory at worst) and a
// file it moves aside keeps those bytes.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FuzzTarget.h"
#include "engine/store/KeyValueStore.h"

namespace {

// A folder of this process's own (in memory where there is /dev/shm), gone at exit.
struct Folder {
  std::filesystem::path path;
  Folder() {
    const std::filesystem::path shm = "/dev/shm";
    std::error_code ec;
    const auto base = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
    path = base / ("tf_fuzz_store_" + std::to_string(::getpid()));
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

const std::filesystem::path& FolderPath() {
  static const Folder folder;
  return folder.path;
}

std::string Bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tf::fuzz::Quiet();
  const auto& folder = FolderPath();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto path = folder / "store.sqlite3";
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  {
    tf::KeyValueStore store(path);
    if (!store.MovedAsidePath().empty() && Bytes(store.MovedAsidePath()) != tf::fuzz::Text(data, size)) {
      tf::fuzz::Broken();  // what goes aside is the original
    }
    (void)store.GetInt("CoinsCollected");
    (void)store.GetFloat("QS_Speed");
    (void)store.GetDouble("HC_Age");
    (void)store.GetString("MainMenu_LastDailyGameTime");
    store.SetInt("CoinsCollected", 5);
    store.DeleteKey("ShowTutorial_Goalbrawl");
    store.Save();
  }
  tf::Log::Clear();
  return 0;
}
