// Tombpath's treasury in the real "Main" scene: the way in from the end screen, the music box
// playing its tune with touches ignored, the player's turn by clicks on the buttons as the
// camera shows them (a wrong note, the seventh string), the artifact paying once with its
// "+N" label, the outro back to the end screen, the quit button keeping the chest, the stored
// count, and two mended cases: an outro left over from a quit does not end the next level,
// and a quit stores the purse with the used chest.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "games/shared/SK_SpawnTile.h"
#include "games/tombpath/TP_CameraController.h"
#include "games/tombpath/TP_GainTreasureEffectGUI.h"
#include "tests/games/tombpath/TombpathTestSupport.h"

#include <filesystem>
#include <unistd.h>

namespace tf::tptest {
namespace {

class TombpathTreasuryTest : public TombpathSceneTest {
 protected:
  void PressExit() { view->guiExitButton->GetComponent<Button>()->Press(); }
  int Coins() const { return controller->coinsCollected; }
  std::string Cinematic() const { return view->cameraController->cinematicName; }
  float GlowAlpha(const TP_MusicChest& chest, int i) const {
    return chest.buttonGlow[static_cast<size_t>(i)]->material()->color().a;
  }
  // The player's turn reached and the whole tune repeated by clicks.
  void RepeatTune(TP_MusicChest& chest) {
    ASSERT_TRUE(UntilPlayersTurn(chest));
    for (int note : chest.tune.musicSequance) ClickButton(chest, note);
    ASSERT_TRUE(chest.tune.IsRepeated());
  }
  GameObject* GainLabel() const {
    Transform* label = view->guiExitButton->transform().parent()->Find("TP_GainTreasureLabel(Clone)");
    return label ? &label->gameObject() : nullptr;
  }
};

TEST_F(TombpathTreasuryTest, TheShopButtonOpensTheTreasuryOnAFreshChest) {
  WinLevel();
  TP_MusicChest* chest = OpenTreasury();
  ASSERT_NE(chest, nullptr);
  EXPECT_TRUE(view->treasuryRoot->activeSelf());
  EXPECT_TRUE(view->guiExitButton->activeSelf());
  EXPECT_EQ(chest->gameObject().transform().parent(), &view->treasuryRoot->transform());
  EXPECT_FALSE(EndScreen()->endGame->activeSelf());
  EXPECT_FALSE(view->gameMask->gameObject().activeSelf());
  EXPECT_FALSE(view->currentLevel->activeSelf());
  // The heroine stands hidden and silent at the chamber's front.
  EXPECT_FALSE(view->player->gameObject().activeSelf());
  EXPECT_LT(Distance(view->player->transform().localPosition(), Vector3(0, 0, 1)), 1e-5f);
  EXPECT_LT(Distance(view->player->transform().localRotation() * Vector3(0, 0, 1), Vector3(0, 0, -1)), 1e-4f);
  EXPECT_EQ(view->player->runSound->volume(), 0.0f);
  // The spawn tile wears the treasury's material on its model's first part and flares.
  SK_SpawnTile* tile = view->treasurySpawn.Get();
  ASSERT_TRUE(tile->gameObject().activeInHierarchy());
  Renderer* part = tile->transform().GetChild(0)->GetChild(0)->gameObject().GetComponent<Renderer>();
  EXPECT_EQ(part->sharedMaterial(), view->treasurySpawnMaterial);
  EXPECT_FLOAT_EQ(tile->glowAlpha, 1.0f);

  // Level 1 won: the level is 2 now, a three-note tune; one artifact of four; dark buttons.
  EXPECT_EQ(chest->musicSequanceLength, 3);
  ASSERT_EQ(chest->tune.length(), 3);
  for (int note : chest->tune.musicSequance) {
    EXPECT_GE(note, 0);
    EXPECT_LE(note, 5);
  }
  int shown = 0;
  for (const Ref<GameObject>& a : chest->artifacts) shown += a->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(chest->artifacts[static_cast<size_t>(chest->artifactType)]->activeSelf());
  for (int i = 0; i < TP_MusicChest::kStrings; ++i) {
    EXPECT_EQ(GlowAlpha(*chest, i), 0.0f) << "button " << i;
    EXPECT_NE(chest->buttonCollider[static_cast<size_t>(i)].Get(), nullptr);
    EXPECT_NE(chest->stringOffset[static_cast<size_t>(i)].Get(), nullptr);
  }
  // One sound a string and at least two fail clips, each in the sound library.
  ASSERT_EQ(chest->stringSounds.size(), 7u);
  EXPECT_GE(chest->failSounds.size(), 2u);
  AudioSystem& sounds = AudioSystem::Of(world);
  for (const auto* list : {&chest->stringSounds, &chest->failSounds})
    for (const std::string& clip : *list) EXPECT_NE(sounds.Clip(clip), nullptr) << clip;
  Frames(2);
  EXPECT_EQ(Cinematic(), "MusicBox_Intro");
  EXPECT_TRUE(chest->IsInState("open"));
}

TEST_F(TombpathTreasuryTest, TheBoxPlaysOneNoteEachIntervalAndIgnoresClicksMeanwhile) {
  WinLevel();
  TP_MusicChest* chest = OpenTreasury();
  ASSERT_TRUE(FramesUntil([&] { return chest->IsInState("openIdle"); }));
  const int first = chest->tune.musicSequance[0];
  int frames = 0;
  while (chest->tune.musicSequanceStep == 0 && frames < 200) {
    Frames(1);
    ++frames;
  }
  // 0.85 s at 60 frames a second, give or take the frame the state changed in.
  EXPECT_NEAR(frames, 51, 2);
  EXPECT_FLOAT_EQ(GlowAlpha(*chest, first), 1.0f) << "the note's button glows";
  Frames(30);
  EXPECT_NEAR(GlowAlpha(*chest, first), 1.0f - 0.85f * 30 / 60, 0.03f) << "and fades";
  ClickButton(*chest, chest->tune.musicSequance[0]);
  EXPECT_EQ(chest->tune.playerMusicSequanceStep, 0) << "a click while the box plays does nothing";
  EXPECT_GE(chest->tune.musicSequanceStep, 1) << "nor starts the tune again";
  ASSERT_TRUE(UntilPlayersTurn(*chest));
  EXPECT_EQ(chest->tune.musicSequanceStep, 3);
}

TEST_F(TombpathTreasuryTest, WrongButtonsReplayTheWholeTune) {
  WinLevel();
  TP_MusicChest* chest = OpenTreasury();
  // The seventh string is never asked: always wrong, also as the first touch.
  ASSERT_TRUE(UntilPlayersTurn(*chest));
  ClickButton(*chest, 6);
  EXPECT_EQ(chest->tune.musicSequanceStep, 0);
  EXPECT_TRUE(chest->tune.IsBoxPlaying());
  // Two right notes, then a wrong one: back to the box, from the first note.
  ASSERT_TRUE(UntilPlayersTurn(*chest));
  const std::vector<int> tune = chest->tune.musicSequance;
  ClickButton(*chest, tune[0]);
  ClickButton(*chest, tune[1]);
  ASSERT_EQ(chest->tune.playerMusicSequanceStep, 2);
  ClickButton(*chest, tune[2] == 0 ? 1 : 0);
  EXPECT_EQ(chest->tune.playerMusicSequanceStep, 0);
  EXPECT_EQ(chest->tune.musicSequanceStep, 0);
  EXPECT_EQ(chest->tune.musicSequance, tune) << "the same tune again";
  // The notes repeated before count for nothing: the last one alone does not open the chest.
  ASSERT_TRUE(UntilPlayersTurn(*chest));
  ClickButton(*chest, tune[2]);
  EXPECT_FALSE(chest->tune.IsRepeated());
  EXPECT_TRUE(chest->IsInState("openIdle") || chest->tune.IsBoxPlaying());
}

TEST_F(TombpathTreasuryTest, TheArtifactPaysOnceWithALabelAtThePointerThenTheOutroLeavesForTheEndScreen) {
  WinLevel();
  TP_MusicChest* chest = OpenTreasury();
  RepeatTune(*chest);
  EXPECT_EQ(Cinematic(), "MusicBox_Complete");
  ASSERT_TRUE(FramesUntil([&] { return chest->IsInState("finalOpenIdle"); }, 60 * 3));
  const int before = Coins();
  ASSERT_EQ(view->availableChests, 1);
  const Vector2 at(300, 200);
  ClickAt(at);
  EXPECT_EQ(Coins(), before + 208) << "three notes pay round(3^1.5 x 20) = 104, twice on an ordinary day";
  EXPECT_EQ(view->availableChests, 0);
  EXPECT_TRUE(chest->isOpened);
  for (const Ref<GameObject>& a : chest->artifacts) EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(chest->chestGlow->gameObject().activeSelf());
  EXPECT_EQ(Cinematic(), "MusicBox_Outro");
  // The label: "+208" under the view's canvas, staying where the pointer was.
  GameObject* label = GainLabel();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponentInChildren<Text>(true)->text, "+208");
  EXPECT_NE(label->GetComponentInParent<Canvas>(), nullptr);
  Frames(20);
  RectTransform* rt = label->GetComponent<RectTransform>();
  const float scale = label->GetComponentInParent<Canvas>()->currentScaleFactor();
  EXPECT_LT(glm::length(rt->anchoredPosition * scale - at), 0.5f);
  // Later taps pay nothing.
  ClickAt(at);
  EXPECT_EQ(Coins(), before + 208);
  EXPECT_EQ(view->availableChests, 0);
  // Gone after a second.
  Frames(40);
  EXPECT_EQ(GainLabel(), nullptr);
  // The outro ends the treasury: chest gone, treasury hidden, no shop count without chests.
  ASSERT_TRUE(FramesUntil([&] { return view->GetState() == GameState::EndGame; }, 60 * 3));
  EXPECT_EQ(view->treasuryChest.Get(), nullptr);
  EXPECT_FALSE(view->treasuryRoot->activeSelf());
  EXPECT_EQ(EndScreen()->numberOfShopItems, std::nullopt);
  EXPECT_EQ(view->Level(), 2) << "no level changed";
  Frames(120);
  // Its shop button does nothing then.
  EndGameGUI* end = EndScreen();
  Renderer* shop = end->shopRoot->GetComponent<Renderer>();
  const Vector3 s = end->guiCamera->WorldToScreenPoint(shop->bounds().center);
  ClickAt(Vector2(s.x, s.y));
  EXPECT_EQ(view->GetState(), GameState::EndGame);
}

TEST_F(TombpathTreasuryTest, TheQuitButtonKeepsTheChestAndTheCountIsStoredOnlyWhenSaved) {
  PlayerPrefs::DeleteKey("TP_Chests");
  WinLevel();
  view->availableChests = 2;
  EXPECT_FALSE(PlayerPrefs::HasKey("TP_Chests")) << "a won chest is not stored before a save";
  view->LoadData();
  EXPECT_EQ(view->availableChests, 0) << "so a restart now would not have it";
  view->availableChests = 2;
  OpenTreasury();
  ASSERT_TRUE(FramesUntil([&] { return view->treasuryChest && view->treasuryChest->GetComponent<TP_MusicChest>()->IsInState("openIdle"); }));
  PressExit();
  EXPECT_EQ(view->GetState(), GameState::EndGame);
  EXPECT_EQ(view->availableChests, 2);
  EXPECT_EQ(EndScreen()->numberOfShopItems, std::optional<int>(2));
  EXPECT_EQ(view->treasuryChest.Get(), nullptr);
  EXPECT_FALSE(view->treasuryRoot->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt("TP_Chests", -1), 2) << "the quit button saved";
  view->availableChests = 0;
  view->LoadData();
  EXPECT_EQ(view->availableChests, 2);
}

// Mended: the quit button during the outro, then a replay at once. The outro's state is left
// when the level's intro starts; it must not end that level.
TEST_F(TombpathTreasuryTest, AQuitDuringTheOutroThenAReplayPlaysTheNextLevel) {
  WinLevel();
  TP_MusicChest* chest = OpenTreasury();
  RepeatTune(*chest);
  ASSERT_TRUE(FramesUntil([&] { return chest->IsInState("finalOpenIdle"); }, 60 * 3));
  ClickAt(Vector2(480, 270));
  ASSERT_EQ(Cinematic(), "MusicBox_Outro");
  PressExit();
  ASSERT_EQ(view->GetState(), GameState::EndGame);
  view->EnterState(GameState::Intro);
  Frames(2);
  ASSERT_EQ(view->GetState(), GameState::InGame);
  EXPECT_EQ(Cinematic(), "PyramidIntro");
  Frames(180);
  EXPECT_EQ(view->GetState(), GameState::InGame) << "the level is played, not ended";
  EXPECT_EQ(view->Level(), 2);
  EXPECT_TRUE(view->player->gameObject().activeSelf());
}

// Mended: a quit from the treasury stores the purse with the chest it used.
TEST_F(TombpathTreasuryTest, AfterAQuitFromTheTreasuryTheReopenedStoreHoldsTheUsedChestAndItsGold) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tf_tombpath_treasury_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  {
    KeyValueStore disk;
    ASSERT_TRUE(disk.Open(dir / "store.sqlite3"));
    KeyValueStore::SetCurrent(&disk);
    WinLevel();
    view->SaveData();
    const int chestsBefore = view->availableChests;
    TP_MusicChest* chest = OpenTreasury();
    RepeatTune(*chest);
    ASSERT_TRUE(FramesUntil([&] { return chest->IsInState("finalOpenIdle"); }, 60 * 3));
    ClickAt(Vector2(480, 270));
    const int purse = Coins();
    PressExit();
    // What the quit flushed, read while the game still holds its store (as after a crash).
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.Open(dir / "store.sqlite3"));
    EXPECT_EQ(reopened.GetInt("TP_Chests", -1), chestsBefore - 1);
    EXPECT_EQ(reopened.GetInt("CoinsCollected", -1), purse) << "the gold the chest paid is stored with it";
    reopened.Close();
    KeyValueStore::SetCurrent(nullptr);
  }
  std::filesystem::remove_all(dir);
}

TEST_F(TombpathTreasuryTest, CloseActsOnlyWhileTheBoxIsOpenAndIdle) {
  WinLevel();
  TP_MusicChest* chest = OpenTreasury();
  Frames(2);
  chest->Close();
  EXPECT_EQ(Cinematic(), "MusicBox_Intro") << "still opening: nothing";
  ASSERT_TRUE(FramesUntil([&] { return chest->IsInState("openIdle"); }));
  chest->Close();
  EXPECT_EQ(Cinematic(), "MusicBox_Exit");
  Frames(2);
  EXPECT_TRUE(chest->IsInState("quit"));
}

}  // namespace
}  // namespace tf::tptest
