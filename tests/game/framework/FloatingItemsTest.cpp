/*
 * Steps floating panel items by hand and checks their steering, their random targets and how a
 * field orders and picks among them. An item moves from Position toward Target, with x and y
 * driven by forces and the depth z moving separately and setting the render scale. The field then
 * works from the items' scales and positions to assign slot draw order and to find a neighbour in
 * a direction.
 */
#include "game/framework/FloatingItems.h"

#include <algorithm>
#include <cmath>

#include "runtime/ui/CanvasPanel.h"
#include "runtime/ui/ImageLeafWidget.h"
#include "runtime/ui/PanelSlot.h"
#include "tests/runtime/ui/UiTestSupport.h"

namespace {

class FloatingItemsTest : public UiTest {
 protected:
  // The item starts on its own target; a test that wants movement changes Target afterwards.
  TunedPanelWidget* MakeItem(Vector3 position) {
    auto* item = Make<TunedPanelWidget>();
    item->Position = position;
    item->Target = position;
    return item;
  }
};

// Equal positions give a zero distance and no direction to push along, so the force has to stay
// finite where a plain normalisation would divide by zero.
TEST_F(FloatingItemsTest, TwoItemsOnOnePointPartWithinTheSeparationLimit) {
  TunedPanelWidget* a = MakeItem({10, 10, 5000});
  TunedPanelWidget* b = MakeItem({10, 10, 5000});
  // A radius to keep: the items measure 40 x 40 at scale 1.
  for (TunedPanelWidget* item : {a, b}) {
    auto* canvas = Make<CanvasPanel>();
    auto* image = Make<ImageLeafWidget>();
    image->SetImageSize({40, 40});
    canvas->AddChild(image);
    item->SetRootWidget(canvas);
    item->AddToScreen(0);
  }
  // A frame runs after the items are added to the screen and before separation is computed, as the
  // radius comes from their measured size.
  Frame();
  // The item is in its own neighbour list on purpose, and the result must still be finite and
  // within the limit.
  a->Neighbours.Add(a);
  a->Neighbours.Add(b);
  const Vector3 force = a->ComputeSeparation();
  EXPECT_TRUE(std::isfinite(force.x) && std::isfinite(force.y) && std::isfinite(force.z));
  EXPECT_GT(force.Length(), 0.0f) << "they are pushed apart";
  EXPECT_LE(force.Length(), a->MaxSeparationForce + 1e-3f);
  a->Step(0.1f);
  EXPECT_LE(a->SeparationForce.Length(), a->MaxSeparationForce + 1e-3f);
}

TEST_F(FloatingItemsTest, WithoutAnAnchorTheTargetStaysAndTheRestingItemKeepsItsPlace) {
  TunedPanelWidget* item = MakeItem({3, 4, 1000});
  item->Target = {50, 60, 2000};
  item->RandomiseTarget();
  EXPECT_EQ(item->Target, (Vector3{50, 60, 2000}));
  // No seek force leaves x and y at 3 and 4. The depth does not depend on it: 1000 + (2000 - 1000)
  // x 0.5 = 1500, which gives a scale of 1500 / 5000 = 0.3.
  item->MaxSeekForce = 0;
  item->Step(0.5f);
  EXPECT_EQ(item->Position.x, 3.0f);
  EXPECT_EQ(item->Position.y, 4.0f);
  EXPECT_EQ(item->Position.z, 1500.0f) << "the depth still moves half way";
  EXPECT_EQ(item->GetRenderScale().X, 1500.0f / 5000.0f);
}

// A new random target keeps the scaled home and puts the depth anywhere in its range, scaled by
// the item's depth.
TEST_F(FloatingItemsTest, ARandomTargetKeepsTheScaledHomeAndSpreadsTheDepthOverItsRange) {
  TunedPanelWidget* item = MakeItem({0, 0, 0});
  auto* home = Make<GameWidgetBase>();
  // The home is scaled by PositionScale, so the target is (120 x 2, -40 x 2) = (240, -80) on every
  // draw.
  home->ScreenPosition = {120.0f, -40.0f};
  item->AnchorSource = home;
  item->PositionScale = 2.0f;
  item->DepthScale = 1000.0f;
  const float low = item->DepthScale * TunedPanelWidget::kDepthBase;
  const float high = item->DepthScale * (TunedPanelWidget::kDepthRandomScale + TunedPanelWidget::kDepthBase);
  // The two start at opposite ends of the range so that the first sample replaces both.
  float lowest = high, highest = low;
  for (int i = 0; i < 200; ++i) {
    item->RandomiseTarget();
    EXPECT_EQ(item->Target.x, 240.0f);
    EXPECT_EQ(item->Target.y, -80.0f);
    EXPECT_GE(item->Target.z, low);
    EXPECT_LE(item->Target.z, high);
    lowest = std::min(lowest, item->Target.z);
    highest = std::max(highest, item->Target.z);
  }
  EXPECT_LT(lowest, low + 0.25f * (high - low)) << "the depths reach the near end of the range";
  EXPECT_GT(highest, high - 0.25f * (high - low)) << "and the far end";
}

TEST_F(FloatingItemsTest, NearerItemsAreDrawnOnTopAndDirectionsPickTheBestItem) {
  auto* field = Make<FloatingItemField>();
  auto* canvas = Make<CanvasPanel>();
  // The larger scale counts as nearer: 1.2 gets order 2, 1.0 gets 1 and 0.8 gets 0, whatever the
  // insertion order.
  const float scales[] = {1.2f, 0.8f, 1.0f};
  for (int i = 0; i < 3; ++i) {
    TunedPanelWidget* item = MakeItem({0, 0, 0});
    canvas->AddChild(item);
    // The draw order is written to this slot, so it has to be set once the canvas has given the
    // item one.
    item->ItemSlot = CastObject<FreePlacementSlot>(item->GetSlot());
    item->SetRenderScale({scales[i], scales[i]});
    // The items stand in a row at x = 0, 100 and 200. From the first, the other two are both
    // straight to the right and the distance decides.
    item->SetVector2B({100.0f * i, 0});
    field->Items.Add(item);
  }
  field->SortDrawOrder();
  const int32_t expected[] = {2, 0, 1};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(field->Items[i]->ItemSlot->GetZOrder(), expected[i]) << i;

  EXPECT_EQ(field->FindItemInDirection({1, 0}), nullptr) << "no current item";
  field->CurrentItem = field->Items[0].Get();
  EXPECT_EQ(field->FindItemInDirection({1, 0}), field->Items[1].Get()) << "the nearer item straight ahead";
  // Once there is a current item, a direction with no item ahead still returns another item
  // instead of null.
  EXPECT_EQ(field->FindItemInDirection({-1, 0}), field->Items[1].Get()) << "nothing behind: the least bad";
}

}  // namespace
