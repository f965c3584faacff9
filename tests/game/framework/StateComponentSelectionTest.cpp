// The state component's per-frame update: who sees it selected, and the pointer that rests on it.
#include <gtest/gtest.h>

#include "game/central/LocalPlayerControl.h"
#include "game/central/ProgramContext.h"
#include "game/characters/CharacterMotionComponent.h"
#include "game/characters/PlayerCharacterPlain.h"
#include "game/framework/ActorStateComponent.h"
#include "runtime/input/PlayerInput.h"
#include "runtime/modules/ModuleRegistry.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/ui/WorldWidgetPart.h"
#include "tests/support/LocalControlWorld.h"

namespace {

// A state component whose own selection test answers as told, and that counts its second switch.
class TestStateComponent : public ActorStateComponent {
  GW_CLASS(TestStateComponent, ActorStateComponent)

 public:
  // Returned by SelectionTest, so a test can make the component pass or fail at will between two
  // updates.
  bool answer = true;
  int switchedOn = 0;
  int switchedOff = 0;
  bool SelectionTest() const override { return answer; }
  // Counts each direction apart and does nothing else, which lets a test tell one notification per
  // change from one per frame.
  void SetStateB(bool on) override { ++(on ? switchedOn : switchedOff); }
};

// The component is the actor's root, so the location given at spawning is also the place of the
// component.
class TestStateActor : public Actor {
  GW_CLASS(TestStateActor, Actor)

 public:
  TestStateActor() {
    Component = CreateDefaultSubobject<TestStateComponent>(NameValue("StateComponent"));
    AssignRootComponent(Component);
  }
  TestStateComponent* Component = nullptr;  // owned sub-object
};

}  // namespace

GW_DESCRIBE_CLASS(TestStateComponent, d) { (void)d; }
GW_DESCRIBE_CLASS(TestStateActor, d) { (void)d; }

namespace {

struct StateComponentSelectionTest : testing::Test {
  LocalControlWorld w;
  PlayerCharacterPlain* player = nullptr;

  // The player is spawned and possessed before play begins, so the control already has its
  // character when the first update runs.
  StateComponentSelectionTest() {
    player = w.test.SpawnAt<PlayerCharacterPlain>(Vector3{0.0f, 0.0f, 100.0f});
    w.control->Possess(player);
    w.BeginPlay();
  }
  // A component the player's character overlaps: reachable, owned by the player's character.
  TestStateComponent* Overlapped(const Vector3& at) {
    auto* actor = w.test.SpawnAt<TestStateActor>(at);
    TestStateComponent* component = actor->Component;
    // The overlap is reported by a direct call, so no physics step is needed and the distance
    // between player and actor does not matter to it.
    component->HandleOverlapStart(component, player, nullptr);
    return component;
  }
  int32_t Events(const ScriptEvent<void()>& event, const ObjectBase* object) {
    return GetScriptEventLog(object).Count(event.Name(), object);
  }
};

TEST_F(StateComponentSelectionTest, TheSelectionRulesOfTheUpdate) {
  auto* component = Overlapped(Vector3{300.0f, 0.0f, 100.0f});
  // The second component exists to be the character's current one in the rows where the tested
  // component is not.
  auto* other = Overlapped(Vector3{300.0f, 200.0f, 100.0f});
  auto* motion = CastObject<CharacterMotionComponent>(player->GetCharacterMovement());
  ASSERT_NE(motion, nullptr);
  struct Case {
    const char* what;
    bool reachable, test, marked, active, busy, blocked, hidden, ownerOnly, current;
    bool selected;
  };
  // In these rows a component needs its mark plus one of two grounds: reachable with its own test
  // passed, or active with the character not busy. A blocking motion or a hidden character
  // overrules both. It must also be the current component, unless it is owner-only: the last row
  // is selected although the other component is current.
  const Case cases[] = {
      {"reachable, passes its test, marked, current", true, true, true, false, false, false, false, false, true, true},
      {"not marked", true, true, false, false, false, false, false, false, true, false},
      {"its own test fails", true, false, true, false, false, false, false, false, true, false},
      {"not reachable", false, true, true, false, false, false, false, false, true, false},
      {"active and marked, though its test fails", false, false, true, true, false, false, false, false, true, true},
      {"active and marked, but the character is busy", false, false, true, true, true, false, false, false, true, false},
      {"active but not marked", false, false, false, true, false, false, false, false, true, false},
      {"the character's motion blocks it", true, true, true, true, false, true, false, false, true, false},
      {"the character is hidden", true, true, true, true, false, false, true, false, true, false},
      {"another component is the character's current one", true, true, true, false, false, false, false, false, false, false},
      {"owner-only: not the current one", true, true, true, false, false, false, false, true, false, true},
  };
  // Each row writes all nine inputs before asking, so no row depends on what an earlier one left
  // behind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    component->Reachable = c.reachable;
    component->answer = c.test;
    component->FlagState = c.marked;
    component->Active = c.active;
    component->OwnerOnly = c.ownerOnly;
    player->InteractionActive = c.busy;
    motion->SurfaceModeActive = c.blocked;
    player->SetHidden(c.hidden);
    player->CurrentStateComponent = c.current ? static_cast<ObjectBase*>(component) : other;
    EXPECT_EQ(component->ShouldBeSelected(), c.selected);
  }
  // The last row's values still stand: reachable, passing, marked and owner-only, which gave true.
  // Clearing the owning character is thus what turns the answer to false.
  component->OwningCharacter = nullptr;
  component->OwnerOnly = true;
  player->SetHidden(false);
  motion->SurfaceModeActive = false;
  EXPECT_FALSE(component->ShouldBeSelected()) << "no owning character";
}

TEST_F(StateComponentSelectionTest, TheUpdateMakesTheBestComponentCurrentAndSwitchesItsSelectionOnce) {
  auto* component = Overlapped(Vector3{300.0f, 0.0f, 100.0f});
  component->SetComponentLabelText(DisplayText(WideText(u"Open")));
  // The test never assigns the current component itself; the update has to choose it before it can
  // select it.
  component->TickComponent(0.1f);
  EXPECT_EQ(player->GetCurrentStateComponent(), component) << "the only nearby entry is the best";
  EXPECT_TRUE(component->Selected);
  EXPECT_TRUE(component->UsableState);
  // Nothing changed since the first update, so the count must stay at 1.
  component->TickComponent(0.1f);
  EXPECT_EQ(component->switchedOn, 1) << "told once, when the selection comes";

  component->FlagState = false;  // its job done: no longer marked
  component->TickComponent(0.1f);
  EXPECT_FALSE(component->Selected);
  EXPECT_EQ(component->switchedOff, 1);
  EXPECT_TRUE(component->UsableState) << "it may still be activated; only the selection follows the mark";
  ASSERT_NE(component->LabelPart.Get(), nullptr);
  EXPECT_TRUE(component->LabelPart->IsHiddenInGame());

  // Marked again it is selected again, until its own test fails.
  component->FlagState = true;
  component->TickComponent(0.1f);
  ASSERT_TRUE(component->Selected);
  component->answer = false;
  // The second loss of selection has another cause than the first, a failed test instead of a
  // cleared mark, and is counted the same way, bringing the count to 2.
  component->TickComponent(0.1f);
  EXPECT_FALSE(component->Selected) << "its own test fails";
  EXPECT_EQ(component->switchedOff, 2);
}

// Loads the prompt module for each test and unloads it afterwards, because the registry is one
// instance for the whole process and a module left loaded would reach later tests.
struct PointerPromptTest : StateComponentSelectionTest {
  TestStateComponent* component = nullptr;
  Vector2 screen;
  PointerPromptTest() {
    ModuleRegistry::Instance().FindOrLoad(NameValue(ActorStateComponent::kPromptModule));
    component = Overlapped(Vector3{400.0f, 0.0f, 100.0f});
    component->PromptEnabled = true;
    component->answer = false;  // the selection stays out of the way
  }
  ~PointerPromptTest() override { ModuleRegistry::Instance().Unload(NameValue(ActorStateComponent::kPromptModule), true); }
  // The prompt radius for the player's character: a share of the viewport height.
  float Radius() {
    int32_t width = 0, height = 0;
    w.control->ScreenSize(width, height);
    return static_cast<float>(height) * ActorStateComponent::kPromptRadiusShare;
  }
  // Projects the owner's location anew and puts the pointer dx pixels to its right, so dx is the
  // distance from the prompt's centre. A failed assertion here leaves this helper only; the
  // calling test goes on.
  void PointAt(float dx) {
    ASSERT_TRUE(w.control->ProjectWorldToScreen(component->GetOwnerActor()->GetLocation(), screen));
    w.control->GetPlayerInput()->SetPointerPosition(screen.x + dx, screen.y);
  }
};

TEST_F(PointerPromptTest, APointerRestingOnTheOwnerHoversItUntilItLeavesTheWiderCircle) {
  PointAt(0.0f);
  component->TickComponent(0.3f);
  EXPECT_FALSE(component->Hovered) << "not rested long enough";
  // Resting time adds up over updates: 0.3 seconds is too short and 0.6 is enough, so the
  // threshold lies between them.
  component->TickComponent(0.3f);
  EXPECT_TRUE(component->Hovered);
  component->TickComponent(0.1f);
  EXPECT_EQ(Events(ActorStateComponent::PointerHoverEvent, component), 1) << "told once";

  // Two circles keep the hover from flickering at an edge: at 1.25 radii an existing hover holds,
  // at 2 radii it ends.
  PointAt(Radius() * 1.25f);  // outside the inner circle, inside the outer one
  component->TickComponent(0.1f);
  EXPECT_TRUE(component->Hovered);
  PointAt(Radius() * 2.0f);
  component->TickComponent(0.1f);
  EXPECT_FALSE(component->Hovered);
  // The time starts again from zero, so a returning pointer has to rest for the full time once
  // more.
  EXPECT_EQ(component->HoverTime, 0.0f);
  EXPECT_EQ(Events(ActorStateComponent::PointerUnhoverEvent, component), 1);
}

TEST_F(PointerPromptTest, NoHoverWithoutTheModuleTheOptionThePromptFlagOrAPointer) {
  struct Case {
    const char* what;
    void (*prepare)(PointerPromptTest&);
  };
  // Each case takes away one condition, after the loop has set up all of them.
  const Case cases[] = {
      {"the prompt flag is clear", [](PointerPromptTest& t) { t.component->PromptEnabled = false; }},
      {"the program's option is 0", [](PointerPromptTest& t) { t.w.session->Option8 = 0; }},
      {"the module is not loaded",
       [](PointerPromptTest&) { ModuleRegistry::Instance().Unload(NameValue(ActorStateComponent::kPromptModule), true); }},
      {"the last input came from a gamepad",
       [](PointerPromptTest& t) {
         t.w.control->GetPlayerInput()->InputAxis(NameValue("GamepadLeftX"), 0.5f, true);
         t.w.control->GetPlayerInput()->BeginFrame();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    component->PromptEnabled = true;
    w.session->Option8 = 1;
    // Loads the module again if the case before has unloaded it.
    ModuleRegistry::Instance().FindOrLoad(NameValue(ActorStateComponent::kPromptModule));
    // A key press makes the keyboard the last input device, and BeginFrame has to follow for the
    // input to be processed.
    w.control->GetPlayerInput()->InputKey(NameValue("W"), InputEvent::Pressed);
    w.control->GetPlayerInput()->BeginFrame();
    component->HoverTime = 0.0f;
    PointAt(0.0f);
    // Runs after the whole setup, since anything set later could restore the condition that the
    // case removes.
    c.prepare(*this);
    // One second is longer than the 0.6 that brings a hover in the test above, so the missing
    // condition is what prevents it. The time must stay at 0 as well: resting is not even counted.
    component->TickComponent(1.0f);
    EXPECT_FALSE(component->Hovered);
    EXPECT_EQ(component->HoverTime, 0.0f);
  }
}

}  // namespace
