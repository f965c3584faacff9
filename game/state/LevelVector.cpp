/*
 * Gives the reflection system the named float components of the layout's location and angle
 * structs.
 */
#include "game/state/LevelVector.h"

#include "runtime/reflect/Describe.h"

GW_DESCRIBE_STRUCT(Vector3, d) { d.Member("X", &Vector3::X).Member("Y", &Vector3::Y).Member("Z", &Vector3::Z); }

GW_DESCRIBE_STRUCT(Rotation, d) {
  d.Member("Pitch", &Rotation::Pitch).Member("Yaw", &Rotation::Yaw).Member("Roll", &Rotation::Roll);
}
