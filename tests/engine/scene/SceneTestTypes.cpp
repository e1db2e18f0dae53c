/*
 * Connects the test types to the scene system: the Fields functions tie the names used in scene
 * files to members, and the registrations make the types known before a test runs. Building a
 * scene then sets values through these tables and fetches gems through the loader registered at
 * the end. Brittle and the gem loader throw on chosen input, so tests can make a build or an Awake
 * fail at a known place.
 */
#include "tests/engine/scene/SceneTestTypes.h"

#include "engine/scene/SceneChecks.h"

#include <stdexcept>

namespace scenetest {

void BallInfo::Fields(tf::FieldTable<BallInfo>& t) {
  t.Add("label", &BallInfo::label);
  t.Add("speed", &BallInfo::speed);
  t.Add("tint", &BallInfo::tint);
  t.Add("spawn", &BallInfo::spawn);
}

void Probe::Fields(tf::FieldTable<Probe>& t) {
  t.Add("b", &Probe::b);
  t.Add("i", &Probe::i);
  t.Add("f", &Probe::f);
  t.Add("s", &Probe::s);
  t.Add("v2", &Probe::v2);
  t.Add("v3", &Probe::v3);
  t.Add("v4", &Probe::v4);
  t.AddVector4("rect", &Probe::rect);
  t.AddVector4("area", &Probe::area);
  t.Add("color", &Probe::color);
  t.Add("q", &Probe::q);
  t.AddEnum("mode", &Probe::mode, {{"Once", Mode::Once}, {"Loop", Mode::Loop}, {"PingPong", Mode::PingPong}});
  t.AddEnum("modes", &Probe::modes, {{"Once", Mode::Once}, {"Loop", Mode::Loop}, {"PingPong", Mode::PingPong}});
  t.Add("target", &Probe::target);
  t.Add("partner", &Probe::partner);
  t.Add("anchor", &Probe::anchor);
  t.Add("mover", &Probe::mover);
  t.Add("gem", &Probe::gem);
  t.Add("gems", &Probe::gems);
  t.Add("numbers", &Probe::numbers);
  t.Add("names", &Probe::names);
  t.Add("targets", &Probe::targets);
  t.Add("info", &Probe::info);
  t.Add("balls", &Probe::balls);
  t.AddProperty<int>("hidden", [](const Probe& p) { return p.hidden; }, [](Probe& p, const int& v) { p.hidden = v; });
}

void Mover::Fields(tf::FieldTable<Mover>& t) {
  t.Add("speed", &Mover::speed);
  t.Add("goal", &Mover::goal);
}

void Jumper::Fields(tf::FieldTable<Jumper>& t) {
  // Brings in Mover's speed and goal, so a Jumper entry can set them beside its own height.
  t.Base<Mover>();
  t.Add("height", &Jumper::height);
}

void Brittle::Awake() {
  // Counted before the throw, so a test can see that a failing Awake was called.
  ++awakeCalls;
  if (awakeThrows) throw std::runtime_error("Brittle woke up broken");
}

void Brittle::Fields(tf::FieldTable<Brittle>& t) {
  t.AddProperty<int>("charge", [](const Brittle& b) { return b.charge; },
                     [](Brittle& b, const int& v) {
                       // Throws before the assignment, so a refused value leaves charge as it was.
                       if (v < 0) throw std::invalid_argument("charge below zero");
                       b.charge = v;
                     });
  t.Add("awakeThrows", &Brittle::awakeThrows);
}

TF_REGISTER_COMPONENT(Probe);
TF_REGISTER_COMPONENT(Mover);
TF_REGISTER_COMPONENT(Jumper);
TF_REGISTER_COMPONENT(StateBox);
TF_REGISTER_COMPONENT(Brittle);
TF_REGISTER_RECORD(BallInfo);

namespace {

bool RegisterGems() {
  // Has three outcomes: a gem for a known name, null for an unknown one, and an exception for
  // "Cursed".
  tf::Assets::RegisterLoader<Gem>([](std::string_view name) -> std::shared_ptr<tf::Asset> {
    if (name == "Ruby" || name == "Emerald" || name == "Opal") return std::make_shared<Gem>();
    if (name == "Cursed") throw std::runtime_error("the Cursed gem cannot be read");
    return nullptr;
  });
  tf::RegisterStateQuery("StateBox", [](const tf::Component& c, std::string_view state) {
    // The cast is unchecked and relies on the query being called only with components of the type
    // it is registered for.
    auto& box = static_cast<const StateBox&>(c);
    for (auto& s : box.states)
      if (s == state) return true;
    return false;
  });
  return true;
}
// Initialising this constant is what runs the registration; its value is not read.
[[maybe_unused]] const bool kRegistered = RegisterGems();

}  // namespace
}  // namespace scenetest
