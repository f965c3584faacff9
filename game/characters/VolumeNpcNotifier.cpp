/*
 * Passes the overlap events of a box volume on to the NPC controllers of chosen characters. The
 * constructor binds both events, and each handler looks the other actor up in WatchedCharacters
 * before it calls OnEnteredVolume or OnLeftVolume. Actors outside that list are ignored, as are
 * characters whose controller is of another kind. Nothing runs per frame.
 */
#include "game/characters/VolumeNpcNotifier.h"

#include "game/characters/NpcControllerBase.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/Character.h"

namespace {
// The NPC controller of a watched character, or null.
NpcControllerBase* WatchedController(const VolumeNpcNotifier& volume, Actor* other) {
  auto* character = CastObject<Character>(other);
  if (!character) return nullptr;
  bool watched = false;
  // The entries are weak, so one whose character is gone gives null and cannot match the non-null
  // character looked for.
  for (const WeakObjectPtr<Character>& entry : volume.WatchedCharacters) {
    if (entry.Get() == character) {
      watched = true;
      break;
    }
  }
  // The controller is read at the time of the event, so a character that changed controllers in
  // between reports its exit to the new one.
  return watched ? CastObject<NpcControllerBase>(character->GetController()) : nullptr;
}
}  // namespace

VolumeNpcNotifier::VolumeNpcNotifier() {
  volume_ = CreateDefaultSubobject<BoxVolume>(NameValue("Volume"));
  AssignRootComponent(volume_);
  // Overlaps only: the volume neither blocks nor is hit by traces.
  volume_->SetCollisionProfileName(NameValue("Trigger"));
  primaryTick.canEverTick = false;
  AddWeakMember(volume_->onBeginOverlap, this, &VolumeNpcNotifier::OnCharacterEntered);
  AddWeakMember(volume_->onEndOverlap, this, &VolumeNpcNotifier::OnCharacterLeft);
}

void VolumeNpcNotifier::OnCharacterEntered(ShapeComponent*, Actor* other, ShapeComponent*) {
  if (NpcControllerBase* controller = WatchedController(*this, other)) controller->OnEnteredVolume();
}

void VolumeNpcNotifier::OnCharacterLeft(ShapeComponent*, Actor* other, ShapeComponent*) {
  if (NpcControllerBase* controller = WatchedController(*this, other)) controller->OnLeftVolume();
}

GW_DESCRIBE_CLASS(VolumeNpcNotifier, d) {
  d.Member("WatchedCharacters", &VolumeNpcNotifier::WatchedCharacters);
  d.Function("OnCharacterEntered", &VolumeNpcNotifier::OnCharacterEntered,
             {"OverlappedComponent", "OtherActor", "OtherComponent"});
  d.Function("OnCharacterLeft", &VolumeNpcNotifier::OnCharacterLeft,
             {"OverlappedComponent", "OtherActor", "OtherComponent"});
}
