/*
 * Compares the direction from the viewing pawn to the first local player's character with the
 * pawn's forward vector and writes the outcome to the AI memory. UpdateNode turns both root
 * positions into a unit direction, takes the angle from the dot product and picks one of two sets
 * of keys. FindChildByText supplies the state bytes by looking up the entry name at each write.
 */
#include "game/central/PlayerViewNode.h"

#include <algorithm>
#include <cmath>

#include "runtime/ai/AiMemory.h"
#include "runtime/reflect/EnumDescriptor.h"
#include "runtime/world/Actor.h"
#include "runtime/world/Controller.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/World.h"

namespace {

Vector3 RootLocation(const Actor* actor) {
  const PlacedComponent* root = actor ? actor->GetRootComponent() : nullptr;
  return root ? root->GetWorldLocation() : Vector3{};
}

Vector3 RootForward(const Actor* actor) {
  const PlacedComponent* root = actor ? actor->GetRootComponent() : nullptr;
  return root ? root->GetForwardVector() : Vector3{1.0f, 0.0f, 0.0f};
}

}  // namespace

int32_t FindChildByText(const EnumDescriptor* enumeration, const char* entryName) {
  if (!enumeration) return -1;
  const NameValue wanted(entryName);
  for (int32_t i = 0; i < enumeration->enumerators.Num(); ++i)
    if (enumeration->enumerators[i].name == wanted) return i;
  return -1;
}

// Reports success even when UpdateNode wrote nothing, so the result says nothing about whether the
// player was seen.
int32_t PlayerViewNode::Execute(LogicComponent& owner, uint8_t* nodeMemory) {
  UpdateNode(owner, nodeMemory);
  return kSucceeded;
}

void PlayerViewNode::UpdateNode(LogicComponent& owner, uint8_t*) {
  if (!StateEnumeration) return;
  AiMemory* memory = owner.GetAiMemory();
  auto* controller = CastObject<Controller>(owner.GetOwnerActor());
  World* world = owner.GetWorld();
  PlayerControl* first = world ? world->GetFirstLocalPlayerControl() : nullptr;
  Pawn* player = first ? first->GetControlledCharacter() : nullptr;
  Pawn* viewer = controller ? controller->GetPawn() : nullptr;
  // Without both characters there is nothing to compare: the node writes nothing.
  if (!memory || !player || !viewer) return;
  const Vector3 playerLocation = RootLocation(player);
  const Vector3 viewerLocation = RootLocation(viewer);
  const Vector3 forward = RootForward(viewer);
  Vector3 d{playerLocation.x - viewerLocation.x, playerLocation.y - viewerLocation.y, playerLocation.z - viewerLocation.z};
  const float squared = d.x * d.x + d.y * d.y + d.z * d.z;
  // Characters at the same spot give the zero vector: the dot product is 0, the angle 90 degrees,
  // and the player counts as outside.
  if (squared < kTolerance) {
    d = Vector3{};
  } else if (squared != 1.0f) {
    const float scale = 1.0f / std::sqrt(squared);
    d = Vector3{d.x * scale, d.y * scale, d.z * scale};
  }
  // Rounding can push the product of two unit vectors just past 1, where acos gives NaN, so it is
  // held to -1..1. A NaN becomes -1, which is 180 degrees and so outside.
  float c = forward.x * d.x + forward.y * d.y + forward.z * d.z;
  if (!(c >= -1.0f)) c = -1.0f;  // also a NaN
  c = std::min(c, 1.0f);
  const double angle = std::acos(static_cast<double>(c)) * kAngleScale;
  if (angle > kAngleLimit) {
    memory->SetByteValue(NameValue(kOutsideStateKey), static_cast<uint8_t>(FindChildByText(StateEnumeration, kOutsideEntry)));
    return;
  }
  memory->SetObjectValue(NameValue(kSeenObjectKey), player);
  memory->SetByteValue(NameValue(kInsideStateKey), static_cast<uint8_t>(FindChildByText(StateEnumeration, kInsideEntry)));
  memory->SetValueB(NameValue(kSeenLocationKey), playerLocation);
}
