#pragma once
// GameWidgetBaseTwo: the base of every menu: a game widget with an ordered list of OptionRow
// entries and one active entry. Its tree set-up gathers, pads, numbers and binds the entries of
// its tree; the active entry moves by selection or by stepping with wrap-around over disabled
// entries, and OnActiveEntryChanged reports each change. Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/base/NamedBindingList.h"
#include "game/framework/GameWidgetBase.h"
#include "runtime/reflect/DisplayText.h"

class OptionRow;
struct ClassRecord;

class GameWidgetBaseTwo : public GameWidgetBase {
  GW_CLASS(GameWidgetBaseTwo, GameWidgetBase)

 public:
  // Raised by the entry-chosen handler bound to every entry's chosen list.
  static inline const ScriptEvent<void()> FireEntryChosenEvent{"FireEntryChosenEvent"};

  // Makes an entry of the class (an OptionRow class) with the label and appends it to the
  // menu's stacking panels; null when the class is no OptionRow class.
  OptionRow* AddEntry(ClassRecord* entryClass, const DisplayText& label);
  void ClearEntries();
  // The construction step: collects, pads, binds and numbers the entries of the tree.
  virtual void NumberEntriesOnConstruct();
  virtual void SetActiveEntry(OptionRow* entry);
  void SelectEntry(OptionRow* entry);
  // Moves the active entry by step, wrapping, over disabled entries.
  void StepActiveEntry(int32_t step);
  // A row's selection committed (its selector confirmed): the active entry's selector gets the
  // back event and the next entry becomes active. Bound by name to the committed lists.
  void OnSelectorCommitted(int32_t index);
  virtual void RefreshEntries();
  bool AreEntriesSettled() const;
  // The handler bound to the entries' chosen lists.
  virtual void OnEntryChosen(Widget* instigator);
  int32_t IndexOfEntry(const OptionRow* entry) const;

  void OnTreeInitialized() override;
  void OnShown() override;
  // After the base: the cached width grows to the widest entry's, so a menu is as wide as its
  // widest entry.
  void CacheDesiredSize() override;

  // The back step, the native side of the back event: takes the player one level back, to the
  // entry of the parent menu (or of the outer screen's menu) that opened this one; a menu with
  // neither gets its screen-deactivated event. BusyFlag is set while it runs.
  virtual void NavigateBack();
  // The change query: true when an edited value differs from its stored counterpart; the base has
  // nothing to report. The commit stores the edits; the base stores nothing. The back step asks the
  // query and commits when it answers true (our choice: leaving a menu keeps what it shows; menus
  // whose own back step asks the player first answer before the base runs).
  virtual bool HasChangedValues() { return false; }
  virtual void CommitChanges() {}
  // The back step's way up: the parent menu's active entry (or, under a screen, the outer screen's
  // menu's) is activated again; false when there is neither, and the back step then reports the
  // screen deactivated.
  virtual bool ActivateParentMenuEntry();
  // The confirm event's native side: the active entry gets its confirm event.
  virtual void ConfirmStep();
  // The direction events' native side (released: the direction was let go). The second axis
  // forwards to the active entry and, when pressed, steps it (negative: the next entry); the
  // first axis only forwards.
  virtual void OnSecondaryNegative(bool released);
  virtual void OnSecondaryPositive(bool released);
  virtual void OnPrimaryNegative(bool released);
  virtual void OnPrimaryPositive(bool released);
  // Closing also releases the entries: an engaged one is sent back, the active one deselected,
  // and every one loses its selected and redraw marks.
  void HideAndPrompt() override;
  // The native handlers of the events (bound in the Describe block).
  void HandleBackEvent();
  void HandleConfirmEvent();
  void HandleSecondaryNegative(bool released);
  void HandleSecondaryPositive(bool released);
  void HandlePrimaryNegative(bool released);
  void HandlePrimaryPositive(bool released);

  float RevealCountdown = 0.0f;
  uint8_t BusyFlag = 0;
  uint8_t PendingEntrySync = 0;
  DynamicArray<WeakObjectPtr<OptionRow>> Entries;
  WeakObjectPtr<OptionRow> ActiveEntry;
  uint8_t KeepSlotPadding = 0;
  float EntrySpacing = -20.0f;
  NamedBindingList OnActiveEntryChanged;
  uint8_t SpareFlag = 0;

 private:
  void BindEntry(OptionRow* entry);
  void Renumber();
  static void SetEntrySelected(OptionRow* entry, bool selected);
};
