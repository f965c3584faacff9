/*
 * Fills a panel with entries and then derives count and records from what the panel really holds.
 * Named children are looked up on first use, kept weakly, and looked up again once they are gone.
 * BuildEntries can run before the panel exists: the count is stored, and OnTreeInitialized builds
 * from it later.
 */
#include "game/framework/EntryPanelWidget.h"

#include "runtime/reflect/Describe.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/Panel.h"

Widget* EntryWidget::GetNamedChild() {
  if (!NamedChild.Get()) NamedChild = FindChildByName(NameValue(kNamedChildName));
  return NamedChild.Get();
}

Panel* EntryPanelWidget::GetEntryPanel() {
  if (!EntryPanel.Get()) EntryPanel = CastObject<Panel>(FindChildByName(NameValue(kEntryPanelName)));
  return EntryPanel.Get();
}

void EntryPanelWidget::OnTreeInitialized() {
  GameWidgetBase::OnTreeInitialized();
  if (EntryCount > 0) BuildEntries(EntryCount);
}

void EntryPanelWidget::BuildEntries(int32_t count) {
  EntryCount = count;
  Panel* panel = GetEntryPanel();
  if (!panel) return;
  if (count > 0) {
    // The old entries go for good: nothing else reaches them once they leave the panel.
    for (int32_t i = panel->GetChildCount() - 1; i >= 0; --i) {
      // Going from the end keeps the remaining indices valid, and the child must be fetched before
      // its removal, while the panel can still name it.
      Widget* old = panel->GetChildAt(i);
      panel->RemoveChildAt(i);
      if (old) Destroy(old);
    }
    // A class that is unset or not derived from EntryWidget falls back to the plain entry.
    ClassRecord* cls = EntryClass && ClassDerivesFrom(EntryClass, EntryWidget::StaticClass()) ? EntryClass
                                                                                             : EntryWidget::StaticClass();
    for (int32_t i = 0; i < count; ++i)
      if (Widget* entry = CreateWidgetUnder(cls, panel->GetOwner(), NameValue(), GetWorldContext(), GetOwningPlayer()))
        panel->AddChild(entry);
  }
  // Counted again because a failed creation adds no child, and because a count of 0 or less leaves
  // the old children in place.
  EntryCount = panel->GetChildCount();
  EntryRecords.Empty();
  for (int32_t i = 0; i < EntryCount; ++i) {
    Widget* child = panel->GetChildAt(i);
    auto* entry = CastObject<EntryWidget>(child);
    Widget* named = entry ? entry->GetNamedChild() : nullptr;
    if (PanelSlot* slot = child ? child->GetSlot() : nullptr) {
      const EntrySlotLayout& layout = i == 0 ? kFirstLayout : i == EntryCount - 1 ? kLastLayout : kMiddleLayout;
      slot->SetHorizontalAlignment(layout.HorizontalAlignment);
      slot->SetVerticalAlignment(layout.VerticalAlignment);
      slot->SetPadding(layout.Padding);
    }
    // A child that is not an EntryWidget still gets a record, with a null named child, so record
    // and child indices stay equal.
    EntryRecords.Add(EntryRecord{i, 0, named});
  }
}

// The spacing is stored even without a list, but only children present now are padded; children
// added later need another call.
void SpacedListWidget::SetSpacing(int32_t spacing) {
  Spacing = spacing;
  auto* list = CastObject<Panel>(FindChildByName(NameValue(kListPanelName)));
  if (!list) return;
  for (int32_t i = 1; i < list->GetChildCount(); ++i)
    if (auto* slot = CastObject<SizingSlot>(list->GetChildAt(i) ? list->GetChildAt(i)->GetSlot() : nullptr))
      slot->SetPadding(0.0f, static_cast<float>(spacing), 0.0f, 0.0f);
}

GW_DESCRIBE_CLASS(EntryWidget, d) { (void)d; }
GW_DESCRIBE_CLASS(EntryPanelWidget, d) {
  d.Member("EntryCount", &EntryPanelWidget::EntryCount).Member("EntryClass", &EntryPanelWidget::EntryClass);
  d.Function("BuildEntries", &EntryPanelWidget::BuildEntries, {"Count"});
}
GW_DESCRIBE_CLASS(SpacedListWidget, d) {
  d.Member("Spacing", &SpacedListWidget::Spacing);
  d.Function("SetSpacing", &SpacedListWidget::SetSpacing, {"Spacing"});
}
