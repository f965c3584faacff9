/*
 * Tracks how much of the display is left once each margin is taken off, and routes key events and
 * one fixed command. The constructor computes the fractions once and then subscribes the same
 * method to display changes, so a later broadcast recomputes them from fresh metrics.
 */
#include "game/central/SelfRegisteringWorldActor.h"

#include "core/NarrowLiteral.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/GameViewport.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

SelfRegisteringWorldActor::SelfRegisteringWorldActor() {
  UpdateSafeArea();
  AddWeakMember(DisplayChangeEventList(), this, &SelfRegisteringWorldActor::UpdateSafeArea);
}

void SelfRegisteringWorldActor::UpdateSafeArea() {
  const DisplayMetrics metrics = QueryDisplayMetrics();
  // A zero width or height would be a divisor below, so the earlier fractions are kept.
  if (metrics.width <= 0 || metrics.height <= 0) return;
  const float w = static_cast<float>(metrics.width);
  const float h = static_cast<float>(metrics.height);
  // Margins 2 and 3 feed entries 0 and 1, while margins 0 and 1 feed entries 2 and 3. With a width
  // of 1920 and margins[2] at 96, entry 0 becomes 1 - 96 / 1920 = 0.95.
  SafeAreaFractions[0] = 1.0f - metrics.margins[2] * SafeAreaScale / w;
  SafeAreaFractions[1] = 1.0f - metrics.margins[3] * SafeAreaScale / h;
  SafeAreaFractions[2] = 1.0f - metrics.margins[0] * SafeAreaScale / w;
  SafeAreaFractions[3] = 1.0f - metrics.margins[1] * SafeAreaScale / h;
}

bool SelfRegisteringWorldActor::OnKeyInput(ObjectBase* source, int32_t controllerIndex, const KeyRecord& key,
                                           InputEvent event, float amount, bool fromGamepad) {
  KeyEventHandler.ExecuteIfBound(controllerIndex, key, event);
  return Super::OnKeyInput(source, controllerIndex, key, event, amount, fromGamepad);
}

bool SelfRegisteringWorldActor::RunFixedCommand() {
  World* world = FindWorldOfContext(Hub.Get());
  PlayerControl* control = world ? world->GetFirstLocalPlayerControl() : nullptr;
  if (!control) return false;
  (void)control->RunCommand(WidenNarrowLiteral(FixedCommandText), nullptr);
  return true;
}

GW_DESCRIBE_CLASS(SelfRegisteringWorldActor, d) { (void)d; }
