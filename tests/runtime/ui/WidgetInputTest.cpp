/*
 * Sends presses, moves, wheel turns and keys through UiApplication and checks which widgets they
 * reach and in what order. UiTestBox and UiTestBoxPanel write a line to the shared gLog from their
 * handlers, and the tests compare it with the expected sequence. Ticks write to the log as well,
 * so tests that do not look at ticks clear it after Frame. Routing by position needs laid-out
 * widgets, so a frame comes first. The later tests check paint order by pixels, and hits on
 * scaled, moved and turned widgets.
 */
#include <cairo.h>

#include <string>
#include <vector>

#include "runtime/object/Objects.h"
#include "runtime/ui/ScreenCapture.h"
#include "runtime/ui/CanvasPanel.h"
#include "runtime/ui/ImageLeafWidget.h"
#include "runtime/ui/StackPanel.h"
#include "tests/runtime/ui/UiTestSupport.h"

namespace {

// Entries are a word and the widget's label, such as "press lower". The log outlives a single
// test, so the fixture empties it in SetUp.
std::vector<std::string> gLog;

// A box that logs what reaches it and answers handled when told to; it may remove or destroy
// itself (or another widget) from inside its handlers and tick.
class UiTestBox : public ImageLeafWidget {
  GW_CLASS(UiTestBox, ImageLeafWidget)
 public:
  std::string label;
  bool handles = false;
  bool removeSelfOnPress = false;
  bool destroySelfOnTick = false;
  uint8_t replyFlags = 0;
  uint8_t cursor = WidgetCursor_Default;
  Widget* removeOnTick = nullptr;

  InputReplyRecord BasePressHandler(const WidgetGeometry& g, const WidgetPointerEvent& e) override {
    // The base handler runs for its effects; its reply is dropped, and the reply below comes from
    // this box's own settings.
    Super::BasePressHandler(g, e);
    gLog.push_back("press " + label);
    // Happens while the press is still being routed, so the router has to cope with a box that has
    // just left its panel.
    if (removeSelfOnPress) RemoveWidgetFromParent();
    InputReplyRecord reply = handles ? HandledReply() : InputReplyRecord();
    // Set in both cases, so whatever flags HandledReply brings are replaced by replyFlags.
    reply.FlagBits = replyFlags;
    return reply;
  }
  InputReplyRecord BaseInputHandlerA(const WidgetGeometry&, const WidgetPointerEvent&) override {
    gLog.push_back("move " + label);
    return {};
  }
  InputReplyRecord BaseReleaseHandler(const WidgetGeometry&, const WidgetPointerEvent&) override {
    gLog.push_back("release " + label);
    InputReplyRecord reply = HandledReply();
    // Each release asks for the pointer to be let go, which ends a capture that an earlier press
    // began.
    reply.FlagBits = kReplyReleasePointer;
    return reply;
  }
  InputReplyRecord BaseWheelHandler(const WidgetGeometry&, const WidgetPointerEvent& e) override {
    // The cast drops a fraction, so a delta of -2 is logged as "wheel grip -2" for the box named
    // grip.
    gLog.push_back("wheel " + label + " " + std::to_string(static_cast<int>(e.WheelDelta)));
    return HandledReply();
  }
  uint8_t BaseCursorQuery(const WidgetGeometry&, const WidgetPointerEvent&) const override { return cursor; }
  void BaseCaptureLost() override { gLog.push_back("lost " + label); }
  InputReplyRecord BaseKeyHandlerA(const WidgetGeometry& g, const WidgetKeyEvent& e) override {
    Super::BaseKeyHandlerA(g, e);
    gLog.push_back("key " + label);
    return handles ? HandledReply() : InputReplyRecord();
  }
  void BasePointerEnter(const WidgetGeometry&, const WidgetPointerEvent&) override { gLog.push_back("enter " + label); }
  void BasePointerLeave(const WidgetPointerEvent&) override { gLog.push_back("leave " + label); }
  void BaseFocusReceived() override { gLog.push_back("focus " + label); }
  void BaseFocusLost() override { gLog.push_back("blur " + label); }
  void Tick(const WidgetGeometry& g, float dt) override {
    Super::Tick(g, dt);
    // Logged before the removals below, so a box that removes or destroys itself still leaves its
    // tick in the log.
    gLog.push_back("tick " + label);
    if (removeOnTick) removeOnTick->RemoveWidgetFromParent();
    // Has to stay the last statement, since the box must not be touched after it.
    if (destroySelfOnTick) Destroy(this);
  }
};

// A canvas that logs the presses that land on it or bubble up to it, and leaves them unhandled
// unless told otherwise.
class UiTestBoxPanel : public CanvasPanel {
  GW_CLASS(UiTestBoxPanel, CanvasPanel)
 public:
  bool handles = false;
  InputReplyRecord BasePressHandler(const WidgetGeometry& g, const WidgetPointerEvent& e) override {
    Super::BasePressHandler(g, e);
    gLog.push_back("press panel");
    return handles ? HandledReply() : InputReplyRecord();
  }
};

// The button is filled in for moves and wheel turns too, where these tests do not depend on it.
WidgetPointerEvent PointerAt(float x, float y) {
  WidgetPointerEvent event;
  event.ScreenPosition = {x, y};
  event.Button = NameValue("LeftMouseButton");
  return event;
}

class WidgetInputTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    gLog.clear();
  }
  // Places a labelled box in the panel. Position, size and z-order belong to the slot that
  // AddChild returns, not to the box, and the tests run a Frame before they press at the new
  // place.
  UiTestBox* Box(UiTestBoxPanel* panel, const char* label, WidgetVector2 position, WidgetVector2 size, int32_t z = 0) {
    auto* box = Make<UiTestBox>();
    box->label = label;
    auto* slot = CastObject<FreePlacementSlot>(panel->AddChild(box));
    slot->SetPosition(position);
    slot->SetSize(size);
    slot->SetZOrder(z);
    return box;
  }
};

TEST_F(WidgetInputTest, ClickInOverlapReachesTheTopOneAndBubblesToItsParent) {
  auto* panel = Make<UiTestBoxPanel>();
  panel->AddToScreen(0);
  // lower covers 100 to 300 on both axes and upper 150 to 350, so (200, 200) lies in both, and
  // (320, 320) in upper alone.
  UiTestBox* lower = Box(panel, "lower", {100, 100}, {200, 200}, 1);
  UiTestBox* upper = Box(panel, "upper", {150, 150}, {200, 200}, 0);
  (void)lower;
  Frame();
  gLog.clear();
  // The canvas z-order puts "lower" above "upper" although it was added first.
  InputReplyRecord reply = UiApplication::Get().RoutePointerDown(PointerAt(200, 200));
  // An unhandled press goes on to the parent, not to the sibling underneath, so "press upper" is
  // missing.
  EXPECT_EQ(gLog, (std::vector<std::string>{"press lower", "press panel"}));
  EXPECT_FALSE(reply.Handled);

  gLog.clear();
  upper->handles = true;
  reply = UiApplication::Get().RoutePointerDown(PointerAt(320, 320));
  EXPECT_EQ(gLog, (std::vector<std::string>{"press upper"})) << "a handled reply stops the bubbling";
  EXPECT_TRUE(reply.Handled);

  gLog.clear();
  UiApplication::Get().RoutePointerDown(PointerAt(5, 5));
  EXPECT_EQ(gLog, (std::vector<std::string>{"press panel"})) << "outside every box the panel takes it";
}

TEST_F(WidgetInputTest, VisibilityDecidesWhatTakesHits) {
  struct Case {
    uint8_t visibility;
    const char* reaches;
  };
  for (const Case c : {Case{0, "press box"}, Case{4, "press box"}, Case{3, "press panel"}, Case{2, "press panel"},
                       Case{1, "press panel"}}) {
    auto* panel = Make<UiTestBoxPanel>();
    panel->AddToScreen(0);
    UiTestBox* box = Box(panel, "box", {0, 0}, {100, 100});
    box->SetVisibility(c.visibility);
    Frame();
    gLog.clear();
    UiApplication::Get().RoutePointerDown(PointerAt(50, 50));
    // Asserted, because the next line reads the first entry.
    ASSERT_FALSE(gLog.empty());
    EXPECT_EQ(gLog[0], c.reaches) << "visibility " << int(c.visibility);
    // Each case puts up a panel of its own, so this one must leave the screen before the next case
    // presses at the same point.
    panel->RemoveWidgetFromParent();
  }
}

TEST_F(WidgetInputTest, HigherScreenZOrderIsHitFirstAndEqualOnesByInsertion) {
  auto* back = Make<UiTestBoxPanel>();
  auto* front = Make<UiTestBoxPanel>();
  auto* tie = Make<UiTestBoxPanel>();
  // front and tie share z-order 5 and front is added first, so the order from the bottom up is
  // back, front, tie, and the press reaches the last of them.
  front->AddToScreen(5);
  back->AddToScreen(-2);
  tie->AddToScreen(5);
  Box(back, "back", {0, 0}, {50, 50});
  Box(front, "front", {0, 0}, {50, 50});
  Box(tie, "tie", {0, 0}, {50, 50});
  Frame();
  gLog.clear();
  EXPECT_EQ(UiApplication::Get().GetScreen(0).GetWidgetsInOrder(), (std::vector<Widget*>{back, front, tie}));
  UiApplication::Get().RoutePointerDown(PointerAt(10, 10));
  EXPECT_EQ(gLog[0], "press tie");
}

// Keys follow the focus and not a position, so no frame is run here and the log holds no ticks.
TEST_F(WidgetInputTest, KeysGoToTheFocusAndBubble) {
  auto* panel = Make<UiTestBoxPanel>();
  panel->AddToScreen(0);
  UiTestBox* a = Box(panel, "a", {0, 0}, {10, 10});
  UiTestBox* b = Box(panel, "b", {20, 0}, {10, 10});
  WidgetKeyEvent key;
  key.Key = NameValue("Enter");
  EXPECT_FALSE(UiApplication::Get().RouteKeyDown(key).Handled) << "nothing focused";
  UiApplication::Get().SetKeyboardFocus(0, a);
  UiApplication::Get().SetKeyboardFocus(0, b);
  b->handles = true;
  EXPECT_TRUE(UiApplication::Get().RouteKeyDown(key).Handled);
  // The old focus is told of its loss before the new one hears of its gain, and the handled key
  // does not go beyond b.
  EXPECT_EQ(gLog, (std::vector<std::string>{"focus a", "blur a", "focus b", "key b"}));
  gLog.clear();
  UiApplication::Get().SendKeyPressToWidget(a, NameValue("Enter"));
  EXPECT_EQ(gLog, (std::vector<std::string>{"key a"})) << "straight to the widget, the focus aside";
  Destroy(b);
  // b had the focus when it was destroyed, and the application must not hand out a dead widget.
  EXPECT_EQ(UiApplication::Get().GetKeyboardFocus(0), nullptr);
}

TEST_F(WidgetInputTest, PointerMovesTrackEnterAndLeave) {
  auto* panel = Make<UiTestBoxPanel>();
  panel->AddToScreen(0);
  Box(panel, "a", {0, 0}, {10, 10});
  Box(panel, "b", {20, 0}, {10, 10});
  Frame();
  gLog.clear();
  UiApplication& app = UiApplication::Get();
  app.RoutePointerMove(PointerAt(5, 5));
  app.RoutePointerMove(PointerAt(6, 5));
  app.RoutePointerMove(PointerAt(25, 5));
  // The second move stays inside a and adds no enter; crossing over to b reports the leave before
  // the enter.
  EXPECT_EQ(gLog, (std::vector<std::string>{"enter a", "move a", "move a", "leave a", "enter b", "move b"}));
}

TEST_F(WidgetInputTest, APressThatCapturesThePointerGetsTheMovesUntilItReleases) {
  auto* panel = Make<UiTestBoxPanel>();
  panel->AddToScreen(0);
  UiTestBox* grip = Box(panel, "grip", {0, 0}, {50, 50});
  UiTestBox* other = Box(panel, "other", {100, 0}, {50, 50});
  grip->handles = true;
  // The flag travels in the reply to the press; that is how a handler asks for the pointer.
  grip->replyFlags = kReplyCapturePointer;
  grip->cursor = WidgetCursor_Grab;
  Frame();
  gLog.clear();
  UiApplication& app = UiApplication::Get();
  EXPECT_EQ(app.QueryCursor(0, {10, 10}), WidgetCursor_Grab);
  EXPECT_EQ(app.QueryCursor(0, {120, 10}), WidgetCursor_Default);
  app.RoutePointerDown(PointerAt(10, 10));
  EXPECT_EQ(app.GetPointerCapture(0), grip);
  app.RoutePointerMove(PointerAt(120, 10));  // over the other box, still the grip's
  // The wheel turns over the other box too, but it goes to the grip while that holds the pointer.
  WidgetPointerEvent wheel = PointerAt(120, 10);
  wheel.WheelDelta = -2;
  app.RoutePointerWheel(wheel);
  app.RoutePointerUp(PointerAt(120, 10));
  EXPECT_EQ(app.GetPointerCapture(0), nullptr);
  app.RoutePointerMove(PointerAt(121, 10));
  // The release reply gives the pointer back, so "lost grip" follows at once. Hovering is worked
  // out again at the next move, to (121, 10), which is why "leave grip" and "enter other" come
  // after it.
  EXPECT_EQ(gLog, (std::vector<std::string>{"press grip", "enter grip", "move grip", "wheel grip -2", "release grip",
                                            "lost grip", "leave grip", "enter other", "move other"}));
  // A second widget taking the capture takes it from the first.
  app.CapturePointer(0, grip);
  gLog.clear();
  app.CapturePointer(0, other);
  EXPECT_EQ(gLog, (std::vector<std::string>{"lost grip"}));
  EXPECT_GT(UiApplication::GetDragTriggerDistance(), 0.0f);
}

TEST_F(WidgetInputTest, RemovingOrDestroyingFromInsideTicksAndHandlersIsSafe) {
  auto* panel = Make<UiTestBoxPanel>();
  panel->AddToScreen(0);
  UiTestBox* a = Box(panel, "a", {0, 0}, {100, 100});
  UiTestBox* b = Box(panel, "b", {0, 0}, {100, 100});
  UiTestBox* c = Box(panel, "c", {200, 0}, {100, 100});
  a->removeOnTick = b;        // a sibling later in the same walk
  c->destroySelfOnTick = true;  // itself
  // a ticks first and removes b before the walk gets there, so there is no "tick b"; c logs its
  // tick and then destroys itself.
  Frame();
  EXPECT_EQ(gLog, (std::vector<std::string>{"tick a", "tick c"}));
  CollectDestroyedObjects();
  // Of three boxes b was removed and c destroyed, so a is left.
  EXPECT_EQ(panel->GetChildCount(), 1);

  // Removing itself in a press handler: the reply still bubbles to the panel, and the box is off.
  gLog.clear();
  a->removeSelfOnPress = true;
  UiApplication::Get().RoutePointerDown(PointerAt(50, 50));
  EXPECT_EQ(gLog, (std::vector<std::string>{"press a", "press panel"}));
  EXPECT_EQ(panel->GetChildCount(), 0);

  // Destroying during a visit.
  auto* stack = Make<StackPanel>();
  for (int i = 0; i < 4; ++i) stack->AddChild(Make<UiTestBox>());
  int visited = 0;
  // The first visit destroys the fourth box before the walk reaches it, so three visits are
  // counted, not four.
  stack->ForEachDescendant([&](Widget* w) {
    ++visited;
    Destroy(stack->GetChildAt(3));
    (void)w;
  });
  EXPECT_EQ(visited, 3);
  // The widget removed from the screen inside its own tick.
  auto* lone = Make<UiTestBox>();
  lone->removeOnTick = lone;
  lone->AddToScreen(1);
  Frame();
  EXPECT_FALSE(lone->TestStateB());
}

TEST_F(WidgetInputTest, ZOrderDecidesWhatIsPaintedOnTop) {
  auto* red = Make<ImageLeafWidget>();
  red->SetTint({1, 0, 0, 1});
  auto* blue = Make<ImageLeafWidget>();
  blue->SetTint({0, 0, 1, 1});
  // Blue goes up first but with the higher z-order, so the order of adding cannot explain what
  // lies on top.
  blue->AddToScreen(6);
  red->AddToScreen(2);
  Frame();
  auto pixel = [](cairo_surface_t* s, int x, int y) {
    return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s))[x];
  };
  cairo_surface_t* image = PaintScreenImage(0);
  EXPECT_EQ(pixel(image, 640, 360), 0xFF0000FFu) << "blue lies above";
  cairo_surface_destroy(image);
  // Adding a widget that is already on the screen gives it the new z-order, and the next painting
  // shows it without another frame.
  red->AddToScreen(10);
  image = PaintScreenImage(0);
  EXPECT_EQ(pixel(image, 640, 360), 0xFFFF0000u) << "red now lies above";
  cairo_surface_destroy(image);
  // An opacity of 0 paints nothing.
  red->SetRenderOpacity(0);
  image = PaintScreenImage(0);
  // Red is still the topmost widget, but it is fully transparent, so the blue below it shows
  // again.
  EXPECT_EQ(pixel(image, 640, 360), 0xFF0000FFu);
  cairo_surface_destroy(image);
}

}  // namespace

namespace {

TEST_F(WidgetInputTest, MouseKeysMoveTheCursorAndButtonsPressWhereItIs) {
  auto* panel = Make<UiTestBoxPanel>();
  Box(panel, "a", {100, 100}, {50, 50});
  panel->AddToScreen(0);
  Frame();
  UiApplication& app = UiApplication::Get();
  // The cursor begins at (0, 0), and y gets 110 + 10 = 120, which puts it inside the box that
  // spans 100 to 150.
  app.ApplyPointerInput(NameValue("MouseX"), true, 120);
  app.ApplyPointerInput(NameValue("MouseY"), true, 110);
  app.ApplyPointerInput(NameValue("MouseY"), true, 10);
  EXPECT_EQ(app.GetCursorPosition(), (WidgetVector2{120, 120})) << "each axis value moves it once";
  app.ApplyPointerInput(NameValue("LeftMouseButton"), false, 1);
  app.ApplyPointerInput(NameValue("LeftMouseButton"), false, 0);
  app.ApplyPointerInput(NameValue("SpaceBar"), false, 1);
  // Cleared after the inputs were given, and the presses are still found below: ApplyPointerInput
  // stores the buttons, and UpdateInput delivers them.
  gLog.clear();
  app.UpdateInput();
  const std::vector<std::string> expected = {"press a", "press panel", "release a"};  // unhandled: it bubbles
  std::vector<std::string> presses;
  // Picks out presses and releases by how the entry begins, so hover entries do not disturb the
  // comparison.
  for (const std::string& entry : gLog)
    if (entry.rfind("press", 0) == 0 || entry.rfind("release", 0) == 0) presses.push_back(entry);
  EXPECT_EQ(presses, expected);
  // Both moves go far beyond the screen. They stop at 0 and at the screen's height, so the far
  // edge itself is a valid position.
  app.ApplyPointerInput(NameValue("MouseX"), true, -5000);
  app.ApplyPointerInput(NameValue("MouseY"), true, 99999);
  EXPECT_EQ(app.GetCursorPosition(), (WidgetVector2{0, app.GetScreenSize().Y})) << "kept on the screen";
}

}  // namespace

namespace {

// A fixture of its own, without the log, because these tests ask HitTest directly.
class TransformedHitTest : public UiTest {};

TEST_F(TransformedHitTest, TransformedWidgetsAndTheirChildrenAreHitWhereTheyAreDrawn) {
  auto* canvas = Make<CanvasPanel>();
  auto* box = Make<ImageLeafWidget>();
  auto* slot = CastObject<FreePlacementSlot>(canvas->AddChild(box));
  slot->SetPosition({100, 100});
  slot->SetSize({100, 100});
  canvas->AddToScreen(0);
  Frame();
  struct Case {
    const char* name;
    WidgetVector2 scale;
    WidgetVector2 move;
    float angle;
    WidgetVector2 point;
    bool hit;
  };
  // The box spans 100 to 200 about (150, 150). Doubled it spans 50 to 250 and takes in (60, 60);
  // halved, 125 to 175, it misses (110, 110). The bar is 400 by 25, and after the quarter turn it
  // runs from -50 to 350 in y, so it holds (150, 300) but not (300, 150). Flattened to no width,
  // it has no area to hit.
  const Case cases[] = {
      {"untransformed inside", {1, 1}, {0, 0}, 0, {150, 150}, true},
      {"untransformed outside", {1, 1}, {0, 0}, 0, {60, 60}, false},
      {"doubled about its centre: the grown corner", {2, 2}, {0, 0}, 0, {60, 60}, true},
      {"halved: the corner it no longer covers", {0.5f, 0.5f}, {0, 0}, 0, {110, 110}, false},
      {"moved right: where it went", {1, 1}, {300, 0}, 0, {450, 150}, true},
      {"moved right: where it was", {1, 1}, {300, 0}, 0, {150, 150}, false},
      {"a 4:1 bar turned a quarter: along its new length", {4, 0.25f}, {0, 0}, 90, {150, 300}, true},
      {"a 4:1 bar turned a quarter: along its old length", {4, 0.25f}, {0, 0}, 90, {300, 150}, false},
      {"flattened", {0, 1}, {0, 0}, 0, {150, 150}, false},
  };
  // No frame runs between the cases, so the hit test has to read the current transform and not one
  // kept from the last layout.
  for (const Case& c : cases) {
    box->SetRenderScale(c.scale);
    box->SetVector2B(c.move);
    box->SetRenderAngle(c.angle);
    const std::vector<Widget*> path = UiApplication::Get().HitTest(0, c.point);
    // The front of the path is the innermost widget hit. The canvas may be in the path as well, so
    // a path that is not empty does not yet mean a hit on the box.
    const bool hit = !path.empty() && path.front() == box;
    EXPECT_EQ(hit, c.hit) << c.name;
  }
  // A child follows its parent's transform.
  box->SetRenderScale({1, 1});
  box->SetRenderAngle(0);
  box->SetVector2B({0, 0});
  // Moving the canvas down by 400 draws the box at y 500 to 600, so (150, 550) lies in its middle
  // although its own transform is plain again.
  canvas->SetVector2B({0, 400});
  const std::vector<Widget*> path = UiApplication::Get().HitTest(0, {150, 550});
  EXPECT_TRUE(!path.empty() && path.front() == box);
}

}  // namespace
