/*
 * Binds actions and axes through the helper functions, then feeds key events through a real
 * dispatch to see which target methods run. A fixture loads a two-line mapping text and creates
 * the player input, the component and the target afresh for each test. Key events go into the
 * input first, and Frame then dispatches them to a stack holding the single component. One test
 * covers bindings that work and how pausing affects them; the other covers arguments for which a
 * helper must return null and leave the component empty.
 */
#include "game/library/InputBindingHelpers.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/world/InputDispatch.h"
#include "runtime/input/InputMappingStore.h"
#include "runtime/input/PlayerInput.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "tests/support/ScopedInputMappings.h"

namespace {

// Counts its calls so that a test can tell which binding ran and how often. The axis values are
// kept in order, one entry per call.
class HelperBindingTarget : public ObjectBase {
  GW_CLASS(HelperBindingTarget, ObjectBase)

 public:
  void OnJump() { ++jumps; }
  void OnLand() { ++lands; }
  void OnMove(float value) { moves.push_back(value); }
  int jumps = 0;
  int lands = 0;
  std::vector<float> moves;
};

}  // namespace

// OnLand is left out on purpose of the tests: it can be bound through a member pointer but not
// found by name.
GW_DESCRIBE_CLASS(HelperBindingTarget, d) {
  d.Function("OnJump", &HelperBindingTarget::OnJump).Function("OnMove", &HelperBindingTarget::OnMove, {"Value"});
}

namespace {

const NameValue kJump("Jump");
const NameValue kSpace("SpaceBar");
const NameValue kMoveForward("MoveForward");

struct InputBindingHelpersTest : testing::Test {
  const ScopedInputMappings mappings_;
  void SetUp() override {
    GetInputMappings().LoadFromText("[ActionMappings]\nJump=SpaceBar\n[AxisMappings]\nMoveForward=W,1.0\n", "test.ini");
    input = CreateObject<PlayerInput>(GetTemporaryPackage());
    component = CreateObject<InputComponent>(GetTemporaryPackage());
    target = CreateObject<HelperBindingTarget>(GetTemporaryPackage());
  }
  // The three objects are destroyed first and collected afterwards, so none of them reaches the
  // next test.
  void TearDown() override {
    Destroy(input), Destroy(component), Destroy(target);
    CollectDestroyedObjects();
  }
  // Key events must be entered before this call, since one call stands for one whole frame. The
  // stack is rebuilt each time and holds just this component.
  void Frame(bool paused) {
    input->BeginFrame();
    std::vector<InputComponent*> stack{component};
    DispatchInputFrame(stack, *input, GetInputMappings(), paused);
  }
  PlayerInput* input = nullptr;
  InputComponent* component = nullptr;
  HelperBindingTarget* target = nullptr;
};

TEST_F(InputBindingHelpersTest, BindingsConsumeAndStayQuietWhilePaused) {
  InputActionBinding* byName = BindActionByFunctionName(component, kJump, InputEvent::Pressed, target, NameValue("OnJump"));
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(byName->flags, InputBindingFlag::kConsumeInput);
  ASSERT_NE(BindActionToMemberFunction(component, kJump, InputEvent::Released, target, &HelperBindingTarget::OnLand),
            nullptr);
  InputAxisBinding* axis = BindAxisByFunctionName(component, kMoveForward, target, NameValue("OnMove"));
  ASSERT_NE(axis, nullptr);
  EXPECT_EQ(axis->flags, InputBindingFlag::kConsumeInput);
  // Bindings are kept in the order they were made, so index 1 is the release binding added through
  // the member pointer.
  EXPECT_EQ(component->ActionBindings()[1].flags, InputBindingFlag::kConsumeInput);

  // The paused round comes first: a press and a release that must reach nobody. The same two
  // events unpaused then give one jump and one landing, so the totals of 1 also show that paused
  // events are not delivered late.
  for (bool paused : {true, false}) {
    ASSERT_TRUE(input->InputKey(kSpace, InputEvent::Pressed));
    Frame(paused);
    ASSERT_TRUE(input->InputKey(kSpace, InputEvent::Released));
    Frame(paused);
  }
  EXPECT_EQ(target->jumps, 1) << "the helpers' bindings do not run while paused";
  EXPECT_EQ(target->lands, 1);
  // The axis runs once in each of the two unpaused frames, although its key is never pressed, and
  // passes 0 both times. The paused frames add no entry.
  EXPECT_EQ(target->moves, (std::vector<float>{0.0f, 0.0f}));
}

TEST_F(InputBindingHelpersTest, NothingIsBoundWithoutAComponentAnObjectOrAKnownFunction) {
  EXPECT_EQ(BindActionByFunctionName(nullptr, kJump, InputEvent::Pressed, target, NameValue("OnJump")), nullptr);
  EXPECT_EQ(BindAxisByFunctionName(nullptr, kMoveForward, target, NameValue("OnMove")), nullptr);
  EXPECT_EQ(BindActionToMemberFunctionB<HelperBindingTarget>(nullptr, kJump, InputEvent::Pressed, target,
                                                             &HelperBindingTarget::OnLand),
            nullptr);
  EXPECT_EQ(BindActionToMemberFunction<HelperBindingTarget>(component, kJump, InputEvent::Pressed, nullptr,
                                                            &HelperBindingTarget::OnLand),
            nullptr);
  EXPECT_EQ(BindActionByFunctionName(component, kJump, InputEvent::Pressed, target, NameValue("OnLand")), nullptr)
      << "not a reflected function";
  // A refused call must not leave a half-made binding behind; this covers the two calls above that
  // were given a real component.
  EXPECT_FALSE(component->HasBindings());
}

}  // namespace
