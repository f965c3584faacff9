// The value bar clamps and tells only of changes; the point bar fills its slots for its value,
// in slot order, and draws on a pool it shares with sibling bars.
#include <cstring>
#include <memory>

#include "game/framework/PointAllocationBar.h"
#include "game/framework/ValueBarWidget.h"
#include "runtime/ui/ProgressBarWidget.h"
#include "tests/game/framework/OptionWidgetsFixture.h"

namespace {

class ValueBarsTest : public OptionWidgetsTest {
 protected:
  // The slots whose changes the bar reported, in order, as "index:filled".
  std::vector<std::string> SlotChanges(const PointAllocationBar* bar) const {
    std::vector<std::string> out;
    for (const ScriptEventRecord& record : GetProcessScriptEventLog().Entries()) {
      // The log is shared by the whole process, so entries of other objects and other events are
      // skipped.
      if (record.object.Get() != bar || record.eventName != PointAllocationBar::SlotChangedEvent.Name()) continue;
      PointSlotRecord slot;
      // Parameters are logged as raw bytes. Copying at most the size of the record keeps the read
      // inside both buffers and needs no alignment of the source.
      std::memcpy(&slot, record.parameters.data(), std::min(record.parameters.size(), sizeof slot));
      out.push_back(std::to_string(slot.Index) + ":" + std::to_string(slot.Filled));
    }
    return out;
  }
};

TEST_F(ValueBarsTest, TheValueBarClampsShowsItsFillAndTellsOnlyOfChanges) {
  ClassRecord* cls = Load("ValueBarTest", R"({"parent": "ValueBarWidget", "children": {"name": "Fill", "class": "ProgressBarWidget"}})");
  auto* bar = MakeOf<ValueBarWidget>(cls);
  ASSERT_NE(bar, nullptr);
  listener_->Bind(bar->ValueChangedHandlers, "OnStepped");  // any one-argument handler records the call
  bar->SetValue(1.5f);
  EXPECT_EQ(bar->Value, 1.0f);
  auto* fill = CastObject<ProgressBarWidget>(bar->FindChildByName(NameValue(ValueBarWidget::kFillChildName)));
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->Percent, 1.0f);
  // The bar already holds 1.0 after clamping 1.5, so this call must not reach the listener.
  bar->SetValue(1.0f);
  bar->SetValue(-2.0f);
  EXPECT_EQ(bar->Value, 0.0f);
  EXPECT_EQ(listener_->calls.size(), 2u) << "1.5 and -2 changed the value, 1.0 did not";
}

TEST_F(ValueBarsTest, ThePointBarTakesItsRequestWithinItsBoundsAndItsPool) {
  struct Case {
    const char* name;
    int32_t value;
    int32_t minimum;
    int32_t pool;  // -1: no pool
    int32_t request;
    int32_t wantValue;
    int32_t wantPool;
  };
  // Going from 1 to 4 costs three points: a pool of 3 ends at 0, while a pool of 2 refuses the
  // whole request instead of granting part of it. Going from 4 to 1 returns three.
  const Case cases[] = {
      {"above the slots fills them all", 0, 0, -1, 9, 5, -1},
      {"below the minimum takes the minimum", 4, 2, -1, 0, 2, -1},
      {"the pool gives what it has", 1, 0, 3, 4, 4, 0},
      {"a request the pool cannot cover changes nothing", 1, 0, 2, 4, 1, 2},
      {"lowering gives points back", 4, 0, 0, 1, 1, 3},
  };
  for (const Case& c : cases) {
    auto* bar = Make<PointAllocationBar>();
    // Written straight to the field, so the starting points are not charged to the pool; just the
    // difference made by SetValue is.
    bar->Value = c.value;
    if (c.pool >= 0) bar->SetPool(std::make_shared<int32_t>(c.pool));
    bar->Minimum = c.minimum;
    bar->SetValue(c.request);
    EXPECT_EQ(bar->Value, c.wantValue) << c.name;
    if (c.pool >= 0) {
      EXPECT_EQ(*bar->Pool, c.wantPool) << c.name;
    }
  }

  // Two sibling bars on one pool; the pool outlives the first bar's end.
  auto pool = std::make_shared<int32_t>(5);
  auto* first = Make<PointAllocationBar>();
  auto* second = Make<PointAllocationBar>();
  first->SetPool(pool);
  second->SetPool(pool);
  first->SetValue(3);
  second->SetValue(3);
  EXPECT_EQ(second->Value, 0) << "only two points were left";
  second->SetValue(2);
  EXPECT_EQ(*pool, 0);
  // After this line and the next, the second bar's own share keeps the pool alive. The first bar's
  // three points are not handed back when it lets go, so the final count is 0 + 2 = 2.
  first->SetPool(nullptr);
  pool.reset();
  second->SetValue(0);
  EXPECT_EQ(*second->Pool, 2);
}

TEST_F(ValueBarsTest, ThePointSlotsChangeInSlotOrderAndOnlyWhenTheyDiffer) {
  auto* bar = Make<PointAllocationBar>();
  bar->SetValue(5);
  EXPECT_EQ(SlotChanges(bar), (std::vector<std::string>{"0:1", "1:1", "2:1", "3:1", "4:1"}));
  GetProcessScriptEventLog().Clear();
  // Setting the field reports nothing by itself. RefreshSlots then compares each slot with the
  // value: slots 0 to 2 stay filled for a value of 3, and slots 3 and 4 are reported as emptied.
  bar->Value = 3;
  bar->RefreshSlots();
  EXPECT_EQ(SlotChanges(bar), (std::vector<std::string>{"3:0", "4:0"}));
  GetProcessScriptEventLog().Clear();
  bar->RefreshSlots();
  EXPECT_TRUE(SlotChanges(bar).empty());
}

}  // namespace
