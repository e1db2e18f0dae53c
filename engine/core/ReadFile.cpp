/*
 * Reads a regular file into a string or byte vector over POSIX descriptors, both overloads sharing
 * one template. The buffer is sized from fstat, filled by a read loop, trimmed to what came, then
 * extended until read reports the end.
 */
#include "engine/core/ReadFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tf {
namespace {

template <typename Buffer>
bool ReadInto(const std::string& path, Buffer& out) {
  out.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  // The size is a hint: a file that grows or shrinks meanwhile is read to its real end.
  auto fail = [&] {
    ::close(fd);
    out.clear();
    return false;
  };
  out.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < out.size()) {
    const ssize_t n = ::read(fd, reinterpret_cast<char*>(out.data()) + got, out.size() - got);
    // A signal may interrupt read before any byte arrives; the same read is then repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail();
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  out.resize(got);
  // Files that report size 0 but have content, as under /proc, skip the first loop and arrive
  // wholly through these chunks.
  char more[4096];
  while (true) {
    const ssize_t n = ::read(fd, more, sizeof more);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail();
    if (n == 0) break;
    out.insert(out.end(), more, more + n);
  }
  ::close(fd);
  return true;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& out) { return ReadInto(path, out); }
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out) { return ReadInto(path, out); }

}  // namespace tf
