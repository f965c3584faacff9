// The small members of the menus: the labelled row holder, the slider value child and its refresh
// event, the intermediate menu's pause, the level sliders' direction keys, the actions menu's
// cursor hand-over and entry sync, the cached rows that bind their handlers, and the owners of
// the hub's services.
#include <gtest/gtest.h>

#include "game/central/WorldHub.h"
#include "game/framework/IndexedSlider.h"
#include "game/framework/NamedChildren.h"
#include "game/framework/OptionRow.h"
#include "game/framework/OptionSelector.h"
#include "game/screens/CapturingOptionsMenu.h"
#include "game/screens/CategoryScreens.h"
#include "game/screens/GameActionsMenu.h"
#include "game/screens/KeyedMeterStore.h"
#include "game/screens/LevelSliders.h"
#include "game/screens/MenuMembers.h"
#include "game/screens/ProgressMenus.h"
#include "game/screens/ScreenBase.h"
#include "game/screens/SoundSlidersMenu.h"
#include "game/state/GameStateManager.h"
#include "runtime/audio/SoundRecorder.h"
#include "runtime/object/Objects.h"
#include "runtime/ui/CanvasPanel.h"
#include "runtime/ui/PanelSlot.h"
#include "runtime/world/WorldQueries.h"
#include "tests/game/screens/SettingsAreaFixture.h"

namespace {

class MenuMembersTest : public SettingsAreaFixture {
 protected:
  template <class T>
  T* MakeShipped(const char* name) {
    return CastObject<T>(manager->MakeWidgetInOwnersWorld(Shipped(name)));
  }
  template <class T>
  T* OpenShippedMenu(const char* file) {
    auto* screen = OpenUnderKeyB<ScreenBase>(file);
    EXPECT_NE(screen, nullptr) << file;
    return screen ? CastObject<T>(screen->CurrentMenu.Get()) : nullptr;
  }
  static int32_t Count(const DynamicArray<WeakObjectPtr<OptionRow>>& entries, const OptionRow* row) {
    int32_t count = 0;
    for (const WeakObjectPtr<OptionRow>& entry : entries) count += entry.Get() == row ? 1 : 0;
    return count;
  }
};

// The run summary takes its labelled row from its holder, once, however often it binds; a holder
// without a row answers null until the row is there.
TEST_F(MenuMembersTest, TheSummaryTakesItsLabelledRowFromItsHolderOnce) {
  auto* summary = MakeShipped<NamedMenu>("RunSummary");
  ASSERT_NE(summary, nullptr);
  LabelledWidgetA* holder = summary->Labelled.Get();
  ASSERT_NE(holder, nullptr) << "the shipped summary holds its labelled row holder";
  OptionRow* row = summary->LabelledRow.Get();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row, holder->GetCachedRow());
  EXPECT_EQ(Count(summary->Entries, row), 1);
  summary->NumberEntriesOnConstruct();
  EXPECT_EQ(Count(summary->Entries, row), 1) << "a second binding adds nothing";
  EXPECT_EQ(row->ListIndex, summary->Entries.Num() - 1);

  EXPECT_EQ(holder->LeadOffset, -20);
  EXPECT_EQ(holder->TrailOffset, 20);
  EXPECT_EQ(holder->Tag.View().size(), 6u);

  // A holder and menu made in code: the row is found only once it exists, then joins the menu.
  auto* menu = CastObject<NamedMenu>(manager->MakeWidgetInOwnersWorld(NamedMenu::StaticClass()));
  auto* bare = CastObject<LabelledWidgetA>(manager->MakeWidgetInOwnersWorld(LabelledWidgetA::StaticClass()));
  ASSERT_TRUE(menu && bare);
  EXPECT_EQ(AddLabelledRowToEntries(menu, bare), nullptr);
  EXPECT_EQ(menu->Entries.Num(), 0);
  auto* canvas = CreateObject<CanvasPanel>(bare, NameValue("Root"));
  auto* late = CreateObject<OptionRow>(bare, NameValue(LabelledWidgetA::kRowName));
  canvas->AddChild(late);
  bare->SetRootWidget(canvas);
  EXPECT_EQ(AddLabelledRowToEntries(menu, bare), late);
  EXPECT_EQ(AddLabelledRowToEntries(menu, bare), late);
  EXPECT_EQ(Count(menu->Entries, late), 1);
  EXPECT_EQ(late->ListIndex, 0);
}

// The shipped slider rows carry the slider value child; the sound menu's refresh moves its three
// sliders to the options without writing them back or sounding the change sound.
TEST_F(MenuMembersTest, TheSoundMenusRefreshMovesItsSlidersToTheOptionsQuietly) {
  auto* menu = OpenShippedMenu<MenuVariantR>("SoundScreen");
  ASSERT_NE(menu, nullptr);
  options->SetFloatOption2(0.25f);
  NumberedOptions::SetFloat(options, 3, 0.5f);
  options->SetFloatOption4(0.75f);
  const size_t soundsBefore = GetSoundRecorder().Requests().size();
  menu->CreatedAt = MenuVariantR::NowSeconds() - 10.0f;  // a change now would sound
  menu->RefreshEntries();
  const struct {
    WeakObjectPtr<OptionRow>* row;
    float value;
  } sliders[] = {{&menu->SliderRowA, 0.25f}, {&menu->SliderRowB, 0.5f}, {&menu->SliderRowC, 0.75f}};
  for (const auto& slider : sliders) {
    ASSERT_NE(slider.row->Get(), nullptr);
    auto* value = CastObject<SliderValueWidget>((*slider.row)->ValueWidget.Get());
    ASSERT_NE(value, nullptr) << "a slider value child";
    EXPECT_FLOAT_EQ(value->Value, slider.value);
  }
  EXPECT_EQ(GetSoundRecorder().Requests().size(), soundsBefore) << "a refresh is no change of the player's";
  // The event alone moves a slider; a plain value widget ignores the helper.
  RaiseSliderValue(menu->SliderRowA.Get(), 0.1f);
  EXPECT_FLOAT_EQ(menu->SliderRowA->ValueWidget->Value, 0.1f);
  EXPECT_FLOAT_EQ(options->GetFloatOption2(), 0.25f);
  auto* row = CastObject<OptionRow>(manager->MakeWidgetInOwnersWorld(OptionRow::StaticClass()));
  auto* plain = CastObject<OptionValueWidget>(manager->MakeWidgetInOwnersWorld(OptionValueWidget::StaticClass()));
  ASSERT_TRUE(row && plain);
  row->ValueWidget = plain;
  RaiseSliderValue(row, 0.9f);
  EXPECT_FLOAT_EQ(plain->Value, -1.0f);
  RaiseSliderValue(nullptr, 0.9f);
}

// The capturing menu's rows are cached getters: the choice, toggle and slider rows bind their
// handlers once, on the call that finds them; the slider shows the captured value.
TEST_F(MenuMembersTest, TheCapturingMenusRowsBindTheirHandlersOnceWhenFound) {
  options->SetFloatOption1(0.4f, false);
  auto* menu = OpenShippedMenu<CapturingOptionsMenu>("ControlsScreen");
  ASSERT_NE(menu, nullptr);
  OptionRow* choice = menu->GetOption3Row();
  ASSERT_NE(choice, nullptr);
  ASSERT_NE(choice->Selector.Get(), nullptr);
  const int32_t changed = choice->Selector->IndexChangedHandlers.Num();
  const int32_t committed = choice->Selector->ConfirmedHandlers.Num();
  EXPECT_GE(changed, 1);
  menu->RefreshEntries();
  EXPECT_EQ(menu->GetOption3Row(), choice);
  EXPECT_EQ(choice->Selector->IndexChangedHandlers.Num(), changed) << "found once, bound once";
  EXPECT_EQ(choice->Selector->ConfirmedHandlers.Num(), committed);
  choice->Selector->SetIndex(2, true);
  EXPECT_EQ(options->GetOption3(), 2) << "the choice row's handler writes option 3";
  for (OptionRow* toggle : {menu->GetOption14Row(), menu->GetOption4Row()}) {
    ASSERT_NE(toggle, nullptr);
    ASSERT_NE(toggle->Selector.Get(), nullptr);
    EXPECT_GE(toggle->Selector->IndexChangedHandlers.Num(), 1);
  }
  OptionRow* slider = menu->GetSliderRow();
  ASSERT_NE(slider, nullptr);
  auto* value = CastObject<SliderValueWidget>(slider->ValueWidget.Get());
  ASSERT_NE(value, nullptr);
  EXPECT_NEAR(value->Value, menu->CapturedFloatOption1, 1e-6f);
  value->SetValue(0.9f);
  EXPECT_NEAR(NumberedOptions::GetFloat(options, 1), 0.9f, 1e-3f) << "the slider's handler writes float option 1";
  EXPECT_NE(menu->GetApplyRow(), nullptr);
}

// In play the intermediate menu takes the root's active child, shows the overlay, pauses and
// keeps the pause's result, and gives its player's control the menu input.
TEST_F(MenuMembersTest, TheIntermediateMenuPausesPlayAndNotesIt) {
  auto* root = CastObject<ScreenBase>(manager->MakeWidgetInOwnersWorld(ScreenBase::StaticClass()));
  ASSERT_NE(root, nullptr);
  manager->RootMenu = root;
  auto* menu = CastObject<MenuWidgetIntermediate>(manager->MakeWidgetForFirstPlayer(MenuWidgetIntermediate::StaticClass()));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->PausedByMenu, 0);
  ASSERT_FALSE(IsCurrentMapOneOfTwo(hub));
  ASSERT_FALSE(IsGamePaused(hub));
  menu->RefreshEntries();
  EXPECT_EQ(root->ActiveChild.Get(), menu);
  EXPECT_TRUE(Overlay()->IsShown());
  EXPECT_TRUE(IsGamePaused(hub));
  EXPECT_EQ(menu->PausedByMenu, 1);
  EXPECT_FALSE(control->GetInputMode().ReachesGame());
  EXPECT_EQ(control->controlModeWord & 1, 0) << "the menu bit is not set here";
}

// The level sliders' keys: up and down raise and lower the current slider inside its bounds,
// paying with the panel's points; left and right walk the ring of sliders.
TEST_F(MenuMembersTest, TheLevelSlidersDirectionKeysMoveTheCurrentSlider) {
  auto* panel = OpenUnderKeyB<LevelSliderPanel>("LevelSliders");
  ASSERT_NE(panel, nullptr);
  auto* menu = CastObject<LevelSlidersMenu>(panel->FindChildByName(NameValue("Menu")));
  ASSERT_NE(menu, nullptr);
  using namespace LevelKeys;
  IndexedSlider* first = panel->FindSlider(NameValue(Key0));
  ASSERT_NE(first, nullptr);
  panel->SelectSliderByKey(NameValue(Key0));
  first->TargetIndex = 1;
  first->Span = 2.0f;
  first->SetPosition(1.0f, true);
  panel->DisplayedNumber = 2;
  enum Key { Up, Down };
  struct Case {
    const char* what;
    Key key;
    bool released;
    int32_t position, number;  // after the key
  };
  const Case cases[] = {{"a raise pays a point", Up, false, 2, 1},
                        {"not past the threshold", Up, false, 2, 1},
                        {"a release moves nothing", Up, true, 2, 1},
                        {"a lower press gives the point back", Down, false, 1, 2},
                        {"not below the applied level", Down, false, 1, 2},
                        {"a release moves nothing", Down, true, 1, 2}};
  for (const Case& c : cases) {
    if (c.key == Up) GameWidgetBase::FireSecondaryPositiveEvent.Raise(menu, c.released);
    else GameWidgetBase::FireSecondaryNegativeEvent.Raise(menu, c.released);
    EXPECT_EQ(panel->GetSliderPosition(NameValue(Key0)), c.position) << c.what;
    EXPECT_EQ(panel->DisplayedNumber, c.number) << c.what;
  }
  EXPECT_EQ(menu->CurrentSlider.Get(), first);
  panel->DisplayedNumber = 0;
  GameWidgetBase::FireSecondaryPositiveEvent.Raise(menu, false);
  EXPECT_EQ(panel->GetSliderPosition(NameValue(Key0)), 1) << "without points a raise does nothing";

  GameWidgetBase::FirePrimaryPositiveEvent.Raise(menu, false);
  IndexedSlider* third = panel->FindSlider(NameValue(Key3));
  EXPECT_EQ(menu->CurrentSlider.Get(), third);
  ASSERT_NE(third, nullptr);
  EXPECT_NE(third->Mode, 0);
  EXPECT_EQ(first->Mode, 0);
  GameWidgetBase::FirePrimaryPositiveEvent.Raise(menu, true);
  EXPECT_EQ(menu->CurrentSlider.Get(), third) << "a release walks nowhere";
  GameWidgetBase::FirePrimaryNegativeEvent.Raise(menu, false);
  EXPECT_EQ(menu->CurrentSlider.Get(), first);
  EXPECT_NE(first->Mode, 0);
}

// The actions menu hands its slot size to the player's cursor, then arms one entry sync with the
// start-up events again; its frame clears the sync once its entries have settled, so the next
// show keeps the menu's opacity.
TEST_F(MenuMembersTest, TheActionsMenuPlacesTheCursorAndSyncsItsEntriesOnce) {
  auto* canvas = CastObject<CanvasPanel>(manager->MakeWidgetForFirstPlayer(CanvasPanel::StaticClass()));
  auto* menu = MakeShipped<GameActionsMenu>("ActionsMenu");
  ASSERT_TRUE(canvas && menu);
  auto* slot = CastObject<FreePlacementSlot>(canvas->AddChild(menu));
  ASSERT_NE(slot, nullptr);
  slot->SetSize({321.75f, 80.5f});
  canvas->AddToScreen(0);
  for (int i = 0; i < 3; ++i) Frame();
  ASSERT_TRUE(menu->AreEntriesSettled());

  menu->RefreshEntries();
  EXPECT_EQ(control->cursorPosition.x, 321.0f);
  EXPECT_EQ(control->cursorPosition.y, 80.0f);
  EXPECT_EQ(menu->PendingEntrySync, 1);
  EXPECT_EQ(menu->StartPending, 1);
  EXPECT_EQ(menu->SettledFlag, 0);
  Frame();
  EXPECT_EQ(menu->PendingEntrySync, 0) << "the entries were settled";

  const float opacity = menu->StoredOpacity;
  ASSERT_GT(opacity, 0.0f);
  menu->RefreshEntries();
  EXPECT_EQ(menu->StoredOpacity, opacity) << "a later show is not left transparent";
  EXPECT_EQ(menu->PendingEntrySync, 1);

  // While an entry's start-up events are due the sync waits for it.
  ASSERT_GT(menu->Entries.Num(), 0);
  menu->Entries[0]->RearmStartEvents();
  Frame();
  EXPECT_EQ(menu->PendingEntrySync, 1);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(menu->PendingEntrySync, 0);
}

// The meter store and the game state manager keep the owner they are given and answer
// themselves; the hub's own services hold the hub.
TEST_F(MenuMembersTest, TheHubsServicesKeepTheirOwner) {
  KeyedMeterStore* store = hub->GetMeterStore();
  GameStateManager* state = hub->GetGameStateManager();
  ASSERT_TRUE(store && state);
  EXPECT_EQ(store->GetOwner(), hub);
  EXPECT_EQ(state->GetOwner(), hub);
  EXPECT_NE(store->FindMeter(WorldMeterStore::FixedMeterName(1)), nullptr) << "the hub's store has its fixed meters";

  auto* loose = CreateObject<KeyedMeterStore>(nullptr);
  EXPECT_EQ(loose->AttachUserData(hub), loose);
  EXPECT_EQ(loose->GetOwner(), hub);
  EXPECT_EQ(loose->Meters.Num(), 0) << "the plain store only keeps its owner";
  EXPECT_EQ(loose->AttachUserData(nullptr), loose);
  EXPECT_EQ(loose->GetOwner(), nullptr);

  auto* built = CreateObject<WorldMeterStore>(nullptr);
  EXPECT_EQ(built->BuildStaticKeyCountTable(hub), built);
  EXPECT_EQ(built->GetOwner(), hub);
  EXPECT_EQ(built->Meters.Num(), WorldMeterStore::kFixedMeterCount);

  auto* manager2 = CreateObject<GameStateManager>(nullptr);
  EXPECT_EQ(manager2->SetOwnerPointer(hub), manager2);
  EXPECT_EQ(manager2->GetOwner(), hub);
  EXPECT_EQ(manager2->SetOwnerPointer(nullptr), manager2);
  EXPECT_EQ(manager2->GetOwner(), nullptr);
  for (ObjectBase* object : {static_cast<ObjectBase*>(loose), static_cast<ObjectBase*>(built),
                             static_cast<ObjectBase*>(manager2)})
    Destroy(object);
}

}  // namespace
