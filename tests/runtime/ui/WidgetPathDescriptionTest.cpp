#include "runtime/ui/WidgetPathDescription.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A path of count elements, each the only holder of its own widget; observers watch the widgets.
void FillPath(WidgetPathDescription& path, int32_t count, std::vector<WeakSharedHolder<void>>& observers) {
  for (int32_t i = 0; i < count; ++i) {
    SharedHolder<void> widget = MakeShared<int32_t>(i);
    observers.emplace_back(widget);
    path.Add({WidgetGeometry::Make({static_cast<float>(i), 0}, {10, 10}, 1), std::move(widget)});
  }
}

}  // namespace

TEST(WidgetPathDescriptionTest, DestroyReleasesEveryElementsHolderInlineAndOnTheHeap) {
  for (const int32_t count : {0, 1, WidgetPathDescription::kInlineElements, WidgetPathDescription::kInlineElements + 1, 70}) {
    SCOPED_TRACE(count);
    WidgetPathDescription path;
    path.Valid = true;
    std::vector<WeakSharedHolder<void>> observers;
    FillPath(path, count, observers);
    ASSERT_EQ(path.Num(), count);
    EXPECT_EQ(path.UsesHeap(), count > WidgetPathDescription::kInlineElements);
    // Growth moved the elements without losing or re-counting a holder.
    for (int32_t i = 0; i < count; ++i) {
      EXPECT_EQ(*static_cast<int32_t*>(path[i].Widget.Get()), i);
      EXPECT_EQ(path[i].Geometry.Position.X, static_cast<float>(i));
      EXPECT_EQ(path[i].Widget.GetController()->GetStrongCount(), 1);
    }

    DestroyPathElements(path);
    EXPECT_EQ(path.Num(), 0);
    EXPECT_FALSE(path.UsesHeap());
    EXPECT_FALSE(path.Valid);
    for (const WeakSharedHolder<void>& observer : observers) EXPECT_TRUE(observer.IsExpired());

    // The path fills again after it was destroyed, and its own end releases what it holds.
    std::vector<WeakSharedHolder<void>> again;
    {
      WidgetPathDescription second;
      FillPath(second, count, again);
    }
    for (const WeakSharedHolder<void>& observer : again) EXPECT_TRUE(observer.IsExpired());
    FillPath(path, count, again);
    EXPECT_EQ(path.Num(), count);
  }
}

TEST(WidgetPathDescriptionTest, AnElementSharingItsWidgetOnlyTakesItsOwnCount) {
  const SharedHolder<void> widget = MakeShared<int32_t>(5);
  WidgetPathDescription path;
  for (int32_t i = 0; i < 20; ++i) path.Add({WidgetGeometry(), widget});
  EXPECT_EQ(widget.GetController()->GetStrongCount(), 21);
  DestroyPathElements(path);
  EXPECT_EQ(widget.GetController()->GetStrongCount(), 1) << "the outside holder keeps the widget";
  EXPECT_TRUE(widget);
}
