/*
 * Draws a map centred on the player's character and prunes its own lists while doing so. Painting
 * fills a temporary surface in widget-local coordinates, then shifts the resulting draw list to
 * the widget's place and paints it. The control whose character is the centre is refreshed at the
 * end of each enabled pass, for use in the next one.
 */
#include "game/framework/MinimapWidget.h"

#include "game/central/CentralAccess.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/TextureAsset.h"
#include "runtime/ui/DrawSurface.h"
#include "runtime/ui/WidgetPainter.h"
#include "runtime/world/Pawn.h"

void MinimapWidget::RefreshTrackedControl() { TrackedControl = WeakObjectRef(LocalControlObject(GetLocalPlayerControl(this))); }

void MinimapWidget::PaintMap(DrawSurface* target, int32_t width, int32_t height) {
  if (!target || target->IsPendingRemoval() || !Enabled) return;
  LocalPlayerControl* control = AsLocalPlayerControl(TrackedControl.Get());
  if (Pawn* character = GetLocalControlPawn(control)) {
    const Vector3 p = character->GetLocation();
    // The surface position of the world origin. At width 200, scale 0.05 and character x 1000 it
    // is 100 - 50 = 50; a marker at x 1400 then lands at 50 + 70 = 120, 20 right of the middle.
    const WidgetVector2 origin{static_cast<float>(width) * kHalfFactor - p.x * MapScale,
                               static_cast<float>(height) * kHalfFactor - p.y * MapScale};
    // Walked from the back so that removing an entry doesn't make the loop skip the one that moves
    // into its place.
    for (int32_t i = Markers.Num() - 1; i >= 0; --i) {
      const MinimapMarker& marker = Markers[i];
      if (marker.Expired) {
        Markers.RemoveAt(i);
        continue;
      }
      // A marker without a live texture of its own falls back to the shared item texture.
      target->DrawScreenItem(marker.Texture.Get() ? marker.Texture.Get() : ItemTexture.Get(),
                             {origin.X + marker.Position.X * MapScale, origin.Y + marker.Position.Y * MapScale},
                             {marker.Size.X * MapScale, marker.Size.Y * MapScale}, {0, 0}, {1, 1}, marker.Colour);
    }
    // Taken by reference, since the pruning and the count must reach the stored groups and not
    // copies.
    for (MinimapActorGroup& group : TrackedGroups) {
      for (int32_t i = group.Actors.Num() - 1; i >= 0; --i) {
        Actor* actor = group.Actors[i].Get();
        if (!actor) {
          group.Actors.RemoveAt(i);
          continue;
        }
        // On its way out but still there: not drawn, and left in the group until it is gone.
        if (actor->IsPendingKill()) continue;
        const Vector3 at = actor->GetLocation();
        target->DrawScreenItem(ItemTexture.Get(), {origin.X + at.x * MapScale, origin.Y + at.y * MapScale},
                               {kActorItemSize, kActorItemSize}, {0, 0}, {1, 1}, kActorColour);
      }
      // Counted after pruning, so gone actors are left out, while those pending kill are still
      // included although they aren't drawn.
      group.Count = group.Actors.Num();
    }
  }
  // Done after drawing, so a changed control shows from the next paint on. A disabled map returns
  // earlier and keeps its old control.
  if (GetWorld()) RefreshTrackedControl();
}

void MinimapWidget::Paint(WidgetPaintContext& context) const {
  const WidgetGeometry& g = GetCachedGeometry();
  DrawSurface surface(static_cast<int32_t>(g.Size.X), static_cast<int32_t>(g.Size.Y));
  // Painting drops expired markers and gone actors: the paint pass is where the map keeps itself.
  const_cast<MinimapWidget*>(this)->PaintMap(&surface, static_cast<int32_t>(g.Size.X), static_cast<int32_t>(g.Size.Y));
  cairo_t* cairo = context.Cairo;
  std::vector<DrawListEntry> list = surface.TakeDrawList();
  // Entries are relative to the widget's corner until this shift: an item at 120 in a widget at
  // 300 is painted at 420.
  for (DrawListEntry& entry : list) entry.Position = {entry.Position.X + g.Position.X, entry.Position.Y + g.Position.Y};
  PaintDrawList(cairo, list);
}

GW_DESCRIBE_CLASS(MinimapWidget, d) {
  d.Member("MapScale", &MinimapWidget::MapScale).Member("Enabled", &MinimapWidget::Enabled);
  d.Member("ItemTexture", &MinimapWidget::ItemTexture);
}
