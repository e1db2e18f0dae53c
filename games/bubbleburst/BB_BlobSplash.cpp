/*
 * Plays one splash sound when the effect starts, and registers the base class's scene fields along
 * with its own sound list.
 */
#include "games/bubbleburst/BB_BlobSplash.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/ComponentRegistry.h"
#include "games/bubbleburst/BB_Pieces.h"

namespace tf {

void BB_BlobSplash::Start() { bb::PlayOneOf(splashSoundSource); }

void BB_BlobSplash::Fields(FieldTable<BB_BlobSplash>& t) {
  t.Base<BS_ItemSplash>();
  t.Add("splashSoundSource", &BB_BlobSplash::splashSoundSource);
}

TF_REGISTER_COMPONENT(BB_BlobSplash);

}  // namespace tf
