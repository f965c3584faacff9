#pragma once
// StaticTableComponent: a screen-capture effect on a character. StartEffect gives the
// character's capture part a render target the size of the player's screen and lays the shared
// look (one material loaded by a fixed path, shared by every instance) over the owner through a
// timed effect handle whose level follows the curve; at the curve's end, or at end of play, it
// stops and gives everything back (and destroys itself when DestroyWhenDone is set).
#include <cstdint>

#include "runtime/object/WeakObjectPtr.h"
#include "runtime/render/RenderTarget.h"
#include "runtime/world/Actor.h"
#include "runtime/world/ActorComponent.h"
#include "runtime/world/FloatCurve.h"

class SceneCapturePart;

class StaticTableComponent : public ActorComponent {
  GW_CLASS(StaticTableComponent, ActorComponent)

 public:
  static constexpr const char16_t* SharedTablePath = u"/Data/materials/CaptureLook.CaptureLook";
  // The look's texture parameter that receives the capture (ours).
  static constexpr const char* kCaptureTextureParameter = "CaptureTexture";
  // The render target's format code and clear colour (ours: the first colour format, black).
  static constexpr int32_t kRenderTargetFormat = 2;

  StaticTableComponent();

  WeakObjectPtr<Actor> Character;
  WeakObjectPtr<FloatCurve> Curve;
  uint8_t DestroyWhenDone = 0;
  WeakObjectPtr<RenderTarget> Target;
  WeakObjectPtr<ObjectBase> SharedTable;
  WeakObjectPtr<ObjectBase> EffectHandle;
  float Elapsed = 0.0f;
  uint8_t Running = 0;

  // Nothing unless all three are given, the shared look exists and the character has a capture
  // part.
  void StartEffect(ObjectBase* owner, ObjectBase* character, ObjectBase* third);
  void Stop();

  void TickComponent(float deltaSeconds) override;
  void OnEndPlay(EndPlayReason reason) override;

 private:
  SceneCapturePart* CapturePart() const;
  void StopEffect(bool mayDestroy);
};
