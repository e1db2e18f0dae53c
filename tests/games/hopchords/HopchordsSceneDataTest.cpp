// What the duel relies on in its scene data beyond existence, over the loaded "Main": the
// platform models by id on the ground-ray layer with their lengths, the chunk rows with their
// slots, the environments with their chords, and the ten characters.
#include "tests/games/hopchords/HopchordsTestSupport.h"

#include <string>

namespace tf::hctest {
namespace {

// Reads the loaded scene's templates and lists without starting a round, and checks the sizes and
// names that the game's code indexes or looks up. List sizes are asserted fatally before a loop
// indexes the list, so a short list fails with a message and is not read past its end. Messages
// carry the object's path or the index, which leads straight to the entry to correct in the scene.
class HopchordsSceneDataTest : public HopchordsSceneTest {};

TEST_F(HopchordsSceneDataTest, PlatformIdsZeroToEightAreOnTheFloorLayerWithALength) {
  GameObject& templ = *view->platformTemplate;
  EXPECT_EQ(templ.layer(), world.NameToLayer("Floor")) << templ.transform().Path();
  // The runner's code uses a fixed layer number while the scene names its layers, so the two must
  // agree; renumbering Floor in the scene has to be matched in kFloorLayer.
  EXPECT_EQ(world.NameToLayer("Floor"), HC_Character::kFloorLayer);
  const HC_Platform& p = *templ.GetComponent<HC_Platform>();
  // Nine models cover ids 0 to 8: 0 is the start platform, and the hardest id range {4, 9} picks
  // up to 8.
  ASSERT_EQ(p.modelTemplate.size(), 9u) << templ.transform().Path();
  ASSERT_EQ(p.modelLength.size(), 9u) << templ.transform().Path();
  for (size_t id = 0; id < 9; ++id) {
    EXPECT_NE(p.modelTemplate[id].Get(), nullptr) << templ.transform().Path() << " model " << id;
    EXPECT_GT(p.modelLength[id], 0) << templ.transform().Path() << " length " << id;
  }
  // Model 0 needs a direct child named Tutorial, since the sign is found by that name.
  EXPECT_NE(p.modelTemplate[0]->transform().Find("Tutorial"), nullptr) << p.modelTemplate[0]->transform().Path();
}

TEST_F(HopchordsSceneDataTest, EveryChunkHasRowsH1ToH5EachWithASlot) {
  ASSERT_FALSE(view->platformSpawnTemplate.empty());
  for (const Ref<GameObject>& chunk : view->platformSpawnTemplate) {
    ASSERT_NE(chunk.Get(), nullptr);
    // Row names count from 1 and height ids from 0, so H1 to H5 become 0 to 4. A row without
    // children would have no slot for a platform to stand on.
    for (int row = 1; row <= 5; ++row) {
      Transform* r = chunk->transform().Find("H" + std::to_string(row));
      ASSERT_NE(r, nullptr) << chunk->transform().Path() << " has no row H" << row;
      EXPECT_GE(r->childCount(), 1) << r->Path();
    }
  }
}

TEST_F(HopchordsSceneDataTest, AtLeastThreeEnvironmentsEachWithAFiveNoteChordAndMusic) {
  const HC_Character& runner = *view->characterTemplate->GetComponent<HC_Character>();
  const std::string where = view->characterTemplate->transform().Path();
  ASSERT_GE(view->backgroundTextures.size(), 3u);
  EXPECT_EQ(view->environmentMusic.size(), view->backgroundTextures.size());
  // There may be more chord sets than backgrounds but not fewer, since the loop below uses the
  // background's index for both.
  ASSERT_GE(runner.environmentChords.size(), view->backgroundTextures.size()) << where;
  for (size_t e = 0; e < view->backgroundTextures.size(); ++e) {
    EXPECT_NE(view->backgroundTextures[e], nullptr) << "environment " << e;
    const std::vector<std::int32_t>& chord = runner.environmentChords[e].chords;
    // One note for each of the five height rows. A note is an index into pitchMultipliers, which
    // is why its values are held between 0 and that list's size - 1.
    ASSERT_EQ(chord.size(), 5u) << where << " environment " << e;
    for (std::int32_t c : chord) {
      EXPECT_GE(c, 0) << where << " environment " << e;
      EXPECT_LT(c, static_cast<std::int32_t>(runner.pitchMultipliers.size())) << where << " environment " << e;
    }
  }
}

TEST_F(HopchordsSceneDataTest, TenCharactersEachWithTextureNoteAndColour) {
  ASSERT_EQ(view->characterTextures.size(), 10u);
  ASSERT_EQ(view->characterSounds.size(), 10u);
  ASSERT_EQ(view->characterColors.size(), 10u);
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_NE(view->characterTextures[i], nullptr) << "character " << i;
    // Starting each inner pass at 0 and stopping before i compares each pair once, 45 pairs for
    // ten characters.
    for (size_t j = 0; j < i; ++j)
      EXPECT_FALSE(view->characterColors[i] == view->characterColors[j]) << "characters " << j << " and " << i << " share a colour";
  }
}

}  // namespace
}  // namespace tf::hctest
