#include "game/framework/WidgetInputHandlers.h"

#include <new>

#include "game/central/CentralAccess.h"
#include "game/framework/GameWidgetBase.h"
#include "runtime/reflect/ClassReflection.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/ui/UiApplication.h"

InputReplyRecord MakeInputReply(bool handled) {
  InputReplyRecord reply;
  reply.Handled = handled;
  return reply;
}

InputReplyRecord& MoveInputReplyRecord(InputReplyRecord& destination, InputReplyRecord& source) {
  if (&destination == &source) return destination;
  destination.~InputReplyRecord();
  return *new (&destination) InputReplyRecord(std::move(source));
}

InputReplyRecord ExecuteInputDelegate(const ScriptDelegate& delegate, const WidgetGeometry& geometry,
                                      const WidgetPointerEvent& event) {
  InputReplyRecord reply = MakeInputReply(false);
  ObjectBase* object = delegate.functionName.IsNone() ? nullptr : delegate.object.Get();
  // The callee checks: nothing bound, or nothing to run, is a plain unhandled press.
  if (!object || !FindFunctionByName(object, delegate.functionName)) return reply;
  const WidgetGeometry geometryCopy = geometry;
  const WidgetPointerEvent eventCopy = event;
  CallFunctionByName<void>(object, delegate.functionName, geometryCopy, eventCopy, reply);
  return reply;
}

void TriggerCueFor(ObjectBase* cue, Widget* context) {
  if (cue) UiApplication::Get().TriggerWidgetCue(cue, context);
}

void RaiseStepperRelease(GameWidgetBase* widget) {
  // Code 3: the press was ended by the game.
  UiApplication::Get().NotifyPressEnded(3);
  GameWidgetBase::FirePrimaryNegativeEvent.Raise(widget, true);
  GameWidgetBase::FirePrimaryPositiveEvent.Raise(widget, true);
}

void TriggerTwoSidedCue(const Widget* cueChild, const WidgetPointerEvent& event, ObjectBase* leftCue,
                        ObjectBase* rightCue, Widget* context) {
  if (!cueChild) return;
  const WidgetGeometry& g = cueChild->GetCachedGeometry();
  // A child of no width has no halves (the fraction would be undefined).
  if (!(g.Size.X > 0.0f)) return;
  const float x = (event.ScreenPosition.X - g.Position.X) / g.Size.X;
  TriggerCueFor(x >= kCueHalfWay ? rightCue : leftCue, context);
}

void RaiseBackOnRootMenu(GameWidgetBase* widget) {
  if (!widget) return;
  // The root-menu class is one of the screens' classes, found by its registered name.
  static const NameValue rootClassName("ScreenVariantE");
  ClassRecord* rootClass = FindClassByName(rootClassName);
  GameWidgetBase* root = LiveWidget(GetScreenManagerRootMenu(widget->GetScreenManager()));
  if (rootClass && ClassChainTest(root, rootClass)) GameWidgetBase::FireBackEvent.Raise(widget);
}
