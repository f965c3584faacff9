// The game actors at scale: 300 actors with state components and the player's character walking
// among them, together with 500 actors whose per-frame updates run (toggles counting down and
// moving their parts, piston bumpers, turning hazards), for 600 fixed steps.
#include <benchmark/benchmark.h>

#include "game/characters/PlayerCharacterPlain.h"
#include "game/framework/GameActorHazards.h"
#include "game/framework/GameActorKinds.h"
#include "runtime/object/WeakObjectPtr.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

void BM_ThreeHundredStateActorsAndFiveHundredTickingActors600Steps(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      LocalControlWorldIn<PhysicsTestLevel> w;
      w.test.AddFloor(0.0f);
      auto* player = w.test.SpawnAt<PlayerCharacterPlain>(Vector3(-1500.0f, 0.0f, 100.0f));
      w.control->Possess(player);
      for (int i = 0; i < 300; ++i)  // a 30 x 10 grid along the walk
        w.test.SpawnAt<RootedStateActor>(Vector3(-1500.0f + (i % 30) * 100.0f, -450.0f + (i / 30) * 100.0f, 60.0f));
      std::vector<WeakObjectPtr<ToggleActor>> toggles;
      for (int i = 0; i < 500; ++i) {
        const Vector3 at(-2500.0f + (i % 50) * 100.0f, 1000.0f + (i / 50) * 100.0f, 60.0f);
        switch (i % 3) {
          case 0: toggles.emplace_back(w.test.SpawnAt<ToggleActor>(at)); break;
          case 1: w.test.SpawnAt<PistonBumper>(at); break;
          default: {
            auto* turner = w.test.SpawnAt<TurningHazardA>(at);
            turner->HazardActive = true;
          }
        }
      }
      w.BeginPlay();
      state.ResumeTiming();
      for (int frame = 0; frame < 600; ++frame) {
        player->AddOffset(Vector3(5.0f, 0.0f, 0.0f), false, nullptr, true);
        if (frame % 60 == 0)
          for (const WeakObjectPtr<ToggleActor>& toggle : toggles)
            if (toggle) toggle->Toggle(nullptr);
        w.test.Tick(1.0f / 60.0f);
      }
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ThreeHundredStateActorsAndFiveHundredTickingActors600Steps)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
