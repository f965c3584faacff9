/*
 * Copies and tears down state entries and supplies the do-nothing action for states without enter
 * or exit.
 */
#include "game/state/StateMachineEntry.h"

void CopyStateMachineEntry(StateMachineEntry& destination, const StateMachineEntry& source) {
  // Assigning a callable frees the old one, so an entry copied onto itself is left alone.
  if (&destination == &source) return;
  destination.Name = source.Name;
  destination.FirstFlag = source.FirstFlag;
  destination.Value = source.Value;
  destination.SecondFlag = source.SecondFlag;
  destination.Tick = source.Tick;
  destination.Enter = source.Enter;
  destination.Exit = source.Exit;
}

void DestroyTripleCallableRecord(StateMachineEntry& entry) {
  entry.Exit.Destroy();
  entry.Enter.Destroy();
  entry.Tick.Destroy();
}

void EmptyNameAction(NameValue) {}
