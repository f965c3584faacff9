/*
 * Steers a character along a chain of markers, after a tracked actor, or to a halt. OnStartPlay
 * gathers the markers and switches the motion component to steering; SetMotionMode then writes a
 * mode's starting values into that component, and RunModeStep keeps them up to date each tick. The
 * two share MotionMode and CurrentMatch, and the component does the actual moving from the values
 * they leave in it.
 */
#include "game/characters/CustomMotionFigure.h"

#include <algorithm>

#include "game/characters/CustomMotionComponent.h"
#include "game/state/OutsideBaseActorS.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/WorldQueries.h"

GW_DESCRIBE_CLASS(CustomMotionFigure, d) {
  d.Member("FigureKey", &CustomMotionFigure::FigureKey)
      .Member("MatchClass", &CustomMotionFigure::MatchClass)
      .Member("Speed", &CustomMotionFigure::Speed)
      .Member("TrackRange", &CustomMotionFigure::TrackRange)
      .Member("StartMotionMode", &CustomMotionFigure::StartMotionMode);
  d.Function("SetMotionMode", &CustomMotionFigure::SetMotionMode, {"Mode"})
      .Function("NextMatch", &CustomMotionFigure::NextMatch)
      .Function("GetMotionComponent", &CustomMotionFigure::GetMotionComponent);
  d.Event(CustomMotionFigure::OnMotionModeSet).Event(CustomMotionFigure::OnMotionModeTick);
}

NameValue CustomMotionFigure::DefaultFigureKey() { return NameValue("FigureMatch"); }

CustomMotionFigure::CustomMotionFigure()
    : GameCharacter(UseCharacterMotionComponent(CustomMotionComponent::StaticClass())) {
  // The base member cleared: the figure runs no movement stat.
  MovementStatActive = false;
}

CustomMotionComponent* CustomMotionFigure::GetMotionComponent() {
  if (CustomMotionComponent* cached = MotionComponentCache.Get()) return cached;
  auto* motion = CastObject<CustomMotionComponent>(GetCharacterMovement());
  if (motion) MotionComponentCache = motion;
  return motion;
}

// Advances CurrentMatch: a marker's own NextLink wins over the order of the list, and the list
// wraps round at its end.
Actor* CustomMotionFigure::NextMatch() {
  Actor* next = nullptr;
  if (Actor* current = CurrentMatch.Get()) {
    auto* marker = CastObject<OutsideBaseActorS>(current);
    if (Actor* link = marker ? marker->NextLink.Get() : nullptr) {
      CurrentMatch = link;
      return link;
    }
    // With nothing gathered and no link to follow, the current match stays.
    if (Matches.empty()) return current;
    const auto at = std::find_if(Matches.begin(), Matches.end(),
                                 [current](const WeakObjectPtr<Actor>& m) { return m.Get() == current; });
    // A current match outside the list, such as one reached by a link, counts as -1, so the next
    // index is 0. With three matches, index 2 also leads to 0.
    const int64_t index = at == Matches.end() ? -1 : at - Matches.begin();
    next = Matches[static_cast<size_t>((index + 1) % static_cast<int64_t>(Matches.size()))].Get();
  } else {
    if (Matches.empty()) return nullptr;
    next = Matches.front().Get();
  }
  // An entry whose actor is gone stores null, and the following call starts from the front again.
  CurrentMatch = next;
  return next;
}

void CustomMotionFigure::SetMotionMode(uint8_t mode) {
  // Raised before the change, so a handler still reads the old mode in MotionMode and gets the new
  // one as its argument.
  OnMotionModeSet.Raise(this, mode);
  PreviousMotionMode = MotionMode;
  MotionMode = mode;
  CustomMotionComponent* motion = GetMotionComponent();
  if (!motion) return;
  switch (mode) {
    case 0:
      motion->SeekEnabled = 0;
      motion->SpeedScale = 0.9f;
      break;
    case 1:
      motion->SeekEnabled = 1;
      motion->SpeedScale = 0.9f;
      // Each call with mode 1 moves on by one match, even when the mode was already 1; RunModeStep
      // relies on this.
      motion->SeekTarget = NextMatch();
      break;
    case 2:
      motion->SeekEnabled = 0;
      motion->SpeedScale = 0.2f;
      motion->ResetVelocity();
      break;
    case 3:
      // RunModeStep does the rest of the stop on the next tick.
      motion->SpeedScale = 0.0f;
      break;
    default:
      break;
  }
}

void CustomMotionFigure::OnStartPlay() {
  // Without a suitable MatchClass nothing is gathered, and the start mode below is not applied.
  if (MatchClass && ClassDerivesFrom(MatchClass, OutsideBaseActorS::StaticClass())) {
    std::vector<Actor*> found;
    CollectWorldActorsOfClass(this, MatchClass, found);
    for (Actor* actor : found)
      if (auto* marker = CastObject<OutsideBaseActorS>(actor); marker && marker->Key == FigureKey) Matches.push_back(actor);
  }
  GameCharacter::OnStartPlay();
  if (CustomMotionComponent* motion = GetMotionComponent()) {
    motion->SetMovementMode(MovementMode::Flying);
    motion->maxFlySpeed = Speed;
    // Without this the component would run its own goal flight instead of the steering.
    motion->SteeringActive = 1;
  }
  if (!Matches.empty()) SetMotionMode(StartMotionMode);
}

void CustomMotionFigure::TickAlive(float deltaSeconds) {
  GameCharacter::TickAlive(deltaSeconds);
  // Raised before the step, so a mode set by a handler is acted on in the same tick.
  OnMotionModeTick.Raise(this, MotionMode);
  RunModeStep();
}

void CustomMotionFigure::RunModeStep() {
  CustomMotionComponent* motion = GetMotionComponent();
  if (!motion) return;
  const Vector3 here = GetLocation();
  switch (MotionMode) {
    case 1:
      if (const Actor* match = CurrentMatch.Get(); match && Vector3::Distance(here, match->GetLocation()) < kReachDistance)
        SetMotionMode(1);
      break;
    case 2:
      if (const Actor* tracked = TrackedActor.Get()) {
        const Vector3 to = tracked->GetLocation() - here;
        // An actor at almost the same spot gives no direction to face, so a default rotation is
        // used.
        motion->FaceRotation = to.IsNearlyZero(1e-6f) ? Quaternion() : Rotation::FromDirection(to).ToQuaternion();
        motion->UseFaceRotation = 1;
        motion->SteerPoint = tracked->GetLocation();
        motion->UseSteerPoint = 1;
        // With TrackRange 100, a distance of 150 seeks at scale 0.9, while 80 stops seeking and
        // sets the scale to 0.
        const bool far = to.Length() > TrackRange;
        motion->SeekEnabled = far ? 1 : 0;
        motion->SpeedScale = far ? 0.9f : 0.0f;
      }
      break;
    case 3:
      // Repeated each tick, which also ends a seek left on by mode 1.
      motion->SeekEnabled = 0;
      motion->SpeedScale = 0.0f;
      motion->ResetVelocity();
      break;
    default:
      break;
  }
}

void CustomMotionFigure::ResetControlOnDeath() {
  GameCharacter::ResetControlOnDeath();
  // Mode 4 has no case in either switch: the event is raised and the mode recorded, but the
  // component's settings stay as they were.
  SetMotionMode(4);
  SetTickEnabled(false);
}
