#pragma once
// ListPopupWidget: the list popup: its items and the selected one. It only keeps the items and
// the index and tells every item, on each change, whether it is the selected one; how an item
// shows that is script work.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/framework/GameWidgetBase.h"
#include "runtime/reflect/ScriptEvent.h"

class ListPopupWidget : public GameWidgetBase {
  GW_CLASS(ListPopupWidget, GameWidgetBase)

 public:
  // Raised once per item on every selection change: true only for the selected item.
  static inline const ScriptEvent<void(bool, Widget*)> RaiseListItemSelected{"RaiseListItemSelected",
                                                                             {"Selected", "Item"}};

  DynamicArray<WeakObjectPtr<Widget>> Items;
  int32_t SelectedIndex = -1;  // none until the list is shown

  // Stores the index as given (no range check) and raises the item event for every item.
  void SelectListItem(int32_t index);
  // The next item; with none selected the second (or the only one); at the last item nothing.
  void SelectNextListItem();
  // The previous item; with none selected the first; at the first item nothing.
  void SelectPreviousListItem();

  // The list's input (the screen manager routes the menu actions here): a press (released
  // false) steps the selection, a release does nothing; confirm hands the selection on.
  void OnNextItemInput(bool released);
  void OnPreviousItemInput(bool released);
  void OnConfirmInput();
};

// The choice: with a selected index of at least 0, the prompt component that the list's owning
// LocalPlayerControl currently refers to takes the index as its chosen entry and closes its
// prompt, when it has one open.
void RaiseHelperEvent(ListPopupWidget* list);
