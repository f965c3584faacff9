#pragma once
// AiControl: the runtime's AI controller. It possesses a pawn like every controller and carries
// the parts the game's AI controllers build on: the path follower (PathFollowing) that walks the
// possessed character along move requests, the decision logic (Logic) and the memory (Memory).
//
// Possession hands the pawn to the path follower, whose directions become the character's
// movement input; releasing the pawn, or its going away, stops the movement (StopMovement) and
// ends a request under way with its finished event. The controller ticks every frame.
//
// Auto-possession: the AI layer is the pawns' default-controller maker (Pawn.h): a pawn whose
// auto-AI setting asks for it gets a controller of its AI controller class when it starts play
// uncontrolled, and game code calls Pawn::SpawnDefaultController when the local control lets a
// character go.
#include <cstdint>

#include "runtime/ai/PathFollowingComponent.h"
#include "runtime/world/Controller.h"

class AiMemory;
class LogicComponent;
class Pawn;

class AiControl : public Controller {
  GW_CLASS(AiControl, Controller)

 public:
  static NameValue PathFollowingName();
  static NameValue LogicName();
  static NameValue MemoryName();

  AiControl();

  PathFollowingComponent* GetPathFollowing() const { return pathFollowing_; }
  LogicComponent* GetLogic() const { return logic_; }
  AiMemory* GetAiMemory() const { return memory_; }

  // --- Movement (PathFollowingComponent.h: 0 failed, 1 already there, else the request id)
  uint32_t RequestMoveTo(const Vector3& goal, float acceptanceRadius, bool stopOnOverlap = false,
                         bool canStrafe = false, bool usePathfinding = true, bool projectGoal = true,
                         bool allowPartialPath = true, bool keepGoalHeight = false, ClassRecord* filterClass = nullptr);
  uint32_t MoveToActor(Actor* goal, float acceptanceRadius, bool stopOnOverlap = false, bool usePathfinding = true,
                       bool canStrafe = false, ClassRecord* filterClass = nullptr, bool allowPartialPath = true);
  virtual void StopMovement();
  // The movement switch: block detection of the path follower's requests on or off.
  void SetMoveBlockDetection(bool on) {
    if (pathFollowing_) pathFollowing_->SetBlockDetection(on);
  }
  uint8_t GetMoveStatus() const;
  // The runtime's handler of a finished request (subclasses call it first).
  virtual void OnMoveFinished(uint32_t requestId, uint32_t result) {
    (void)requestId;
    (void)result;
  }

  // --- Logic
  virtual bool RunLogicAsset(ObjectBase* asset);

  void Tick(float deltaSeconds) override;

 protected:
  void OnPossess(Pawn* pawn) override;
  void OnRelease(Pawn* pawn) override;
  // Hands the follower's direction to the pawn: a character's movement input; other pawns are
  // not moved.
  virtual void ApplyMovementInput(Pawn& pawn, const Vector3& direction);

 private:
  // Owned default sub-objects (made in the constructor, freed with the controller).
  PathFollowingComponent* pathFollowing_ = nullptr;
  LogicComponent* logic_ = nullptr;
  AiMemory* memory_ = nullptr;
};

// The default-controller maker: spawns a controller of the pawn's AI controller class (AiControl
// when it names none, or a class that is not an AI controller) at the pawn and possesses the pawn
// with it. Null for a pawn that has a controller, is being destroyed or has no world.
AiControl* MakeDefaultAiController(Pawn& pawn);
