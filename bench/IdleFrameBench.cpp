// The shipped program's idle frame: the hub level as the program starts it (its rules, the local
// player's control and its character at the start), nobody touching a key. Each iteration is one
// engine frame of 1/60 s, as the frame loop runs it (the engine tick, then the collection of
// destroyed objects); drawing is not part of it. After every frame the control's input step runs
// once more on its own, so the counters can give input's share of the frame: the median of the
// input step over the median frame. Timed with the steady clock: reading the thread's CPU time is
// a system call of about half a microsecond here, as long as the input step itself; medians leave
// out the frames another process took the core in.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "game/central/LocalPlayerControl.h"
#include "runtime/world/World.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/TestWorld.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

double Microseconds() {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Median(std::vector<double>& values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

void BM_HubIdleFrame(benchmark::State& state) {
  LocalControlWorldIn<TestWorld> game{LocalPlayerControl::StaticClass(), u"Start"};
  if (game.test.loadedActors <= 0 || !game.control) {
    state.SkipWithError("the hub level did not load");
    return;
  }
  game.BeginPlay();
  game.test.Tick(kStep, 60);  // the character settled, the start-up work done
  std::vector<double> frames;
  std::vector<double> inputs;
  for (auto _ : state) {
    const double start = Microseconds();
    game.test.Tick(kStep);
    const double between = Microseconds();
    game.control->ProcessPlayerInput(kStep, game.test.world().IsPaused());
    frames.push_back(between - start);
    inputs.push_back(Microseconds() - between);
  }
  const double frame = Median(frames);
  const double input = Median(inputs);
  state.counters["frame_us"] = frame;
  state.counters["input_us"] = input;
  state.counters["input_share_percent"] = frame > 0.0 ? 100.0 * input / frame : 0.0;
}
BENCHMARK(BM_HubIdleFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

// The same hub's input step alone, run back to back after the start-up frames: the part of the
// frame above with no clock read around it, for a profile or a closer comparison of two builds.
void BM_HubIdleInputStep(benchmark::State& state) {
  LocalControlWorldIn<TestWorld> game{LocalPlayerControl::StaticClass(), u"Start"};
  if (game.test.loadedActors <= 0 || !game.control) {
    state.SkipWithError("the hub level did not load");
    return;
  }
  game.BeginPlay();
  game.test.Tick(kStep, 60);
  const bool paused = game.test.world().IsPaused();
  for (auto _ : state) game.control->ProcessPlayerInput(kStep, paused);
}
BENCHMARK(BM_HubIdleInputStep)->Unit(benchmark::kNanosecond);

}  // namespace
