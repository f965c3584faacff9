/*
 * Drives framework widgets that draw, arrange children or host something else: text lines, an
 * entry panel, a spaced list, a native box host, a state host and a carousel. Where a widget needs
 * children, its class is loaded from a small JSON definition and an instance is made from that
 * class; the others are created directly. Each test then calls the widget by hand and reads its
 * public fields, slots or recorded draw list, so no frame is run. The order of calls matters most
 * for the native host, whose setters reach a box only between a rebuild and a release.
 */
#include "game/framework/EntryPanelWidget.h"
#include "game/framework/NativeHostWidget.h"
#include "game/framework/TextLinesWidget.h"
#include "runtime/ui/DrawSurface.h"
#include "runtime/ui/Panel.h"
#include "runtime/ui/PanelSlot.h"
#include "tests/game/framework/OptionWidgetsFixture.h"

namespace {

using DrawnWidgetsTest = OptionWidgetsTest;

TEST_F(DrawnWidgetsTest, TextLinesDrawTheBackgroundThenEachLineAtItsOffsetAndHeight) {
  auto* lines = Make<TextLinesWidget>();
  lines->BackgroundSize = {40, 20};
  lines->Lines.Add(TextLineRecord{WideText(u"one"), 5.0f, 12.0f});
  lines->Lines.Add(TextLineRecord{WideText(u"two"), 8.0f, 12.0f});
  DrawSurface surface(200, 100);
  lines->PaintLines(surface, 50, 30);
  const std::vector<DrawListEntry>& list = surface.GetDrawList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].Op, DrawOp::ScreenItem);
  EXPECT_EQ(list[0].Position, (WidgetVector2{30, 20})) << "the background is centred on (x, y)";
  EXPECT_EQ(list[1].Position, (WidgetVector2{45, 0}));
  EXPECT_EQ(list[2].Position, (WidgetVector2{42, 12})) << "line i at x - its offset, i x its height";
  EXPECT_EQ(list[2].Text.View(), u"two");
}

TEST_F(DrawnWidgetsTest, EntryPanelBuildsEntriesWithPositionLayoutsAndZeroKeepsTheChildren) {
  // The panel's defaults name this class by path, so its file is written before any entry is built
  // from it.
  folder_.Write("ui/TestEntry.json", R"({"parent": "EntryWidget", "children": {
      "name": "EntryText", "class": "TextWidget"}})");
  ClassRecord* cls = Load("EntryPanelTest", R"({"parent": "EntryPanelWidget",
      "defaults": {"EntryClass": "/Data/ui/TestEntry.TestEntry"},
      "children": {"name": "EntryPanel", "class": "StackPanel"}})");
  auto* panel = MakeOf<EntryPanelWidget>(cls);
  // With one entry, index 0 is both the first and the last, which makes this the case that shows
  // which layout wins.
  panel->BuildEntries(1);
  ASSERT_EQ(panel->EntryRecords.Num(), 1);
  EXPECT_EQ(panel->GetEntryPanel()->GetChildAt(0)->GetSlot()->Padding, EntryPanelWidget::kFirstLayout.Padding)
      << "a single entry takes the first-position layout";
  panel->BuildEntries(3);
  Panel* entries = panel->GetEntryPanel();
  ASSERT_EQ(entries->GetChildCount(), 3);
  EXPECT_EQ(entries->GetChildAt(1)->GetSlot()->Padding, EntryPanelWidget::kMiddleLayout.Padding);
  EXPECT_EQ(entries->GetChildAt(2)->GetSlot()->Padding, EntryPanelWidget::kLastLayout.Padding);
  EXPECT_NE(panel->EntryRecords[2].NamedChild.Get(), nullptr);
  // The pointer is kept so that the check below proves identity: a rebuilt child with equal values
  // would still be a different object.
  Widget* kept = entries->GetChildAt(0);
  panel->BuildEntries(0);
  EXPECT_EQ(entries->GetChildCount(), 3);
  EXPECT_EQ(entries->GetChildAt(0), kept) << "building 0 keeps the children";
  EXPECT_EQ(panel->EntryCount, 3);
  EXPECT_EQ(panel->EntryRecords.Num(), 3) << "and only rebuilds the records";
  EXPECT_EQ(panel->EntryRecords[1].Index, 1);
}

TEST_F(DrawnWidgetsTest, SpacedListPadsEveryChildButTheFirst) {
  ClassRecord* cls = Load("SpacedListTest", R"({"parent": "SpacedListWidget", "children": {
      "name": "ListPanel", "class": "StackPanel", "children": [
        {"name": "A", "class": "TextWidget"}, {"name": "B", "class": "TextWidget"}, {"name": "C", "class": "TextWidget"}]}})");
  auto* list = MakeOf<SpacedListWidget>(cls);
  // Spacing goes in front of a child, so three children have two gaps and the first slot keeps its
  // zero margin.
  list->SetSpacing(6);
  auto* panel = CastObject<Panel>(list->FindChildByName(NameValue("ListPanel")));
  EXPECT_EQ(panel->GetChildAt(0)->GetSlot()->Padding, (WidgetMargin{}));
  EXPECT_EQ(panel->GetChildAt(2)->GetSlot()->Padding, (WidgetMargin{0, 6, 0, 0}));
}

TEST_F(DrawnWidgetsTest, NativeHostSettersPushOnlyWhileTheBoxExists) {
  auto* host = Make<NativeHostWidget>();
  host->RebuildNativeWidget();
  NativeHostBox* box = host->GetNative();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(host->GetHostedNativeWidget(), box);
  host->SetColourValue({0.2f, 0.4f, 0.6f, 1.0f});
  // Alpha is stored on its own: the colour set just before keeps 0.2, 0.4 and 0.6, and its fourth
  // component goes from 1.0 to 0.5.
  host->SetColourAlpha(0.5f);
  EXPECT_EQ(box->Colour, (LinearColour{0.2f, 0.4f, 0.6f, 0.5f}));
  NativeHostStyle style;
  style.BorderWidth = 3;
  host->SetStyle(style);
  EXPECT_EQ(box->Style.BorderWidth, 3.0f);
  // From here until the next rebuild there is no box, so a setter can change nothing but the
  // widget's stored values.
  host->ReleaseNative();
  EXPECT_EQ(host->GetNative(), nullptr);
  EXPECT_EQ(host->GetHostedNativeWidget(), nullptr);
  host->SetColourAlpha(0.25f);
  EXPECT_EQ(host->ColourValue.A, 0.25f) << "stored without a box";
  host->RebuildNativeWidget();
  EXPECT_EQ(host->GetNative()->Colour.A, 0.25f) << "a rebuilt box takes the stored values";
  EXPECT_EQ(host->GetNative()->Style.BorderWidth, 3.0f);
}

}  // namespace

#include "game/framework/CarouselWidget.h"
#include "game/framework/StateHost.h"
#include "game/framework/ValueDisplayWidget.h"
#include "runtime/reflect/Describe.h"

namespace {

// Serves as a state owner that logs its callbacks. One comparison of the log then checks which
// handlers ran, how often and in what order.
class HostedStateOwner : public ObjectBase {
  GW_CLASS(HostedStateOwner, ObjectBase)
 public:
  std::vector<std::string> calls;
  void EnterA() { calls.push_back("enter A"); }
  void LeaveA() { calls.push_back("leave A"); }
  void EnterB() { calls.push_back("enter B"); }
  void UpdateB(float) { calls.push_back("update B"); }
};
GW_DESCRIBE_CLASS(HostedStateOwner, d) { (void)d; }

using CarouselTest = OptionWidgetsTest;

TEST_F(CarouselTest, TheStateHostLeavesEntersAndUpdatesAndRunsNothingForAGoneOwner) {
  // The owner is not put in made_ as the host is, because the test destroys it itself further
  // down.
  auto* owner = CreateObject<HostedStateOwner>(nullptr, NameValue("HostedStateOwner"));
  auto* host = CreateObject<StateHost>(nullptr, NameValue("Host"));
  made_.push_back(host);
  // State A has no update handler and state B no leave handler, so null handlers are part of what
  // the host has to accept.
  host->AddState(NameValue("A"), owner, &HostedStateOwner::EnterA, nullptr, &HostedStateOwner::LeaveA);
  host->AddState(NameValue("B"), owner, &HostedStateOwner::EnterB, &HostedStateOwner::UpdateB, nullptr);
  EXPECT_TRUE(host->SwitchTo(NameValue("A")));
  // A refused switch must not leave the current state either: the expected log has "leave A" once,
  // just before "enter B".
  EXPECT_FALSE(host->SwitchTo(NameValue("Missing")));
  EXPECT_EQ(host->GetCurrentState(), NameValue("A"));
  host->SwitchTo(NameValue("B"));
  host->Update(0.1f);
  EXPECT_EQ(owner->calls, (std::vector<std::string>{"enter A", "leave A", "enter B", "update B"}));
  Destroy(owner);
  // Collecting as well as destroying makes the owner really gone before the next update, while the
  // host still has B as its current state.
  CollectDestroyedObjects();
  host->Update(0.1f);  // the owner is gone: nothing runs (and nothing crashes)
  EXPECT_EQ(host->GetCurrentState(), NameValue("B"));
}

TEST_F(CarouselTest, RotatingPassesEachEntryItsNeighboursSlotAndKey) {
  std::string children;
  // Children are listed from right to left: E0 gets X = 400 and E4 gets X = 0. Sorting by X
  // therefore has to reverse them, and E4 receives key 0.
  for (int i = 0; i < 5; ++i)
    children += std::string(i ? "," : "") + R"({"name": "E)" + std::to_string(i) +
                R"(", "class": "ValueDisplayWidget", "slot": {"Position": {"X": )" + std::to_string(400 - i * 100) + "}}}";
  ClassRecord* cls = Load("CarouselTest", R"({"parent": "CarouselWidget", "children": {
      "name": "Root", "class": "CanvasPanel", "children": [)" + children + "]}}");
  auto* carousel = MakeOf<CarouselWidget>(cls);
  ASSERT_EQ(carousel->Entries.Num(), 5);
  EXPECT_EQ(carousel->FindEntryByKey(0)->GetName(), NameValue("E4")) << "sorted left to right before keying";
  EXPECT_EQ(carousel->GetStateHost()->GetCurrentState(), NameValue(CarouselWidget::kRestState));
  // Each entry takes the key and slot of the next one. Entry 0 goes from key 0 at X = 0 to key 1
  // at X = 100, and the last entry wraps round to key 0.
  carousel->RotateLeft();
  EXPECT_EQ(carousel->Entries[0].Key, 1);
  EXPECT_EQ(carousel->Entries[0].SlotPosition.X, 100.0f);
  EXPECT_EQ(carousel->Entries[4].Key, 0) << "the first entry's values move to the last";
  carousel->RotateRight();
  EXPECT_EQ(carousel->Entries[0].Key, 0) << "turning right undoes a left turn";
  EXPECT_EQ(carousel->Entries[4].SlotPosition.X, 400.0f);
  EXPECT_EQ(carousel->FindEntryByKey(9), nullptr);
}

}  // namespace
