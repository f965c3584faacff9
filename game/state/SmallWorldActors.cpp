/*
 * Implements a few small placed actors that keep simple state and report it to scripts through
 * events. The mode actor stamps the world time at each mode change and derives the time in the
 * mode from that stamp. The volume actor runs a single countdown after its start of play and then
 * turns its own update off; freezing is a separate call that acts on whoever overlaps its box at
 * that moment. The others only set up a tag or a root part. The describe blocks at the end
 * register members, functions and events under their script names.
 */
#include "game/state/SmallWorldActors.h"

#include <vector>

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/Character.h"
#include "runtime/world/CollisionChannel.h"
#include "runtime/world/Controller.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/World.h"

// --- BareFlaggedActor

BareFlaggedActor::BareFlaggedActor() { primaryTick.canEverTick = true; }

void BareFlaggedActor::OnStartPlay() {
  // Stamped before the base's start of play, so anything that runs from there already measures the
  // time from now.
  if (World* world = GetWorld()) ModeStartTime = world->GetTimeSeconds();
  Actor::OnStartPlay();
}

// With Mode 2, SetMode(5) raises the event with 5 and 2; a second SetMode(5) raises it with 5 and
// 5.
void BareFlaggedActor::SetMode(uint8_t mode) {
  PreviousMode = Mode;
  Mode = mode;
  if (World* world = GetWorld()) ModeStartTime = world->GetTimeSeconds();
  // Raised last, so a handler that asks for the mode or the time in it gets the new state.
  OnModeChanged.Raise(this, Mode, PreviousMode);
}

float BareFlaggedActor::GetTimeInMode() const {
  const World* world = GetWorld();
  // A stamp of 10.0 at world time 12.5 gives 2.5 seconds; without a world there is no clock and
  // the answer is 0.
  return world ? world->GetTimeSeconds() - ModeStartTime : 0.0f;
}

void BareFlaggedActor::Tick(float deltaSeconds) {
  Actor::Tick(deltaSeconds);
  // Raised on every update, after the base's, with the time worked out afresh.
  OnModeTick.Raise(this, Mode, PreviousMode, GetTimeInMode());
}

// An empty list gives true, since it cannot contain the mode.
bool BareFlaggedActor::IsModeNoneOf(DynamicArray<uint8_t> modes) const { return !modes.Contains(Mode); }

// --- TaggedOutsideActor

TaggedOutsideActor::TaggedOutsideActor() { tags.Add(NameValue(kTag)); }

// --- ShapeVolumeActor

ShapeVolumeActor::ShapeVolumeActor() {
  primaryTick.canEverTick = true;
  auto* root = CreateDefaultSubobject<PlacedComponent>(NameValue("Root"));
  AssignRootComponent(root);
  Volume = CreateDefaultSubobject<BoxVolume>(NameValue("FreezeVolume"));
  Volume->AttachInConstructor(root);
  Volume->SetBoxExtent(Vector3(kHalfWidth, kHalfWidth, kHalfHeight));
  Volume->collisionEnabled = true;
  // Overlaps characters only.
  Volume->SetResponseToAllChannels(CollisionResponse::Ignore);
  // Must follow the call that ignores all channels, which would otherwise wipe out this one
  // exception.
  Volume->SetResponseToChannel(CollisionChannel_Character, CollisionResponse::Overlap);
}

void ShapeVolumeActor::OnStartPlay() {
  Actor::OnStartPlay();
  // Starts from a full second whatever value the member held before play, then makes sure the
  // update that counts it down is running.
  Countdown = 1.0f;
  SetTickEnabled(true);
}

void ShapeVolumeActor::Tick(float deltaSeconds) {
  Actor::Tick(deltaSeconds);
  // Once the countdown has run out, a later update cannot send the notice again, even if someone
  // turns the update back on.
  if (Countdown <= 0.0f) return;
  Countdown -= deltaSeconds;
  // With updates of 0.4 seconds the countdown goes 0.6, 0.2, then about -0.2, so the notice comes
  // on the third update.
  if (Countdown > 0.0f) return;
  Notify(false);
  SetTickEnabled(false);
}

void ShapeVolumeActor::Notify(bool value) { OnVolumeNotice.Raise(this, value); }

void ShapeVolumeActor::SetFrozen(bool on) {
  if (!GetWorld() || !Volume) return;
  std::vector<Actor*> inside;
  // The class filter limits the result to characters, which is what the static_cast below relies
  // on.
  Volume->GetOverlappingActors(inside, Character::StaticClass());
  for (Actor* actor : inside) {
    auto* character = static_cast<Character*>(actor);
    Controller* controller = character->GetController();
    // Characters under a player's control are skipped whole, so neither they nor their controllers
    // change.
    if (CastObject<PlayerControl>(controller)) continue;
    // The runtime's controllers have no separate brain: stopping their update stops their logic.
    if (controller) controller->SetTickEnabled(!on);
    // Also reached by a character without a controller. Only current overlaps are visited, so one
    // that left the box while frozen is not resumed by a later call with off.
    character->SetTickEnabled(!on);
  }
}

// --- Part holders

RootPartActor::RootPartActor() {
  primaryTick.canEverTick = true;
  RootPart = CreateDefaultSubobject<PlacedComponent>(NameValue("RootPart"));
  AssignRootComponent(RootPart);
  RootPart->autoActivate = false;
}

ShapePartActorC::ShapePartActorC() {
  ShapePart = CreateDefaultSubobject<BoxVolume>(NameValue("ShapePart"));
  AssignRootComponent(ShapePart);
  ShapePart->SetBoxExtent(Vector3(kHalfExtent, kHalfExtent, kHalfExtent));
  ShapePart->autoActivate = false;
  ShapePart->SetResponseToAllChannels(CollisionResponse::Overlap);
  primaryTick.canEverTick = true;
  // The update is allowed but starts switched off, unlike RootPartActor, which leaves the start
  // setting alone.
  primaryTick.startEnabled = false;
}

GW_DESCRIBE_CLASS(BareFlaggedActor, d) {
  d.Member("Mode", &BareFlaggedActor::Mode)
      .Member("PreviousMode", &BareFlaggedActor::PreviousMode)
      .Member("ModeStartTime", &BareFlaggedActor::ModeStartTime)
      .Function("SetMode", &BareFlaggedActor::SetMode, {"Mode"})
      .Function("GetTimeInMode", &BareFlaggedActor::GetTimeInMode)
      .Function("IsModeNoneOf", &BareFlaggedActor::IsModeNoneOf, {"Modes"})
      .Function("IsNotMode", &BareFlaggedActor::IsNotMode, {"Mode"});
  d.Event(BareFlaggedActor::OnModeChanged).Event(BareFlaggedActor::OnModeTick);
}
GW_DESCRIBE_CLASS(TaggedOutsideActor, d) { (void)d; }
GW_DESCRIBE_CLASS(ShapeVolumeActor, d) {
  d.Member("Countdown", &ShapeVolumeActor::Countdown)
      .Function("Notify", &ShapeVolumeActor::Notify, {"Value"})
      .Function("SetFrozen", &ShapeVolumeActor::SetFrozen, {"On"});
  d.Event(ShapeVolumeActor::OnVolumeNotice);
}
GW_DESCRIBE_CLASS(RootPartActor, d) {
  d.Member("ValueA", &RootPartActor::ValueA)
      .Member("ValueB", &RootPartActor::ValueB)
      .Member("ValueC", &RootPartActor::ValueC)
      .Member("ByteA", &RootPartActor::ByteA)
      .Member("ByteB", &RootPartActor::ByteB);
}
GW_DESCRIBE_CLASS(ShapePartActorC, d) { d.Member("ValueA", &ShapePartActorC::ValueA); }
