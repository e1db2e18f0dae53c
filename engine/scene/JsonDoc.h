// A parsed JSON file that remembers the line of every value, so scene errors can point at
// file:line. Accepts standard JSON plus // and /* */ comments; duplicate keys in an object are
// an error. Member order is kept. The scene loader and the checks read these.
// The tree is read-only and compact: every node, string and list of a document lives in the
// document's own arena, so a scene file of thousands of objects costs a few large allocations
// to read and to free. JsonNode's calls mirror the JSON library's (is_object, find, get<T>,
// iteration with key() and value()), so reading code looks the same for both.
// Line of a value: for an object member, the line of its key; for an array element, the line
// where the element starts. LineOf answers only for the document's own nodes (0 for a copy).
// Json (the JSON library's ordered type) is what scene dumps and other writers build.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tf {

using Json = nlohmann::ordered_json;

class JsonNode {
 public:
  enum class Type : uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };
  struct Member;

  // Walks an array's elements or an object's members (values by *, keys by key()).
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = JsonNode;
    using difference_type = std::ptrdiff_t;
    using pointer = const JsonNode*;
    using reference = const JsonNode&;

    Iterator() = default;
    const JsonNode& operator*() const;
    const JsonNode* operator->() const { return &**this; }
    const JsonNode& value() const { return **this; }
    std::string_view key() const;  // members only
    Iterator& operator++();
    Iterator operator++(int) {
      Iterator old = *this;
      ++*this;
      return old;
    }
    bool operator==(const Iterator&) const = default;

   private:
    friend class JsonNode;
    const Member* member_ = nullptr;
    const JsonNode* element_ = nullptr;
  };

  JsonNode() = default;

  Type type() const { return type_; }
  bool is_null() const { return type_ == Type::Null; }
  bool is_boolean() const { return type_ == Type::Boolean; }
  bool is_number() const { return type_ == Type::Integer || type_ == Type::Unsigned || type_ == Type::Float; }
  bool is_number_integer() const { return type_ == Type::Integer || type_ == Type::Unsigned; }
  bool is_number_unsigned() const { return type_ == Type::Unsigned; }
  bool is_number_float() const { return type_ == Type::Float; }
  bool is_string() const { return type_ == Type::String; }
  bool is_array() const { return type_ == Type::Array; }
  bool is_object() const { return type_ == Type::Object; }

  // Elements or members; 0 for null, 1 for other values (as the JSON library counts).
  size_t size() const;
  bool empty() const { return size() == 0; }

  // An array's element; a null node past the end or on anything else.
  const JsonNode& operator[](size_t index) const;
  // An object's member; a null node when there is none.
  const JsonNode& operator[](std::string_view key) const;
  Iterator find(std::string_view key) const;  // end() when absent
  bool contains(std::string_view key) const { return find(key) != end(); }
  Iterator begin() const;
  Iterator end() const;

  // A string's text (empty for other values); lives as long as the document.
  std::string_view str() const { return type_ == Type::String ? std::string_view(text_, size_) : std::string_view(); }
  // bool, std::string and numbers (converted between kinds as the JSON library does); a value
  // of another type throws std::runtime_error.
  template <typename T>
  T get() const;

  // "null", "boolean", "number", "string", "array" or "object".
  const char* type_name() const;
  // The value as JSON text, for messages (lists and objects are shortened to [...] and {...}).
  std::string dump() const;

 private:
  friend class JsonParser;
  friend class JsonDoc;
  [[noreturn]] void WrongType(const char* wanted) const;

  Type type_ = Type::Null;
  bool bool_ = false;
  uint32_t size_ = 0;  // string bytes, elements or members
  int line_ = 0;
  union {
    int64_t int_ = 0;
    uint64_t unsigned_;
    double float_;
    const char* text_;
    const JsonNode* elements_;
    const Member* members_;
  };
};

struct JsonNode::Member {
  std::string_view key;
  JsonNode value;
};

inline const JsonNode& JsonNode::Iterator::operator*() const { return member_ ? member_->value : *element_; }
inline std::string_view JsonNode::Iterator::key() const { return member_ ? member_->key : std::string_view(); }
inline JsonNode::Iterator& JsonNode::Iterator::operator++() {
  if (member_)
    ++member_;
  else
    ++element_;
  return *this;
}

template <typename T>
T JsonNode::get() const {
  if constexpr (std::is_same_v<T, bool>) {
    if (type_ != Type::Boolean) WrongType("boolean");
    return bool_;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (type_ != Type::String) WrongType("string");
    return std::string(text_, size_);
  } else {
    static_assert(std::is_arithmetic_v<T>, "JsonNode::get reads bool, std::string and numbers");
    switch (type_) {
      case Type::Integer: return static_cast<T>(int_);
      case Type::Unsigned: return static_cast<T>(unsigned_);
      case Type::Float: return static_cast<T>(float_);
      default: WrongType("number");
    }
  }
}

class JsonDoc {
 public:
  JsonDoc() = default;
  JsonDoc(const JsonDoc&) = delete;
  JsonDoc& operator=(const JsonDoc&) = delete;

  std::string file;  // the name used in messages
  JsonNode root;

  // 0 for nodes not from this document.
  int LineOf(const JsonNode& node) const;

  struct ParseError {
    int line = 0;
    std::string message;
  };
  // Null on bad input, with `error` filled.
  static std::unique_ptr<JsonDoc> Parse(std::string_view text, std::string file, ParseError& error);

 private:
  friend class JsonParser;
  // Bump allocation in large blocks; nodes and strings need no destructors.
  void* Allocate(size_t bytes, size_t align);
  struct Block {
    std::unique_ptr<std::byte[]> data;
    size_t size = 0;
  };
  std::vector<Block> blocks_;
  size_t used_ = 0;  // bytes taken from the last block
};

}  // namespace tf
