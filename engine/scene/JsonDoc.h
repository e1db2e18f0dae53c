// A parsed JSON file that remembers the line of every value, so scene errors can point at
// file:line. Accepts standard JSON plus // and /* */ comments; duplicate keys in an object are
// an error. Member order is kept (ordered_json). The scene loader and the checks read these.
// Line of a value: for an object member, the line of its key; for an array element, the line
// where the element starts. Nodes must not be copied or the tree changed for LineOf to work: it
// is keyed by address. The table behind it is made on the first LineOf (only messages need
// lines, and most loads write none).
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tf {

using Json = nlohmann::ordered_json;

class JsonDoc {
 public:
  JsonDoc() = default;
  JsonDoc(const JsonDoc&) = delete;
  JsonDoc& operator=(const JsonDoc&) = delete;

  std::string file;  // the name used in messages
  Json root;

  // 0 for nodes not from this document.
  int LineOf(const Json& node) const;

  struct ParseError {
    int line = 0;
    std::string message;
  };
  // Null on bad input, with `error` filled.
  static std::unique_ptr<JsonDoc> Parse(std::string_view text, std::string file, ParseError& error);

 private:
  friend class JsonParser;
  void IndexLines() const;
  std::vector<int> order_;  // the line of every value in pre-order (a value, then its members)
  mutable std::vector<std::pair<const Json*, int>> lines_;  // sorted by address, made on demand
};

}  // namespace tf
