// A whole file read into memory with one open, one size query and one read: the launch reads
// some two thousand small asset and scene files, where a stream's buffering and per-character
// copying cost more than the reading itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tf {

// False when the path is not a readable regular file (a folder is not) or reading fails; `out`
// then holds nothing.
bool ReadWholeFile(const std::string& path, std::string& out);
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out);

}  // namespace tf
