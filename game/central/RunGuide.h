#pragma once
// What the rules show the player during a run: the guide path from the player's eye to the
// level's counter target, and the view lists of the timed widget.
#include "core/DynamicArray.h"
#include "runtime/math/Vector3.h"

class RunRules;

// Our choices: the squared distance beyond which no counter target is chosen, the two query
// extents of the navigation path (A also raises the points), and how far ahead of the eye the
// second point lies.
inline constexpr float kGuideMaxDistanceSquared = 1.0e12f;
inline constexpr float kGuideExtentA = 100.0f;
inline constexpr float kGuideExtentB = 250.0f;
inline constexpr float kGuideExtentC = 500.0f;
inline constexpr float kGuideExtentD = 1000.0f;
inline constexpr float kGuideAheadDistance = 200.0f;

// The points are left empty outside a run and without a target; null entries met in the counter
// targets are removed from them.
void BuildGuidePath(RunRules* rules, DynamicArray<Vector3>& points);
// The third view list: the world's game characters that are not exempt; the first: every counter
// actor of the level.
void FillViewLists(RunRules* rules);
