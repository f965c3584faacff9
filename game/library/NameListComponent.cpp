/*
 * Swaps matching materials of the owner's skeletal meshes for mutable instances once, then drives
 * their scalar parameters over time. CollectMaterials fills MaterialInstances, StartFade resets
 * the clock, and TickComponent writes the blended value into the collected instances. The
 * Collected and Running bytes gate the two phases.
 */
#include "game/library/NameListComponent.h"

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/world/Actor.h"
#include "runtime/world/SkeletalMeshComponent.h"

NameListComponent::NameListComponent() {
  componentTick.canEverTick = true;
  ParameterNames.Add(NameValue(kDefaultParameterName));
}

void NameListComponent::OnStartPlay() {
  Super::OnStartPlay();
  CollectMaterials();
}

void NameListComponent::CollectMaterials() {
  // A second pass would find the instances already placed in the slots and wrap them again.
  if (Collected) return;
  Actor* owner = GetOwnerActor();
  if (owner) {
    for (ActorComponent* component : owner->GetComponents()) {
      auto* mesh = CastObject<SkeletalMeshComponent>(component);
      if (!mesh) continue;
      for (int32_t slot = 0; slot < mesh->GetMaterialCount(); ++slot) {
        auto* material = CastObject<MaterialVariant>(mesh->GetMaterial(slot));
        if (!material) continue;
        // The first matching name decides; the slot is not looked at again.
        bool matches = false;
        for (int32_t i = 0; i < ParameterNames.Num() && !matches; ++i) matches = material->HasNamedScalar(ParameterNames[i]);
        if (!matches) continue;
        MutableMaterial* instance = MaterialVariant::CreateMutable(material, mesh);
        if (!instance) continue;
        // One matching name is enough to pick the slot, but the from value is then written for the
        // whole name list.
        for (int32_t i = 0; i < ParameterNames.Num(); ++i) instance->SetNamedScalar(ParameterNames[i], FromValue);
        mesh->SetMaterial(slot, instance);
        MaterialInstances.Add(instance);
      }
    }
  }
  // Set even when there was no owner or no match, so meshes added later are not picked up.
  Collected = 1;
}

void NameListComponent::StartFade() {
  // Calling this during a fade starts it over from FromValue, not from the value reached.
  Elapsed = 0.0f;
  Running = 1;
}

void NameListComponent::TickComponent(float deltaSeconds) {
  Super::TickComponent(deltaSeconds);
  CollectMaterials();
  if (!Running) return;
  float value;
  // Testing before dividing means a zero Duration goes straight to ToValue, and the final step
  // writes ToValue exactly.
  if (Elapsed >= Duration) {
    Running = 0;
    value = ToValue;
  } else {
    // With the defaults 0, 1 and 2 seconds, an Elapsed of 0.5 gives 0.25.
    value = FromValue + (ToValue - FromValue) * Elapsed / Duration;
  }
  for (int32_t i = 0; i < MaterialInstances.Num(); ++i)
    if (MutableMaterial* instance = MaterialInstances[i].Get())
      for (int32_t n = 0; n < ParameterNames.Num(); ++n) instance->SetNamedScalar(ParameterNames[n], value);
  // Advanced after the write, so the first step of a fade shows FromValue itself.
  Elapsed += deltaSeconds;
}

GW_DESCRIBE_CLASS(NameListComponent, d) {
  d.Member("Duration", &NameListComponent::Duration)
      .Member("FromValue", &NameListComponent::FromValue)
      .Member("ToValue", &NameListComponent::ToValue)
      .Member("ParameterNames", &NameListComponent::ParameterNames);
  d.Function("StartFade", &NameListComponent::StartFade, {});
}
