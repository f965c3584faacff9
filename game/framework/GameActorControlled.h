#pragma once
// ControlledModeActor: a level actor bound to an object with a capture part. In controlled mode
// the capture runs into a render target shown through the actor's capture material and the
// trigger collides; a character or a thrown holdable entering the trigger is passed through to
// the capture's place. Leaving the mode stops the capture and releases the target after a delay.
#include <cstdint>

#include "core/BindingHandle.h"
#include "game/base/NamedBindingList.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"
#include "runtime/world/TimerHandle.h"

class BoxVolume;
class MutableMaterial;
class PlacedComponent;
class RenderTarget;
class SceneCapturePart;
class ShapeComponent;

class ControlledModeActor : public Actor {
  GW_CLASS(ControlledModeActor, Actor)

 public:
  // Our choices: the material's texture parameter, the trigger's half extents, how far past the
  // capture point a passed actor is put, the target's clear colour.
  static constexpr const char* kCaptureTextureName = "CaptureTexture";
  static constexpr float kTriggerExtentX = 50.0f;
  static constexpr float kTriggerExtentY = 100.0f;
  static constexpr float kTriggerExtentZ = 100.0f;
  static constexpr float kPassDistance = 100.0f;

  ControlledModeActor();

  NamedBindingList PassedHandlers;
  bool LeaveAfterPass = false;
  bool LeaveAtStart = false;
  float RenderScale = 1.0f;
  float ModeValue = -1.0f;         // the mode timer's period; negative: the timer never decides
  float ActivationRadius = -1.0f;  // negative: everywhere
  float CaptureReleaseDelay = 5.0f;
  float EnterDelay = -1.0f;        // negative: the mode is entered at the start of play
  BoxVolume* TriggerPart = nullptr;  // owned sub-object
  WeakObjectPtr<Actor> ControlledObject;
  NameValue ControlledObjectTag;  // a level names its object by tag: the first actor carrying it
  WeakObjectPtr<Actor> ControlledCharacter;
  bool ModeActive = false;
  bool SwitchedOn = true;  // the actor's own look: on outside the mode, off inside it
  WeakObjectPtr<PlacedComponent> MeshPart;
  WeakObjectPtr<MutableMaterial> CaptureMaterial;
  TimerHandle ReleaseTimer;
  Vector3 SavedCaptureLocation;
  float ModeTimerElapsed = 0.0f;

  void EnterControlledMode();
  void LeaveControlledMode();
  bool IsInControlledMode() const { return ModeActive; }
  // Adds delta; once period is reached the mode follows IsCharacterWithinRadius and the time
  // starts again. A negative period does nothing.
  void UpdateModeTimer(float period, float deltaSeconds);
  PlacedComponent* GetMeshPart();
  MutableMaterial* GetCaptureMaterial();
  void SetCaptureTexture(bool rebuild);
  RenderTarget* GetCaptureTarget(bool rebuild);
  // A render target of the local player's screen size times RenderScale.
  RenderTarget* CreateCaptureTarget();
  bool IsCharacterWithinRadius() const;
  Vector3 GetControlledObjectLocation() const;
  // The actor is put ahead of the capture point, turned its way, keeping its speed.
  void PassActorThrough(Actor* actor);
  // The controlled character's view point lands on the capture point.
  void PassCharacterThrough();
  // The trigger: in controlled mode, the controlled character or a free flying holdable passes.
  void OnTriggerContact(ShapeComponent* self, Actor* other, ShapeComponent* otherComponent);
  // The delayed release: the capture's target is cleared from the material and released.
  void ReleaseCaptureTarget();
  void Tick(float deltaSeconds) override;

  SceneCapturePart* GetCapturePart() const;

 protected:
  void OnStartPlay() override;
  void OnEndPlay(EndPlayReason reason) override;

 private:
  void SetSwitch(bool on);
  BindingHandle triggerBinding_;
};
