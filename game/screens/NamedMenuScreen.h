#pragma once
// NamedMenuScreen: the named menu that SetNamedMenuOpen opens and keeps.
#include "game/screens/ScreenBase.h"

class NamedMenuScreen : public ScreenBase {
  GW_CLASS(NamedMenuScreen, ScreenBase)
};
