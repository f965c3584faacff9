#pragma once
// RestartCounterMenu: the menu that restarts the run at a chosen counter. Choosing its restart
// row restarts the world's run rules at the counter row's index, then switches the two named
// menus; going back switches them as well.
#include "game/framework/GameWidgetBaseTwo.h"

class OptionRow;

class RestartCounterMenu : public GameWidgetBaseTwo {
  GW_CLASS(RestartCounterMenu, GameWidgetBaseTwo)

 public:
  // The rows' child names in the class's tree (our choice); a missing row never matches.
  static constexpr const char* kFirstRowName = "FirstRow";
  static constexpr const char* kCounterRowName = "CounterRow";
  static constexpr const char* kRestartRowName = "RestartRow";

  void OnTreeInitialized() override;
  void SetActiveEntry(OptionRow* entry) override;
  void NavigateBack() override;
  // Sets the menu up for a rules-table row: the counter row is captioned by the row (1 to 4; no
  // caption word for others), the first row labelled by the variant, and the counter row offers
  // the counts 1 to ((count + 1) / 5) x 5, the first chosen.
  void Setup(uint8_t rowIndex, int32_t count, uint8_t variant);
  // The fixed texts (ours): the row words (5, 6, 12 and 15 characters), the caption's end (7),
  // the two first-row labels and the count prefix (7).
  static constexpr const char16_t* kRowWords[4] = {u"Short", u"Middle", u"Long stretch", u"Whole long road"};
  static constexpr const char16_t* kCaptionEnd = u" counts";
  static constexpr const char16_t* kFirstLabels[2] = {u"Restart here", u"Restart from start"};
  static constexpr const char16_t* kCountPrefix = u"Count #";

  uint8_t ShownRowIndex = 0;
  // Bound to the first row's index changes for the menu's script; natively a step changes nothing.
  void OnIndexChanged(int32_t index) { (void)index; }

  WeakObjectPtr<OptionRow> FirstRow;
  WeakObjectPtr<OptionRow> CounterRow;
  WeakObjectPtr<OptionRow> RestartRow;
};
