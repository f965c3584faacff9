// The player input's pointer: placed by the platform, moved by the mouse axes, and not reported
// while the last input came from a gamepad.
#include <gtest/gtest.h>

#include "runtime/input/PlayerInput.h"
#include "runtime/input/ScriptedInput.h"
#include "runtime/object/Objects.h"

namespace {

TEST(PlayerInputPointerTest, APointerIsReportedOncePlacedOrMovedAndNotAfterAGamepadEvent) {
  auto* input = CreateObject<PlayerInput>(GetTemporaryPackage());
  float x = -1.0f, y = -1.0f;
  EXPECT_FALSE(input->GetPointerPosition(x, y)) << "never placed nor moved";
  EXPECT_EQ(x, -1.0f) << "out untouched";

  input->SetPointerPosition(100.0f, 50.0f);
  input->InputAxis(NameValue("MouseX"), 30.0f);
  input->InputAxis(NameValue("MouseY"), 20.0f);
  input->BeginFrame();
  ASSERT_TRUE(input->GetPointerPosition(x, y));
  EXPECT_EQ(x, 130.0f);
  EXPECT_EQ(y, 30.0f) << "the mouse moved up the screen";

  input->BeginFrame();  // a frame without movement leaves the pointer where it is
  ASSERT_TRUE(input->GetPointerPosition(x, y));
  EXPECT_EQ(x, 130.0f);

  input->InputAxis(NameValue("GamepadLeftX"), 0.5f, true);
  input->BeginFrame();
  EXPECT_FALSE(input->HasPointer()) << "the last input came from a gamepad";
  input->InputKey(NameValue("W"), InputEvent::Pressed);
  input->BeginFrame();
  EXPECT_TRUE(input->HasPointer());
  Destroy(input);
  CollectDestroyedObjects();
}

TEST(PlayerInputPointerTest, ScriptedMouseLinesMoveAPointerNeverPlaced) {
  ScriptedInputFeed feed;
  std::string error;
  ASSERT_TRUE(feed.Parse("1 MouseX 640\n1 MouseY -360\n", "p.txt", error)) << error;
  auto* input = CreateObject<PlayerInput>(GetTemporaryPackage());
  feed.ApplyFrame(1, *input);
  input->BeginFrame();
  float x = 0.0f, y = 0.0f;
  ASSERT_TRUE(input->GetPointerPosition(x, y));
  EXPECT_EQ(x, 640.0f);
  EXPECT_EQ(y, 360.0f);
  Destroy(input);
  CollectDestroyedObjects();
}

}  // namespace
