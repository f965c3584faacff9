#pragma once
// The runtime module through which the game finds the platform user service by name
// (kPlatformUserModuleName). Its service operation answers the process's service, or null while
// the service is absent.
#include "runtime/modules/ModuleInterface.h"
#include "runtime/save/PlatformUserService.h"

class PlatformUserModule : public ModuleInterface {
 public:
  PlatformService* GetService() const { return GetPlatformUserService(); }
};
