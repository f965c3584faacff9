#pragma once
// KeyMeterWidget: two meters that keys fill. After the base key handler, a key of the first list
// raises meter A and one of the second list meter B by the rate (each at most 1); with both
// meters at the threshold or more, a key of the third list puts the bound character's animation
// logic into mode 2 and tells the companion to act. Game thread only.
#include "game/framework/GameWidgetBase.h"

class StateHost;

class KeyMeterWidget : public GameWidgetBase {
  GW_CLASS(KeyMeterWidget, GameWidgetBase)

 public:
  // Our choices: the key lists, the threshold and the companion's acting state.
  static inline const char* const kKeysA[] = {"Q", "Gamepad_LeftShoulder"};
  static inline const char* const kKeysB[] = {"E", "Gamepad_RightShoulder"};
  static inline const char* const kKeysC[] = {"SpaceBar", "Gamepad_FaceButton_Bottom"};
  static constexpr float kThreshold = 0.9f;
  static constexpr uint8_t kActionMode = 2;
  static inline const char* const kActState = "Acting";

  InputReplyRecord BaseKeyHandlerA(const WidgetGeometry& geometry, const WidgetKeyEvent& event) override;

  float MeterA = 0.0f;
  float MeterB = 0.0f;
  float Rate = 0.1f;
  WeakObjectRef BoundCharacter;
  WeakObjectPtr<StateHost> Companion;
};
