#pragma once
// ScreenOverlayBase: the runtime's overlay of a player's screen. Once per frame that is not idle,
// after the widgets, the toolkit calls DrawOverlay with a surface valid only during the call; what
// it draws lies above every widget of that player's screen. Show and Hide switch whether the
// overlay takes the player's input (the menus show it while they are up); it draws either way.
#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectRef.h"

class DrawSurface;

class ScreenOverlayBase : public ObjectBase {
  GW_CLASS(ScreenOverlayBase, ObjectBase)

 public:
  virtual void DrawOverlay(DrawSurface& surface) { (void)surface; }

  // The player control the overlay takes input for while shown (kept weakly: a freed control
  // leaves the overlay hidden).
  virtual void Show(ObjectBase* playerControl) { inputControl_.Set(playerControl); shown_ = true; }
  virtual void Hide(ObjectBase* playerControl) {
    (void)playerControl;
    inputControl_.Reset();
    shown_ = false;
  }
  bool IsShown() const { return shown_ && inputControl_.IsValid(); }

 private:
  WeakObjectRef inputControl_;
  bool shown_ = false;
};
