// The screen manager's popup queue: showing a popup (a modal one stops play and replaces the
// others) and ageing the queue in the frame step (running out, fading, the key prompt of a modal
// popup and its dismissal by key).
#include <cmath>
#include <memory>

#include "game/central/CentralAccess.h"
#include "game/characters/PlayerCharacterBase.h"
#include "game/framework/GameWidgetBase.h"
#include "game/screens/PopupWidget.h"
#include "game/screens/ScreenManager.h"
#include "runtime/log/Log.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/ui/FontAsset.h"
#include "runtime/ui/UiApplication.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

namespace {

// Our choices for the popups' fixed values.
constexpr float kBaseXFactor = 0.5f;    // of the viewport width
constexpr float kBaseYFactor = 0.15f;   // of the viewport height
constexpr float kDefaultPromptDelay = 0.0f;      // a record's prompt delay unless it stops play
constexpr float kStoppedPromptDelay = 1.0f;      // a stopping popup's delay when the caller gives none
constexpr float kRestoredTimeScale = 1.0f;       // the time scale a frozen popup gives back
constexpr const char16_t* kPromptFirstLine = u" ";
constexpr const char16_t* kHoldPromptText = u"Hold {Key} to continue";
constexpr const char16_t* kPressPromptText = u"Press {Key} to continue";
constexpr const char16_t* kKeyPlaceholder = u"{Key}";
// The names of the keys the prompt can name, by the record's label value.
constexpr const char16_t* kKeyLabels[] = {u"Enter", u"Space", u"Escape", u"Back", u"A", u"B", u"Start", u"any key"};
// The two fixed platform keys: the first is confirm; with it (or without any keys) the second, the
// gamepad's confirm, dismisses as well.
const NameValue& FirstFixedKey() {
  static const NameValue key("Enter");
  return key;
}
const NameValue& SecondFixedKey() {
  static const NameValue key("GamepadFaceBottom");
  return key;
}

// The popup-shown script event of the local player control.
const ScriptEvent<void(uint8_t)> kPopupShownEvent{"PopupShownEvent", {"Value"}};

// Fills the key's label into the hold or the press text. Label value 1 without a hold gives "Press
// Space to continue"; a value of 8 or more lies past the table and yields an empty label rather
// than a read beyond its end.
WideText KeyPromptText(const ScreenManagerPopupRecord& record) {
  const char16_t* label = record.KeyLabelValue < std::size(kKeyLabels) ? kKeyLabels[record.KeyLabelValue] : u"";
  std::u16string text = record.HoldRequired ? kHoldPromptText : kPressPromptText;
  const std::u16string placeholder = kKeyPlaceholder;
  if (const size_t at = text.find(placeholder); at != std::u16string::npos) text.replace(at, placeholder.size(), label);
  return WideText(text);
}

}  // namespace

// Makes the widget and its queue record, stops play if the popup is modal and pausing is possible,
// then lays the whole queue out again. The record keeps what AgePopups needs later: how play was
// stopped, which keys dismiss and whether a continuation resumes. The result is null while a side
// screen is up or when no widget could be made; in the second case the record is still queued.
GameWidgetBase* ScreenManager::ShowPopup(const DynamicArray<WideText>& lines, float duration, bool modal,
                                         const DynamicArray<NameValue>* keys, uint8_t notifyValue, float promptDelay,
                                         int32_t zOrder, bool resumeContinuation, uint8_t keyLabelValue,
                                         float holdTime, bool pauseGame) {
  if (SideScreen.Get()) return nullptr;
  WidgetVector2 viewport = UiApplication::Get().GetScreenSize();
  // A size of zero or less becomes 100 by 100, which puts the base at (50, 15); a 1920 by 1080
  // screen gives (960, 162).
  if (viewport.X <= 0 || viewport.Y <= 0) viewport = {100, 100};
  const WidgetVector2 base{viewport.X * kBaseXFactor, viewport.Y * kBaseYFactor};

  static const NameValue name(PopupName);
  auto* popup = CastObject<PopupWidget>(MakeWidgetInOwnersWorld(FindWidgetClass(name)));
  if (popup) {
    popup->SetLines(lines);
    popup->AddToScreen(zOrder);
  }
  ScreenManagerPopupRecord record;
  // With a prompt delay the popup has no lifetime left to count, so AgePopups starts fading it as
  // soon as it counts as running.
  record.RemainingTime = promptDelay > 0.0f ? 0.0f : duration;
  record.Modal = modal ? 1 : 0;
  record.PromptDelay = kDefaultPromptDelay;
  record.HoldTime = holdTime;
  record.HoldRequired = holdTime > 0.0f ? 1 : 0;
  record.PausedGame = pauseGame ? 1 : 0;
  record.Widget = popup;
  record.ResumeContinuation = resumeContinuation ? 1 : 0;
  record.KeyLabelValue = keyLabelValue;
  if (keys && keys->Num() > 0) {
    record.Keys = *keys;
    // The second test prevents a duplicate. A list that lacks the first fixed key stays as the
    // caller gave it.
    if (record.Keys.Contains(FirstFixedKey()) && !record.Keys.Contains(SecondFixedKey())) record.Keys.Add(SecondFixedKey());
  } else {
    record.Keys.Add(SecondFixedKey());
  }
  if (modal) {
    if (CanPauseForMenu()) {
      // When CanPauseForMenu refuses, the delay stays 0, so AgePopups skips the key prompt and
      // tests the keys from its first step.
      record.PromptDelay = promptDelay > 0.0f ? promptDelay : kStoppedPromptDelay;
      if (LocalPlayerControl* local = GetLocalPlayerControl(Owner.Get())) {
        if (auto* character = CastObject<PlayerCharacterBase>(GetLocalControlPawn(local))) character->Halt();
      }
      // PausedGame in the record remembers which of the two ways was used, because AgePopups has
      // to test and undo the same one.
      if (pauseGame) {
        SetGamePaused(Owner.Get(), true);
      } else {
        SetWorldTimeScale(Owner.Get(), 0.0f);
      }
      SetPopupSwitches(true);
      PopupPaused = 1;
    }
    // A modal popup replaces every queued one, newest first.
    for (int32_t i = PopupQueue.Num() - 1; i >= 0; --i) {
      if (GameWidgetBase* widget = PopupQueue[i].Widget.Get()) widget->RemoveWidgetFromParent();
      PopupQueue.RemoveAt(i);
    }
  }
  PopupQueue.Add(std::move(record));
  if (LocalPlayerControl* control = GetLocalPlayerControl(Owner.Get()))
    kPopupShownEvent.Raise(LocalControlObject(control), notifyValue);

  // The stack: the newest at the base position, each older one below the newer ones.
  float offset = 0.0f;
  // If the newest popup measures 40 and the base Y is 162, the next older one lands at 202.
  // Records whose widget is gone take no space.
  for (int32_t i = PopupQueue.Num() - 1; i >= 0; --i) {
    auto* widget = CastObject<PopupWidget>(PopupQueue[i].Widget.Get());
    if (!widget) continue;
    widget->SetScreenPlacement({base.X, base.Y + offset}, {0.5f, 0.0f});
    offset += widget->MeasureStackHeight(CastObject<FontAsset>(OwnerFont.Get()));
    GW_LOG(LogWorld, Verbose, "popup placed at offset %.1f", offset);
  }
  GW_LOG(LogWorld, Verbose, "popups laid out");
  return popup;
}

void ScreenManager::SetPopupSwitches(bool on) {
  if (auto* control = CastObject<PlayerControl>(GetFirstPlayerControl())) {
    control->SetSwitchA(on);
    control->SetSwitchB(on);
  }
}

// Walks from the back, so removing entry i leaves the indices still to come valid. Each record
// first ages and fades; a modal one that remains waits out its prompt delay and only then listens
// for its keys. A key does not remove the popup: it lets play run again, and later steps count
// down and fade it.
void ScreenManager::AgePopups(float step) {
  auto* control = CastObject<PlayerControl>(GetFirstPlayerControl());
  for (int32_t i = PopupQueue.Num() - 1; i >= 0; --i) {
    // Skips an index that no longer exists if the queue shrank further during the walk.
    if (i >= PopupQueue.Num()) continue;
    ScreenManagerPopupRecord& record = PopupQueue[i];
    const bool frozen = std::fabs(GetWorldTimeScale(Owner.Get())) <= FrozenTimeScale;
    // A modal popup ages only while play runs, so its lifetime stands still until play resumes;
    // the others age on every call.
    const bool running = !record.Modal || (record.PausedGame ? !IsGamePaused(Owner.Get()) : !frozen);
    if (running) record.RemainingTime = record.RemainingTime - step > 0.0f ? record.RemainingTime - step : 0.0f;
    GameWidgetBase* widget = record.Widget.Get();
    if (record.RemainingTime <= 0.0f) {
      if (!widget) {
        PopupQueue.RemoveAt(i);
        continue;
      }
      if (running || !record.Modal) {
        // Opacity falls by the step itself: from 1 with steps of 0.25 it goes 0.75, 0.5, 0.25 and
        // 0, and the entry is removed with the last.
        const float alpha = widget->GetRenderOpacity() - step > 0.0f ? widget->GetRenderOpacity() - step : 0.0f;
        widget->SetRenderOpacity(alpha);
        if (alpha <= 0.0f) {
          widget->RemoveWidgetFromParent();
          PopupQueue.RemoveAt(i);
          continue;
        }
      }
    }
    if (!record.Modal || !widget) continue;
    if (record.PromptDelay > 0.0f) {
      record.PromptDelay -= step;
      if (record.PromptDelay <= 0.0f) {
        if (auto* popup = CastObject<PopupWidget>(widget)) {
          DynamicArray<WideText> prompt;
          prompt.Add(WideText(kPromptFirstLine));
          prompt.Add(KeyPromptText(record));
          popup->SetLines(prompt);
        }
      }
      // The step in which the delay runs out also ends here, so keys count from the next step at
      // the earliest, after the prompt is set.
      continue;
    }
    if (!control) continue;
    for (const NameValue& key : record.Keys) {
      bool counts = false;
      // A hold uses up HoldTime while the key is down: 0.5 with steps of 0.25 is met on the second
      // step.
      if (record.HoldRequired) {
        if (control->TestKeyStateHeld(key)) record.HoldTime -= step;
        counts = record.HoldTime <= 0.0f;
      } else {
        counts = control->TestKeyState(key);
      }
      if (!counts) continue;
      const bool stopped = record.PausedGame ? IsGamePaused(Owner.Get()) : frozen;
      if (stopped) {
        if (record.PausedGame) {
          SetGamePaused(this, false);
        } else {
          SetWorldTimeScale(Owner.Get(), kRestoredTimeScale);
        }
        SetPopupSwitches(false);
        PopupPaused = 0;
      }
      if (record.ResumeContinuation) {
        ObjectBase* target = Continuation.Target.Get();
        World* world = FindWorldOfContext(Owner.Get());
        if (world && target) {
          auto action = std::make_unique<ConditionPendingAction>(nullptr);
          action->resume.link = Continuation.Link;
          action->resume.target.Set(target);
          // The target is held weakly and looked up when the action runs, so one destroyed in the
          // meantime is skipped.
          action->resume.resume = [ref = WeakObjectRef(target), name = Continuation.FunctionName] {
            if (ObjectBase* object = ref.Get()) CallFunctionByName<void>(object, name);
          };
          world->GetPendingActions().Add(target, Continuation.Id, std::move(action));
        }
        record.ResumeContinuation = 0;
      }
      // key refers into record.Keys, so it must be consumed before the list is emptied, and the
      // loop must end right after. The empty list also keeps later steps from handling a dismissal
      // again while the popup fades.
      control->ConsumeKey(key);
      record.Keys.Empty();
      break;
    }
  }
}

void ScreenManager::StylePopup(ObjectBase* popup) {
  auto* widget = CastObject<Widget>(popup);
  if (!widget) return;
  widget->SetColour(kStyledPopupColour[0], kStyledPopupColour[1], kStyledPopupColour[2], kStyledPopupColour[3]);
}
