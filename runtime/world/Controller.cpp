#include "runtime/world/Controller.h"

#include "runtime/reflect/Describe.h"

#include "runtime/world/Pawn.h"

GW_DESCRIBE_CLASS(Controller, d) { (void)d; }

Controller::Controller() {
  // Controllers keep working while the world is paused (the player needs the pause menu).
  primaryTick.canEverTick = true;
  primaryTick.tickEvenWhenPaused = true;
}

Pawn* Controller::GetPawn() const { return pawn_.GetAs<Pawn>(); }

bool Controller::Possess(Pawn* pawn) {
  if (!pawn || pawn->IsPendingKill() || pawn->GetWorld() != GetWorld() || IsPendingKill()) return false;
  if (GetPawn() == pawn) return true;
  Release();
  if (Controller* previous = pawn->GetController()) previous->Release();
  pawn_.Set(pawn);
  pawn->OnControllerAssigned(this);
  SetControlRotation(pawn->GetRotation());
  OnPossess(pawn);
  return true;
}

void Controller::Release() {
  // A pawn being destroyed is still let go properly.
  auto* pawn = static_cast<Pawn*>(pawn_.GetEvenIfDestroying());
  if (!pawn) {
    pawn_.Reset();
    return;
  }
  pawn->OnControllerRemoved();
  pawn_.Reset();
  OnRelease(pawn);
}

void Controller::OnEndPlay(EndPlayReason reason) {
  Release();
  Actor::OnEndPlay(reason);
}
