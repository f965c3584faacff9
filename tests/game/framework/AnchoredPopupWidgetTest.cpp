/*
 * Places a popup beside its anchor in a viewport 720 high and checks how many anchor heights it
 * moves up until its lower edge fits.
 */
#include "game/framework/AnchoredPopupWidget.h"

#include "runtime/ui/CanvasPanel.h"
#include "runtime/ui/PanelSlot.h"
#include "tests/runtime/ui/UiTestSupport.h"

namespace {

using AnchoredPopupWidgetTest = UiTest;

TEST_F(AnchoredPopupWidgetTest, ThePopupClimbsByAnchorHeightsAndAnAnchorOfNoHeightEndsTheFitting) {
  struct Case {
    float anchorHeight;
    float anchorY;
    int32_t steps;
    float finalY;
  };
  // The popup is 120 high. From 650 it would end at 770, from 620 at 740 and from 590 at 710, so
  // it takes two steps of 30. With a height of 0 no step could help and it stays at 650. From 100
  // it fits at once.
  const Case cases[] = {{30, 650, 2, 590}, {0, 650, 0, 650}, {30, 100, 0, 100}};
  for (const Case& c : cases) {
    auto* canvas = Make<CanvasPanel>();
    auto* anchor = Make<GameWidgetBase>();
    auto* popup = Make<AnchoredPopupWidget>();
    auto* anchorSlot = CastObject<FreePlacementSlot>(canvas->AddChild(anchor));
    auto* popupSlot = CastObject<FreePlacementSlot>(canvas->AddChild(popup));
    anchorSlot->SetSize({200, c.anchorHeight});
    anchorSlot->SetPosition({100, c.anchorY});
    anchor->PlacedPosition = {100, c.anchorY};
    popupSlot->SetSize({150, 120});
    popup->Anchor = anchor;
    EXPECT_EQ(popup->PlaceInViewport(720), c.steps) << c.anchorHeight << "/" << c.anchorY;
    EXPECT_EQ(popupSlot->GetPosition().Y, c.finalY) << c.anchorHeight << "/" << c.anchorY;
    EXPECT_EQ(popupSlot->GetPosition().X, 300.0f) << "beside the anchor's right edge";
  }
}

}  // namespace
