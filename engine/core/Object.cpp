/*
 * Gives each object a slot in one registry and resolves ids back to pointers. Constructors bind
 * the object to a new or reserved slot, and the destructor frees the slot and advances its
 * generation, so old ids stop matching.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace tf {
namespace {

struct Slot {
  Object* ptr = nullptr;
  uint32_t generation = 1;
  bool reserved = false;
};

struct Registry {
  std::vector<Slot> slots{Slot{}};  // slot 0 is the null id
  std::vector<uint32_t> freeList;
  size_t live = 0;
};

Registry& Reg() {
  static Registry r;
  return r;
}

// Both are per thread, so one thread's pending id or remap table doesn't affect objects built on
// another.
thread_local ObjectId tNextId{};
thread_local const Object::RemapTable* tRemap = nullptr;

ObjectId Allocate() {
  auto& r = Reg();
  uint32_t index;
  if (!r.freeList.empty()) {
    index = r.freeList.back();
    r.freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(r.slots.size());
    r.slots.push_back(Slot{});
  }
  ++r.live;
  return {index, r.slots[index].generation};
}

}  // namespace

Object::Object() { Bind(); }
Object::Object(const Object&) { Bind(); }

void Object::Bind() {
  auto& r = Reg();
  if (tNextId.index != 0) {
    id_ = tNextId;
    // The reserved id is used up here; the next object gets a fresh one unless SetNextId is called
    // again.
    tNextId = {};
  } else {
    id_ = Allocate();
  }
  Slot& s = r.slots[id_.index];
  s.ptr = this;
  s.reserved = false;
}

Object::~Object() {
  auto& r = Reg();
  Slot& s = r.slots[id_.index];
  if (s.ptr == this && s.generation == id_.generation) {
    s.ptr = nullptr;
    // If slot 5 was issued with generation 1, its next owner gets generation 2, and the old id
    // resolves to null.
    ++s.generation;
    // After wrapping, generation 0 is skipped, as it belongs to the default id.
    if (s.generation == 0) s.generation = 1;
    r.freeList.push_back(id_.index);
    --r.live;
  }
}

Object* Object::Resolve(ObjectId id) {
  if (id.index == 0) return nullptr;
  auto& r = Reg();
  if (id.index >= r.slots.size()) return nullptr;
  const Slot& s = r.slots[id.index];
  // A reserved id matches its slot's generation but still gives null until its object is
  // constructed.
  return s.generation == id.generation ? s.ptr : nullptr;
}

ObjectId Object::ReserveId() {
  ObjectId id = Allocate();
  Reg().slots[id.index].reserved = true;
  return id;
}

void Object::SetNextId(ObjectId id) { tNextId = id; }
void Object::SetRemap(const RemapTable* table) { tRemap = table; }

ObjectId Object::Remap(ObjectId id) {
  if (!tRemap || id.index == 0) return id;
  auto it = tRemap->find(id.Key());
  return it == tRemap->end() ? id : it->second;
}

size_t Object::LiveCount() { return Reg().live; }

std::string DemangledName(const char* mangled) {
  int status = 0;
  // __cxa_demangle returns malloc'd memory, so it must be released with free.
  std::unique_ptr<char, void (*)(void*)> p(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && p ? std::string(p.get()) : std::string(mangled);
}

}  // namespace tf
