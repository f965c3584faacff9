// Local players, controllers and possession, the player's input step and view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/world/ActorControlHooks.h"
#include "runtime/world/InputComponent.h"
#include "runtime/input/InputMappingStore.h"
#include "runtime/input/PlayerInput.h"
#include "runtime/world/CameraActor.h"
#include "runtime/world/CameraArmComponent.h"
#include "runtime/world/Controller.h"
#include "runtime/world/GameViewport.h"
#include "runtime/world/LocalPlayer.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/ViewingObject.h"
#include "tests/support/ScopedDataFolder.h"
#include "tests/support/ScopedInputMappings.h"
#include "tests/support/TestWorld.h"

namespace {

// One list shared by HookPawn and HookController, so the entries show how the hooks of pawn and
// controller interleave. It lives as long as the program; SetUp empties it, and tests clear it
// again between phases.
std::vector<std::string>& Hooks() {
  static std::vector<std::string> hooks;
  return hooks;
}

// A character stand-in: records its hooks around the base ones, binds Jump when a player takes it.
class HookPawn : public Pawn {
  GW_CLASS(HookPawn, Pawn)

 public:
  HookPawn() { AssignRootComponent(CreateDefaultSubobject<PlacedComponent>(NameValue("Root"))); }
  // Looks at GetController on both sides of the base call, which pins down that the base sets the
  // controller and not the caller beforehand. For a player, "setup" lands between the two entries,
  // so SetUpPlayerInput runs inside the base call.
  void OnControllerAssigned(Controller* controller) override {
    Hooks().push_back(std::string("assigned:before:") + (GetController() ? "has" : "none"));
    Pawn::OnControllerAssigned(controller);
    Hooks().push_back(std::string("assigned:after:") + (GetController() == controller ? "set" : "unset"));
  }
  // The mirror of OnControllerAssigned: the pawn still has its controller when the hook starts and
  // has lost it once the base call returns.
  void OnControllerRemoved() override {
    Hooks().push_back("removed:before");
    Pawn::OnControllerRemoved();
    Hooks().push_back(std::string("removed:after:") + (GetController() ? "has" : "none"));
  }
  void SetUpPlayerInput(InputComponent* input) override {
    Hooks().push_back("setup");
    // The binding holds a bare pointer to this pawn, so it must not fire once the pawn is gone.
    input->BindAction(NameValue("Jump"), InputEvent::Pressed, [this] { ++jumps; });
  }
  int jumps = 0;
};

class PlacedActor : public Actor {
  GW_CLASS(PlacedActor, Actor)

 public:
  PlacedActor() { AssignRootComponent(CreateDefaultSubobject<PlacedComponent>(NameValue("Root"))); }
};

class HookController : public Controller {
  GW_CLASS(HookController, Controller)

 protected:
  // The base runs first, so "possess" is written after whatever the base step records. OnRelease
  // keeps the same order.
  void OnPossess(Pawn* pawn) override {
    Controller::OnPossess(pawn);
    Hooks().push_back("possess");
  }
  void OnRelease(Pawn* pawn) override {
    Controller::OnRelease(pawn);
    Hooks().push_back("release");
  }
};

// A game control: binds in its own component at start of play.
class GameControl : public PlayerControl {
  GW_CLASS(GameControl, PlayerControl)

 public:
  void SetUpInputBase(InputComponent* input) override {
    input->BindAction(NameValue("Jump"), InputEvent::Pressed, [this] { ++jumps; });
  }
  int jumps = 0;
};

class PlayerControlTest : public ::testing::Test {
 protected:
  // The mappings are loaded and the player is created before play begins, so the control is
  // already in the world when BeginPlay runs. Jump and MoveForward are the only names mapped here,
  // each to one key.
  void SetUp() override {
    Hooks().clear();
    GetInputMappings().LoadFromText("[ActionMappings]\nJump=SpaceBar\n[AxisMappings]\nMoveForward=W\n", "test.ini");
    player_ = test_.world().CreateLocalPlayer(0);
    control_ = player_->GetPlayerControl();
    test_.BeginPlay();
  }
  // Declared first and therefore destroyed last: the world and its players are gone before this
  // object's destructor runs.
  const ScopedInputMappings mappings_;
  TestWorld test_;
  LocalPlayer* player_ = nullptr;
  // Borrowed from the player and good only until a travel, which replaces the control. A test that
  // travels has to fetch the new one.
  PlayerControl* control_ = nullptr;
};

// Does without the fixture, whose SetUp creates the first player before a test body could choose
// another control class.
TEST(PlayerControlClassTest, TheWorldsControlClassIsSpawnedAndFillsItsOwnInput) {
  const ScopedInputMappings mappings;
  GetInputMappings().LoadFromText("[ActionMappings]\nJump=SpaceBar\n", "test.ini");
  TestWorld test;
  // Has to be set before CreateLocalPlayer, which picks the class of the control it spawns from
  // here.
  test.world().playerControlClass = GameControl::StaticClass();
  LocalPlayer* player = test.world().CreateLocalPlayer(0);
  ASSERT_NE(player, nullptr);
  auto* control = CastObject<GameControl>(player->GetPlayerControl());
  ASSERT_NE(control, nullptr);
  test.BeginPlay();
  control->InputKey(NameValue("SpaceBar"), InputEvent::Pressed);
  test.Tick(0.1f);
  EXPECT_EQ(control->jumps, 1);
  test.world().playerControlClass = Actor::StaticClass();
  EXPECT_EQ(test.world().CreateLocalPlayer(1), nullptr) << "not a player-control class";
  // The refused player leaves no entry behind, so the count is still that of the first one.
  EXPECT_EQ(test.world().GetLocalPlayerCount(), 1);
}

TEST_F(PlayerControlTest, LocalPlayersByIndexAndControllerIndex) {
  World& world = test_.world();
  EXPECT_EQ(world.GetLocalPlayerCount(), 1);
  EXPECT_EQ(world.GetLocalPlayer(0), player_);
  EXPECT_EQ(world.GetLocalPlayer(1), nullptr) << "index == count is nothing";
  EXPECT_EQ(world.GetLocalPlayer(-1), nullptr);
  EXPECT_EQ(world.GetFirstLocalPlayerControl(), control_);
  EXPECT_EQ(control_->GetLocalPlayer(), player_);
  EXPECT_EQ(world.CreateLocalPlayer(0), nullptr) << "controller index 0 is taken";
  // Controller index and position in the list are separate numbers: this player has controller
  // index 3 but is the second of two, which is why both lookups exist.
  LocalPlayer* second = world.CreateLocalPlayer(3);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(world.GetLocalPlayerByControllerIndex(3), second);
  EXPECT_TRUE(world.RemoveLocalPlayer(second));
  EXPECT_EQ(world.GetLocalPlayerCount(), 1);
  EXPECT_EQ(world.GetLocalPlayerByControllerIndex(3), nullptr);
}

TEST_F(PlayerControlTest, TravelGivesTheLocalPlayerANewControlThatTakesInput) {
  ScopedDataFolder data;
  data.Write("levels/Other.json", R"({ "actors": [] })");
  // A weak reference can be asked whether its object still exists. The raw control_ pointer could
  // not be used for that after the travel.
  const WeakObjectRef old(control_);
  test_.world().RequestTravel(u"Other");
  test_.Tick(0.1f);
  EXPECT_FALSE(old.IsValid());
  PlayerControl* fresh = test_.world().GetFirstLocalPlayerControl();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->GetLocalPlayer(), player_);
  EXPECT_TRUE(fresh->HasBegunPlay());
  fresh->InputKey(NameValue("SpaceBar"), InputEvent::Pressed);
  test_.Tick(0.1f);
  // The key reaches the new control through the world's frame, which shows that the control is
  // hooked up to input and not merely created.
  EXPECT_TRUE(fresh->TestKeyState(NameValue("SpaceBar")));
}

TEST_F(PlayerControlTest, PossessionRunsTheHooksInOrderAndASecondControllerTakesThePawnOver) {
  auto* pawn = test_.SpawnAt<HookPawn>(Vector3(0, 0, 0), Rotation(0, 90, 0));
  ASSERT_TRUE(control_->Possess(pawn));
  EXPECT_EQ(Hooks(), (std::vector<std::string>{"assigned:before:none", "setup", "assigned:after:set"}));
  EXPECT_EQ(control_->GetControlledCharacter(), pawn);
  EXPECT_TRUE(pawn->IsPlayerControlled());
  // The pawn was spawned with yaw 90, so the value can't be a default of 0.
  EXPECT_FLOAT_EQ(control_->GetControlRotation().yaw, 90.0f) << "control rotation starts at the pawn's";
  EXPECT_EQ(control_->GetViewingObject()->GetViewTarget(), pawn);
  EXPECT_TRUE(control_->Possess(pawn)) << "possessing the held pawn again changes nothing";
  // Still the three entries from the first call, so no hook ran again.
  EXPECT_EQ(Hooks().size(), 3u);

  Hooks().clear();
  auto* ai = test_.Spawn<HookController>();
  ASSERT_TRUE(ai->Possess(pawn));
  // The pawn is let go completely before it is assigned again: the second "assigned:before" sees
  // none, not the old controller. No "setup" appears, because the new controller isn't a player.
  EXPECT_EQ(Hooks(), (std::vector<std::string>{"removed:before", "removed:after:none", "assigned:before:none",
                                               "assigned:after:set", "possess"}));
  EXPECT_EQ(control_->GetPawn(), nullptr);
  EXPECT_EQ(pawn->GetController(), ai);
  EXPECT_FALSE(pawn->IsPlayerControlled());
  EXPECT_EQ(control_->GetInputStack().size(), 1u) << "the pawn's input component left the player's stack";

  Hooks().clear();
  ai->Release();
  EXPECT_EQ(Hooks(), (std::vector<std::string>{"removed:before", "removed:after:none", "release"}));
  EXPECT_FALSE(ai->Possess(nullptr));
}

TEST_F(PlayerControlTest, APawnThatIsDestroyedIsLetGo) {
  auto* pawn = test_.Spawn<HookPawn>();
  ASSERT_TRUE(control_->Possess(pawn));
  pawn->Destroy();
  // Checked before any tick, so Destroy itself must end the possession; the control never holds a
  // dying pawn until the next frame.
  EXPECT_EQ(control_->GetPawn(), nullptr);
  EXPECT_FALSE(control_->Possess(pawn)) << "a pawn being destroyed cannot be taken";
  test_.Tick(0.1f);
  EXPECT_EQ(control_->GetInputStack().size(), 1u);
}

TEST_F(PlayerControlTest, TheWorldFrameDispatchesThePlayersInputToThePawnsBindings) {
  auto* pawn = test_.Spawn<HookPawn>();
  ASSERT_TRUE(control_->Possess(pawn));
  control_->InputKey(NameValue("SpaceBar"), InputEvent::Pressed);
  // InputKey only takes the event in. Bindings run during the world's frame, so the count stays 0
  // until the tick.
  EXPECT_EQ(pawn->jumps, 0);
  test_.Tick(0.1f);
  EXPECT_EQ(pawn->jumps, 1);
  EXPECT_TRUE(control_->TestKeyState(NameValue("SpaceBar")));
  test_.Tick(0.1f);
  // No event arrived in this second frame. TestKeyState is true just for the frame of the press,
  // while TestKeyStateHeld stays true until the key is released.
  EXPECT_FALSE(control_->TestKeyState(NameValue("SpaceBar")));
  EXPECT_TRUE(control_->TestKeyStateHeld(NameValue("SpaceBar")));

  // UI only: the key state still changes, the game's bindings do not run.
  control_->SetInputMode(InputModeRecord::UIOnly());
  // The key is still down from the first part, so it has to be released before a press counts as
  // new. Both events may fall into the same frame.
  control_->InputKey(NameValue("SpaceBar"), InputEvent::Released);
  control_->InputKey(NameValue("SpaceBar"), InputEvent::Pressed);
  test_.Tick(0.1f);
  EXPECT_EQ(pawn->jumps, 1);
  EXPECT_TRUE(control_->TestKeyState(NameValue("SpaceBar")));
  // Back to game input, so that in the next part the pause alone decides which bindings run.
  control_->SetInputMode(InputModeRecord::GameOnly());

  // Paused: the input step still runs, but only bindings that run while paused fire.
  int pausedCalls = 0;
  InputActionBinding* binding = control_->GetInputComponent()->BindAction(NameValue("Jump"), InputEvent::Released,
                                                                          [&] { ++pausedCalls; });
  // Added to the flags BindAction gave the binding, not put in their place, so its other settings
  // stay.
  binding->flags |= InputBindingFlag::kExecuteWhenPaused;
  test_.world().SetPaused(true);
  // The key is still down from the UI part, which makes this a real release.
  control_->InputKey(NameValue("SpaceBar"), InputEvent::Released);
  test_.Tick(0.1f);
  EXPECT_EQ(pausedCalls, 1);
  control_->InputKey(NameValue("SpaceBar"), InputEvent::Pressed);
  test_.Tick(0.1f);
  // The pawn's Jump binding doesn't have the paused flag, so the press during the pause leaves its
  // count at 1.
  EXPECT_EQ(pawn->jumps, 1);
}

TEST_F(PlayerControlTest, APushedComponentOfHigherPriorityConsumesBeforeThePawn) {
  auto* pawn = test_.Spawn<HookPawn>();
  ASSERT_TRUE(control_->Possess(pawn));
  auto* menu = pawn->CreateComponent<InputComponent>();
  // The high priority puts the menu at the front of the stack, where input is offered first. Its
  // Jump binding keeps its default flags and uses the key up, so the pawn's binding for the same
  // key never runs.
  menu->priority = 999;
  int menuCalls = 0;
  menu->BindAction(NameValue("Jump"), InputEvent::Pressed, [&] { ++menuCalls; });
  control_->PushInputComponent(menu);
  ASSERT_EQ(control_->GetInputStack().front(), menu);
  control_->InputKey(NameValue("SpaceBar"), InputEvent::Pressed);
  test_.Tick(0.1f);
  EXPECT_EQ(menuCalls, 1);
  EXPECT_EQ(pawn->jumps, 0);
  EXPECT_TRUE(control_->PopInputComponent(menu));
  // The first pop took the component off, so a second one reports that there was nothing to
  // remove.
  EXPECT_FALSE(control_->PopInputComponent(menu));
}

TEST_F(PlayerControlTest, AnyActorCanTakeThePlayersInputAndAPawnReadsItsAxes) {
  auto* pawn = test_.Spawn<HookPawn>();
  auto* door = test_.Spawn<PlacedActor>();
  EXPECT_EQ(pawn->ReadInputAxis(NameValue("MoveForward")), 0.0f) << "no player";
  ASSERT_TRUE(control_->Possess(pawn));
  // Bound without a callback: the pawn only wants to read the axis value later through
  // ReadInputAxis.
  pawn->GetPawnInputComponent()->BindAxis(NameValue("MoveForward"));
  InputComponent* doorInput = control_->EnableInputFor(door);
  ASSERT_NE(doorInput, nullptr);
  EXPECT_EQ(control_->EnableInputFor(door), doorInput) << "one component per actor";
  int opened = 0;
  // Clearing the flags stops this binding from using the key up, so one press both opens the door
  // and makes the pawn jump. With the default flags the component served first would keep the key
  // for itself.
  doorInput->BindAction(NameValue("Jump"), InputEvent::Pressed, [&] { ++opened; })->flags = 0;
  control_->InputKey(NameValue("SpaceBar"), InputEvent::Pressed);
  control_->InputKey(NameValue("W"), InputEvent::Pressed);
  test_.Tick(0.1f);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(pawn->jumps, 1);
  // W is mapped to MoveForward with no scale given, so holding it reads as 1.
  EXPECT_EQ(pawn->ReadInputAxis(NameValue("MoveForward")), 1.0f);
  control_->DisableInputFor(door);
  control_->InputKey(NameValue("SpaceBar"), InputEvent::Released);
  control_->InputKey(NameValue("SpaceBar"), InputEvent::Pressed);
  test_.Tick(0.1f);
  EXPECT_EQ(opened, 1);
  // The press still reaches the pawn, so disabling the door's input took only the door's component
  // off the stack.
  EXPECT_EQ(pawn->jumps, 2);
}

TEST_F(PlayerControlTest, TheControlHooksMoveAPossessedPawnsOwnInputAndAnyOtherActorsInput) {
  auto* pawn = test_.Spawn<HookPawn>();
  auto* stranger = test_.Spawn<HookPawn>();
  auto* door = test_.Spawn<PlacedActor>();
  ASSERT_TRUE(control_->Possess(pawn));
  // Matches by the actor owning the component, so one check serves pawns, which have an input
  // component of their own, and the door, which gets one through the hook.
  auto onStack = [&](const Actor* actor) {
    for (InputComponent* input : control_->GetInputStack())
      if (input->GetOwnerActor() == actor) return true;
    return false;
  };
  ASSERT_TRUE(onStack(pawn));
  ActorControlHookB(pawn, control_);
  EXPECT_FALSE(onStack(pawn));
  // The hook runs twice in a row on purpose. The loop below counts the pawn's own component, since
  // onStack would answer true for one entry or two.
  ActorControlHookA(pawn, control_);
  ActorControlHookA(pawn, control_);
  int pawnEntries = 0;
  for (InputComponent* input : control_->GetInputStack()) pawnEntries += input == pawn->GetPawnInputComponent();
  EXPECT_EQ(pawnEntries, 1) << "a second hook pushes nothing twice";
  // A pawn this control doesn't possess and an actor that is no pawn must behave alike. The casts
  // give the list a single element type.
  for (Actor* other : {static_cast<Actor*>(stranger), static_cast<Actor*>(door)}) {
    ActorControlHookA(other, control_);
    EXPECT_TRUE(onStack(other));
    ActorControlHookB(other, control_);
    EXPECT_FALSE(onStack(other));
  }
  ActorControlHookA(nullptr, control_);
  ActorControlHookB(pawn, nullptr);
  // Neither call with a null argument did anything: the pawn's input, put back above, is still
  // there.
  EXPECT_TRUE(onStack(pawn));
}

TEST_F(PlayerControlTest, WorldToScreenPutsAPointStraightAheadAtTheCentreAndRefusesPointsBehind) {
  auto* pawn = test_.SpawnAt<HookPawn>(Vector3(100, 200, 0), Rotation(0, 90, 0));
  pawn->eyeHeight = 50.0f;
  ASSERT_TRUE(control_->Possess(pawn));
  test_.Tick(0.1f);
  int32_t width = 0, height = 0;
  control_->ScreenSize(width, height);
  EXPECT_EQ(width, 1280);
  EXPECT_EQ(height, 720);
  // The pawn's location raised by its eyeHeight of 50.
  const Vector3 eye(100, 200, 50);
  Vector2 screen;
  ASSERT_TRUE(control_->ProjectWorldToScreen(eye + Vector3(0, 500, 0), screen));  // yaw 90 looks along +Y
  EXPECT_NEAR(screen.x, 640.0f, 1e-3f);
  EXPECT_NEAR(screen.y, 360.0f, 1e-3f);
  // At 90 degrees a point 45 degrees to the right is at the right edge; one above is higher up.
  ASSERT_TRUE(control_->ProjectWorldToScreen(eye + Vector3(-500, 500, 0), screen));
  // Facing +Y, right is -X. The point is 500 ahead and 500 to the right, a ratio of 1, which is
  // the tangent of half the 90 degree view. That is the full half width: 640 + 640 = 1280.
  EXPECT_NEAR(screen.x, 1280.0f, 1e-2f);
  ASSERT_TRUE(control_->ProjectWorldToScreen(eye + Vector3(0, 500, 100), screen));
  // Screen y grows downward, so a point above the centre has a value below 360.
  EXPECT_LT(screen.y, 360.0f);
  // An unlikely value that shows whether a refused projection wrote to its output.
  Vector2 untouched(-7, -7);
  EXPECT_FALSE(control_->ProjectWorldToScreen(eye + Vector3(0, -500, 0), untouched));
  // A point at the eye has no depth to divide by, so it is refused like a point behind.
  EXPECT_FALSE(control_->ProjectWorldToScreen(eye, untouched));
  EXPECT_EQ(untouched, Vector2(-7, -7));
}

TEST_F(PlayerControlTest, AViewTargetBlendReachesItsTargetAtTheBlendTime) {
  auto* from = test_.SpawnAt<PlacedActor>(Vector3(0, 0, 0));
  auto* to = test_.SpawnAt<PlacedActor>(Vector3(1000, 0, 0), Rotation(0, 90, 0));
  ViewingObject* view = control_->GetViewingObject();
  view->SetViewTarget(from);
  // Takes 1 second with exponent 2. The first call gave no time and switched at once, so the blend
  // starts from a known place at x = 0.
  ASSERT_TRUE(view->SetViewTarget(to, 1.0f, ViewBlendKind::EaseInOut, 2.0f));
  ASSERT_NE(view->GetPendingTransition(), nullptr);
  test_.Tick(0.5f);
  // During the blend the old actor is still the view target; the new one sits in the pending
  // transition and takes over when the time is up.
  EXPECT_EQ(view->GetViewTarget(), from);
  EXPECT_NEAR(view->GetViewLocation().x, 500.0f, 1e-2f) << "ease in-out is half way at half time";
  test_.Tick(0.25f);
  // A linear blend would be at exactly 750 after 0.75 seconds. Being past it shows that the easing
  // curve is in use.
  EXPECT_GT(view->GetViewLocation().x, 750.0f);
  test_.Tick(0.25f);
  // 0.5 + 0.25 + 0.25 is exactly 1 in floating point, so the blend ends on this very frame with no
  // rounding left over.
  EXPECT_EQ(view->GetViewTarget(), to);
  EXPECT_EQ(view->GetPendingTransition(), nullptr);
  EXPECT_TRUE(view->GetViewLocation().Equals(Vector3(1000, 0, 0)));
  EXPECT_NEAR(view->GetViewRotation().yaw, 90.0f, 1e-3f);
  EXPECT_FALSE(view->SetViewTarget(nullptr));
}

TEST_F(PlayerControlTest, ACameraActorIsSeenFromItsArmsEndAndItsArmTurnsTowardAPoint) {
  auto* camera = test_.SpawnAt<CameraActor>(Vector3(0, 0, 100));
  CameraArmComponent* arm = camera->GetArm();
  arm->SetArmDistance(300.0f);
  arm->SetHeight(50.0f);
  auto* lens = camera->CreateComponent<PlacedComponent>();
  // Hung on the arm's end socket, so its world location shows where the arm ends without going
  // through the view.
  lens->AttachTo(arm, AttachmentRules::SnapToTarget(), CameraArmComponent::kArmEndSocket);
  lens->RegisterComponent();
  ViewingObject* view = control_->GetViewingObject();
  view->SetViewTarget(camera);
  // The camera stands at z 100 and the height adds 50, giving 150. The arm reaches 300 backward,
  // which at yaw 0 is x = -300.
  EXPECT_TRUE(view->GetViewLocation().Equals(Vector3(-300, 0, 150)));
  arm->SetArmDistance(-5.0f);
  EXPECT_TRUE(lens->GetWorldLocation().Equals(Vector3(0, 0, 150))) << "a negative distance counts as 0";

  arm->SetArmDistance(300.0f);
  // The point lies along +Y at the camera's own height, so the full turn is yaw 90 with no pitch.
  // A share of 0.5 goes from 0 to 45, and the call below with 1 covers the rest.
  arm->TurnTowardPoint(Vector3(0, 1000, 100), 0.5f);
  EXPECT_NEAR(arm->GetWorldRotation().yaw, 45.0f, 1e-2f);
  arm->TurnTowardPoint(Vector3(0, 1000, 100), 1.0f);
  EXPECT_NEAR(arm->GetWorldRotation().yaw, 90.0f, 1e-2f);
  test_.Tick(0.1f);
  // At yaw 90 backward is -Y, so the same 300 now show up in y while the height stays 150. View
  // and socket have to agree.
  EXPECT_TRUE(view->GetViewLocation().Equals(Vector3(0, -300, 150), 1e-2f));
  EXPECT_TRUE(lens->GetWorldLocation().Equals(Vector3(0, -300, 150), 1e-2f));
}

TEST_F(PlayerControlTest, BlendCurvesStartAtZeroAndEndAtOne) {
  for (ViewBlendKind kind : {ViewBlendKind::Linear, ViewBlendKind::Cubic, ViewBlendKind::EaseIn,
                             ViewBlendKind::EaseOut, ViewBlendKind::EaseInOut}) {
    EXPECT_FLOAT_EQ(ViewingObject::BlendAlpha(kind, 0.0f, 2.0f), 0.0f);
    EXPECT_FLOAT_EQ(ViewingObject::BlendAlpha(kind, 1.0f, 2.0f), 1.0f);
    // A time past the end is held at 1, so a long frame can't carry the view beyond its target.
    EXPECT_FLOAT_EQ(ViewingObject::BlendAlpha(kind, 3.0f, 2.0f), 1.0f);
  }
}

TEST_F(PlayerControlTest, AFadeReachesItsAmountAtItsTimeAlsoWhilePaused) {
  ViewingObject* view = control_->GetViewingObject();
  view->StartFade(0.0f, 1.0f, 1.0f, ViewColour{0, 0, 0, 1}, true);
  test_.world().SetPaused(true);
  // Two frames of 0.25 seconds, half of the fade's 1 second. They count although the world is
  // paused.
  test_.Tick(0.25f, 2);
  EXPECT_NEAR(view->GetFadeAmount(), 0.5f, 1e-5f);
  test_.Tick(0.25f, 2);
  EXPECT_FLOAT_EQ(view->GetFadeAmount(), 1.0f);
  // The fade is no longer running, yet its amount stays at 1: the end of a fade doesn't clear the
  // screen.
  EXPECT_FALSE(view->GetFade().active);
  view->StartFade(1.0f, 0.0f, 0.0f, ViewColour{});
  EXPECT_FLOAT_EQ(view->GetFadeAmount(), 0.0f) << "no time: at once";
}

TEST_F(PlayerControlTest, ViewPitchIsHeldWithinTheLimits) {
  control_->SetControlRotation(Rotation(80, 10, 0));
  // The upper limit is 65 and the lower one -70, so the range isn't symmetric.
  EXPECT_FLOAT_EQ(control_->GetControlRotation().pitch, 65.0f);
  control_->SetControlRotation(Rotation(300, 10, 0));  // -60 once normalised
  EXPECT_FLOAT_EQ(control_->GetControlRotation().pitch, -60.0f);
  control_->AddPitchInput(-30.0f);
  // -60 - 30 would be -90 and is held at -70. The change shows at once, without a tick.
  EXPECT_FLOAT_EQ(control_->GetControlRotation().pitch, -70.0f);
  control_->AddYawInput(200.0f);
  // 10 + 200 = 210, which is brought into the range of -180 to 180 as 210 - 360 = -150. Yaw wraps
  // around where pitch stops.
  EXPECT_FLOAT_EQ(control_->GetControlRotation().yaw, -150.0f);
}

TEST(GameViewportTest, SizesAreReadOnlyWhenBothSidesArePositive) {
  struct Case {
    const char16_t* text;
    bool ok;
    int32_t w, h;
  };
  // Either case of the x is accepted. Refused are a zero, missing or negative side, a third
  // number, sides that are too large and text without numbers.
  const Case cases[] = {{u"800x600", true, 800, 600}, {u"1920X1080", true, 1920, 1080}, {u"0x600", false, 0, 0},
                        {u"800x", false, 0, 0},       {u"x600", false, 0, 0},          {u"-800x600", false, 0, 0},
                        {u"800x600x2", false, 0, 0},  {u"99999x99999", false, 0, 0},    {u"big", false, 0, 0}};
  for (const Case& c : cases) {
    // A fresh size for each case, so the default width of 1280 can show that a refused text wrote
    // nothing.
    ViewportSize size;
    EXPECT_EQ(ParseViewportSize(c.text, size), c.ok);
    if (c.ok) {
      EXPECT_EQ(size.width, c.w);
      EXPECT_EQ(size.height, c.h);
    } else {
      EXPECT_EQ(size.width, 1280) << "a refused text leaves the size";
    }
  }
  EXPECT_FALSE(SetViewportSize(0, 0));
  // The refused call leaves the shared viewport size as it was, which matters to other tests that
  // count on 1280 by 720.
  EXPECT_EQ(GetViewportSize().width, 1280);
}

}  // namespace

namespace {
TEST_F(PlayerControlTest, UiOnlyInputStillReachesTheComponentsThatAskForIt) {
  auto* pawn = test_.Spawn<HookPawn>();
  ASSERT_TRUE(control_->Possess(pawn));
  // Owned by the control and not by the pawn, and pushed by hand like any other extra component.
  auto* menus = control_->CreateComponent<InputComponent>(NameValue("MenuInput"));
  ASSERT_NE(menus, nullptr);
  menus->RegisterComponent();
  int heard = 0;
  menus->BindAction(NameValue("Jump"), InputEvent::Pressed, [&] { ++heard; });
  control_->PushInputComponent(menus);
  control_->SetInputMode(InputModeRecord::UIOnly());
  control_->InputKey(NameValue("SpaceBar"), InputEvent::Pressed);
  test_.Tick(0.1f);
  EXPECT_EQ(heard, 0) << "a component that did not ask hears nothing";
  // Switched on after the component was pushed, and it works without pushing again: the flag is
  // looked at when input is handed out.
  menus->receivesInUiMode = true;
  // The key is still down from the unheard press, so it is released first to make the next press a
  // new one.
  control_->InputKey(NameValue("SpaceBar"), InputEvent::Released);
  control_->InputKey(NameValue("SpaceBar"), InputEvent::Pressed);
  test_.Tick(0.1f);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(pawn->jumps, 0) << "the game's bindings still do not run";
  control_->SetInputMode(InputModeRecord::GameOnly());
}
}  // namespace
