#pragma once
// MeterValue: one named meter of the KeyedMeterStore, 0 <= Value <= Maximum (for Maximum >= 0).
struct MeterValue {
  float Value = 0.0f;
  float Maximum = 0.0f;
  friend bool operator==(const MeterValue&, const MeterValue&) = default;
};
