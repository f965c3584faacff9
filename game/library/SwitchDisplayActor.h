#pragma once
// SwitchDisplayActor: a screen in the level that shows what its capture part sees. SwitchDisplay
// turns it on (the slot's material instance shows the capture's texture, the capture runs and
// lists this actor and its owner, the actor shows) or off (the capture stops and the actor
// hides); the collision and On follow the switch, and the local player control's display byte
// tells the player's screen. Without a capture part nothing but a status line happens.
#include <cstdint>

#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"

class MutableMaterial;
class SceneCapturePart;
class SkeletalMeshComponent;

class SwitchDisplayActor : public Actor {
  GW_CLASS(SwitchDisplayActor, Actor)

 public:
  // Our choices: the texture parameter that shows the capture, and the status text.
  static constexpr const char* kCaptureTextureName = "CaptureTexture";
  static constexpr const char16_t* kNoCaptureText = u"SwitchDisplay: the display has no capture part to show here";

  SwitchDisplayActor();

  SkeletalMeshComponent* Mesh = nullptr;  // owned sub-object
  int32_t MaterialSlot = 0;
  uint8_t On = 0;
  SceneCapturePart* Capture = nullptr;  // owned sub-object
  WeakObjectPtr<MutableMaterial> DisplayMaterial;

  void SwitchDisplay(bool on);
};
