#pragma once
// FloatCurve: a float over time from keys, loaded from data/curves/<Name>.json (object path
// "/Data/curves/<Name>.<Name>", through LoadObjectByPath):
//
//   { "interpolation": "linear" | "constant", "keys": [[time, value], ...] }
//
// Keys are kept sorted by time. Before the first key the curve holds the first value, after the
// last the last value; an empty curve is 0 everywhere. "linear" (the default) interpolates
// between keys; "constant" holds each key's value up to the next key.
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/object/ObjectBase.h"

class FloatCurve : public ObjectBase {
  GW_CLASS(FloatCurve, ObjectBase)

 public:
  struct Key {
    float time = 0.0f;
    float value = 0.0f;
  };
  enum class Interpolation : uint8_t { Linear, Constant };

  Interpolation interpolation = Interpolation::Linear;

  void SetKeys(std::vector<Key> keys);
  const std::vector<Key>& GetKeys() const { return keys_; }
  float Evaluate(float time) const;
  // The times of the first and last keys (both 0 without keys).
  void GetTimeRange(float& minTime, float& maxTime) const;
  float GetEndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

 private:
  std::vector<Key> keys_;
};

// Every problem of a curve file ("<file>: field '<field>': <what>"); empty when it is sound.
std::vector<std::string> CheckFloatCurveFile(const std::filesystem::path& file);
