#pragma once
// The shared parameter collection: named scalars and vectors every material can read, one set
// for the process. Reads of a name never set answer 0 / the zero vector. Game thread only.
#include "runtime/math/LinearColour.h"
#include "runtime/object/NameValue.h"

void SetSharedMaterialScalar(NameValue name, float value);
float GetSharedMaterialScalar(NameValue name);
void SetSharedMaterialVector(NameValue name, const LinearColour& value);
LinearColour GetSharedMaterialVector(NameValue name);
// A colour from a three-float vector, opaque.
LinearColour ColourFromVector(float x, float y, float z);
// Forgets every shared parameter (tests).
void ResetSharedMaterialParameters();
