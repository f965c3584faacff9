#pragma once
// ViewSettingsPart: a placed part that keeps a copy of a player's view settings for the view code
// (ApplyPlayerViewSettings fills it): the view angle, its placement at the view point, the near and
// far values, the flag word and the effect settings. Nothing renders here; the values are stored.
#include <cstdint>

#include "runtime/engine/EffectSettingsBlock.h"
#include "runtime/world/PlacedComponent.h"

class ViewSettingsPart : public PlacedComponent {
  GW_CLASS(ViewSettingsPart, PlacedComponent)

 public:
  float ViewAngle = 90.0f;  // degrees, our default
  float NearValue = 0.0f;
  float FarValue = 0.0f;
  int32_t ViewFlags = 0;
  EffectSettingsBlock Effects;
};
