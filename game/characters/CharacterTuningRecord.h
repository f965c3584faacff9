#pragma once
// CharacterTuningRecord: the block of tuning values every character carries, copied whole by
// the objects that take a character's tuning over. When the movement stat runs out the D pair
// and the F triple are scaled (GameCharacter::UpdateMovementStat).
#include <cstdint>

struct CharacterTuningRecord {
  int32_t TuningInt = 0;
  float TuningA1 = 20.0f;
  bool TuningSwitchA = true;
  float TuningB1 = 200.0f;
  float TuningB2 = 0.96f;
  float TuningB3 = 10.0f;
  float TuningB4 = 2.0f;
  float TuningB5 = 0.1f;
  float TuningB6 = 2.0f;
  bool TuningSwitchB = true;
  bool TuningSwitchC = false;
  float TuningC1 = 1.0f;
  float TuningD1 = 5.0f;
  float TuningD2 = 20.0f;
  float TuningE1 = 1.0f;
  float TuningE2 = 5.0f;
  float TuningF1 = 10.0f;
  float TuningF2 = 15.0f;
  float TuningF3 = 3.0f;
  float TuningG1 = 0.96f;

  bool operator==(const CharacterTuningRecord&) const = default;
};
