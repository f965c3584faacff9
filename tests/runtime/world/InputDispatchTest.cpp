// Key state, mappings and dispatch through a stack of input components, without a world.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/world/InputComponent.h"
#include "runtime/world/InputDispatch.h"
#include "runtime/input/InputMappingStore.h"
#include "runtime/input/PlayerInput.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedDataFolder.h"
#include "tests/support/ScopedInputMappings.h"

namespace {

constexpr const char* kMappings =
    "[ActionMappings]\n"
    "Jump=SpaceBar\n"
    "Jump=GamepadFaceBottom\n"
    "Fire=LeftMouseButton\n"
    "[AxisMappings]\n"
    "MoveForward=W,1.0\n"
    "MoveForward=S,-1.0\n"
    "MoveForward=GamepadLeftY\n"
    "Turn=MouseX,2.0\n"
    "MoveBack=S,1.0\n";

const NameValue kJump("Jump");
const NameValue kSpace("SpaceBar");
const NameValue kMoveForward("MoveForward");

class InputStack : public ::testing::Test {
 protected:
  void SetUp() override {
    GetInputMappings().LoadFromText(kMappings, "test.ini");
    input_ = CreateObject<PlayerInput>(GetTemporaryPackage());
  }
  void TearDown() override {
    for (ObjectBase* object : made_) Destroy(object);
    Destroy(input_);
    CollectDestroyedObjects();
  }

  // A component of the stack; the stack is kept highest priority first by the caller's order.
  InputComponent* Push(int32_t priority) {
    auto* component = CreateObject<InputComponent>(GetTemporaryPackage());
    component->priority = priority;
    made_.push_back(component);
    stack_.push_back(component);
    return component;
  }
  void Frame(bool paused = false) {
    input_->BeginFrame();
    DispatchInputFrame(stack_, *input_, GetInputMappings(), paused);
  }
  void Press(NameValue key) { ASSERT_TRUE(input_->InputKey(key, InputEvent::Pressed)); }
  void Release(NameValue key) { ASSERT_TRUE(input_->InputKey(key, InputEvent::Released)); }

  const ScopedInputMappings mappings_;  // made before SetUp loads the test's own
  PlayerInput* input_ = nullptr;
  std::vector<InputComponent*> stack_;
  std::vector<ObjectBase*> made_;
};

TEST_F(InputStack, PressedLastsOneFrameHeldLastsUntilReleaseAndConsumeClearsPressed) {
  Press(kSpace);
  EXPECT_FALSE(input_->IsPressed(kSpace)) << "waiting input counts from the next frame";
  Frame();
  EXPECT_TRUE(input_->IsPressed(kSpace));
  EXPECT_TRUE(input_->IsHeld(kSpace));
  input_->ConsumeKey(kSpace);
  EXPECT_FALSE(input_->IsPressed(kSpace));
  EXPECT_TRUE(input_->IsHeld(kSpace)) << "consuming does not lift the key";
  Frame();
  EXPECT_FALSE(input_->IsPressed(kSpace));
  EXPECT_TRUE(input_->IsHeld(kSpace));
  Release(kSpace);
  Frame();
  EXPECT_TRUE(input_->IsReleased(kSpace));
  EXPECT_FALSE(input_->IsHeld(kSpace));
  // A press and a release within one frame: pressed that frame, not held after.
  Press(kSpace);
  Release(kSpace);
  Frame();
  EXPECT_TRUE(input_->IsPressed(kSpace));
  EXPECT_FALSE(input_->IsHeld(kSpace));
}

TEST_F(InputStack, ARepeatedPressWhileDownIsNotANewPress) {
  Press(kSpace);
  Frame();
  Press(kSpace);
  Frame();
  EXPECT_FALSE(input_->IsPressed(kSpace));
  EXPECT_TRUE(input_->GetFrameEvents().empty());
}

TEST_F(InputStack, KeyEventsAndAxisValuesOfTheWrongKindOrUnknownKeysAreRefused) {
  EXPECT_FALSE(input_->InputKey(NameValue("NoSuchKey"), InputEvent::Pressed));
  EXPECT_FALSE(input_->InputKey(NameValue("MouseX"), InputEvent::Pressed));
  EXPECT_FALSE(input_->InputAxis(kSpace, 1.0f));
  EXPECT_TRUE(input_->InputKey(NameValue("spacebar"), InputEvent::Pressed)) << "names compare without case";
}

TEST_F(InputStack, AConsumingBindingOfAHigherPriorityStopsTheLowerOnes) {
  std::vector<std::string> calls;
  InputComponent* high = Push(10);
  InputComponent* low = Push(0);
  high->BindAction(kJump, InputEvent::Pressed, [&] { calls.push_back("high"); });
  low->BindAction(kJump, InputEvent::Pressed, [&] { calls.push_back("low"); });
  Press(NameValue("GamepadFaceBottom"));
  Frame();
  EXPECT_EQ(calls, std::vector<std::string>{"high"});

  // Without the consume bit the event goes on down.
  high->ActionBindings()[0].flags &= ~InputBindingFlag::kConsumeInput;
  calls.clear();
  Press(kSpace);
  Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"high", "low"}));

  // A blocking component stops everything below it even without a consuming binding.
  high->blockInput = true;
  calls.clear();
  Release(kSpace);
  low->BindAction(kJump, InputEvent::Released, [&] { calls.push_back("low release"); });
  Frame();
  EXPECT_TRUE(calls.empty());
}

TEST_F(InputStack, PressAndReleaseBindingsFireOnTheirOwnEventAndAKeyNameBindsDirectly) {
  std::vector<std::string> calls;
  InputComponent* component = Push(0);
  component->BindAction(kJump, InputEvent::Pressed, [&] { calls.push_back("press"); });
  component->BindAction(kJump, InputEvent::Released, [&] { calls.push_back("release"); });
  component->BindAction(NameValue("E"), InputEvent::Pressed, [&] { calls.push_back("E"); });
  Press(kSpace);
  Press(NameValue("E"));
  Frame();
  Frame();
  Release(kSpace);
  Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"press", "E", "release"}));
}

TEST_F(InputStack, WhilePausedOnlyBindingsThatRunWhilePausedFire) {
  int normal = 0, whilePaused = 0;
  float axisWhilePaused = -1.0f;
  InputComponent* component = Push(0);
  InputActionBinding* a = component->BindAction(kJump, InputEvent::Pressed, [&] { ++normal; });
  a->flags &= ~InputBindingFlag::kConsumeInput;
  InputActionBinding* b = component->BindAction(kJump, InputEvent::Pressed, [&] { ++whilePaused; });
  b->flags |= InputBindingFlag::kExecuteWhenPaused;
  component->BindAxis(kMoveForward);
  Press(kSpace);
  Press(NameValue("W"));
  Frame(true);
  axisWhilePaused = component->GetAxisValue(kMoveForward);
  EXPECT_EQ(normal, 0);
  EXPECT_EQ(whilePaused, 1);
  EXPECT_EQ(axisWhilePaused, 0.0f);
}

TEST_F(InputStack, AxisValuesSumTheirKeysEveryFrameAndReadZeroWhenUnbound) {
  std::vector<float> seen;
  InputComponent* component = Push(0);
  component->BindAxis(kMoveForward, [&](float v) { seen.push_back(v); });
  EXPECT_EQ(component->GetAxisValue(NameValue("Turn")), 0.0f);
  Frame();
  Press(NameValue("W"));
  ASSERT_TRUE(input_->InputAxis(NameValue("GamepadLeftY"), 0.25f));
  Frame();
  Frame();  // held keys and sticks keep their value
  Press(NameValue("S"));
  Frame();
  EXPECT_EQ(seen, (std::vector<float>{0.0f, 1.25f, 1.25f, 0.25f}));
  EXPECT_EQ(component->GetAxisValue(kMoveForward), 0.25f);

  // Mouse movement is per frame: its value is gone on the next frame.
  component->BindAxis(NameValue("Turn"));
  ASSERT_TRUE(input_->InputAxis(NameValue("MouseX"), 3.0f));
  Frame();
  EXPECT_EQ(component->GetAxisValue(NameValue("Turn")), 6.0f);
  Frame();
  EXPECT_EQ(component->GetAxisValue(NameValue("Turn")), 0.0f);
}

TEST_F(InputStack, AConsumingAxisBindingTakesItsKeysFromLowerComponents) {
  InputComponent* high = Push(5);
  InputComponent* low = Push(0);
  high->BindAxis(kMoveForward);
  low->BindAxis(kMoveForward);
  low->BindAxis(NameValue("Turn"));
  Press(NameValue("W"));
  ASSERT_TRUE(input_->InputAxis(NameValue("MouseX"), 1.0f));
  Frame();
  EXPECT_EQ(high->GetAxisValue(kMoveForward), 1.0f);
  EXPECT_EQ(low->GetAxisValue(kMoveForward), 0.0f);
  EXPECT_EQ(low->GetAxisValue(NameValue("Turn")), 2.0f);

  // Two axes of one component sharing a key both read it; the component below still reads none.
  high->BindAxis(NameValue("MoveBack"));
  Release(NameValue("W"));
  Press(NameValue("S"));
  Frame();
  EXPECT_EQ(high->GetAxisValue(kMoveForward), -1.0f);
  EXPECT_EQ(high->GetAxisValue(NameValue("MoveBack")), 1.0f);
  EXPECT_EQ(low->GetAxisValue(kMoveForward), 0.0f);
}

class BindingTarget : public ObjectBase {
  GW_CLASS(BindingTarget, ObjectBase)

 public:
  void OnJump() { ++jumps; }
  void OnMove(float value) { moves.push_back(value); }
  int jumps = 0;
  std::vector<float> moves;
};

}  // namespace

GW_DESCRIBE_CLASS(BindingTarget, d) { d.Function("OnJump", &BindingTarget::OnJump).Function("OnMove", &BindingTarget::OnMove, {"Value"}); }

namespace {

TEST_F(InputStack, BindingsByFunctionNameCallTheObjectAndAreDroppedOnceItIsGone) {
  auto* target = CreateObject<BindingTarget>(GetTemporaryPackage());
  int lambdaCalls = 0;
  auto* owner = CreateObject<BindingTarget>(GetTemporaryPackage());
  InputComponent* component = Push(0);
  ASSERT_NE(component->BindActionByFunctionName(kJump, InputEvent::Pressed, target, NameValue("OnJump")), nullptr);
  ASSERT_NE(component->BindAxisByFunctionName(kMoveForward, target, NameValue("OnMove")), nullptr);
  component->BindActionForObject(kJump, InputEvent::Released, owner, [&] { ++lambdaCalls; });
  Press(kSpace);
  Frame();
  EXPECT_EQ(target->jumps, 1);
  EXPECT_EQ(target->moves, std::vector<float>{0.0f});

  Destroy(target);
  Destroy(owner);
  Release(kSpace);
  Frame();  // marked for destruction: already skipped
  EXPECT_EQ(lambdaCalls, 0);
  EXPECT_TRUE(component->ActionBindings().empty());
  EXPECT_TRUE(component->AxisBindings().empty());
  CollectDestroyedObjects();
  Press(kSpace);
  Frame();  // freed: nothing left to call
}

TEST_F(InputStack, UnknownNamesInABindingOrTheMappingsAreReportedOnceAndIgnored) {
  LogCapture log;
  InputComponent* component = Push(0);
  EXPECT_EQ(component->BindAction(NameValue("Jupm"), InputEvent::Pressed, [] {}), nullptr);
  EXPECT_EQ(component->BindAction(NameValue("Jupm"), InputEvent::Released, [] {}), nullptr);
  EXPECT_EQ(component->BindAxis(NameValue("MoveSideways")), nullptr);
  EXPECT_EQ(component->BindAxis(kSpace), nullptr) << "a button is not an axis";
  EXPECT_EQ(log.CountWarnings("\"Jupm\" is not known"), 1);
  EXPECT_EQ(log.CountWarnings("\"MoveSideways\" is not known"), 1);
  auto* target = CreateObject<BindingTarget>(GetTemporaryPackage());
  made_.push_back(target);
  EXPECT_EQ(component->BindActionByFunctionName(kJump, InputEvent::Pressed, target, NameValue("OnJupm")), nullptr);
  EXPECT_EQ(component->BindAxisByFunctionName(kMoveForward, target, NameValue("OnJupm")), nullptr);
  EXPECT_EQ(log.CountWarnings("function \"OnJupm\" is not known"), 1);
  EXPECT_FALSE(component->HasBindings());

  GetInputMappings().LoadFromText(
      "[ActionMappings]\nJump=SpaceBar\nJump=SpaceBaz\nJump=SpaceBaz\n[AxisMappings]\nTurn=MouseX,fast\nTurn=MouseY\n",
      "mapping.ini");
  EXPECT_EQ(log.CountWarnings("mapping.ini:3: key \"SpaceBaz\" is not known"), 1);
  EXPECT_EQ(log.CountWarnings("mapping.ini:6: scale \"fast\""), 1);
  std::vector<NameValue> keys;
  GetInputMappings().CollectActionKeys(kJump, keys);
  EXPECT_EQ(keys, std::vector<NameValue>{kSpace});
  std::vector<AxisKeyMapping> axisKeys;
  GetInputMappings().CollectAxisKeys(NameValue("Turn"), axisKeys);
  ASSERT_EQ(axisKeys.size(), 1u);
  EXPECT_EQ(axisKeys[0].key, NameValue("MouseY"));
}

TEST_F(InputStack, AnAxisScaleThatIsNotAFiniteNumberIsRefusedAsOutOfRangeOnesAre) {
  for (const char* scale : {"nan", "-nan", "inf", "-inf", "infinity", "1e400", "-1e400"}) {
    LogCapture log;
    GetInputMappings().LoadFromText(std::string("[AxisMappings]\nTurn=MouseX,") + scale + "\nTurn=MouseY\n", "m.ini");
    EXPECT_EQ(log.CountWarnings(std::string("m.ini:2: scale \"") + scale + "\" is not a finite number"), 1) << scale;
    std::vector<AxisKeyMapping> axisKeys;
    GetInputMappings().CollectAxisKeys(NameValue("Turn"), axisKeys);
    ASSERT_EQ(axisKeys.size(), 1u) << scale;
    EXPECT_EQ(axisKeys[0].key, NameValue("MouseY")) << scale;
  }
}

TEST_F(InputStack, AddingAMappingTwiceGivesTheSameMappings) {
  InputMappingStore& store = GetInputMappings();
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_TRUE(store.AddActionMapping(kJump, NameValue("Enter")));
    EXPECT_TRUE(store.AddAxisMapping(kMoveForward, NameValue("Up"), 0.5f));
  }
  std::vector<NameValue> keys;
  store.CollectActionKeys(kJump, keys);
  EXPECT_EQ(keys.size(), 3u);
  EXPECT_EQ(store.ActionsOfKey(NameValue("Enter")), std::vector<NameValue>{kJump});
  store.RemoveActionMapping(kJump, NameValue("Enter"));
  EXPECT_TRUE(store.ActionsOfKey(NameValue("Enter")).empty());
}

// A restore gives the saved mappings back and steps the generation past both stores': later
// mappings loaded in as many steps as the ones an index was built from still rebuild it.
TEST_F(InputStack, RestoredMappingsAreTheSavedOnesAndTheBindingsIndexIsBuiltAgain) {
  const InputMappingStore saved = GetInputMappings();
  int32_t jumps = 0;
  Push(0)->BindAction(kJump, InputEvent::Pressed, [&jumps] { ++jumps; });
  auto tap = [this](const char* key) {
    Press(NameValue(key));
    Frame();
    Release(NameValue(key));
    Frame();
  };
  GetInputMappings().LoadFromText("[ActionMappings]\nJump=J\n", "a.ini");
  tap("J");
  ASSERT_EQ(jumps, 1);
  GetInputMappings().RestoreFrom(saved);
  tap("J");
  EXPECT_EQ(jumps, 1) << "J is not mapped in the saved store";
  tap("SpaceBar");
  EXPECT_EQ(jumps, 2);
  GetInputMappings().LoadFromText("[ActionMappings]\nJump=K\n", "b.ini");  // as many steps as a.ini
  tap("K");
  EXPECT_EQ(jumps, 3);
  tap("J");
  EXPECT_EQ(jumps, 3);

  // A store saved before its file was read reads the file again on first use.
  ScopedDataFolder folder;
  folder.Write("config/input.ini", "[ActionMappings]\nJump=Q\n");
  const InputMappingStore unread;
  InputMappingStore store;
  store.LoadFromText("[ActionMappings]\nJump=J\n", "c.ini");
  store.RestoreFrom(unread);
  store.EnsureLoaded();
  std::vector<NameValue> keys;
  store.CollectActionKeys(kJump, keys);
  EXPECT_EQ(keys, std::vector<NameValue>{NameValue("Q")});
}

TEST_F(InputStack, HandlersThatChangeBindingsDuringDispatchAreSafe) {
  int later = 0;
  InputComponent* component = Push(0);
  InputActionBinding* first = component->BindAction(kJump, InputEvent::Pressed, [&] {
    for (int i = 0; i < 64; ++i) component->BindAction(kJump, InputEvent::Pressed, [&] { ++later; });
  });
  first->flags = 0;
  Press(kSpace);
  Frame();
  EXPECT_EQ(later, 0) << "bindings added during the frame wait for the next event";
  Release(kSpace);
  Press(kSpace);
  Frame();
  EXPECT_EQ(later, 64);
}

}  // namespace

// Handlers that remove bindings, their own among them, while the dispatch walks them: a removed
// binding is never called again, the running handler keeps its state to the end (a large capture
// lives on the heap, so a handler freed under its own call is a fault the address checker sees),
// and what was added comes with the next event.
TEST_F(InputStack, BindingsAddedAndRemovedDuringDispatch) {
  std::vector<std::string> calls;
  const std::string tag(64, 'x');  // too large for the callable's inline buffer
  InputComponent* top = Push(10);
  InputComponent* below = Push(0);
  InputActionBinding* first = top->BindAction(kJump, InputEvent::Pressed, [&, tag] {
    top->RemoveActionBindings(kJump);  // this binding and the next one of the component
    below->RemoveActionBindings(NameValue("Fire"));
    top->BindAction(kJump, InputEvent::Pressed, [&] { calls.push_back("added"); })->flags = 0;
    calls.push_back("first " + std::to_string(tag.size()));
  });
  first->flags = 0;
  top->BindAction(kJump, InputEvent::Pressed, [&] { calls.push_back("removed"); })->flags = 0;
  below->BindAction(kJump, InputEvent::Pressed, [&, tag] {
    below->ClearBindings();
    calls.push_back("below " + std::to_string(tag.size()));
  });
  below->BindAction(NameValue("Fire"), InputEvent::Pressed, [&] { calls.push_back("fire"); });
  below->BindAxis(kMoveForward, [&, tag](float) {
    below->ClearBindings();
    calls.push_back("axis " + std::to_string(tag.size()));
  });
  Press(kSpace);
  Press(NameValue("LeftMouseButton"));
  Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"first 64", "below 64"}))
      << "a removed binding is not called, not even later in the same frame";
  EXPECT_EQ(top->ActionBindings().size(), 1u) << "the removed bindings left when the walk ended";
  EXPECT_FALSE(below->HasBindings());

  calls.clear();
  Release(kSpace);
  Press(kSpace);
  Frame();
  EXPECT_EQ(calls, std::vector<std::string>{"added"});

  // An object's bindings dropped by a handler of the same event, and a component cleared and
  // refilled inside one walk.
  auto* target = CreateObject<BindingTarget>(GetTemporaryPackage());
  made_.push_back(target);
  calls.clear();
  top->ClearBindings();
  top->BindAction(kJump, InputEvent::Released, [&] {
    top->RemoveBindingsOfObject(target);
    top->ClearBindings();
    top->BindAction(kJump, InputEvent::Released, [&] { calls.push_back("refilled"); });
    calls.push_back("clears");
  })->flags = 0;
  top->BindActionForObject(kJump, InputEvent::Released, target, [&] { calls.push_back("object"); });
  Release(kSpace);
  Frame();
  EXPECT_EQ(calls, std::vector<std::string>{"clears"});
  Press(kSpace);
  Release(kSpace);
  Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"clears", "refilled"}));
}

namespace {

// An event goes only to the components that bind its key, yet in stack order and past the ones
// that bind other keys only as long as none of those blocks; each step changes the stack's
// components between frames or while the event goes down, then presses Jump.
TEST_F(InputStack, AnEventFollowsTheStackAsItsComponentsChangeBetweenAndDuringEvents) {
  std::vector<std::string> calls;
  InputComponent* a = Push(4);
  InputComponent* b = Push(3);  // binds Fire only
  InputComponent* c = Push(2);
  InputComponent* d = Push(1);
  InputComponent* e = Push(0);
  std::function<void()> duringA;
  a->BindAction(kJump, InputEvent::Pressed, [&] {
    calls.push_back("a");
    if (duringA) duringA();
  })->flags = 0;
  b->BindAction(NameValue("Fire"), InputEvent::Pressed, [&] { calls.push_back("b"); });
  for (const auto& [component, name] : {std::pair{c, "c"}, std::pair{d, "d"}, std::pair{e, "e"}})
    component->BindAction(kJump, InputEvent::Pressed, [&calls, name = std::string(name)] { calls.push_back(name); })
        ->flags = 0;
  struct Step {
    const char* what;
    std::function<void()> before;
    std::function<void()> during;  // run by a's handler
    std::vector<std::string> calls;
  };
  const Step steps[] = {
      {"as made", {}, {}, {"a", "c", "d", "e"}},
      {"b blocks", [&] { b->blockInput = true; }, {}, {"a"}},
      {"b blocks from a's handler", [&] { b->blockInput = false; }, [&] { b->blockInput = true; }, {"a"}},
      {"c destroyed", [&] { b->blockInput = false; Destroy(c); }, {}, {"a", "d", "e"}},
      {"d destroyed by a's handler", {}, [&] { Destroy(d); }, {"a", "e"}},
      {"e's binding removed by a's handler, new ones added (another key's first)",
       {},
       [&] {
         e->RemoveActionBindings(kJump);
         e->BindAction(NameValue("Fire"), InputEvent::Pressed, [&] { calls.push_back("e fire"); });
         e->BindAction(kJump, InputEvent::Pressed, [&] { calls.push_back("e again"); });
       },
       {"a", "e again"}},
      {"a's binding consumes", [&] { a->ActionBindings()[0].flags = InputBindingFlag::kConsumeInput; }, {}, {"a"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.before) step.before();
    duringA = step.during;
    calls.clear();
    Press(kSpace);
    Frame();
    EXPECT_EQ(calls, step.calls);
    Release(kSpace);
    Frame();
  }
}

// A handler that maps a new key reaches the bindings with the next event of the same frame, and
// stacks dispatched in turn on one thread (more of them than are kept indexed) each reach only
// their own bindings.
TEST_F(InputStack, NewMappingsAndOtherStacksAreSeenAtTheNextEvent) {
  std::vector<std::string> calls;
  InputComponent* top = Push(1);
  InputComponent* below = Push(0);
  top->BindAction(NameValue("Fire"), InputEvent::Pressed, [&] {  // consumes
    calls.push_back("fire");
    GetInputMappings().AddActionMapping(kJump, NameValue("J"));
  });
  below->BindAction(kJump, InputEvent::Pressed, [&] { calls.push_back("jump"); });
  Press(NameValue("LeftMouseButton"));
  Press(NameValue("J"));
  Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"fire", "jump"}));

  std::vector<std::vector<InputComponent*>> stacks;
  for (int s = 0; s < 6; ++s) {
    InputComponent* component = Push(0);
    component->BindAction(kJump, InputEvent::Pressed, [&calls, s] { calls.push_back(std::to_string(s)); });
    stacks.push_back({component});
  }
  for (int round = 0; round < 2; ++round) {
    for (int s = 0; s < 6; ++s) {
      calls.clear();
      Press(kSpace);
      input_->BeginFrame();
      DispatchInputFrame(stacks[s], *input_, GetInputMappings(), false);
      EXPECT_EQ(calls, std::vector<std::string>{std::to_string(s)}) << "round " << round;
      Release(kSpace);
      input_->BeginFrame();
    }
  }
}

TEST_F(InputStack, ADelegateEntryReadsItsAxisByNameWithoutAHandler) {
  InputComponent* component = Push(0);
  InputAxisBinding* entry = component->AddDelegateEntry(kMoveForward);
  ASSERT_NE(entry, nullptr);
  EXPECT_FALSE(static_cast<bool>(entry->handler));
  EXPECT_EQ(component->AddDelegateEntry(NameValue()), nullptr);  // a none name is refused
  Press(NameValue("W"));
  Frame();
  EXPECT_EQ(component->GetAxisValue(kMoveForward), 1.0f);
}

}  // namespace

namespace {

std::string Seen(const char* who, float value) { return std::string(who) + " " + std::to_string(value); }

// The axis pass down a stack of three, W held and the left stick at 0.25 (MoveForward 1.25): the
// middle binding consumes, so the lowest reads 0. Each step changes something from the top
// component's handler, which runs first, in the first frame only (or pauses both frames); what
// the two below are given is checked in that frame and in the next.
TEST_F(InputStack, TheAxisPassFollowsChangesMadeByItsHandlersWithinTheFrame) {
  std::vector<std::string> calls;
  struct Parts {
    InputComponent* mid;
    InputComponent* low;
    InputAxisBinding* midAxis;
    ObjectBase* owner;
  };
  struct Step {
    const char* what;
    bool paused;
    std::function<void(Parts&)> during;
    std::vector<std::string> first;
    std::vector<std::string> next;
  };
  const auto note = [&calls](const char* who) { return [&calls, who](float value) { calls.push_back(Seen(who, value)); }; };
  const std::vector<std::string> asMade{Seen("mid", 1.25f), Seen("low", 0.0f)};
  const Step steps[] = {
      {"as made", false, {}, asMade, asMade},
      {"paused: the middle binding does not run, so it takes no keys", true, {}, {Seen("low", 1.25f)}, {Seen("low", 1.25f)}},
      {"the middle binding stops consuming (its flags changed in place)", false,
       [](Parts& p) { p.midAxis->flags &= ~InputBindingFlag::kConsumeInput; },
       {Seen("mid", 1.25f), Seen("low", 1.25f)}, {Seen("mid", 1.25f), Seen("low", 1.25f)}},
      {"the middle binding's object destroyed: dropped, its keys still taken in that frame", false,
       [](Parts& p) { Destroy(p.owner); }, {Seen("low", 0.0f)}, {Seen("low", 1.25f)}},
      {"the middle bindings cleared and one added below", false,
       [&](Parts& p) {
         p.mid->ClearBindings();
         p.low->BindAxis(kMoveForward, note("added"));
       },
       {Seen("low", 1.25f), Seen("added", 1.25f)}, {Seen("low", 1.25f), Seen("added", 1.25f)}},
      {"a key mapped to the axis", false,
       [](Parts&) { GetInputMappings().AddAxisMapping(kMoveForward, NameValue("GamepadLeftX"), 2.0f); },
       {Seen("mid", 2.25f), Seen("low", 0.0f)}, {Seen("mid", 2.25f), Seen("low", 0.0f)}},
      {"the middle component destroyed", false, [](Parts& p) { Destroy(p.mid); }, {Seen("low", 1.25f)},
       {Seen("low", 1.25f)}},
      {"the middle component blocks", false, [](Parts& p) { p.mid->blockInput = true; }, {Seen("mid", 1.25f)},
       {Seen("mid", 1.25f)}},
      {"the key values flushed", false, [this](Parts&) { input_->FlushAll(); }, {Seen("mid", 0.0f), Seen("low", 0.0f)},
       {Seen("mid", 0.0f), Seen("low", 0.0f)}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    GetInputMappings().LoadFromText(kMappings, "test.ini");
    input_->FlushAll();
    stack_.clear();
    InputComponent* top = Push(2);
    Parts parts{Push(1), Push(0), nullptr, CreateObject<BindingTarget>(GetTemporaryPackage())};
    made_.push_back(parts.owner);
    std::function<void(Parts&)> during = step.during;
    top->BindAxis(NameValue("Turn"), [&](float) {
      if (!during) return;
      const auto once = std::move(during);
      during = {};
      once(parts);
    });
    parts.midAxis = parts.mid->BindAxisForObject(kMoveForward, parts.owner, note("mid"));
    parts.low->BindAxis(kMoveForward, note("low"))->flags |= InputBindingFlag::kExecuteWhenPaused;
    Press(NameValue("W"));
    ASSERT_TRUE(input_->InputAxis(NameValue("GamepadLeftY"), 0.25f));
    ASSERT_TRUE(input_->InputAxis(NameValue("GamepadLeftX"), 0.5f));  // unmapped until a step maps it
    calls.clear();
    Frame(step.paused);
    EXPECT_EQ(calls, step.first) << "first frame";
    calls.clear();
    Frame(step.paused);
    EXPECT_EQ(calls, step.next) << "next frame";
  }
}

}  // namespace

namespace {

// A binding that rests at zero is given its first 0 and then not called until its value moves;
// others are called every frame. The same holds where the pass goes without its plan (a handler
// above adds a binding every frame).
TEST_F(InputStack, AnAxisThatRestsAtZeroIsCalledOnceAtRestThenOnlyWhenItMoves) {
  for (const bool planLeft : {false, true}) {
    SCOPED_TRACE(planLeft ? "plan left every frame" : "by the plan");
    stack_.clear();
    InputComponent* top = Push(1);
    InputComponent* below = Push(0);
    if (planLeft) top->BindAxis(NameValue("Turn"), [top](float) { top->BindAxis(NameValue("Turn")); });
    std::vector<float> resting, every;
    below->BindAxis(kMoveForward, [&](float v) { resting.push_back(v); })->flags |= InputBindingFlag::kRestsAtZero;
    below->BindAxis(NameValue("MoveBack"), [&](float v) { every.push_back(v); })->flags = 0;
    for (const char event : {' ', ' ', 'p', ' ', 'r', ' '}) {  // S pressed, held, released
      if (event == 'p') Press(NameValue("S"));
      if (event == 'r') Release(NameValue("S"));
      Frame();
    }
    EXPECT_EQ(resting, (std::vector<float>{0.0f, -1.0f, -1.0f, 0.0f}));
    EXPECT_EQ(every, (std::vector<float>{0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(below->GetAxisValue(kMoveForward), 0.0f);
  }
}

}  // namespace
