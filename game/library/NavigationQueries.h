#pragma once
// NavigationQueries: the script functions that ask the world's navigation for points and paths
// (start points are first projected onto the walkable surface). FindReachableDestination makes
// at most kAttempts tries; FindPathPoints always answers at least the goal.
#include <cstdint>

#include "core/DynamicArray.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/ObjectBase.h"

class NavigationQueries : public ObjectBase {
  GW_CLASS(NavigationQueries, ObjectBase)
 public:
  // Ours: the query box (e, e, f), the height added to path points, the search tries.
  static constexpr float kBoxExtent = 500.0f;
  static constexpr float kBoxHeight = 1000.0f;
  static constexpr float kPointLift = 50.0f;
  static constexpr int32_t kAttempts = 20;

  // The path from start (projected within the box) to its end point; false without points.
  static bool FindNavigationPath(ObjectBase* context, ObjectBase* pathOwner, Vector3 start, const Vector3& goal,
                                 DynamicArray<Vector3>& out, const Vector3& queryBox);
  // A reachable point within radius of origin with a path from start; attempts counts the tries.
  static bool FindReachableDestination(ObjectBase* context, const Vector3& start, const Vector3& origin,
                                       Vector3& out, float radius, int32_t* attempts = nullptr);
  // The path points from start to goal, without the first; just the goal when fewer than two.
  // The route cache is the path graph registered with the local player control: its complete
  // route stands as it is; a partial one is continued by a navigation path from its last point
  // (or by the goal itself). Only navigation points are raised by kPointLift.
  static void FindPathPoints(ObjectBase* context, DynamicArray<Vector3>& out, const Vector3& start,
                             const Vector3& goal);
};
