#pragma once
// The downward trace the settling body points of a mesh use (SkeletalMeshComponent.h): the
// world's collision layer answers it; a world without one has a flat ground plane at height 0.
// Tests may install their own trace in place of both.

#include "core/StdFunction.h"
#include "runtime/math/Vector3.h"

class Actor;
class World;

// True with the hit location when the segment from start to end (ignoring the actor) hits ground.
using GroundTraceFunction =
    std::function<bool(World& world, const Vector3& start, const Vector3& end, const Actor* ignore, Vector3& hit)>;

// An empty function puts the collision layer (or the flat plane) back.
void SetGroundTrace(GroundTraceFunction trace);
bool TraceGround(World& world, const Vector3& start, const Vector3& end, const Actor* ignore, Vector3& hit);
