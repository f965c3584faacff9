#pragma once
// The decision logic of the computer-controlled creature, run natively by its controller's logic
// component every frame (in place of the animation script the creature was made for). The rules,
// in order:
//   1. A creature that is dead decides nothing.
//   2. The charge runs on the creature's state machine: aiming (1) is the creature's own; poised
//      (2) for PoiseTime it charges (3); the charge's own update ends it; after a miss (4, 6) it
//      rests for RecoverTime and is free (0) again; a charge or a poised creature that reached the
//      target (5) plays the attack's sequence (steps 1, 3, 4 and 6, AttackStepTimes apart: the
//      window opens and closes, and the end kills the target and starts the cool-down), then it
//      is free. An aim that does not settle in AimTimeout ends the charge (6). A state the logic
//      does not know (7 and up) is left alone.
//   3. Free, while a leap is in flight: nothing. Leaps come at most one per LeapInterval.
//   4. Free and stuck on its way for StuckLeapTime: it leaps onto the surface the controller
//      chooses (ChooseSurfaceLeapTransform, then LeapToSurface), when one is found.
//   5. Free: when CanActOnTarget holds, the target is in sight and within ChargeRange, it begins
//      a charge at the target's location. Beyond ChargeRange it leaps at the target when
//      TryLeapAtTarget finds a landing point along the way to it: a surface leap (LeapToSurface)
//      to that point, facing the target, pursuing it; the leap's end tells a character it
//      reached. Otherwise it chases (ChaseTarget), a target beyond the leash sending it back
//      into the leash (ReturnToLeash) instead.
//   6. Otherwise it follows its patrol route when it has one, else it wanders (UpdateWander).
#include <cstdint>

class CharacterAiController;

namespace AiDriverTuning {
// All ours.
constexpr float ChargeRange = 600.0f;
constexpr float PoiseTime = 0.25f;
constexpr float RecoverTime = 0.5f;
constexpr float AimTimeout = 3.0f;
constexpr float AttackStepTimes[4] = {0.0f, 0.2f, 0.4f, 0.6f};  // steps 1, 3, 4, 6
constexpr float LeapInterval = 4.0f;
constexpr float StuckLeapTime = 2.0f;
}  // namespace AiDriverTuning

// One frame of the rules above.
void RunCharacterAiDecisions(CharacterAiController& controller, float deltaSeconds);
// Gives the controller's logic component the driver and starts it; false without one.
bool InstallCharacterAiDecisionDriver(CharacterAiController& controller);
// The attack's resolution at once: the attacking flag is set while it runs and cleared after; a
// closed attack window means the blow lands (cool-down, then the kill).
void ResolveAttack(CharacterAiController& controller);
