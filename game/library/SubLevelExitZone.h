#pragma once
// SubLevelExitZone: a zone at the exit of a streamed level piece. A creature that reaches an exit
// piece (the zone's level named with kExitPieceMarker) is carried back to a random recovery
// spawner (its exit effect playing where it left) and sent on; the player's own arrival in a run
// counts one row event under the piece's cut name, once per zone, and shows the piece's results.
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/world/Actor.h"

class BoxVolume;
class ShapeComponent;

// Our choices: the piece name's 2-character marker, the exit pieces' 5-character marker, and the
// tag of the spawners that take stray creatures back (the creature's own fall recovery uses it
// too).
inline constexpr char16_t kSubLevelNameMarker[] = u"_S";
inline constexpr char16_t kExitPieceMarker[] = u"Exit_";
inline constexpr char kRecoverySpawnerTag[] = "AiFallRecovery";

// The name cut at the marker's first occurrence (case-insensitive), keeping the marker's first
// character; empty when the marker does not occur.
std::u16string CutSubLevelName(std::u16string_view name);

class SubLevelExitZone : public Actor {
  GW_CLASS(SubLevelExitZone, Actor)

 public:
  static constexpr float kExitZoneHalfSize = 200.0f;  // our choice

  SubLevelExitZone();

  BoxVolume* Volume = nullptr;  // owned sub-object, the root
  uint8_t Counted = 0;          // the player's arrival has been counted

  void OnEnter(ShapeComponent* self, Actor* other, ShapeComponent* otherPart);
  // The name of the level that holds this zone (empty without one).
  std::u16string LevelName() const;
  // The sub-level script object of the zone's level; null without one.
  ObjectBase* SubLevelOwner() const;

 private:
  void RecoverCreature(Actor* creature);
};
