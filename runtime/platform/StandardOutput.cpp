/*
 * Switches stdout to unbuffered once per process; the atomic exchange lets only the first caller
 * through.
 */
#include "runtime/platform/StandardOutput.h"

#include <atomic>
#include <cstdio>

void MakeStandardOutputUnbuffered() {
  static std::atomic<bool> done{false};
  if (done.exchange(true)) return;
  std::fflush(stdout);
  std::setvbuf(stdout, nullptr, _IONBF, 0);
}
