#pragma once
// AffiliationAgent: what an object answers about its side, for attitude questions between
// controllers and characters. The program sets one attitude hook that decides whether one side
// is friendly to another; without it every attitude is friendly.
#include <cstdint>

class AffiliationAgent {
 public:
  virtual ~AffiliationAgent() = default;
  virtual uint8_t GetAffiliation() const = 0;
};

// True when selfAffiliation is friendly towards otherAffiliation.
using AttitudeHook = bool (*)(uint8_t selfAffiliation, uint8_t otherAffiliation);
void SetAttitudeHook(AttitudeHook hook);
// The hook set, or null.
AttitudeHook GetAttitudeHook();
