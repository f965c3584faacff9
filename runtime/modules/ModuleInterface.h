#pragma once
// A statically linked module of the program. The registry makes it on first load and keeps it
// until it is unloaded.
class ModuleInterface {
 public:
  virtual ~ModuleInterface() = default;
  // Runs once when the module is loaded; false refuses the load (the module is then dropped).
  virtual bool StartupModule() { return true; }
  // Runs once when the module is unloaded with shutdown.
  virtual void ShutdownModule() {}
};
