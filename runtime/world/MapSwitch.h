#pragma once
// The -map=NAME switch: the run's first level in place of [Engine] DefaultMap (a level name, a
// file data/levels/<NAME>.json, or an object path).
#include <string>

// True with the name when the runtime's command line gives a non-empty -map value.
bool GetMapSwitchValue(std::u16string& name);
