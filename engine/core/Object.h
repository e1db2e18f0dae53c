// Every engine object (game objects and components) has a generation-checked id in one
// registry, so that Ref<T> handles read as null once their object is gone.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace tf {

struct ObjectId {
  uint32_t index = 0;  // 0 is never used: a default id is null
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
  uint64_t Key() const { return (static_cast<uint64_t>(generation) << 32) | index; }
};

// Thrown when code uses a null or stale handle.
class NullRefError : public std::runtime_error {
 public:
  explicit NullRefError(const std::string& typeName)
      : std::runtime_error("null reference to " + typeName) {}
};

class Object {
 public:
  Object();
  // A copy gets a new id (or the id reserved for it by Instantiate); nothing else is copied.
  Object(const Object&);
  Object& operator=(const Object&) { return *this; }
  virtual ~Object();

  ObjectId Id() const { return id_; }

  static Object* Resolve(ObjectId id);

  // Instantiate support: reserve an id before its object exists, and make the next Object
  // constructed on this thread take it.
  static ObjectId ReserveId();
  static void SetNextId(ObjectId id);
  // While a remap table is set, every Ref copied reads its id through it (old -> new), so a
  // copied hierarchy's references point into the copy.
  using RemapTable = std::unordered_map<uint64_t, ObjectId>;
  static void SetRemap(const RemapTable* table);
  static ObjectId Remap(ObjectId id);

  // Number of live ids (for leak checks in tests).
  static size_t LiveCount();

 private:
  void Bind();
  ObjectId id_;
};

std::string DemangledName(const char* mangled);

}  // namespace tf
