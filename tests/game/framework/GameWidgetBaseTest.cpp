/*
 * Runs game widgets frame by frame and checks what they log, show and place. Most tests write a
 * widget class as JSON into a temporary data folder, load it by path, create a widget and then
 * either call it directly or advance frames. Results are read from the process-wide script event
 * log, from font sizes and visibility, or from slot positions. The data folder must be switched
 * before a class is loaded, and a widget needs a frame before its texts can be compared with a
 * box. The last test skips the temporary folder and loads a screen shipped with the program.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/framework/GameWidgetBase.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/platform/Paths.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/ui/CanvasPanel.h"
#include "runtime/ui/FontAsset.h"
#include "runtime/ui/PanelSlot.h"
#include "runtime/ui/TextWidget.h"
#include "tests/runtime/ui/UiTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

// A game widget of a data class: a canvas holding a placed box with one text in it, and a second
// text straight on the canvas. No world and no screen manager.
class GameWidgetBaseTest : public UiTest {
 protected:
  // The old data directory is saved before the switch, otherwise TearDown would restore the
  // temporary one. The log is shared by the whole process, so it is emptied here to keep records
  // of earlier tests out of the order checks.
  void SetUp() override {
    UiTest::SetUp();
    previous_ = GetDataDirectory();
    SetDataDirectory(folder_.Path());
    folder_.Write("fonts/DejaVuSans.json", R"({"File": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})");
    GetProcessScriptEventLog().Clear();
  }
  // The base tear-down still runs with the temporary folder as data directory. The folder_ member
  // is destroyed only after this method, so the process is pointed back at the old directory while
  // the temporary one still exists.
  void TearDown() override {
    UiTest::TearDown();
    SetDataDirectory(previous_);
  }
  // The file has to be written before the lookup. The name is used twice in the path: "GwbInner"
  // is written to ui/GwbInner.json and loaded as /Data/ui/GwbInner.GwbInner.
  ClassRecord* Load(const std::string& name, const std::string& json) {
    folder_.Write("ui/" + name + ".json", json);
    return LoadClassByPath(WideText::FromUtf8("/Data/ui/" + name + "." + name), Widget::StaticClass());
  }
  // Returns a widget that is on the screen but has not had a frame yet, so a test that needs
  // measured sizes must call Frame() first.
  GameWidgetBase* MakeBoxed() {
    // The static local loads the class on the first call only. Later tests reuse the same record
    // although their own folder never receives this JSON, so a change to the class cannot be made
    // per test.
    static ClassRecord* cls = Load("GwbBoxed", R"({"parent": "GameWidgetBase", "children": {
        "name": "Root", "class": "CanvasPanel", "children": [
          {"name": "Box", "class": "CanvasPanel", "slot": {"Position": {"X": 10, "Y": 10}, "Size": {"X": 400, "Y": 100}},
           "children": [{"name": "Title", "class": "TextWidget", "slot": {"AutoSize": true},
                         "defaults": {"Text": "A title of some length", "FontSize": 30}}]},
          {"name": "Loose", "class": "TextWidget", "slot": {"Position": {"X": 10, "Y": 200}, "AutoSize": true},
           "defaults": {"Text": "loose", "FontSize": 20}}]}})");
    auto* widget = CastObject<GameWidgetBase>(CreateWidgetOfClass(cls, 0, nullptr, nullptr));
    made_.push_back(widget);
    widget->AddToScreen(0);
    return widget;
  }
  static TextWidget* Text(Widget* widget, const char* name) {
    return CastObject<TextWidget>(widget->FindChildByName(NameValue(name)));
  }
  // The size of this slot is the limit the title is fitted against; the title's own slot is
  // auto-sized and sets no limit.
  static FreePlacementSlot* BoxSlot(Widget* widget) {
    return CastObject<FreePlacementSlot>(widget->FindChildByName(NameValue("Box"))->GetSlot());
  }
  // Filtering by object keeps the events of other widgets in the shared log out of the count.
  static int32_t Count(const char* event, const ObjectBase* object) {
    return GetProcessScriptEventLog().Count(NameValue(event), object);
  }

  // The test framework constructs a new fixture for each test, so every test starts with its own
  // folder.
  TempDir folder_{"gw-game-widgets"};
  std::filesystem::path previous_;
};

// Creation alone fills the list, with no frame run. The order is that of the tree, depth first:
// the title nested in the box comes before the loose text that follows the box.
TEST_F(GameWidgetBaseTest, TreeSetUpRecordsEveryTextAndKeepsTheTextsFontWithoutAManager) {
  GameWidgetBase* widget = MakeBoxed();
  ASSERT_EQ(widget->AutoFitTexts.Num(), 2);
  EXPECT_EQ(widget->AutoFitTexts[0].Get(), Text(widget, "Title"));
  EXPECT_EQ(widget->AutoFitTexts[1].Get(), Text(widget, "Loose"));
  // No manager: there is no owner font, and asking for it is safe.
  EXPECT_EQ(widget->GetOwnerFont(), nullptr);
  EXPECT_EQ(Text(widget, "Title")->Font, nullptr);
  EXPECT_EQ(Text(widget, "Title")->FontSize, 30);
  EXPECT_EQ(Text(widget, "Title")->GetText().GetText().View(), u"A title of some length");
}

// The outer widget has no text of its own, so its single listed text is the one inside the nested
// widget. That shows the set-up walks into child widgets too.
TEST_F(GameWidgetBaseTest, ATreeSetUpTwiceListsTextsTwiceButChildWidgetsOnce) {
  // The inner class is written first because the outer JSON refers to it by path.
  ClassRecord* inner = Load("GwbInner", R"({"parent": "GameWidgetBase", "children": {"name": "T", "class": "TextWidget"}})");
  ASSERT_NE(inner, nullptr);
  ClassRecord* outer = Load("GwbOuter", R"({"parent": "GameWidgetBase", "children": {
      "name": "Root", "class": "StackPanel", "children": [{"name": "Inner", "class": "/Data/ui/GwbInner.GwbInner"}]}})");
  auto* widget = CastObject<GameWidgetBase>(CreateWidgetOfClass(outer, 0, nullptr, nullptr));
  made_.push_back(widget);
  auto* child = CastObject<GameWidgetBase>(widget->FindChildByName(NameValue("Inner")));
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->ParentWidget, widget);
  ASSERT_EQ(widget->ChildWidgets.Num(), 1);
  EXPECT_EQ(widget->AutoFitTexts.Num(), 1) << "the nested widget's text is visited too";

  // A second set-up appends the texts again without looking for duplicates, so the list goes from
  // 1 to 2 entries for the same text, while the child list is kept unique and stays at 1.
  widget->BaseInitialize();
  EXPECT_EQ(widget->ChildWidgets.Num(), 1);
  EXPECT_EQ(widget->AutoFitTexts.Num(), 2);
  EXPECT_EQ(widget->AutoFitTexts[0].Get(), widget->AutoFitTexts[1].Get());
}

// Adding a widget to the screen is not a show: the start and the geometry are reported once each,
// but the shown event waits for a call to Show(), which this test never makes.
TEST_F(GameWidgetBaseTest, ANeverShownWidgetRaisesStartAndGeometryInItsSecondFrameAndNeverShown) {
  GameWidgetBase* widget = MakeBoxed();
  Frame();
  EXPECT_EQ(Count("StartedEvent", widget), 0) << "the first frame only settles";
  EXPECT_EQ(Count("FirstGeometryEvent", widget), 0);
  Frame();
  EXPECT_EQ(Count("StartedEvent", widget), 1);
  EXPECT_EQ(Count("FirstGeometryEvent", widget), 1);
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(Count("StartedEvent", widget), 1);
  EXPECT_EQ(Count("FirstGeometryEvent", widget), 1);
  EXPECT_EQ(Count("ShownEvent", widget), 0);
  // The start order within the frame: start, then geometry.
  const auto& entries = GetProcessScriptEventLog().Entries();
  // Only this widget's records are collected. The log was emptied before the widget was made, so a
  // size of 2 also proves that it logged nothing else from its creation through six frames.
  std::vector<NameValue> names;
  for (const ScriptEventRecord& e : entries)
    if (e.object.Get() == widget) names.push_back(e.eventName);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], NameValue("StartedEvent"));
  EXPECT_EQ(names[1], NameValue("FirstGeometryEvent"));
}

TEST_F(GameWidgetBaseTest, EveryShowReportsTheGeometryAgainAndShowsTheFrameAfter) {
  GameWidgetBase* widget = MakeBoxed();
  // These two frames use up the start and the first geometry report, so the count stands at 1
  // before the show and the next report makes it 2.
  Frame();
  Frame();
  widget->Show();
  Frame();
  EXPECT_EQ(Count("FirstGeometryEvent", widget), 2) << "a show clears the geometry flag";
  EXPECT_EQ(Count("ShownEvent", widget), 0);
  Frame();
  EXPECT_EQ(Count("ShownEvent", widget), 1);
  EXPECT_FLOAT_EQ(widget->GetRenderOpacity(), 1.0f) << "the stored opacity comes back";
}

// Each frame adds 0.125 / 0.5 = 0.25 to the opacity. The fade counts from the first settled frame,
// which therefore still writes 0.
TEST_F(GameWidgetBaseTest, AHalfSecondFadeAtAnEighthOfASecondAFrameRisesInQuarters) {
  GameWidgetBase* widget = MakeBoxed();
  widget->ShowWithFade(0.5f);
  Frame(0.125f);  // settles
  EXPECT_FLOAT_EQ(widget->GetRenderOpacity(), 0.0f);
  std::vector<float> seen;
  for (int i = 0; i < 6; ++i) {
    widget->SetRenderOpacity(-1.0f);  // marks a frame that sets nothing
    // The marker is read back instead of being assumed to be -1, so the comparison holds even if
    // the setter changes the value it is given.
    const float before = widget->GetRenderOpacity();
    Frame(0.125f);
    seen.push_back(widget->GetRenderOpacity() == before ? -1.0f : widget->GetRenderOpacity());
  }
  // The fifth settled frame is the one where the full 0.5 s have passed, and it writes nothing.
  // The fade steps therefore end at 0.75 and never write 1.0 themselves.
  const std::vector<float> expected{0.0f, 0.25f, 0.5f, 0.75f, -1.0f, -1.0f};
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(seen[i], expected[i]) << "settled frame " << i + 1;
}

// The show and the hide fall between the same two frames. Three more frames cover both the frame
// that would report the geometry and the one after it that would raise the shown event.
TEST_F(GameWidgetBaseTest, HideAndPromptBeforeTheShownFrameSuppressesTheShownEventAndOpensNothingWithoutAManager) {
  GameWidgetBase* widget = MakeBoxed();
  Frame();
  Frame();
  widget->Show();
  widget->HideAndPrompt();
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(Count("ShownEvent", widget), 0);
  EXPECT_EQ(widget->GetVisibility(), WidgetVisibility_Collapsed);
  EXPECT_EQ(Count("QueryOpenMenuBackEvent", widget), 1) << "asked, answered false: no message";
  EXPECT_EQ(widget->GetScreenManager(), nullptr);
}

// One shrink-to-fit step against a box sized from the title's measured size.
TEST_F(GameWidgetBaseTest, ShrinkToFitComparesTheFlaggedSidesAndCountsEqualSizesAsOverflow) {
  // heightAfter and widthAfter are the fit flags expected after the step, not sizes. A flag still
  // set means that side is compared again in the next frame.
  struct Case {
    const char* name;
    bool fitHeight, fitWidth;
    float extraWidth, extraHeight;  // the box's size minus the title's measured size
    bool shrinks;
    uint8_t heightAfter, widthAfter;
  };
  // The height decides first. If it overflows, both flags stay set, even when the width fits. If
  // only the width overflows, the height flag is dropped: a box 5 narrower and 5 taller than the
  // title ends with height 0 and width 1. A side that was not flagged stays at 0.
  const Case cases[] = {
      {"equal sizes overflow", true, true, 0, 0, true, 1, 1},
      {"a fitting text is shown", true, true, 5, 5, false, 0, 0},
      {"only width flagged: a height overflow is not compared", false, true, 5, -5, false, 0, 0},
      {"both flagged, width overflows: widths only next frame", true, true, -5, 5, true, 0, 1},
      {"both flagged, height overflows: both next frame", true, true, 5, -5, true, 1, 1},
      {"only height flagged, height overflows", true, false, -5, -5, true, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameWidgetBase* widget = MakeBoxed();
    // The frame gives the title a measured size. Without it the box could not be derived from the
    // title, which the assertion below guards.
    Frame();
    TextWidget* title = Text(widget, "Title");
    const WidgetVector2 measured = title->ReadPairA();
    ASSERT_GT(measured.X, 0);
    BoxSlot(widget)->SetSize({measured.X + c.extraWidth, measured.Y + c.extraHeight});
    widget->FitHeight = c.fitHeight;
    widget->FitWidth = c.fitWidth;
    // Calling the step directly runs it exactly once, so an overflow takes the font from 30 to 29
    // and hides the title until a later step finds that it fits.
    widget->RunShrinkToFitStep();
    EXPECT_EQ(title->FontSize, c.shrinks ? 29 : 30);
    EXPECT_EQ(title->GetVisibility(), c.shrinks ? WidgetVisibility_Hidden : WidgetVisibility_Shown);
    EXPECT_EQ(widget->FitHeight, c.heightAfter);
    EXPECT_EQ(widget->FitWidth, c.widthAfter);
    EXPECT_EQ(Text(widget, "Loose")->GetVisibility(), WidgetVisibility_Shown) << "the default size fits it";
  }
}

TEST_F(GameWidgetBaseTest, ShrinkToFitLowersTheFontAUnitAFrameUntilItFits) {
  GameWidgetBase* widget = MakeBoxed();
  Frame();
  TextWidget* title = Text(widget, "Title");
  // Room for the title at size 27, not at 28.
  const float at27 = MeasureText(title->GetText().GetText().View(), FontRecord{nullptr, 27, 0}).X;
  // The extra half unit is needed because a text exactly as wide as its box counts as overflowing,
  // which would push the title on to 26. The height is not flagged, so 200 only has to be a valid
  // size.
  BoxSlot(widget)->SetSize({at27 + 0.5f, 200});
  widget->FitWidth = 1;
  std::vector<int> sizes;
  // Starting at 30, three frames lower the size to 27. The fourth finds that it fits, shows the
  // title and clears the flag, and the remaining frames prove that nothing moves afterwards.
  for (int i = 0; i < 7; ++i) {
    Frame();
    sizes.push_back(static_cast<int>(title->FontSize));
  }
  EXPECT_EQ(sizes, (std::vector<int>{29, 28, 27, 27, 27, 27, 27})) << "one unit a frame";
  EXPECT_EQ(title->GetVisibility(), WidgetVisibility_Shown);
  EXPECT_EQ(widget->FitWidth, 0);
}

// A 4 by 4 box can never hold the title. Two steps reach the minimum, and the other frames show
// that the fitting gives up there: it clears both flags and shows the text although it still
// overflows.
TEST_F(GameWidgetBaseTest, ShrinkToFitStopsAtTheSmallestSizeAndClearsTheFlags) {
  GameWidgetBase* widget = MakeBoxed();
  TextWidget* title = Text(widget, "Title");
  title->SetFontSize(GameWidgetBase::kMinimumFitFontSize + 2);
  BoxSlot(widget)->SetSize({4, 4});
  widget->FitHeight = widget->FitWidth = 1;
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(title->FontSize, GameWidgetBase::kMinimumFitFontSize);
  EXPECT_EQ(widget->FitHeight, 0);
  EXPECT_EQ(widget->FitWidth, 0);
  EXPECT_EQ(title->GetVisibility(), WidgetVisibility_Shown) << "shown at the smallest size";
}

// X is the width of the text before the match on its own line, and Y is the number of lines down
// to and including that line, times the line height.
TEST_F(GameWidgetBaseTest, MeasureTextBeforeMatchGivesWhereTheSearchTextBegins) {
  GameWidgetBase* widget = MakeBoxed();
  TextWidget* title = Text(widget, "Title");
  const float line = static_cast<float>(GetDefaultFont()->GetLineHeightPixels(20));
  // With a line height of zero every expected Y would be zero and the line counts below would
  // prove nothing.
  ASSERT_GT(line, 0);
  struct Case {
    const char16_t* text;
    const char16_t* search;
    float lines;
    bool someWidth;
  };
  const Case cases[] = {
      {u"first\nsecond\nThird line", u"missing", 1, false},
      {u"first\nsecond\nThird line", u"FIRST", 1, false},
      {u"first\nsecond\nThird line", u"third", 3, false},
      {u"first\nsecond\nThird line", u"", 1, false},
      {u"first\nsecond\nThird line", u"line", 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideText(c.search).ToUtf8());
    title->SetText(DisplayText(WideText(c.text)));
    const WidgetVector2 at = GameWidgetBase::MeasureTextBeforeMatch(title, WideText(c.search), 20);
    EXPECT_FLOAT_EQ(at.Y, c.lines * line);
    if (c.someWidth) {
      EXPECT_GT(at.X, 0);
    } else {
      EXPECT_EQ(at.X, 0);
    }
  }
  // The width of "Third " matches the text's own measure closely (same glyph metrics).
  const WidgetVector2 at = GameWidgetBase::MeasureTextBeforeMatch(title, WideText(u"line"), 20);
  EXPECT_NEAR(at.X, MeasureText(u"Third ", FontRecord{nullptr, 20, 0}).X, 2.0f);
}

// The placed corner is the anchor position plus a fraction of the anchor's size, minus a fraction
// of the widget's own size. No frame runs here, so the sizes come from the slots and not from a
// layout.
TEST_F(GameWidgetBaseTest, PlaceNextToWidgetPutsTheCornerAtTheAnchorPlusItsWidth) {
  ClassRecord* cls = Load("GwbPair", R"({"parent": "UserWidget", "children": {"name": "Root", "class": "CanvasPanel", "children": [
      {"name": "Anchor", "class": "GameWidgetBase", "slot": {"Position": {"X": 100, "Y": 50}, "Size": {"X": 120, "Y": 40}}},
      {"name": "Placed", "class": "GameWidgetBase", "slot": {"Size": {"X": 30, "Y": 20}}}]}})");
  Widget* root = CreateWidgetOfClass(cls, 0, nullptr, nullptr);
  made_.push_back(root);
  auto* anchor = CastObject<GameWidgetBase>(root->FindChildByName(NameValue("Anchor")));
  auto* placed = CastObject<GameWidgetBase>(root->FindChildByName(NameValue("Placed")));
  ASSERT_TRUE(anchor && placed);
  // The anchor's position is set by hand to the value its slot has in the JSON, as no placement
  // call has been made for it.
  anchor->PlacedPosition = {100, 50};
  placed->PlaceNextToWidget(anchor, {1, 0}, {0, 0}, true);
  EXPECT_EQ(placed->PlacedPosition, (WidgetVector2{220, 50}));
  EXPECT_EQ(CastObject<FreePlacementSlot>(placed->GetSlot())->GetPosition(), (WidgetVector2{220, 50}));
  // Bottom centre on bottom centre: X is 100 + 0.5 * 120 - 0.5 * 30 = 145 and Y is 50 + 40 - 20 =
  // 70.
  placed->PlaceNextToWidget(anchor, {0.5f, 1}, {0.5f, 1}, true);
  EXPECT_EQ(placed->PlacedPosition, (WidgetVector2{100 + 60 - 15, 50 + 40 - 20}));
  // Not in a placed slot, or no live anchor: nothing moves.
  anchor->PlaceNextToWidget(nullptr, {1, 1}, {0, 0}, true);
  EXPECT_EQ(anchor->PlacedPosition, (WidgetVector2{100, 50}));
  // Made without a parent, this widget has no slot, so placing it does nothing and its size and
  // position read as zero.
  GameWidgetBase* loose = Make<GameWidgetBase>();
  loose->PlaceNextToWidget(anchor, {1, 1}, {0, 0}, true);
  EXPECT_EQ(loose->PlacedPosition, (WidgetVector2{0, 0}));
  EXPECT_EQ(placed->GetPlacementSize(), (WidgetVector2{30, 20}));
  EXPECT_EQ(loose->GetPlacementSize(), (WidgetVector2{0, 0})) << "no slot";
  EXPECT_EQ(placed->GetScaledPosition(true), (WidgetVector2{100 + 60 - 15, 50 + 40 - 20}));
  EXPECT_EQ(placed->GetSlotPositionOrZero(), placed->PlacedPosition);
  EXPECT_EQ(loose->GetSlotPositionOrZero(), (WidgetVector2{0, 0}));
}

TEST_F(GameWidgetBaseTest, CollectWidgetsOfClassNeedsAContextAndFiltersByAUserWidgetClass) {
  GameWidgetBase* widget = MakeBoxed();
  DynamicArray<Widget*> found;
  GameWidgetBase::CollectWidgetsOfClass(nullptr, GameWidgetBase::StaticClass(), found);
  EXPECT_EQ(found.Num(), 0);
  GameWidgetBase::CollectWidgetsOfClass(widget, GameWidgetBase::StaticClass(), found);
  EXPECT_TRUE(found.Contains(widget));
  for (Widget* w : found) EXPECT_TRUE(ClassChainTest(w, GameWidgetBase::StaticClass()));
  DynamicArray<Widget*> unfiltered;
  // The boxed widget is no text widget, so finding it in the result shows that the class argument
  // was not applied as a filter.
  GameWidgetBase::CollectWidgetsOfClass(widget, TextWidget::StaticClass(), unfiltered);
  EXPECT_TRUE(unfiltered.Contains(widget)) << "a class outside the search filters nothing";
}

// Deactivating raises the event just as activating does, so the two calls leave two records.
TEST_F(GameWidgetBaseTest, SetAsActiveScreenRaisesItsEventWithTheValue) {
  GameWidgetBase* widget = MakeBoxed();
  widget->SetAsActiveScreen(true);
  widget->SetAsActiveScreen(false);
  EXPECT_EQ(Count("ActiveScreenChangedEvent", widget), 2);
}

}  // namespace

// The screen shipped for the capture run is a game widget of the program's own data folder; its
// title is too wide for its box, so the fitting shrinks it, a unit a frame, until it fits.
TEST_F(UiTest, ShippedCaptureTestScreenIsAGameWidgetWhoseTitleShrinksToFit) {
  // This test uses the plain UI fixture, so the data directory is not redirected and the class
  // comes from the shipped file. Changing the title, its font size or its box there changes the
  // sizes expected below.
  ClassRecord* cls = LoadClassByPath(WideText(u"/Data/ui/CaptureTestScreen.CaptureTestScreen"), Widget::StaticClass());
  ASSERT_NE(cls, nullptr);
  auto* screen = CastObject<GameWidgetBase>(CreateWidgetOfClass(cls, 0, nullptr, nullptr));
  made_.push_back(screen);
  ASSERT_NE(screen, nullptr);
  for (const char* name : {"Title", "Menu", "StartText", "QuitText", "Progress", "Footer"})
    EXPECT_NE(screen->FindChildByName(NameValue(name)), nullptr) << name;
  // The final opacity check depends on this fade length.
  EXPECT_FLOAT_EQ(screen->SwitchFadeSeconds, 0.5f);
  screen->ShowOnItsOwn();
  auto* title = CastObject<TextWidget>(screen->FindChildByName(NameValue("Title")));
  ASSERT_NE(title, nullptr);
  std::vector<int> sizes;
  for (int i = 0; i < 5; ++i) {
    Frame(0.125f);
    sizes.push_back(static_cast<int>(title->FontSize));
  }
  // The first frame still shows the size of 72, then two steps lower it to 70, where it fits and
  // stays.
  EXPECT_EQ(sizes, (std::vector<int>{72, 71, 70, 70, 70}));
  EXPECT_EQ(screen->FitWidth, 0);
  EXPECT_EQ(title->GetVisibility(), WidgetVisibility_Shown);
  // Five frames of 0.125 s: the first settles, the second writes 0, and the next three add 0.25
  // each.
  EXPECT_FLOAT_EQ(screen->GetRenderOpacity(), 0.75f);
}
