#pragma once
// AnimationLogic: the per-mesh object that runs a character's animation state; the game derives
// its classes from it and a mesh's data names the class (SkeletalMeshAsset.h). The mesh part makes
// it when it takes the mesh and steps it every frame (TickLogic): the montages advance, their
// events fire, then UpdateAnimation(dt).
//
// A montage play lasts its duration divided by its rate, times its loops. It blends out in its
// last blend-out seconds (playing stops counting then; active still counts) and ends at its end.
// StopMontage and BlendOutNamed blend it out over the given time from now (0: it ends at once).
// Busy = any montage active. Animation events (the asset's events as the play passes their time,
// and RaiseAnimationEvent) call the function of that name on the logic when it has one (a native
// handler or the script stand-in) and are kept in order in GetRaisedEvents.
#include <utility>
#include <vector>

#include "core/StdFunction.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/reflect/ProcessEvent.h"

class Actor;
class AnimationAsset;
class SkeletalMeshComponent;

struct MontageInstance {
  WeakObjectRef asset;
  float rate = 1.0f;
  float position = 0.0f;     // seconds into the asset
  int32_t loopsLeft = 1;
  float blendIn = 0.0f;
  float blendOut = 0.0f;
  float elapsed = 0.0f;      // real seconds since the play began
  bool blendingOut = false;
  bool stopping = false;     // blending out because it was stopped (it ends when the blend ends)
  float blendOutTime = 0.0f;
  float blendOutElapsed = 0.0f;
  float weight = 1.0f;
  NameValue slot;
};

class AnimationLogic : public ObjectBase {
  GW_CLASS(AnimationLogic, ObjectBase)

 public:
  SkeletalMeshComponent* GetOwningMesh() const;
  Actor* GetOwningActor() const;

  // Seconds the play lasts (0 when it does not start: a null asset, a rate of 0 or less, an
  // unknown start section). A montage of the same asset already playing starts over.
  float PlayMontage(AnimationAsset* asset, float rate = 1.0f, NameValue startSection = NameValue());
  // The slot form: its own blend times and a loop count (1 or more).
  float PlaySlotAnimation(AnimationAsset* asset, NameValue slot, float blendIn, float blendOut, float rate = 1.0f,
                          int32_t loops = 1);
  // A null asset stops every montage.
  void StopMontage(float blendOut, const AnimationAsset* asset = nullptr);
  void BlendOutNamed(NameValue assetName, float blendOut);
  // Null: any montage.
  bool IsMontagePlaying(const AnimationAsset* asset = nullptr) const;
  bool IsMontageActive(const AnimationAsset* asset = nullptr) const;
  bool IsBusy() const { return IsMontageActive(); }
  NameValue GetCurrentSection(const AnimationAsset* asset) const;
  // How many plays of the asset are active.
  int32_t CountPlaying(const AnimationAsset* asset) const;
  const std::vector<MontageInstance>& GetMontages() const { return montages_; }

  void RaiseAnimationEvent(NameValue event);
  // The same with arguments for the logic's function of that name (a function whose parameters
  // do not fit them is a logged error and does not run; the event is kept either way).
  template <class... Args>
  void RaiseAnimationEventWith(NameValue event, Args&&... args) {
    raisedEvents_.push_back(event);
    if (FindFunctionByName(this, event)) CallFunctionByName(this, event, std::forward<Args>(args)...);
  }
  const std::vector<NameValue>& GetRaisedEvents() const { return raisedEvents_; }
  // Mode 6 only raises its event; other modes are kept. Our event name: "AnimationLogicModeChanged".
  void SetAnimationLogicMode(int32_t mode);
  int32_t GetAnimationLogicMode() const { return mode_; }

  // Runs when a montage ends: the asset and whether it was cut short (stopped or replaced).
  std::function<void(AnimationAsset*, bool interrupted)> onMontageEnded;

  void TickLogic(float deltaSeconds);

 protected:
  virtual void UpdateAnimation(float deltaSeconds) { (void)deltaSeconds; }

 private:
  void EndMontage(size_t index, bool interrupted);

  std::vector<MontageInstance> montages_;
  std::vector<NameValue> raisedEvents_;
  int32_t mode_ = 0;
};
