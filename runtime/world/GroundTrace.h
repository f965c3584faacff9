#pragma once
// The downward trace the settling body points of a mesh use (SkeletalMeshComponent.h). Until a
// collision layer installs its line trace, the ground is a flat plane at height 0.
#include <functional>

#include "runtime/math/Vector3.h"

class Actor;
class World;

// True with the hit location when the segment from start to end (ignoring the actor) hits ground.
using GroundTraceFunction =
    std::function<bool(World& world, const Vector3& start, const Vector3& end, const Actor* ignore, Vector3& hit)>;

// An empty function puts the flat plane back.
void SetGroundTrace(GroundTraceFunction trace);
bool TraceGround(World& world, const Vector3& start, const Vector3& end, const Actor* ignore, Vector3& hit);
