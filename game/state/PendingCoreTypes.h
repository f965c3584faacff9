#pragma once
// Stand-in for the process clock until the frame loop's own is merged.

// The process clock in seconds, advanced by the frame loop.
inline double& PendingProcessClock() {
  static double seconds = 0.0;
  return seconds;
}
inline double ReadProcessClock() { return PendingProcessClock(); }
