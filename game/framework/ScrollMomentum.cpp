/*
 * Advances a fling's glide by one frame: the offset eases toward the velocity, the velocity
 * decays, and the container's position then moves by the offset, so the caller must keep both
 * values between calls.
 */
#include "game/framework/ScrollMomentum.h"

#include <cmath>

#include "runtime/ui/PanelSlot.h"
#include "runtime/ui/ScrollContainer.h"
#include "runtime/ui/Widget.h"

void StepScrollMomentum(Widget* content, float& offset, float& velocity, float deltaSeconds) {
  if (!content) return;
  const bool slow = std::fabs(velocity) <= kScrollStopSpeed;
  if (slow) velocity = 0.0f;
  const float rate = slow ? kScrollSlowRate : kScrollFastRate;
  offset += (velocity - offset) * rate * deltaSeconds;
  velocity *= kScrollKeep - deltaSeconds * kScrollSlowRate;
  if (slow) velocity = 0.0f;
  auto* container = CastObject<ScrollContainer>(content->GetParentPanel());
  if (!container) return;
  float position = container->ScrollOffset + offset;
  const auto* slot = CastObject<FreePlacementSlot>(container->GetSlot());
  const float viewport = slot ? slot->GetSize().Y : container->GetCachedGeometry().Size.Y;
  const float limit = content->GetDesiredSize().Y - viewport;
  // With 500 of content in a viewport of 300 the limit is 200: a position of 210 lands on 200, and
  // the glide ends there.
  if (position > limit || position < 0.0f) {
    position = position > limit ? limit : 0.0f;
    offset = 0.0f;
    velocity = 0.0f;
  }
  container->SetScrollOffset(position);
}
