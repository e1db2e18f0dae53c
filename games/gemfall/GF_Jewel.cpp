/*
 * Moves a jewel a fraction of its remaining way to targetPosition each frame, so it slows as it
 * nears the cell, and picks the texture for a given owner and type from the two lists filled by
 * scene data.
 */
#include "games/gemfall/GF_Jewel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"

namespace tf {

// An owner other than 2 reads player 1's list.
std::shared_ptr<Texture> GF_Jewel::TextureFor(int owner, int jewelType) const {
  const std::vector<std::shared_ptr<Texture>>& textures = owner == 2 ? player2Textures : player1Textures;
  // A short or empty list gives null here instead of a read past its end.
  if (jewelType < 0 || jewelType >= static_cast<int>(textures.size())) return nullptr;
  return textures[static_cast<size_t>(jewelType)];
}

void GF_Jewel::Update() {
  Transform& t = transform();
  t.SetLocalPosition(Lerp(t.localPosition(), targetPosition, kGlideRate * Time::deltaTime()));
}

void GF_Jewel::Fields(FieldTable<GF_Jewel>& t) {
  t.Add("player1Textures", &GF_Jewel::player1Textures);
  t.Add("player2Textures", &GF_Jewel::player2Textures);
  t.Add("type", &GF_Jewel::type);
  t.Add("player", &GF_Jewel::player);
  t.Add("targetPosition", &GF_Jewel::targetPosition);
  t.Add("model", &GF_Jewel::model);
}

TF_REGISTER_COMPONENT(GF_Jewel);

}  // namespace tf
