#pragma once
// The game's input replies and the input handlers its widget classes share. A handler does its
// own work (script events, a feedback cue, a note to the toolkit), then runs the toolkit's base
// handler it overrides (given as `base`, so a class passes its Super's handler), and answers in
// the one way fixed for it: the base reply as it came back, or a fresh default reply. A default
// reply sets only the handled flag; every other member keeps the toolkit's defaults.
#include <utility>

#include "core/InputReplyRecord.h"
#include "runtime/object/NameValue.h"
#include "runtime/reflect/ScriptDelegate.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/ui/Widget.h"
#include "runtime/ui/WidgetGeometry.h"
#include "runtime/ui/WidgetInputEvent.h"

class GameWidgetBase;

// The default reply with the handled flag as given.
InputReplyRecord MakeInputReply(bool handled);
// Move-constructs source into destination (whatever destination held is released first): the
// holders move, the optional value comes only when set, the rest is copied. A record moved onto
// itself is unchanged.
InputReplyRecord& MoveInputReplyRecord(InputReplyRecord& destination, InputReplyRecord& source);

// Runs the function bound by name with copies of the geometry and the pointer event and a
// default unhandled reply, and answers the reply the function left. An unbound delegate, a gone
// object or a class without the function runs nothing and answers a default unhandled reply.
InputReplyRecord ExecuteInputDelegate(const ScriptDelegate& delegate, const WidgetGeometry& geometry,
                                      const WidgetPointerEvent& event);

// The key-capturing widgets' event, with the captured key (a key event's key, or the pressed
// pointer button). A class using the key-capture handlers describes it.
inline const ScriptEvent<void(NameValue)> FireKeyCapturedEvent{"FireKeyCapturedEvent", {"Key"}};

// Where a press on the two-sided cue widget's cue child switches from the left cue to the right
// one, as a fraction of the child's width (our choice: exactly half-way counts as right).
inline constexpr float kCueHalfWay = 0.5f;

// Fires a feedback cue with the widget as its context (nothing for a null cue).
void TriggerCueFor(ObjectBase* cue, Widget* context);
// The toolkit told that the press ended (code 3), then the primary negative and positive events,
// both with true.
void RaiseStepperRelease(GameWidgetBase* widget);
// The right cue when the pointer lies at or past kCueHalfWay of the cue child's width on screen,
// else the left one; nothing without a cue child of some width.
void TriggerTwoSidedCue(const Widget* cueChild, const WidgetPointerEvent& event, ObjectBase* leftCue,
                        ObjectBase* rightCue, Widget* context);
// FireBackEvent on the widget when the manager's root menu is a ScreenVariantE.
void RaiseBackOnRootMenu(GameWidgetBase* widget);

// The handlers; base is a callable answering the base handler's reply.
// The never-handling override (of BaseInputHandlerA): default, unhandled.
template <class Base>
InputReplyRecord NeverHandlingInput(Base&& base) {
  std::forward<Base>(base)();
  return MakeInputReply(false);
}
// The key-capture key override (BaseKeyHandlerA): raises the key; default, unhandled.
template <class Base>
InputReplyRecord KeyCaptureKey(ObjectBase* widget, const WidgetKeyEvent& event, Base&& base) {
  FireKeyCapturedEvent.Raise(widget, event.Key);
  std::forward<Base>(base)();
  return MakeInputReply(false);
}
// The key-capture press override (BasePressHandler): raises the pressed button; default, unhandled.
template <class Base>
InputReplyRecord KeyCapturePress(ObjectBase* widget, const WidgetPointerEvent& event, Base&& base) {
  FireKeyCapturedEvent.Raise(widget, event.Button);
  std::forward<Base>(base)();
  return MakeInputReply(false);
}
// The two-sided cue press override: the cue of the half pressed; the base reply.
template <class Base>
InputReplyRecord TwoSidedCuePress(Widget* widget, const Widget* cueChild, const WidgetPointerEvent& event,
                                  ObjectBase* leftCue, ObjectBase* rightCue, Base&& base) {
  TriggerTwoSidedCue(cueChild, event, leftCue, rightCue, widget);
  return std::forward<Base>(base)();
}
// The back-on-root press override: the back event on a ScreenVariantE root; the base reply.
template <class Base>
InputReplyRecord BackOnRootPress(GameWidgetBase* widget, Base&& base) {
  RaiseBackOnRootMenu(widget);
  return std::forward<Base>(base)();
}
// The press-cue override: the press cue; default, unhandled.
template <class Base>
InputReplyRecord PressCuePress(Widget* widget, ObjectBase* pressCue, Base&& base) {
  TriggerCueFor(pressCue, widget);
  std::forward<Base>(base)();
  return MakeInputReply(false);
}
// The forwarding release override: the base reply.
template <class Base>
InputReplyRecord ForwardingRelease(Base&& base) {
  return std::forward<Base>(base)();
}
// The stepper release override: see RaiseStepperRelease; default, unhandled.
template <class Base>
InputReplyRecord StepperRelease(GameWidgetBase* widget, Base&& base) {
  RaiseStepperRelease(widget);
  std::forward<Base>(base)();
  return MakeInputReply(false);
}
// The hover-cue pointer-enter override: the base first, then the hover cue.
template <class Base>
void HoverCueEnter(Widget* widget, ObjectBase* hoverCue, Base&& base) {
  std::forward<Base>(base)();
  TriggerCueFor(hoverCue, widget);
}
