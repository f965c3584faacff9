#include "game/library/PartsActorF.h"

#include "core/WideText.h"
#include "game/library/FixedDataPaths.h"
#include "game/library/TimedPartActor.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/PlacedComponent.h"

namespace {

const FixedDataPath gSharedAssetPath(PartsActorF::SharedAssetPath);
// The name the prop gives its loose part for script (ours).
constexpr const char* kPartName = "PartsActorFLoose";

// Loaded once per process; an instance made before the data folder is ready asks again.
ObjectBase* SharedAssetObject() {
  static WeakObjectPtr<ObjectBase> shared;
  if (!shared) shared = LoadObjectByPath(WideText(PartsActorF::SharedAssetPath), nullptr);
  return shared.Get();
}

}  // namespace

PartsActorF::PartsActorF() : PartName(kPartName), SharedAsset(SharedAssetObject()) {
  primaryTick.canEverTick = true;
  Body = CreateDefaultSubobject<BoxVolume>(NameValue("Body"));
  AssignRootComponent(Body);
  Body->SetBoxExtent(Vector3(kPropBodyWidth, kPropBodyWidth, kBoxHeight));
  Loose = CreateDefaultSubobject<PlacedComponent>(NameValue("Loose"));
}

GW_DESCRIBE_CLASS(PartsActorF, d) {
  d.Member("Reach", &PartsActorF::Reach)
      .Member("Range", &PartsActorF::Range)
      .Member("Drop", &PartsActorF::Drop)
      .Member("PartName", &PartsActorF::PartName);
}
