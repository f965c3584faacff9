/*
 * Finds the counter target nearest to the local character's eye, turns the way to it into a raised
 * list of points, and separately fills two view lists from the actors in the world. The path goes
 * from the choice of target to a navigation query, then to a wider query, and at last to the bare
 * target position. Both halves work on the view lists of the rules: the path reads and prunes the
 * second, the filling rewrites the first and third.
 */
#include "game/central/RunGuide.h"

#include <vector>

#include "game/central/CentralAccess.h"
#include "game/central/LocalPlayerControl.h"
#include "game/central/RunRules.h"
#include "game/characters/GameCharacter.h"
#include "game/library/CounterActorBase.h"
#include "runtime/navigation/NavigationPath.h"
#include "runtime/navigation/WorldNavigation.h"
#include "runtime/object/Objects.h"
#include "runtime/world/WorldQueries.h"

namespace {

// Anything that is not an actor, or an actor without a root component, counts as standing at the
// world origin.
Vector3 RootLocationOf(const ObjectBase* object) {
  const auto* actor = CastObject<Actor>(object);
  return actor && actor->GetRootComponent() ? actor->GetLocation() : Vector3{};
}

// The navigation path between the two points, each brought onto the mesh within the extent.
bool FindGuidePath(RunRules* rules, const Vector3& from, const Vector3& to, const Vector3& extent,
                   DynamicArray<Vector3>& points) {
  WorldNavigation* navigation = GetWorldNavigation(rules);
  const NavigationData* data = navigation ? navigation->GetDefaultData() : nullptr;
  Vector3 start, end;
  if (!data || !navigation->ProjectPoint(data, from, extent, start) || !navigation->ProjectPoint(data, to, extent, end))
    return false;
  NavigationPath path;
  if (!navigation->FindPathSync(data, start, end, path) || !path.IsValid()) return false;
  for (const Vector3& point : path.points) points.Add(point);
  return true;
}

// The counter target nearest the eye, scanned from the last entry; nulls are removed on the way.
ObjectBase* NearestCounterTarget(RunRules* rules, const Vector3& eye) {
  DynamicArray<WeakObjectPtr<ObjectBase>>& targets = rules->ViewLists[1];
  ObjectBase* choice = nullptr;
  // The limit is a squared distance too: 1.0e12 stands for 1,000,000 units.
  float best = kGuideMaxDistanceSquared;
  // Going backwards, RemoveAt(i) shifts only entries already looked at. The strict comparison
  // below keeps the higher index when two targets are equally near.
  for (int32_t i = targets.Num() - 1; i >= 0; --i) {
    ObjectBase* entry = targets[i].Get();
    if (!entry) {
      targets.RemoveAt(i);
      continue;
    }
    const float distance = Vector3::DistanceSquared(eye, RootLocationOf(entry));
    if (distance < best) {
      best = distance;
      choice = entry;
    }
  }
  return choice;
}

}  // namespace

void BuildGuidePath(RunRules* rules, DynamicArray<Vector3>& points) {
  points.Empty();
  LocalPlayerControl* control = rules ? GetLocalPlayerControl(rules) : nullptr;
  GameCharacter* character = control ? control->GetCharacter() : nullptr;
  if (!character) return;
  const Transform eyePoint = character->GetViewPointTransform();
  const Vector3 eye = eyePoint.GetLocation();
  if (!rules->RunActive) return;
  ObjectBase* target = NearestCounterTarget(rules, eye);
  if (!target) target = rules->LevelCounterDisplay.Get();
  if (!target) return;
  const Vector3 to = RootLocationOf(target);
  if (!FindGuidePath(rules, eye, to, Vector3{kGuideExtentA, kGuideExtentA, kGuideExtentB}, points)) {
    points.Empty();
    if (!FindGuidePath(rules, eye, to, Vector3{kGuideExtentC, kGuideExtentC, kGuideExtentD}, points)) points.Add(to);
  }
  // The raise comes before the insertion, so the point ahead of the eye keeps its own height,
  // while a path point at z 20 ends at 120.
  for (Vector3& point : points) point.z += kGuideExtentA;
  if (points.IsEmpty()) return;
  // The point ahead of the eye becomes the second point (the last, after a single one).
  points.Insert(1, eye + eyePoint.GetRotation().GetForwardVector() * kGuideAheadDistance);
}

void FillViewLists(RunRules* rules) {
  if (!rules) return;
  // LayOutLevel empties all three lists while this is set, so entries of this level do not outlast
  // it.
  rules->ClearViewLists = 1;
  std::vector<Actor*> found;
  CollectWorldActorsOfClass(rules, GameCharacter::StaticClass(), found);
  DynamicArray<WeakObjectPtr<ObjectBase>>& characters = rules->ViewLists[2];
  characters.Empty();
  for (Actor* actor : found) characters.Add(actor);
  for (int32_t i = characters.Num() - 1; i >= 0; --i)
    if (!IsNotExemptCharacter(characters[i].Get())) characters.RemoveAt(i);
  found.clear();
  CollectWorldActorsOfClass(rules, CounterActorBase::StaticClass(), found);
  DynamicArray<WeakObjectPtr<ObjectBase>>& counters = rules->ViewLists[0];
  counters.Empty();
  for (Actor* actor : found) counters.Add(actor);
}
