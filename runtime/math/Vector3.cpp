#include "runtime/math/Vector3.h"

#include "runtime/reflect/Describe.h"

// Data files give a vector as {"X": 1, "Y": 2, "Z": 3}.
GW_DESCRIBE_STRUCT(Vector3, d) { d.Member("X", &Vector3::x).Member("Y", &Vector3::y).Member("Z", &Vector3::z); }
