#pragma once
// ProgressStage: the names of the eight progress bytes of the two-track record (a byte marks that
// progress condition of the same number as reached). Reflected, so reports find it by name.
#include <cstdint>

enum class ProgressStage : uint8_t {
  FirstTrack = 0,
  FirstListFull = 1,
  LevelCountersReached = 2,
  MarkedOnFirstTrack = 3,
  ActorsRecorded = 4,
  SecondTrack = 5,
  MainCharacterActive = 6,
  SecondTrackCounters = 7,
};

// The name the enumeration is registered under.
inline constexpr const char* kProgressStageEnumName = "ProgressStage";
