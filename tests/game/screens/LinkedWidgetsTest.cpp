// The widgets screens hand work to: the child-class menu's styled entries, the viewer's linked
// popup, the entry-code lines rebuilt with the native widget, the picker screens' tuned panel,
// the configured level name read through the hub and the run question's refresh of the rules'
// effect list.
#include <gtest/gtest.h>

#include <string>

#include "game/central/CentralAccess.h"
#include "game/central/RunRules.h"
#include "game/framework/FloatingItems.h"
#include "game/framework/StyledTextWidget.h"
#include "game/framework/MessageMenu.h"
#include "game/screens/CategoryDataScreen.h"
#include "game/screens/CategoryLinkedPopup.h"
#include "game/screens/CategoryScreens.h"
#include "game/screens/CompletionEntryViewer.h"
#include "game/screens/LinesTextWidget.h"
#include "game/screens/RunScreens.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/ScreenVariantE.h"
#include "game/screens/TimedEffectList.h"
#include "game/screens/TrackMenus.h"
#include "game/state/TimedEffect.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/TextureAsset.h"
#include "runtime/ui/CanvasPanel.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/ui/UserWidget.h"
#include "tests/game/screens/SettingsAreaFixture.h"

namespace {

// Each test builds its widgets through the fixture's manager, sets the links they read by hand,
// makes one call and then checks the widgets on the far side of that link.
class LinkedWidgetsTest : public SettingsAreaFixture {
 protected:
  // Passing a class other than T's own makes that class and views the result as T. The picker test
  // relies on this for screens it names by string, so the result is checked for null before it is
  // used.
  template <class T>
  T* Make(ClassRecord* cls = T::StaticClass()) {
    return CastObject<T>(manager->MakeWidgetInOwnersWorld(cls));
  }
  static std::string Utf8(const DisplayText& text) { return text.GetText().ToUtf8(); }
};

TEST_F(LinkedWidgetsTest, TheChildClassMenuMakesOneStyledEntryPerRecordFromTheClassItLoadsOnce) {
  auto* menu = Make<ChildClassMenu>();
  auto* child = Make<GameWidgetBase>();
  ASSERT_TRUE(menu && child);
  // The entries are read back from this panel, so it has to be the child's root, and the child has
  // to be linked to the menu, before the first fill.
  auto* panel = CreateObject<CanvasPanel>(child, NameValue("Inner"));
  child->SetRootWidget(panel);
  menu->ChildWidget = child;
  // Each string becomes one inner list and each character one record, so u"ab", u"", u"c" gives
  // lists of 2, 0 and 1 records. The menu flattens them in order, and the empty list in the middle
  // adds no entry.
  const auto lists = [](std::initializer_list<const char16_t*> texts) {
    DynamicArray<DynamicArray<EntryTextData>> out;
    for (const char16_t* text : texts) {
      DynamicArray<EntryTextData> list;
      for (const char16_t* c = text; *c; ++c) {
        EntryTextData record;
        record.Text = WideText(std::u16string(1, *c));
        list.Add(record);
      }
      out.Add(list);
    }
    return out;
  };
  // The fills shrink from three entries to one to none on the same menu, so an entry left over
  // from an earlier fill would show up in the text.
  const struct {
    std::initializer_list<const char16_t*> texts;
    const char* shown;
  } cases[] = {{{u"ab", u"", u"c"}, "abc"}, {{u"d"}, "d"}, {{}, ""}};
  // Remembers the class found by the first fill, so that later fills can be checked to keep it.
  ClassRecord* loaded = nullptr;
  for (const auto& c : cases) {
    menu->FillEntries(lists(c.texts));
    if (!loaded) loaded = menu->EntryWidgetClass;
    ASSERT_NE(menu->EntryWidgetClass, nullptr) << "the shipped entry class";
    EXPECT_EQ(menu->EntryWidgetClass, loaded) << "loaded once and kept";
    EXPECT_TRUE(ClassDerivesFrom(loaded, StyledTextWidget::StaticClass()));
    std::string shown;
    for (int32_t i = 0; i < panel->GetChildCount(); ++i) {
      auto* entry = CastObject<StyledTextWidget>(panel->GetChildAt(i));
      ASSERT_NE(entry, nullptr) << "every entry is a styled text";
      EXPECT_EQ(entry->EntryChanged, 1) << "the record was set on it";
      // Joining the texts in child order lets one comparison check the number of entries, their
      // content and their order.
      shown += entry->Entry.Text.ToUtf8();
    }
    EXPECT_EQ(shown, c.shown) << "the panel holds this fill's entries only";
  }
}

TEST_F(LinkedWidgetsTest, OnlyALinkedPopupClassOfItsOwnKindReplacesTheViewersPopup) {
  auto* data = Make<CategoryDataScreen>();
  auto* viewer = Make<CompletionEntryViewer>();
  ASSERT_TRUE(data && viewer);
  // The replaced popup ends up as this screen's active child, so the viewer needs the link before
  // it is asked to replace anything.
  viewer->DataScreen = data;
  // This call supplies the popup that the table then tries to replace. Without it, the pointer
  // dereferenced in the loop would be null.
  viewer->ReplaceLinkedScreen(WidgetVariantB::StaticClass());
  WidgetVariantB* first = viewer->LinkedPopup.Get();
  ASSERT_NE(first, nullptr);
  // The three refused classes come first, so each is tried against the same first popup. The
  // accepted class comes last because it changes the link.
  const struct {
    const char* name;
    ClassRecord* cls;
    bool replaces;
  } cases[] = {{"a plain linked popup", CategoryLinkedPopup::StaticClass(), false},
               {"another widget", TextWidget::StaticClass(), false},
               {"no class", nullptr, false},
               {"its own kind", WidgetVariantB::StaticClass(), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken before the call, because a successful replacement points LinkedPopup at the new widget
    // while the old one still has to be asked whether it is dismissing.
    WidgetVariantB* before = viewer->LinkedPopup.Get();
    viewer->ReplaceLinkedScreen(c.cls);
    EXPECT_EQ(before->IsDismissing(), c.replaces);
    if (!c.replaces) {
      EXPECT_EQ(viewer->LinkedPopup.Get(), before);
      continue;
    }
    WidgetVariantB* made = viewer->LinkedPopup.Get();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, before);
    // The new popup is tied in twice: the data screen holds it as its active child, and its parent
    // is the viewer, not the data screen.
    EXPECT_EQ(data->ActiveChild.Get(), made);
    EXPECT_EQ(made->ParentWidget.Get(), viewer);
  }
}

TEST_F(LinkedWidgetsTest, RebuildingTheNativeWidgetPutsTheLinesOrTheFixedTextBack) {
  const struct {
    const char16_t* fixed;
    const char* shown;
  } cases[] = {{u"Fixed", "Fixed"}, {u"", ""}};
  for (const auto& c : cases) {
    auto* lines = Make<LinesTextWidget>();
    ASSERT_NE(lines, nullptr);
    lines->EntryCode = 0xEE;  // a class no entry has: the rebuilt lines are empty
    lines->FixedText = DisplayText(WideText(c.fixed));
    // The stale text makes a call that leaves the widget alone fail, including in the row whose
    // expected text is empty.
    lines->SetText(DisplayText(WideText(u"stale")));
    // False reports only that there is no native widget. The text is put back all the same, as the
    // next check shows.
    EXPECT_FALSE(lines->ReapplyTextB()) << "the toolkit's text widget hosts no native widget";
    EXPECT_EQ(Utf8(lines->GetText()), c.shown);
    // ReapplyTextB has already put the right text back, so it is made stale again. Otherwise the
    // check after the rebuild would pass even if the rebuild did nothing.
    lines->SetText(DisplayText(WideText(u"stale")));
    lines->RebuildNativeWidget();
    EXPECT_EQ(Utf8(lines->GetText()), c.shown) << "the toolkit's rebuild goes through it";
  }
}

TEST_F(LinkedWidgetsTest, ThePickerScreensKeepTheirShippedTunedPanelAndShowItemsOnIt) {
  const char* screens[] = {"TrackStart", "SecondTrack", "LevelPicker"};
  for (const char* name : screens) {
    SCOPED_TRACE(name);
    auto* screen = Make<ScreenBase>(Shipped(name));
    ASSERT_NE(screen, nullptr);
    // Either of two screen types can supply the panel. A shipped screen of neither type leaves
    // this null, and the assertion stops the test before the panel is used.
    TunedPanelBase* panel = nullptr;
    if (auto* e = CastObject<ScreenVariantE>(screen)) panel = e->GetCachedPanelChild();
    if (auto* n = CastObject<ScreenVariantN>(screen)) panel = n->GetCachedPanelChild();
    ASSERT_NE(panel, nullptr) << "the panel child is a tuned panel";
    EXPECT_FLOAT_EQ(panel->UnusedFloat, 0.6f);
    auto* texture = CreateObject<TextureAsset>(nullptr);
    // Locked is raised first and unlocked second, so the second event has to clear the flag that
    // the first one set.
    for (const bool locked : {true, false}) {
      TunedPanelBase::ShowItemEvent.Raise(panel, texture, locked, 0);
      EXPECT_EQ(panel->ShownItem.Get(), texture);
      EXPECT_EQ(panel->ShownLocked, locked);
    }
    // The texture was created without an owner, so the test destroys it itself.
    Destroy(texture);
  }
  // The lookup has to be made once while the panel is missing and again after it is added. Only
  // then does the second result show that a failed search is not remembered as final. The late
  // panel is created under kPanelName and placed below the root.
  auto* bare = Make<ScreenVariantN>();
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->GetCachedPanelChild(), nullptr) << "no panel child yet";
  auto* root = CreateObject<CanvasPanel>(bare, NameValue("Root"));
  bare->SetRootWidget(root);
  auto* late = CreateObject<TunedPanelBase>(bare, NameValue(ScreenVariantN::kPanelName));
  root->AddChild(late);
  EXPECT_EQ(bare->GetCachedPanelChild(), late) << "a missing panel is searched again";
}

TEST_F(LinkedWidgetsTest, TheConfiguredLevelIsTheHubsScreenManagersFixedName) {
  const struct {
    ObjectBase* context;
    NameValue expected;
  } cases[] = {{nullptr, NameValue()}, {control, NameValue("Hall")}};
  manager->FixedName = NameValue("Hall");
  for (const auto& c : cases) {
    // Starting from a name that is neither expected value shows that the call writes its output in
    // both rows. Without a context it clears the name instead of leaving it untouched.
    NameValue name("Stale");
    GetScreenManagerFixedName(name, c.context);
    EXPECT_EQ(name, c.expected) << (c.context ? "with a context" : "without one");
  }
}

// An effect that has reached its target: the next refresh of its list finishes it.
class ReachedEffect : public TimedEffect {
  GW_CLASS(ReachedEffect, TimedEffect)

 public:
  // Count equals Target from construction, so no progress has to be simulated before a refresh can
  // finish the effect.
  ReachedEffect() { Count = Target = 1; }
};

}  // namespace

// The description adds nothing, so the parameter goes unused and the cast to void keeps the
// compiler from warning about it.
GW_DESCRIBE_CLASS(ReachedEffect, d) { (void)d; }

namespace {

TEST_F(LinkedWidgetsTest, OnlyTheFirstAnswerOfTheRunQuestionRefreshesTheRulesEffects) {
  // Each pass spawns its own rules, list and effect, so what the first pass leaves behind cannot
  // affect the counts of the second.
  for (const bool first : {false, true}) {
    SCOPED_TRACE(first ? "first answer" : "second answer");
    auto* rules = test.Spawn<RunRules>();
    rules->EffectListClass = TimedEffectList::StaticClass();
    TimedEffectList* list = CreateTimedEffectList(rules);
    ASSERT_NE(list, nullptr);
    rules->EffectList = list;
    auto* effect = CreateObject<ReachedEffect>(rules);
    list->Active.Add(effect);
    // The test passes the rules to neither the screen nor the message. It sets them on the world,
    // and does so before the question opens.
    test.world().SetRulesObject(rules);
    auto* screen = CastObject<ScreenVariantA>(manager->NavigateTo(Shipped("RunQuestion")));
    ASSERT_NE(screen, nullptr);
    // The message is read only after these frames. They must not refresh the list themselves, or
    // the pass with the second answer would find the effect finished.
    for (int i = 0; i < 10; ++i) Frame();
    MessageMenu* message = manager->MessageScreen.Get();
    ASSERT_NE(message, nullptr);
    message->Answer(first);
    // The first answer takes Active from 1 to 0 and Finished from 0 to 1. The second leaves the
    // effect in Active although it has already reached its target.
    EXPECT_EQ(list->Finished.Num(), first ? 1 : 0) << "a refresh moves the reached effect on";
    EXPECT_EQ(list->Active.Num(), first ? 0 : 1);
    for (int i = 0; i < 3; ++i) Frame();
  }
}

}  // namespace
