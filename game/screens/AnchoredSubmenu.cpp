/*
 * Places a submenu beside the first entry of its parent menu each time it is measured. The base
 * measure comes first, since the fit test reads the menu's own size.
 */
#include "game/screens/AnchoredSubmenu.h"

#include "game/framework/OptionRow.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/UiApplication.h"

void AnchoredSubmenu::CacheDesiredSize() {
  GameWidgetBaseTwo::CacheDesiredSize();
  auto* parent = CastObject<GameWidgetBaseTwo>(ParentWidget.Get());
  OptionRow* anchor = parent && parent->Entries.Num() > 0 ? parent->Entries[0].Get() : nullptr;
  if (!anchor) return;
  PlaceNextToWidget(anchor, {1.0f, 0.0f}, {0.0f, 0.0f}, false);
  const float viewportHeight = UiApplication::Get().GetScreenSize().Y;
  float bottom = GetScaledPosition(true).Y + GetScaledSize(false).Y;
  // With a viewport 720 high, a bottom at 800 and an anchor 50 high, offsets -1 and -2 give 750
  // and 700, and the loop ends.
  for (float offset = -1.0f; bottom > viewportHeight; offset -= 1.0f) {
    PlaceNextToWidget(anchor, {1.0f, offset}, {0.0f, 0.0f}, true);
    const float next = GetScaledPosition(true).Y + GetScaledSize(false).Y;
    // An anchor without height moves nothing: one more step would repeat for ever.
    if (!(next < bottom)) break;
    bottom = next;
  }
}

GW_DESCRIBE_CLASS(AnchoredSubmenu, d) { (void)d; }
