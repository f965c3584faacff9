/*
 * Compares, on each tick, whether the owner is hidden with what the controlled character's state
 * asks for, and acts only on a difference. A change sets the owner's hidden state, then tells the
 * handlers, then updates the control's hidden list, so handlers already see the new state on the
 * owner. Start of play looks up the control that the ticks use.
 */
#include "game/state/PlainComponentD.h"

#include <vector>

#include "game/base/NamedBindingListReflection.h"
#include "game/central/CentralAccess.h"
#include "runtime/math/Box.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/Actor.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/ShapeComponent.h"

namespace {

// Boxes that merely touch count as overlapping. An invalid box overlaps nothing, so it cannot hold
// back showing the owner.
bool BoxesOverlap(const Box& a, const Box& b) {
  return a.valid && b.valid && a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
         a.min.z <= b.max.z && b.min.z <= a.max.z;
}

// The box around the owner's registered parts that block the channel.
Box BlockingBounds(const Actor* owner, int channel) {
  // One box encloses all blocking parts, gaps included: parts at x 0..10 and 90..100 give 0..100,
  // and a character at 50 can count as inside.
  Box bounds;
  std::vector<ShapeComponent*> shapes;
  owner->CollectComponentsOfClass(shapes);
  for (const ShapeComponent* shape : shapes)
    if (shape->IsRegistered() && shape->GetResponseToChannel(channel) == CollisionResponse::Block)
      bounds += shape->GetWorldBounds();
  return bounds;
}

}  // namespace

PlainComponentD::PlainComponentD() { componentTick.canEverTick = true; }

LocalPlayerControl* PlainComponentD::Control() const { return AsLocalPlayerControl(PlayerControl.Get()); }

// A mode other than 0 or 1 gives false for either state, so the owner is then to be shown.
bool PlainComponentD::WantsHidden(ObjectBase* character) const {
  const bool flag = IsGameCharacterDisabled(character);
  return (Mode == 1 && flag) || (Mode == 0 && !flag);
}

void PlainComponentD::OnStartPlay() {
  Super::OnStartPlay();
  LocalPlayerControl* control = GetWorld() ? GetLocalPlayerControl(this) : nullptr;
  PlayerControl = LocalControlObject(control);
  Pawn* character = GetLocalControlPawn(control);
  Actor* owner = GetOwnerActor();
  if (!owner || !IsGameCharacterObject(character)) return;
  if (Mode != 0 || IsGameCharacterDisabled(character)) return;
  // Only the list and the collision are handled at the start; SetHidden and the broadcast are left
  // to the first tick that finds a difference.
  AddControlHiddenActor(control, owner);
  std::vector<ShapeComponent*> shapes;
  owner->CollectComponentsOfClass(shapes);
  for (ShapeComponent* shape : shapes) shape->SetCollisionMode(CollisionMode::None);
}

void PlainComponentD::TickComponent(float deltaSeconds) {
  Super::TickComponent(deltaSeconds);
  LocalPlayerControl* control = Control();
  Pawn* character = GetLocalControlPawn(control);
  Actor* owner = GetOwnerActor();
  if (!character || !owner) return;
  const bool hidden = WantsHidden(character);
  if (owner->IsHidden() == hidden) return;
  // Only showing is held back. Returning here leaves the owner hidden, so the next tick tries
  // again until the character has moved away.
  if (!hidden && BoxesOverlap(BlockingBounds(owner, kBlockingChannel), character->GetComponentsBoundingBox()))
    return;
  owner->SetHidden(hidden);
  // The handlers get the address of this block, so its layout must match their (bool hidden)
  // signature. It lives only until this call ends.
  struct {
    bool hidden;
  } parameters{hidden};
  BroadcastNamedBindings(VisibilityHandlers, &parameters);
  if (hidden)
    AddControlHiddenActor(control, owner);
  else
    RemoveControlHiddenActor(control, owner);
}

GW_DESCRIBE_CLASS(PlainComponentD, d) {
  d.Member("Mode", &PlainComponentD::Mode).Member("VisibilityHandlers", &PlainComponentD::VisibilityHandlers);
}
