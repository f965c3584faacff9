#pragma once
// PlayerControl: the controller of a local player, the base of the game's player control. It
// owns the player's key state (PlayerInput), its own input component, the stack of input
// components pushed on it, and the player's view record (ViewingObject).
//
// Each world frame, first of all (World::Tick runs it before the tick groups, also while paused),
// ProcessPlayerInput applies the waiting input to the key state and, unless the input mode is UI
// only, dispatches it down the stack (InputDispatch.h). The tick (also while paused) updates the
// view. Possessing a pawn makes it the view target and pushes its input component.
#include <cstdint>
#include <vector>

#include "core/WideText.h"
#include "runtime/input/InputBindingFlags.h"
#include "runtime/input/InputMode.h"
#include "runtime/math/Vector2.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/world/DebugCommandSet.h"
#include "runtime/world/Controller.h"

class InputComponent;
class LocalPlayer;
class PlayerInput;
class ViewingObject;

class PlayerControl : public Controller {
  GW_CLASS(PlayerControl, Controller)

 public:
  // The stack priority of the control's own input component (below anything pushed with 0 or more).
  static constexpr int32_t kOwnInputPriority = -1;

  PlayerControl();

  bool IsPlayerControl() const override { return true; }
  LocalPlayer* GetLocalPlayer() const;
  Pawn* GetControlledCharacter() const { return GetPawn(); }
  Actor* GetStartSpot() const { return startSpot_.GetAs<Actor>(); }
  void SetStartSpot(Actor* spot) { startSpot_.Set(spot); }

  // --- Input
  PlayerInput* GetPlayerInput() const { return playerInput_; }
  InputComponent* GetInputComponent() const { return inputComponent_; }
  // Pushing a component already on the stack moves it to the top of its priority.
  void PushInputComponent(InputComponent* component);
  bool PopInputComponent(InputComponent* component);
  // Highest priority first; equal priorities: the one pushed last first. Gone ones left out.
  std::vector<InputComponent*> GetInputStack() const;
  // Any actor's input from this player: an input component of the actor (made on first need,
  // priority 0) pushed on the stack; DisableInputFor takes it off.
  InputComponent* EnableInputFor(Actor* actor);
  void DisableInputFor(Actor* actor);
  // A key event or axis value from the platform (or a script): waits for the next frame.
  // Virtual: the game's control watches the device of each key event.
  virtual bool InputKey(NameValue key, InputEvent event, float amount = 1.0f, bool gamepad = false);
  bool InputAxis(NameValue key, float value, bool gamepad = false);
  // Went down this frame (and not consumed); is down; consume.
  bool TestKeyState(NameValue key) const;
  bool TestKeyStateHeld(NameValue key) const;
  void ConsumeKey(NameValue key);
  // The value of an axis in the stack this frame (the first binding found from the top); 0 unbound.
  float GetInputAxisValue(NameValue axis) const;
  // Fills the control's own input component with the game's bindings (start of play runs it
  // once; nothing in the base).
  virtual void SetUpInputBase(InputComponent* input) { (void)input; }
  void SetInputMode(const InputModeRecord& mode) { inputMode_ = mode; }
  const InputModeRecord& GetInputMode() const { return inputMode_; }
  // The world frame's input step (the world calls it).
  void ProcessPlayerInput(float deltaSeconds, bool paused);

  // Look input: the control rotation turns by value times the scale (pitch within the view limits).
  void AddYawInput(float value);
  void AddPitchInput(float value);
  float inputYawScale = 1.0f;
  float inputPitchScale = 1.0f;
  void SetControlRotation(const Rotation& rotation) override;

  // --- View
  ViewingObject* GetViewingObject() const { return viewing_; }
  // The viewport size in pixels (never 0 x 0).
  void ScreenSize(int32_t& width, int32_t& height) const;
  // The screen point of a world location seen from the player's view, in pixels from the top
  // left; false (out untouched) for a point at or behind the view plane.
  bool ProjectWorldToScreen(const Vector3& location, Vector2& out) const;

  // The per-frame view step (the tick runs it, also while paused): the base brings the view
  // target up to date and steps the view record. Overrides call it first or around.
  virtual void UpdateWithView(float deltaSeconds, bool flag);
  // The game's switch (the base keeps the state) and the runtime's excluded-state test (the
  // base: never excluded).
  virtual void SwitchMode(bool on) { switchedOn = on; }
  virtual bool IsInExcludedState() const { return false; }
  bool switchedOn = false;

  // --- Commands
  // Runs a command text for this player and answers its result text; output, when not null,
  // also receives the result. The base runs nothing: it keeps the command (newest last, see
  // GetRunCommands) and answers an empty text. The game's control overrides it.
  virtual WideText RunCommand(const WideText& command, ObjectBase* output);
  const std::vector<WideText>& GetRunCommands() const { return runCommands_; }
  // The player's debug command set (DebugCommandSet.h), made inside the control by the hook
  // below; null until then. The base hook makes none: the game's control chooses its class.
  DebugCommandSet* GetDebugCommandSet() const { return debugCommandSet.Get(); }
  virtual void CreateCheatCommandSet(bool force) { (void)force; }
  WeakObjectPtr<DebugCommandSet> debugCommandSet;

  // The player's screen overlay (the game makes it and sets it; null until then).
  ObjectBase* GetScreenOverlay() const { return screenOverlay_.Get(); }
  void SetScreenOverlay(ObjectBase* overlay) { screenOverlay_.Set(overlay); }

  // --- Kept for the game (store only)
  int32_t controlModeWord = 0;
  uint8_t lookBlockingByte = 0;
  // The pointer (headless: no device; kept as set).
  Vector2 cursorPosition;
  bool showMouseCursor = false;
  bool pointerPresent = false;
  void SetCursorPosition(const Vector2& position) { cursorPosition = position; }
  // The view-direction hand-off: (direction, amount, flag).
  Vector3 viewDirection;
  float viewDirectionAmount = -1.0f;
  bool viewDirectionFlag = false;
  // The two switches a popup that stops play turns on, and its dismissal off.
  void SetSwitchA(bool on) { popupSwitchA = on; }
  void SetSwitchB(bool on) { popupSwitchB = on; }
  bool popupSwitchA = false;
  bool popupSwitchB = false;

  void Tick(float deltaSeconds) override;

 protected:
  void OnPossess(Pawn* pawn) override;
  void OnStartPlay() override;

 private:
  friend class World;
  struct StackEntry {
    WeakObjectRef component;
    uint64_t order = 0;
    int32_t priority = 0;  // the component's, as the stack was last sorted
  };
  void SortInputStack();
  // Each frame: drops gone components and sorts again when a priority changed.
  void RefreshInputStack();

  // Owned default sub-objects (made in the constructor, freed with the control).
  PlayerInput* playerInput_ = nullptr;
  InputComponent* inputComponent_ = nullptr;
  ViewingObject* viewing_ = nullptr;
  std::vector<StackEntry> stack_;     // highest first, as the dispatch walks it
  std::vector<WeakObjectRef> stackOrder_;  // the same components, for the dispatch
  std::vector<WideText> runCommands_;
  uint64_t pushCounter_ = 0;
  InputModeRecord inputMode_;
  WeakObjectRef localPlayer_;
  WeakObjectRef startSpot_;
  WeakObjectRef screenOverlay_;
};
