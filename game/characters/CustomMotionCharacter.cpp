#include "game/characters/CustomMotionCharacter.h"

#include <algorithm>

#include "game/characters/AiWandering.h"
#include "game/characters/CharacterAnimationLogic.h"
#include "game/characters/CustomMotionComponent.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(CustomMotionCharacter, d) {
  d.Member("CustomRangeA", &CustomMotionCharacter::CustomRangeA)
      .Member("CustomRangeB", &CustomMotionCharacter::CustomRangeB)
      .Member("CarryEnabled", &CustomMotionCharacter::CarryEnabled);
  d.Function("GetLookPoint", &CustomMotionCharacter::GetLookPoint);
  d.Function("GetLeashFraction", &CustomMotionCharacter::GetLeashFraction);
}

CustomMotionCharacter::CustomMotionCharacter()
    : GameCharacter(UseCharacterMotionComponent(CustomMotionComponent::StaticClass())) {
  CharacterKind = 3;
  MovementStatActive = false;
}

CustomMotionComponent* CustomMotionCharacter::GetCachedCustomMotionComponent() {
  if (CustomMotionComponent* cached = cachedCustomMotion_.Get()) return cached;
  auto* motion = CastObject<CustomMotionComponent>(GetCharacterMovement());
  cachedCustomMotion_ = motion;
  return motion;
}

Vector3 CustomMotionCharacter::GetLookPoint() const {
  if (IsLocallyControlled) return AiLocationOf(this) + GetForwardVector() * LookDistance;
  return LookPoint;
}

float CustomMotionCharacter::GetLeashFraction() const {
  if (CustomRangeA <= 0.0f) return 0.0f;
  return std::clamp(1.0f - LeashDistance / CustomRangeA, 0.0f, 1.0f);
}

void CustomMotionCharacter::OnStartPlay() {
  GameCharacter::OnStartPlay();
  PlayStartLocation = AiLocationOf(this);
}

void CustomMotionCharacter::OnControllerAssigned(Controller* controller) {
  GameCharacter::OnControllerAssigned(controller);
  if (CustomMotionComponent* motion = GetCachedCustomMotionComponent()) motion->NotPlayer = !IsLocallyControlled;
  ControlStartLocation = AiLocationOf(this);
}

namespace {
void RaiseNamed(GameCharacter* character, const char* name) {
  if (CharacterAnimationLogic* logic = character ? GetAnimationLogic(character) : nullptr)
    CharacterAnimationLogic::RaiseAnimationLogicNamedEvent.Raise(logic, NameValue(name), character);
}
}  // namespace

// The event names are ours.
void CustomMotionCharacter::RaiseAnimationEventA(GameCharacter* character) { RaiseNamed(character, "PackRecover"); }
void CustomMotionCharacter::RaiseAnimationEventB(GameCharacter* character) { RaiseNamed(character, "PackPrepare"); }
void CustomMotionCharacter::RaiseAnimationEventC(GameCharacter* character) { RaiseNamed(character, "PackDash"); }
