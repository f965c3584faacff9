#pragma once
// EngineWidgetSubclassD: the plain text line a menu refresh puts into a line panel. It wraps at
// the width its panel gives it (AutoWrap on, no fixed WrapWidth), so a long line stays inside the
// menu. Game thread only.
#include "runtime/ui/TextWidget.h"

class EngineWidgetSubclassD : public TextWidget {
  GW_CLASS(EngineWidgetSubclassD, TextWidget)

 public:
  EngineWidgetSubclassD() {
    AutoWrap = true;
    WrapWidth = 0;
  }
};
