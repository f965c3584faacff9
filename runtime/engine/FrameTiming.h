#pragma once
// Frame timing shared by the frame loop and the runtime.
// - FrameLoopTiming: the timing fields of the process's one frame loop. The runtime sets the
//   limits from the switches after the loop's timing is reset (ApplyTimingLimitSwitches):
//   -frames=N turns the frame-count-limit mode on with limit N, -seconds=S sets the run-time
//   limit to S seconds of total tick time.
// - The frame counter (frames completed), the frame's delta seconds (maintained by the runtime,
//   consumers get it narrowed to float) and FrameCountLimitMode are process-wide, written on the
//   game thread; the counter and delta may be read from any thread.
// - -fixed-dt=S makes every frame's delta S seconds and the performance counter virtual.
#include <cstdint>
#include <string>
#include <string_view>

struct FrameLoopTiming {
  double totalTickTime = 0;     // seconds, counted from the seventh frame on
  double runTimeLimit = 0;      // seconds; 0 = none
  uint64_t frameCountLimit = 0;  // 0 = none; used only while FrameCountLimitMode is on
  int32_t counterSnapshot = 0;  // low 32 bits of a counter reading at the timing reset
};

extern bool FrameCountLimitMode;

uint64_t GetFrameCounter();
void IncrementFrameCounter();
void SetFrameCounter(uint64_t value);

double GetDeltaSeconds();
void SetDeltaSeconds(double seconds);

// The process clock: the runtime's global seconds counter, advanced by every frame's delta
// seconds (UpdateDeltaSeconds); 0 at start. Game-thread writes, any-thread reads.
double GetProcessSeconds();
void SetProcessSeconds(double seconds);

// 0 = measured delta. A positive step also switches the performance counter to virtual mode.
void SetFixedDeltaSeconds(double seconds);
double GetFixedDeltaSeconds();

// The first pre-tick step: the delta since the previous frame (or the fixed step, which also
// advances the virtual counter by it). The clock starts at ResetDeltaClock.
void UpdateDeltaSeconds();
void ResetDeltaClock();

// Reads -fixed-dt=S from the command line (before the engine starts). False, with an error
// logged and nothing changed, when the value is not a positive number of seconds.
bool ApplyFixedDeltaSwitch(std::u16string_view commandLine);
// Reads -frames=N and -seconds=S into the loop (after its timing reset). Each bad value (for
// -frames also 0, which would mean no limit) is logged as an error and ignored; false when any was bad.
bool ApplyTimingLimitSwitches(FrameLoopTiming& loop, std::u16string_view commandLine);
// The same reading without a loop, before the run starts: each bad value is one error line that
// says the run stops; false when any was bad.
bool CheckTimingLimitSwitches(std::u16string_view commandLine);

// Switch values as numbers: digits only / a finite decimal number in the "C" form.
bool ParseUnsignedSwitchValue(std::u16string_view text, uint64_t& value);
bool ParsePositiveSecondsValue(std::u16string_view text, double& value);
