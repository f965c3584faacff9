#pragma once
// AskThroughMessageScreen: how a menu asks the player before it acts. The manager's message
// screen is shown (an empty text keeps its message), both answer bindings are replaced by the
// target's two members (a null member leaves that answer empty: it does nothing), and, when a
// key is given, the message becomes the localised text of the key. Null when there is no message
// screen.
#include "core/WideText.h"
#include "game/base/KeyedText.h"
#include "game/framework/GameWidgetBase.h"
#include "game/framework/MessageMenu.h"
#include "game/screens/ScreenManager.h"
#include "runtime/object/DelegateInstanceRecord.h"

template <class T>
MessageMenu* AskThroughMessageScreen(GameWidgetBase* asker, T* target, void (T::*first)(), void (T::*second)(),
                                     const char16_t* key) {
  ScreenManager* manager = asker ? asker->GetScreenManager() : nullptr;
  MessageMenu* message = manager ? manager->ShowMessageScreen(WideText()) : nullptr;
  if (!message) return nullptr;
  message->FirstAnswer.Destroy();
  message->SecondAnswer.Destroy();
  BindWeakMember(message->FirstAnswer, target, first);
  BindWeakMember(message->SecondAnswer, target, second);
  if (key) message->SecondText = MakeKeyedText(WideText(key)).GetText();
  return message;
}
