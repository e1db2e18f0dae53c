#include "engine/scene/JsonDoc.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <vector>

namespace tf {

// Recursive descent over the text. Values move while their containers grow, so lines are
// first kept in document order (pre-order: a value, then its members or elements) and keyed
// by node address only once the whole document sits in its final place.

class JsonParser {
 public:
  JsonParser(std::string_view text, JsonDoc& doc) : s_(text), doc_(doc) {}

  bool Run(JsonDoc::ParseError& error) {
    try {
      SkipSpace();
      if (pos_ >= s_.size()) Fail("the file is empty");
      order_.push_back(line_);
      Json v = Value(0);
      SkipSpace();
      if (pos_ < s_.size()) Fail("unexpected text after the end of the document");
      doc_.root = std::move(v);
      doc_.order_ = std::move(order_);
      return true;
    } catch (const Failure& f) {
      error.line = f.line;
      error.message = f.message;
      return false;
    }
  }

 private:
  struct Failure {
    int line;
    std::string message;
  };
  static constexpr int kMaxDepth = 256;

  [[noreturn]] void Fail(const std::string& message) { throw Failure{line_, message}; }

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

  Json Value(int depth) {
    if (depth > kMaxDepth) Fail("nesting is too deep");
    SkipSpace();
    char c = Peek();
    switch (c) {
      case '{': return ObjectValue(depth);
      case '[': return ArrayValue(depth);
      case '"': return Json(String());
      case 't': Word("true"); return Json(true);
      case 'f': Word("false"); return Json(false);
      case 'n': Word("null"); return Json(nullptr);
      default:
        if (c == '-' || (c >= '0' && c <= '9')) return Number();
        Fail(std::string("expected a value") + Found());
    }
  }

  void Word(std::string_view w) {
    if (s_.substr(pos_, w.size()) != w) Fail("unknown word (expected true, false or null)");
    pos_ += w.size();
    char n = Peek();
    if ((n >= 'a' && n <= 'z') || (n >= 'A' && n <= 'Z') || (n >= '0' && n <= '9')) Fail("unknown word");
  }

  Json ObjectValue(int depth) {
    ++pos_;  // {
    // Members are gathered first and moved in once: an ordered_map that grows copies its
    // members (their keys are const), which would deep-copy every subtree. They gather on one
    // stack shared by every level, so a member list costs no allocation of its own.
    const size_t first = members_.size();
    SkipSpace();
    if (Peek() == '}') {
      ++pos_;
      return Json::object();
    }
    while (true) {
      SkipSpace();
      if (Peek() != '"') Fail(std::string("expected a quoted key") + Found());
      int keyLine = line_;
      std::string key = String();
      for (size_t m = first; m < members_.size(); ++m)
        if (members_[m].first == key) throw Failure{keyLine, "duplicate key \"" + key + "\""};
      Expect(':', "':' after the key");
      order_.push_back(keyLine);
      Json v = Value(depth + 1);
      members_.emplace_back(std::move(key), std::move(v));
      SkipSpace();
      char c = Peek();
      if (c == ',') {
        ++pos_;
        continue;
      }
      if (c == '}') {
        ++pos_;
        break;
      }
      Fail(std::string("expected ',' or '}'") + Found());
    }
    Json obj = Json::object();
    auto& map = obj.get_ref<Json::object_t&>();
    map.reserve(members_.size() - first);
    for (size_t m = first; m < members_.size(); ++m)
      map.emplace_back(std::move(members_[m].first), std::move(members_[m].second));
    members_.resize(first);
    return obj;
  }

  Json ArrayValue(int depth) {
    ++pos_;  // [
    Json arr = Json::array();
    SkipSpace();
    if (Peek() == ']') {
      ++pos_;
      return arr;
    }
    // Elements gather on a shared stack and move into an array of the right size at the end.
    const size_t first = elements_.size();
    while (true) {
      SkipSpace();
      order_.push_back(line_);
      elements_.push_back(Value(depth + 1));
      SkipSpace();
      char c = Peek();
      if (c == ',') {
        ++pos_;
        continue;
      }
      if (c == ']') {
        ++pos_;
        break;
      }
      Fail(std::string("expected ',' or ']'") + Found());
    }
    auto& list = arr.get_ref<Json::array_t&>();
    list.reserve(elements_.size() - first);
    for (size_t e = first; e < elements_.size(); ++e) list.push_back(std::move(elements_[e]));
    elements_.resize(first);
    return arr;
  }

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

  std::string String() {
    ++pos_;  // opening quote
    std::string out;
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
        // Copy the plain run up to the next quote, escape or control character at once.
        size_t end = pos_;
        while (end < s_.size()) {
          char d = s_[end];
          if (d == '"' || d == '\\' || static_cast<unsigned char>(d) < 0x20) break;
          ++end;
        }
        out += c;
        out.append(s_.data() + pos_, end - pos_);
        pos_ = end;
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
    return out;
  }

  Json Number() {
    size_t start = pos_;
    bool integral = true;
    if (Peek() == '-') ++pos_;
    if (Peek() == '0') {
      ++pos_;
    } else if (Peek() >= '1' && Peek() <= '9') {
      while (Peek() >= '0' && Peek() <= '9') ++pos_;
    } else {
      Fail("bad number");
    }
    if (Peek() == '.') {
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
    if (integral) {
      if (text[0] == '-') {
        int64_t v = 0;
        auto r = std::from_chars(text.data(), text.data() + text.size(), v);
        if (r.ec == std::errc()) return Json(v);
      } else {
        uint64_t v = 0;
        auto r = std::from_chars(text.data(), text.data() + text.size(), v);
        if (r.ec == std::errc()) return Json(v);
      }
    }
    // Too large for an integer, or a fraction.
    std::string copy(text);
    return Json(std::strtod(copy.c_str(), nullptr));
  }

  std::string_view s_;
  JsonDoc& doc_;
  std::vector<int> order_;
  std::vector<std::pair<std::string, Json>> members_;  // the objects being read, innermost last
  std::vector<Json> elements_;                         // the arrays being read, innermost last
  size_t pos_ = 0;
  int line_ = 1;
};

namespace {

void Record(const Json& node, const std::vector<int>& order, size_t& next,
            std::vector<std::pair<const Json*, int>>& out) {
  if (next >= order.size()) return;
  out.emplace_back(&node, order[next++]);
  if (node.is_object()) {
    for (auto it = node.begin(); it != node.end(); ++it) Record(it.value(), order, next, out);
  } else if (node.is_array()) {
    for (const Json& e : node) Record(e, order, next, out);
  }
}

}  // namespace

void JsonDoc::IndexLines() const {
  lines_.reserve(order_.size());
  size_t next = 0;
  Record(root, order_, next, lines_);
  std::sort(lines_.begin(), lines_.end());
}

int JsonDoc::LineOf(const Json& node) const {
  if (lines_.empty() && !order_.empty()) IndexLines();
  auto it = std::lower_bound(lines_.begin(), lines_.end(), &node,
                             [](const std::pair<const Json*, int>& e, const Json* p) { return e.first < p; });
  return it != lines_.end() && it->first == &node ? it->second : 0;
}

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
