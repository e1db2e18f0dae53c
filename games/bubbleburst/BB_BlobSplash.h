// The splash a popped blob leaves: Balloonsiege's self-removing effect, with one of its splash
// sounds played when it first runs. BB_Blob makes it, coloured with the blob's colour.
#pragma once

#include "engine/core/Ref.h"
#include "games/shared/BS_ItemSplash.h"

#include <vector>

namespace tf {

class AudioSource;

class BB_BlobSplash : public BS_ItemSplash {
  TF_COMPONENT(BB_BlobSplash)

 public:
  std::vector<Ref<AudioSource>> splashSoundSource;

  void Start() override;

  static void Fields(FieldTable<BB_BlobSplash>& t);
};

}  // namespace tf
