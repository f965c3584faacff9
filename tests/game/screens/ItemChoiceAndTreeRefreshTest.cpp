// Choosing on a category screen: an owned item is applied, a locked one offered within the saved
// balance is put to the player as a purchase; moving the value row relabels it and stores the
// choice only for an available owned item; the category broadcast hides the row's indicator. The
// unlock tree places its connectors again shortly after any name joins the track set. The
// shipped layout screen's two rows show their layout on its icons; a level slider the player moves
// becomes the selected one; the controls screen's key prompts follow the layout at each show; the
// settings menu's script stores a slider's normalised value as the mirrored float.
#include <gtest/gtest.h>

#include <string>

#include "game/base/KeyedText.h"
#include "game/central/CentralAccess.h"
#include "game/central/WorldHub.h"
#include "game/framework/MessageMenu.h"
#include "game/framework/OptionRow.h"
#include "game/framework/OptionSelector.h"
#include "game/library/CompletionEntry.h"
#include "game/library/CompletionStats.h"
#include "game/library/GameScriptLibrary.h"
#include "game/screens/CategoryDataScreen.h"
#include "game/screens/CategoryScreens.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/UnlockTreeScreen.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/object/Objects.h"
#include "runtime/ui/CanvasPanel.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/TextWidget.h"
#include "game/framework/CodedImageWidget.h"
#include "game/framework/IndexedSlider.h"
#include "game/framework/KeyPromptWidget.h"
#include "game/screens/ChoiceMenus.h"
#include "game/screens/FixedViewScreen.h"
#include "game/screens/LevelSliders.h"
#include "game/screens/PauseMenuWidget.h"
#include "game/framework/LayoutWidgets.h"
#include "game/screens/SettingsMenu.h"
#include "game/screens/SettingsModelScreen.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "tests/game/screens/ScreenManagerFixture.h"
#include "tests/game/screens/SettingsAreaFixture.h"

namespace {

class ItemChoiceTest : public ScreenManagerFixture {
 protected:
  template <class T>
  T* Make() {
    return CastObject<T>(manager->MakeWidgetInOwnersWorld(T::StaticClass()));
  }
  CompletionStats* Stats() { return GetHubCompletionStats(hub); }
  int32_t& Balance() { return hub->GetGameStateManager()->GetSaveData()->GetOptions()->OptionInt; }
  // Category 2 holds these entries; the screen's value row lists four texts (so an index wraps).
  CategoryScreenBase* Screen(std::initializer_list<CompletionEntry> entries) {
    DynamicArray<CompletionEntry>& list = Stats()->GetCategoryArray(2);
    list.Empty();
    for (const CompletionEntry& e : entries) list.Add(e);
    auto* screen = Make<CategoryScreenTwo>();
    row = Make<OptionRow>();
    indicator = CastObject<OptionRowIndicator>(
        CreateWidgetUnder(OptionRowIndicator::StaticClass(), row, NameValue(OptionRow::kIndicatorName), manager, nullptr));
    auto* rowRoot = CreateObject<CanvasPanel>(row, NameValue("RowRoot"));
    row->SetRootWidget(rowRoot);
    rowRoot->AddChild(indicator);
    selector = Make<OptionSelector>();
    value = Make<TextWidget>();
    selector->ValueTextChild = value;
    row->Selector = selector;
    screen->ValueRow = row;
    DynamicArray<DisplayText> options;
    for (const char16_t* text : {u"A", u"B", u"C", u"D"}) options.Add(DisplayText(WideText(text)));
    selector->SetOptions(options, 0, false, 0);
    return screen;
  }
  void TearDown() override {
    Stats()->GetCategoryArray(2).Empty();
    ScreenManagerFixture::TearDown();
  }
  static CompletionEntry Entry(uint8_t locked, int32_t cost = 0, uint8_t offered = 1, uint8_t available = 1) {
    CompletionEntry e;
    e.Locked = locked;
    e.Cost = cost;
    e.Offered = offered;
    e.Available = available;
    e.New = 1;
    return e;
  }
  OptionRow* row = nullptr;
  OptionRowIndicator* indicator = nullptr;
  OptionSelector* selector = nullptr;
  TextWidget* value = nullptr;
};

TEST_F(ItemChoiceTest, ChoosingAppliesAnOwnedItemAndAsksBeforeBuyingAnAffordableOfferedOne) {
  RegisterWidgetClass(ScreenManager::MessageScreenName, u"MessageMenu");
  struct Case {
    const char* what;
    CompletionEntry entry;
    int32_t balance;
    bool asks;
    uint8_t newAfter;  // an owned entry applied is refreshed: its new byte clears
  };
  const Case cases[] = {
      {"owned", Entry(0), 0, false, 0},
      {"locked at exactly its cost", Entry(1, 30), 30, true, 1},
      {"locked above the balance", Entry(1, 31), 30, false, 1},
      {"locked and not offered", Entry(1, 0, 0), 30, false, 1},
  };
  for (const Case& c : cases) {
    CategoryScreenBase* screen = Screen({CompletionEntry{}, c.entry});
    selector->SetIndex(1, false);
    Balance() = c.balance;
    if (MessageMenu* old = manager->MessageScreen.Get()) {
      old->FirstAnswer.Destroy();
      old->SecondAnswer.Destroy();
      old->SecondText = WideText();
    }
    screen->SetActiveEntry(row);
    MessageMenu* message = manager->MessageScreen.Get();
    const bool asked = message && message->FirstAnswer.IsBound();
    EXPECT_EQ(asked, c.asks) << c.what;
    if (asked) {
      EXPECT_TRUE(message->SecondAnswer.IsBound()) << c.what;
      EXPECT_EQ(message->SecondText, MakeKeyedText(WideText(CategoryScreenBase::kPurchaseQuestionKey)).GetText());
      // Declining buys nothing: the entry stays locked and the balance whole.
      message->SecondAnswer.ExecuteIfBound();
      EXPECT_EQ(Stats()->GetCategoryArray(2)[1].Locked, 1) << c.what;
    }
    EXPECT_EQ(Balance(), c.balance) << c.what;
    EXPECT_EQ(Stats()->GetCategoryArray(2)[1].New, c.newAfter) << c.what;
  }
}

TEST_F(ItemChoiceTest, MovingTheValueRowRelabelsItAndStoresOnlyAnAvailableOwnedChoice) {
  struct Case {
    const char* what;
    CompletionEntry entry;
    const char16_t* label;
    bool stored;
  };
  const Case cases[] = {
      {"owned and available", Entry(0), CategoryScreenBase::kOwnedRowKey, true},
      {"owned, not available", Entry(0, 0, 1, 0), CategoryScreenBase::kOwnedRowKey, false},
      {"locked", Entry(1), CategoryScreenBase::kLockedRowKey, false},
  };
  for (const Case& c : cases) {
    // The data screen first: building it refreshes (in play rebuilds) the statistics.
    auto* data = Make<CategoryDataScreen>();
    CategoryScreenBase* screen = Screen({CompletionEntry{}, c.entry});
    screen->DataScreen = data;
    data->SelectedIndexSlot(2) = 0;
    screen->OnTreeInitialized();  // binds the selector's index changes
    EXPECT_TRUE(selector->ClickStepsDisabled);
    value->SetText(DisplayText(WideText(u"before")));
    selector->SetIndex(3, true);  // index 3 of two entries: the second
    EXPECT_EQ(row->LabelText.GetText(), MakeKeyedText(WideText(c.label)).GetText()) << c.what;
    EXPECT_EQ(data->SelectedIndexSlot(2), c.stored ? 3 : 0) << c.what;
    const std::string shown = value->GetText().GetText().ToUtf8();
    if (c.stored) {
      EXPECT_EQ(shown.find(" #3"), std::string::npos) << c.what;
    } else {
      const std::string expected = MakeKeyedText(WideText(CategoryScreenBase::kNotOwnedValueKey)).GetText().ToUtf8() + " #3";
      EXPECT_EQ(shown, expected) << c.what;
    }
  }
}

TEST_F(ItemChoiceTest, ApplyingANewOwnedItemBroadcastsItsCategoryAndOtherScreensHideTheirIndicator) {
  const auto shown = [](OptionRowIndicator* each) { return each->GetVisibility() == WidgetVisibility_Shown; };
  CategoryScreenBase* listening = Screen({Entry(0)});
  OptionRowIndicator* listeningIndicator = indicator;
  CategoryScreenBase* applying = Screen({Entry(0)});
  applying->OnTreeInitialized();
  listening->OnTreeInitialized();
  ASSERT_TRUE(shown(listeningIndicator)) << "the category has entries";
  applying->ApplySelectedItem();
  EXPECT_EQ(Stats()->GetCategoryArray(2)[0].New, 0);
  EXPECT_FALSE(shown(listeningIndicator)) << "the broadcast of category 2 reached it";
  EXPECT_FALSE(shown(indicator));
  // The records' category leaves the indicator as it is.
  listeningIndicator->SetVisibility(WidgetVisibility_Shown);
  int32_t records = CategoryScreenBase::kRecordsCategory;
  BroadcastNamedBindings(manager->ScriptEventA, &records);
  EXPECT_TRUE(shown(listeningIndicator));
}

TEST_F(ItemChoiceTest, TheUnlockTreePlacesItsConnectorsAgainAfterANameJoinsTheTrackSet) {
  auto* screen = Make<UnlockTreeScreen>();
  screen->SetRootWidget(Make<CanvasPanel>());
  screen->BaseInitialize();
  ASSERT_EQ(screen->RefreshCountdown, 0.0f);
  GameScriptLibrary::AddNameToTrackSet(screen, NameValue("SomeUnlock"));
  EXPECT_FLOAT_EQ(screen->RefreshCountdown, UnlockTreeScreen::kGlobalRefreshSeconds);
  // A name already in the set is not added again, so nothing is told.
  screen->RefreshCountdown = 0.0f;
  GameScriptLibrary::AddNameToTrackSet(screen, NameValue("SomeUnlock"));
  EXPECT_EQ(screen->RefreshCountdown, 0.0f);
  // A screen that is gone is no longer told (its entry holds it weakly).
  Destroy(screen);
  CollectDestroyedObjects();
  GameScriptLibrary::AddNameToTrackSet(hub, NameValue("AnotherUnlock"));
}

TEST(LayoutScreenDataTest, TheShippedManagerRegistersTheLayoutScreen) {
  LocalControlWorld world;
  world.BeginPlay();
  ScreenManager* shipped = world.hub->GetScreenManager();
  ASSERT_NE(shipped, nullptr);
  ClassRecord* cls = shipped->FindMenuClass(NameValue("Layouts"));
  ASSERT_NE(cls, nullptr);
  EXPECT_TRUE(ClassDerivesFrom(cls, SettingsModelScreen::StaticClass()));
  UiApplication::Shutdown();
}

class LayoutScreenTest : public SettingsAreaFixture {};

TEST_F(LayoutScreenTest, EachRowOfTheShippedLayoutChoiceShowsItsLayoutOnTheIcons) {
  auto* model = OpenUnderKeyB<SettingsModelScreen>("LayoutScreen");
  ASSERT_NE(model, nullptr);
  auto* menu = CastObject<LayoutChoiceMenu>(model->CurrentMenu.Get());
  ASSERT_NE(menu, nullptr);
  auto* icons = CastObject<LayoutIconsWidget>(model->GetCachedDetailChild());
  ASSERT_NE(icons, nullptr);
  EXPECT_EQ(icons->Icons.Num(), 4);  // the four key pictures of the shipped icons
  struct Case {
    OptionRow* row;
    int32_t layout;
  };
  icons->LayoutIndex = -1;
  for (const Case c : {Case{menu->SecondRow.Get(), 1}, Case{menu->FirstRow.Get(), 0}}) {
    ASSERT_NE(c.row, nullptr);
    const int32_t told = GetScriptEventLog(icons).Count(GameWidgetBase::ActiveScreenChangedEvent.Name(), icons);
    menu->SetActiveEntry(c.row);
    EXPECT_EQ(icons->LayoutIndex, c.layout);
    EXPECT_EQ(model->LayoutIcons.Get(), icons) << "kept in the model";
    EXPECT_EQ(GetScriptEventLog(icons).Count(GameWidgetBase::ActiveScreenChangedEvent.Name(), icons), told + 1);
  }
}

TEST_F(LayoutScreenTest, ALevelSliderThePlayerMovesBecomesTheSelectedOne) {
  auto* panel = OpenUnderKeyB<LevelSliderPanel>("LevelSliders");
  ASSERT_NE(panel, nullptr);
  struct Case {
    const char* key;
    bool fromUser;
    bool selected;
  };
  const Case cases[] = {
      {LevelKeys::Key1, true, true},
      {LevelKeys::Key3, false, false},  // placed by code: nobody is told
      {LevelKeys::Key3, true, true},
      {LevelKeys::Key0, true, false},   // the first key's slider is not listened to
  };
  for (const Case& c : cases) {
    panel->SelectSliderByKey(NameValue(LevelKeys::Key2));
    IndexedSlider* slider = panel->FindSlider(NameValue(c.key));
    ASSERT_NE(slider, nullptr) << c.key;
    slider->SetPosition(slider->Position + 1.0f, c.fromUser);
    EXPECT_EQ(slider->Mode != 0, c.selected) << c.key << " from user " << c.fromUser;
    EXPECT_EQ(panel->FindSlider(NameValue(LevelKeys::Key2))->Mode != 0, !c.selected) << c.key;
  }
}

TEST_F(LayoutScreenTest, TheControlsScreensKeyPromptsShowTheirKeysAgainAtEachShow) {
  auto* screen = OpenUnderKeyB<FixedViewScreen>("ControlsScreen");
  ASSERT_NE(screen, nullptr);
  PauseMenuWidget* status = screen->GetCachedStatusChild();
  ASSERT_NE(status, nullptr) << "the shipped screen has its prompts";
  ASSERT_EQ(status->KeyPrompts.Num(), 2);
  for (const WeakObjectPtr<KeyPromptWidget>& prompt : status->KeyPrompts) prompt->GetImageChild()->ActionCode = 0;
  screen->OnShown();
  for (const WeakObjectPtr<KeyPromptWidget>& prompt : status->KeyPrompts)
    EXPECT_EQ(prompt->GetImageChild()->ActionCode, prompt->KeyCode);
}

TEST_F(LayoutScreenTest, TheSettingsMenuStoresASlidersValueAsTheMirroredFloat) {
  auto* menu = CastObject<SettingsMenu>(manager->MakeWidgetInOwnersWorld(SettingsMenu::StaticClass()));
  ASSERT_NE(menu, nullptr);
  menu->Options = options;
  for (const float value : {0.0f, 0.25f, 1.0f}) {
    menu->SetMirroredFloat(value);
    EXPECT_NEAR(options->GetMirroredEngineFloat(false), value, 1e-4f) << "scaled back on the way in";
  }
  EXPECT_NE(options->GetMirroredEngineFloat(true), 1.0f) << "stored scaled, not as the slider's value";
}

}  // namespace
