#pragma once
// LogicComponent: the AI controller's decision logic. There are no logic assets to interpret
// here: RunLogicAsset records the asset and starts the logic, and every frame a running, active
// component calls its native decision driver, the function the game's controller plugs its
// per-frame decisions into. Stop and Resume switch the running flag; deactivating the component
// also stops it; a restart stops, tells the driver's restart hook and runs again.
#include <cstdint>

#include "core/StdFunction.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/world/ActorComponent.h"

class AiMemory;
class LogicComponent;

// A step of the logic that the decision driver runs natively: Execute answers 0 for success and 1
// for failure; nodeMemory is the caller's scratch for the step (may be null).
class LogicTask : public ObjectBase {
  GW_CLASS(LogicTask, ObjectBase)

 public:
  static constexpr int32_t kSucceeded = 0;
  static constexpr int32_t kFailed = 1;
  virtual int32_t Execute(LogicComponent& owner, uint8_t* nodeMemory) {
    (void)owner;
    (void)nodeMemory;
    return kFailed;
  }
};

class LogicComponent : public ActorComponent {
  GW_CLASS(LogicComponent, ActorComponent)

 public:
  // Called every frame while the logic runs, with the frame's delta seconds.
  using DecisionDriver = std::function<void(LogicComponent& logic, float deltaSeconds)>;
  // Called when the logic restarts (the driver resets its own state).
  using RestartHook = std::function<void(LogicComponent& logic)>;

  LogicComponent();

  void SetDecisionDriver(DecisionDriver driver) { driver_ = std::move(driver); }
  void SetRestartHook(RestartHook hook) { restartHook_ = std::move(hook); }
  bool HasDecisionDriver() const { return static_cast<bool>(driver_); }

  // Records the asset (null allowed: the driver alone decides) and starts the logic from the
  // beginning. False when the component is being destroyed.
  bool RunLogicAsset(ObjectBase* asset);
  ObjectBase* GetLogicAsset() const { return asset_.Get(); }
  // Runs again after a Stop; no effect while running.
  void Resume();
  // Stops the logic; mode is kept for the driver to read (the callers pass 0).
  void Stop(int32_t mode = 0);
  void RestartLogic();
  bool IsRunning() const { return running_; }
  int32_t GetStopMode() const { return stopMode_; }

  // The memory of the owning controller (its first AiMemory component), or null.
  AiMemory* GetAiMemory() const;
  // Runs a task with this component as its owner; kFailed for null.
  int32_t ExecuteTask(LogicTask* task, uint8_t* nodeMemory = nullptr);

  void TickComponent(float deltaSeconds) override;

 protected:
  void OnDeactivated() override;

 private:
  DecisionDriver driver_;
  RestartHook restartHook_;
  WeakObjectRef asset_;
  int32_t stopMode_ = 0;
  bool running_ = false;
};
