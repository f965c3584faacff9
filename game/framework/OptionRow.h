#pragma once
// OptionRow: the labelled entry of the game's menus. By its kind it shows no value (0), a
// read-only value text (1), a value widget (2) or an option selector (3); its state (0 normal,
// 1 focused, 2 disabled) styles the label and the highlight. Activating it raises the chosen
// handlers (a plain row first fires its selected event); pointer hover and presses feed the
// menu's selection through script events. Operations that need a selector or a points widget
// the row lacks answer defaults and change nothing. Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/base/NamedBindingList.h"
#include "game/framework/GameWidgetBase.h"
#include "runtime/math/LinearColour.h"
#include "runtime/reflect/DisplayText.h"

class CodedImageWidget;
struct ClassRecord;
class IndexedWidget;
class OptionSelector;
class TextWidget;

// The kind-2 value widget: a float value changed by script while a change is held.
class OptionValueWidget : public GameWidgetBase {
  GW_CLASS(OptionValueWidget, GameWidgetBase)

 public:
  static inline const ScriptEvent<void(bool)> FocusEvent{"FocusEvent", {"Focused"}};
  static inline const ScriptEvent<void(float)> ChangeEvent{"ChangeEvent", {"Amount"}};
  // The change per second while FastChange or SlowChange is held (our choice of the two rates).
  static constexpr float kFastRate = 4.0f;
  static constexpr float kSlowRate = 1.0f;

  bool IsEngaged() const { return Engaged; }
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;

  float Value = -1.0f;
  bool Engaged = false;
  bool FastChange = false;
  bool SlowChange = false;
  // The set-value step: stores the value and tells the value-changed handlers (float Value).
  void SetValue(float value);
  NamedBindingList ValueChangedHandlers;

  // The range labels beside a slider: the first label child shows kDecoratedPrefix then the
  // first text, the second label child the second text then kDecoratedSuffix. Each label is found
  // by its name on first use; a missing one is skipped.
  static inline const char* const kFirstLabelName = "FirstLabel";
  static inline const char* const kSecondLabelName = "SecondLabel";
  static inline const char16_t* const kDecoratedPrefix = u"Lo ";  // our wording, three characters
  static inline const char16_t* const kDecoratedSuffix = u" Hi";  // our wording, three characters
  void SetDecoratedLabels(const WideText& first, const WideText& second);
  WeakObjectPtr<TextWidget> FirstLabel;
  WeakObjectPtr<TextWidget> SecondLabel;
};

// The row's indicator child.
class OptionRowIndicator : public GameWidgetBase {
  GW_CLASS(OptionRowIndicator, GameWidgetBase)
};

class OptionRow : public GameWidgetBase {
  GW_CLASS(OptionRow, GameWidgetBase)

 public:
  // Child names (our choice).
  static inline const char* const kValueTextName = "RowValue";
  static inline const char* const kHighlightName = "Highlight";
  static inline const char* const kLabelName = "Label";
  static inline const char* const kLabelBoxName = "LabelBox";
  static inline const char* const kContentBoxName = "ContentBox";
  static inline const char* const kIndicatorName = "Indicator";
  // The label's font outline while focused.
  static constexpr int32_t kFocusedOutline = 5;

  static inline const ScriptEvent<void(int32_t)> FireEntryStateEvent{"FireEntryStateEvent", {"State"}};
  static inline const ScriptEvent<void()> FireEntrySelectedEvent{"FireEntrySelectedEvent"};
  static inline const ScriptEvent<void()> FireEntryDeselectedEvent{"FireEntryDeselectedEvent"};
  // The row's own chosen event, for a menu that hands the choice on to the row's script.
  static inline const ScriptEvent<void()> ChosenEvent{"ChosenEvent"};

  virtual void SetState(uint8_t state);
  void ShowKind(uint8_t kind);
  // Nothing while disabled; kind 0 fires the selected event, then the chosen handlers; kind 1
  // nothing; any other kind the chosen handlers.
  void Activate(Widget* instigator);
  void ActivateSelf() { Activate(this); }
  bool IsConfirmSuppressed() const { return Engaged; }
  bool HasFocusTarget() const { return Kind != 2 && Kind != 3 && FocusTarget.Get(); }

  // Selector forwards; a row without a selector answers -1, the empty-selection text and null.
  int32_t SelectorCurrentIndex() const;
  DisplayText CurrentOptionText() const;
  OptionSelector* SetOptions(const DynamicArray<DisplayText>& options, int32_t index, bool notify, int32_t textSize);
  // The value widget's value; -1 (its default) without one.
  float GetValueWidgetValue() const;

  void SetIndicatorVisible(bool visible);
  void SetSelectorLabel(const DisplayText& text);
  void SetValueText(const DisplayText& text);
  void SetSelected(bool selected);
  // Shows the label and value texts again.
  virtual void RefreshTexts();
  // The property refresh: after the base step the stored texts are shown again.
  void BaseHandlerE() override;
  virtual void ReleaseEngagement();
  void ResetSelection();
  // The pressed and focused looks, shown through the entry-state event (3 and 1): its native step
  // makes 1 the row's State, while 3 is a look of the script side only. Script-callable.
  virtual void ShowPressedState() { FireEntryStateEvent.Raise(this, 3); }
  virtual void ShowFocusedState() { FireEntryStateEvent.Raise(this, 1); }
  // The selector's index-changed handler: broadcasts OptionChangedHandlers with (row, index).
  void OnSelectorIndexChanged(int32_t index);
  // The value child's change forward of a selector row: broadcasts ValueForwardHandlers with
  // (row, value).
  void ForwardValueChanged(int32_t value);

  TextWidget* GetValueTextChild();
  Widget* GetHighlightChild();
  TextWidget* GetLabelChild();
  OptionRowIndicator* GetIndicatorChild();

  void OnTreeInitialized() override;
  // Fits the row's content box to its label: the row's own explicit call (after its texts or its
  // slot changed), never run on tick, so a row widens only when asked. See the source for the
  // rules; a row without content box only caches its geometry.
  void SyncSize();
  // Auto-fit texts of the row fit its content box.
  bool GetFitAvailableSize(const TextWidget* text, WidgetVector2& available) const override;
  void BasePointerEnter(const WidgetGeometry& geometry, const WidgetPointerEvent& event) override;
  void BasePointerLeave(const WidgetPointerEvent& event) override;
  InputReplyRecord BasePressHandler(const WidgetGeometry& geometry, const WidgetPointerEvent& event) override;
  InputReplyRecord BaseReleaseHandler(const WidgetGeometry& geometry, const WidgetPointerEvent& event) override;

  LinearColour NormalColour{1.0f, 1.0f, 1.0f, 1.0f};           // our choice: white
  LinearColour FocusedColour{1.0f, 0.85f, 0.45f, 1.0f};        // our choice: the titles' gold
  WidgetMargin LabelMargin{85.0f, 0.0f, 20.0f, 0.0f};
  WeakObjectPtr<OptionSelector> Selector;
  WeakObjectPtr<OptionValueWidget> ValueWidget;
  WeakObjectPtr<TextWidget> ValueText;
  WeakObjectPtr<Widget> HighlightChild;
  WeakObjectPtr<TextWidget> LabelChild;
  WeakObjectPtr<Widget> LabelBox;
  WeakObjectPtr<Widget> ContentBox;
  WeakObjectPtr<OptionRowIndicator> IndicatorChild;
  WeakObjectPtr<GameWidgetBase> FocusTarget;
  DisplayText LabelText;
  DisplayText ValueTextValue;
  float ContentWidth = 0.0f;
  float ValueRowContentWidth = 700.0f;
  // What SyncSize saw last: the row's position and the content box's desired size.
  WidgetVector2 CachedPosition;
  WidgetVector2 CachedDesiredSize;
  uint8_t State = 0;
  uint8_t Kind = 0;
  LinearColour DisabledColour{0.8f, 0.8f, 0.8f, 1.0f};
  bool ShadowWhenDisabled = true;
  bool NeedsRedraw = false;
  NamedBindingList SecondHandlers;
  NamedBindingList ChosenHandlers;
  WeakObjectRef HoverCue;
  NamedBindingList OptionChangedHandlers;
  NamedBindingList ValueForwardHandlers;
  int32_t ListIndex = -1;
  // What navigation follows from this entry: the screen class it opens and the menu class it opens.
  ClassRecord* ScreenClassToOpen = nullptr;
  ClassRecord* MenuClassToOpen = nullptr;
  bool RowOptionFlag = true;
  bool Selected = false;
  bool Engaged = false;

  // The first navigation axis, pressed and released alike: a slider row hands it to its value
  // child, a selector row to its selector; other kinds ignore it.
  void HandlePrimaryNegative(bool released);
  void HandlePrimaryPositive(bool released);
  // The shipped rows' answers to their events: a confirm chooses the row (Activate); the
  // selected event shows the focused state (the menu's other focused rows turn back to normal)
  // unless the row is disabled; the deselected event turns a focused row back to normal.
  void HandleConfirm();
  void HandleEntrySelected();
  void HandleEntryDeselected();
  // The entry-state event shows its state (0 normal, 1 focused, 2 disabled) unless the row
  // already shows it; other values (the pressed look) leave the state as it is.
  void HandleEntryState(int32_t state);
};

// A row with a coded image next to its label.
class OptionRowVariantA : public OptionRow {
  GW_CLASS(OptionRowVariantA, OptionRow)

 public:
  static inline const char* const kCodedImageName = "CodedImage";
  void RefreshTexts() override;
  CodedImageWidget* GetCodedImageChild();

  bool ShowCodedImage = false;
  // Handed to the coded image child at each refresh, before the child's own refresh.
  uint8_t KeyCode = 0;
  WeakObjectPtr<CodedImageWidget> CodedImageChild;
};

// The points menus' row: its value is the points widget's.
class OptionRowVariantB : public OptionRow {
  GW_CLASS(OptionRowVariantB, OptionRow)

 public:
  static inline const char* const kPointsName = "Points";
  // The points image's highlight parameter and its focused value (our choice).
  static inline const char* const kHighlightParameter = "Highlight";
  static constexpr float kHighlightValue = 1.0f;

  void SetState(uint8_t state) override;
  void ReleaseEngagement() override;
  void OnTreeInitialized() override;
  // A pip change as a script call: the row's cue (TriggerCue).
  void OnPipChanged(int32_t index, bool lit);
  // Unless the row is disabled (state 2), the toolkit's cue call with PipCue and the points widget
  // as its target. Bound by name to the points widget's pip changes at the tree set-up.
  void TriggerCue();

  WeakObjectPtr<IndexedWidget> PointsWidget;
  int32_t PipCount = 3;
  WeakObjectRef PipCue;
  WeakObjectRef VariantObject;
  int32_t VariantCount = 0;
};

// The points rows' operations; a row that is no OptionRowVariantB, or has no points widget,
// answers defaults (false, 0) and changes nothing. pool may be null (no shared pool); owner is
// the object that holds the pool, so a pool of a dead owner is no longer used.
void SetValueAndData(OptionRow* row, int32_t value, int32_t* pool, ObjectBase* owner);
void RevertPendingValue(OptionRow* row);
bool HasUnappliedValue(const OptionRow* row);
int32_t GetAppliedValue(const OptionRow* row);
