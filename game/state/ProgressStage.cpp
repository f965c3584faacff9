/*
 * Registers the eight enumerators with reflection, each under its own spelling.
 */
#include "game/state/ProgressStage.h"

#include "runtime/reflect/Describe.h"
#include "runtime/reflect/EnumDescriptor.h"

// The strings are separate from the enumerators, so renaming one in the header leaves its
// registered name unchanged until edited here too.
GW_ENUM(ProgressStage, {"FirstTrack", ProgressStage::FirstTrack}, {"FirstListFull", ProgressStage::FirstListFull},
        {"LevelCountersReached", ProgressStage::LevelCountersReached},
        {"MarkedOnFirstTrack", ProgressStage::MarkedOnFirstTrack}, {"ActorsRecorded", ProgressStage::ActorsRecorded},
        {"SecondTrack", ProgressStage::SecondTrack}, {"MainCharacterActive", ProgressStage::MainCharacterActive},
        {"SecondTrackCounters", ProgressStage::SecondTrackCounters});
