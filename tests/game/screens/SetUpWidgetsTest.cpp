// The construction steps that keep named children and bring the game's state up to date: the
// category data screen (its children by mode, the statistics refreshed first and rebuilt in
// play), the statistics screen, the label-only menu, the sorted rows, and the widgets and screen
// that keep an image child.
#include <gtest/gtest.h>

#include <string>

#include "game/central/CatalogTableRows.h"
#include "game/central/CentralAccess.h"
#include "game/central/ProgressCatalog.h"
#include "game/central/WorldHub.h"
#include "game/framework/OptionRow.h"
#include "game/library/CompletionEntry.h"
#include "game/library/CompletionStats.h"
#include "game/screens/CategoryDataScreen.h"
#include "game/screens/CategoryScreens.h"
#include "game/screens/CompletionEntryViewer.h"
#include "game/screens/KeyedMeterStore.h"
#include "game/screens/SetUpWidgets.h"
#include "game/screens/WidgetVariantM.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/KeyedProgressEntry.h"
#include "game/state/TwoTextEntry.h"
#include "game/state/TwoTrackProgressRecord.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/assets/DataTable.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/ui/CanvasPanel.h"
#include "runtime/ui/ImageWidget.h"
#include "runtime/ui/PanelSlot.h"
#include "runtime/ui/StackPanel.h"
#include "runtime/ui/TextWidget.h"
#include "tests/game/screens/ScreenManagerFixture.h"

namespace {

// Runs widget construction steps against a live hub and screen manager, then reads back the
// children each widget kept, the completion statistics and the script event log. Where a test
// builds a widget tree by hand, it does so before it calls the step, because children are looked
// up by name in that tree. The hub's statistics, save and mode flag are shared state that outlives
// one widget, so tests that read the statistics seed category 1 again before each widget they
// make. Most expectations start from the opposite value, so that a pass proves the step did the
// work.
class SetUpWidgetsTest : public ScreenManagerFixture {
 protected:
  template <class T>
  T* Make() {
    // The manager's call takes a class record, so the result is cast back to T. Tests check it for
    // null before use.
    return CastObject<T>(manager->MakeWidgetInOwnersWorld(T::StaticClass()));
  }
  // A canvas root for the owner, with children of the given classes and names.
  CanvasPanel* Root(UserWidget* owner) {
    // A canvas and not a stack, since the image holder test also expects a free-placement slot for
    // its child.
    auto* canvas = CreateObject<CanvasPanel>(owner, NameValue("Root"));
    owner->SetRootWidget(canvas);
    return canvas;
  }
  template <class T>
  T* AddNamed(Panel* parent, const char* name) {
    // The panel is both the child's owner and its parent in the tree. The name given here is the
    // one the construction steps search for.
    T* child = CreateObject<T>(parent, NameValue(name));
    parent->AddChild(child);
    return child;
  }
  GameSaveData* Save() { return hub->GetGameStateManager()->GetSaveData(); }
  // Category 1 holds an entry gated by an unlock name (available, so a rebuild shows) and a locked
  // one that the save's level record names (so a refresh from the keyed map shows).
  CompletionStats* StatsWithGatedAndNamedEntries() {
    // An existing statistics object is reused, so a later pass of a loop works on the one already
    // changed by the pass before it.
    CompletionStats* stats = hub->GetCompletionStats() ? hub->GetCompletionStats() : hub->CreateCompletionStats();
    stats->MakeAllAvailable = 0;
    DynamicArray<CompletionEntry>& category = stats->GetCategoryArray(1);
    // Emptying fixes the positions the tests rely on: the gated entry is at index 0 and the named
    // one at index 1, with nothing left from an earlier pass.
    category.Empty();
    CompletionEntry gated;
    gated.Name = WideText(u"Gated");
    gated.UnlockName = NameValue(u"GateKeyNobodyHas");
    gated.Locked = 1;
    // Starts at 1 although no save grants its unlock name, so a 0 read later can only come from a
    // rebuild of availability.
    gated.Available = 1;
    category.Add(gated);
    CompletionEntry named;
    named.Name = WideText(u"Named");
    // Starts locked, so a 0 read later shows that the refresh matched this entry.
    named.Locked = 1;
    category.Add(named);
    TwoTextEntry record;
    record.FirstText = WideText(u"Named");
    // The record's FirstText equals the entry's name, and that match is what unlocks the entry.
    // The save is not reset between passes, so a repeated call adds another record with the same
    // text under the same key.
    FindOrAddKeyedProgress(*Save(), WideText(u"SomeLevel")).Records.Add(record);
    return stats;
  }
};

// The three cases separate two decisions. The mode flag picks which of the two category screens is
// kept and whether availability is rebuilt, while the child's class decides whether a child found
// by name is kept at all.
TEST_F(SetUpWidgetsTest, TheCategoryDataScreenKeepsItsChildrenByModeAndRefreshesTheStatistics) {
  struct Case {
    const char* label;
    bool menuMode;
    bool rightClasses;
    const char* keptScreen;  // null: none kept
    // Expected value of the gated entry after the step: 1 means it was left as seeded, 0 means
    // availability was rebuilt.
    uint8_t gatedAvailable;
  };
  const Case cases[] = {
      {"front end", true, true, CategoryDataScreen::kCategoryScreenName, 1},
      {"in play", false, true, CategoryDataScreen::kPlayCategoryScreenName, 0},
      {"children of other classes", true, false, nullptr, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CompletionStats* stats = StatsWithGatedAndNamedEntries();
    // Has to be set before BaseInitialize, which reads the mode both to choose the category screen
    // and to decide on the rebuild.
    hub->LevelScriptFlag = c.menuMode;
    CategoryDataScreen* screen = Make<CategoryDataScreen>();
    ASSERT_NE(screen, nullptr);
    CanvasPanel* root = Root(screen);
    Widget* viewer = nullptr;
    Widget* detail = nullptr;
    Widget* first = nullptr;
    Widget* second = nullptr;
    if (c.rightClasses) {
      viewer = AddNamed<CompletionEntryViewer>(root, CategoryDataScreen::kListWidgetName);
      first = AddNamed<CategoryScreenBase>(root, CategoryDataScreen::kCategoryScreenName);
      second = AddNamed<CategoryScreenBase>(root, CategoryDataScreen::kPlayCategoryScreenName);
      detail = AddNamed<WidgetVariantM>(root, CategoryDataScreen::kDetailChildName);
    } else {
      // The names are right but the class is too general. The four expected pointers stay null, so
      // the checks below demand that nothing is kept on the strength of a name alone.
      for (const char* name : {CategoryDataScreen::kListWidgetName, CategoryDataScreen::kCategoryScreenName,
                               CategoryDataScreen::kPlayCategoryScreenName, CategoryDataScreen::kDetailChildName})
        AddNamed<GameWidgetBase>(root, name);
    }
    screen->BaseInitialize();

    EXPECT_EQ(screen->ListWidget.Get(), viewer);
    EXPECT_EQ(screen->DetailChild.Get(), detail);
    const std::string kept = c.keptScreen ? c.keptScreen : "";
    // Traced for "in play": kept is the play screen's name, which is neither the front-end name
    // nor empty, so second is expected. With no kept name the expectation is null.
    EXPECT_EQ(screen->CategoryScreen.Get(),
              kept == CategoryDataScreen::kCategoryScreenName ? first : kept.empty() ? nullptr : second);
    // Find gives an index, so 0 or more means the screen is in the manager's open list, even when
    // its children were of the wrong class.
    EXPECT_GE(manager->OpenScreens.Find(screen), 0) << "the screen step ran";
    const DynamicArray<CompletionEntry>& category = stats->GetCategoryArray(1);
    EXPECT_EQ(category[0].Available, c.gatedAvailable) << "rebuilt from the save in play only";
    // Expected in all three cases, so this refresh depends neither on the mode nor on the
    // children, unlike the rebuild above.
    EXPECT_EQ(category[1].Locked, 0) << "refreshed from the keyed map before the screen step";
  }
}

// The shipped layout holds every child the construction step keeps.
TEST_F(SetUpWidgetsTest, TheShippedCategoryDataLayoutKeepsItsChildren) {
  ClassRecord* cls = LoadClassByPath(WideText(u"/Data/ui/CategoryData.CategoryData"), CategoryDataScreen::StaticClass());
  ASSERT_NE(cls, nullptr);
  for (const bool menuMode : {true, false}) {
    // The flag is set before the widget is made, and each mode gets a fresh widget, so no child
    // kept in the first pass can satisfy the second.
    hub->LevelScriptFlag = menuMode;
    auto* screen = CastObject<CategoryDataScreen>(manager->MakeWidgetInOwnersWorld(cls));
    ASSERT_NE(screen, nullptr);
    screen->BaseInitialize();
    EXPECT_NE(screen->ListWidget.Get(), nullptr);
    EXPECT_NE(screen->DetailChild.Get(), nullptr);
    // Asserted and not just expected, because the next check reads the name through this pointer.
    ASSERT_NE(screen->CategoryScreen.Get(), nullptr);
    EXPECT_EQ(screen->CategoryScreen->GetName(),
              NameValue(menuMode ? CategoryDataScreen::kCategoryScreenName : CategoryDataScreen::kPlayCategoryScreenName));
  }
}

// This screen differs from the category data screen: in menu mode it leaves the locks alone, and
// in neither mode does it rebuild availability. It needs no child widgets, so no tree is built.
TEST_F(SetUpWidgetsTest, TheStatisticsScreenRebuildsFromTheKeyedMapOutsideMenuModeOnly) {
  for (const bool menuMode : {true, false}) {
    CompletionStats* stats = StatsWithGatedAndNamedEntries();
    hub->LevelScriptFlag = menuMode;
    auto* screen = Make<StatsRefreshScreen>();
    ASSERT_NE(screen, nullptr);
    screen->BaseInitialize();
    // With menuMode true the named entry keeps its seeded 1; with false the keyed map's record
    // brings it to 0.
    EXPECT_EQ(stats->GetCategoryArray(1)[1].Locked, menuMode ? 1 : 0) << menuMode;
    EXPECT_EQ(stats->GetCategoryArray(1)[0].Available, 1) << "availability is not rebuilt";
  }
}

// The progress screen selects track 0, refreshes and rebuilds the statistics and fills the meter
// of each met requirement: here two requirements with nothing to reach are met, one is not.
TEST_F(SetUpWidgetsTest, TheProgressScreenSelectsTheFirstTrackAndFillsTheMetersOfMetRequirements) {
  // Seeded before the screen is made, because making the screen is what triggers the refresh and
  // rebuild.
  CompletionStats* stats = StatsWithGatedAndNamedEntries();
  auto* catalog = CastObject<ProgressCatalog>(hub->GetProgressCatalogObject());
  KeyedMeterStore* store = GetHubMeterStore(GetGlobalWorldHub());
  ASSERT_TRUE(catalog && store);
  auto* table = CreateObject<DataTable>();
  // The row type has to be known before rows are added, since the loop below writes each added row
  // as a CatalogRequirementRow.
  table->SetRowStruct(StructOf<CatalogRequirementRow>());
  // Each row ties a requirement kind to the fixed meter it fills. Targets of 0 are met from the
  // start, while the target of 1000 is out of reach for this save, so meters 6 and 7 fill and
  // meter 8 does not.
  const struct {
    uint8_t kind;
    int32_t target;
    int32_t meter;
    bool filled;
  } rows[] = {{14, 0, 6, true}, {16, 1000, 8, false}, {15, 0, 7, true}};
  for (const auto& row : rows)
    *static_cast<CatalogRequirementRow*>(table->AddRow(ProgressCatalog::RequirementRowName(row.kind))) =
        CatalogRequirementRow{row.target, 0, 0, 0};
  catalog->RequirementTable = table;
  // Zeroed so that a full meter afterwards is the screen's doing. A meter that is absent is passed
  // over here and fails the assertion in the last loop.
  for (const auto& row : rows)
    if (MeterValue* meter = store->Meters.Find(WorldMeterStore::FixedMeterName(row.meter))) meter->Value = 0.0f;
  TwoTrackProgressRecord& progress = *GetTwoTrackProgress(*Save());
  // Starts on track 1, so reading 0 afterwards proves that the screen selected the first track.
  SelectProgressTrack(progress, 1);

  // No construction step is called by hand: making the widget is enough to bring about all the
  // effects checked below.
  auto* screen = Make<ProgressHubScreen>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(GetProgressTrack(progress), 0);
  EXPECT_EQ(stats->GetCategoryArray(1)[0].Available, 0) << "rebuilt from the save";
  EXPECT_EQ(stats->GetCategoryArray(1)[1].Locked, 0) << "refreshed from the keyed map";
  for (const auto& row : rows) {
    const MeterValue* meter = store->Meters.Find(WorldMeterStore::FixedMeterName(row.meter));
    ASSERT_NE(meter, nullptr) << row.meter;
    // A met requirement leaves its meter at its maximum. The test above zero keeps a meter whose
    // value and maximum are both 0 from counting as filled.
    EXPECT_EQ(meter->Value > 0.0f && meter->Value == meter->Maximum, row.filled) << row.meter;
  }
  // The catalog belongs to the hub, so the table made for this test is detached from it again.
  catalog->RequirementTable = nullptr;
}

TEST_F(SetUpWidgetsTest, TheLabelOnlyMenuShowsEveryEntryDisabledWithItsMargins) {
  auto* menu = Make<LockedEntriesMenu>();
  ASSERT_NE(menu, nullptr);
  auto* stack = CreateObject<StackPanel>(menu, NameValue("Rows"));
  menu->SetRootWidget(stack);
  DynamicArray<OptionRow*> rows;
  for (const char* name : {"RowA", "RowB", "RowC"}) {
    OptionRow* row = AddNamed<OptionRow>(stack, name);
    // Any kind other than 0 would do as a start; it lets the later check for 0 show that the menu
    // changed the row.
    row->Kind = 3;
    rows.Add(row);
  }
  // The numbering step is called directly, after the tree is complete, because it gathers its
  // entries from the rows found there.
  menu->NumberEntriesOnConstruct();
  ASSERT_EQ(menu->Entries.Num(), 3);
  const NameValue stateEvent = OptionRow::FireEntryStateEvent.Name();
  for (OptionRow* row : rows) {
    EXPECT_EQ(row->Kind, 0);
    EXPECT_EQ(row->LabelMargin.Left, LockedEntriesMenu::kEntryLabelMargin.Left);
    EXPECT_EQ(row->LabelMargin.Right, LockedEntriesMenu::kEntryLabelMargin.Right);
    // The count is filtered by row, so each row must have had exactly one state event of its own,
    // not three shared among them.
    EXPECT_EQ(GetScriptEventLog(hub).Count(stateEvent, row), 1);
    EXPECT_GE(row->State, 2) << "disabled";
  }
}

TEST_F(SetUpWidgetsTest, SortedRowsAreCollectedOnceThenSortedAscending) {
  // Values in an order that needs both the partition and the short-stretch sort; ties included.
  const float values[] = {5, 1, 9, 3, 3, 12, 0.5f, 7, 2, 11, 4, 8, 6, 10, 3};
  // Three rows (5, 1, 9) exercise the short sort alone, while fifteen also need the partition and
  // bring in the three tied values of 3.
  for (const int32_t count : {3, 15}) {
    SCOPED_TRACE(count);
    auto* widget = Make<SortedRowsWidget>();
    ASSERT_NE(widget, nullptr);
    auto* stack = CreateObject<StackPanel>(widget, NameValue("Rows"));
    widget->SetRootWidget(stack);
    for (int32_t i = 0; i < count; ++i) {
      OptionRow* row = AddNamed<OptionRow>(stack, ("Row" + std::to_string(i)).c_str());
      row->LayoutScale = values[i];
    }
    const NameValue collected = SortedRowsWidget::RowsCollectedEvent.Name();
    // The log may already hold events for this widget, so the checks compare against this count
    // and not against zero.
    const int32_t before = GetScriptEventLog(hub).Count(collected, widget);
    // The step collects only into an empty list, so the list is cleared to make sure that this
    // call collects.
    widget->Rows.Empty();
    widget->BaseInitialize();
    ASSERT_EQ(widget->Rows.Num(), count);
    EXPECT_EQ(GetScriptEventLog(hub).Count(collected, widget), before + 1);
    // Compares neighbours with less-or-equal, so the tied rows may come out in either order.
    for (int32_t i = 1; i < count; ++i)
      EXPECT_LE(SortedRowsWidget::SortValueOf(widget->Rows[i - 1].Get()), SortedRowsWidget::SortValueOf(widget->Rows[i].Get()));

    // A filled list is neither collected again nor sorted again.
    const WeakObjectPtr<OptionRow> firstKept = widget->Rows[0];
    widget->Rows.Empty();
    // One row in the list is enough to count as filled. The stack still holds all its rows, so a
    // second collection would show up as 3 or 15 instead of 1.
    widget->Rows.Add(firstKept);
    widget->BaseInitialize();
    EXPECT_EQ(widget->Rows.Num(), 1);
    EXPECT_EQ(GetScriptEventLog(hub).Count(collected, widget), before + 1);
  }
}

// Each widget gets a child with the expected name, first of the right class and then of a wrong
// one. In the second pass every kept reference must be null, although the name lookup could
// succeed.
TEST_F(SetUpWidgetsTest, TheImageKeepersKeepTheirChildrenOnlyOfTheRightClass) {
  for (const bool rightClasses : {true, false}) {
    SCOPED_TRACE(rightClasses);
    auto* material = Make<ImageMaterialWidget>();
    auto* pair = Make<ImagePairWidget>();
    auto* holder = Make<ImageHolderWidget>();
    auto* screen = Make<MaterialImageScreen>();
    ASSERT_TRUE(material && pair && holder && screen);
    auto addImage = [&](UserWidget* owner) -> Widget* {
      CanvasPanel* root = Root(owner);
      // The comma expression adds a text widget under the image's name and then yields null, which
      // is the reference expected in that case.
      if (!rightClasses) return AddNamed<TextWidget>(root, "Image"), nullptr;
      auto* image = AddNamed<ImageWidget>(root, "Image");
      // The image needs a material of its own, since the kept mutable material is later compared
      // with the one the image hands out.
      image->SetMaterial(CastObject<MaterialVariant>(LoadObjectByPath(WideText(u"/Data/materials/SliderMat.SliderMat"), MaterialVariant::StaticClass())));
      return image;
    };
    Widget* materialImage = addImage(material);
    Widget* pairImage = addImage(pair);
    Widget* holderImage = addImage(holder);
    Widget* screenImage = addImage(screen);
    Widget* text = nullptr;
    // Only the pair widget also keeps a text. In the wrong-class pass the two classes are swapped,
    // so an image sits under the name "Text".
    if (auto* root = CastObject<Panel>(pair->GetRootWidget()))
      text = rightClasses ? static_cast<Widget*>(AddNamed<TextWidget>(root, "Text")) : (AddNamed<ImageWidget>(root, "Text"), nullptr);
    // The three plain widgets keep their children in BaseHandlerA, while the screen does so in
    // BaseInitialize.
    material->BaseHandlerA();
    pair->BaseHandlerA();
    holder->BaseHandlerA();
    screen->BaseInitialize();

    EXPECT_EQ(material->Image.Get(), materialImage);
    EXPECT_EQ(pair->Image.Get(), pairImage);
    EXPECT_EQ(pair->Text.Get(), text);
    EXPECT_EQ(holder->Image.Get(), holderImage);
    EXPECT_EQ(screen->Image.Get(), screenImage);
    // The canvas gives its children free-placement slots.
    EXPECT_EQ(holder->ImageSlot.Get() != nullptr, rightClasses);
    // Only these two also keep a material. In the wrong-class pass image is null, so found is null
    // and the kept material must be null too.
    for (auto [kept, image] : {std::pair{&material->Material, materialImage}, std::pair{&screen->Material, screenImage}}) {
      auto* found = CastObject<ImageWidget>(image);
      EXPECT_EQ(kept->GetAs<MutableMaterial>(), found ? found->GetMutableMaterial() : nullptr);
      if (found) {
        EXPECT_NE(kept->GetAs<MutableMaterial>(), nullptr);
      }
    }
  }
}

}  // namespace
