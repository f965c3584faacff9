#pragma once
// CarouselWidget: value displays on slots that rotate. At set-up it collects every value display
// of its tree as an entry (with its free slot and the slot's position and scale), sorts them
// left to right and keys them 0, 1, ...; its state host drives it through three states: resting
// (entries snapped to their slots), turning left and turning right (one rotation, then rest).
// Rotating passes every entry the slot, scale and key of its neighbour. Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/framework/GameWidgetBase.h"

class ButtonWidget;
class FreePlacementSlot;
class StateHost;
class ValueDisplayWidget;

struct CarouselEntry {
  WeakObjectPtr<ValueDisplayWidget> Widget;
  WeakObjectPtr<FreePlacementSlot> Slot;
  WidgetVector2 SlotPosition;
  WidgetVector2 SlotScale{1, 1};
  uint8_t Key = 0;
};

class CarouselWidget : public GameWidgetBase {
  GW_CLASS(CarouselWidget, GameWidgetBase)

 public:
  // Our choices: the state names (the host starts resting).
  static inline const char* const kRestState = "Resting";
  static inline const char* const kLeftState = "TurningLeft";
  static inline const char* const kRightState = "TurningRight";
  // Our choices: its two buttons' names (button widgets anywhere in its tree).
  static inline const char* const kPreviousButtonName = "PreviousButton";
  static inline const char* const kNextButtonName = "NextButton";

  // Raised with an entry and whether it comes into view.
  static inline const ScriptEvent<void(Widget*, bool)> EntryEvent{"EntryEvent", {"Entry", "Shown"}};

  void OnTreeInitialized() override;
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;
  ValueDisplayWidget* FindEntryByKey(uint8_t key) const;
  void RotateLeft();
  void RotateRight();
  void Snap();
  // -1 turns right, +1 turns left (through the state host).
  void Slide(int32_t direction);
  StateHost* GetStateHost() const { return Host.Get(); }
  // The buttons' click bindings become (target, previous) and (target, next); any earlier ones
  // go. Set-up binds the carousel's own turning handlers; a host replaces them with its own.
  void BindButtons(ObjectBase* target, NameValue previous, NameValue next);
  ButtonWidget* GetButton(bool next);
  // Its own button handlers: turn right (previous) or left (next).
  void OnPreviousButton() { Slide(-1); }
  void OnNextButton() { Slide(1); }

  DynamicArray<CarouselEntry> Entries;
  WeakObjectPtr<StateHost> Host;

 private:
  void EnterResting() { Snap(); }
  void EnterLeft() { RotateLeft(); }
  void EnterRight() { RotateRight(); }
  void FinishTurn(float deltaSeconds);
  void RaiseForKey(uint8_t key, bool shown);
};
