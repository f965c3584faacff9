/*
 * Fills the progress and statistics menus each time they are refreshed, and sets the state of two
 * small widgets when they are shown. The two summary menus pass a record index to the same kind of
 * panel, after setting RankedTotals to tell their displays apart. The list menus empty their
 * panel, collect texts through the ProgressMenus functions and raise script events, and the
 * handlers named in the class descriptions build the text widgets. The panel must therefore be
 * found and emptied before the events are raised.
 */
#include "game/screens/ProgressMenus.h"

#include <utility>

#include "core/WideText.h"
#include "game/base/KeyedText.h"
#include "game/framework/NamedChildren.h"
#include "game/framework/OptionRow.h"
#include "game/framework/SummaryPanelWidget.h"
#include "game/framework/ValueDisplayWidget.h"
#include "game/screens/MenuMembers.h"
#include "game/screens/ScreenBase.h"
#include "game/screens/ScreenManager.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/Panel.h"
#include "runtime/ui/PanelSlot.h"
#include "runtime/ui/ScrollContainer.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/world/WorldQueries.h"

namespace {
// Without a panel, or with a panel that has no row, index 0 is used.
int32_t PanelRecordIndex(SummaryPanelWidget* panel) {
  OptionRow* row = panel ? panel->GetRow() : nullptr;
  return row ? row->SelectorCurrentIndex() : 0;
}

// A text child of the panel showing the text at the size; nothing without a panel.
void AddTextChild(Widget* owner, Panel* panel, const DisplayText& text, float fontSize) {
  if (!owner || !panel) return;
  auto* line = CastObject<TextWidget>(CreateWidgetInOwnersWorld(TextWidget::StaticClass(), owner));
  if (!line) return;
  line->SetText(text);
  line->SetFontSize(fontSize);
  panel->AddChild(line);
}
}  // namespace

void NamedMenu::NumberEntriesOnConstruct() {
  GameWidgetBaseTwo::NumberEntriesOnConstruct();
  BindNamedChild(this, SummaryPanel, kSummaryPanelName);
  // The labelled row is the holder's own row, taken into the entries when not there yet.
  LabelledRow = AddLabelledRowToEntries(this, BindNamedChild(this, Labelled, kLabelledName));
}

ValueDisplayWidget* NamedMenu::GetValueDisplay() { return CachedNamedChild(this, ValueDisplay, kValueDisplayName); }

void NamedMenu::RefreshEntries() {
  if (OptionRow* row = LabelledRow.Get()) OptionRow::FireEntryStateEvent.Raise(row, 0);
  if (ValueDisplayWidget* display = GetValueDisplay()) display->SetValueLabelText(MakeKeyedText(WideText(kLabelKey)));
  if (SummaryPanelWidget* panel = SummaryPanel.Get()) {
    // Set before the panel is asked to show the record, since RankedTotalsMenu sets the same field
    // to 1 for its own display.
    panel->RankedTotals = 0;
    panel->ShowSavedRecord(PanelRecordIndex(panel));
  }
  GameWidgetBaseTwo::RefreshEntries();
  FireSecondaryNegativeEvent.Raise(this, false);
}

void NamedMenu::SetActiveEntry(OptionRow* entry) {
  GameWidgetBaseTwo::SetActiveEntry(entry);
  // The null test is needed because a null entry would otherwise equal a LabelledRow that was not
  // found, and the level would be committed.
  if (!entry || entry != LabelledRow.Get()) return;
  if (ScreenManager* manager = GetScreenManager()) manager->CommitPendingSelection(LevelName);
}

void RankedTotalsMenu::NumberEntriesOnConstruct() {
  GameWidgetBaseTwo::NumberEntriesOnConstruct();
  BindNamedChild(this, SummaryPanel, kSummaryPanelName);
}

void RankedTotalsMenu::RefreshEntries() {
  GameWidgetBaseTwo::RefreshEntries();
  SummaryPanelWidget* panel = SummaryPanel.Get();
  if (!panel) return;
  panel->RankedTotals = 1;
  panel->ShowRankedTotals(PanelRecordIndex(panel));
}

Panel* ProgressLabelsMenu::GetLabelPanel() { return CachedNamedChild(this, LabelPanel, kLabelPanelName); }

void ProgressLabelsMenu::RefreshEntries() {
  GameWidgetBaseTwo::RefreshEntries();
  // Emptied first, so a second refresh does not add its labels below the old ones.
  if (Panel* panel = GetLabelPanel()) panel->ClearChildren();
  DynamicArray<DisplayText> labels;
  ProgressMenus::CollectActiveTrackLabels(this, labels);
  for (const DisplayText& label : labels)
    if (!label.IsEmpty()) AddLabelEvent.Raise(this, label);
}

void ProgressLabelsMenu::OnAddLabel(DisplayText label) {
  AddTextChild(this, GetLabelPanel(), label, CatalogueSectionsMenu::kEntryFontSize);
}

void CatalogueSectionsMenu::RefreshEntries() {
  // Looked up anew on each refresh and before the events are raised, because OnAddSection writes
  // to SectionPanel and adds nothing while it is null.
  SectionPanel = ResolveNamedChild<ScrollContainer>(this, NameValue(kSectionPanelName));
  ScrollContainer* panel = SectionPanel.Get();
  SectionPanelSlot = panel ? CastObject<FreePlacementSlot>(panel->GetSlot()) : nullptr;
  if (panel) panel->ClearChildren();
  DynamicArray<ProgressMenus::Section> sections;
  ProgressMenus::CollectGroupSections(this, sections);
  // Three groups and the extra texts make four events; the last one is raised even when there are
  // no extra texts, so its title is still sent.
  for (const ProgressMenus::Section& section : sections) AddSectionEvent.Raise(this, section.Title, section.Entries);
  // The extra texts each stand as an element of their own, without entries below them.
  DynamicArray<DisplayText> extras;
  ProgressMenus::CollectExtraTexts(this, extras);
  AddSectionEvent.Raise(this, MakeKeyedText(WideText(kExtraTitleKey)), extras);

  GameWidgetBaseTwo::RefreshEntries();
  ScreenManager* manager = GetScreenManager();
  // Without a manager this is false, so the game is paused although no overlay can be asked for.
  const bool menuMode = manager && manager->IsOwnerInMenuMode();
  ProgressMenus::RaiseMenuModeEvent(this, menuMode ? 1 : 0);
  if (menuMode) {
    ColourOpenMenu();
  } else {
    if (manager) manager->ShowPlayerOverlay();
    SetGamePaused(this, true);
  }
}

void CatalogueSectionsMenu::HideAndPrompt() {
  GameWidgetBaseTwo::HideAndPrompt();
  ScreenManager* manager = GetScreenManager();
  if (manager && manager->IsOwnerInMenuMode()) ColourOpenMenu();
}

void CatalogueSectionsMenu::ColourOpenMenu() {
  ScreenManager* manager = GetScreenManager();
  // The colour goes to the manager's open menu, which need not be this widget; without a manager
  // or an open menu nothing happens.
  if (ScreenBase* open = manager ? manager->OpenMenu.Get() : nullptr) open->SetColour(kMenuModeColour);
}

void CatalogueSectionsMenu::OnAddSection(DisplayText title, DynamicArray<DisplayText> entries) {
  Panel* panel = SectionPanel.Get();
  // The title goes in first and the entries follow in order: two entries give three text lines,
  // one at size 28 and two at 20.
  AddTextChild(this, panel, title, kTitleFontSize);
  for (const DisplayText& entry : entries) AddTextChild(this, panel, entry, kEntryFontSize);
}

void FirstItemWidget::OnTreeInitialized() {
  GameWidgetBase::OnTreeInitialized();
  // Cleared so that a second run does not list the items twice. With no panel the list stays
  // empty, and Show then leaves CurrentItem as it was.
  Items.Reset();
  auto* panel = ResolveNamedChild<Panel>(this, NameValue(kItemPanelName));
  if (!panel) return;
  for (int32_t i = 0; i < panel->GetChildCount(); ++i)
    if (Widget* item = panel->GetChildAt(i)) Items.Add(item);
}

void FirstItemWidget::Show() {
  GameWidgetBase::Show();
  if (!Items.IsEmpty()) CurrentItem = Items[0];
}

void HiddenStartWidget::Show() {
  GameWidgetBase::Show();
  // Written after the base call, so it replaces whatever opacity the base show may have stored.
  if (StartHidden) StoredOpacity = 0.0f;
}

GW_DESCRIBE_CLASS(NamedMenu, d) {
  d.Member("LevelName", &NamedMenu::LevelName)
      .Member("SummaryPanel", &NamedMenu::SummaryPanel)
      .Member("Labelled", &NamedMenu::Labelled)
      .Member("LabelledRow", &NamedMenu::LabelledRow);
}

GW_DESCRIBE_CLASS(RankedTotalsMenu, d) { d.Member("SummaryPanel", &RankedTotalsMenu::SummaryPanel); }

// Ties the event to its native handler: RefreshEntries only raises AddLabelEvent, and OnAddLabel
// is what adds the text to the panel.
GW_DESCRIBE_CLASS(ProgressLabelsMenu, d) {
  d.Event(ProgressLabelsMenu::AddLabelEvent, &ProgressLabelsMenu::OnAddLabel);
}

GW_DESCRIBE_CLASS(CatalogueSectionsMenu, d) {
  d.Member("SectionPanel", &CatalogueSectionsMenu::SectionPanel);
  d.Event(CatalogueSectionsMenu::AddSectionEvent, &CatalogueSectionsMenu::OnAddSection);
}

GW_DESCRIBE_CLASS(FirstItemWidget, d) {
  d.Member("Items", &FirstItemWidget::Items).Member("CurrentItem", &FirstItemWidget::CurrentItem);
}

GW_DESCRIBE_CLASS(HiddenStartWidget, d) { d.Member("StartHidden", &HiddenStartWidget::StartHidden); }
