#pragma once
// Small menus whose rows stand for values: the layout choice (its first and second rows stand for
// input layouts 0 and 1), the option-4 choice (on and off) and the saved number menu (one edited
// number against the saved options' 16-bit number). Each answers the change query; the two
// choice menus commit the value of their active row. The model is the manager's root menu as a
// settings model; without one nothing is read or written. Game thread only.
#include <cstdint>

#include "game/framework/GameWidgetBaseTwo.h"
#include "runtime/object/WeakObjectPtr.h"

class OptionRow;
class ProgramContext;

// The two-row menus' shared part: the rows (child names ours) and the model's options.
class TwoChoiceMenuBase : public GameWidgetBaseTwo {
  GW_CLASS(TwoChoiceMenuBase, GameWidgetBaseTwo)

 public:
  static constexpr const char* kFirstRowName = "FirstRow";
  static constexpr const char* kSecondRowName = "SecondRow";
  void NumberEntriesOnConstruct() override;
  // The options of the root menu's model; null when the root menu is no settings model.
  ProgramContext* GetModelOptions();
  bool IsFirstActive() const { return ActiveEntry.Get() && ActiveEntry.Get() == FirstRow.Get(); }
  bool IsSecondActive() const { return ActiveEntry.Get() && ActiveEntry.Get() == SecondRow.Get(); }

  WeakObjectPtr<OptionRow> FirstRow;
  WeakObjectPtr<OptionRow> SecondRow;
};

class LayoutChoiceMenu : public TwoChoiceMenuBase {
  GW_CLASS(LayoutChoiceMenu, TwoChoiceMenuBase)

 public:
  bool HasChangedValues() override;
  // Layout 1 when the second row is active, else 0, into option 3 and the hub's record book.
  void CommitChanges() override;
  // After the base: on a settings model, its detail child (the layout icons) shows the layout of
  // the row chosen and stops being the active screen.
  void SetActiveEntry(OptionRow* entry) override;
};

class Option4ChoiceMenu : public TwoChoiceMenuBase {
  GW_CLASS(Option4ChoiceMenu, TwoChoiceMenuBase)

 public:
  bool HasChangedValues() override;
  // On for the first row, off for the second; nothing for any other active entry.
  void CommitChanges() override;
};

class SavedNumberMenu : public GameWidgetBaseTwo {
  GW_CLASS(SavedNumberMenu, GameWidgetBaseTwo)

 public:
  // The edited number against the saved options' number (zero-extended); false without save data.
  bool HasChangedValues() override;

  int32_t EditedNumber = 0;
};
