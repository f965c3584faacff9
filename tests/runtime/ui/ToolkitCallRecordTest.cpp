// The toolkit's record of opaque calls: in order, each with its target held weakly, the oldest
// dropped beyond 256.
#include <gtest/gtest.h>

#include "runtime/ui/CanvasPanel.h"
#include "tests/runtime/ui/UiTestSupport.h"

namespace {

using ToolkitCallRecordTest = UiTest;

TEST_F(ToolkitCallRecordTest, CallsAreKeptInOrderWithWeakTargetsAndABound) {
  UiApplication& app = UiApplication::Get();
  // Not put into made_, because the test destroys it itself below.
  auto* target = CreateObject<CanvasPanel>(nullptr, NameValue("CallTarget"));
  app.RecordToolkitCall(NameValue("First"), target, 3);
  app.RecordToolkitCall(NameValue("Second"), nullptr, 0);
  ASSERT_EQ(app.GetToolkitCalls().size(), 2u);
  EXPECT_EQ(app.GetToolkitCalls()[0].Call, NameValue("First"));
  EXPECT_EQ(app.GetToolkitCalls()[0].Argument, 3);
  EXPECT_EQ(app.GetToolkitCalls()[0].Target.Get(), target);
  Destroy(target);
  // The entry itself stays in the list; just its target now reads as null.
  EXPECT_EQ(app.GetToolkitCalls()[0].Target.Get(), nullptr) << "a destroyed target is not kept alive";
  // With the two calls above this makes 302, so the 46 oldest go: "First", "Second" and the
  // fillers 0 to 43. The front is then filler 44, that is 300 - 256.
  for (int32_t i = 0; i < 300; ++i) app.RecordToolkitCall(NameValue("Filler"), nullptr, i);
  ASSERT_EQ(app.GetToolkitCalls().size(), 256u);
  EXPECT_EQ(app.GetToolkitCalls().front().Argument, 300 - 256);
  EXPECT_EQ(app.GetToolkitCalls().back().Argument, 299);
}

}  // namespace
