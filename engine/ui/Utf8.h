// UTF-8 decoding for text drawing and measurement. Malformed input never stops a caller: each
// bad byte (stray continuation, truncated or overlong sequence, surrogate, > U+10FFFF) decodes
// as U+FFFD and decoding moves on by one byte.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace tf {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point starting at text[pos] and advances pos past it. pos < text.size().
char32_t DecodeUtf8(std::string_view text, size_t& pos);
std::vector<char32_t> DecodeUtf8(std::string_view text);

}  // namespace tf
