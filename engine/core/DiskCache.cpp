/*
 * Keeps generated bytes as one checked file per key. ReadOrMake ties the parts together: Read
 * finds the entry and verifies its header and checksum, and when that fails the caller's generator
 * runs and Write stores the result through a temporary file. All calls share one State, whose
 * folder is guarded by a mutex and whose counters are atomic.
 */
#include "engine/core/DiskCache.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>

#include <unistd.h>

namespace tf::DiskCache {

namespace {

// An entry file: the magic, then key, payload length and payload checksum (little-endian
// 64-bit words as this machine writes them; a file from another layout fails the checks and
// is made again), then the payload.
constexpr char kMagic[8] = {'T', 'F', 'C', 'A', 'C', 'H', 'E', '1'};
constexpr size_t kHeader = 8 + 3 * 8;

struct State {
  std::mutex mutex;
  std::optional<std::string> folder;  // unset: the default, looked up on first use
  std::atomic<int> hits{0}, misses{0}, damaged{0}, writeFailures{0};
  std::atomic<uint64_t> tempCounter{0};
};

// A function-local static is built on first use, and the language makes that safe when several
// threads arrive at once.
State& S() {
  static State s;
  return s;
}

uint64_t Finish(uint64_t x) {  // splitmix64's finaliser
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

std::filesystem::path EntryPath(const std::string& folder, std::string_view kind, uint64_t key) {
  char name[32];
  // Sixteen zero-padded hex digits and ".bin" take 21 bytes with the terminator, so the buffer has
  // room; key 255 gives "00000000000000ff.bin".
  std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(key));
  return std::filesystem::path(folder) / std::string(kind) / name;
}

}  // namespace

std::string DefaultFolder(const char* xdg, const char* home) {
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return (std::filesystem::path(xdg) / "twentyfold").string();
  if (home && *home) return (std::filesystem::path(home) / ".cache" / "twentyfold").string();
  return {};
}

std::string Folder() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // An unset folder differs from an empty one: after SetFolder("") the optional holds a value, so
  // the default is not looked up and the cache stays off.
  if (!s.folder) s.folder = DefaultFolder(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
  return *s.folder;
}

void SetFolder(std::string folder) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.folder = std::move(folder);
}

uint64_t Hash(const void* data, size_t size, uint64_t seed) {
  const auto* p = static_cast<const unsigned char*>(data);
  // The size goes into the starting state because the tail word alone cannot tell the single byte
  // 1 from the bytes 1, 0.
  uint64_t h = Finish(seed ^ (size * 0x9E3779B97F4A7C15ull));
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    h ^= w * 0x9E3779B97F4A7C15ull;
    h = ((h << 29) | (h >> 35)) * 0xBF58476D1CE4E5B9ull;
  }
  uint64_t tail = 0;
  // Packs the last zero to seven bytes, lowest first: for 11 bytes the loop above takes 8, and the
  // other 3 land at shifts 0, 8 and 16.
  for (size_t k = 0; i + k < size; ++k) tail |= static_cast<uint64_t>(p[i + k]) << (8 * k);
  h ^= tail * 0x94D049BB133111EBull;
  return Finish(h);
}

uint64_t Key(std::initializer_list<std::string_view> parts) {
  uint64_t h = 0x5446434143484531ull;  // "TFCACHE1"
  // Each part's hash seeds the next, so order matters, and so does the split: "ab", "c" runs
  // through different states than "a", "bc".
  for (std::string_view part : parts) h = Hash(part.data(), part.size(), h);
  return h;
}

bool Read(std::string_view kind, uint64_t key, std::vector<uint8_t>& out) {
  std::string folder = Folder();
  if (folder.empty()) return false;
  State& s = S();
  std::FILE* f = std::fopen(EntryPath(folder, kind, key).c_str(), "rb");
  if (!f) return false;
  bool ok = false;
  long fileSize = std::fseek(f, 0, SEEK_END) == 0 ? std::ftell(f) : -1;
  std::rewind(f);
  unsigned char header[kHeader];
  // The comparison stays signed so that a fileSize of -1 from a failed seek or tell is rejected
  // rather than read as a huge number.
  if (fileSize >= static_cast<long>(kHeader) && std::fread(header, 1, kHeader, f) == kHeader &&
      std::memcmp(header, kMagic, 8) == 0) {
    uint64_t fileKey, size, checksum;
    std::memcpy(&fileKey, header + 8, 8);
    std::memcpy(&size, header + 16, 8);
    std::memcpy(&checksum, header + 24, 8);
    // The length must be the file's own: a cut or padded file is not this entry.
    if (fileKey == key && size == static_cast<uint64_t>(fileSize) - kHeader) {
      // The stored length has just been matched to the real file size, so a corrupt header cannot
      // ask for an oversized buffer here.
      out.resize(size);
      ok = std::fread(out.data(), 1, size, f) == size && Hash(out.data(), out.size()) == checksum;
    }
  }
  std::fclose(f);
  // An absent file returned earlier, so damaged counts only files that opened but failed a check.
  // Clearing out keeps partly read bytes from the caller.
  if (!ok) {
    out.clear();
    ++s.damaged;
  }
  return ok;
}

bool Write(std::string_view kind, uint64_t key, std::span<const uint8_t> bytes) {
  std::string folder = Folder();
  if (folder.empty()) return false;
  State& s = S();
  namespace fs = std::filesystem;
  fs::path path = EntryPath(folder, kind, key);
  std::error_code ec;
  // The error is not tested here because a folder that could not be made shows up when fopen fails
  // below.
  fs::create_directories(path.parent_path(), ec);
  fs::path temp = path;
  // The process id and the counter keep processes and threads that write the same key apart. The
  // file sits beside its target, so the rename needs no copy between filesystems.
  temp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++s.tempCounter);
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    ++s.writeFailures;
    return false;
  }
  unsigned char header[kHeader];
  uint64_t size = bytes.size(), checksum = Hash(bytes.data(), bytes.size());
  std::memcpy(header, kMagic, 8);
  std::memcpy(header + 8, &key, 8);
  std::memcpy(header + 16, &size, 8);
  std::memcpy(header + 24, &checksum, 8);
  bool ok = std::fwrite(header, 1, kHeader, f) == kHeader && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first in the expression so that the file is closed even after a failed write;
  // buffered data may also fail only at this point.
  ok = std::fclose(f) == 0 && ok;
  if (ok) {
    fs::rename(temp, path, ec);
    ok = !ec;
  }
  if (!ok) {
    fs::remove(temp, ec);
    ++s.writeFailures;
  }
  return ok;
}

std::vector<uint8_t> ReadOrMake(std::string_view kind, uint64_t key, const std::function<std::vector<uint8_t>()>& make,
                                const std::function<bool(const std::vector<uint8_t>&)>& valid) {
  std::vector<uint8_t> bytes;
  // An entry that valid refuses counts as a miss and is overwritten below; a damaged file adds to
  // both damaged and misses.
  if (Read(kind, key, bytes) && (!valid || valid(bytes))) {
    ++S().hits;
    return bytes;
  }
  ++S().misses;
  bytes = make();
  // The result is ignored on purpose: the caller gets its bytes even when they could not be
  // stored.
  Write(kind, key, bytes);
  return bytes;
}

Stats GetStats() {
  State& s = S();
  // Each counter is loaded separately, so while workers run the four values need not belong to one
  // instant.
  return Stats{s.hits.load(), s.misses.load(), s.damaged.load(), s.writeFailures.load()};
}

}  // namespace tf::DiskCache
