/*
 * Maintains a box-shaped blend volume in the world's list of such volumes, ordered by rising
 * priority. Registering inserts the component and unregistering removes it and stops its timer. A
 * point query first refreshes the enabled state from the linked character, then measures the
 * distance to the bounds. Loading converts stored settings into the form used at run time.
 */
#include "game/state/LargeComponentB.h"

#include <algorithm>
#include <cmath>

#include "game/central/CentralAccess.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/TimerCallable.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/WorldQueries.h"

namespace {
constexpr float kDefaultExtent = 300.0f;
}  // namespace

LargeComponentB::LargeComponentB() {
  boxExtent = Vector3(kDefaultExtent);
  generateOverlapEvents = false;
  SetResponseToChannel(CollisionChannel_Camera, CollisionResponse::Ignore);
}

void LargeComponentB::OnRegister() {
  Super::OnRegister();
  Actor* owner = GetOwnerActor();
  LinkedCharacter = IsGameCharacterObject(owner) ? owner : nullptr;
  DynamicArray<WeakObjectPtr<ObjectBase>>* list = GetWorldBlendVolumes(this);
  if (!list) return;
  // An index equal to the count means no place found yet, so the component goes to the end. Equal
  // priorities keep their order of arrival: priority 3 entering 1, 3, 5 is inserted at index 2.
  int32_t at = list->Num();
  // The loop goes on after a place is found, because this component may already stand further
  // along and must not be listed twice.
  for (int32_t i = 0; i < list->Num(); ++i) {
    ObjectBase* entry = (*list)[i].Get();
    if (entry == this) return;
    auto* other = CastObject<LargeComponentB>(entry);
    if (at == list->Num() && other && other->Priority > Priority) at = i;
  }
  list->Insert(at, WeakObjectPtr<ObjectBase>(this));
}

// Also sweeps out entries whose object is gone, going backwards so that removals skip nothing.
void LargeComponentB::OnUnregister() {
  Super::OnUnregister();
  if (DynamicArray<WeakObjectPtr<ObjectBase>>* list = GetWorldBlendVolumes(this))
    for (int32_t i = list->Num() - 1; i >= 0; --i)
      if ((*list)[i].GetEvenIfDestroying() == this || !(*list)[i]) list->RemoveAt(i);
  if (TimerService* timers = GetWorldTimerService(this)) timers->StopTimer(RecheckTimer);
}

void LargeComponentB::RefreshEnabled() {
  Actor* character = LinkedCharacter.Get();
  const bool held = character && IsGameCharacterDisabled(character);
  Enabled = held ? 0 : 1;
  if (!held) return;
  TimerService* timers = GetWorldTimerService(this);
  // While the character stays disabled, each recheck arranges the next one; the test keeps
  // frequent point queries from starting further timers.
  if (timers && !timers->TimerExists(RecheckTimer))
    timers->StartTimer(RecheckTimer, TimerCallable(this, [this] { RefreshEnabled(); }), kRecheckSeconds, false, -1.0f);
}

bool LargeComponentB::EncompassesPoint(const Vector3& point, float radius, float* outDistance) {
  RefreshEnabled();
  float distance = kNoShapeDistance;
  const Box bounds = GetWorldBounds();
  if (IsRegistered() && bounds.valid) {
    // Each axis gives the gap to the box, or 0 within its range. With x from 0 to 300, a point at
    // 350 gives 50; if y and z lie inside, the distance is 50 and a radius of 50 still counts.
    const float dx = std::max({bounds.min.x - point.x, 0.0f, point.x - bounds.max.x});
    const float dy = std::max({bounds.min.y - point.y, 0.0f, point.y - bounds.max.y});
    const float dz = std::max({bounds.min.z - point.z, 0.0f, point.z - bounds.max.z});
    distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  if (outDistance) *outDistance = distance;
  return distance >= 0.0f && distance <= radius;
}

void LargeComponentB::OnLoaded(uint32_t loadFlags) {
  Super::OnLoaded(loadFlags);
  if (loadFlags & kLoadedFromData) {
    for (int32_t i = 0; i < Settings.PendingObjects.Num(); ++i)
      Settings.WeightedObjects.Add(BlendSettingsRecord::Weighted{1.0f, Settings.PendingObjects[i]});
    // Emptied after the move so that another load pass cannot add the same objects twice.
    Settings.PendingObjects.Empty();
  }
  // Bit 0 implies the next three bits: 0x1 becomes 0xF, while 0x4 stays as it is.
  if (Settings.FlagWord & 0x1u) Settings.FlagWord |= 0x2u | 0x4u | 0x8u;
  if (Settings.Strength > BlendSettingsRecord::kReferenceThreshold) {
    Settings.ReferenceA = BlendWeight;
    Settings.ReferenceB = BlendRadius;
    Settings.ReferenceStrength = Settings.Strength;
  }
}

GW_DESCRIBE_STRUCT(BlendSettingsRecord, d) {
  d.Member("FlagWord", &BlendSettingsRecord::FlagWord).Member("Strength", &BlendSettingsRecord::Strength);
}

GW_DESCRIBE_CLASS(LargeComponentB, d) {
  d.Member("Enabled", &LargeComponentB::Enabled)
      .Member("Priority", &LargeComponentB::Priority)
      .Member("BlendRadius", &LargeComponentB::BlendRadius)
      .Member("BlendWeight", &LargeComponentB::BlendWeight)
      .Member("FlagBits", &LargeComponentB::FlagBits)
      .Member("Settings", &LargeComponentB::Settings);
}
