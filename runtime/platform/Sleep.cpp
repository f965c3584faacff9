/*
 * Hands the time to the standard library's sleep, which may last longer than asked.
 */
#include "runtime/platform/Sleep.h"

#include <chrono>
#include <thread>

void SleepSeconds(double seconds) {
  if (seconds <= 0.0) {
    std::this_thread::yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}
