#pragma once
// The start module ("EngineStart"): loaded when the engine starts with the task system; its
// interface is started then and shut down at exit.
#include "core/SharedHolder.h"
#include "runtime/modules/ModuleInterface.h"

class StartModuleInterface {
 public:
  virtual ~StartModuleInterface() = default;
  virtual void Start() = 0;
  virtual void Shutdown() = 0;
};

class StartModule : public ModuleInterface {
 public:
  // The interface as a fast holder (game thread only).
  virtual SharedHolder<StartModuleInterface> GetStartInterface() = 0;
};

inline constexpr const char* kStartModuleName = "EngineStart";
inline constexpr const char* kShutdownModuleName = "EngineShutdown";
inline constexpr const char* kRuntimeModuleName = "Runtime";
