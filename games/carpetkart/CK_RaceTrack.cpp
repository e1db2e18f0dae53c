/*
 * Assembles the track under this object in one pass. Build picks a layout, attaches and turns its
 * copy, then finds the start nodes, fills the scenery groups and lists the checkpoints by looking
 * up paths inside that copy. Awake runs it, and the stored raceTrack blocks a second build. Code
 * that reads the nodes or checkpoints needs Build to have run first.
 */
#include "games/carpetkart/CK_RaceTrack.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/carpetkart/CK_KartRules.h"
#include "shell/controller/MainController.h"
#include "shell/views/GameBaseView.h"
#include "toolkit/SharedFunctions.h"

namespace tf {

namespace {

// A copy of `source` under every child of the group (none when the group or template is absent).
void FillGroup(Transform* group, const GameObject* source) {
  // The nodes are listed before any copy is attached, so the loop runs over a fixed set whatever
  // attaching does to the hierarchy.
  if (!group || !source) return;
  std::vector<Transform*> nodes;
  for (int i = 0; i < group->childCount(); ++i) nodes.push_back(group->GetChild(i));
  for (Transform* node : nodes) SharedFunctions::AttachTemplate(*node, *source);
}

}  // namespace

void CK_RaceTrack::Build() {
  if (raceTrack) return;
  if (GameObject* tagged = gameObject().world().FindWithTag("MainController"))
    mainController = tagged->GetComponent<MainController>();
  const int count = static_cast<int>(raceTrackTemplates.size());
  // Leaving here, or on an empty template below, keeps raceTrack unset, so a later call tries
  // again. It also keeps the random draw from getting an empty range.
  if (count == 0) return;
  const bool tutorial = GameBaseView::IsTutorialEnabled("Carpetkart");
  layoutIndex = kart::LayoutIndex(tutorial, tutorial ? 0 : Random::Range(0, count), count);
  const GameObject* source = raceTrackTemplates[static_cast<size_t>(layoutIndex)].Get();
  if (!source) return;
  turned = kart::IsTurned(Random::Value());
  GameObject* layout = SharedFunctions::AttachTemplate(transform(), *source);
  // The 270 degrees lay the upright layout flat; the 180 is the half turn.
  layout->transform().SetLocalRotation(Euler(270, turned ? 180.0f : 0.0f, 0));
  raceTrack = layout;

  Transform& root = layout->transform();
  Transform* red = root.Find(kCarNodeRed);
  Transform* yellow = root.Find(kCarNodeYellow);
  // A half turn puts the layout's yellow node where red's would have been, so the references are
  // swapped to match.
  carNodeRed = turned ? yellow : red;
  carNodeYellow = turned ? red : yellow;

  FillGroup(root.Find(kWalls), wallTemplate.Get());
  FillGroup(root.Find(kWallNodes), wallNodeTemplate.Get());
  // Not every layout has windmills or flags; a group that is not found is passed as null and
  // skipped.
  FillGroup(root.Find(kWindmills), windmillTemplate.Get());
  FillGroup(root.Find(kFlags), flagTemplate.Get());

  checkpoints.clear();
  if (Transform* group = root.Find(kCheckpoints))
    for (int i = 0; i < group->childCount(); ++i) checkpoints.emplace_back(&group->GetChild(i)->gameObject());
}

void CK_RaceTrack::Fields(FieldTable<CK_RaceTrack>& t) {
  t.Add("raceTrackTemplates", &CK_RaceTrack::raceTrackTemplates);
  t.Add("wallTemplate", &CK_RaceTrack::wallTemplate);
  t.Add("wallNodeTemplate", &CK_RaceTrack::wallNodeTemplate);
  t.Add("windmillTemplate", &CK_RaceTrack::windmillTemplate);
  t.Add("flagTemplate", &CK_RaceTrack::flagTemplate);
}

TF_REGISTER_COMPONENT(CK_RaceTrack);

}  // namespace tf
