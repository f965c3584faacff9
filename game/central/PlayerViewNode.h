#pragma once
// PlayerViewNode: a step of an AI controller's logic that records in the controller's AiMemory
// whether the first player's character lies within the view angle of the controlled character's
// facing: inside, the character, its location and the inside state; outside, only the outside
// state (the seen keys keep what they held). The states are the indices of two entries of
// StateEnumeration; while it is null the node writes nothing. Game thread only.
#include <cstdint>

#include "runtime/ai/LogicComponent.h"
#include "runtime/object/NameValue.h"

class EnumDescriptor;

class PlayerViewNode : public LogicTask {
  GW_CLASS(PlayerViewNode, LogicTask)

 public:
  // Our choices of the class's fixed values.
  static constexpr char kOutsideEntry[] = "Lost";   // A
  static constexpr char kInsideEntry[] = "Sight";   // B
  static constexpr char kSeenObjectKey[] = "SeenPlayer";
  static constexpr char kInsideStateKey[] = "ViewStateInside";
  static constexpr char kSeenLocationKey[] = "SeenPlayerLocation";
  static constexpr char kOutsideStateKey[] = "ViewStateOutside";
  static constexpr float kTolerance = 1.0e-8f;  // squared lengths below it make the zero vector
  static constexpr double kAngleScale = 57.29577951308232;  // radians to degrees
  static constexpr double kAngleLimit = 45.0;  // degrees either side of the facing

  // The enumeration whose entry indices are the states (not an object: a registered descriptor).
  const EnumDescriptor* StateEnumeration = nullptr;

  void UpdateNode(LogicComponent& owner, uint8_t* nodeMemory);
  int32_t Execute(LogicComponent& owner, uint8_t* nodeMemory) override;
};

// The index of the entry with that name (case ignored), or -1.
int32_t FindChildByText(const EnumDescriptor* enumeration, const char* entryName);
