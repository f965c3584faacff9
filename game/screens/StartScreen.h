#pragma once
// StartScreen: the screen the game starts on in the front-end levels.
#include "game/screens/ScreenBase.h"

class StartScreen : public ScreenBase {
  GW_CLASS(StartScreen, ScreenBase)
};
