#pragma once
// The option level sliders: the saved options carry four small option levels and one 16-bit
// number. LevelSliderPanel is the root screen with one IndexedSlider per level (children named
// by the level keys); LevelSlidersMenu, shown over it, applies the slider positions to the saved
// options, reverts them, and asks before leaving with unapplied changes.
#include <cstdint>

#include "game/base/NameKeyedMap.h"
#include "game/framework/OptionRow.h"
#include "game/framework/SmallActions.h"
#include "game/framework/GameWidgetBaseTwo.h"
#include "game/screens/ScreenBase.h"

class ValueDisplayWidget;

class IndexedSlider;

namespace LevelKeys {
// The four level keys, also the slider children's names (our choice).
inline constexpr const char* Key0 = "LevelSlider0";
inline constexpr const char* Key1 = "LevelSlider1";
inline constexpr const char* Key2 = "LevelSlider2";
inline constexpr const char* Key3 = "LevelSlider3";
}  // namespace LevelKeys

class LevelSliderPanel : public ScreenBase {
  GW_CLASS(LevelSliderPanel, ScreenBase)

 public:
  IndexedSlider* FindSlider(NameValue key);
  int32_t GetSliderPosition(NameValue key);
  uint8_t GetSavedLevel(NameValue key);
  IndexedSlider* NextSlider(int32_t step, bool wrap);
  void SelectSlider(IndexedSlider* slider);
  void SelectSliderByKey(NameValue key);
  void SetSliderPositionByKey(NameValue key, int32_t position);
  // Our choice of the menu overlay's label texts: while the panel is shown, and once it closes.
  static constexpr const char16_t* kOverlayShownText = u"Points left to use:";
  static constexpr const char16_t* kOverlayClosedText = u"Your points";
  // After the base: the sliders start at the saved levels as soon as the panel is built (the
  // first level's with the move flag), before any show; then the first LevelSlidersMenu of the
  // tree hears the changes of the sliders under the second, third and fourth keys
  // (OnSliderChanged).
  void BaseInitialize() override;
  // Each time the panel is shown its sliders start at the saved levels, the first level selected;
  // the menu overlay's label names the points and its number shows those left to spend.
  void OnShown() override;
  // After the base close the overlay's label goes back to the closed text.
  void HideAndPrompt() override;

  int32_t DisplayedNumber = 5;
  // The manager's menu overlay (made on first use), or null.
  GameWidgetBase* MenuOverlay();
  // Slider children found so far (a failed find is kept as null).
  NameKeyedMap<WeakObjectPtr<IndexedSlider>> Sliders;

 private:
  void BindSliderChanges();
};

class LevelSlidersMenu : public GameWidgetBaseTwo {
  GW_CLASS(LevelSlidersMenu, GameWidgetBaseTwo)

 public:
  LevelSliderPanel* GetPanel();
  bool HasChangedLevels();
  void ApplyLevels();
  void RevertLevels();
  void RestoreStep() override { RevertLevels(); }
  bool HasChangedValues() override { return HasChangedLevels(); }
  void CommitChanges() override { ApplyLevels(); }
  bool ConfirmLeave();
  // Each direction runs the menu's base step first; a press on the primary axis then walks the
  // ring of NextSlider (CurrentSlider selected), one on the secondary axis lowers (down) or raises
  // (up) the current slider by one, paid from or returned to the panel's number; back asks
  // before leaving with unapplied levels.
  void OnPrimaryNegative(bool released) override;
  void OnPrimaryPositive(bool released) override;
  void OnSecondaryNegative(bool released) override;
  void OnSecondaryPositive(bool released) override;
  void NavigateBack() override;
  // After the base refresh the second style byte is cleared.
  void RefreshEntries() override {
    GameWidgetBaseTwo::RefreshEntries();
    SecondStyleByte = 0;
  }
  // The menu's confirm step, a short note on screen, then the question before leaving with
  // unapplied levels (nothing more without any).
  void ConfirmStep() override;
  // A raise (the secondary axis's positive side, our choice of the raise key) or lower press on a
  // slider of the first, second or third level: a selected slider, or any lower press, moves one
  // step inside [its target index, its span] while the panel's number has points for a raise, and
  // the number pays for it; a raise on an unselected slider only selects it. The overlay's number
  // is shown again in every case but a slider of another key.
  void OnSliderMoved(IndexedSlider* slider, bool raise);
  // A slider the player moved becomes the selected one.
  void OnSliderChanged(IndexedSlider* slider);
  static constexpr const char16_t* kConfirmNote = u"Levels confirmed";  // 16 characters, ours

  WeakObjectPtr<LevelSliderPanel> Panel;
  WeakObjectPtr<IndexedSlider> CurrentSlider;  // the slider last walked to or moved

 private:
  void WalkSliders(int32_t step);
  // Inside [target index, threshold]; a raise only while the number is above 0. The overlay shows
  // the number after every lower press and every raise tried with points.
  void StepCurrentSlider(bool raise);
  void ShowNumberInOverlay(int32_t number);
  IndexedSlider* SelectedSlider();
};

// The older variant of the level screen: four value rows, each keeping an applied value and a
// pending one (the value being edited), set the same levels; its root screen keeps the number.
// A row owns its points child: recommitting tells the child the row's pending value.
class LevelValueRow : public ValueOwnerWidget {
  GW_CLASS(LevelValueRow, ValueOwnerWidget)

 public:
  // The edit is dropped: the pending value goes back to the applied one.
  void RevertPendingValue() { PendingValue = AppliedValue; }
  bool GetPendingValue(int32_t& out) const override {
    out = PendingValue;
    return true;
  }
  int32_t AppliedValue = 0;
  int32_t PendingValue = 0;
};

class ScreenVariantB : public ScreenBase {
  GW_CLASS(ScreenVariantB, ScreenBase)

 public:
  int32_t DisplayedNumber = 5;
};

class LevelValuesMenu : public GameWidgetBaseTwo {
  GW_CLASS(LevelValuesMenu, GameWidgetBaseTwo)

 public:
  // The rows' child names (our choice), in member order: levels 1, 0, 3 and 2, then the row the
  // menu moves on from.
  static constexpr const char* kRowNames[5] = {"ValueRow1", "ValueRow0", "ValueRow3", "ValueRow2", "FurtherRow"};
  void NumberEntriesOnConstruct() override;
  void ApplyValues();
  // The edits are dropped (each row's pending value back to its applied one, then shown again by
  // its value child: RecommitPendingValue) and the overlay shows the root's number again; without
  // a number-keeping root only the rows change.
  void RevertValues();
  // After the base: choosing the further row with any row's edit unapplied asks first (apply or
  // revert; the message screen keeps its text).
  void SetActiveEntry(OptionRow* entry) override;
  // Closing drops the edits.
  void HideAndPrompt() override;
  // After the base, under a number-keeping root: the four rows start at the saved levels 1, 0, 3
  // and 2 (nothing pending), and the label display names saved level 2 (0 to 5; another value
  // leaves it empty).
  void RefreshEntries() override;
  static constexpr const char* kLabelName = "LevelLabel";  // our name
  static constexpr const char16_t* kLevelLabels[6] = {u"Fixed level: lightest", u"Fixed level: light",  // ours
                                                      u"Fixed level: moderate", u"Fixed level: firm",
                                                      u"Fixed level: hard", u"Fixed level: hardest"};
  WeakObjectPtr<ValueDisplayWidget> Label;
  // Confirm applies the values (our wiring).
  void ConfirmStep() override { ApplyValues(); }

  WeakObjectPtr<LevelValueRow> Level1Row;
  WeakObjectPtr<LevelValueRow> Level0Row;
  WeakObjectPtr<LevelValueRow> Level3Row;
  WeakObjectPtr<LevelValueRow> Level2Row;
  WeakObjectPtr<OptionRow> FurtherRow;
};
