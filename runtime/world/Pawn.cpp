/*
 * Ties an actor to the controller that drives it. The assign and remove hooks set and clear one
 * weak reference, which the view, input and is-controlled queries read. For a player's control the
 * assign hook also prepares the pawn's input component and pushes it on that control's input
 * stack, and the remove hook pops it. Play start may ask the installed maker for a controller;
 * play end releases the one held.
 */
#include "runtime/world/Pawn.h"

#include "runtime/reflect/Describe.h"

#include "runtime/world/InputComponent.h"
#include "runtime/world/Controller.h"
#include "runtime/world/PlayerControl.h"

GW_DESCRIBE_CLASS(Pawn, d) {
  d.Member("EyeHeight", &Pawn::eyeHeight)
      .Member("AutoPossessAi", &Pawn::autoPossessAi)
      .Member("AiControllerClass", &Pawn::aiControllerClass);
}

namespace {
Pawn::DefaultControllerMaker gDefaultControllerMaker = nullptr;
}  // namespace

void Pawn::SetDefaultControllerMaker(DefaultControllerMaker maker) { gDefaultControllerMaker = maker; }

Controller* Pawn::SpawnDefaultController() {
  if (GetController() || IsPendingKill() || !gDefaultControllerMaker) return nullptr;
  return gDefaultControllerMaker(*this);
}

void Pawn::OnStartPlay() {
  Actor::OnStartPlay();
  if (autoPossessAi != 0 && !GetController()) SpawnDefaultController();
}

Controller* Pawn::GetController() const { return controller_.GetAs<Controller>(); }

bool Pawn::IsPlayerControlled() const {
  const Controller* controller = GetController();
  return controller && controller->IsPlayerControl();
}

Rotation Pawn::GetViewRotation() const {
  if (const Controller* controller = GetController()) return controller->GetControlRotation();
  return GetRotation();
}

Transform Pawn::GetViewPointTransform() const { return Transform(GetViewRotation(), GetEyeLocation()); }

float Pawn::ReadInputAxis(NameValue axis) const {
  const auto* control = CastObject<PlayerControl>(GetController());
  return control ? control->GetInputAxisValue(axis) : 0.0f;
}

void Pawn::OnControllerAssigned(Controller* controller) {
  controller_.Set(controller);
  auto* control = CastObject<PlayerControl>(controller);
  if (!control) return;
  if (!inputComponent_) {
    inputComponent_ = CreateComponent<InputComponent>(NameValue("PawnInputComponent"));
    inputComponent_->RegisterComponent();
  }
  // The component is kept from one possession to the next, so the old bindings go first; otherwise
  // each new player would add a second set.
  inputComponent_->ClearBindings();
  SetUpPlayerInput(inputComponent_);
  control->PushInputComponent(inputComponent_);
}

void Pawn::OnControllerRemoved() {
  // A controller that is already being destroyed must still give the component back, so the
  // reference is read in the way that answers for it.
  if (auto* control = CastObject<PlayerControl>(controller_.GetEvenIfDestroying()); control && inputComponent_)
    control->PopInputComponent(inputComponent_);
  controller_.Reset();
}

void Pawn::OnEndPlay(EndPlayReason reason) {
  if (Controller* controller = GetController()) controller->Release();
  Actor::OnEndPlay(reason);
}
