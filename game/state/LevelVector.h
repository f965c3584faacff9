#pragma once
// Locations and angles of the level layout: three floats each. The world's math types take their
// place once the world is in.
#include <cstdint>

struct Vector3 {
  float X = 0.0f;
  float Y = 0.0f;
  float Z = 0.0f;

  bool operator==(const Vector3&) const = default;
};

struct Rotation {
  float Pitch = 0.0f;
  float Yaw = 0.0f;
  float Roll = 0.0f;

  bool operator==(const Rotation&) const = default;
};
