/*
 * Keeps one process-wide pair of maps, scalars and vectors, keyed by name; a scalar and a vector
 * may therefore share a name without clashing.
 */
#include "runtime/render/SharedMaterialParameters.h"

#include <map>

namespace {
struct SharedParameters {
  std::map<NameValue, float> scalars;
  std::map<NameValue, LinearColour> vectors;
};
SharedParameters& Shared() {
  // Built on the first call, so code running during static initialisation can use it too.
  static SharedParameters parameters;
  return parameters;
}
}  // namespace

void SetSharedMaterialScalar(NameValue name, float value) { Shared().scalars[name] = value; }

float GetSharedMaterialScalar(NameValue name) {
  // A find, unlike operator[], does not insert an entry for an unknown name.
  auto found = Shared().scalars.find(name);
  return found == Shared().scalars.end() ? 0.0f : found->second;
}

void SetSharedMaterialVector(NameValue name, const LinearColour& value) { Shared().vectors[name] = value; }

LinearColour GetSharedMaterialVector(NameValue name) {
  auto found = Shared().vectors.find(name);
  return found == Shared().vectors.end() ? LinearColour{0, 0, 0, 0} : found->second;
}

LinearColour ColourFromVector(float x, float y, float z) { return {x, y, z, 1}; }

void ResetSharedMaterialParameters() { Shared() = SharedParameters(); }
