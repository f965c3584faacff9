#include "game/characters/NpcControllerVariantC.h"

#include "runtime/reflect/Describe.h"

NpcControllerVariantC::NpcControllerVariantC() { LogicAsset = nullptr; }

GW_DESCRIBE_CLASS(NpcControllerVariantC, d) {
  d.Member("WindUpExtraTime", &NpcControllerVariantC::WindUpExtraTime)
      .Member("RecoveryTime", &NpcControllerVariantC::RecoveryTime)
      .Member("EngageMemory", &NpcControllerVariantC::EngageMemory);
}
