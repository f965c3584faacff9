#pragma once
// SceneCapturePart: the placed part that would render what it sees into a render target. Headless
// nothing is rendered: the part keeps what its users set and read back (the target, the capture
// switch, the flag word, the two capture bytes, the continuous byte, the view angle and the
// projection value) and counts the captures asked of it. Activation is the component's own.
#include <cstdint>
#include <vector>

#include "runtime/object/WeakObjectPtr.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/render/RenderTarget.h"
#include "runtime/world/PlacedComponent.h"

class SceneCapturePart : public PlacedComponent {
  GW_CLASS(SceneCapturePart, PlacedComponent)

 public:
  static constexpr uint32_t kCapturePausedBit = 1u << 12;

  WeakObjectPtr<RenderTarget> Target;
  bool CaptureSwitch = true;
  uint32_t FlagWord = 0;
  uint8_t CaptureBytes[2] = {0, 0};
  uint8_t Continuous = 1;
  float ViewAngle = 90;  // degrees, our default
  float Projection = 0;

  void SetCaptureSwitch(bool on) { CaptureSwitch = on; }
  RenderTarget* GetOutputTexture() const { return Target.Get(); }
  // The three state values of a reset, kept as given.
  void ResetState(int32_t a, int32_t b, int32_t c) { resetState_[0] = a, resetState_[1] = b, resetState_[2] = c; }
  const int32_t* GetResetState() const { return resetState_; }
  void CaptureOnce() { ++captures_; }
  void UpdateCapture() { ++updates_; }
  uint32_t GetCaptureCount() const { return captures_; }
  uint32_t GetUpdateCount() const { return updates_; }
  // The actors the capture shows (a null actor is not added, nor one already listed).
  void AddShownActor(ObjectBase* actor) {
    if (!actor) return;
    for (const WeakObjectRef& shown : ShownActors)
      if (shown.Get() == actor) return;
    ShownActors.push_back(WeakObjectRef(actor));
  }
  std::vector<WeakObjectRef> ShownActors;

 private:
  int32_t resetState_[3] = {0, 0, 0};
  uint32_t captures_ = 0;
  uint32_t updates_ = 0;
};
