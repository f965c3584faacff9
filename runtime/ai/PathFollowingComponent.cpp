#include "runtime/ai/PathFollowingComponent.h"

#include <cmath>

#include "runtime/navigation/NavigationMath.h"
#include "runtime/navigation/NavigationPath.h"
#include "runtime/navigation/NavigationQueryFilter.h"
#include "runtime/navigation/WorldNavigation.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/world/Actor.h"
#include "runtime/world/Character.h"
#include "runtime/world/RoundVolume.h"

GW_DESCRIBE_CLASS(PathFollowingComponent, d) { GW_MEMBER(d, FinishedList); }

PathFollowingComponent::PathFollowingComponent() { componentTick.canEverTick = true; }

void PathFollowingComponent::SetControlledActor(Actor* actor) {
  if (actor != GetControlledActor() && status_ != PathFollowingStatus::Idle) Finish(MoveResult::kAborted);
  controlled_.Set(actor);
}

NavigationData* PathFollowingComponent::FindNavigationData(const Actor& character) const {
  WorldNavigation* navigation = GetWorldNavigation(&character);
  if (!navigation) return nullptr;
  // The data built for the character's capsule; the default data when no agent is that big.
  if (const auto* walker = CastObject<Character>(&character)) {
    if (const RoundVolume* capsule = walker->GetCapsuleComponent()) {
      if (NavigationData* data =
              navigation->GetDataForAgent(capsule->GetScaledCapsuleRadius(), capsule->GetScaledCapsuleHalfHeight() * 2.0f))
        return data;
    }
  }
  return navigation->GetDefaultData();
}

uint32_t PathFollowingComponent::RequestMoveTo(const Vector3& goal, float acceptanceRadius,
                                               const MoveRequestFlags& flags, ClassRecord* filterClass) {
  return StartRequest(goal, nullptr, acceptanceRadius, flags, filterClass);
}

uint32_t PathFollowingComponent::RequestMoveToActor(Actor* goal, float acceptanceRadius,
                                                    const MoveRequestFlags& flags, ClassRecord* filterClass) {
  if (!goal || goal->IsPendingKill()) return kRequestFailed;
  return StartRequest(goal->GetLocation(), goal, acceptanceRadius, flags, filterClass);
}

uint32_t PathFollowingComponent::StartRequest(const Vector3& goal, Actor* goalActor, float acceptanceRadius,
                                              const MoveRequestFlags& flags, ClassRecord* filterClass) {
  Actor* character = GetControlledActor();
  if (!character || character->IsPendingKill() || IsBeingDestroyed() || !IsFiniteVector(goal) ||
      !std::isfinite(acceptanceRadius))
    return kRequestFailed;
  // The request under way ends first, with its own event.
  if (status_ != PathFollowingStatus::Idle) Finish(MoveResult::kAborted);

  goal_ = goal;
  goalActor_.Set(goalActor);
  hasGoalActor_ = goalActor != nullptr;
  acceptanceRadius_ = std::max(acceptanceRadius, 0.0f);
  flags_ = flags;
  filterClass_ = filterClass;
  extraResult_ = 0;
  pendingFailure_ = 0;
  if (HasArrived(*character)) return kAlreadyThere;

  requestId_ = nextRequestId_;
  nextRequestId_ = nextRequestId_ == UINT32_MAX ? 2 : nextRequestId_ + 1;
  blockedClock_ = 0.0f;
  blockedCheckLocation_ = character->GetLocation();
  uint32_t failure = 0;
  if (!BuildPath(*character, failure)) {
    pendingFailure_ = failure;
    status_ = PathFollowingStatus::Waiting;
    return requestId_;
  }
  status_ = PathFollowingStatus::Moving;
  return requestId_;
}

bool PathFollowingComponent::BuildPath(const Actor& character, uint32_t& failure) {
  path_.clear();
  segment_ = 0;
  partialPath_ = false;
  const Vector3 from = character.GetLocation();
  NavigationData* data = flags_.usePathfinding ? FindNavigationData(character) : nullptr;
  if (!data) {
    // Without navigation the character walks straight at the goal.
    path_ = {from, goal_};
    segment_ = 1;
    return true;
  }
  Vector3 target = goal_;
  if (flags_.projectGoal && !data->ProjectPoint(goal_, Vector3::Zero(), target)) {
    failure = MoveResult::kOffPath;
    return false;
  }
  NavigationPath path;
  if (!data->FindPath(from, target, path, NavigationQueryFilter::FlagsOfClass(filterClass_)) || path.points.empty()) {
    failure = MoveResult::kOffPath;
    return false;
  }
  if (path.IsPartial() && !flags_.allowPartialPath) {
    failure = MoveResult::kOffPath | MoveResult::kPartial;
    return false;
  }
  path_ = std::move(path.points);
  partialPath_ = path.partial;
  segment_ = path_.size() > 1 ? 1 : 0;
  return true;
}

bool PathFollowingComponent::HasArrived(const Actor& character) const {
  const Vector3 location = character.GetLocation();
  float reach = acceptanceRadius_;
  if (flags_.stopOnOverlap) {
    Vector3 origin, extent;
    character.GetBounds(true, origin, extent);
    reach += std::max(extent.x, extent.y);
  }
  if (HorizontalDistance(location, goal_) > reach) return false;
  if (!flags_.keepGoalHeight) return true;
  const NavigationData* data = FindNavigationData(character);
  const float height = data ? data->GetAgent().height : NavigationAgent{}.height;
  return std::fabs(location.z - goal_.z) <= height;
}

void PathFollowingComponent::StopMovement() {
  if (status_ != PathFollowingStatus::Idle) Finish(MoveResult::kAborted);
  StopCharacter();
}

bool PathFollowingComponent::PauseMove(uint32_t requestId) {
  if (requestId == 0 || requestId != requestId_ || status_ != PathFollowingStatus::Moving) return false;
  status_ = PathFollowingStatus::Paused;
  StopCharacter();
  return true;
}

bool PathFollowingComponent::ResumeMove(uint32_t requestId) {
  if (requestId == 0 || requestId != requestId_ || status_ != PathFollowingStatus::Paused) return false;
  status_ = PathFollowingStatus::Moving;
  blockedClock_ = 0.0f;
  if (const Actor* character = GetControlledActor()) blockedCheckLocation_ = character->GetLocation();
  return true;
}

void PathFollowingComponent::StopCharacter() {
  if (moveInput && GetControlledActor()) moveInput(Vector3::Zero());
}

void PathFollowingComponent::Finish(uint32_t result) {
  const uint32_t id = requestId_;
  const bool wasMoving = status_ == PathFollowingStatus::Moving;
  status_ = PathFollowingStatus::Idle;
  requestId_ = 0;
  pendingFailure_ = 0;
  path_.clear();
  segment_ = 0;
  if (wasMoving) StopCharacter();
  result |= extraResult_;
  extraResult_ = 0;
  // Nobody is told when the follower or its owner is on its way out.
  Actor* owner = GetOwnerActor();
  if (IsBeingDestroyed() || (owner && owner->IsPendingKill())) return;
  const WeakObjectRef self(this);
  if (finishedHandler) finishedHandler(id, result);
  if (!self.Get() || IsBeingDestroyed()) return;
  const DynamicArray<ScriptDelegate> bindings = FinishedList.bindings;
  for (int32_t i = bindings.Num() - 1; i >= 0; --i)
    if (ObjectBase* object = bindings[i].object.Get()) CallFunctionByName<void>(object, bindings[i].functionName, id, result);
}

void PathFollowingComponent::TickComponent(float deltaSeconds) {
  Super::TickComponent(deltaSeconds);
  if (status_ == PathFollowingStatus::Idle) return;
  if (pendingFailure_ != 0) {
    Finish(pendingFailure_);
    return;
  }
  Actor* character = GetControlledActor();
  if (!character || character->IsPendingKill()) {
    // The character went away mid-path: end the request without touching it.
    controlled_.Set(nullptr);
    Finish(MoveResult::kInvalid);
    return;
  }
  if (status_ != PathFollowingStatus::Moving) return;

  // 1. A goal actor moves the goal; far enough from the path's end, a new path.
  if (hasGoalActor_) {
    if (const Actor* goalActor = goalActor_.GetAs<Actor>(); goalActor && !goalActor->IsPendingKill()) {
      const Vector3 now = goalActor->GetLocation();
      const bool moved = Vector3::Distance(now, goal_) > kRepathDistance;
      goal_ = now;
      if (moved) {
        uint32_t failure = 0;
        if (!BuildPath(*character, failure)) {
          Finish(failure);
          return;
        }
      }
    } else {
      hasGoalActor_ = false;
      extraResult_ |= MoveResult::kGoalActorGone;
    }
  }

  // 2. Arrival.
  if (HasArrived(*character)) {
    Finish(MoveResult::kSuccess);
    return;
  }

  // 3. Along the path: pass the corners within reach. The end of a full path is the goal on the
  // navigation (arrived); the end of a partial one is as near as the goal can be reached (failed).
  const Vector3 location = character->GetLocation();
  while (segment_ < static_cast<int32_t>(path_.size()) && HorizontalDistance(location, path_[segment_]) <= kCornerReachDistance)
    ++segment_;
  if (segment_ >= static_cast<int32_t>(path_.size())) {
    Finish(partialPath_ ? MoveResult::kOffPath | MoveResult::kPartial : MoveResult::kSuccess);
    return;
  }

  // 4. Blocked: too little progress for too long.
  blockedClock_ = blockDetection_ ? blockedClock_ + deltaSeconds : 0.0f;
  if (blockedClock_ >= kBlockedSeconds) {
    if (HorizontalDistance(location, blockedCheckLocation_) < kBlockedDistance) {
      Finish(MoveResult::kBlocked);
      return;
    }
    blockedClock_ = 0.0f;
    blockedCheckLocation_ = location;
  }

  Vector3 direction = path_[segment_] - location;
  direction.z = 0.0f;
  direction = direction.GetSafeNormal();
  if (moveInput) moveInput(direction);
}

void PathFollowingComponent::OnEndPlay(EndPlayReason reason) {
  // Ends quietly: the owner is leaving with the follower.
  status_ = PathFollowingStatus::Idle;
  requestId_ = 0;
  path_.clear();
  Super::OnEndPlay(reason);
}
