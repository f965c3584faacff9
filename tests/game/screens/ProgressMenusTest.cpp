// The progress and statistics menus as shipped: made from the manager's menu map, their refresh
// fills them from the save and the catalogue, the summary row commits its level, the catalogue
// list pauses only outside menu mode; and the two widgets that act on their own show.
#include <gtest/gtest.h>

#include <string>

#include "game/central/ProgressCatalog.h"
#include "game/central/WorldHub.h"
#include "game/framework/NumberLabelWidget.h"
#include "game/framework/OptionRow.h"
#include "game/framework/SummaryPanelWidget.h"
#include "game/framework/ValueDisplayWidget.h"
#include "game/screens/ProgressMenus.h"
#include "game/screens/ScreenBase.h"
#include "game/screens/ScreenManager.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/TwoTrackProgressRecord.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/ui/CanvasPanel.h"
#include "runtime/ui/ScrollContainer.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/ui/UiApplication.h"
#include "runtime/world/WorldQueries.h"
#include "tests/game/screens/ShippedMenusFixture.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/LogCapture.h"

namespace {

// Fills a save and a catalogue by hand, makes the progress menus through the manager and compares
// what their refresh shows with the data put in. The helpers turn a panel into one string, so
// content, order and count are checked together. Refreshes are often run twice, because a menu has
// to rebuild its children and not add to them. The last test works without the fixture and covers
// two widgets that act when shown, with no save involved.
class ProgressMenusTest : public ShippedMenusFixture {
 protected:
  // Ends each text with a bar and skips children that are no text, so two labels A and B read
  // "A|B|". A null panel gives the empty string, as an empty one does.
  static std::string Texts(Panel* panel) {
    std::string out;
    for (int32_t i = 0; panel && i < panel->GetChildCount(); ++i)
      if (auto* text = CastObject<TextWidget>(panel->GetChildAt(i))) out += text->GetText().GetText().ToUtf8() + "|";
    return out;
  }
  // Reads the stored values and not the drawn text. A missing number is left out, which makes the
  // string shorter and the comparison fail.
  static std::string Numbers(SummaryPanelWidget* panel) {
    std::string out;
    for (int32_t i = 0; i < SummaryPanelWidget::kNumberCount; ++i)
      if (NumberLabelWidget* number = panel->GetNumberChild(i)) out += std::to_string(number->Value) + " ";
    return out;
  }
  // Slot i of the first group holds base times i + 1, so base 10 gives 10, 20 up to 90. Each shown
  // number can then be traced back to its slot.
  static RankedEntry Entry(int32_t base, int32_t score) {
    RankedEntry entry;
    for (size_t i = 0; i < 9; ++i) entry.FirstGroup[i] = base * static_cast<int32_t>(i + 1);
    entry.SecondGroup[8] = score;
    return entry;
  }
};

TEST_F(ProgressMenusTest, EveryShippedMenuIsRegisteredAndFindsItsChildren) {
  auto* summary = Make<NamedMenu>("RunSummary");
  ASSERT_NE(summary, nullptr);
  EXPECT_NE(summary->SummaryPanel.Get(), nullptr);
  EXPECT_NE(summary->LabelledRow.Get(), nullptr);
  EXPECT_NE(summary->GetValueDisplay(), nullptr);
  EXPECT_EQ(summary->LevelName, NameValue("FrontEnd"));
  auto* totals = Make<RankedTotalsMenu>("RunTotals");
  ASSERT_NE(totals, nullptr);
  ASSERT_NE(totals->SummaryPanel.Get(), nullptr);
  // Each number child is looked up separately, because Numbers skips a missing one without
  // reporting which it was.
  for (int32_t i = 0; i < SummaryPanelWidget::kNumberCount; ++i)
    EXPECT_NE(totals->SummaryPanel.Get()->GetNumberChild(i), nullptr) << "number " << i;
  auto* labels = Make<ProgressLabelsMenu>("TrackLabels");
  ASSERT_NE(labels, nullptr);
  EXPECT_NE(labels->GetLabelPanel(), nullptr);
  EXPECT_NE(Make<CatalogueSectionsMenu>("CatalogueSections"), nullptr);
  for (const char* file : {"RunSummary", "RunTotals", "TrackLabels", "CatalogueList", "RunSummaryPanel"})
    EXPECT_FALSE(log.HasError(file)) << file;
}

// Both menus share the panel: the summary shows the best record and the totals menu the sum, and
// each puts the panel's own mode back on its refresh.
TEST_F(ProgressMenusTest, TheSummaryShowsTheBestRecordAndTheTotalsMenuTheSum) {
  // The second record is higher in every slot and in its score, so it is the best one by either
  // measure.
  save->StatisticsRecords.First.Add(Entry(1, 5));
  save->StatisticsRecords.First.Add(Entry(10, 7));
  auto* summary = Make<NamedMenu>("RunSummary");
  auto* totals = Make<RankedTotalsMenu>("RunTotals");
  ASSERT_NE(summary, nullptr);
  ASSERT_NE(totals, nullptr);
  SummaryPanelWidget* summaryPanel = summary->SummaryPanel.Get();
  SummaryPanelWidget* totalsPanel = totals->SummaryPanel.Get();
  ASSERT_NE(summaryPanel, nullptr);
  ASSERT_NE(totalsPanel, nullptr);
  // Set to the wrong mode on purpose; the refresh must put it back before it fills the numbers, or
  // the summary would show sums.
  summaryPanel->RankedTotals = 1;
  summary->RefreshEntries();
  EXPECT_EQ(summaryPanel->RankedTotals, 0);
  // The six numbers come from slots 1, 2, 8, 6, 4 and 9 of the best record, so the panel's order
  // is not the record's order.
  EXPECT_EQ(Numbers(summaryPanel), "10 20 80 60 40 90 ");
  totalsPanel->RankedTotals = 0;
  totals->RefreshEntries();
  EXPECT_EQ(totalsPanel->RankedTotals, 1);
  // The same slots added over both records: 1 + 10 = 11, 2 + 20 = 22, 8 + 80 = 88 and so on.
  EXPECT_EQ(Numbers(totalsPanel), "11 22 88 66 44 99 ");
  ValueDisplayWidget* display = summary->GetValueDisplay();
  ASSERT_NE(display, nullptr);
  ASSERT_NE(display->GetTextChild(), nullptr);
  EXPECT_FALSE(display->GetTextChild()->GetText().IsEmpty()) << "the display is labelled";
}

TEST_F(ProgressMenusTest, OnlyTheLabelledRowCommitsTheMenusLevel) {
  auto* summary = Make<NamedMenu>("RunSummary");
  ASSERT_NE(summary, nullptr);
  OptionRow* labelled = summary->LabelledRow.Get();
  // The summary panel has a row of its own, which serves as an entry that is not the labelled one.
  OptionRow* other = summary->SummaryPanel.Get()->GetRow();
  ASSERT_NE(labelled, nullptr);
  ASSERT_NE(other, nullptr);
  // The choices that must commit nothing come first, since PendingLevel keeps its value once the
  // labelled row has set it.
  summary->SetActiveEntry(other);
  EXPECT_EQ(manager->PendingLevel, NameValue()) << "another row commits nothing";
  // A null entry is a permitted argument and must not be mistaken for the labelled row.
  summary->SetActiveEntry(nullptr);
  EXPECT_EQ(manager->PendingLevel, NameValue());
  summary->SetActiveEntry(labelled);
  EXPECT_EQ(manager->PendingLevel, summary->LevelName);
}

TEST_F(ProgressMenusTest, TheLabelsFollowTheActiveTrackAndAreNotRepeated) {
  TwoTrackProgressRecord* record = GetTwoTrackProgress(*save);
  ASSERT_NE(record, nullptr);
  auto* labels = Make<ProgressLabelsMenu>("TrackLabels");
  ASSERT_NE(labels, nullptr);
  // Refreshing with nothing in the track must work and leave the panel without text.
  labels->RefreshEntries();
  EXPECT_EQ(Texts(labels->GetLabelPanel()), "") << "an empty track shows no label";
  // A name the catalogue does not know still gets a label, the fallback text. Added first, it also
  // shows that the labels keep the track's order.
  AddTrackObjectA(*record, NameValue("NotInTheCatalogue"));
  AddTrackObjectA(*record, NameValue("Start-0"));
  labels->RefreshEntries();
  labels->RefreshEntries();
  Panel* panel = labels->GetLabelPanel();
  ASSERT_NE(panel, nullptr);
  // Two track objects give two labels; if the second refresh added to the first there would be
  // four.
  ASSERT_EQ(panel->GetChildCount(), 2) << "a second refresh replaces the labels";
  // The fallback and its bar are ten characters long, so this compares the first label alone.
  EXPECT_EQ(Texts(panel).substr(0, 10), "Unlabeled|") << "in track order, with the catalogue's fallback";
}

TEST_F(ProgressMenusTest, TheCatalogueListPausesOutsideMenuModeAndColoursTheOpenMenuInIt) {
  auto* catalog = CastObject<ProgressCatalog>(world.hub->GetProgressCatalogObject());
  ASSERT_NE(catalog, nullptr);
  // Added before any menu is made, so the extra section has exactly one entry in both cases.
  catalog->ExtraTexts.Add(DisplayText(WideText(u"Credits")));
  auto* open = CastObject<ScreenBase>(manager->MakeWidgetInOwnersWorld(ScreenBase::StaticClass()));
  ASSERT_NE(open, nullptr);
  manager->OpenMenu = open;
  struct Case {
    bool menuMode;
    bool paused;
    bool coloured;
  };
  for (const Case& c : {Case{false, true, false}, Case{true, false, true}}) {
    SCOPED_TRACE(c.menuMode ? "menu mode" : "in play");
    // The cases share one world and one open menu, so pause and colour are put back first;
    // otherwise the pause from the first case would still hold in the second.
    SetGamePaused(world.hub, false);
    open->SetColour(0.2f, 0.2f, 0.2f, 0.5f);
    // This flag decides between play and menu mode, and it is set before the menu is made so that
    // the making and the refresh both see it.
    world.hub->LevelScriptFlag = c.menuMode;
    auto* menu = Make<CatalogueSectionsMenu>("CatalogueSections");
    ASSERT_NE(menu, nullptr);
    menu->RefreshEntries();
    menu->RefreshEntries();
    ScrollContainer* panel = menu->SectionPanel.Get();
    ASSERT_NE(panel, nullptr);
    // Each group gives its title and entries; the last section is the extra texts.
    int32_t expected = 2;
    for (const CatalogGroupRecord& group : catalog->Groups) expected += 1 + group.Entries.Num();
    EXPECT_EQ(panel->GetChildCount(), expected) << "a second refresh rebuilds the sections";
    const std::string texts = Texts(panel);
    // The extra section comes last, so its one text must be the final eight characters, bar
    // included.
    EXPECT_EQ(texts.substr(texts.size() - 8), "Credits|");
    EXPECT_EQ(IsGamePaused(world.hub), c.paused);
    // The grey set above is not the menu-mode colour, so equality means that the menu recoloured
    // the open screen; in play it must leave the screen alone.
    EXPECT_EQ(open->GetColour() == CatalogueSectionsMenu::kMenuModeColour, c.coloured);
  }
}

TEST(ProgressWidgetsTest, AShowPicksTheFirstItemAndLeavesAHiddenStartTransparent) {
  LocalControlWorld world;
  world.BeginPlay();
  ScreenManager* manager = world.hub->GetScreenManager();
  ASSERT_NE(manager, nullptr);
  auto* items = CastObject<FirstItemWidget>(manager->MakeWidgetInOwnersWorld(FirstItemWidget::StaticClass()));
  ASSERT_NE(items, nullptr);
  // Showing an empty list must be harmless and leave the current item null.
  items->Show();
  EXPECT_EQ(items->CurrentItem.Get(), nullptr) << "no item: nothing becomes current";
  // Plain canvas panels serve as items, as the list only needs widgets and not a certain class.
  auto* first = CastObject<Widget>(manager->MakeWidgetInOwnersWorld(CanvasPanel::StaticClass()));
  auto* second = CastObject<Widget>(manager->MakeWidgetInOwnersWorld(CanvasPanel::StaticClass()));
  items->Items.Add(first);
  items->Items.Add(second);
  // Begins on the second item, so the show must really go back to the first and not just keep what
  // it finds.
  items->CurrentItem = second;
  items->Show();
  EXPECT_EQ(items->CurrentItem.Get(), first);

  struct Case {
    uint8_t startHidden;
    float opacity;
  };
  for (const Case& c : {Case{0, 1.0f}, Case{1, 0.0f}}) {
    auto* widget = CastObject<HiddenStartWidget>(manager->MakeWidgetInOwnersWorld(HiddenStartWidget::StaticClass()));
    ASSERT_NE(widget, nullptr);
    // Has to be set before the show, which is when the widget reads it.
    widget->StartHidden = c.startHidden;
    widget->Show();
    // Called by hand after Show, so the opacity is checked once both steps have run: 1 for a
    // normal start and 0 for a hidden one.
    widget->OnShown();
    EXPECT_FLOAT_EQ(widget->GetRenderOpacity(), c.opacity) << int(c.startHidden);
  }

  // The shipped files: the list starts with its (empty) item panel, the panel starts hidden.
  auto* shippedList = CastObject<FirstItemWidget>(manager->MakeWidgetInOwnersWorld(
      LoadClassByPath(WideText(u"/Data/ui/FirstItemList.FirstItemList"), FirstItemWidget::StaticClass())));
  ASSERT_NE(shippedList, nullptr);
  EXPECT_TRUE(shippedList->Items.IsEmpty());
  auto* shippedPanel = CastObject<HiddenStartWidget>(manager->MakeWidgetInOwnersWorld(
      LoadClassByPath(WideText(u"/Data/ui/HiddenStartPanel.HiddenStartPanel"), HiddenStartWidget::StaticClass())));
  ASSERT_NE(shippedPanel, nullptr);
  EXPECT_EQ(shippedPanel->StartHidden, 1);
  // No fixture closes the interface in this test, so it is shut down here.
  UiApplication::Shutdown();
}

}  // namespace
