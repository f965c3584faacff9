#include "runtime/engine/EngineObject.h"

#include "core/TextEncoding.h"
#include "runtime/config/ConfigSchema.h"
#include "runtime/config/ConfigStore.h"
#include "runtime/engine/ParameterDevice.h"
#include "runtime/engine/UserOptionsBase.h"
#include "runtime/engine/ViewportObject.h"
#include "runtime/engine/WorkerTickRule.h"
#include "runtime/log/Log.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/CommandLine.h"

#include <atomic>

namespace {
inline constexpr const char* kEngineConfigFile = "engine";
inline constexpr const char* kEngineConfigSection = "Engine";
inline constexpr const char* kSessionClassKey = "SessionClass";
const ConfigDeclaration gSessionClassKey(kEngineConfigFile, kEngineConfigSection, kSessionClassKey,
                                         ConfigValueKind::Text);
}  // namespace

EngineObject::EngineObject() {
  workerTickRule_ = CreateDefaultSubobject<WorkerTickRule>(NameValue("WorkerTickRule"));
  parameterDevice_ = new ParameterDevice;
}

EngineObject::~EngineObject() { delete parameterDevice_; }

void EngineObject::Init(FrameLoopTiming* loop) {
  if (loop) ApplyTimingLimitSwitches(*loop, GetRuntimeCommandLine());
  ResetDeltaClock();
  CreateSessionObject();
  initialised_ = true;
}

void EngineObject::CreateSessionObject() {
  if (GetSessionObject() || HasAnyObjectFlags(ObjectFlag_ClassDefaultObject)) return;
  ConfigStore* store = GetConfigStore();
  const std::u16string className =
      store ? store->GetText(kEngineConfigSection, kSessionClassKey, kEngineConfigFile).value_or(u"") : u"";
  if (className.empty()) return;
  ClassRecord* cls = FindClassByName(className);
  if (!cls || cls->IsAbstract() || !ClassDerivesFrom(cls, UserOptionsBase::StaticClass())) {
    GW_LOG(LogEngine, Error, "no session class \"%s\" (engine.ini [Engine] SessionClass)",
           Utf16ToUtf8(className).c_str());
    return;
  }
  SetSessionObject(CreateObject(cls, this));
}

ViewportObject* EngineObject::GetViewportObject() const { return viewportObject_.GetAs<ViewportObject>(); }
void EngineObject::SetViewportObject(ViewportObject* viewport) { viewportObject_.Set(viewport); }

void EngineObject::Start() { started_ = true; }

void EngineObject::PreExit() {
  if (preExited_) return;
  preExited_ = true;
}

void EngineObject::Exit() {
  if (exited_) return;
  exited_ = true;
  started_ = false;
}

void EngineObject::Tick(float, bool) { ++tickCount_; }

void EngineObject::UpdateTime() { UpdateDeltaSeconds(); }

namespace {
std::atomic<EngineObject*> gEngine{nullptr};
std::atomic<int> gIdleBlockers{0};
std::atomic<bool> gScreenMessagesEnabled{true};
}  // namespace

EngineObject* GetEngineObject() { return gEngine.load(std::memory_order_acquire); }
void SetEngineObject(EngineObject* engine) { gEngine.store(engine, std::memory_order_release); }

IdleBlocker::IdleBlocker() { gIdleBlockers.fetch_add(1, std::memory_order_relaxed); }
IdleBlocker::~IdleBlocker() { gIdleBlockers.fetch_sub(1, std::memory_order_relaxed); }
bool IsIdleBlocked() { return gIdleBlockers.load(std::memory_order_relaxed) > 0; }

bool AreScreenMessagesEnabled() { return gScreenMessagesEnabled.load(std::memory_order_relaxed); }
void SetScreenMessagesEnabled(bool enabled) { gScreenMessagesEnabled.store(enabled, std::memory_order_relaxed); }
