/*
 * Answers path and destination questions from the world's default navigation data.
 * FindNavigationPath is the base step: it projects the start, runs a synchronous search and copies
 * the points out. FindReachableDestination tries random points through it, and FindPathPoints uses
 * it to fill in what the player's path graph could not supply.
 */
#include "game/library/NavigationQueries.h"

#include "game/central/CentralAccess.h"
#include "game/state/TwoNameActor.h"
#include "runtime/navigation/NavigationPath.h"
#include "runtime/object/Objects.h"
#include "runtime/navigation/WorldNavigation.h"
#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(NavigationQueries, d) {
  d.Function("FindPathPoints", &NavigationQueries::FindPathPoints, {"Context", "Points", "Start", "Goal"});
}

bool NavigationQueries::FindNavigationPath(ObjectBase* context, ObjectBase* pathOwner, Vector3 start,
                                           const Vector3& goal, DynamicArray<Vector3>& out, const Vector3& queryBox) {
  (void)pathOwner;
  out.Empty();
  WorldNavigation* navigation = context ? GetWorldNavigation(context) : nullptr;
  const NavigationData* data = navigation ? navigation->GetDefaultData() : nullptr;
  if (!data) return false;
  Vector3 projected;
  // If projection fails, the search still runs from the start as given.
  if (navigation->ProjectPoint(data, start, queryBox, projected)) start = projected;
  NavigationPath path;
  navigation->FindPathSync(data, start, goal, path);
  for (const Vector3& p : path.points) out.Add(p);
  // Success is judged by the points alone; the search's own result is not consulted, so a path
  // that stops short of the goal can count.
  return out.Num() > 0;
}

bool NavigationQueries::FindReachableDestination(ObjectBase* context, const Vector3& start, const Vector3& origin,
                                                 Vector3& out, float radius, int32_t* attempts) {
  WorldNavigation* navigation = context ? GetWorldNavigation(context) : nullptr;
  const NavigationData* data = navigation ? navigation->GetDefaultData() : nullptr;
  // Zeroed before the data check, so a caller reads 0 when there is no navigation.
  if (attempts) *attempts = 0;
  if (!data) return false;
  const Vector3 box(kBoxExtent, kBoxExtent, kBoxHeight);
  for (int32_t i = 0; i < kAttempts; ++i) {
    // Counted before the random pick, so a failed pick uses up a try: success on the third pass
    // reports 3, total failure 20.
    if (attempts) ++*attempts;
    Vector3 point;
    if (!navigation->RandomWalkablePointNear(data, origin, radius, point)) continue;
    DynamicArray<Vector3> path;
    if (FindNavigationPath(context, nullptr, start, point, path, box)) {
      // The path's own end is returned, not the random point, as the two can differ. Last is valid
      // because success means at least one point.
      out = path.Last();
      return true;
    }
  }
  return false;
}

void NavigationQueries::FindPathPoints(ObjectBase* context, DynamicArray<Vector3>& out, const Vector3& start,
                                       const Vector3& goal) {
  out.Empty();
  const Vector3 box(kBoxExtent, kBoxExtent, kBoxHeight);
  DynamicArray<Vector3> cached;
  auto* graph = CastObject<TwoNameActor>(GetControlPathGraph(GetLocalPlayerControl(context)));
  // A failed graph search may still leave points in cached; they serve as the partial route below.
  const bool complete = graph && graph->FindPath(cached, start, goal, false) && cached.Num() > 0;
  DynamicArray<Vector3> path;
  if (!complete) {
    if (cached.Num() > 0) {
      if (!FindNavigationPath(context, nullptr, cached.Last(), goal, path, box)) cached.Add(goal);
    } else {
      // The result can be ignored here: an empty path leads to the goal being added at the end.
      FindNavigationPath(context, nullptr, start, goal, path, box);
    }
  }
  for (int32_t i = 0; i < cached.Num(); ++i) out.Add(cached[i]);
  for (int32_t i = 0; i < path.Num(); ++i) out.Add(path[i] + Vector3(0.0f, 0.0f, kPointLift));
  // Points S, P, G become P, G, as the caller already stands at the first; with no points the goal
  // is the whole answer.
  if (out.Num() < 2)
    out.Add(goal);
  else
    out.RemoveAt(0);
}
