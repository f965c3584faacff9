/*
 * Runs an encounter in which a holder keeps the player at a set distance while a head on the
 * holder lets its gaze wander. Start comes first: it takes the tuning, finds the player, switches
 * their movement to flying and enters state 1. Tick then moves the player around the holder from
 * input and sway, turns their view, fills StareMeter while the head faces them and steers the
 * head. Resolve picks outcome 3 or 4, removes the head, hands the movement back and limits the
 * actor's remaining life. SetMode announces the states to script and stores them in State.
 */
#include "game/characters/TunedActorB.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/base/ShowScreenMessage.h"
#include "game/central/CentralAccess.h"
#include "game/characters/CharacterGeometry.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/UntargetedPlayerCharacter.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/TwoTrackProgressRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/platform/Random.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/AttachmentRules.h"
#include "runtime/world/Character.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/ViewingObject.h"
#include "runtime/world/World.h"

GW_DESCRIBE_CLASS(TunedActorB, d) {
  d.Member("TimeLeft", &TunedActorB::TimeLeft)
      .Member("Distance", &TunedActorB::Distance)
      .Member("StareThreshold", &TunedActorB::StareThreshold)
      .Member("FacingThreshold", &TunedActorB::FacingThreshold)
      .Member("SweepPlayer", &TunedActorB::SweepPlayer)
      .Member("SwayOn", &TunedActorB::SwayOn)
      .Member("HeadMode", &TunedActorB::HeadMode)
      .Event(TunedActorB::EncounterStateChanged);
  d.Function("StareRatio", &TunedActorB::StareRatio).Function("GetGazeOrigin", &TunedActorB::GetGazeOrigin);
}

namespace {
// Ours: the look axes the player turns the hold with (turn, look up, and their rate forms).
const NameValue kAxes[4] = {NameValue("Turn"), NameValue("LookUp"), NameValue("TurnRate"), NameValue("LookUpRate")};
const NameValue kGazeSocket("HeadGaze");

// A vector shorter than 0.0001 gives zero instead of a division by almost nothing. Callers that
// need a real direction test the result's length.
Vector3 UnitOrZero(const Vector3& v) {
  const float lengthSquared = v.LengthSquared();
  return lengthSquared < 1e-8f ? Vector3::Zero() : v / std::sqrt(lengthSquared);
}

float RandomIn(float a, float b) { return a + PlatformRandFraction() * (b - a); }

// Turns from one rotation toward a direction by a share of the way; the clamp keeps a long frame
// from turning past it, and a zero direction leaves the rotation alone.
Rotation TurnedView(const Rotation& from, const Vector3& toward, float fraction) {
  if (toward.LengthSquared() < 1e-8f) return from;
  return Quaternion::Slerp(from.ToQuaternion(), Rotation::FromDirection(toward).ToQuaternion(), std::clamp(fraction, 0.0f, 1.0f))
      .Normalized()
      .ToRotation();
}
}  // namespace

TunedActorB::TunedActorB() {
  Root = CreateDefaultSubobject<PlacedComponent>(NameValue("Root"));
  AssignRootComponent(Root);
  primaryTick.canEverTick = true;
}

namespace {
// Ours: in the head mode that looks toward the player, the farthest the hold direction turns
// from the holder's own, degrees.
constexpr float kHeadLookLimit = 30.0f;
}  // namespace

bool TunedActorB::HolderAlive() const {
  const GameCharacter* holder = Holder.Get();
  return holder && holder->Health > 0.0f;
}

// Call this once per actor: the thresholds, rates and distances are scaled in place, so a second
// call would scale the already scaled values again.
void TunedActorB::Start(GameCharacter* holder, Actor* player) {
  Holder = holder;
  if (holder) {
    if (CopyTuning) {
      Distance = holder->HoldDistance;
      InputDamping = holder->HoldInputDamping;
      GazeSpeed = holder->HoldGazeSpeed;
      AttentionDurationMax = holder->HoldAttentionSeconds;
    }
    holder->HoldResolved = 0;
    StareMeterOn = holder->CanStareInHold() ? 1 : 0;
  }
  // Without the stare meter the difficulty is 0 and the tuning below is left nearly as given. The
  // hub rate applies just in that case, so the two adjustments do not mix.
  const float a = StareMeterOn ? StareDifficulty : 0.0f;
  if (UseOption) HeadMode = GetSessionOption12(GetProgramSession()) > 0 ? 1 : 0;
  const float c = (GetHubInputDeviceFlag(this) && !StareMeterOn) ? kHubRate : 1.0f;
  StareThreshold -= StareThreshold * a * kStareEase;
  FacingThreshold -= a * kFacingEase;
  // The added 1 keeps the rate above zero at full difficulty: with c at 1, a rate of 20 becomes 21
  // at difficulty 0, 11 at 0.5 and 1 at 1.
  WanderRate = (1.0f - a) * WanderRate * c + 1.0f;
  GazeSpeed = (1.0f - a) * GazeSpeed * c + 1.0f;
  AttentionDurationMin += a * kAttentionLonger / c;
  AttentionDurationMax += a * kAttentionLonger / c;
  SwayOn = 0;
  // At difficulty 1 the given distance drops out and c * kAttentionFarther is left; at 0 that
  // amount is added to it.
  AttentionDistanceMin = (1.0f - a) * AttentionDistanceMin + c * kAttentionFarther;
  AttentionDistanceMax = (1.0f - a) * AttentionDistanceMax + c * kAttentionFarther;
  if (!player) player = FindHoldPlayer(GetWorld());
  Player = player;
  PreparePlayer(player);
  if (holder) SetLocation(holder->GetHoldPoint());
  // The sweep in Tick leaves these actors out, so that the hold does not collide with its own
  // parties.
  HoldActors.Empty();
  for (Actor* actor : {static_cast<Actor*>(this), static_cast<Actor*>(holder), player})
    if (actor) HoldActors.Add(WeakObjectPtr<Actor>(actor));
  // Holder and Player must be set by now, because entering state 1 creates the head and aims it
  // from one at the other.
  SetMode(1);
  for (const char* tag : {"Hold", "HoldEncounter", "NoPerch", "NoTarget"}) tags.Add(NameValue(tag));
}

Actor* TunedActorB::FindHoldPlayer(World* world) {
  PlayerControl* control = world ? world->GetFirstLocalPlayerControl() : nullptr;
  if (!control) return nullptr;
  // A pawn that is not a GameCharacter is passed over for whatever the player's view is looking
  // at, which may be nothing.
  if (Pawn* pawn = control->GetPawn(); CastObject<GameCharacter>(pawn)) return pawn;
  const ViewingObject* view = control->GetViewingObject();
  return view ? view->GetViewTarget() : nullptr;
}

void TunedActorB::PreparePlayer(Actor* player) {
  auto* character = CastObject<Character>(player);
  CharacterMovementComponent* movement = character ? character->GetCharacterMovement() : nullptr;
  if (!movement) return;
  movement->StopMovementImmediately();
  // The modes are saved before the switch to flying. A value of 0 or more marks a movement that
  // still has to be given back.
  PlayerMovementModeBefore = static_cast<int32_t>(movement->GetMovementMode());
  PlayerCustomModeBefore = movement->GetCustomMovementMode();
  movement->SetMovementMode(MovementMode::Flying);
}

void TunedActorB::ReleasePlayer() {
  HoldActors.Empty();
  // Resolve and OnEndPlay both come here; -1 makes the second call, or one where nothing was
  // prepared, do nothing further.
  if (PlayerMovementModeBefore < 0) return;
  auto* character = CastObject<Character>(Player.Get());
  CharacterMovementComponent* movement = character ? character->GetCharacterMovement() : nullptr;
  // Only a movement the hold still has is handed back: one the character's own code changed
  // meanwhile stays as it is.
  if (movement && movement->GetMovementMode() == MovementMode::Flying)
    movement->SetMovementMode(static_cast<MovementMode>(PlayerMovementModeBefore), PlayerCustomModeBefore);
  PlayerMovementModeBefore = -1;
}

void TunedActorB::OnStartPlay() {
  // The parts are gathered before the base start of play starts them.
  std::vector<ActorComponent*> parts;
  CollectComponentsOfClass(PlacedComponent::StaticClass(), parts);
  for (ActorComponent* part : parts) Components.Add(WeakObjectPtr<PlacedComponent>(CastObject<PlacedComponent>(part)));
  Actor::OnStartPlay();
}

// Covers an actor that is removed before the encounter resolves; otherwise the player would be
// left flying.
void TunedActorB::OnEndPlay(EndPlayReason reason) {
  ReleasePlayer();
  Actor::OnEndPlay(reason);
}

void TunedActorB::SetMode(uint8_t state) {
  // Listeners and the holder's steps below run while State still has its previous value, since it
  // is stored last. They must rely on the argument rather than the field.
  EncounterStateChanged.Raise(this, static_cast<int32_t>(state));
  GameCharacter* holder = Holder.Get();
  Actor* player = Player.Get();
  // The saved count of stares won: the outcomes' messages show only until the first.
  GameStateManager* manager = GetGameStateManager(this);
  GameSaveData* data = manager ? manager->GetSaveData() : nullptr;
  TwoTrackProgressRecord* track = data ? GetTwoTrackProgress(*data) : nullptr;
  // Read before state 3 raises the counter. Without save data this counts as none won, so the
  // messages show.
  const bool noneWonYet = !track || GetProgressCounter(*track) < 1;
  switch (state) {
    case 1:
      if (holder && !Head) {
        // A holder still carrying another encounter's head (the name is taken) gives none: the
        // encounter runs without a head rather than failing.
        if (auto* head = holder->CreateComponent<PlacedComponent>(NameValue("HoldHead"))) {
          if (PlacedComponent* root = holder->GetRootComponent()) head->AttachTo(root, AttachmentRules::SnapToTarget());
          head->RegisterComponent();
          Head = head;
          // With no player the head starts out along the holder's own forward direction.
          WanderDirection =
              player ? UnitOrZero(player->GetLocation() - holder->GetLocation()) : holder->GetForwardVector();
          // The gaze is kept as a point 100 units from the head rather than as an angle, so that
          // UpdateHead can slide it between places.
          GazePoint = GazeStart = head->GetWorldLocation() + WanderDirection * 100.0f;
          // The head's forward axis is its gaze: it starts on the player's character.
          if (WanderDirection.LengthSquared() > 0.0f) head->SetWorldRotation(Rotation::FromDirection(WanderDirection));
        }
      }
      if (holder) holder->OnHoldSequenceStep(1);
      break;
    case 2:
      PlayerResolved = !PlayerResolved;
      break;
    case 3:
      // A track comes from the manager's own save data, so the manager is known to exist inside
      // this block.
      if (track) {
        IncrementProgressCounter(*track);
        // The save data changed: the manager writes it out (at once or when its interval allows).
        manager->RequestSave();
      }
      if (holder) holder->OnHoldSequenceStep(2);
      break;
    case 4:
      if (holder) holder->OnHoldSequenceStep(3);
      if (noneWonYet) ShowScreenMessage(ScreenMessageInfoColour, WideText(u"Hold escaped"));
      break;
    case 5:
      if (noneWonYet) ShowScreenMessage(ScreenMessageInfoColour, WideText(u"Hold settled"));
      if (holder) holder->OnHoldSequenceStep(3);
      break;
    default:
      break;
  }
  State = state;
}

uint8_t TunedActorB::Resolve() {
  if (GameCharacter* holder = Holder.Get()) holder->HoldResolved = 1;
  // Outcome 3 needs a full meter, some stare time and a living holder. The stare need not have
  // lasted kStareHoldSeconds: if time runs out earlier with the meter full, it still counts.
  if (StareThreshold > StareMeter || StareTime <= 0.0f || !HolderAlive()) {
    SetMode(4);
    PlayerResolved = true;
  } else {
    SetMode(3);
    PlayerResolved = false;
  }
  if (PlacedComponent* head = Head.Get()) {
    head->SetVisibility(false);
    head->DestroyComponent();
  }
  // Cleared after the component is destroyed, so GetGazeOrigin falls back to the actor's own place
  // from now on.
  Head = nullptr;
  ReleasePlayer();
  SetLifeSpan(kLifeAfterResolve);
  return State;
}

bool TunedActorB::CanAct() const {
  // Unlike Resolve this does not ask for stare time, but it does need time left on the clock.
  if (StareThreshold > StareMeter || TimeLeft <= 0.0f) return false;
  return HolderAlive();
}

Vector3 TunedActorB::GetGazeOrigin() const {
  if (const PlacedComponent* head = Head.Get()) return head->GetWorldLocation();
  return GetRootComponent() ? GetLocation() : Vector3::Zero();
}

// Returns the cosine between the head's gaze and the player: 1 straight at them, 0 at a right
// angle, negative when turned away. Without a head or player it returns 0.
float TunedActorB::FacingTowardsPlayer() const {
  const PlacedComponent* head = Head.Get();
  const Actor* player = Player.Get();
  if (!head || !player) return 0.0f;
  return Vector3::Dot(head->GetForwardVector(), UnitOrZero(player->GetLocation() - head->GetWorldLocation()));
}

void TunedActorB::RandomSway(float dt) {
  if (!SwayOn) return;
  if (SwayTimer > 0.0f) {
    SwayTimer -= dt;
    return;
  }
  const float facing = FacingTowardsPlayer();
  // The power is taken of a positive facing alone, since a negative base with a fractional
  // exponent gives no number. A head turned away therefore gives no sway.
  const float k = SwayScaledByFacing ? (facing > 0.0f ? std::pow(facing, kSwayShaping) : 0.0f) : 1.0f;
  // The new values replace the sway, including what input had built up, rather than adding to it.
  SwayYaw = RandomIn(-SwayAmplitude, SwayAmplitude) * k;
  SwayPitch = RandomIn(-SwayAmplitude, SwayAmplitude) * k;
  SwayTimer = RandomIn(SwayIntervalMin, SwayIntervalMax);
}

// The offset lies flat in the holder's own x-y plane, its length between the two limits and its
// angle used in radians. It moves the gaze sideways or in depth along that plane, not up.
Vector3 TunedActorB::RandomOffsetInCone(float minimum, float maximum, const Vector3& point) const {
  const float length = PlatformRandFraction() * (maximum - minimum) + minimum;
  const float angle = PlatformRandFraction() * kConeAngleScale;
  const GameCharacter* holder = Holder.Get();
  const Rotation base = holder ? holder->GetRotation() : Rotation();
  return point + base.RotateVector(Vector3(std::cos(angle) * length, std::sin(angle) * length, 0.0f));
}

void TunedActorB::ResolvePlayerAction() {
  // This class of player resolves the encounter through its own pending action; for others it is
  // resolved here, and once in state 3 or later a further call does nothing.
  if (auto* player = CastObject<UntargetedPlayerCharacter>(Player.Get())) {
    player->ResolvePendingAction();
  } else if (State == 1 || State == 2) {
    Resolve();
  }
}

void TunedActorB::Tick(float dt) {
  Actor::Tick(dt);
  GameCharacter* holder = Holder.Get();
  Actor* player = Player.Get();
  if (State >= 3) return;
  // No player's character to hold (none found, or it is gone): the encounter ends rather than
  // keep its holder waiting.
  if (!holder || !player) {
    ResolvePlayerAction();
    return;
  }
  const Vector3 h = holder->GetLocation();
  const float d = Vector3::Distance(player->GetLocation(), h);
  // Eases the distance toward the wanted one: from 300 toward 200, with dt * kEaseRate at 0.1, the
  // next distance is 290.
  const float D = d + dt * kEaseRate * (Distance - d);
  auto* pawn = CastObject<GameCharacter>(player);
  // Turns the player's control rotation toward the holder, by location as it is at the time of the
  // call, so it is used after the player has been moved.
  auto turnView = [&](float fraction) {
    if (Controller* controller = pawn ? pawn->GetController() : nullptr)
      controller->SetControlRotation(TurnedView(controller->GetControlRotation(), h - player->GetLocation(), fraction));
  };
  if (HolderAlive() && State == 1) {
    player->SetLocation(h + UnitOrZero(player->GetLocation() - h) * D);
    turnView(dt * kViewTurnRate);
    // Entering state 2 makes the test below true in this same tick, so the input, meter and head
    // work is skipped.
    if (Vector3::Dot(player->GetForwardVector(), UnitOrZero(h - player->GetLocation())) > kFaceCosine) SetMode(2);
  }
  bool resolve = !HolderAlive() || State == 2;
  // The clock stands still in state 2, where the outcome is already being settled.
  if (State != 2) TimeLeft -= dt;
  if (!resolve && TimeLeft > 0.0f) {
    // The answer uses the meter of the previous tick, because the meter is updated further down.
    if (PublishCanAct && pawn) pawn->InteractionActive = CanAct();
    InputSampleTimer -= dt;
    if (InputSampleTimer <= 0.0f) {
      InputSampleTimer = kInputSampleSeconds;
      PlayerControl* control = GetWorld() ? GetWorld()->GetFirstLocalPlayerControl() : nullptr;
      float axis[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      if (control)
        for (int i = 0; i < 4; ++i) axis[i] = control->GetInputAxisValue(kAxes[i]);
      const float s = InputSign ? 1.0f : -1.0f;
      const float f = kInputFactor * (GetHubInputDeviceFlag(this) ? 2.0f : 1.0f);
      // The rate axes keep fixed signs, while InputSign turns the plain axes around.
      SwayYaw += InputGain * (s * axis[0] - axis[2]) * f;
      SwayPitch += InputGain * (s * axis[1] + axis[3]) * f;
      // Damping follows each sample, so held input levels off and released input dies away. A step
      // of 2 with damping 0.5 climbs 1, 1.5, 1.75 toward 2.
      SwayYaw *= InputDamping;
      SwayPitch *= InputDamping;
      RandomSway(dt);
    }
    // Taken from where the player stands now, so in the other head mode the sway is a turn added
    // in each tick, not a fixed angle from the start.
    Vector3 direction = UnitOrZero(player->GetLocation() - h);
    const PlacedComponent* head = Head.Get();
    if (HeadMode == 1 && head) {
      // Looking toward the player: the direction runs from the head to the player, kept within
      // kHeadLookLimit degrees of the one from the holder.
      const Vector3 look = UnitOrZero(player->GetLocation() - head->GetWorldLocation());
      const float limit = kHeadLookLimit * 3.14159265f / 180.0f;
      if (look.LengthSquared() > 0.0f && Vector3::Dot(look, direction) < std::cos(limit)) {
        // The part of the look at right angles to the holder's direction. Mixing the two by cosine
        // and sine turns exactly 30 degrees toward the look: one 50 degrees off is cut to 30, one
        // 20 degrees off is taken whole.
        const Vector3 across = UnitOrZero(look - direction * Vector3::Dot(look, direction));
        if (across.LengthSquared() > 0.0f) direction = UnitOrZero(direction * std::cos(limit) + across * std::sin(limit));
      } else if (look.LengthSquared() > 0.0f) {
        direction = look;
      }
    } else {
      Vector3 turned;
      RotateVectorAboutAxis(direction, turned, SwayYaw, Vector3::Up());
      direction = turned;
      const Vector3 side = UnitOrZero(Vector3::Cross(Vector3::Up(), direction));
      // A direction straight up or down has no side axis, so the pitch turn is skipped there.
      if (side.LengthSquared() > 0.0f) {
        RotateVectorAboutAxis(direction, turned, SwayPitch, side);
        direction = turned;
      }
    }
    Rotation pitchCheck = Rotation::FromDirection(direction);
    if (pitchCheck.pitch > kPitchUpperLimit || pitchCheck.pitch < kPitchLowerLimit) {
      pitchCheck.pitch = std::clamp(pitchCheck.pitch, kPitchLowerLimit, kPitchUpperLimit);
      direction = pitchCheck.GetForwardVector();
      // Without this the stored pitch would keep pushing against the limit and input the other way
      // would first have to work it off.
      SwayPitch = 0.0f;
    }
    Vector3 target = h + direction * D;
    if (SweepPlayer)
      if (const PhysicsScene* scene = PhysicsScene::Find(GetWorld())) {
        TraceQueryParams params = TraceQueryParams::Construct(NameValue("HoldSweep"), holder);
        params.ExcludeActor(player);
        for (const WeakObjectPtr<Actor>& entry : HoldActors)
          if (Actor* actor = entry.Get()) params.ExcludeActor(actor);
        HitResult hit;
        // Something solid in the way stops the player at the hit location; a GameCharacter does
        // not. The next tick measures the shorter distance and eases back out from there.
        if (scene->SweepSingle(hit, h, target, Quaternion::Identity(), CollisionChannel_Visibility,
                               CollisionShape::MakeSphere(kSweepRadius), params) &&
            !CastObject<GameCharacter>(hit.actor.Get()))
          target = hit.location;
      }
    player->SetLocation(target);
    turnView(dt * kViewTurnRate * 2.0f);
    if (StareMeterOn) {
      // The head was last turned by UpdateHead in an earlier tick, so the meter judges the gaze
      // the player has already seen.
      if (FacingTowardsPlayer() >= FacingThreshold)
        StareMeter += dt;
      else
        StareMeter -= dt * kMeterFallFactor;
      // The upper bound is kept at 0 or more because std::clamp needs its limits in order. A full
      // meter equals the threshold exactly.
      StareMeter = std::clamp(StareMeter, 0.0f, std::max(StareThreshold, 0.0f));
    } else {
      StareMeter = 0.0f;
    }
    if (Head) UpdateHead(dt);
    // Counts from the moment the meter is full and falls back to 0 as soon as it drops. With a
    // threshold of 3, three seconds of facing come before the first stare time.
    StareTime = StareMeter < StareThreshold ? 0.0f : StareTime + dt;
    if (StareTime <= kStareHoldSeconds) return;
  }
  ResolvePlayerAction();
}

// Cycles the gaze through two legs: out to a random attention point, then back to the point 100
// units along WanderDirection. That direction drifts on its own except during the way back.
void TunedActorB::UpdateHead(float dt) {
  PlacedComponent* head = Head.Get();
  if (!head) return;
  World* world = GetWorld();
  if (TravelRemaining <= 0.0f) {
    Vector3 turned;
    RotateVectorAboutAxis(WanderDirection, turned, WanderRate * WanderRateFactor * dt, Vector3::Up());
    const Vector3 side = UnitOrZero(Vector3::Cross(Vector3::Up(), turned));
    if (side.LengthSquared() > 0.0f) RotateVectorAboutAxis(turned, turned, WanderRate * PitchSign * dt, side);
    WanderDirection = UnitOrZero(turned);
    const float pitch = Rotation::FromDirection(WanderDirection).pitch;
    // The pitch swings between two limits: passing one sets the sign, passing the other reverses
    // it, and in between the last sign holds.
    if (pitch > kHeadPitchUpper) PitchSign = 1.0f;
    if (pitch < kHeadPitchLower) PitchSign = -1.0f;
  }
  const Vector3 origin = head->GetWorldLocation();
  if (AttentionRemaining > 0.0f) {
    AttentionRemaining -= dt;
    // The share still to go: with 0.5 of 2 seconds left it is 0.25, so the gaze is three quarters
    // of the way to the attention point.
    const float fraction = AttentionTotal > 0.0f ? std::max(AttentionRemaining / AttentionTotal, 0.0f) : 0.0f;
    GazePoint = AttentionPoint + (GazeStart - AttentionPoint) * fraction;
    if (AttentionRemaining <= 0.0f) {
      GazeStart = GazePoint;
      const float distance = Vector3::Distance(GazePoint, origin + WanderDirection * 100.0f);
      // A distance of 150 at a gaze speed of 50 takes 3 seconds. A speed of 0 gives no travel
      // time, and the next tick jumps to the wander point through the last branch.
      TravelTotal = TravelRemaining = GazeSpeed > 0.0f ? distance / GazeSpeed : 0.0f;
    }
  } else if (TravelRemaining > 0.0f) {
    TravelRemaining -= dt;
    const float back = TravelTotal > 0.0f ? std::max(TravelRemaining / TravelTotal, 0.0f) : 0.0f;
    // The end point is worked out anew from the head's place, so the gaze still arrives correctly
    // if the holder moves on the way.
    GazePoint = (origin + WanderDirection * 100.0f) + (GazeStart - (origin + WanderDirection * 100.0f)) * back;
    if (TravelRemaining <= 0.0f) {
      AttentionPoint = RandomOffsetInCone(AttentionDistanceMin, AttentionDistanceMax, origin + WanderDirection * 100.0f);
      GazeStart = GazePoint;
      AttentionTotal = AttentionRemaining = RandomIn(AttentionDurationMin, AttentionDurationMax);
    }
  } else {
    // Reached on the first tick and after a way back of no length: the gaze is put on the wander
    // point and a new attention leg begins.
    GazePoint = origin + WanderDirection * 100.0f;
    AttentionPoint = RandomOffsetInCone(AttentionDistanceMin, AttentionDistanceMax, origin + WanderDirection * 100.0f);
    GazeStart = GazePoint;
    AttentionTotal = AttentionRemaining = RandomIn(AttentionDurationMin, AttentionDurationMax);
  }
  if (world && world->GetTimeSeconds() > NextFlipTime) {
    // The sideways drift reverses after a random wait of kFlipMinimum to kFlipMinimum + kFlipSpan
    // seconds.
    NextFlipTime = world->GetTimeSeconds() + PlatformRandFraction() * kFlipSpan + kFlipMinimum;
    WanderRateFactor = -WanderRateFactor;
  }
  const Vector3 gaze = UnitOrZero(GazePoint - origin);
  // A gaze point that falls on the head itself gives no direction, so the head keeps its last
  // rotation.
  if (gaze.LengthSquared() > 0.0f) head->SetWorldRotation(Rotation::FromDirection(gaze));
}
