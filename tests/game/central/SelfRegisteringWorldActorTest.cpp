/*
 * Checks how a viewport object keeps its safe area in step with the display, passes keys to a
 * bound handler and sends one fixed command to the local player. Display changes reach it through
 * a binding made when it is created, and key events go on through a weak binding to a screen
 * object. Both bindings must tolerate an object that has since been destroyed. The command follows
 * a chain from the hub to its world and on to the player's control, and fails if a link is absent.
 * Display size and margins are shared by the process, so the fixture saves and restores them.
 */
#include "game/central/SelfRegisteringWorldActor.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/GameViewport.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/World.h"
#include "tests/support/TestWorld.h"

namespace {

class KeyScreen : public ObjectBase {
  GW_CLASS(KeyScreen, ObjectBase)
 public:
  bool OnKey(int32_t controller, KeyRecord key, InputEvent event) {
    seen.push_back({controller, key.name, event});
    // Answers true on purpose: the viewport must still answer false, which shows that the
    // handler's result is not passed on.
    return true;
  }
  struct Seen {
    int32_t controller;
    NameValue key;
    InputEvent event;
  };
  std::vector<Seen> seen;
};

}  // namespace

// The description is written at global scope, so the unnamed namespace is closed before it and
// opened again after it. KeyScreen has no members to describe, hence the unused parameter.
GW_DESCRIBE_CLASS(KeyScreen, d) { (void)d; }

namespace {

// The display is process-wide: each test puts back the size and margins it found.
struct SelfRegisteringWorldActorTest : testing::Test {
  void SetUp() override { saved = QueryDisplayMetrics(); }
  void TearDown() override {
    SetViewportSize(saved.width, saved.height);
    SetDisplayMargins(saved.margins[0], saved.margins[1], saved.margins[2], saved.margins[3]);
    CollectDestroyedObjects();
  }
  DisplayMetrics saved;
};

TEST_F(SelfRegisteringWorldActorTest, TheSafeAreaFollowsTheDisplayUntilTheViewportIsGone) {
  ASSERT_TRUE(SetViewportSize(1000, 500));
  ASSERT_TRUE(SetDisplayMargins(0, 0, 0, 0));
  auto* viewport = CreateObject<SelfRegisteringWorldActor>();
  for (float fraction : viewport->SafeAreaFractions) EXPECT_EQ(fraction, 1.0f);
  ASSERT_TRUE(SetDisplayMargins(10, 20, 30, 40));  // left, top, right, bottom
  // Each fraction is 1 minus a margin over the matching side of the display, in the order right,
  // bottom, left, top. With 1000 by 500 that gives 0.97, 0.96, 0.99 and 0.96.
  EXPECT_FLOAT_EQ(viewport->SafeAreaFractions[0], 1.0f - 30.0f / 1000.0f);
  EXPECT_FLOAT_EQ(viewport->SafeAreaFractions[1], 1.0f - 40.0f / 500.0f);
  EXPECT_FLOAT_EQ(viewport->SafeAreaFractions[2], 1.0f - 10.0f / 1000.0f);
  EXPECT_FLOAT_EQ(viewport->SafeAreaFractions[3], 1.0f - 20.0f / 500.0f);
  // Margins keep their absolute size when the display shrinks, so the fractions are worked out
  // again: 1 - 30/100 = 0.7 on the right and 1 - 20/50 = 0.6 at the top.
  ASSERT_TRUE(SetViewportSize(100, 50));
  EXPECT_FLOAT_EQ(viewport->SafeAreaFractions[0], 0.7f);
  EXPECT_FLOAT_EQ(viewport->SafeAreaFractions[3], 0.6f);
  EXPECT_FALSE(SetDisplayMargins(-1, 0, 0, 0));
  EXPECT_FLOAT_EQ(viewport->SafeAreaFractions[2], 0.9f) << "a refused margin changes nothing";
  Destroy(viewport);
  CollectDestroyedObjects();
  EXPECT_TRUE(SetDisplayMargins(0, 0, 0, 0)) << "the freed viewport's binding is stale and skipped";
}

TEST_F(SelfRegisteringWorldActorTest, EveryKeyGoesToTheBoundHandlerWhoseAnswerDoesNotStopIt) {
  auto* viewport = CreateObject<SelfRegisteringWorldActor>();
  auto* screen = CreateObject<KeyScreen>();
  const KeyRecord key{NameValue("SpaceBar")};
  EXPECT_FALSE(viewport->OnKeyInput(nullptr, 0, key, InputEvent::Pressed, 1.0f, false)) << "no handler: the base";
  BindWeakMember(viewport->KeyEventHandler, screen, &KeyScreen::OnKey);
  EXPECT_FALSE(viewport->OnKeyInput(nullptr, 2, key, InputEvent::Released, 1.0f, true))
      << "the handler's answer is not the viewport's";
  ASSERT_EQ(screen->seen.size(), 1u);
  EXPECT_EQ(screen->seen[0].controller, 2);
  EXPECT_EQ(screen->seen[0].key, NameValue("SpaceBar"));
  EXPECT_EQ(screen->seen[0].event, InputEvent::Released);
  // The handler is still bound when its screen goes. The weak binding has to notice that the
  // object is gone instead of calling into freed memory.
  Destroy(screen);
  CollectDestroyedObjects();
  EXPECT_FALSE(viewport->OnKeyInput(nullptr, 0, key, InputEvent::Pressed, 1.0f, false)) << "a gone screen is skipped";
  // Removing the binding itself brings the viewport back to the case without a handler.
  viewport->KeyEventHandler.Destroy();
  EXPECT_FALSE(viewport->OnKeyInput(nullptr, 0, key, InputEvent::Pressed, 1.0f, false));
  Destroy(viewport);
}

TEST_F(SelfRegisteringWorldActorTest, TheFixedCommandRunsOnlyThroughTheShownWorldsPlayerControl) {
  TestWorld test;
  auto* viewport = CreateObject<SelfRegisteringWorldActor>();
  EXPECT_FALSE(viewport->RunFixedCommand()) << "no hub, so no world";
  // The hub is created with the world as its outer object, which is how the viewport gets from the
  // hub to a world.
  auto* hub = CreateObject<ObjectBase>(&test.world());
  viewport->Hub.Set(hub);
  EXPECT_FALSE(viewport->RunFixedCommand()) << "a world without a local player control";
  test.world().CreateLocalPlayer(0);
  PlayerControl* control = test.world().GetFirstLocalPlayerControl();
  ASSERT_NE(control, nullptr);
  EXPECT_TRUE(viewport->RunFixedCommand());
  // The two refused calls before this queued nothing, so the control holds exactly one command.
  ASSERT_EQ(control->GetRunCommands().size(), 1u);
  EXPECT_EQ(control->GetRunCommands()[0], WideText(u"Info"));
  Destroy(viewport);
}

}  // namespace
