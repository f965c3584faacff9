// The category data screen's construction step: its children by mode, the statistics refreshed
// first and rebuilt in play, and the shipped layout that holds those children.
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

// Builds screens by hand inside the screen manager's world, so a test can choose which children
// exist and of which class. The statistics and save data come from the shared hub and outlast a
// single screen.
class CategoryDataBuildTest : public ScreenManagerFixture {
 protected:
  template <class T>
  T* Make() {
    // The manager makes the widget, and the cast gives null if what comes back is not a T, which
    // is why callers check the result.
    return CastObject<T>(manager->MakeWidgetInOwnersWorld(T::StaticClass()));
  }
  // A canvas root for the owner, with children of the given classes and names.
  CanvasPanel* Root(UserWidget* owner) {
    auto* canvas = CreateObject<CanvasPanel>(owner, NameValue("Root"));
    owner->SetRootWidget(canvas);
    return canvas;
  }
  template <class T>
  T* AddNamed(Panel* parent, const char* name) {
    // The name is what the screen later finds the child by. Creating the object under the parent
    // does not place it in the panel; AddChild does that.
    T* child = CreateObject<T>(parent, NameValue(name));
    parent->AddChild(child);
    return child;
  }
  GameSaveData* Save() { return hub->GetGameStateManager()->GetSaveData(); }
  // Category 1 holds an entry gated by an unlock name (available, so a rebuild shows) and a locked
  // one that the save's level record names (so a refresh from the keyed map shows).
  CompletionStats* StatsWithGatedAndNamedEntries() {
    // Reuses the statistics if the hub already has them, since this runs once for each case. The
    // category is emptied first, so the entries always sit at index 0 and 1 with their starting
    // flags.
    CompletionStats* stats = hub->GetCompletionStats() ? hub->GetCompletionStats() : hub->CreateCompletionStats();
    stats->MakeAllAvailable = 0;
    DynamicArray<CompletionEntry>& category = stats->GetCategoryArray(1);
    category.Empty();
    CompletionEntry gated;
    gated.Name = WideText(u"Gated");
    gated.UnlockName = NameValue(u"GateKeyNobodyHas");
    gated.Locked = 1;
    // Available although the unlock name is one nobody has, a state that a rebuild from the save
    // would not produce. It turns to 0 if a rebuild runs and stays 1 if none does.
    gated.Available = 1;
    category.Add(gated);
    CompletionEntry named;
    named.Name = WideText(u"Named");
    named.Locked = 1;
    category.Add(named);
    TwoTextEntry record;
    // The same text as the entry's Name, which is how the refresh matches the two and clears
    // Locked. Each call adds one more such record, and one match is enough.
    record.FirstText = WideText(u"Named");
    FindOrAddKeyedProgress(*Save(), WideText(u"SomeLevel")).Records.Add(record);
    return stats;
  }
};

TEST_F(CategoryDataBuildTest, TheCategoryDataScreenKeepsItsChildrenByModeAndRefreshesTheStatistics) {
  struct Case {
    const char* label;
    bool menuMode;
    bool rightClasses;
    const char* keptScreen;  // null: none kept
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
    // This flag picks the mode: set for the front end, clear for play. It has to be in place
    // before BaseInitialize, which reads it to choose the category screen.
    hub->LevelScriptFlag = c.menuMode;
    CategoryDataScreen* screen = Make<CategoryDataScreen>();
    ASSERT_NE(screen, nullptr);
    CanvasPanel* root = Root(screen);
    Widget* viewer = nullptr;
    Widget* detail = nullptr;
    Widget* first = nullptr;
    Widget* second = nullptr;
    // Both category screens are present here in either mode, so the mode alone decides which one
    // is kept. In the other branch the names are right but the class is only GameWidgetBase, and
    // every kept child must stay null: a matching name is not enough.
    if (c.rightClasses) {
      viewer = AddNamed<CompletionEntryViewer>(root, CategoryDataScreen::kListWidgetName);
      first = AddNamed<CategoryScreenBase>(root, CategoryDataScreen::kCategoryScreenName);
      second = AddNamed<CategoryScreenBase>(root, CategoryDataScreen::kPlayCategoryScreenName);
      detail = AddNamed<WidgetVariantM>(root, CategoryDataScreen::kDetailChildName);
    } else {
      for (const char* name : {CategoryDataScreen::kListWidgetName, CategoryDataScreen::kCategoryScreenName,
                               CategoryDataScreen::kPlayCategoryScreenName, CategoryDataScreen::kDetailChildName})
        AddNamed<GameWidgetBase>(root, name);
    }
    // The children are looked up during this call, so the whole tree has to exist before it.
    screen->BaseInitialize();

    EXPECT_EQ(screen->ListWidget.Get(), viewer);
    EXPECT_EQ(screen->DetailChild.Get(), detail);
    const std::string kept = c.keptScreen ? c.keptScreen : "";
    EXPECT_EQ(screen->CategoryScreen.Get(),
              kept == CategoryDataScreen::kCategoryScreenName ? first : kept.empty() ? nullptr : second);
    // Find gives a negative index for a screen that is not listed. This holds for the case with
    // wrong classes too, so missing children must not stop the rest of the construction.
    EXPECT_GE(manager->OpenScreens.Find(screen), 0) << "the screen step ran";
    const DynamicArray<CompletionEntry>& category = stats->GetCategoryArray(1);
    // In the front end the 1 set above survives; in play the rebuild finds the unlock name missing
    // and makes it 0. The check on Locked below applies in both modes.
    EXPECT_EQ(category[0].Available, c.gatedAvailable) << "rebuilt from the save in play only";
    EXPECT_EQ(category[1].Locked, 0) << "refreshed from the keyed map before the screen step";
  }
}

// The shipped layout holds every child the construction step keeps.
TEST_F(CategoryDataBuildTest, TheShippedCategoryDataLayoutKeepsItsChildren) {
  ClassRecord* cls = LoadClassByPath(WideText(u"/Data/ui/CategoryData.CategoryData"), CategoryDataScreen::StaticClass());
  ASSERT_NE(cls, nullptr);
  // One loaded class serves both modes, with a new screen for each, so the layout must hold both
  // category screens at once.
  for (const bool menuMode : {true, false}) {
    hub->LevelScriptFlag = menuMode;
    auto* screen = CastObject<CategoryDataScreen>(manager->MakeWidgetInOwnersWorld(cls));
    ASSERT_NE(screen, nullptr);
    screen->BaseInitialize();
    EXPECT_NE(screen->ListWidget.Get(), nullptr);
    EXPECT_NE(screen->DetailChild.Get(), nullptr);
    // An assertion that ends the test, because the next line reads through the pointer.
    ASSERT_NE(screen->CategoryScreen.Get(), nullptr);
    EXPECT_EQ(screen->CategoryScreen->GetName(),
              NameValue(menuMode ? CategoryDataScreen::kCategoryScreenName : CategoryDataScreen::kPlayCategoryScreenName));
  }
}

}  // namespace
