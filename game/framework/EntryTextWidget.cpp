/*
 * Setting data only stores it and raises a flag; Tick does the work once the text child can be
 * found. Data set before the child exists therefore waits, and of several sets in one frame only
 * the last is shown.
 */
#include "game/framework/EntryTextWidget.h"

#include "game/base/KeyedText.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/PanelSlot.h"

TextWidget* EntryTextWidget::GetTextChild() {
  if (!TextChild.Get()) TextChild = CastObject<TextWidget>(FindChildByName(NameValue(kTextName)));
  return TextChild.Get();
}

void EntryTextWidget::SetEntryData(const EntryTextData& data) {
  Entry = data;
  EntryChanged = 1;
}

// An empty text returns before anything is touched, so the previous text and its visibility stay.
// In a slot of another kind the placement is ignored, and the rest still applies.
void EntryTextWidget::ApplyEntryData() {
  TextWidget* text = GetTextChild();
  if (!text || Entry.Text.IsEmpty()) return;
  if (auto* slot = CastObject<FreePlacementSlot>(text->GetSlot())) {
    slot->SetPosition({Entry.SlotPlacement[0], Entry.SlotPlacement[1]});
    slot->SetSize({Entry.SlotPlacement[2], Entry.SlotPlacement[3]});
  }
  text->SetFontSize(static_cast<float>(Entry.FontSize));
  text->SetText(MakeKeyedText(Entry.Text));
  text->SetTextColour(Entry.Colour);
  text->SetAutoWrap(Entry.Wrap != 0);
  text->SetVisibility(WidgetVisibility_HitTestInvisible);
}

void EntryTextWidget::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  GameWidgetBase::Tick(geometry, deltaSeconds);
  if (EntryChanged && GetTextChild()) {
    ApplyEntryData();
    EntryChanged = 0;
  }
  if (EventPending) {
    // Cleared before the event is raised, so a handler that sets it again gets another event next
    // frame.
    EventPending = 0;
    EntryEvent.Raise(this);
  }
}

GW_DESCRIBE_STRUCT(EntryTextData, d) {
  d.Member("Text", &EntryTextData::Text).Member("Colour", &EntryTextData::Colour);
  d.Member("FontSize", &EntryTextData::FontSize).Member("Wrap", &EntryTextData::Wrap);
}
GW_DESCRIBE_CLASS(EntryTextWidget, d) {
  d.Member("EventPending", &EntryTextWidget::EventPending).Member("Entry", &EntryTextWidget::Entry);
  d.Event(EntryTextWidget::EntryEvent);
  d.Function("SetEntryData", &EntryTextWidget::SetEntryData, {"Data"});
}
