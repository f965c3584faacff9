// The shipped option menus opened from the manager's menu map: the language menu's rows, change
// query and commit; the second options menu's recorded rows; the capturing menu's captured options.
#include <gtest/gtest.h>

#include <functional>

#include "game/central/CentralAccess.h"
#include "game/framework/MessageMenu.h"
#include "game/framework/OptionRow.h"
#include "game/framework/OptionSelector.h"
#include "game/central/WorldHub.h"
#include "game/library/RecordBook.h"
#include "game/screens/CapturingOptionsMenu.h"
#include "game/screens/SelectionMarker.h"
#include "game/screens/ChoiceMenus.h"
#include "game/screens/LanguageMenu.h"
#include "game/screens/ScreenBase.h"
#include "game/screens/RestartCounterMenu.h"
#include "game/screens/SecondOptionsMenu.h"
#include "game/screens/SettingsModelScreen.h"
#include "game/screens/SoundSlidersMenu.h"
#include "runtime/audio/SoundAsset.h"
#include "runtime/audio/SoundRecorder.h"
#include "runtime/ui/TextWidget.h"
#include "tests/game/screens/SettingsAreaFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// Each key is looked up in the menu map and a screen is made from the class found there. That
// screen's menus are then searched for one whose class chain holds the expected menu class, so a
// wrong class under a key and a screen without its menu fail at different checks.
TEST(OptionMenusDataTest, TheShippedManagerRegistersTheOptionScreensWithTheirMenus) {
  // Capturing starts before the world exists, so load errors logged while play begins still count
  // in the check at the end.
  LogCapture log;
  LocalControlWorld world;
  world.BeginPlay();
  ScreenManager* shipped = world.hub->GetScreenManager();
  ASSERT_NE(shipped, nullptr);
  const std::pair<const char*, ClassRecord*> screens[] = {{"Language", LanguageMenu::StaticClass()},
                                                          {"Controls", CapturingOptionsMenu::StaticClass()},
                                                          {"MoreSettings", SecondOptionsMenu::StaticClass()},
                                                          {"Sound", MenuVariantR::StaticClass()}};
  for (const auto& [key, menuClass] : screens) {
    SCOPED_TRACE(key);
    ClassRecord* cls = shipped->FindMenuClass(NameValue(key));
    ASSERT_NE(cls, nullptr) << "registered";
    auto* screen = CastObject<ScreenBase>(shipped->MakeWidgetInOwnersWorld(cls));
    ASSERT_NE(screen, nullptr);
    bool found = false;
    // The match is by class chain, so a shipped subclass of the expected menu counts, and the
    // screen may hold other menus beside it.
    for (const WeakObjectPtr<GameWidgetBase>& menu : screen->Menus) found = found || ClassChainTest(menu.Get(), menuClass);
    EXPECT_TRUE(found) << "the screen holds its menu";
  }
  EXPECT_FALSE(log.HasError("/Data/ui/")) << "the shipped files load cleanly";
  // This test runs without a fixture, so it shuts the UI application down itself.
  UiApplication::Shutdown();
}

class OptionMenusTest : public SettingsAreaFixture {
 protected:
  // Opens the shipped screen under menu key B and answers its menu.
  template <class T>
  T* OpenShipped(const char* file) {
    // The screen is kept in the member so that a test can also reach what belongs to the screen,
    // such as its settings model. A fatal assertion needs a function that returns void, so a
    // failed open is only recorded here and comes back as null. A menu of another class is null
    // too, which is why callers assert on the result.
    screen = OpenUnderKeyB<ScreenBase>(file);
    EXPECT_NE(screen, nullptr) << file;
    return screen ? CastObject<T>(screen->CurrentMenu.Get()) : nullptr;
  }
  ScreenBase* screen = nullptr;
};

TEST_F(OptionMenusTest, TheLanguageRowStepsWithoutSendingAndCommitsByConfirmOrByLeaving) {
  // The cultures are set before the screen opens because the row is filled from them; the option
  // count of 3 below depends on that order.
  RuntimeSettings::SetCultures({{WideText(u"en-GB"), WideText(u"English")},
                                {WideText(u"de-DE"), WideText(u"Deutsch")},
                                {WideText(u"fr-FR"), WideText(u"Francais")}});
  auto* menu = OpenShipped<LanguageMenu>("LanguageScreen");
  ASSERT_NE(menu, nullptr);
  auto* model = CastObject<SettingsModelScreen>(screen);
  ASSERT_NE(model, nullptr);
  OptionRow* row = menu->LanguageRow.Get();
  ASSERT_NE(row, nullptr);
  ASSERT_NE(row->Selector.Get(), nullptr);
  EXPECT_EQ(row->Selector->GetOptionCount(), 3);
  EXPECT_EQ(row->SelectorCurrentIndex(), model->StoredLanguage);
  EXPECT_FALSE(menu->HasChangedValues());

  // The text "xx" is none of the three culture codes, so any language sent from here on shows up
  // as a different short text.
  options->SetDisplayNameAndNotify(WideText(u"xx"));
  // One step modulo 3 is a valid index that differs from the stored one whichever language is
  // current: 0 gives 1, and 2 wraps to 0.
  row->Selector->SetIndex((model->StoredLanguage + 1) % 3, true);
  EXPECT_TRUE(menu->HasChangedValues()) << "a stepped row differs from the stored language";
  EXPECT_EQ(options->CopyShortText().ToUtf8(), "xx") << "stepping sends nothing";
  row->Selector->Confirm();
  EXPECT_EQ(model->StoredLanguage, row->SelectorCurrentIndex()) << "the committed list reaches the menu";
  EXPECT_EQ(options->CopyShortText().ToUtf8(), model->GetLanguageCodeAt(row->SelectorCurrentIndex()).ToUtf8());
  EXPECT_FALSE(menu->HasChangedValues());

  row->Selector->SetIndex((row->SelectorCurrentIndex() + 1) % 3, true);
  // The index is read before leaving, so the checks below compare with what the row showed while
  // the menu was still open.
  const int32_t left = row->SelectorCurrentIndex();
  menu->NavigateBack();
  EXPECT_EQ(model->StoredLanguage, left) << "leaving commits the row";
  EXPECT_EQ(options->CopyShortText().ToUtf8(), model->GetLanguageCodeAt(left).ToUtf8());
}

TEST_F(OptionMenusTest, TheSecondOptionsMenuRecordsItsRowsAndWritesTheChangedOnesByTheirOption) {
  auto* menu = OpenShipped<SecondOptionsMenu>("MoreSettings");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->RecordedIndices.Num(), 11) << "every selector row, not the reset and slider rows";
  EXPECT_FALSE(menu->HasChangedValues()) << "right after the fill";
  ASSERT_NE(menu->RowB.Get(), nullptr);
  ASSERT_NE(menu->ListRow.Get(), nullptr);
  EXPECT_EQ(menu->RowB->SelectorCurrentIndex(), options->GetOption6());

  // The active entry is noted first because the step below must write through other rows and still
  // leave this one active.
  OptionRow* active = menu->ActiveEntry.Get();
  // The option is set to 1 directly while the row goes to 0, so the 0 read after the step can only
  // have come from the row.
  options->SetOption6(1);
  menu->RowB->Selector->SetIndex(0, false);
  menu->ListRow->Selector->SetIndex(0, false);
  EXPECT_TRUE(menu->HasChangedValues());
  // In this menu the restore step writes the changed rows to their options and records their new
  // indices. In the capturing menu the same call goes the other way and puts captured values back
  // into the options.
  menu->RestoreStep();
  EXPECT_EQ(options->GetOption6(), 0) << "the changed row wrote its option";
  EXPECT_FALSE(options->GetOption15()) << "the list row writes option 15 (index 0 is off)";
  EXPECT_EQ(menu->RecordedIndexOf(menu->RowB.Get()), 0) << "and became its recorded index";
  EXPECT_EQ(menu->ActiveEntry.Get(), active) << "the active entry is the same afterwards";
  EXPECT_FALSE(menu->HasChangedValues());

  // A commit with no changed row writes no option.
  options->SetOption6(1);
  // Row and recorded index both stand at 0 while the option holds 1. A commit that wrote rows
  // regardless of change would turn the option back to 0.
  menu->CommitChanges();
  EXPECT_EQ(options->GetOption6(), 1);

  // This menu is made but not opened, so no fill has recorded any index for it.
  auto* bare = CastObject<SecondOptionsMenu>(manager->MakeWidgetInOwnersWorld(SecondOptionsMenu::StaticClass()));
  ASSERT_NE(bare, nullptr);
  EXPECT_FALSE(bare->HasChangedValues()) << "an empty map reports no change";
}

TEST_F(OptionMenusTest, TheCapturingMenuShowsTheCapturedOptionsAndPutsThemBackOnRestore) {
  // Both options are set before the menu opens because it captures them then. On becomes index 1
  // and off index 0, as the two row checks below show.
  options->SetOption14(true);
  options->SetOption4(false);
  auto* menu = OpenShipped<CapturingOptionsMenu>("ControlsScreen");
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(menu->Option14Row.Get(), nullptr);
  ASSERT_NE(menu->Option4Row.Get(), nullptr);
  EXPECT_EQ(menu->Option14Row->SelectorCurrentIndex(), 1);
  EXPECT_EQ(menu->Option4Row->SelectorCurrentIndex(), 0);
  EXPECT_FALSE(menu->HasChangedValues()) << "right after the refresh";

  // Each of the four options changed elsewhere counts.
  const std::function<void()> changes[] = {[&] { options->SetOption14(false); }, [&] { options->SetOption4(true); },
                                           [&] { options->SetOption3(2); },
                                           [&] { options->SetFloatOption1(menu->CapturedFloatOption1 + 0.25f, false); }};
  // Each change starts from the captured state, because the restore at the end of the previous
  // pass put it back, so every option has to be noticed on its own. The float is moved by 0.25
  // from its captured value to be sure that it differs.
  for (const auto& change : changes) {
    change();
    EXPECT_TRUE(menu->HasChangedValues());
    menu->RestoreStep();
    EXPECT_FALSE(menu->HasChangedValues()) << "the restore puts the captured values back";
  }
  // The first change turned this option off, so finding it on again shows that the restore wrote
  // the captured value and did not merely drop the difference.
  EXPECT_TRUE(options->GetOption14());

  // The toggle row writes its option as it steps.
  menu->Option4Row->Selector->SetIndex(1, true);
  EXPECT_TRUE(options->GetOption4());
}

TEST_F(OptionMenusTest, TheSoundSlidersWriteTheirValuesAndTheChangeSoundPlaysOnceWhileItSounds) {
  // The two options get different values before the menu opens, so a slider bound to the wrong
  // option would start at the wrong place.
  options->SetFloatOption2(0.3f);
  options->SetFloatOption4(0.7f);
  auto* menu = OpenShipped<MenuVariantR>("SoundScreen");
  ASSERT_NE(menu, nullptr);
  for (const WeakObjectPtr<OptionRow>* row : {&menu->SliderRowA, &menu->SliderRowB, &menu->SliderRowC}) {
    ASSERT_NE(row->Get(), nullptr);
    ASSERT_NE((*row)->ValueWidget.Get(), nullptr);
  }
  EXPECT_FLOAT_EQ(menu->SliderRowA->ValueWidget->Value, 0.3f) << "the sliders start from the options";
  EXPECT_FLOAT_EQ(menu->SliderRowC->ValueWidget->Value, 0.7f);
  // Slider A writes float option 2, slider B the session's ambient value and slider C float option
  // 4. Each write happens as the value changes, with no commit in between.
  menu->SliderRowA->ValueWidget->SetValue(0.1f);
  EXPECT_FLOAT_EQ(options->GetFloatOption2(), 0.1f);
  menu->SliderRowB->ValueWidget->SetValue(0.2f);
  EXPECT_FLOAT_EQ(GetSessionAmbientValue(options), 0.2f);

  ASSERT_NE(menu->ChangeSound.Get(), nullptr) << "the shipped menu has its change sound";
  const NameValue sound = menu->ChangeSound->GetName();
  // The recorder's whole request list is counted by sound name, so other sounds do not matter, but
  // earlier plays do; that is why the count is compared with the one taken before.
  auto plays = [&] {
    int count = 0;
    for (const SoundRequest& request : GetSoundRecorder().Requests()) count += request.sound == sound ? 1 : 0;
    return count;
  };
  const int before = plays();
  // Moving the time back lets the first change play its sound. That play starts the wait anew, so
  // the second change, which follows at once, stays silent.
  menu->CreatedAt = MenuVariantR::NowSeconds() - 10.0f;  // the last change sound is long over
  menu->SliderRowC->ValueWidget->SetValue(0.4f);
  menu->SliderRowC->ValueWidget->SetValue(0.5f);
  EXPECT_EQ(plays(), before + 1) << "two changes within the sound's duration play it once";
  EXPECT_FLOAT_EQ(options->GetFloatOption4(), 0.5f) << "and store the value twice";
}

TEST_F(OptionMenusTest, TheTwoChoiceMenusReportAndCommitTheValueOfTheirActiveRow) {
  // The choice menus reach the options through a settings model at the manager's root, so one is
  // made by hand and given the fixture's options.
  auto* model = CastObject<SettingsModelScreen>(manager->MakeWidgetInOwnersWorld(SettingsModelScreen::StaticClass()));
  ASSERT_NE(model, nullptr);
  model->Options = options;
  manager->RootMenu = model;
  struct Case {
    bool layout;     // the layout choice (option 3), else the option-4 choice
    int32_t active;  // 0 none, 1 the first row, 2 the second
    int32_t stored;  // the option before
    bool changed;
    int32_t after;   // the option after the commit
  };
  // The first row stands for 0 in the layout menu but for 1 in the option-4 menu, and the second
  // row for the other value. With layout, row 1 active and 1 stored, the menu reports a change and
  // commits 0. With no active row neither menu reports a change, yet the layout commit still
  // writes: a stored 5 becomes 0. The option-4 case stays at 1.
  const Case cases[] = {{true, 1, 1, true, 0},  {true, 2, 1, false, 1}, {true, 2, 0, true, 1},
                        {true, 0, 5, false, 0}, {false, 1, 0, true, 1}, {false, 2, 0, false, 0},
                        {false, 2, 1, true, 0}, {false, 0, 1, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.layout ? "layout" : "option 4") << " active " << c.active << " stored " << c.stored);
    auto* menu = CastObject<TwoChoiceMenuBase>(manager->MakeWidgetInOwnersWorld(
        c.layout ? LayoutChoiceMenu::StaticClass() : Option4ChoiceMenu::StaticClass()));
    ASSERT_NE(menu, nullptr);
    menu->FirstRow = CastObject<OptionRow>(manager->MakeWidgetInOwnersWorld(OptionRow::StaticClass()));
    menu->SecondRow = CastObject<OptionRow>(manager->MakeWidgetInOwnersWorld(OptionRow::StaticClass()));
    menu->ActiveEntry = c.active == 1 ? menu->FirstRow : c.active == 2 ? menu->SecondRow : WeakObjectPtr<OptionRow>();
    // The option is stored after the menu was made, so the menu has to read it when asked and
    // cannot rely on a value taken at creation.
    if (c.layout) options->SetOption3(c.stored);
    else options->SetOption4(c.stored != 0);
    EXPECT_EQ(menu->HasChangedValues(), c.changed);
    menu->CommitChanges();
    // The on/off option is turned into 1 or 0 so that both kinds of menu share one expected
    // number.
    EXPECT_EQ(c.layout ? options->GetOption3() : (options->GetOption4() ? 1 : 0), c.after);
  }
  manager->RootMenu = nullptr;
  auto* layout = CastObject<LayoutChoiceMenu>(manager->MakeWidgetInOwnersWorld(LayoutChoiceMenu::StaticClass()));
  ASSERT_NE(layout, nullptr);
  options->SetOption3(3);
  EXPECT_FALSE(layout->HasChangedValues()) << "without a settings model nothing is read";
}

TEST_F(OptionMenusTest, TheSecondOptionsMenusSelectorsCommitOnwardAndItsSliderShowsItsRange) {
  auto* menu = OpenShipped<SecondOptionsMenu>("MoreSettings");
  ASSERT_NE(menu, nullptr);
  int32_t selectors = 0;
  // The entries are walked apart from the recorded indices, so a selector row that the fill left
  // out shows up as a difference between the two counts.
  for (const WeakObjectPtr<OptionRow>& entry : menu->Entries) {
    const OptionRow* row = entry.Get();
    // Empty entries, rows of another kind and rows without a selector are passed over, which
    // leaves out the slider and reset rows.
    if (!row || row->Kind != 3 || !row->Selector.Get()) continue;
    ++selectors;
    EXPECT_TRUE(row->Selector->ConfirmRaisesSecondary) << Utf16ToUtf8(row->GetName().ToString());
  }
  EXPECT_EQ(selectors, menu->RecordedIndices.Num());
  ASSERT_NE(menu->SliderRow.Get(), nullptr);
  OptionValueWidget* value = menu->SliderRow->ValueWidget.Get();
  ASSERT_NE(value, nullptr);
  ASSERT_NE(value->FirstLabel.Get(), nullptr) << "the shipped slider has its range labels";
  ASSERT_NE(value->SecondLabel.Get(), nullptr);
  // The lower bound stands after its word and the upper bound before its own, so the labels give a
  // range from 40 to 120.
  EXPECT_EQ(value->FirstLabel->GetText().GetText().ToUtf8(), "Lo 40");
  EXPECT_EQ(value->SecondLabel->GetText().GetText().ToUtf8(), "120 Hi");

  // The counter menu is made without being opened, so its row must have the flag before any show.
  auto* counter = CastObject<RestartCounterMenu>(manager->MakeWidgetInOwnersWorld(Shipped("CounterRestartMenu")));
  ASSERT_NE(counter, nullptr);
  ASSERT_NE(counter->CounterRow.Get(), nullptr);
  ASSERT_NE(counter->CounterRow->Selector.Get(), nullptr);
  EXPECT_TRUE(counter->CounterRow->Selector->ConfirmRaisesSecondary) << "the counter row commits onward too";
}

TEST_F(OptionMenusTest, TheLayoutMarkerShowsOnlyForTheCurrentListWhileItDiffersFromTheStockOne) {
  RecordBook* book = hub->GetRecordBook();
  ASSERT_NE(book, nullptr);
  // Builds the smallest list that can differ: one record with one sub-entry holding one item. Two
  // such lists are alike exactly when their words are.
  auto listWith = [](uint64_t word) {
    RecordBookList list;
    RecordBookRecord record;
    RecordBookSubEntry sub;
    RecordBookItem item;
    item.Word1 = word;
    sub.Items.Add(item);
    record.FirstList.Add(sub);
    list.Records.Add(record);
    return list;
  };
  auto* menu = OpenShipped<CapturingOptionsMenu>("ControlsScreen");
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(menu->SelectionMarker.Get(), nullptr) << "the shipped menu has its marker";
  struct Case {
    int32_t layout;
    uint64_t lastWord;  // list 0 holds 10
    bool shown;
  };
  // List 0, holding 10, is the stock one. Layout 2 with 11 differs from it and shows the marker,
  // while layout 2 with 10 matches and hides it. Layout 1 stays hidden although its own list holds
  // 12 and the last one 11, so a differing list is not enough by itself.
  const Case cases[] = {{2, 11, true}, {2, 10, false}, {1, 11, false}, {0, 10, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "layout " << c.layout << " last word " << c.lastWord);
    // The lists are rebuilt for each case in a fixed order, because the layout number is also the
    // index of its list.
    book->Lists.Empty();
    book->Lists.Add(listWith(10));
    book->Lists.Add(listWith(12));
    book->Lists.Add(listWith(c.lastWord));
    options->SetOption3(c.layout);
    RefreshSelectionMarker(menu, menu->SelectionMarker);
    // Visibility 0 means that the marker is shown and 1 that it is hidden.
    EXPECT_EQ(menu->SelectionMarker->GetVisibility(), c.shown ? 0 : 1);
  }
  // Choosing another layout on its row refreshes the marker as well.
  book->Lists.Last() = listWith(11);
  options->SetOption3(2);
  RefreshSelectionMarker(menu, menu->SelectionMarker);
  // The marker must be showing before the handler runs; otherwise finding it hidden afterwards
  // would prove nothing.
  ASSERT_EQ(menu->SelectionMarker->GetVisibility(), 0);
  menu->OnOption3Changed(1);
  EXPECT_EQ(menu->SelectionMarker->GetVisibility(), 1);
}

TEST_F(OptionMenusTest, TheApplyQuestionAndItsDeclineEachShowTheirMessage) {
  auto* menu = OpenShipped<CapturingOptionsMenu>("ControlsScreen");
  ASSERT_NE(menu, nullptr);
  const std::string prompt = WideText(CapturingOptionsMenu::kApplyPromptText).ToUtf8();
  const std::string decline = WideText(CapturingOptionsMenu::kDeclineText).ToUtf8();
  // Capturing starts after the menu has opened, so the counts cover only the question and its
  // decline.
  LogCapture log;
  menu->AskApply();
  EXPECT_EQ(log.Count(LogVerbosity::Display, prompt), 1);
  EXPECT_EQ(log.Count(LogVerbosity::Display, decline), 0) << "nothing is declined yet";
  EXPECT_NE(manager->MessageScreen.Get(), nullptr) << "the question is asked on the message screen";
  menu->DeclineAnswer();
  EXPECT_EQ(log.Count(LogVerbosity::Display, decline), 1);
  // The counts add up over the whole capture, so a prompt count still at 1 means that declining
  // did not ask again.
  EXPECT_EQ(log.Count(LogVerbosity::Display, prompt), 1) << "the decline shows only its own message";
}

}  // namespace
