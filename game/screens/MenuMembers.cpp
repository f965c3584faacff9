/*
 * Finds a holder's row through its weak cache, enters it into a menu's list with a matching index,
 * and hands option values to slider children as an event.
 */
#include "game/screens/MenuMembers.h"

#include "game/framework/GameWidgetBaseTwo.h"
#include "game/framework/NamedChildren.h"
#include "runtime/reflect/Describe.h"

OptionRow* LabelledWidgetA::GetCachedRow() { return CachedNamedChild(this, Row, kRowName); }

OptionRow* AddLabelledRowToEntries(GameWidgetBaseTwo* menu, LabelledWidgetA* holder) {
  OptionRow* row = holder ? holder->GetCachedRow() : nullptr;
  if (!menu || !row) return row;
  // A row already listed keeps its place and ListIndex, so repeated binding adds no duplicate.
  for (const WeakObjectPtr<OptionRow>& entry : menu->Entries)
    if (entry.Get() == row) return row;
  menu->Entries.Add(WeakObjectPtr<OptionRow>(row));
  // Taken after the add, so the index is the row's own position: a fourth entry gets 3.
  row->ListIndex = menu->Entries.Num() - 1;
  return row;
}

void RaiseSliderValue(OptionRow* row, float value) {
  if (auto* slider = CastObject<SliderValueWidget>(row ? row->ValueWidget.Get() : nullptr))
    SliderValueWidget::SetValueEvent.Raise(slider, value);
}

GW_DESCRIBE_CLASS(LabelledWidgetA, d) {
  d.Member("Row", &LabelledWidgetA::Row)
      .Member("LeadOffset", &LabelledWidgetA::LeadOffset)
      .Member("Tag", &LabelledWidgetA::Tag)
      .Member("Caption", &LabelledWidgetA::Caption)
      .Member("TrailOffset", &LabelledWidgetA::TrailOffset)
      .Member("SpareByte", &LabelledWidgetA::SpareByte);
}

GW_DESCRIBE_CLASS(SliderValueWidget, d) { d.Event(SliderValueWidget::SetValueEvent, &SliderValueWidget::OnSetValue); }
