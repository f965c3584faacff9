#pragma once
// ActorStateComponent: the interaction part of a game actor (and of a character). An upright
// capsule: when the player's character overlaps it, it lists itself with the local player
// control's nearby entries (ReadyEntryList); it decides whether a character may use it (reach,
// facing, distance, user classes, a script test), carries a floating label (a world-widget part)
// and a flag that shows or hides a marker, and raises its activated and released events, which
// the owning actor handles. Its reach is the capsule's: ReachA the half height, ReachB the radius.
#include "game/framework/ValueFade.h"
#include "runtime/reflect/ScriptEvent.h"
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/EventList.h"
#include "game/base/NamedBindingList.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/DisplayText.h"
#include "runtime/reflect/ScriptDelegate.h"
#include "runtime/world/RoundVolume.h"
#include "runtime/world/TimerHandle.h"

class InputComponent;
class PlayerControl;
class WorldWidgetPart;
struct ClassRecord;

class ActorStateComponent : public RoundVolume {
  GW_CLASS(ActorStateComponent, RoundVolume)

 public:
  ActorStateComponent();

  WeakObjectPtr<ObjectBase> ComponentIcon;  // resolved at the start of play from ComponentName
  NameValue ComponentName;                  // key of the icon in the progress catalogue
  float ReachFactor = 1.0f;
  float ConeTolerance = 0.1f;  // the view direction must be within this of the way to the component
  Vector3 LabelOffset;
  bool OrientedUse = false;    // the component must also face the viewer
  float FacingLimit = 0.6f;
  float MaxViewDistance = -1.0f;        // when positive: the 3D distance from the view point
  Vector3 LabelScale{0.3f, 0.3f, 0.3f};
  float MaxActivationDistance = -1.0f;  // when positive: the horizontal distance for activation
  bool StaysActivated = true;
  bool ComponentFlagB = true;
  bool NotListed = false;  // never enters the nearby list; the flag refresh leaves it alone
  bool ForwardsOnActivate = true;
  bool ComponentOption = false;
  bool PlacementOption = false;  // a docking owner leaves its link part where it is
  bool ActivationOption = true;  // cleared while a dock's undock timer runs: no activation
  // Asked by CanBeUsedBy: a function (Character) -> a (handled, value) pair, given as two bools
  // written through the parameters Handled and Value.
  ScriptDelegate UsableTest;
  DynamicArray<ClassRecord*> UserClasses;  // when not empty, only these classes may use it
  NamedBindingList ComponentActivatedHandlers;
  NamedBindingList ComponentReleasedHandlers;
  WeakObjectPtr<WorldWidgetPart> LabelPart;
  WeakObjectPtr<Actor> OwningCharacter;
  WeakObjectPtr<ObjectBase> LabelWidget;
  WeakObjectPtr<PlayerControl> LocalControl;  // the world's local player control
  bool Reachable = false;
  bool UsableState = false;  // the component may be activated now
  bool AlwaysActive = false;
  bool FlagState = true;     // the marker flag
  bool Activated = false;
  bool ForcedUsable = true;  // a disabled character may use it
  DisplayText ComponentLabelText;
  ClassRecord* LabelWidgetClass = nullptr;  // a class record: lives as long as the program
  WeakObjectPtr<ObjectBase> StateEffectObject;
  TimerHandle RefreshTimer;
  // Activity, input and selection.
  bool InputAllowed = false;  // SetComponentInputEnabled does anything at all
  bool Selected = false;
  bool Active = false;
  WeakObjectPtr<InputComponent> InputPart;  // made while input is enabled
  ValueFade LabelFade;                      // the label's alpha after a change of selection
  // Our choices: the selection's fade time, and the two actions the enabled input hears.
  static constexpr float kSelectionFadeSeconds = 0.25f;
  static constexpr const char* kInputPressAction = "ActionA";
  static constexpr const char* kInputReleaseAction = "ActionB";
  static inline const ScriptEvent<void()> InputPressedEvent{"InputPressedEvent"};
  static inline const ScriptEvent<void()> InputReleasedEvent{"InputReleasedEvent"};
  // The pointer prompt: while PromptEnabled, a pointer that rests on the owner's screen point
  // for kHoverSeconds hovers the component (PointerHoverEvent) until it leaves the wider circle
  // (PointerUnhoverEvent).
  bool PromptEnabled = false;
  bool Hovered = false;
  float HoverTime = 0.0f;
  // Set: the component is selected whenever its rules hold; clear: only while it is also the
  // owning character's current component (the best of the nearby entries for its view).
  bool OwnerOnly = false;
  // Our choices: the module that must be loaded for the prompt (the screen point source), the
  // prompt radius as a share of the viewport height (a fixed radius in pixels without an owning
  // character), the inner and outer circles as multiples of it, and the rest before a hover.
  static constexpr const char* kPromptModule = "ScreenPoint";
  static constexpr float kPromptRadiusShare = 0.05f;
  static constexpr float kPromptFixedRadius = 40.0f;
  static constexpr float kHoverInner = 1.0f;
  static constexpr float kHoverOuter = 1.5f;
  static constexpr float kHoverSeconds = 0.5f;
  static inline const ScriptEvent<void()> PointerHoverEvent{"PointerHoverEvent"};
  static inline const ScriptEvent<void()> PointerUnhoverEvent{"PointerUnhoverEvent"};

  float GetReachA() const { return capsuleHalfHeight; }
  float GetReachB() const { return capsuleRadius; }
  void SetReach(float reachA, float reachB) { SetCapsuleSize(reachB, reachA); }

  // The use tests.
  bool CanBeUsedBy(Actor* character) const;
  bool IsInReach() const;
  bool IsWithinActivationDistance() const;
  bool IsFacingViewer() const;
  bool CanActivateNow() const;
  float GetViewerDistance2D() const;
  // The best of the control's nearby components for the owner's view; dead entries are dropped.
  ActorStateComponent* FindBestNearby();

  void HandleOverlapStart(ShapeComponent* self, Actor* other, ShapeComponent* otherComponent);
  void HandleOverlapEnd(ShapeComponent* self, Actor* other, ShapeComponent* otherComponent);
  // Told of each character the local player control takes: one already inside starts its overlap.
  void OnControlledCharacterChanged(ObjectBase* character);
  void ClearReachable(bool notify);
  virtual void SetStateA(bool on) { (void)on; }
  virtual void SetStateB(bool on) { (void)on; }
  virtual void ApplyActivatedState(uint8_t state) { (void)state; }

  void Activate();
  void Release();
  // The control's questions (by name): whether it may be activated now.
  uint8_t GetComponentStateByte() const { return UsableState ? 1 : 0; }

  // The label and the flag.
  void SetComponentLabelText(const DisplayText& text);
  void SetComponentOwner(Actor* character) { OwningCharacter = character; }
  void SetComponentFlagBits(bool on);
  void RefreshComponentFlag();
  bool IsLabelFading() const;
  // The label widget shows the object's image (nothing for null).
  void AttachToLabelWidget(ObjectBase* image);
  // The label widget's marker shows (with the input layout's key image) or not.
  void SetLabelMarker(bool shown);
  // Active: listed with the local player control's nearby entries (unless NotListed), the label
  // refreshed and the state virtuals told; inactive: taken off the list.
  void SetComponentActive(bool active);
  // Enable: an input part of the component's own, pushed on the owner's local player control,
  // whose two actions reach OnInputPressed and OnInputReleased; disable: that part goes.
  virtual void SetComponentInputEnabled(bool enable);
  // The label fades in (selected) or out, and takes LabelScale; a shown label that is selected
  // shows at once.
  virtual void SetComponentSelected(bool selected);
  virtual void OnInputPressed() { InputPressedEvent.Raise(this); }
  virtual void OnInputReleased() { InputReleasedEvent.Raise(this); }
  virtual void OnPointerHover() { PointerHoverEvent.Raise(this); }
  virtual void OnPointerUnhover() { PointerUnhoverEvent.Raise(this); }
  // The component's own part of the selection: the viewer may activate it now and faces it.
  virtual bool SelectionTest() const { return CanActivateNow() && IsFacingViewer(); }
  // Whether the owning character should see the component selected now (the rules of the update).
  bool ShouldBeSelected() const;
  // The fade's values: the label widget's alpha; a label faded out while unselected is hidden.
  void ApplyLabelFade(float value);

  void TickComponent(float deltaSeconds) override;

 protected:
  void OnStartPlay() override;
  void OnEndPlay(EndPlayReason reason) override;

 private:
  void AddToNearbyList();
  void RemoveFromNearbyList();
  Transform ViewerViewPoint(bool& found) const;
  void UpdatePointerPrompt(float deltaSeconds);
  BindingHandle beginOverlapBinding_;
  BindingHandle endOverlapBinding_;
};

// The owning character of the actor's state component; null for an actor without one.
Actor* GetActorComponentOwner(ObjectBase* actor);
