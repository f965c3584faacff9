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

  // Our choices of the fixed texts: the counter row's caption for rows 1 to 4 (no caption for any
  // other row), the word after it, the first row's two labels (by variant) and the prefix of each
  // counter option.
  static constexpr const char16_t* kRowCaptions[4] = {u"Short", u"Middle", u"Long journey", u"Longest journey"};
  static constexpr const char16_t* kCaptionSuffix = u" stages";
  static constexpr const char16_t* kFirstRowLabels[2] = {u"Keep the counter", u"Back to the run"};
  static constexpr const char16_t* kCounterPrefix = u"Stage #";

  void OnTreeInitialized() override;
  // Shows the menu for a rules row: the row index is kept, the first row's label follows the
  // variant, the counter row's label names the row, and its selector offers the counters 1 to
  // the count rounded up to whole fives ((count + 1) / 5 * 5; none below 4), the first chosen.
  void Setup(uint8_t rowIndex, int32_t count, uint8_t variant);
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
  uint8_t ShownRowIndex = 0;
};
