#include "game/characters/PlayerCharacterBase.h"

#include <functional>
#include <utility>

#include "runtime/input/InputBindingFlags.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/InputComponent.h"
#include "runtime/world/PlayerControl.h"

void PlayerCharacterBase::SetUpPlayerInput(InputComponent* input) {
  GameCharacter::SetUpPlayerInput(input);
  if (!input) return;
  input->BindAxisForObject(NameValue("MoveForward"), this, [this](float value) { MoveAlongView(value, false); });
  input->BindAxisForObject(NameValue("MoveRight"), this, [this](float value) { MoveAlongView(value, true); });
  input->BindAxisForObject(NameValue("Turn"), this, [this](float value) {
    if (auto* control = CastObject<PlayerControl>(GetController()); control && value != 0.0f) control->AddYawInput(value);
  });
  input->BindAxisForObject(NameValue("LookUp"), this, [this](float value) {
    if (auto* control = CastObject<PlayerControl>(GetController()); control && value != 0.0f) control->AddPitchInput(value);
  });
  // The actions never consume: the control's trace of every action still hears them.
  auto action = [&](const char* name, InputEvent event, std::function<void()> handler) {
    if (InputActionBinding* binding = input->BindActionForObject(NameValue(name), event, this, std::move(handler)))
      binding->flags &= ~InputBindingFlag::kConsumeInput;
  };
  action("Jump", InputEvent::Pressed, [this] {
    if (IsAlive()) Jump();
  });
  action("Run", InputEvent::Pressed, [this] { SetWalkSpeed(DefaultWalkSpeed * RunSpeedFactor); });
  action("Run", InputEvent::Released, [this] { SetWalkSpeed(DefaultWalkSpeed); });
}

void PlayerCharacterBase::MoveAlongView(float value, bool sideways) {
  Controller* controller = GetController();
  if (value == 0.0f || !controller || !IsAlive()) return;
  // Level ground: only the yaw of the view steers.
  const Rotation yaw{0.0f, controller->GetControlRotation().yaw, 0.0f};
  AddMovementInput(sideways ? yaw.GetRightVector() : yaw.GetForwardVector(), value);
}

GW_DESCRIBE_CLASS(PlayerCharacterBase, d) {
  d.Member("Frozen", &PlayerCharacterBase::Frozen)
      .Member("CalmSpeed", &PlayerCharacterBase::CalmSpeed)
      .Member("AlertSpeed", &PlayerCharacterBase::AlertSpeed)
      .Member("RunSpeedFactor", &PlayerCharacterBase::RunSpeedFactor);
  d.Event(PlayerCharacterBase::AlertBegins).Event(PlayerCharacterBase::AlertEnds).Event(PlayerCharacterBase::TargetAcquired);
}
