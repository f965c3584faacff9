/*
 * Steps a selection through a list of widgets and hands the chosen index to a prompt. Presses on
 * the secondary axis and script calls all pass through SelectListItem, which stores the index and
 * then tells the items. Confirm carries the stored index to the prompt component.
 */
#include "game/screens/ListPopupWidget.h"

#include "game/central/CentralAccess.h"
#include "game/library/ComponentB.h"
#include "runtime/reflect/Describe.h"

void ListPopupWidget::SelectListItem(int32_t index) {
  // Stored before the events go out, so a handler that reads SelectedIndex finds the new value. An
  // index outside the list matches no item, and each one is told false.
  SelectedIndex = index;
  // A copy: a script handler may change the list while it is told.
  const DynamicArray<WeakObjectPtr<Widget>> items = Items;
  for (int32_t i = 0; i < items.Num(); ++i) RaiseListItemSelected.Raise(this, i == index, items[i].Get());
}

void ListPopupWidget::SelectNextListItem() {
  const int32_t count = Items.Num();
  if (SelectedIndex == -1) {
    // With three items this picks 1, with one item 0; an empty list gives -1, so the selection
    // stays at none and no event is raised.
    SelectListItem(count >= 2 ? 1 : count - 1);
    return;
  }
  if (SelectedIndex < count - 1) SelectListItem(SelectedIndex + 1);
}

void ListPopupWidget::SelectPreviousListItem() {
  if (SelectedIndex == -1) {
    SelectListItem(0);
    return;
  }
  if (SelectedIndex > 0) SelectListItem(SelectedIndex - 1);
}

void ListPopupWidget::OnNextItemInput(bool released) {
  if (!released) SelectNextListItem();
}

void ListPopupWidget::OnPreviousItemInput(bool released) {
  if (!released) SelectPreviousListItem();
}

void ListPopupWidget::OnConfirmInput() { RaiseHelperEvent(this); }

void RaiseHelperEvent(ListPopupWidget* list) {
  if (!list || list->SelectedIndex < 0) return;
  LocalPlayerControl* control = AsLocalPlayerControl(list->GetOwningPlayer());
  auto* prompt = CastObject<ComponentB>(GetControlLinkedComponentB(control));
  if (!prompt || !prompt->Prompt.Get()) return;
  // The choice is written before the close, so whatever ClosePrompt sets off can already read it.
  prompt->ChosenEntry = list->SelectedIndex;
  prompt->ClosePrompt();
}

// The menus' vertical steps: negative moves down the list, positive up, as in the menus.
GW_DESCRIBE_CLASS(ListPopupWidget, d) {
  d.Member("Items", &ListPopupWidget::Items).Member("SelectedIndex", &ListPopupWidget::SelectedIndex);
  d.Event(ListPopupWidget::RaiseListItemSelected)
      .Event(GameWidgetBase::FireConfirmEvent, &ListPopupWidget::OnConfirmInput)
      .Event(GameWidgetBase::FireSecondaryNegativeEvent, &ListPopupWidget::OnNextItemInput)
      .Event(GameWidgetBase::FireSecondaryPositiveEvent, &ListPopupWidget::OnPreviousItemInput);
  d.Function("SelectListItem", &ListPopupWidget::SelectListItem, {"Index"})
      .Function("SelectNextListItem", &ListPopupWidget::SelectNextListItem)
      .Function("SelectPreviousListItem", &ListPopupWidget::SelectPreviousListItem);
}
