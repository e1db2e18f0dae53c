/*
 * Keeps a process-wide table from state behaviour names to factories, filled by static
 * registrations and read when instances are created by name.
 */
#include "engine/anim/StateBehaviour.h"

#include "engine/core/Log.h"

#include <map>

namespace tf {
namespace {

// Built on first use, because registrations run during static initialisation, whose order across
// source files is not fixed.
std::map<std::string, StateBehaviourRegistry::Factory, std::less<>>& Factories() {
  static std::map<std::string, StateBehaviourRegistry::Factory, std::less<>> f;
  return f;
}

}  // namespace

std::string StateBehaviourShortName(std::string_view qualified) {
  std::string out;
  // The macro passes the type as spelled, so "game :: DoorSound" first becomes "game::DoorSound"
  // and then "DoorSound".
  for (char c : qualified)
    if (c != ' ') out.push_back(c);
  auto pos = out.rfind("::");
  return pos == std::string::npos ? out : out.substr(pos + 2);
}

bool StateBehaviourRegistry::Register(std::string_view name, Factory factory) {
  auto& f = Factories();
  if (name.empty() || !factory) return false;
  if (f.find(name) != f.end()) {
    LogErrorF("state behaviour '{}' is registered twice; the first registration stays", name);
    return false;
  }
  f.emplace(std::string(name), std::move(factory));
  return true;
}

std::unique_ptr<StateBehaviour> StateBehaviourRegistry::Create(std::string_view name) {
  auto& f = Factories();
  auto it = f.find(name);
  return it == f.end() ? nullptr : it->second();
}

std::vector<std::string> StateBehaviourRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [name, f] : Factories()) out.push_back(name);
  return out;
}

}  // namespace tf
