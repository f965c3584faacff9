#pragma once
// The decision logic of the computer-controlled creature, run natively by its controller's logic
// component every frame. The rules, in order:
//   1. A creature that is dead, or in the middle of an attack, decides nothing.
//   2. When UpdateCanAttack holds (alive, CanActOnTarget, the target in sight and nearer than the
//      attack range), it attacks: it stops, and the attack resolves at once (ResolveAttack): with
//      the attack window closed the target is killed and the cool-down starts.
//   3. Otherwise, when CanActOnTarget holds, it chases (ChaseTarget); a target beyond the leash
//      sends it back into the leash (ReturnToLeash) instead.
//   4. Otherwise it follows its patrol route when it has one, else it wanders (UpdateWander).
class CharacterAiController;

// One frame of the rules above.
void RunCharacterAiDecisions(CharacterAiController& controller);
// Gives the controller's logic component the driver and starts it; false without one.
bool InstallCharacterAiDecisionDriver(CharacterAiController& controller);
// The attack's resolution: the attacking flag is set while it runs and cleared after; a closed
// attack window means the blow lands (cool-down, then the kill).
void ResolveAttack(CharacterAiController& controller);
