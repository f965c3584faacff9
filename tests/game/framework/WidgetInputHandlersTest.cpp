/*
 * Checks the input handlers that wrap a base handler, the delegates and providers that call a
 * function by name, and a few small containers. A handler receives its base as a callable, runs
 * it, and then either forwards the base's reply or answers with a default one. Side effects are
 * read back from two places: the process-wide script event log and the UiApplication, which
 * records cues and the code of the last press end. The fixture clears the log and shuts the
 * application down around each test. Objects are destroyed by hand, and several tests do so midway
 * to see what a weak reference does afterwards.
 */
#include "game/framework/WidgetInputHandlers.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/base/NamedBindingList.h"
#include "game/framework/FrameworkMaps.h"
#include "game/framework/FrameworkTexts.h"
#include "game/framework/GameWidgetBase.h"
#include "game/framework/NameBoundCallable.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/ui/UiApplication.h"

namespace {

// A handler object: an input function bound by name that marks its reply handled, one that
// leaves it alone, and a colour provider.
class InputProbe : public ObjectBase {
  GW_CLASS(InputProbe, ObjectBase)
 public:
  int32_t calls = 0;
  void HandlePress(const WidgetGeometry& geometry, const WidgetPointerEvent& event, InputReplyRecord& reply) {
    ++calls;
    // The answer depends on both arguments, so a handled reply proves that the geometry and the
    // event arrived intact through the call by name.
    reply.Handled = geometry.Size.X > 0 && event.UserIndex == 0;
  }
  // Counts the call but leaves the reply as it came, which lets a test tell a function that ran
  // without answering from one that never ran.
  void IgnorePress(const WidgetGeometry&, const WidgetPointerEvent&, InputReplyRecord&) { ++calls; }
  LinearColour ProvideColour() {
    ++calls;
    return {0.25f, 0.5f, 0.75f, 1.0f};
  }
};

// A widget that describes the key-capture event, as the key-capturing classes do.
class KeyCaptureProbe : public GameWidgetBase {
  GW_CLASS(KeyCaptureProbe, GameWidgetBase)
};

}  // namespace

GW_DESCRIBE_CLASS(InputProbe, d) {
  d.Function("HandlePress", &InputProbe::HandlePress, {"Geometry", "Event", "Reply"})
      .Function("IgnorePress", &InputProbe::IgnorePress, {"Geometry", "Event", "Reply"})
      .Function("ProvideColour", &InputProbe::ProvideColour);
}
GW_DESCRIBE_CLASS(KeyCaptureProbe, d) { d.Event(FireKeyCapturedEvent); }

namespace {

class WidgetInputHandlersTest : public testing::Test {
 protected:
  void SetUp() override {
    UiApplication::Get();
    // The log outlives a single test, so it is emptied before the widget is made. The stepper test
    // expects exactly two entries, which means that creating the widget must not log anything.
    GetProcessScriptEventLog().Clear();
    widget = CastObject<KeyCaptureProbe>(CreateWidgetOfClass(KeyCaptureProbe::StaticClass(), 0, nullptr, nullptr));
    probe = CreateObject<InputProbe>(nullptr, NameValue("Probe"));
  }
  void TearDown() override {
    UiApplication::Shutdown();
    Destroy(widget);
    // Some tests destroy the probe themselves, and this check keeps it from being destroyed twice.
    if (IsObjectUsable(probe)) Destroy(probe);
    CollectDestroyedObjects();
  }
  // A base handler that answered handled, with a member the game never sets changed.
  static InputReplyRecord HandledBase() {
    InputReplyRecord reply = MakeInputReply(true);
    // 9 and 42 differ from the 7 and the empty value of a default reply, so a forwarded reply
    // cannot be mistaken for a fresh one.
    reply.ModeBytes[1] = 9;
    reply.OptionalValue = 42;
    return reply;
  }
  static WidgetPointerEvent PressAt(float x) {
    WidgetPointerEvent event;
    event.ScreenPosition = {x, 10};
    event.Button = NameValue("LeftMouseButton");
    return event;
  }
  // Compares the members one by one, so a reply that merely has Handled cleared but keeps other
  // members of the base's reply does not pass.
  static bool IsDefault(const InputReplyRecord& r) {
    return !r.Handled && r.ModeBytes[0] == 2 && r.ModeBytes[1] == 7 && r.ModeBytes[2] == 2 && r.ModeBytes[3] == 0 &&
           r.FlagBits == 0 && !r.OptionalValue.has_value();
  }
  std::vector<std::string> WidgetEvents() const {
    std::vector<std::string> names;
    for (const ScriptEventRecord& e : GetProcessScriptEventLog().Entries())
      if (e.object.Get() == widget) names.push_back(e.eventName.ToNarrowString());
    return names;
  }
  KeyCaptureProbe* widget = nullptr;
  InputProbe* probe = nullptr;
  // The position comes first and the size second. The width of 200 meets the condition in
  // HandlePress.
  WidgetGeometry geometry = WidgetGeometry::Make({100, 10}, {200, 40}, 1);
};

TEST_F(WidgetInputHandlersTest, DefaultRepliesAreUnhandledEvenWhenTheBaseHandledAndForwardingKeepsEveryMember) {
  int baseCalls = 0;
  auto base = [&] {
    ++baseCalls;
    return HandledBase();
  };
  const WidgetPointerEvent press = PressAt(150);
  WidgetKeyEvent key;
  key.Key = NameValue("Enter");
  struct Case {
    const char* name;
    InputReplyRecord reply;
    bool forwards;
  };
  // The initialisers run from top to bottom, so every handler has already been called, in this
  // order, before the loop starts. The two key capture rows are therefore the source of the first
  // two events checked at the end.
  const Case cases[] = {
      {"never handling", NeverHandlingInput(base), false},
      {"key capture key", KeyCaptureKey(widget, key, base), false},
      {"key capture press", KeyCapturePress(widget, press, base), false},
      {"press cue", PressCuePress(widget, nullptr, base), false},
      {"stepper release", StepperRelease(widget, base), false},
      {"two-sided cue", TwoSidedCuePress(widget, nullptr, press, nullptr, nullptr, base), true},
      {"back on root", BackOnRootPress(widget, base), true},
      {"forwarding release", ForwardingRelease(base), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.forwards) {
      EXPECT_TRUE(c.reply.Handled);
      EXPECT_EQ(c.reply.ModeBytes[1], 9);
      EXPECT_EQ(c.reply.OptionalValue, 42u);
    } else {
      EXPECT_TRUE(IsDefault(c.reply));
    }
  }
  EXPECT_EQ(baseCalls, 8) << "every handler runs its base";
  const std::vector<std::string> events = WidgetEvents();
  // At least two, not exactly two, because the stepper release in the table also raises events on
  // this widget.
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[0], "FireKeyCapturedEvent");
  EXPECT_EQ(events[1], "FireKeyCapturedEvent");
}

TEST_F(WidgetInputHandlersTest, TheStepperReleaseEndsThePressThenRaisesNegativeThenPositiveBothTrue) {
  StepperRelease(widget, [] { return MakeInputReply(true); });
  // The press end leaves no entry in the log, so it is read from the application instead.
  EXPECT_EQ(UiApplication::Get().GetLastPressEndCode(), 3);
  const auto& entries = GetProcessScriptEventLog().Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].eventName, GameWidgetBase::FirePrimaryNegativeEvent.Name());
  EXPECT_EQ(entries[1].eventName, GameWidgetBase::FirePrimaryPositiveEvent.Name());
  for (const ScriptEventRecord& e : entries) {
    ASSERT_FALSE(e.parameters.empty());
    // The parameters are raw bytes, and the first one holds the bool.
    EXPECT_EQ(e.parameters[0], 1) << "Released = true";
  }
}

TEST_F(WidgetInputHandlersTest, APressFromHalfWayOnTheCueChildTriggersTheRightCue) {
  Widget* child = CreateWidgetOfClass(TextWidget::StaticClass(), 0, nullptr, nullptr);
  // The child spans x from 100 to 300, which puts the middle at 200.
  child->Arrange(WidgetGeometry::Make({100, 0}, {200, 40}, 1));
  ObjectBase* left = CreateObject<InputProbe>(nullptr, NameValue("LeftCue"));
  ObjectBase* right = CreateObject<InputProbe>(nullptr, NameValue("RightCue"));
  struct Case {
    float x;
    ObjectBase* cue;
  };
  // 199.9 still belongs to the left half, while 200 itself already counts as right.
  for (const Case& c : {Case{100, left}, Case{199.9f, left}, Case{200, right}, Case{299, right}}) {
    SCOPED_TRACE(c.x);
    // Cues pile up in the application over the loop, so each case compares against the count taken
    // just before its press.
    const size_t before = UiApplication::Get().GetTriggeredCues().size();
    TwoSidedCuePress(widget, child, PressAt(c.x), left, right, [] { return MakeInputReply(false); });
    ASSERT_EQ(UiApplication::Get().GetTriggeredCues().size(), before + 1);
    EXPECT_EQ(UiApplication::Get().GetTriggeredCues().back().Cue.Get(), c.cue);
  }
  // No cue child, or one of no width: no halves, no cue.
  const size_t before = UiApplication::Get().GetTriggeredCues().size();
  // The x of 150 would pick the left cue if there were a child to measure against.
  TwoSidedCuePress(widget, nullptr, PressAt(150), left, right, [] { return MakeInputReply(false); });
  EXPECT_EQ(UiApplication::Get().GetTriggeredCues().size(), before);
  Destroy(child), Destroy(left), Destroy(right);
}

TEST_F(WidgetInputHandlersTest, AnInputDelegateAnswersWhatItsFunctionLeftAndUnhandledWhenNothingCanRun) {
  const WidgetPointerEvent press = PressAt(150);
  EXPECT_TRUE(ExecuteInputDelegate(ScriptDelegate{WeakObjectRef(probe), NameValue("HandlePress")}, geometry, press).Handled);
  EXPECT_FALSE(ExecuteInputDelegate(ScriptDelegate{WeakObjectRef(probe), NameValue("IgnorePress")}, geometry, press).Handled)
      << "a function that leaves its reply alone makes the press unhandled";
  // Both functions ran, so the unhandled answer above came from IgnorePress itself and not from a
  // failed lookup.
  EXPECT_EQ(probe->calls, 2);
  struct Case {
    const char* name;
    ScriptDelegate delegate;
  };
  const Case unhandled[] = {{"unbound", ScriptDelegate{}},
                            {"no name", ScriptDelegate{WeakObjectRef(probe), NameValue()}},
                            {"no such function", ScriptDelegate{WeakObjectRef(probe), NameValue("NoSuchHandler")}}};
  for (const Case& c : unhandled) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(IsDefault(ExecuteInputDelegate(c.delegate, geometry, press)));
  }
  // The delegate refers to its object weakly. It can outlive the probe and must then give the
  // default reply instead of calling into a destroyed object.
  const ScriptDelegate dead{WeakObjectRef(probe), NameValue("HandlePress")};
  Destroy(probe);
  CollectDestroyedObjects();
  EXPECT_TRUE(IsDefault(ExecuteInputDelegate(dead, geometry, press))) << "its object is gone";
}

TEST_F(WidgetInputHandlersTest, MovingAReplyTakesTheOptionalValueOnlyWhenSet) {
  InputReplyRecord source = MakeInputReply(true);
  InputReplyRecord destination = MakeInputReply(false);
  // A value the source does not have. The move must empty the destination, since keeping the 7
  // would mix two replies.
  destination.OptionalValue = 7;
  MoveInputReplyRecord(destination, source);
  EXPECT_TRUE(destination.Handled);
  EXPECT_FALSE(destination.OptionalValue.has_value());
  InputReplyRecord set = MakeInputReply(false);
  set.OptionalValue = 5;
  set.Nested.Value = 11;
  MoveInputReplyRecord(destination, set);
  EXPECT_EQ(destination.OptionalValue, 5u);
  EXPECT_EQ(destination.Nested.Value, 11u);
  EXPECT_EQ(set.Nested.Value, 11u) << "the plain value is copied";
  // Moving a reply onto itself must not lose the optional value, as it would if the source were
  // cleared after the copy.
  MoveInputReplyRecord(destination, destination);
  EXPECT_EQ(destination.OptionalValue, 5u);
}

TEST_F(WidgetInputHandlersTest, ANameBoundColourProviderAsksItsFunctionAndGivesTheDefaultOnceItsObjectIsGone) {
  DelegateBinding<LinearColour()> binding;
  BindNamedRecordProvider(binding, probe, NameValue("ProvideColour"));
  ASSERT_TRUE(binding.IsBound());
  EXPECT_EQ(binding.Execute(), (LinearColour{0.25f, 0.5f, 0.75f, 1.0f}));
  DelegateBinding<LinearColour()> missing;
  // Binding to a function that does not exist is allowed; running it gives a default colour.
  BindNamedRecordProvider(missing, probe, NameValue("NoSuchProvider"));
  EXPECT_EQ(missing.Execute(), LinearColour{});
  const DelegateBinding<LinearColour()> copy = binding;  // the clone keeps the cached function
  EXPECT_EQ(copy.Execute(), (LinearColour{0.25f, 0.5f, 0.75f, 1.0f}));
  // One call through the binding and one through its copy; the missing provider added none.
  EXPECT_EQ(probe->calls, 2);
  Destroy(probe);
  CollectDestroyedObjects();
  EXPECT_EQ(binding.Execute(), LinearColour{});
  // A dead object is reported as not bound, so a caller can tell it apart from a provider that
  // returned the default colour.
  EXPECT_FALSE(binding.ExecuteIfBound());
}

// Handlers bound by name, added through AddUniqueDynamicBinding.
TEST_F(WidgetInputHandlersTest, BindingByNameKeepsOneEntryPerHandlerAndFillsADeadOnesPlace) {
  auto make = [](const char* name) { return CreateObject<InputProbe>(nullptr, NameValue(name)); };
  InputProbe *a = make("A"), *b = make("B"), *c = make("C"), *d = make("D");
  NamedBindingList list;
  const NameValue handler = HandlerNameOf(u"InputProbe::IgnorePress");
  for (InputProbe* p : {a, b, c}) AddUniqueDynamicBinding(list, p, handler);
  // An entry is identified by its object and handler name together: a, b and c share one name and
  // still count as three.
  AddUniqueDynamicBinding(list, a, handler);
  EXPECT_EQ(list.Num(), 3) << "a duplicate keeps the count";
  Destroy(b);
  CollectDestroyedObjects();
  // The entry of b is dead by now, so d takes its place at index 1 instead of being appended. The
  // count stays at 3 and c keeps its position.
  AddUniqueDynamicBinding(list, d, handler);
  ASSERT_EQ(list.Num(), 3);
  EXPECT_EQ(list.Entries()[0].object.Get(), a);
  EXPECT_EQ(list.Entries()[1].object.Get(), d);
  EXPECT_EQ(list.Entries()[2].object.Get(), c);
  for (InputProbe* p : {a, c, d}) Destroy(p);
}

TEST(FrameworkContainersTest, TextJoinsMapsAndTheCyclicCounter) {
  DynamicArray<WideText> texts;
  texts.Add(WideText(u"A")), texts.Add(WideText()), texts.Add(WideText(u"B"));
  // An empty text still gets its separators: A, S, nothing, S, B gives ASSB.
  EXPECT_EQ(JoinTexts(texts, WideText(u"S")).View(), u"ASSB");
  EXPECT_EQ(JoinTexts(texts, WideText()).View(), u"AB");
  EXPECT_EQ(JoinTexts(DynamicArray<WideText>(), WideText(u"S")).View(), u"");

  DynamicArray<WideText> copy;
  // Copies three texts and asks for room for two more, hence a capacity of at least 5.
  CopyTextArray(copy, texts.GetData(), texts.Num(), 2, 0);
  EXPECT_EQ(copy.Num(), 3);
  EXPECT_GE(copy.Capacity(), 5);
  EXPECT_EQ(copy[2].View(), u"B");
  // Copying nothing with no extra room also releases the storage the array held.
  CopyTextArray(copy, nullptr, 0, 0, 0);
  EXPECT_EQ(copy.Capacity(), 0);

  // The counter is the process's: a limit below it restarts it.
  EXPECT_EQ(NextCyclicIndex(-1), 0);
  std::vector<int32_t> seen;
  // The limit is inclusive: with 2 the counter passes through 0, 1 and 2 before it wraps.
  for (int i = 0; i < 7; ++i) seen.push_back(NextCyclicIndex(2));
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 0, 1, 2, 0, 1}));

  ByteCellMap cells;
  bool existed = true;
  cells.Add(3, {1, 2}, &existed);
  EXPECT_FALSE(existed);
  // Adding under an existing key overwrites the value and returns the index of that entry, so the
  // count stays at 1.
  const int32_t index = cells.Add(3, {5, 6}, &existed);
  EXPECT_TRUE(existed);
  EXPECT_EQ(cells.Num(), 1);
  EXPECT_EQ(cells[index].value, (FloatCell{5, 6}));
  // Distinct object keys hash apart and compare by entry.
  PointerValueMap values;
  WeakObjectRef first, second;
  // The references are given slot numbers by hand and stand for no real objects; the map needs
  // just two distinct keys.
  first.slotIndex = 1, second.slotIndex = 2;
  values.Add(first, 10), values.Add(second, 20), values.Add(first, 30, &existed);
  EXPECT_TRUE(existed);
  EXPECT_EQ(values.Num(), 2);
  EXPECT_EQ(*values.Find(first), 30u);
  EXPECT_NE(PointerHash(0x10), PointerHash(0x20));
}

}  // namespace
