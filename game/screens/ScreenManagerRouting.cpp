// Menu input routing: the player's menu actions go, as script events, to the one screen that
// should receive them, in a fixed order per action.
#include "game/screens/ScreenManager.h"

#include <initializer_list>

#include "game/framework/GameWidgetBase.h"
#include "game/framework/MessageMenu.h"
#include "game/screens/ScreenBase.h"
#include "runtime/reflect/ScriptEvent.h"

namespace {

enum class Receiver { Prompt, Message, Notice, Root, List };

// One step of a routing order: who, which event, and whether receiving ends the routing.
struct RouteStep {
  Receiver who;
  bool final;
};

}  // namespace

// The receiver when it counts as up: the root menu whenever it is set; the others while visible,
// the prompt and message screens only while there is no root menu.
static GameWidgetBase* ReceiverIfUp(const ScreenManager& manager, Receiver who) {
  ScreenBase* root = manager.RootMenu.Get();
  GameWidgetBase* widget = nullptr;
  switch (who) {
    case Receiver::Root:
      return root;
    case Receiver::Prompt:
      widget = root ? nullptr : manager.PromptScreen.Get();
      break;
    case Receiver::Message:
      widget = root ? nullptr : manager.MessageScreen.Get();
      break;
    case Receiver::Notice:
      widget = manager.NoticeScreen.Get();
      break;
    case Receiver::List:
      widget = manager.ListPopup.Get();
      break;
  }
  return widget && widget->IsVisible() ? widget : nullptr;
}

// Runs the order; raise(widget, step) sends the step's event.
template <class Raise>
static bool Route(const ScreenManager& manager, std::initializer_list<RouteStep> order, Raise raise) {
  for (const RouteStep& step : order) {
    GameWidgetBase* widget = ReceiverIfUp(manager, step.who);
    if (!widget) continue;
    raise(widget, step.who);
    if (step.final) return true;
  }
  return false;
}

bool ScreenManager::RouteConfirmAction() {
  // A confirm dismisses a prompt (its back event) and goes on routing.
  return Route(*this,
               {{Receiver::Prompt, false}, {Receiver::Message, true}, {Receiver::Notice, true}, {Receiver::Root, true},
                {Receiver::List, true}},
               [](GameWidgetBase* widget, Receiver who) {
                 (who == Receiver::Prompt ? GameWidgetBase::FireBackEvent : GameWidgetBase::FireConfirmEvent).Raise(widget);
               });
}

bool ScreenManager::RouteBackAction() {
  const bool taken = Route(*this,
                           {{Receiver::Prompt, false}, {Receiver::Message, true}, {Receiver::Notice, true},
                            {Receiver::Root, true}},
                           [](GameWidgetBase* widget, Receiver) { GameWidgetBase::FireBackEvent.Raise(widget); });
  if (taken) return true;
  // Back never opens the pause menu; with nothing else up it closes it.
  if (PauseMenu.Get() && IsNothingBlocking() && !HandleBackInOpenMenu()) SetPauseMenuOpen(false);
  return false;
}

static bool RouteAxis(const ScreenManager& manager, std::initializer_list<RouteStep> order,
                      const ScriptEvent<void(bool)>& event, bool released) {
  return Route(manager, order, [&](GameWidgetBase* widget, Receiver) { event.Raise(widget, released); });
}

bool ScreenManager::RoutePrimaryNegative(bool released) {
  return RouteAxis(*this, {{Receiver::Root, true}, {Receiver::Message, true}, {Receiver::Notice, true}},
                   GameWidgetBase::FirePrimaryNegativeEvent, released);
}

bool ScreenManager::RoutePrimaryPositive(bool released) {
  return RouteAxis(*this, {{Receiver::Root, true}, {Receiver::Message, true}, {Receiver::Notice, true}},
                   GameWidgetBase::FirePrimaryPositiveEvent, released);
}

bool ScreenManager::RouteSecondaryNegative(bool released) {
  return RouteAxis(*this,
                   {{Receiver::Prompt, false}, {Receiver::Message, true}, {Receiver::Notice, true}, {Receiver::Root, true},
                    {Receiver::List, true}},
                   GameWidgetBase::FireSecondaryNegativeEvent, released);
}

bool ScreenManager::RouteSecondaryPositive(bool released) {
  // The positive direction tries the notice screen before the message screen.
  return RouteAxis(*this,
                   {{Receiver::Prompt, false}, {Receiver::Notice, true}, {Receiver::Root, true}, {Receiver::Message, true},
                    {Receiver::List, true}},
                   GameWidgetBase::FireSecondaryPositiveEvent, released);
}
