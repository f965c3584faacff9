/*
 * Sorts what overlaps a box in a streamed level: AI characters in an exit level are carried to a
 * recovery spot, while the first player's character is counted and shown the run's results. The
 * constructor binds the box's overlap event to OnEnter, which does the sorting and hands creatures
 * to RecoverCreature. The level's name steers both paths, whole for the exit test and shortened by
 * CutSubLevelName for the row. Counted is the state kept between overlaps.
 */
#include "game/library/SubLevelExitZone.h"

#include <algorithm>
#include <vector>

#include "core/WideText.h"
#include "game/central/CentralAccess.h"
#include "game/library/CounterActorBase.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/Random.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/EffectComponent.h"
#include "runtime/world/Level.h"
#include "runtime/world/ShapeComponent.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

std::u16string CutSubLevelName(std::u16string_view name) {
  // The copy supplies the terminating zero that a view does not promise, and it must outlive the
  // pointer found in it.
  const std::u16string text(name);
  const char16_t* at = FindWideTextNoCase(text.c_str(), kSubLevelNameMarker);
  if (!at) return std::u16string();
  // The + 1 keeps the underscore: "Ruins_S03" has the marker at 5 and gives "Ruins_". The first
  // match wins, so "Old_Stone_S2" is cut at "_St" and gives "Old_".
  return text.substr(0, static_cast<size_t>(at - text.c_str()) + 1);
}

SubLevelExitZone::SubLevelExitZone() {
  primaryTick.canEverTick = false;
  Volume = CreateDefaultSubobject<BoxVolume>(NameValue("Volume"));
  AssignRootComponent(Volume);
  Volume->SetBoxExtent(Vector3(kExitZoneHalfSize, kExitZoneHalfSize, kExitZoneHalfSize));
  Volume->SetResponseToAllChannels(CollisionResponse::Overlap);
  AddWeakMember(Volume->onBeginOverlap, this, &SubLevelExitZone::OnEnter);
}

std::u16string SubLevelExitZone::LevelName() const {
  const Level* level = GetLevel();
  return level ? level->GetName().ToString() : std::u16string();
}

void SubLevelExitZone::RecoverCreature(Actor* creature) {
  // The creature's exit effect plays where it leaves.
  if (ObjectBase* effect = ResolveCharacterExitEffect(creature)) {
    const PlacedComponent* from = creature->GetRootComponent();
    SpawnEffectAtLocation(this, effect, from ? from->GetWorldLocation() : Vector3(),
                          from ? from->GetWorldRotation() : Rotation());
  }
  std::vector<Actor*> spots;
  CollectWorldActorsOfClass(this, CounterActorBase::StaticClass(), spots);
  const NameValue tag(kRecoverySpawnerTag);
  std::erase_if(spots, [&tag](const Actor* spot) { return !spot->HasTag(tag); });
  if (spots.empty()) return;
  const int32_t n = static_cast<int32_t>(spots.size());
  // The cast rounds down, so with 3 spots a fraction of 0.5 picks index 1; the min keeps a
  // fraction of 1.0 at index 2 instead of 3.
  const int32_t index = std::min(n - 1, static_cast<int32_t>(PlatformRandFraction() * static_cast<float>(n)));
  const PlacedComponent* root = spots[static_cast<size_t>(index)]->GetRootComponent();
  creature->SetTransform(root ? root->GetWorldTransform() : Transform::Identity(), false, nullptr, true);
  SendAiCharacterToNewDestination(creature);
}

void SubLevelExitZone::OnEnter(ShapeComponent*, Actor* other, ShapeComponent* otherPart) {
  // A character overlaps with several parts: its arrival is its root's, so it is handled once.
  if (!other || otherPart != other->GetRootComponent()) return;
  const std::u16string level = LevelName();
  if (IsAiControlledCharacterObject(other) && FindWideTextNoCase(level.c_str(), kExitPieceMarker)) {
    RecoverCreature(other);
    return;
  }
  if (!IsGameCharacterObject(other) || IsUntargetedPlayerCharacter(other) || !IsControlledByFirstPlayer(other)) return;
  World* world = GetWorld();
  RunRules* rules = AsRunRules(world ? world->GetRulesObject() : nullptr);
  // Leaving before Counted is set lets a later arrival, once run rules exist, still be counted.
  if (!rules) return;
  const WideText name(CutSubLevelName(level));
  if (!Counted) {
    CountRowEventB(rules, name);
    Counted = 1;
  }
  // Outside the Counted test on purpose of repetition: a second arrival adds no row but builds the
  // results text again.
  BuildRunResultsText(rules, name, SubLevelOwner());
}

ObjectBase* SubLevelExitZone::SubLevelOwner() const {
  const Level* level = GetLevel();
  return level ? AsSubLevelScriptObject(level->GetScriptActor()) : nullptr;
}

GW_DESCRIBE_CLASS(SubLevelExitZone, d) { d.Member("Counted", &SubLevelExitZone::Counted); }
