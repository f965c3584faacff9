#pragma once
// TuningSubComponent: the local player control's component of tuning values that the map and
// tuning widgets read and write: the display registers itself as TuningObject, the height band
// and the current scales of the map, and the material values. Game thread only.
#include <cstdint>

#include "game/screens/HostedWidgets.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/ActorComponent.h"

class TuningSubComponent : public ActorComponent {
  GW_CLASS(TuningSubComponent, ActorComponent)

 public:
  // Bit 1 of its flag byte is set at construction.
  static constexpr uint8_t kConstructionFlag = 0x02;

  uint8_t ComponentFlags = kConstructionFlag;
  WeakObjectPtr<ObjectBase> FirstReference;
  WeakObjectPtr<ObjectBase> SecondReference;
  WeakObjectPtr<ObjectBase> TuningObject;  // set by the tuning display
  float TuningPair[2] = {0.0f, 0.0f};  // material values
  float TuningFloatA = -200.0f;  // the height band a map marker shows within
  float TuningFloatB = 320.0f;
  int32_t TuningCount = 10;
  WeakObjectPtr<ObjectBase> TuningAsset;  // a texture, read as a material value
  uint8_t TuningSwitch = 0;
  float TuningFloatC = 300.0f;  // the map's current scales, written by the display
  float TuningFloatD = 0.1f;
  uint64_t StoredValue = 0;  // handed over by a display trigger actor
  WeakObjectPtr<TuningViewWidget> ViewWidget;  // set by the view widget when it is built
};
