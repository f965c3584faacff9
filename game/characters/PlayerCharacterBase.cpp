/*
 * Runs a player-side character: input handlers set requests and states, and TickAlive turns them
 * into stamina and breath changes, noise, sounds and damage. OnStartPlay has to come before
 * footsteps and overlays, because it builds the surface lookup and creates the overlay handles. A
 * charge is begun by StartCharge, grown by TickAlive and ended by a release, a cancel or being
 * held. The level of the hold overlay is shared: it delays the next breath hold, softens
 * footsteps, narrows the view angle and feeds the loop sound. Footsteps, climbing and view probes
 * work from physics traces, and sensed actors are passed on to an NPC controller.
 */
#include "game/characters/PlayerCharacterBase.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <utility>

#include "game/central/CentralAccess.h"
#include "game/characters/CharacterAnimationLogic.h"
#include "game/characters/CharacterGeometry.h"
#include "game/characters/LinkableCharacter.h"
#include "game/characters/CharacterMotionComponent.h"
#include "game/characters/GameCharacterVariantD.h"
#include "game/characters/NpcControllerBase.h"
#include "game/characters/ObjectEntryAtTransform.h"
#include "game/characters/PerObjectEntryList.h"
#include "game/framework/HeldObjectComponent.h"
#include "game/framework/HoldableActor.h"
#include "game/state/SaveFlagTable.h"
#include "runtime/ai/SensingComponent.h"
#include "runtime/audio/AudioComponent.h"
#include "runtime/audio/SoundAsset.h"
#include "runtime/audio/SoundCalls.h"
#include "runtime/input/InputBindingFlags.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/CollisionChannel.h"
#include "runtime/world/CollisionShape.h"
#include "runtime/world/DamageEvent.h"
#include "runtime/world/DecalComponent.h"
#include "runtime/world/InputComponent.h"
#include "runtime/world/PhysicalMaterial.h"
#include "runtime/world/PhysicsVolume.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/RoundVolume.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/world/World.h"

// The current action is ended even without a movement component; only the two motion stops depend
// on one.
void PlayerCharacterBase::Halt() {
  StopCurrentAction();
  if (CharacterMovementComponent* motion = GetCharacterMovement()) {
    motion->StopActiveMovement();
    motion->StopMovementImmediately();
  }
}

// The base class gets the call even for a null input; the bindings here need a real one. Handlers
// capture this and are bound with it as their object.
void PlayerCharacterBase::SetUpPlayerInput(InputComponent* input) {
  GameCharacter::SetUpPlayerInput(input);
  if (!input) return;
  // The actions never consume but the charge's release: the control's trace of every action
  // still hears them.
  auto action = [&](const char* name, InputEvent event, bool consume, std::function<void()> handler) {
    // Binding can yield null, so the flag is touched only on a real binding. Clearing the consume
    // flag afterwards shows that a new binding is expected to carry it.
    if (InputActionBinding* binding = input->BindActionForObject(NameValue(name), event, this, std::move(handler));
        binding && !consume)
      binding->flags &= ~InputBindingFlag::kConsumeInput;
  };
  // restsAtZero: the handler changes nothing at a 0 after a 0 (its zero only undoes what a value
  // it was given did, and nothing else sets that), so the dispatch need not call it at rest.
  auto axis = [&](const char* name, std::function<void(float)> handler, bool restsAtZero = false) {
    InputAxisBinding* binding = input->BindAxisForObject(NameValue(name), this, std::move(handler));
    if (binding && restsAtZero) binding->flags |= InputBindingFlag::kRestsAtZero;
  };
  action("Charge", InputEvent::Pressed, false, [this] { StartCharge(); });
  action("Charge", InputEvent::Released, true, [this] { ReleaseCharge(); });
  action("Jump", InputEvent::Pressed, false, [this] {
    if (IsAlive()) TryClimbOrJump();
  });
  axis("RunAxis", [this](float value) { RunAxis(value); }, true);
  action("ToggleRun", InputEvent::Pressed, false, [this] { ToggleRunAction(); });
  axis("Rise", [this](float value) { RiseAxis(value); }, true);
  axis("RiseAlt", [this](float value) { RiseAxis(value); }, true);
  // The keyboard turns the view of a character that is neither disabled nor exempt.
  if (!IsDisabled && !IsNotExemptCharacter(this))
    axis("TurnKeys", [this](float value) {
      // The test around this binding is made once, when input is set up; a later change of
      // IsDisabled neither adds nor removes it. The control is looked up at each call, so a change
      // of controller is followed.
      if (value == 0.0f) return;
      if (auto* control = CastObject<PlayerControl>(GetController())) control->AddYawInput(value);
    }, true);
  axis("HurtLoop", [this](float value) { SetHurtLoopActive(value); }, true);
  axis("HoldBreath", [this](float value) { OnBreathHoldInput(value); }, true);
  // The speed is worked out from DefaultWalkSpeed, not from the current speed, so repeated presses
  // do not compound: with 400 and a factor of 1.5 each press gives 600. The release restores the
  // default even if the press was refused.
  action("Run", InputEvent::Pressed, false, [this] {
    if (CanStartRunAction()) SetWalkSpeed(DefaultWalkSpeed * RunSpeedFactor);
  });
  action("Run", InputEvent::Released, false, [this] { SetWalkSpeed(DefaultWalkSpeed); });
}

// The surface lookup and overlays are made before the base class starts play, so whatever it sets
// off finds them in place.
void PlayerCharacterBase::OnStartPlay() {
  FootstepRecordMap.Empty();
  // The first record of a surface kind wins. Records with kinds 0, 3, 3 give the entries 0 to 0
  // and 3 to 1; the record at index 2 is not reached through the map.
  for (int32_t i = 0; i < FootstepRecords.Num(); ++i)
    if (!FootstepRecordMap.Contains(FootstepRecords[i].SurfaceKind)) FootstepRecordMap.Add(FootstepRecords[i].SurfaceKind, i);
  // With no repeats left, the first footstep may pick its record at once.
  FootstepRepeatsLeft = 0;
  HoldOverlay = CreateTimedCharacterHandle(HoldOverlayClass.Get(), ViewComponent, 0.0f);
  if (VolumeExitOverlayClass) VolumeExitOverlay = CreateTimedCharacterHandle(VolumeExitOverlayClass.Get(), ViewComponent, 0.0f);
  // The resting place of the view is kept because ApplyFreeLook adds its offset to this value;
  // adding it to the current location would make the offset pile up tick after tick.
  if (ViewComponent) ViewBaseLocation = ViewComponent->GetRelativeLocation();
  GameCharacter::OnStartPlay();
}

// Ours: the keyed meter the held breath adds up in.
NameValue PlayerCharacterBase::BreathHeldMeterName() { return NameValue("BreathHeld"); }

// Tests bit 0 of the volume's flags. Without a movement component or a volume the answer is false.
bool PlayerCharacterBase::IsInFlaggedVolume() const {
  const CharacterMovementComponent* motion = GetCharacterMovement();
  const PhysicsVolume* volume = motion ? motion->GetPhysicsVolume() : nullptr;
  return volume && (volume->volumeFlags & 1u);
}

// A maximum of 0 gives 0 instead of a division by zero. 30 of 120 gives 0.25.
float PlayerCharacterBase::GetStaminaFraction() const { return StaminaMaximum != 0.0f ? Stamina / StaminaMaximum : 0.0f; }
float PlayerCharacterBase::GetBreathFraction() const { return BreathMaximum != 0.0f ? Breath / BreathMaximum : 0.0f; }

// Order matters here: the base tick and the damage for empty breath can both end the character, so
// life is tested again after each. The breath hold is updated before the meters, so a hold that
// starts now already drains in this tick.
void PlayerCharacterBase::TickAlive(float dt) {
  using namespace PlayerBaseTuning;
  if (!IsAlive()) return;
  GameCharacter::TickAlive(dt);
  if (!IsAlive()) return;
  LaunchFromVisitorBase();
  if (IsCharging) {
    // Growth is linear in time and stops at ChargeMaximum, so holding the button longer than
    // needed changes nothing. The animation gets the level rescaled by GetHoldLevelOfCharge rather
    // than the raw value.
    ChargeLevel = std::min(ChargeLevel + dt * ChargeRate, ChargeMaximum);
    if (auto* logic = CastObject<CharacterAnimationLogic>(GetMesh() ? GetMesh()->GetAnimationLogic() : nullptr))
      logic->HoldLevel = GetHoldLevelOfCharge();
    if (IsHeld) {
      IsCharging = 0;
    } else if (!IsControlledByActivePlayer() || ChargeTrackPlaying()) {
      CancelCharge();
    }
  }
  UpdateBreathHold(dt);

  const CharacterMovementComponent* motion = GetCharacterMovement();
  const Vector3 velocity = motion ? motion->velocity : Vector3::Zero();
  // Squares are compared to spare a root, and only the horizontal part counts, so a fast fall
  // alone is not taken for a sprint.
  const bool fast = velocity.x * velocity.x + velocity.y * velocity.y > SprintSpeedSquared;
  const bool inVolume = IsInFlaggedVolume();
  // Only the first branch that fits applies in a tick, so drains do not add up and the meters
  // refill only when none of them fits. A character that ignores the volume's breath falls through
  // to the later branches even inside one.
  if (inVolume && !IgnoresVolumeBreath) {
    Breath -= (RunInputHeld && fast ? BreathDrainRateSprinting : BreathDrainRate) * dt * BreathDrainScale;
  } else if (AlternateMovement) {
    Stamina -= dt * StaminaDrainRateAlternate * StaminaDrainScale;
  } else if (IsHoldingBreath) {
    Breath -= dt * BreathDrainRateHolding * BreathDrainScale;
    // Adds up the length of the hold, which UpdateBreathHold reports and sets back to 0 when the
    // hold ends.
    BreathHeldTime += dt;
  } else if (RunInputHeld && fast && motion && motion->GetMovementMode() != MovementMode::Falling) {
    Stamina -= dt * StaminaDrainRateSprinting * StaminaDrainScale;
  } else {
    Stamina += StaminaMaximum * RegenerationRate * dt * StaminaRegenRate;
    Breath += BreathMaximum * RegenerationRate * dt * BreathRegenRate;
    // At low health the refill stops at a share of the maximum, and a meter already above that
    // share is pulled down to it at once. A MaxHealth of 0 takes the low cap, which also avoids
    // the division.
    const float cap = MaxHealth > 0.0f && Health / MaxHealth > RegenerationThreshold ? 1.0f : LowHealthCap;
    Stamina = std::min(Stamina, StaminaMaximum * cap);
    Breath = std::min(Breath, BreathMaximum * cap);
  }
  // This comes after the drains, so it undoes them, and before the tests for empty meters, so with
  // positive maxima those do not fire.
  if (KeepMetersFullByController || KeepMetersFull || IsDisabled) {
    Stamina = StaminaMaximum;
    Breath = BreathMaximum;
  }
  // Either meter running out is enough. The hold itself has already been updated in this tick;
  // dropping the request resets its timer, and the next UpdateBreathHold ends it.
  if (Stamina <= 0.0f || Breath <= 0.0f) {
    BreathHoldRequested = 0;
    RunInputHeld = false;
    SetInteractionActive(false);
  }
  // Breath is put back to 0, so the overshoot of a drain does not carry on. In a flagged volume
  // the blow is a share of MaxHealth and is not scaled by dt; with 200 health and a share of 0.1
  // it asks for 20. The volume is named as the cause.
  if (Breath < BreathEmptyThreshold) {
    Breath = 0.0f;
    if (inVolume) {
      TakeDamage(MaxHealth * BreathEmptyDamage, DamageEvent{}, GetController(), motion ? motion->GetPhysicsVolume() : nullptr);
      if (!IsAlive()) return;
    }
  }
  if (!HasActorFlagBit(0)) ReportMovementNoise();
  // OnVolumeChanged puts this overlay at 1 on leaving a flagged volume, and it fades from there.
  // LowHealthCap doubles as the fade rate per second, so changing it for the meters changes the
  // fade too.
  if (TimedCharacterHandle* exit = VolumeExitOverlay.Get(); exit && exit->Level >= 0.0f)
    SetClampedLevel(exit, exit->Level - dt * LowHealthCap);
  ApplyFreeLook();
}

// Turns the view by FreeLookRotation and places it at its resting location plus the offset. When
// all three angles are whole turns, such as 0 or 360, it returns early and leaves the view's
// transform untouched.
void PlayerCharacterBase::ApplyFreeLook() {
  ViewPointComponent* view = ViewComponent;
  if (!view) return;
  auto wholeTurns = [](float angle) { return std::fmod(angle, 360.0f) == 0.0f; };
  // A reference, so the limits below are written back to the member. Otherwise the stored angle
  // could grow past the limit and would have to be turned all the way back before the view moved.
  Rotation& r = FreeLookRotation;
  if (wholeTurns(r.pitch) && wholeTurns(r.yaw) && wholeTurns(r.roll)) return;
  const float pitchLimit = GetFreeLookLimit();
  const float yawLimit = GetFreeLookYawLimit();
  // The sign is kept: with a limit of 60, a pitch of 75 becomes 60 and -75 becomes -60. Roll has
  // no limit here.
  if (std::abs(r.pitch) > pitchLimit) r.pitch = r.pitch > 0.0f ? pitchLimit : -pitchLimit;
  if (std::abs(r.yaw) > yawLimit) r.yaw = r.yaw > 0.0f ? yawLimit : -yawLimit;
  view->SetRelativeTransform(Transform(r.ToQuaternion(), ViewBaseLocation + FreeLookOffset, Vector3::One()));
}

// Answers true only if all four lines from the view point hit something; the first free one
// settles it as false. A running hurt loop, a charge, a missing physics scene, or a linked object
// with kind 1 also gives false.
bool PlayerCharacterBase::AreAllViewProbesBlocked(uint8_t kind) const {
  using namespace PlayerBaseTuning;
  if ((LinkedObject && kind == 1) || HurtLoop.hurtLoopActive || IsCharging) return false;
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  if (!scene) return false;
  const PlacedComponent* root = GetRootComponent();
  const Vector3 forward = root ? root->GetForwardVector() : Vector3::Forward();
  const Vector3 up = root ? root->GetUpVector() : Vector3::Up();
  const Vector3 right = root ? root->GetRightVector() : Vector3::Right();
  const Vector3 from = GetViewPointLocation();
  const TraceQueryParams params = CharacterQueryParams(this);
  for (int i = 0; i < 4; ++i) {
    // The four lines share their start and differ only at the far end, so they spread with
    // distance.
    const Vector3 to = from + forward * ViewProbeLength + up * ViewProbeUp[i] + right * ViewProbeRight[i];
    HitResult hit;
    if (!scene->LineTraceSingle(hit, from, to, CollisionChannel_Visibility, params) || !hit.blockingHit) return false;
  }
  return true;
}

// The extra conditions apply only to a disabled character; in both cases the base class has the
// last word.
bool PlayerCharacterBase::CanJump() const {
  if (IsDisabled) {
    const CharacterMovementComponent* motion = GetCharacterMovement();
    if (LinkedObject || IsHoldingBreath || BreathHoldRequested || RunInputHeld || InteractionActive || !motion ||
        !motion->IsActive())
      return false;
  }
  return GameCharacter::CanJump();
}

bool PlayerCharacterBase::CanUseActionNow() const {
  return GameCharacter::CanUseActionNow() && !HurtLoop.hurtLoopActive && !IsCharging && CharacterState == 0;
}

// Turns the request into a hold and back. The request time grows only while the button is down and
// no hurt loop runs; losing either sets it to 0, which ends a running hold in the same call.
void PlayerCharacterBase::UpdateBreathHold(float dt) {
  using namespace PlayerBaseTuning;
  BreathHoldRequestTime = BreathHoldRequested && !HurtLoop.hurtLoopActive ? BreathHoldRequestTime + dt : 0.0f;
  if (BreathHoldRequestTime > BreathHoldDelay) {
    // With too little breath the request stays pending, so the hold begins later if breath climbs
    // past the share while the button is still down. The share matters only for the start; a hold
    // already running goes on below it.
    if (Breath > BreathMaximum * BreathHoldMinimum && !IsHoldingBreath) {
      PlaySoundInSlot(BreathSoundSlot, HoldStartSound.Get(), true, true);
      IsHoldingBreath = 1;
    }
  } else if (IsHoldingBreath) {
    PlaySoundInSlot(BreathSoundSlot, HoldEndSound.Get(), true, true);
    IsHoldingBreath = 0;
    // Both reports read the held time, so they must come before it is set to 0.
    QueuePlatformStatValue(GetWorldHub(this), BreathHeldStatName(), BreathHeldTime);
    AddToKeyedMeter(this, BreathHeldMeterName(), BreathHeldTime);
    BreathHeldTime = 0.0f;
  }
  TimedCharacterHandle* overlay = HoldOverlay.Get();
  // The overlay rises and falls at the same rate: with a rate of 2, a dt of 0.1 moves it by 0.2
  // either way.
  if (overlay) SetClampedLevel(overlay, overlay->Level + (IsHoldingBreath ? dt : -dt) * HoldOverlayRate);
  // From here on it is about audible breathing, so a held breath makes neither noise for hearers
  // nor a periodic sound.
  if (IsHoldingBreath) return;
  // The character is named as the noise's maker: the hearers know whom they heard, and its own
  // sensing does not hear itself.
  ReportNoiseEvent(this, NoiseScale * BreathingNoiseLoudness, GetRootComponent() ? GetLocation() : Vector3::Zero(), this);
  PlayPeriodicBreathSound(dt);
}

// Counts a timer down and plays a breath when it is below 0. With the head in a flagged volume the
// timer keeps falling but nothing plays, so a breath comes in the first call after the head is
// out.
void PlayerCharacterBase::PlayPeriodicBreathSound(float dt) {
  using namespace PlayerBaseTuning;
  if (!BreathSoundLow) return;
  if (BreathSoundTimer < 0.0f && !IsHeadInFlaggedVolume()) {
    // The next wait is the minimum plus a random share of the spread: with a minimum of 3 and a
    // spread of 2 it lies between 3 and 5.
    BreathSoundTimer = static_cast<float>(std::rand()) * (BreathSoundSpread / static_cast<float>(RAND_MAX)) +
                       BreathSoundMinimum;
    PlaySoundInSlot(BreathSoundSlot, (MarkerCountdown > 0.0f ? BreathSoundHigh : BreathSoundLow).Get(), true, true);
    return;
  }
  const bool pressed = MarkerCountdown > 0.0f || Breath < BreathHoldMinimum || RunInputHeld;
  // Under strain the timer runs faster instead of being set anew, so a change takes effect within
  // the current wait. With a factor of 2, the remaining 4 seconds pass in 2.
  BreathSoundTimer -= dt * (pressed ? BreathSoundFastFactor : 1.0f);
}

void PlayerCharacterBase::ReportMovementNoise() {
  const World* world = GetWorld();
  const CharacterMovementComponent* motion = GetCharacterMovement();
  // A speed of 1 or less counts as standing still and makes no noise.
  if (!world || !motion || motion->velocity.LengthSquared() <= 1.0f) return;
  const float now = world->GetTimeSeconds();
  // LowHealthCap serves here as the shortest time in seconds between two reports. LastNoiseTime
  // changes only on a report, so skipped ticks do not extend the wait.
  if (now - LastNoiseTime <= PlayerBaseTuning::LowHealthCap) return;
  ReportNoiseEvent(this, (RunInputHeld ? SprintNoiseLoudness : MovementNoiseLoudness) * NoiseScale,
                   GetRootComponent() ? GetLocation() : Vector3::Zero(), this);
  LastNoiseTime = now;
}

// Standing on a visiting character, the player is thrown off along with its move.
void PlayerCharacterBase::LaunchFromVisitorBase() {
  const auto* motion = CastObject<CharacterMotionComponent>(GetCharacterMovement());
  const PlacedComponent* base = motion ? motion->GetMovementBase() : nullptr;
  // Only a base owned by a GameCharacterVariantD throws the player off; other moving bases leave
  // it standing.
  if (!base || !CastObject<GameCharacterVariantD>(base->GetOwnerActor())) return;
  LaunchCharacter(motion->GetBaseVelocity() * PlayerBaseTuning::BaseLaunchFactor, false, false);
}

// Ours: 16 characters, as the platform's statistic names are.
WideText PlayerCharacterBase::BreathHeldStatName() { return WideText(u"BreathHeldLength"); }

// Settles swimming, damage and the exit overlay on a change of volume. The old volume's state is
// read before CurrentVolume is overwritten; no previous volume counts as unflagged. Entering a
// flagged volume clears the overlay, and leaving one sets it to 1, from where TickAlive fades it.
void PlayerCharacterBase::OnVolumeChanged(PhysicsVolume* volume) {
  CharacterMovementComponent* motion = GetCharacterMovement();
  const bool flagged = volume && volume->IsFluid();
  const PhysicsVolume* previous = CurrentVolume.Get();
  const bool wasFlagged = previous && previous->IsFluid();
  CurrentVolume = volume;
  // Only a falling character is switched to swimming here; other movement modes are left alone.
  if (flagged && motion && motion->GetMovementMode() == MovementMode::Falling) motion->SetMovementMode(MovementMode::Swimming, 0);
  if (volume && volume->damagingClass) {
    OnDamagingVolumeEntered(volume);
    // The damage can destroy the character, and then the overlay must not be touched any more.
    if (IsPendingKill()) return;
  }
  // Between two flagged volumes (or two unflagged ones) the overlay stays as it is.
  if (TimedCharacterHandle* exit = VolumeExitOverlay.Get(); exit && flagged != wasFlagged)
    SetClampedLevel(exit, flagged ? 0.0f : 1.0f);
}

void PlayerCharacterBase::OnDamagingVolumeEntered(PhysicsVolume* volume) {
  DamageEvent event;
  event.damageTypeClass = volume->damagingClass;
  TakeDamage(volume->damageParameter, event, nullptr, volume);
}

// A character that is not locally controlled is put back to falling when it starts to swim, and
// the remaining steps are skipped for that change.
void PlayerCharacterBase::OnMovementModeChanged(MovementMode previousMode, uint8_t previousCustomMode) {
  GameCharacter::OnMovementModeChanged(previousMode, previousCustomMode);
  auto* motion = CastObject<CharacterMotionComponent>(GetCharacterMovement());
  const bool swimming = motion && motion->GetMovementMode() == MovementMode::Swimming;
  if (!IsLocallyControlled && swimming) {
    motion->SetMovementMode(MovementMode::Falling, 0);
    return;
  }
  if (previousMode == MovementMode::Swimming) UnCrouch();
  // Swimming drops a pending breath hold; OnBreathHoldInput refuses new ones in the same mode, so
  // the two must stay in step.
  if (swimming) BreathHoldRequested = 0;
}

// With an InteractionTarget set, the base class is not called at all: no health is lost and 0 is
// returned. The breath sound fades over half a second once the character is dead.
float PlayerCharacterBase::TakeDamage(float amount, const DamageEvent& event, Actor* instigatorController, Actor* causer) {
  const float taken = InteractionTarget ? 0.0f : GameCharacter::TakeDamage(amount, event, instigatorController, causer);
  if (!IsAlive() && BreathSoundSlot) BreathSoundSlot->FadeOut(0.5f, 0.0f);
  return taken;
}

// Works on changes, so a button kept down makes one request. Only a value of exactly 0 takes it
// back.
void PlayerCharacterBase::OnBreathHoldInput(float value) {
  if (!BreathHoldRequested && value > 0.0f) {
    const CharacterMovementComponent* motion = GetCharacterMovement();
    if (motion && motion->GetMovementMode() == MovementMode::Swimming) return;
    const TimedCharacterHandle* overlay = HoldOverlay.Get();
    // A new hold has to wait until the overlay of the last one has faded to nearly 0, which serves
    // as a pause between holds. Without an overlay handle no hold can be requested.
    if (!overlay || std::abs(overlay->Level) > PlayerBaseTuning::OverlayEpsilon) return;
    StopCurrentAction();
    BreathHoldRequested = 1;
  } else if (BreathHoldRequested && value == 0.0f) {
    BreathHoldRequested = 0;
  }
}

// Each scale is 1 minus the best upgrade found, and the higher flag of a pair outranks the lower.
// With neither flag 0 nor 1 set, breath still gets UpgradeScale0, while stamina without flags 6
// and 7 stays at 1. If b is 0.4 and the noise factor 0.5, breath drains at 0.6 and noise is scaled
// by 0.8.
void PlayerCharacterBase::ApplyUpgradeScales(bool flag) {
  using namespace PlayerBaseTuning;
  GameCharacter::SetDamageReductionFromSave(flag);
  if (!flag) {
    BreathDrainScale = StaminaDrainScale = NoiseScale = 1.0f;
    return;
  }
  const float b = GetSaveFlag(this, 1) ? UpgradeScale2 : GetSaveFlag(this, 0) ? UpgradeScale1 : UpgradeScale0;
  const float d = GetSaveFlag(this, 7) ? UpgradeScale2 : GetSaveFlag(this, 6) ? UpgradeScale1 : 0.0f;
  BreathDrainScale = 1.0f - b;
  StaminaDrainScale = 1.0f - d;
  NoiseScale = 1.0f - b * UpgradeNoiseFactor;
}

namespace {
// Tolerates a missing mesh or a logic of another class by returning null, but the character itself
// must not be null.
CharacterAnimationLogic* LogicOf(const Character* character) {
  SkeletalMeshComponent* mesh = character->GetMesh();
  return mesh ? CastObject<CharacterAnimationLogic>(mesh->GetAnimationLogic()) : nullptr;
}
}  // namespace

bool PlayerCharacterBase::ChargeTrackPlaying() const {
  const CharacterAnimationLogic* logic = LogicOf(this);
  return logic && logic->IsRuntimeTrackPlaying(NameValue(PlayerBaseTuning::ChargeBlockingTrack));
}

// Maps a charge from 1 to ChargeMaximum onto 0 to 1: with a maximum of 3, a level of 2 gives 0.5.
// A maximum of 1 leaves no span and gives 0.
float PlayerCharacterBase::GetHoldLevelOfCharge() const {
  const float span = ChargeMaximum - 1.0f;
  return span != 0.0f ? (ChargeLevel - 1.0f) / span : 0.0f;
}

void PlayerCharacterBase::StartCharge() {
  if (ChargeTrackPlaying()) return;
  // The held object's use test that also wants the holder's pose free: the one that lets an
  // unforced release (the charge's end) go through.
  const auto* holding = CastObject<HeldObjectComponent>(HeldObjects);
  if (!(holding && holding->CanUseHeldAlt()) && !LinkedObject) return;
  if (CharacterAnimationLogic* logic = LogicOf(this)) {
    // The level is cleared before the event goes out, so its listeners do not see the value of an
    // earlier charge.
    logic->HoldLevel = 0.0f;
    CharacterAnimationLogic::RaiseAnimationLogicNamedEvent.Raise(logic, NameValue(PlayerBaseTuning::ChargeStartedEvent), this);
  }
  IsCharging = 1;
}

namespace {
// The linked object when it is a LinkableCharacter: the link is cleared and the character handed
// back (ReleaseLink with cancelled); false when the link holds no such character.
bool ReleaseLinkable(WeakObjectPtr<ObjectBase>& link, bool cancelled) {
  auto* linked = CastObject<LinkableCharacter>(link.Get());
  if (!linked) return false;
  // The link is cleared before the character is released, so anything ReleaseLink sets off finds
  // the player already unlinked.
  link = nullptr;
  linked->ReleaseLink(cancelled);
  return true;
}
}  // namespace

// Does nothing without a running charge. A linked character is handed back as cancelled without an
// animation event; otherwise the animation is told and the held object stays where it is.
void PlayerCharacterBase::CancelCharge() {
  if (!IsCharging) return;
  if (ReleaseLinkable(LinkedObject, true)) {
    IsCharging = 0;
    return;
  }
  if (CharacterAnimationLogic* logic = LogicOf(this)) {
    logic->HoldLevel = 0.0f;
    CharacterAnimationLogic::RaiseAnimationLogicNamedEvent.Raise(logic, NameValue(PlayerBaseTuning::ChargeCancelledEvent), this);
  }
  ChargeLevel = ChargeMinimum;
  IsCharging = 0;
}

void PlayerCharacterBase::ReleaseCharge() {
  if (!IsCharging) return;
  // Cleared before anything is released, so code reached from the release no longer sees a charge;
  // CanUseActionNow, for one, refuses while it is set.
  IsCharging = 0;
  auto* holding = CastObject<HeldObjectComponent>(HeldObjects);
  // The throw strength has to be in place before ReleaseCurrent lets the object go.
  if (holding) holding->ThrowScale = ChargeLevel;
  if (!ReleaseLinkable(LinkedObject, false)) {
    // Announced before the release, while Held still names the object. A linked character takes
    // precedence, and then neither this broadcast nor the save option is reached.
    BroadcastReleasedObject(GetLocalPlayerControl(this), this, holding ? holding->Held.Get() : nullptr);
    if (holding) holding->ReleaseCurrent(false, false);
    SetSaveByteOption(this, 4);
  }
  ChargeLevel = ChargeMinimum;
}

// A linked character goes first, and held objects are then kept; they are all released only when
// no such link existed.
void PlayerCharacterBase::ReleaseLinkedOrHeld() {
  if (ReleaseLinkable(LinkedObject, true)) return;
  if (auto* holding = CastObject<HeldObjectComponent>(HeldObjects)) holding->ReleaseAll();
}

void PlayerCharacterBase::DropHeldObjects() { ReleaseLinkedOrHeld(); }

// Switches to the record of a surface at once, without waiting for the repeats as PlayFootstep
// does, and without falling back to kind 0. An unknown kind returns null and leaves the current
// record as it was.
const FootstepRecord* PlayerCharacterBase::SelectFootstepRecord(uint8_t kind) {
  const int32_t* index = FootstepRecordMap.Find(kind);
  // The map was built at the start of play, so an index is checked against the present size of the
  // array before use.
  if (!index || *index >= FootstepRecords.Num()) return nullptr;
  FootstepRepeatsLeft = FootstepRecords[*index].RepeatCount;
  CurrentFootstepRecord = *index;
  return &FootstepRecords[*index];
}

// Traces from the foot down to the ground, chooses a record by its surface, then leaves a mark,
// plays a sound and raises the animation cue. Without ground in reach it stops before all three.
void PlayerCharacterBase::PlayFootstep(int32_t foot, bool suppressVisual, uint64_t soundKey) {
  using namespace PlayerBaseTuning;
  SkeletalMeshComponent* mesh = GetMesh();
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  if (!mesh || FootstepRecords.IsEmpty() || !scene) return;
  const Vector3 from = mesh->GetSocketLocation(FootSocketNames[foot == 0 ? 0 : 1]);
  const Vector3 up = GetRootComponent() ? GetRootComponent()->GetUpVector() : Vector3::Up();
  TraceQueryParams params = CharacterQueryParams(this);
  // The trace has to be told to return the material; without it the surface would be read as kind
  // 0.
  params.returnPhysicalMaterial = true;
  HitResult hit;
  if (!scene->LineTraceSingle(hit, from, from - up * FootTraceLength, CollisionChannel_Visibility, params) ||
      !hit.blockingHit)
    return;
  const auto* material = hit.physicalMaterial.GetAs<PhysicalMaterial>();
  const uint8_t kind = material ? material->surfaceKind : 0;
  const int32_t* entry = FootstepRecordMap.Find(kind);
  // A surface without a record of its own uses the one for kind 0, if there is one.
  if (!entry) entry = FootstepRecordMap.Find(0);
  const int32_t found = entry && *entry < FootstepRecords.Num() ? *entry : -1;
  if (found >= 0) {
    // The old record's marks carry on for a while on new ground. With a repeat count of 2, the
    // first two steps on the new surface bring the counter to 1 and then 0, and the third switches
    // over. Staying on the same surface refills the counter.
    if (found == CurrentFootstepRecord || FootstepRepeatsLeft < 1) {
      FootstepRepeatsLeft = FootstepRecords[found].RepeatCount;
      CurrentFootstepRecord = found;
    } else {
      --FootstepRepeatsLeft;  // a new surface takes over only once the repeats are used up
    }
  }
  if (CurrentFootstepRecord < 0 || CurrentFootstepRecord >= FootstepRecords.Num()) return;
  FootstepRecord& current = FootstepRecords[CurrentFootstepRecord];
  // The decal is loaded at its first use and kept in the record; a failed load is tried again at
  // the next step.
  if (!current.Decal && !current.DecalPath.IsEmpty()) current.Decal = LoadDataObjectByPath(current.DecalPath, nullptr);
  if (!suppressVisual) {
    if (ObjectBase* decal = current.Decal.Get()) {
      // The sign of the third size tells the feet apart: a DecalSize.z of 10 becomes 10 for foot 1
      // and -10 for any other.
      const Vector3 size(current.DecalSize.x, current.DecalSize.y, (foot == 1 ? 1.0f : -1.0f) * current.DecalSize.z);
      if (DecalComponent* mark = PlaceMark(this, decal, size, hit.impactPoint, Rotation::FromDirection(hit.impactNormal)))
        mark->SetFadeOut(FootstepDecalDelay, FootstepDecalFade, true);
    }
    // Raised even if no decal could be placed; only suppressVisual holds it back.
    FootstepTraced.Raise(this);
  }
  const TimedCharacterHandle* hold = HoldOverlay.Get();
  // Holding the breath softens the steps: at an overlay level of 1 and a factor of 0.4 the volume
  // is 0.6.
  const float volume = 1.0f - (hold ? hold->Level : 0.0f) * FootstepHoldVolumeFactor;
  // The sound follows the ground just hit, even while the mark still comes from the old record.
  const FootstepRecord& sounds = found >= 0 ? FootstepRecords[found] : current;
  // The default sound stands unless an entry matches the key. The search does not stop at a match,
  // so with duplicate keys the last one wins.
  const WideText* path = &sounds.DefaultSound;
  if (soundKey != 0)
    for (const FootstepSound& sound : sounds.Sounds)
      if (sound.Key == soundKey) path = &sound.Sound;
  if (!path->IsEmpty()) PlaySoundAtLocation(this, SoundAsset::Load(*path), hit.location, volume, 1.0f);
  if (auto* logic = CastObject<CharacterAnimationLogic>(mesh->GetAnimationLogic()))
    CharacterAnimationLogic::RaiseAnimationLogicCueEvent.Raise(logic, foot);
}

// In the air it asks for a plain jump; off the ground otherwise, or with the head in a flagged
// volume, it uses JumpAction; on the ground it looks for a ledge and launches upward if it finds
// none.
void PlayerCharacterBase::TryClimbOrJump() {
  using namespace PlayerBaseTuning;
  CharacterMovementComponent* move = GetCharacterMovement();
  if (move && move->IsFalling()) {
    Jump();
    return;
  }
  if (IsHeadInFlaggedVolume() || !move || !move->IsMovingOnGround()) {
    if (!CanJump()) return;
    // Reached on the ground only when the head is in a flagged volume, and then nothing happens.
    if (move && move->IsMovingOnGround()) return;
    JumpAction();
    return;
  }
  if (VetoesClimb()) return;
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  const RoundVolume* capsule = GetCapsuleComponent();
  if (!scene || !capsule) return;
  Vector3 origin;
  Vector3 extent;
  GetBounds(true, origin, extent);
  // Scaling by the smallest axis keeps the swept capsule round when the component is scaled
  // unevenly.
  const float k = SmallestAbsoluteScale(*capsule);
  const float h = capsule->capsuleHalfHeight * k;
  const float r = capsule->capsuleRadius * k;
  const Vector3 forward = GetForwardVector();
  const Vector3 up = Vector3::Up();
  const CollisionShape shape = CollisionShape::MakeCapsule(r, h);
  const TraceQueryParams params = CharacterQueryParams(this);
  const int channel = CollisionChannel_Visibility;
  const Quaternion rotation = GetQuaternion();
  // Is anything ahead at all (a wall, a ledge, the floor)?
  const Vector3 ahead = origin + forward * (ClimbReach + h);
  HitResult hit;
  // Sweeps down by one step ahead of the character. If that meets nothing, the search is skipped
  // and the launch at the end is used.
  if (scene->SweepSingle(hit, ahead, ahead - up * ClimbStepHeight, rotation, channel, shape, params) && hit.blockingHit) {
    // Heights are tried from the lowest up, and the first that fits is taken. With a step of 50
    // and 4 steps, the tries are at 50, 100, 150 and 200, and a ledge at 80 is found at 100.
    for (int i = 1; i <= ClimbSteps; ++i) {
      const Vector3 raised = ahead + up * (static_cast<float>(i) * ClimbStepHeight);
      HitResult across;
      // The way from above the character to the raised point must be free...
      if (scene->SweepSingle(across, origin + up * (static_cast<float>(i) * ClimbStepHeight), raised, rotation, channel,
                             shape, params) &&
          across.blockingHit)
        continue;
      // ...and there must be something to stand on below it.
      HitResult down;
      // The downward sweep covers just the height gained, so it ends at the starting level. One
      // that begins inside geometry is refused, since there would be no room to stand.
      if (!scene->SweepSingle(down, raised, raised - up * (static_cast<float>(i) * ClimbStepHeight), rotation, channel,
                              shape, params) ||
          !down.blockingHit || down.startPenetrating)
        continue;
      Transform target = GetTransform();
      // Where the sweep stopped the capsule touches the surface; the clearance lifts it slightly
      // so it does not start in contact. Rotation and scale stay the character's own.
      target.translation = down.location + up * ClimbClearance;
      AddObjectEntryAtTransform(this, this, target, Vector3::Zero(), ClimbPlacementSeconds,
                                PerObjectEntryList::kCurveEaseInOut, 1, 0);
      // Starts the cool-down read by IsClimbCoolingDown. The upward launch below does not set it.
      LastClimbTime = GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0f;
      return;
    }
  }
  LaunchCharacter(up * ClimbLaunchSpeed, false, false);
}

// After a climb at second 10 with a cool-down of 2 this is true until second 12. Without a world
// it is false.
bool PlayerCharacterBase::IsClimbCoolingDown() const {
  const World* world = GetWorld();
  return world && world->GetTimeSeconds() - LastClimbTime < PlayerBaseTuning::ClimbCoolDown;
}

float PlayerCharacterBase::GetViewAngle() const {
  const TimedCharacterHandle* hold = HoldOverlay.Get();
  return GameCharacter::GetViewAngle() - (hold ? hold->Level : 0.0f) * PlayerBaseTuning::HoldViewAngleNarrowing;
}

// The loudest source wins rather than the sum, and the 0 keeps a negative level of the base class
// from getting through.
float PlayerCharacterBase::GetLoopSoundLevel() const {
  const TimedCharacterHandle* hold = HoldOverlay.Get();
  return std::max({hold ? hold->Level : 0.0f, GameCharacter::GetLoopSoundLevel(), 0.0f});
}

// Starting needs more stamina than going on: with a fraction of 0.2 and a maximum of 100 a sprint
// starts above 20, but one already held lasts until 0. Without this gap it would flicker on and
// off at the threshold.
bool PlayerCharacterBase::CanSprint() const {
  const float threshold = RunInputHeld ? 0.0f : PlayerBaseTuning::SprintStaminaFraction;
  return !IsHoldingBreath && Stamina > threshold * StaminaMaximum && IsLocallyControlled;
}

bool PlayerCharacterBase::CanStartRunAction() const {
  return GameCharacter::CanStartRunAction() && Stamina > StaminaMaximum * PlayerBaseTuning::ActionStaminaFraction;
}

// Stamina stops at 0, but the full cost is returned even when less was left: with 5 left and a
// cost of 20, Stamina becomes 0 and the result is 20.
float PlayerCharacterBase::ConsumeStaminaForAction() {
  using namespace PlayerBaseTuning;
  const float cost =
      StaminaMaximum * (RunInputHeld ? ActionStaminaFractionRun : ActionStaminaFraction) * StaminaDrainRateSprinting;
  const float left = Stamina - cost;
  Stamina = left >= 0.0f ? std::min(StaminaMaximum, left) : 0.0f;
  return cost;
}

void PlayerCharacterBase::EmptyStamina() {
  Stamina = 0.0f;
  NotifyControlExhausted(AsLocalPlayerControl(GetController()));
}

void PlayerCharacterBase::SetHurtLoopActive(float value) {
  // The axis runs every frame, mostly at rest: only a start of a stopped loop or a stop of a running
  // one changes anything, and the gates (the pose lock asks the animation's scripts) are asked only then.
  if (HurtLoop.hurtLoopActive ? value != 0.0f : !(value > 0.0f)) return;
  auto* holder = CastObject<HeldObjectComponent>(HeldObjects);
  HurtLoopGates gates;
  gates.holdingBreath = IsHoldingBreath != 0;
  gates.holderBlocked = holder && holder->HasPendingTarget;
  gates.poseLocked = IsPoseLocked();
  const HurtLoopChange change =
      ::SetHurtLoopActive(GetPerObjectEntryList(this), this, HurtLoop, ViewAngleOffsetA, gates, value);
  // None means the gates refused or nothing changed, so neither the event nor the holder's block
  // may follow.
  if (change == HurtLoopChange::None) return;
  const bool started = change == HurtLoopChange::Started;
  if (holder && holder->Held) HurtLoopChanged.Raise(this, started);
  // While the loop runs the holder is blocked (nothing is taken, used or released unforced).
  if (!holder) return;
  if (started) holder->SetPendingTarget(nullptr);
  else holder->ClearPendingTarget();
}

// The breath flags are cleared before the hurt loop is stopped, so its gates no longer see a held
// breath. The loop is stopped through SetHurtLoopActive because that also lifts the block on the
// holder. The base class takes over last.
void PlayerCharacterBase::BeginHeldState(bool held, GameCharacter* holder) {
  BreathHoldRequested = 0;
  IsHoldingBreath = 0;
  InteractionActive = false;
  SetHurtLoopActive(0.0f);
  GameCharacter::BeginHeldState(held, holder);
}

namespace {
// The NPC controller the sensing forwarders talk to, or null when the sensed actor hides.
NpcControllerBase* SensingTarget(const PlayerCharacterBase& self, const Actor* actor) {
  auto* controller = CastObject<NpcControllerBase>(self.GetController());
  // Only game characters can hide; any other actor, or a null one, is let through to the
  // controller.
  if (const auto* sensed = CastObject<GameCharacter>(actor); sensed && (sensed->ScriptFlagM || !sensed->CanBeSensed()))
    return nullptr;
  return controller;
}
}  // namespace

void PlayerCharacterBase::ForwardSensedCharacterAtPoint(Actor* actor, Vector3 point, float value) {
  if (NpcControllerBase* controller = SensingTarget(*this, actor)) controller->ReactToCharacterAtPoint(actor, point, value);
}

void PlayerCharacterBase::ForwardSensedCharacter(Actor* actor) {
  NpcControllerBase* controller = SensingTarget(*this, actor);
  if (!controller) return;
  // Set only when a controller will react, and before it does. The quiet variant differs in
  // leaving this flag alone.
  InteractionActive = true;
  controller->ReactToCharacter(actor);
}

void PlayerCharacterBase::ForwardSensedCharacterQuiet(Actor* actor) {
  if (NpcControllerBase* controller = SensingTarget(*this, actor)) controller->ReactToCharacter(actor);
}

// The handlers are bound by name, so these strings must match the names registered in the class
// description below. Binding again with the same argument adds nothing, but a call with the other
// value adds a second entry to SeenList beside the first.
void PlayerCharacterBase::BindSensingForwarders(bool quiet) {
  ::SensingComponent* sensing = SensingComponent;
  if (!sensing) return;
  sensing->HeardList.AddUnique({WeakObjectRef(this), NameValue("ForwardSensedCharacterAtPoint")});
  sensing->SeenList.AddUnique(
      {WeakObjectRef(this), NameValue(quiet ? "ForwardSensedCharacterQuiet" : "ForwardSensedCharacter")});
}

GW_DESCRIBE_STRUCT(FootstepSound, d) { d.Member("Key", &FootstepSound::Key).Member("Sound", &FootstepSound::Sound); }

GW_DESCRIBE_STRUCT(FootstepRecord, d) {
  // The data name Decal fills DecalPath, not the loaded object; PlayFootstep does the loading.
  d.Member("SurfaceKind", &FootstepRecord::SurfaceKind)
      .Member("Decal", &FootstepRecord::DecalPath)
      .Member("DecalSize", &FootstepRecord::DecalSize)
      .Member("DefaultSound", &FootstepRecord::DefaultSound)
      .Member("Sounds", &FootstepRecord::Sounds)
      .Member("RepeatCount", &FootstepRecord::RepeatCount);
}

GW_DESCRIBE_CLASS(PlayerCharacterBase, d) {
  d.Member("FootSocketNames", &PlayerCharacterBase::FootSocketNames)
      .Member("FootstepRecords", &PlayerCharacterBase::FootstepRecords)
      .Member("Frozen", &PlayerCharacterBase::Frozen)
      .Member("DebugSwitch", &PlayerCharacterBase::DebugSwitch)
      .Member("CalmSpeed", &PlayerCharacterBase::CalmSpeed)
      .Member("AlertSpeed", &PlayerCharacterBase::AlertSpeed)
      .Member("RunSpeedFactor", &PlayerCharacterBase::RunSpeedFactor)
      .Member("IsHoldingBreath", &PlayerCharacterBase::IsHoldingBreath)
      .Member("IgnoresVolumeBreath", &PlayerCharacterBase::IgnoresVolumeBreath)
      .Member("StaminaMaximum", &PlayerCharacterBase::StaminaMaximum)
      .Member("BreathMaximum", &PlayerCharacterBase::BreathMaximum)
      .Member("Stamina", &PlayerCharacterBase::Stamina)
      .Member("Breath", &PlayerCharacterBase::Breath)
      .Member("KeepMetersFull", &PlayerCharacterBase::KeepMetersFull)
      .Member("HoldStartSound", &PlayerCharacterBase::HoldStartSound)
      .Member("HoldEndSound", &PlayerCharacterBase::HoldEndSound)
      .Member("BreathSoundLow", &PlayerCharacterBase::BreathSoundLow)
      .Member("BreathSoundHigh", &PlayerCharacterBase::BreathSoundHigh)
      .Member("BreathingNoiseLoudness", &PlayerCharacterBase::BreathingNoiseLoudness)
      .Member("MovementNoiseLoudness", &PlayerCharacterBase::MovementNoiseLoudness)
      .Member("SprintNoiseLoudness", &PlayerCharacterBase::SprintNoiseLoudness);
  d.Function("SetLinkedObject", &PlayerCharacterBase::SetLinkedObject, {"Object"})
      .Function("GetLinkedObject", &PlayerCharacterBase::GetLinkedObject);
  d.Function("PlayFootstep", &PlayerCharacterBase::PlayFootstep, {"Foot", "SuppressVisual", "SoundKey"});
  d.Function("GetStaminaFraction", &PlayerCharacterBase::GetStaminaFraction)
      .Function("GetBreathFraction", &PlayerCharacterBase::GetBreathFraction)
      .Function("ApplyUpgradeScales", &PlayerCharacterBase::ApplyUpgradeScales, {"Flag"});
  // BindSensingForwarders refers to these three by their registered names, so a rename has to be
  // made in both places.
  d.Function("ForwardSensedCharacterAtPoint", &PlayerCharacterBase::ForwardSensedCharacterAtPoint,
             {"Actor", "Point", "Value"})
      .Function("ForwardSensedCharacter", &PlayerCharacterBase::ForwardSensedCharacter, {"Actor"})
      .Function("ForwardSensedCharacterQuiet", &PlayerCharacterBase::ForwardSensedCharacterQuiet, {"Actor"});
  d.Event(PlayerCharacterBase::FootstepTraced).Event(PlayerCharacterBase::HurtLoopChanged);
  d.Event(PlayerCharacterBase::AlertBegins).Event(PlayerCharacterBase::AlertEnds).Event(PlayerCharacterBase::TargetAcquired);
  d.Member("InteractionTarget", &PlayerCharacterBase::InteractionTarget)
      .Member("RideEnabled", &PlayerCharacterBase::RideEnabled)
      .Function("SetInteractionTarget", &PlayerCharacterBase::SetInteractionTarget, {"Object"});
}
