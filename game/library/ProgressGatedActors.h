#pragma once
// Placed actors that follow the saved progress of their level (the keyed progress entry under the
// running level's name):
//  - ProgressTrackedActor: a catalogue marker the player discovers by touching it; its sign hides
//    once its key is recorded, and a touch records the key's label pair (once) and raises the
//    matching meter;
//  - ZeroStateActorA: a collectible that records itself once and goes;
//  - ShowOnceActor: stands only until the level's records hold its name;
//  - LevelFlagActor: one flag per level and track, set by MarkLevelFlag.
// Without a state manager or save data nothing is read or written (and the track is 0).
#include <cstdint>

#include "game/base/NamedBindingList.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/Actor.h"

class BoxVolume;
class PlacedComponent;
class ShapeComponent;

class ProgressTrackedActor : public Actor {
  GW_CLASS(ProgressTrackedActor, Actor)

 public:
  // The meters a recorded marker raises, by the catalogue entry's kind 1, 2 and 3 (our choice).
  static constexpr const char* kKindMeterNames[3] = {"MarkerKind1", "MarkerKind2", "MarkerKind3"};
  static constexpr float kMeterStep = 1.0f;
  // The popup shown for a key the catalogue does not know (33 characters), and how long a
  // marker's popup stays (our choice).
  static constexpr const char16_t* kUnknownKeyText = u"Marker not found in the catalogue";
  static constexpr float kPopupSeconds = 4.0f;

  ProgressTrackedActor();

  NameValue CatalogKey;
  BoxVolume* Body = nullptr;  // owned sub-object
  PlacedComponent* Sign = nullptr;  // owned sub-object
  uint64_t Reserved = 0;
  WeakObjectPtr<ObjectBase> SignAsset;
  NamedBindingList HiddenEvent;  // (bool recorded)
  uint8_t Done = 0;

  void OnStartPlay() override;
  void OnTouched(Actor* other);

  // The label-pair kind a catalogue entry kind records: 1 -> 14, 3 -> 16, 2 -> 15; 0 otherwise.
  static int8_t RecordKindOfEntryKind(uint8_t kind);

 private:
  void OnBodyOverlap(ShapeComponent* self, Actor* other, ShapeComponent* otherPart);
  void HideSign(bool recorded);
};

class ZeroStateActorA : public Actor {
  GW_CLASS(ZeroStateActorA, Actor)

 public:
  WeakObjectPtr<ObjectBase> RecordData;
  uint8_t Reserved[24] = {};
  NamedBindingList CollectedEvent;  // (bool collected)

  // Records the collectible in its level once, for a player character that is not untargeted,
  // and destroys it.
  void Collect(Actor* character);
};

class ShowOnceActor : public Actor {
  GW_CLASS(ShowOnceActor, Actor)

 public:
  NamedBindingList GoneEvent;  // (bool), broadcast with false just before the actor goes

  void OnStartPlay() override;
};

class LevelFlagActor : public Actor {
  GW_CLASS(LevelFlagActor, Actor)

 public:
  // The inner name the flag is stored under and the text it stores (5 characters; our choice).
  static constexpr const char16_t* kFlagInnerName = u"LevelFlag";
  static constexpr const char16_t* kFlagText = u"Shown";
  static inline const ScriptEvent<void(bool)> OnLevelFlag{"OnLevelFlag", {"JustMarked"}};

  void OnStartPlay() override;
  // Stores the flag for this level and the active track, then raises OnLevelFlag(true).
  void MarkLevelFlag();
  // Whether the flag is stored for this level and the active track.
  bool HasLevelFlag() const;
};
