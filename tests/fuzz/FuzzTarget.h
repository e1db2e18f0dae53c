// What every fuzz target shares: the libFuzzer entry point it defines, the input as text, and
// a quiet log (the sink is cleared after each input so it cannot grow).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace tf::fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Once per process: no log lines on stderr.
inline void Quiet() {
  static const bool once = (Log::SetEchoToStderr(false), true);
  (void)once;
}

// A property the target checks that does not hold: a crash the fuzzer reports with its input.
[[noreturn]] inline void Broken() { __builtin_trap(); }

}  // namespace tf::fuzz
