// GameCharacter's part of the player's input: the bindings every character makes when a player's
// control takes it, and the handlers of move, look and turn.
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "game/central/CentralAccess.h"
#include "game/characters/CharacterMotionComponent.h"
#include "game/characters/GameCharacter.h"
#include "game/state/SaveFlagTable.h"
#include "runtime/input/InputBindingFlags.h"
#include "runtime/world/InputComponent.h"
#include "runtime/world/PhysicsVolume.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/RoundVolume.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/World.h"

namespace {
// The unit vector of (x, y), or zero below the smallest length.
void Normalise2D(float& x, float& y) {
  const float lengthSquared = x * x + y * y;
  if (lengthSquared < 1e-8f) {
    x = y = 0.0f;
    return;
  }
  const float scale = 1.0f / std::sqrt(lengthSquared);
  x *= scale;
  y *= scale;
}

void MarkHint(ObjectBase* context, int32_t option) {
  if (!GetProgressHintFlag(context)) SetSaveByteOption(context, option);
}
}  // namespace

void GameCharacter::SetUpPlayerInput(InputComponent* input) {
  Character::SetUpPlayerInput(input);
  if (!input) return;
  auto action = [&](const char* name, InputEvent event, std::function<void()> handler) {
    if (InputActionBinding* binding = input->BindActionForObject(NameValue(name), event, this, std::move(handler)))
      binding->flags &= ~InputBindingFlag::kConsumeInput;
  };
  action("Grab", InputEvent::Pressed, [this] { OnGrabPressed(2); });
  action("Grab", InputEvent::Released, [this] { OnGrabReleased(2); });
  if (!WorldRulesIsRunRules(this)) action("GiveUp", InputEvent::Released, [this] { OnDefeated(); });
  input->BindAxisForObject(NameValue("MoveForward"), this, [this](float value) { MoveForwardAxis(value); });
  input->BindAxisForObject(NameValue("MoveRight"), this, [this](float value) { MoveRightAxis(value); });
  input->BindAxisForObject(NameValue("Turn"), this, [this](float value) { AddTurnInput(value); });
  input->BindAxisForObject(NameValue("LookUp"), this, [this](float value) { AddLookUpInput(value); });
  input->BindAxisForObject(NameValue("LookUpRate"), this, [this](float value) { LookUpRateAxis(value); });
}

namespace {
// The surface mode's share of the move axes: with the cached motion component on a surface and the
// character under local control, a non-zero value switches the component to its custom mode (6)
// and the value (scaled) is stored in the slot; true when the axis ends there.
bool TakeSurfaceInput(GameCharacter& character, float value, float CharacterMotionComponent::*slot) {
  // The cheap tests first: the move axes run every frame, mostly off the surface.
  if (!character.IsLocallyControlled || !GetMotionFlag(&character)) return false;
  CharacterMotionComponent* motion = character.GetCachedMotionComponent();
  if (!motion) return false;
  if (value != 0.0f) motion->SetMovementMode(MovementMode::Custom, 0);
  motion->*slot = value * CharacterTuning::SurfaceInputScale;
  return true;
}
}  // namespace

void GameCharacter::MoveForwardAxis(float value) {
  if (value != 0.0f) MarkHint(this, 2);
  if (TakeSurfaceInput(*this, value, &CharacterMotionComponent::SurfaceForwardInput)) return;
  if (value == 0.0f) return;
  const CharacterMovementComponent* motion = GetCharacterMovement();
  const Rotation view = GetViewRotation();
  if (motion && motion->GetMovementMode() != MovementMode::Walking) {
    AddMoveInput(view.GetForwardVector(), value, false);
    return;
  }
  // Walking goes along the body's facing (which turns with the control's yaw).
  const PlacedComponent* root = GetRootComponent();
  AddMoveInput(root ? root->GetForwardVector() : Vector3(1.0f, 0.0f, 0.0f), value, false);
}

void GameCharacter::MoveRightAxis(float value) {
  if (value != 0.0f) MarkHint(this, 2);
  if (InputGateD) return;
  if (TakeSurfaceInput(*this, value, &CharacterMotionComponent::SurfaceRightInput)) return;
  if (value == 0.0f) return;
  const PlacedComponent* root = GetRootComponent();
  AddMoveInput(root ? root->GetRightVector() : Vector3(0.0f, 1.0f, 0.0f), value, false);
}

void GameCharacter::LookUpRateAxis(float value) {
  if (LookInputBlocked) return;
  const World* world = GetWorld();
  AddLookUpInput(value * LookUpRate * (world ? static_cast<float>(world->GetDeltaSeconds()) : 0.0f));
}

void GameCharacter::AddLookUpInput(float value) {
  using namespace CharacterTuning;
  if (PoseLocked) value = 0.0f;
  if (LookInputBlocked) return;
  // The axis runs every frame, mostly at rest: a still stick needs no session options (the
  // factors are finite, so they leave a zero as it is).
  if (value != 0.0f) {
    ProgramContext* session = AsProgramContext(ProgramSession.Get());
    if (GetSessionInvertOption(session)) value = -value;
    if (IsLocallyControlled && session) value *= GetSpeedScaled();
  }
  if (CharacterMotionComponent* motion = GetCachedMotionComponent(); motion && IsLocallyControlled) {
    if (motion->SurfaceModeActive) {
      if (motion->MovedShape)
        motion->PlacedRotation[0] = std::clamp(motion->PlacedRotation[0] - value, SurfacePitchMin, SurfacePitchMax);
      return;
    }
    motion->PlacedRotation[0] = GetViewRotation().pitch;
  }
  if (value == 0.0f) return;
  if (auto* control = CastObject<PlayerControl>(GetController())) control->AddPitchInput(value);
}

void GameCharacter::AddTurnInput(float value) {
  using namespace CharacterTuning;
  if (PoseLocked) value = 0.0f;
  if (TurnInputBlocked) return;
  if (value != 0.0f && IsLocallyControlled && ProgramSession) value *= GetSpeedScaled();
  if (CharacterMotionComponent* motion = GetCachedMotionComponent(); motion && IsLocallyControlled) {
    motion->PlacedRotation[1] = value;
    if (motion->SurfaceModeActive) return;
  }
  if (IsDisabled) {
    // The view stays within a window of the body: turning further out is dropped, back is kept.
    const float body = GetRootComponent() ? GetRootComponent()->GetWorldRotation().yaw : 0.0f;
    const float view = ViewComponent ? ViewComponent->GetWorldRotation().yaw : body;
    const float d = Rotation::NormalizeAxis(body - (view + value));
    if ((d >= DisabledYawMax && value < 0.0f) || (d <= DisabledYawMin && value > 0.0f)) return;
  }
  if (value == 0.0f) return;
  if (auto* control = CastObject<PlayerControl>(GetController())) control->AddYawInput(value);
}

void GameCharacter::AddMoveInput(const Vector3& direction, float scale, bool force) {
  Vector3 way = direction;
  const CharacterMovementComponent* motion = GetCharacterMovement();
  if (motion && motion->GetMovementMode() == MovementMode::Swimming && scale * way.z > 1e-4f) {
    // At the water's surface a swimmer does not rise out of it.
    const PhysicsVolume* volume = motion->GetPhysicsVolume();
    const BoxVolume* box = volume ? volume->GetVolumeBox() : nullptr;
    const Vector3 head =
        (ViewComponent ? ViewComponent->GetWorldLocation() : GetLocation()) + Vector3::Up() * CharacterTuning::SwimSurfaceHead;
    if (box) {
      const Vector3 centre = box->GetWorldLocation();
      const Vector3 extent = box->GetScaledBoxExtent();
      if (std::abs(head.x - centre.x) > extent.x || std::abs(head.y - centre.y) > extent.y ||
          std::abs(head.z - centre.z) > extent.z)
        way.z = 0.0f;
    }
  }
  AddMovementInput(way, scale, force);
}

void GameCharacter::RiseAxis(float value) {
  const CharacterMovementComponent* motion = GetCharacterMovement();
  if (value != 0.0f && motion && motion->IsMovingOnGround()) AddMovementInput(Vector3::Up(), value);
}

void GameCharacter::JumpAction() {
  const CharacterMovementComponent* motion = GetCharacterMovement();
  if (motion && motion->IsFalling()) return;
  if (ScriptFlagE && motion && motion->IsMovingOnGround()) {
    if (!InputGateA) return;
    float r = ReadInputAxis(NameValue("MoveRight"));
    float f = ReadInputAxis(NameValue("MoveForward"));
    float x = r;
    float y = f;
    Normalise2D(x, y);
    if (y <= CharacterTuning::DirectionalJumpForward && (r != 0.0f || f != 0.0f)) {
      DirectionalJumpRequested.Raise(this, std::abs(f) < std::abs(r) ? (r > 0.0f ? 1 : 0) : 2);
      return;
    }
    Jump();
    return;
  }
  MarkHint(this, 1);
  Jump();
}
