#pragma once
// ScreenOverlayBase: the runtime's overlay of a player's screen. Once per frame that is not idle,
// after the widgets, the toolkit calls DrawOverlay with a surface valid only during the call; what
// it draws lies above every widget of that player's screen.
#include "runtime/object/ObjectBase.h"

class DrawSurface;

class ScreenOverlayBase : public ObjectBase {
  GW_CLASS(ScreenOverlayBase, ObjectBase)

 public:
  virtual void DrawOverlay(DrawSurface& surface) { (void)surface; }
};
