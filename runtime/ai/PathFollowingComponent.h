#pragma once
// PathFollowingComponent: carries out an AI controller's move requests. It finds the path on the
// world's navigation (a straight line when there is none), then each frame hands the controlled
// character a movement direction along it, until the goal is within the acceptance radius.
//
// Requests: Request answers 0 when it cannot start (no character, non-finite goal or radius), 1
// when the character already stands within the radius (no event), otherwise the request's id
// (2 and up). Each request with an id ends with exactly one finished event carrying the id and
// the result bits below: on arrival, on failure (no path, unreachable goal, blocked, the
// character gone), when StopMovement ends it or a new request replaces it. A request whose goal
// cannot be reached gets its id and fails in the next frame, so the caller knows the id first.
// The event is raised on the follower's owner only while the owner is alive.
//
// Status values read right both ways the callers read them: 0 idle, 1 waiting, 2 paused,
// 3 moving; anything non-zero means a request is under way.
#include <cstdint>
#include <vector>

#include "core/StdFunction.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/reflect/ScriptMulticastDelegate.h"
#include "runtime/world/ActorComponent.h"

class Actor;
class NavigationData;

enum class PathFollowingStatus : uint8_t { Idle = 0, Waiting = 1, Paused = 2, Moving = 3 };

// Result bits of a finished request. Ours, where the callers leave them open.
namespace MoveResult {
inline constexpr uint32_t kSuccess = 1u << 0;
inline constexpr uint32_t kBlocked = 1u << 1;      // no progress for kBlockedSeconds
inline constexpr uint32_t kOffPath = 1u << 2;      // no path (or no new path) to the goal
inline constexpr uint32_t kPartial = 1u << 3;      // the path ends short of the goal
inline constexpr uint32_t kAborted = 1u << 4;      // StopMovement, or replaced by a new request
inline constexpr uint32_t kInvalid = 1u << 5;      // the character went away
inline constexpr uint32_t kGoalActorGone = 1u << 7;  // the goal actor went away; its last place was used
}  // namespace MoveResult

// The request's switches, in the callers' order.
struct MoveRequestFlags {
  bool stopOnOverlap = false;  // the character's radius counts toward the acceptance radius
  bool canStrafe = false;      // kept for the character's facing; the follower itself ignores it
  bool usePathfinding = true;  // false: straight to the goal
  bool projectGoal = true;     // move the goal onto the navigation first (a goal off it fails)
  bool allowPartialPath = true;  // follow a partial path to its end (the request then fails there)
  bool keepGoalHeight = false;   // arrival also needs the goal's height within the agent's height
};

class PathFollowingComponent : public ActorComponent {
  GW_CLASS(PathFollowingComponent, ActorComponent)

 public:
  static constexpr uint32_t kRequestFailed = 0;
  static constexpr uint32_t kAlreadyThere = 1;
  // Ours: a corner counts as passed within this horizontal distance.
  static constexpr float kCornerReachDistance = 20.0f;
  // Ours: a goal actor that moved this far from the path's end makes a new path.
  static constexpr float kRepathDistance = 100.0f;
  // Ours: a moving request that made less than kBlockedDistance in kBlockedSeconds is blocked.
  static constexpr float kBlockedSeconds = 2.0f;
  static constexpr float kBlockedDistance = 10.0f;

  PathFollowingComponent();

  // The movement switch of block detection: while off, a request that makes no progress is not
  // ended as blocked. On by default.
  void SetBlockDetection(bool on) { blockDetection_ = on; }
  bool IsBlockDetectionOn() const { return blockDetection_; }

  // --- The character driven (held weakly) and how: moveInput receives a unit horizontal world
  // direction every frame while moving, and the zero vector when the movement stops.
  void SetControlledActor(Actor* actor);
  Actor* GetControlledActor() const { return controlled_.GetAs<Actor>(); }
  std::function<void(const Vector3& direction)> moveInput;
  // The owner's handler of finished requests (the controller's own), run before the list below.
  std::function<void(uint32_t requestId, uint32_t result)> finishedHandler;
  // Name-bound handlers (requestId uint32, result uint32).
  ScriptMulticastDelegate FinishedList;

  // --- Requests
  uint32_t RequestMoveTo(const Vector3& goal, float acceptanceRadius, const MoveRequestFlags& flags = {},
                         ClassRecord* filterClass = nullptr);
  uint32_t RequestMoveToActor(Actor* goal, float acceptanceRadius, const MoveRequestFlags& flags = {},
                              ClassRecord* filterClass = nullptr);
  // Ends the current request (Aborted) and stops the character.
  void StopMovement();
  // Pause keeps the request and stops the character; Resume goes on. Both answer false unless
  // the id is the current request's (and it is moving, or paused).
  bool PauseMove(uint32_t requestId);
  bool ResumeMove(uint32_t requestId);

  // --- State
  PathFollowingStatus GetStatus() const { return status_; }
  uint8_t GetStatusValue() const { return static_cast<uint8_t>(status_); }
  uint32_t GetCurrentRequestId() const { return requestId_; }
  Vector3 GetGoalLocation() const { return goal_; }
  const std::vector<Vector3>& GetPathPoints() const { return path_; }
  // The index of the path point the character is heading for.
  int32_t GetCurrentSegment() const { return segment_; }

  // The navigation the character moves on: the data built for its capsule, else the default
  // data; null without navigation.
  NavigationData* FindNavigationData(const Actor& character) const;

  void TickComponent(float deltaSeconds) override;

 protected:
  void OnEndPlay(EndPlayReason reason) override;

 private:
  uint32_t StartRequest(const Vector3& goal, Actor* goalActor, float acceptanceRadius, const MoveRequestFlags& flags,
                        ClassRecord* filterClass);
  bool HasArrived(const Actor& character) const;
  // Finds the path from the character to the goal; false with failure bits when there is none.
  bool BuildPath(const Actor& character, uint32_t& failure);
  void Finish(uint32_t result);
  void StopCharacter();

  WeakObjectRef controlled_;
  WeakObjectRef goalActor_;
  bool hasGoalActor_ = false;
  Vector3 goal_;
  float acceptanceRadius_ = 0.0f;
  MoveRequestFlags flags_;
  ClassRecord* filterClass_ = nullptr;
  std::vector<Vector3> path_;
  bool partialPath_ = false;
  int32_t segment_ = 0;
  uint32_t requestId_ = 0;
  uint32_t nextRequestId_ = 2;
  uint32_t pendingFailure_ = 0;  // a request that failed at its start ends in the next frame
  uint32_t extraResult_ = 0;     // bits to add to the result when the request ends
  PathFollowingStatus status_ = PathFollowingStatus::Idle;
  float blockedClock_ = 0.0f;
  bool blockDetection_ = true;
  Vector3 blockedCheckLocation_;
};
