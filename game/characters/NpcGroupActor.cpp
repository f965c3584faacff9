/*
 * Turns two actor tags into the pack's waypoint and member lists, then answers the members'
 * controllers from them. GatherMembers gives each controller its group pointer, and the
 * controllers call back to pick waypoints and claim attacks. The lists hold weak entries, so the
 * functions that read them drop dead ones first. TryClaimAttack only reads Attacker; granting a
 * claim does not set it.
 */
#include "game/characters/NpcGroupActor.h"

#include <algorithm>

#include "game/central/CentralAccess.h"
#include "game/characters/NpcControllerVariantC.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/Random.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/WorldQueries.h"

GW_DESCRIBE_CLASS(NpcGroupActor, d) {
  d.Member("MemberTag", &NpcGroupActor::MemberTag)
      .Member("WaypointTag", &NpcGroupActor::WaypointTag)
      .Member("EngageRange", &NpcGroupActor::EngageRange)
      .Member("EffectTemplate", &NpcGroupActor::EffectTemplate)
      .Member("DamageType", &NpcGroupActor::DamageType);
}

NpcGroupActor::NpcGroupActor() = default;

void NpcGroupActor::OnStartPlay() {
  Actor::OnStartPlay();
  GatherMembers();
}

void NpcGroupActor::GatherMembers() {
  std::vector<Actor*> found;
  if (!WaypointTag.IsNone()) {
    CollectWorldActorsWithTag(this, WaypointTag, found);
    Waypoints.assign(found.begin(), found.end());
  }
  if (MemberTag.IsNone()) return;
  found.clear();
  CollectWorldActorsWithTag(this, MemberTag, found);
  MemberCharacters.assign(found.begin(), found.end());
  // A member whose controller is not yet an NpcControllerVariantC stays listed but gets no group
  // from this call.
  for (Actor* member : found)
    if (auto* pawn = CastObject<Pawn>(member))
      if (auto* controller = CastObject<NpcControllerVariantC>(pawn->GetController())) controller->SetGroup(this);
}

Actor* NpcGroupActor::PickRandomWaypoint() {
  std::erase_if(Waypoints, [](const WeakObjectPtr<Actor>& entry) { return !entry.Get(); });
  if (Waypoints.empty()) return nullptr;
  const int32_t n = static_cast<int32_t>(Waypoints.size());
  // The min covers a fraction of 1: with 4 waypoints, 0.5 gives index 2, while 1.0 gives 4 and is
  // cut to 3.
  const int32_t index = std::min(n - 1, static_cast<int32_t>(PlatformRandFraction() * static_cast<float>(n)));
  return Waypoints[static_cast<size_t>(index)].Get();
}

bool NpcGroupActor::TryClaimAttack(NpcControllerVariantC* controller) {
  if (!controller || Attacker.Get()) return false;
  // Must precede the loop below, which dereferences each entry without a null check.
  std::erase_if(AttackCandidates, [](const WeakObjectPtr<NpcControllerVariantC>& entry) { return !entry.Get(); });
  const bool listed = std::any_of(AttackCandidates.begin(), AttackCandidates.end(),
                                  [controller](const auto& entry) { return entry.Get() == controller; });
  if (!listed) AttackCandidates.emplace_back(controller);
  NpcControllerVariantC* best = nullptr;
  for (const auto& entry : AttackCandidates) {
    NpcControllerVariantC* candidate = entry.Get();
    // The strict comparison settles ties by list order: with times 3, 5 and 5 the second entry
    // wins.
    if (!best || candidate->GetCircleTime() > best->GetCircleTime()) best = candidate;  // a tie keeps the earlier
  }
  if (best != controller) return false;
  return controller->TraceToTarget();
}

void NpcGroupActor::RemoveCandidate(const NpcControllerVariantC* controller) {
  std::erase_if(AttackCandidates, [controller](const WeakObjectPtr<NpcControllerVariantC>& entry) {
    return !entry.Get() || entry.Get() == controller;
  });
}
