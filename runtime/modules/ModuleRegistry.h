#pragma once
// The registry of the program's modules. Every module is linked in and registers itself by name
// before main (ModuleRegistration); loading makes the module object and runs its StartupModule.
// Each module belongs to one of the two loaders and may name a loading phase (0 to 5) in which
// LoadPhaseModules loads it; a module without a phase loads only when asked for by name.
// Names compare as NameValues (without case). Game thread only, but guarded by a lock.
#include "core/StdFunction.h"
#include "runtime/modules/ModuleInterface.h"
#include "runtime/object/NameValue.h"

#include <mutex>
#include <vector>

#include "core/StdUniquePtr.h"

enum class ModuleLoader {
  Engine = 1,   // loader one: the runtime's modules
  Project = 2,  // loader two: the game's modules
};

constexpr int kModuleLoadOnRequest = -1;
constexpr int kLastLoadingPhase = 5;

using ModuleFactory = std::function<std::unique_ptr<ModuleInterface>()>;

class ModuleRegistry {
 public:
  static ModuleRegistry& Instance();

  // A second registration of the same name replaces the first (only while it is not loaded).
  void Register(NameValue name, ModuleLoader loader, int phase, ModuleFactory factory);

  // The loaded module, or null.
  ModuleInterface* Get(NameValue name) const;
  // Loads the module when it is registered and not loaded; null when it is not registered or its
  // StartupModule refused.
  ModuleInterface* FindOrLoad(NameValue name);
  // As FindOrLoad; a module that cannot be loaded is a fatal check failure.
  ModuleInterface& FindOrLoadChecked(NameValue name);
  bool IsLoaded(NameValue name) const;
  bool IsRegistered(NameValue name) const;
  // Unloads one module (ShutdownModule first when shutdown is set); false when it was not loaded.
  bool Unload(NameValue name, bool shutdown);
  // Unloads every module, the last loaded first, each with ShutdownModule.
  void Shutdown();

  // Loads every module of that loader and phase not loaded yet (in name order, so the order
  // does not hang on link order); false when any of them refused. The others still load.
  bool LoadPhaseModules(ModuleLoader loader, int phase);

  ModuleRegistry() = default;  // tests may make their own

 private:
  struct Entry {
    NameValue name;
    ModuleLoader loader;
    int phase;
    ModuleFactory factory;
    std::unique_ptr<ModuleInterface> module;  // while loaded
  };
  Entry* FindEntry(NameValue name);
  const Entry* FindEntry(NameValue name) const;
  ModuleInterface* LoadEntry(NameValue name);

  mutable std::recursive_mutex mutex_;  // a module's startup may load the modules it needs
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<NameValue> loadOrder_;
};

// Static registration:
//   static ModuleRegistration gModule("Gameplay", ModuleLoader::Project, 4,
//                                     [] { return std::make_unique<GameplayModule>(); });
struct ModuleRegistration {
  ModuleRegistration(const char* name, ModuleLoader loader, int phase, ModuleFactory factory) {
    ModuleRegistry::Instance().Register(NameValue(name), loader, phase, std::move(factory));
  }
};
