#pragma once
// CapturingOptionsMenu: four rows over the program-wide options (the camera-invert toggle, the
// input layout choice, the option-4 toggle and the speed slider) and an apply row. Its refresh
// captures the four options and fills the rows from them; the rows write their option at once,
// the change query compares the options with the captured values, the commit saves the options
// and the restore step puts the captured values back. Closing applies the options first. The
// apply row asks the message screen; its first answer rebuilds the key layout. Game thread only.
#include <cstdint>

#include "game/framework/GameWidgetBaseTwo.h"
#include "runtime/object/WeakObjectPtr.h"

class OptionRow;

class CapturingOptionsMenu : public GameWidgetBaseTwo {
  GW_CLASS(CapturingOptionsMenu, GameWidgetBaseTwo)

 public:
  // Our choices: the rows' child names, the name of the pause menu child of a fixed-view parent,
  // the tolerance of the float comparison, and the toggle and layout texts.
  static constexpr const char* kOption14RowName = "Option14Row";
  static constexpr const char* kOption3RowName = "Option3Row";
  static constexpr const char* kOption4RowName = "Option4Row";
  static constexpr const char* kSliderRowName = "SliderRow";
  static constexpr const char* kApplyRowName = "ApplyRow";
  static constexpr const char* kPauseMenuName = "PauseMenu";
  static constexpr float kFloatTolerance = 0.001f;
  // The transient messages of the apply question (fifty characters) and of its decline (forty-six);
  // our wording.
  static constexpr const char16_t* kApplyPromptText = u"Confirm to rebuild the key layout from the choices";
  static constexpr const char16_t* kDeclineText = u"Key layout left as it was; nothing has changed";

  // The rows' cached getters; the selector and slider rows bind this menu's handlers on the call
  // that finds them.
  OptionRow* GetOption14Row();
  OptionRow* GetOption3Row();
  OptionRow* GetOption4Row();
  OptionRow* GetSliderRow();
  OptionRow* GetApplyRow();
  // After the base: captures the four options and fills the rows from them.
  void RefreshEntries() override;
  bool HasChangedValues() override;
  void CommitChanges() override;
  void RestoreStep() override { RestoreCaptured(); }
  // First the options are applied, then the base close.
  void HideAndPrompt() override;

  void RestoreCaptured();
  // The apply row's handler: the message screen asks, its answers being ApplyAnswer and
  // DeclineAnswer, and the apply prompt shows as a transient message.
  void AskApply();
  void OnApplyRowChosen(Widget* instigator) { (void)instigator, AskApply(); }
  void ApplyAnswer();
  // Only the decline message shows.
  void DeclineAnswer();

  void OnSelectionCommitted(int32_t index);
  void OnOption14Changed(int32_t index);
  void OnOption3Changed(int32_t index);
  void OnOption4Changed(int32_t index);
  void OnSliderValueChanged(float value);

  float CapturedFloatOption1 = 0.0f;
  int32_t CapturedOption3 = 0;
  uint8_t CapturedOption4 = 0;
  uint8_t CapturedOption14 = 0;
  WeakObjectPtr<OptionRow> Option14Row;
  WeakObjectPtr<OptionRow> Option3Row;
  WeakObjectPtr<OptionRow> Option4Row;
  WeakObjectPtr<OptionRow> SliderRow;
  WeakObjectPtr<OptionRow> ApplyRow;
  WeakObjectPtr<Widget> SelectionMarker;

 private:
  void UpdateLayoutImages(int32_t layout);
};
