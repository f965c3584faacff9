// The runtime's own modules: "Runtime" (found or loaded when the task system starts), the start
// module and the shutdown module (loading phase 5 of loader one). They announce themselves in
// the log; the program's work lives elsewhere.
#include "runtime/log/Log.h"
#include "runtime/modules/ModuleRegistry.h"
#include "runtime/modules/StartModule.h"

namespace {

class RuntimeModule final : public ModuleInterface {
 public:
  bool StartupModule() override {
    GW_LOG(LogModules, Log, "runtime module loaded");
    return true;
  }
};

class EngineStartInterface final : public StartModuleInterface {
 public:
  void Start() override { GW_LOG(LogModules, Log, "start module started"); }
  void Shutdown() override { GW_LOG(LogModules, Log, "start module shut down"); }
};

class EngineStartModule final : public StartModule {
 public:
  SharedHolder<StartModuleInterface> GetStartInterface() override {
    if (!interface_) interface_ = MakeShared<EngineStartInterface>();
    return interface_;
  }

 private:
  SharedHolder<StartModuleInterface> interface_;
};

class EngineShutdownModule final : public ModuleInterface {
 public:
  void ShutdownModule() override { GW_LOG(LogModules, Log, "shutdown module shut down"); }
};

const ModuleRegistration gRuntime(kRuntimeModuleName, ModuleLoader::Engine, kModuleLoadOnRequest,
                                  [] { return std::make_unique<RuntimeModule>(); });
const ModuleRegistration gStart(kStartModuleName, ModuleLoader::Engine, kModuleLoadOnRequest,
                                [] { return std::make_unique<EngineStartModule>(); });
const ModuleRegistration gShutdown(kShutdownModuleName, ModuleLoader::Engine, kLastLoadingPhase,
                                   [] { return std::make_unique<EngineShutdownModule>(); });

}  // namespace
