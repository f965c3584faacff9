// The control's helper mode: the overview helper is made on the first frame in the mode and then
// follows the pointer while enabled.
#include <gtest/gtest.h>

#include "game/state/OverviewHelper.h"
#include "tests/support/LocalControlWorld.h"

namespace {

TEST(LocalPlayerControlHelperTest, HelperModeMakesTheHelperOnceAndRefreshesIt) {
  LocalControlWorld w;
  ASSERT_NE(w.control, nullptr);
  w.control->Tick(0.1f);
  EXPECT_FALSE(w.control->OverviewHelper);
  w.control->SetMode(1);
  w.control->Tick(0.1f);
  OverviewHelper* helper = w.control->OverviewHelper.Get();
  ASSERT_NE(helper, nullptr);
  EXPECT_EQ(helper->Owner.Get(), w.control);
  helper->Enabled = 1;
  w.control->SetCursorPosition({50.0f, 60.0f});
  w.control->Tick(0.1f);
  EXPECT_EQ(w.control->OverviewHelper.Get(), helper);
  ASSERT_EQ(helper->GetImage()->Points.Num(), 1);
  EXPECT_EQ(helper->GetImage()->Points[0].SourceY, 60.0f);
}

}  // namespace
