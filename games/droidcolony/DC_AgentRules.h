// The figures of the colony's agents with no engine calls: droid health, speeds and experience
// by level and skin, the ground's effect on walking, a virus's figures, the speed factor of
// health and boost, the coin multiplier of digging, who is friendly to whom, the dig sound's
// delay and the checks on a loaded droid record. DC_Droid, DC_Virus and DC_AI call them.
// Rules beyond the plain figures:
// - The speed factor never drops below 0 (a dying agent far below 0 health would walk and
//   dig backwards).
// - The dig sound has no delay while the dig speed is 0 or less: it is not scheduled at all.
// - A loaded record is checked: a skin outside 0 to 10 reads 0, colours outside the palette
//   read 0, the level is clamped to 1 to 9, a non-finite health or experience reads 0.
#pragma once

#include <cstdint>
#include <string_view>

namespace tf::DC_AgentRules {

inline constexpr int kMaxAI = 20;        // record ids per agent type
inline constexpr int kMaxLevel = 9;
inline constexpr int kSkinCount = 11;    // skins 0 to 10
inline constexpr float kBoostSeconds = 2;

// f = (L - 1) / 9.
float LevelFraction(int level);

// --- droids
float DroidMaxHealth(int level, int skin);
float DroidDigSpeed(int level, int skin);
float DroidConstructionSpeed(int level, int skin);
float DroidAttackSpeed(int level, int skin);
// g x (1 + f), x 1.5 for skin 5.
float DroidWalkSpeed(float groundFactor, int level, int skin);
// 100 x L^2.
float DroidLevelExperience(int level);
// The ground below a droid: 1 with no tile; on the motherbase or finished floor 0.1 while
// damaged, else 2; on dug ground or floor under construction (-60 < r < 0) 1 + r / -60; on
// rubble (r >= 0) 0.25 + 0.75 x (1 - min(1, r / 50)), but 1 for skin 10.
float DroidGroundFactor(bool hasTile, bool finishedOrCentral, float rubble, bool damaged, int skin);
// The coins multiplier of a droid's work: 0.5 for skin 7 digging or skin 8 building, else 1.5
// for skin 4, else 1.
float DigCoinsMultiplier(int skin, bool building);

// --- viruses
float VirusMaxHealth(bool coloured);
// 0 while burrowing; w x 2 coloured, w x 1 plain: w = 1 with no tile, 0.25 on the motherbase,
// 0.25 + 0.75 x (1 - min(1, r / -60)) on r < 0, 1 + r / 100 on r >= 0.
float VirusWalkSpeed(bool burrowing, bool coloured, bool hasTile, bool central, float rubble);
// A virus's view of another agent: viruses are friends; a coloured virus hates every droid, a
// plain one spares droids of skin 1.
bool VirusIsFriendlyTo(bool virusColoured, std::string_view otherType, int otherSkin);

// --- every agent
// a x (0.75 x h / maxH + 0.25), never below 0; a is the boost multiplier while boosted, else 1.
float SpeedFactor(float boostMultiplier, float health, float maxHealth);
// The dig sound's delay in samples at 44,100 a second: 30000 / digSpeed; -1 (no sound) while
// the dig speed is 0 or less.
std::int64_t DigSoundDelaySamples(float digSpeed);

// --- the stored record of a droid
struct Record {
  float digsiteX = 0, digsiteZ = 0;
  float health = 0;
  int skin = 0;
  int color1 = 0, color2 = 0, color3 = 0;
  float experience = 0;
  int level = 1;
};
Record CheckedRecord(Record stored, int paletteSize);
// The health a stored record is loaded by (LoatAI loads records above 0): non-finite reads 0.
float CheckedHealth(float stored);

}  // namespace tf::DC_AgentRules
