/*
 * Fills two meters from key events and, once both are high enough, lets a third key trigger the
 * action.
 */
#include "game/framework/KeyMeterWidget.h"

#include <algorithm>

#include "game/central/CentralAccess.h"
#include "game/framework/StateHost.h"
#include "runtime/reflect/Describe.h"

namespace {

template <std::size_t N>
bool InList(NameValue key, const char* const (&list)[N]) {
  for (const char* name : list)
    if (key == NameValue(name)) return true;
  return false;
}

}  // namespace

InputReplyRecord KeyMeterWidget::BaseKeyHandlerA(const WidgetGeometry& geometry, const WidgetKeyEvent& event) {
  // The base reply is returned unchanged, whatever the meters do.
  const InputReplyRecord reply = Super::BaseKeyHandlerA(geometry, event);
  // At rate 0.1, a meter at 0.95 stops at 1.
  if (InList(event.Key, kKeysA)) MeterA = std::min(1.0f, MeterA + Rate);
  if (InList(event.Key, kKeysB)) MeterB = std::min(1.0f, MeterB + Rate);
  // The meters are not spent, so another such key acts again.
  if (MeterA >= kThreshold && MeterB >= kThreshold && InList(event.Key, kKeysC)) {
    SetCharacterAnimationMode(BoundCharacter.Get(), kActionMode);
    if (StateHost* companion = Companion.Get()) companion->SwitchTo(NameValue(kActState));
  }
  return reply;
}

GW_DESCRIBE_CLASS(KeyMeterWidget, d) {
  d.Member("MeterA", &KeyMeterWidget::MeterA).Member("MeterB", &KeyMeterWidget::MeterB).Member("Rate", &KeyMeterWidget::Rate);
}
