#pragma once
// OptionSelector: the option list of a menu row: option texts with a current index, one shown at
// a time in its value text between two arrows, stepped backwards and forwards (wrapping by
// default). A click on its right half steps forward, on its left half backward. Indexes outside
// -1 .. count - 1 are treated as -1 everywhere: they show the empty-selection text. Game thread.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/base/NamedBindingList.h"
#include "game/framework/GameWidgetBase.h"
#include "runtime/reflect/DisplayText.h"

class OptionRow;
class TextWidget;

class OptionSelector : public GameWidgetBase {
  GW_CLASS(OptionSelector, GameWidgetBase)

 public:
  // The text shown for no option (our wording; twelve characters).
  static inline const char16_t* const kEmptySelectionText = u"Not selected";
  // Child names (our choice).
  static inline const char* const kValueTextName = "ValueText";
  static inline const char* const kArrowPreviousName = "ArrowPrevious";
  static inline const char* const kArrowNextName = "ArrowNext";
  static inline const char* const kSizeBoxName = "SizeBox";
  // Display mode 2 counts the value text slot's left padding this many times (our choice: the
  // arrows sit in the left padding, so twice leaves room for both).
  static constexpr float kLeftPaddingFactor = 2.0f;

  // Script events: a click fires one of the first two; their native bodies step.
  static inline const ScriptEvent<void()> PreviousEvent{"PreviousEvent"};
  static inline const ScriptEvent<void()> NextEvent{"NextEvent"};
  static inline const ScriptEvent<void()> ChangedEvent{"ChangedEvent"};
  static inline const ScriptEvent<void(bool)> FocusEvent{"FocusEvent", {"Focused"}};

  int32_t GetIndex() const { return CurrentIndex; }
  int32_t GetOptionCount() const { return Options.Num(); }
  // The option's text, or the empty-selection text for any index outside the options.
  DisplayText GetOptionText(int32_t index) const;
  DisplayText GetCurrentOptionText() const { return GetOptionText(CurrentIndex); }
  int32_t GetNextIndex() const;
  int32_t GetPreviousIndex() const;
  bool IsEngaged() const { return Engaged; }

  // Replaces the options, sets the font size (when above 0), the index and its text; broadcasts
  // the index when notify is set; re-applies the display mode.
  void SetOptions(const DynamicArray<DisplayText>& options, int32_t index, bool notify, int32_t textSize);
  // Stores the index (an index outside the options is stored as -1), shows its text and, when
  // notify is set, broadcasts it.
  void SetIndex(int32_t index, bool notify);
  virtual void StepPrevious();
  virtual void StepNext();
  virtual void Confirm();

  // 1: the size box's slot sizes to its content; 2: the selector's slot size fits the widest
  // option; the mode is stored in every case.
  void ApplyDisplayMode(uint8_t mode);
  void ReapplyDisplayMode() { ApplyDisplayMode(DisplayMode); }
  void SetArrowsVisible(uint8_t visibility);
  // The width that fits the widest option (all) or the current one, with the value text slot's
  // padding; the size box's own size when that is larger.
  WidgetVector2 MeasureFittedSize(bool all) const;

  TextWidget* GetArrowChildA();
  TextWidget* GetArrowChildB();
  // The row the selector belongs to (the user widget right above it), when it is an OptionRow.
  OptionRow* GetOwningRow() const;

  void OnTreeInitialized() override;
  InputReplyRecord BasePressHandler(const WidgetGeometry& geometry, const WidgetPointerEvent& event) override;
  InputReplyRecord BaseReleaseHandler(const WidgetGeometry& geometry, const WidgetPointerEvent& event) override;

  WeakObjectPtr<TextWidget> ValueTextChild;
  WeakObjectPtr<TextWidget> ArrowChildA;
  WeakObjectPtr<TextWidget> ArrowChildB;
  WeakObjectPtr<Widget> SizeBox;
  DynamicArray<DisplayText> Options;
  int32_t CurrentIndex = 0;
  int32_t LastStep = 0;
  uint8_t DisplayMode = 0;
  bool ClickStepsDisabled = false;
  NamedBindingList IndexChangedHandlers;
  NamedBindingList EndReachedHandlers;
  NamedBindingList ConfirmedHandlers;
  NamedBindingList SteppedHandlers;
  bool Wrap = true;
  bool ConfirmRaisesSecondary = false;
  bool Engaged = false;

  // The first navigation axis (on press only): the previous and the next option.
  void HandlePrimaryNegative(bool released);
  void HandlePrimaryPositive(bool released);

 private:
  void ShowCurrentText();
  bool IsValidIndex(int32_t index) const { return index >= 0 && index < Options.Num(); }
};
