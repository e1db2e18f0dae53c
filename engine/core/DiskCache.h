// Bytes a generator made, kept on disk between runs: a texture painted from its recipe or a
// sound synthesized from its recipe is read back on the next launch instead of made again.
// Entries live in Folder() (default $XDG_CACHE_HOME/twentyfold, else ~/.cache/twentyfold), one
// file per entry, named by a key: a hash of everything the generator read (its recipe text
// and any files it used) and of the generator's version, so a changed recipe or a changed
// generator never finds the old entry. Each file repeats its key and carries its length and a
// checksum of its bytes; a damaged, truncated or foreign file reads as missing and is written
// anew. A folder that cannot be made or written costs only the time to make the bytes again.
// The cache never decides what the bytes are: a run without it makes exactly the same ones.
// Safe to call from worker threads.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tf::DiskCache {

// $XDG_CACHE_HOME/twentyfold when set and absolute, else $HOME/.cache/twentyfold, else "".
std::string DefaultFolder(const char* xdgCacheHome, const char* home);
// The folder in use; "" means no cache (nothing is read or written).
std::string Folder();
void SetFolder(std::string folder);

// 64-bit hash of the inputs, in order; generators pass their kind and version first.
uint64_t Key(std::initializer_list<std::string_view> parts);
// The same hash over raw bytes (checksums, file contents).
uint64_t Hash(const void* data, size_t size, uint64_t seed = 0);

// The entry's bytes; false when absent, damaged or unreadable.
bool Read(std::string_view kind, uint64_t key, std::vector<uint8_t>& out);
// Writes the entry whole or not at all (a temporary file renamed over it); false when it could
// not be written.
bool Write(std::string_view kind, uint64_t key, std::span<const uint8_t> bytes);

// Read, else make and write. `valid` may refuse a read entry (say, of the wrong size), which is
// then made again.
std::vector<uint8_t> ReadOrMake(std::string_view kind, uint64_t key, const std::function<std::vector<uint8_t>()>& make,
                                const std::function<bool(const std::vector<uint8_t>&)>& valid = {});

// Counts since the process started, for tests and benchmarks.
struct Stats {
  int hits = 0;
  int misses = 0;  // absent or refused entries (made again)
  int damaged = 0;  // files found but not trusted
  int writeFailures = 0;
};
Stats GetStats();

}  // namespace tf::DiskCache
