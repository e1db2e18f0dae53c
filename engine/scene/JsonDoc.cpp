/*
 * Turns JSON text, with line and block comments allowed, into a tree of nodes whose strings and
 * children lie in memory held by the document. JsonDoc::Parse creates the document and runs a
 * JsonParser over the text; the parser walks it once, takes room for strings, members and elements
 * from Allocate, and ends with either a root or an error line and message. Node addresses stay
 * valid as long as the document lives, since growing the arena adds blocks and moves none. Looking
 * up a missing key or index gives a shared null node instead of an error.
 */
#include "engine/scene/JsonDoc.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace tf {

// [SECTION] nodes

namespace {
const JsonNode& NullNode() {
  static const JsonNode node{};
  return node;
}
}  // namespace

// Strings count as 1, like other scalars: their size_ is a byte length and must not be returned as
// a child count.
size_t JsonNode::size() const {
  switch (type_) {
    case Type::Null: return 0;
    case Type::Array:
    case Type::Object: return size_;
    default: return 1;
  }
}

// A wrong type or an index past the end gives the null node, which can be indexed again, so a
// chain of lookups needs no check at each step.
const JsonNode& JsonNode::operator[](size_t index) const {
  return type_ == Type::Array && index < size_ ? elements_[index] : NullNode();
}

const JsonNode& JsonNode::operator[](std::string_view key) const {
  Iterator it = find(key);
  return it == end() ? NullNode() : *it;
}

// Scans linearly. The parser rejects duplicate keys, so the first match is the only one. A node
// that is not an object gives end().
JsonNode::Iterator JsonNode::find(std::string_view key) const {
  if (type_ != Type::Object) return end();
  for (uint32_t i = 0; i < size_; ++i)
    if (members_[i].key == key) {
      Iterator it;
      it.member_ = members_ + i;
      return it;
    }
  return end();
}

// For scalars and null, begin() and end() both return an untouched Iterator, so a loop over them
// runs zero times.
JsonNode::Iterator JsonNode::begin() const {
  Iterator it;
  if (type_ == Type::Object) it.member_ = members_;
  if (type_ == Type::Array) it.element_ = elements_;
  return it;
}

JsonNode::Iterator JsonNode::end() const {
  Iterator it;
  if (type_ == Type::Object) it.member_ = members_ + size_;
  if (type_ == Type::Array) it.element_ = elements_ + size_;
  return it;
}

const char* JsonNode::type_name() const {
  switch (type_) {
    case Type::Null: return "null";
    case Type::Boolean: return "boolean";
    case Type::Integer:
    case Type::Unsigned:
    case Type::Float: return "number";
    case Type::String: return "string";
    case Type::Array: return "array";
    case Type::Object: return "object";
  }
  return "value";
}

// Meant for short messages: arrays and objects are abbreviated, so the result is not always JSON
// that can be read back.
std::string JsonNode::dump() const {
  switch (type_) {
    case Type::Null: return "null";
    case Type::Boolean: return bool_ ? "true" : "false";
    case Type::Integer: return std::to_string(int_);
    case Type::Unsigned: return std::to_string(unsigned_);
    case Type::Float: {
      std::string text = fmt::format("{}", float_);
      // "2" becomes "2.0", while "2.5" and "1e+30" stay as they are. The 'n' in the set keeps ".0"
      // off "inf" and "nan".
      if (text.find_first_of(".eEn") == std::string::npos) text += ".0";  // a float stays a float
      return text;
    }
    // Goes through the JSON library to get the quotes and escapes.
    case Type::String: return Json(std::string(str())).dump();
    case Type::Array: return "[...]";
    case Type::Object: return "{...}";
  }
  return "null";
}

void JsonNode::WrongType(const char* wanted) const {
  throw std::runtime_error(std::string("type must be ") + wanted + ", but is " + type_name());
}

// [SECTION] document

void* JsonDoc::Allocate(size_t bytes, size_t align) {
  // Requests larger than this get a block of exactly their own size. Such a block is full at once,
  // so the next request opens a new one.
  constexpr size_t kBlock = 256 * 1024;
  if (!blocks_.empty()) {
    // Rounds used_ up to the alignment, which must be a power of two: used_ 5 with align 8 gives
    // (5 + 7) & ~7 = 8. Only the last block is tried; space left in earlier blocks stays unused.
    size_t at = (used_ + align - 1) & ~(align - 1);
    if (at + bytes <= blocks_.back().size) {
      used_ = at + bytes;
      return blocks_.back().data.get() + at;
    }
  }
  size_t size = std::max(kBlock, bytes);
  blocks_.push_back(Block{std::unique_ptr<std::byte[]>(new std::byte[size]), size});  // aligned as new[] aligns
  used_ = bytes;
  return blocks_.back().data.get();
}

// The root lies in the document itself and the other nodes in the arena blocks. A node found in
// neither, such as the shared null node or a copy on the stack, has no line here and gives 0.
int JsonDoc::LineOf(const JsonNode& node) const {
  if (&node == &root) return root.line_;
  auto* p = reinterpret_cast<const std::byte*>(&node);
  for (const Block& b : blocks_)
    if (p >= b.data.get() && p < b.data.get() + b.size) return node.line_;
  return 0;
}

// [SECTION] parser
// Recursive descent over the text. An object's members and an array's elements gather on
// stacks shared by every level and move into the arena, sized, when the value closes; so the
// tree is built with no allocation but the arena's blocks.

class JsonParser {
 public:
  JsonParser(std::string_view text, JsonDoc& doc) : s_(text), doc_(doc) {}

  bool Run(JsonDoc::ParseError& error) {
    try {
      SkipSpace();
      if (pos_ >= s_.size()) Fail("the file is empty");
      // Taken after leading space and comments, so the root reports the line where its value
      // starts, not where it ends.
      int line = line_;
      doc_.root = Value(0);
      doc_.root.line_ = line;
      SkipSpace();
      if (pos_ < s_.size()) Fail("unexpected text after the end of the document");
      return true;
    } catch (const Failure& f) {
      error.line = f.line;
      error.message = f.message;
      return false;
    }
  }

 private:
  // Thrown from any depth of the recursion and caught in Run, so the parse methods need no error
  // returns. Other exceptions pass through Run.
  struct Failure {
    int line;
    std::string message;
  };
  // Bounds the recursion, so deeply nested input ends in an error rather than a stack overflow.
  // The root has depth 0 and a value at depth 257 is refused.
  static constexpr int kMaxDepth = 256;

  [[noreturn]] void Fail(const std::string& message) { throw Failure{line_, message}; }

  // Apart from this method nothing advances line_, which works because no other token may span a
  // line break. "\r\n" counts once, as only '\n' is counted.
  void SkipSpace() {
    while (pos_ < s_.size()) {
      char c = s_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++pos_;
      } else if (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '/') {
        while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
      } else if (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '*') {
        // An unclosed comment is reported where it opens; by the time that is known, line_ has
        // moved on to the end of the text.
        int startLine = line_;
        pos_ += 2;
        while (pos_ + 1 < s_.size() && !(s_[pos_] == '*' && s_[pos_ + 1] == '/')) {
          if (s_[pos_] == '\n') ++line_;
          ++pos_;
        }
        if (pos_ + 1 >= s_.size()) throw Failure{startLine, "comment is not closed"};
        pos_ += 2;
      } else {
        break;
      }
    }
  }

  // Gives '\0' at the end of the text, which matches no token, so callers can test characters
  // without a bounds check. Found() looks at pos_ to tell the end from a real zero byte.
  char Peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }

  void Expect(char c, const char* what) {
    SkipSpace();
    if (Peek() != c) Fail(std::string("expected ") + what + Found());
    ++pos_;
  }

  std::string Found() const {
    if (pos_ >= s_.size()) return " but the file ended";
    char c = s_[pos_];
    if (static_cast<unsigned char>(c) < 0x20) return " but found a control character";
    return std::string(" but found '") + c + "'";
  }

  // The line of the value is set by the caller (a member's is its key's).
  JsonNode Value(int depth) {
    // Checked before anything is read, for scalars as well as containers.
    if (depth > kMaxDepth) Fail("nesting is too deep");
    SkipSpace();
    char c = Peek();
    JsonNode n;
    switch (c) {
      case '{': return ObjectValue(depth);
      case '[': return ArrayValue(depth);
      case '"': {
        std::string_view text = String();
        n.type_ = JsonNode::Type::String;
        n.text_ = text.data();
        n.size_ = static_cast<uint32_t>(text.size());
        return n;
      }
      case 't':
        Word("true");
        n.type_ = JsonNode::Type::Boolean;
        n.bool_ = true;
        return n;
      case 'f':
        Word("false");
        n.type_ = JsonNode::Type::Boolean;
        return n;
      case 'n': Word("null"); return n;
      default:
        if (c == '-' || (c >= '0' && c <= '9')) return Number();
        Fail(std::string("expected a value") + Found());
    }
  }

  void Word(std::string_view w) {
    if (s_.substr(pos_, w.size()) != w) Fail("unknown word (expected true, false or null)");
    pos_ += w.size();
    // Rejects words that merely begin with a known one: "nullx" passes the first test and fails
    // here on 'x'.
    char n = Peek();
    if ((n >= 'a' && n <= 'z') || (n >= 'A' && n <= 'Z') || (n >= '0' && n <= '9')) Fail("unknown word");
  }

  JsonNode ObjectValue(int depth) {
    ++pos_;  // {
    JsonNode obj;
    obj.type_ = JsonNode::Type::Object;
    obj.members_ = nullptr;
    SkipSpace();
    if (Peek() == '}') {
      ++pos_;
      return obj;
    }
    // An index rather than an iterator, because nested objects push onto the same vector and may
    // reallocate it. With two outer members already read, a nested object starts at first = 2, and
    // cuts the stack back to 2 when it closes.
    const size_t first = members_.size();
    while (true) {
      SkipSpace();
      if (Peek() != '"') Fail(std::string("expected a quoted key") + Found());
      int keyLine = line_;
      // The key already lies in the arena when String() returns, so it survives Value() below
      // reusing scratch_ for other strings.
      std::string_view key = String();
      // Starts at first, so a key may repeat one of an enclosing object but not one of its own.
      for (size_t m = first; m < members_.size(); ++m)
        if (members_[m].key == key) throw Failure{keyLine, "duplicate key \"" + std::string(key) + "\""};
      Expect(':', "':' after the key");
      JsonNode v = Value(depth + 1);
      // Replaces any line of the value itself: a value written on the line below its key reports
      // the key's line.
      v.line_ = keyLine;
      members_.push_back(JsonNode::Member{key, v});
      SkipSpace();
      char c = Peek();
      if (c == ',') {
        // After a comma another key is required, so a trailing comma fails on the '}'.
        ++pos_;
        continue;
      }
      if (c == '}') {
        ++pos_;
        break;
      }
      Fail(std::string("expected ',' or '}'") + Found());
    }
    const size_t n = members_.size() - first;
    auto* out = static_cast<JsonNode::Member*>(doc_.Allocate(n * sizeof(JsonNode::Member), alignof(JsonNode::Member)));
    // The arena memory is raw, so members are constructed in it rather than assigned. Nested
    // containers closed earlier and already have their final address; copying a node copies just
    // the pointer to them.
    std::uninitialized_copy(members_.begin() + static_cast<std::ptrdiff_t>(first), members_.end(), out);
    members_.resize(first);
    obj.members_ = out;
    obj.size_ = static_cast<uint32_t>(n);
    return obj;
  }

  JsonNode ArrayValue(int depth) {
    ++pos_;  // [
    JsonNode arr;
    arr.type_ = JsonNode::Type::Array;
    arr.elements_ = nullptr;
    SkipSpace();
    if (Peek() == ']') {
      ++pos_;
      return arr;
    }
    // Works like the stack in ObjectValue, on a vector of its own, so arrays and objects can nest
    // in each other without mixing entries.
    const size_t first = elements_.size();
    while (true) {
      SkipSpace();
      int line = line_;
      JsonNode v = Value(depth + 1);
      v.line_ = line;
      elements_.push_back(v);
      SkipSpace();
      char c = Peek();
      if (c == ',') {
        // After a comma Value() must find an element, so "[1,]" fails on the ']'.
        ++pos_;
        continue;
      }
      if (c == ']') {
        ++pos_;
        break;
      }
      Fail(std::string("expected ',' or ']'") + Found());
    }
    const size_t n = elements_.size() - first;
    auto* out = static_cast<JsonNode*>(doc_.Allocate(n * sizeof(JsonNode), alignof(JsonNode)));
    std::uninitialized_copy(elements_.begin() + static_cast<std::ptrdiff_t>(first), elements_.end(), out);
    elements_.resize(first);
    arr.elements_ = out;
    arr.size_ = static_cast<uint32_t>(n);
    return arr;
  }

  // Writes one to four bytes by the size of cp. For 0xE9 the second branch gives 0xC0 | 3 = 0xC3,
  // then 0x80 | 0x29 = 0xA9.
  static void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // Reads exactly four digits and leaves pos_ after them; a fifth digit is ordinary text of the
  // string.
  uint32_t Hex4() {
    if (pos_ + 4 > s_.size()) Fail("\\u needs four hex digits");
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      char c = s_[pos_++];
      v <<= 4;
      if (c >= '0' && c <= '9') v |= static_cast<uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') v |= static_cast<uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') v |= static_cast<uint32_t>(c - 'A' + 10);
      else Fail("\\u needs four hex digits");
    }
    return v;
  }

  // Copies text into the arena (the document outlives the text it was read from).
  std::string_view Keep(std::string_view text) {
    // An empty string takes no arena space and has a null data pointer, so its length must be
    // used, not its pointer.
    if (text.empty()) return {};
    auto* p = static_cast<char*>(doc_.Allocate(text.size(), 1));
    std::memcpy(p, text.data(), text.size());
    return {p, text.size()};
  }

  std::string_view String() {
    ++pos_;  // opening quote
    // Most strings hold no escape: they are kept as the bytes between the quotes.
    const size_t start = pos_;
    while (pos_ < s_.size()) {
      char c = s_[pos_];
      if (c == '"') {
        std::string_view plain = s_.substr(start, pos_ - start);
        ++pos_;
        return Keep(plain);
      }
      // The cast matters where char is signed: bytes from 0x80 up would be negative and count as
      // control characters. They are kept unchanged.
      if (c == '\\' || static_cast<unsigned char>(c) < 0x20) break;
      ++pos_;
    }
    // Carries over what was scanned so far. pos_ still stands on the character that ended the fast
    // scan, so the loop below decodes or reports it.
    scratch_.assign(s_.data() + start, pos_ - start);
    std::string& out = scratch_;
    while (true) {
      if (pos_ >= s_.size()) Fail("string is not closed");
      char c = s_[pos_++];
      if (c == '"') break;
      if (c == '\n') {
        --pos_;
        Fail("string is not closed on its line");
      }
      if (static_cast<unsigned char>(c) < 0x20) Fail("control character inside a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= s_.size()) Fail("string is not closed");
      char e = s_[pos_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          uint32_t cp = Hex4();
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (s_.substr(pos_, 2) != "\\u") Fail("lone surrogate in \\u escape");
            pos_ += 2;
            uint32_t lo = Hex4();
            if (lo < 0xDC00 || lo > 0xDFFF) Fail("bad surrogate pair in \\u escape");
            // Each half carries 10 bits: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600. The highest pair gives 0x10FFFF, which fits the four-byte form.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
          } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            Fail("lone surrogate in \\u escape");
          }
          AppendUtf8(out, cp);
          break;
        }
        default: Fail(std::string("unknown escape \\") + e);
      }
    }
    // Must copy, since the next string with an escape overwrites scratch_.
    return Keep(out);
  }

  JsonNode Number() {
    size_t start = pos_;
    bool integral = true;
    if (Peek() == '-') ++pos_;
    if (Peek() == '0') {
      // Nothing more is read after a leading zero, so "012" stops here and the caller fails on the
      // '1'.
      ++pos_;
    } else if (Peek() >= '1' && Peek() <= '9') {
      while (Peek() >= '0' && Peek() <= '9') ++pos_;
    } else {
      Fail("bad number");
    }
    if (Peek() == '.') {
      // The spelling decides, not the value: "1.0" and "1e3" become Float although both are whole.
      integral = false;
      ++pos_;
      if (!(Peek() >= '0' && Peek() <= '9')) Fail("bad number: digits must follow '.'");
      while (Peek() >= '0' && Peek() <= '9') ++pos_;
    }
    if (Peek() == 'e' || Peek() == 'E') {
      integral = false;
      ++pos_;
      if (Peek() == '+' || Peek() == '-') ++pos_;
      if (!(Peek() >= '0' && Peek() <= '9')) Fail("bad number: digits must follow the exponent");
      while (Peek() >= '0' && Peek() <= '9') ++pos_;
    }
    std::string_view text = s_.substr(start, pos_ - start);
    JsonNode n;
    if (integral) {
      // Negative numbers use the signed range and the rest the unsigned one, so
      // 9223372036854775808 is still exact. 18446744073709551616 overflows from_chars and falls
      // through to Float, which may round it.
      if (text[0] == '-') {
        int64_t v = 0;
        auto r = std::from_chars(text.data(), text.data() + text.size(), v);
        if (r.ec == std::errc()) {
          n.type_ = JsonNode::Type::Integer;
          n.int_ = v;
          return n;
        }
      } else {
        uint64_t v = 0;
        auto r = std::from_chars(text.data(), text.data() + text.size(), v);
        if (r.ec == std::errc()) {
          // As the JSON library reads them: non-negative whole numbers are unsigned.
          n.type_ = JsonNode::Type::Unsigned;
          n.unsigned_ = v;
          return n;
        }
      }
    }
    // Too large for an integer, or a fraction.
    std::string copy(text);
    n.type_ = JsonNode::Type::Float;
    // strtod needs a terminating zero, which the view into the text lacks; hence the copy.
    n.float_ = std::strtod(copy.c_str(), nullptr);
    return n;
  }

  // A view, so the text must stay alive until Run returns; the finished tree no longer refers to
  // it.
  std::string_view s_;
  JsonDoc& doc_;
  size_t pos_ = 0;
  int line_ = 1;
  std::vector<JsonNode::Member> members_;  // members of the objects being read, innermost last
  std::vector<JsonNode> elements_;         // elements of the arrays being read, innermost last
  std::string scratch_;                    // a string with escapes, as it is decoded
};

// On failure the half-built document is dropped and error is filled; on success error is left
// untouched.
std::unique_ptr<JsonDoc> JsonDoc::Parse(std::string_view text, std::string file, ParseError& error) {
  auto doc = std::make_unique<JsonDoc>();
  doc->file = std::move(file);
  // A UTF-8 byte order mark is not part of the document.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  JsonParser parser(text, *doc);
  if (!parser.Run(error)) return nullptr;
  return doc;
}

}  // namespace tf
