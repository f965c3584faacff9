/*
 * Keeps the world's area service informed of this actor's box area and answers whether a component
 * lies inside it. Attaching subscribes to the root's shape changes and sends a full snapshot of
 * the area's settings; the first send is an Add and later ones are Updates, chosen by Registered.
 * Detaching unsubscribes, sends a Remove and clears Registered, so the next attach adds again. The
 * three commands identify the area by the actor's object table index.
 */
#include "game/central/TwoPartActor.h"

#include "game/characters/GameCharacter.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldAreaService.h"

TwoPartActor::TwoPartActor() {
  primaryTick.canEverTick = true;
  RootPart = CreateDefaultSubobject<BoxVolume>(NameValue("AreaRoot"));
  AssignRootComponent(RootPart);
  SecondPart = CreateDefaultSubobject<PlacedComponent>(NameValue("AreaPart"));
  SecondPart->AttachInConstructor(RootPart);
}

void TwoPartActor::AttachToWorldService() {
  if (RootPart) AddWeakMember(RootPart->onShapeChanged, this, &TwoPartActor::OnRootChanged);
  SendRegistration();
}

void TwoPartActor::SendRegistration() {
  World* world = GetWorld();
  if (!world) return;
  WorldAreaService* service = GetWorldAreaService(world);
  // Leaving early, without a world or service, does not touch Registered, so a later call still
  // sends the Add.
  if (!service) return;
  AreaRegistrationRecord record;
  record.Service = service;
  record.ObjectIndex = GetObjectTableIndex();
  record.WorldIndex = world->GetObjectTableIndex();
  record.FixedValue = kRecordFixedValue;
  // Only bit 0 comes from AreaFlags, and the record's other bits keep their defaults: AreaFlags of
  // 3 contributes 1.
  record.Flags = (record.Flags & ~1u) | (AreaFlags & 1u);
  record.AreaByte = AreaByte;
  record.AreaReference = AreaReference;
  record.AreaValueA = AreaValueA;
  record.AreaValueB = AreaValueB;
  record.Settings = Settings;
  record.AreaCount = AreaCount;
  record.RootBody = CastObject<BoxVolume>(GetRootComponent());
  const int32_t index = record.ObjectIndex;
  if (Registered) {
    // The command captures the index and record by value, so it does not depend on this actor
    // still existing or being unchanged when it runs.
    service->SubmitServiceCommand([index, record](WorldAreaService& s) { s.Update(index, record); });
  } else {
    service->SubmitServiceCommand([index, record](WorldAreaService& s) { s.Add(index, record); });
    // Set on submission, so the next call sends an Update without waiting for the Add to run.
    Registered = true;
  }
}

void TwoPartActor::DetachFromWorldService() {
  if (RootPart) RootPart->onShapeChanged.RemoveAllFor(this);
  // Must come after the unbinding, so that no shape change reaches OnRootChanged once the removal
  // is sent.
  SendRemoval();
  Registered = false;
}

void TwoPartActor::SendRemoval() {
  World* world = GetWorld();
  WorldAreaService* service = world ? GetWorldAreaService(world) : nullptr;
  if (!service) return;
  const int32_t index = GetObjectTableIndex();
  service->SubmitServiceCommand([index](WorldAreaService& s) { s.Remove(index); });
}

bool TwoPartActor::ContainsComponentPoint(const PlacedComponent* component) const {
  if (BaseFlags & kBaseFlagAllInside) return true;
  const auto* root = CastObject<BoxVolume>(GetRootComponent());
  // A missing box root or component counts as inside, the same answer as the flag above gives.
  if (!root || !component) return true;
  Vector3 point = component->GetWorldLocation();
  if (const auto* character = CastObject<GameCharacter>(component->GetOwnerActor())) {
    const PlacedComponent* eye = character->ViewComponent;
    const float eyeZ = eye ? eye->GetWorldLocation().z : 0.0f;
    const float h = eyeZ - character->GetLocation().z - kEyeHeightOffset;
    point = {point.x + h, point.y + h, point.z + h};
  }
  const float distance = root->GetDistanceToPoint(point);
  // Only a distance of exactly 0 counts as inside; any other result, negative ones included, is
  // outside.
  return distance == 0.0f;
}

Vector3 TwoPartActor::GetScaledExtent() const { return RootPart ? RootPart->GetScaledBoxExtent() : Vector3(); }

GW_DESCRIBE_CLASS(TwoPartActor, d) {
  d.Member("BaseFlags", &TwoPartActor::BaseFlags)
      .Member("AreaByte", &TwoPartActor::AreaByte)
      .Member("AreaValueA", &TwoPartActor::AreaValueA)
      .Member("AreaValueB", &TwoPartActor::AreaValueB)
      .Member("AreaCount", &TwoPartActor::AreaCount);
}
