#include "game/library/LargeComponentC.h"

#include "core/WideText.h"
#include "game/library/FixedDataPaths.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"

namespace {

const FixedDataPath gSharedObjectPath(LargeComponentC::SharedObjectPath);

// Loaded once per process (the game thread's); an instance made before the data folder is
// ready leaves it empty, and the next one asks again.
ObjectBase* SharedLook() {
  static WeakObjectPtr<ObjectBase> shared;
  if (!shared) shared = LoadObjectByPath(WideText(LargeComponentC::SharedObjectPath), nullptr);
  return shared.Get();
}

}  // namespace

LargeComponentC::LargeComponentC() : SharedObject(SharedLook()) {}

GW_DESCRIBE_CLASS(LargeComponentC, d) { d.Member("Weight", &LargeComponentC::Weight); }
