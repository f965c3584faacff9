#pragma once
// The rules object's one-second tick during a level: it counts time, drains a flagged row's
// allowance and, while the player's character is disabled, the level's time budget. Places of a
// level start or stop it; the item holder is told through its toggle event.
#include <cstdint>

#include "core/WideText.h"

class ObjectBase;
class RunRules;

// The place keywords (our choice): a safe place stops the tick; the three others leave it alone.
inline constexpr char16_t kSafePlaceWord[] = u"Safe";    // 4 characters
inline constexpr char16_t kPlaceWordB[] = u"Shop_";      // 5 characters
inline constexpr char16_t kPlaceWordC[] = u"Lobby";      // 5 characters
inline constexpr char16_t kPlaceWordD[] = u"Hall";       // 4 characters

// Nothing while it runs, or on a flagged row with no allowance left.
void StartTickTimer(RunRules* rules);
void StopTickTimer(RunRules* rules);
void OnTimeBudgetTick(RunRules* rules);
// The disabled state of the character of the world's first local player control.
bool IsPlayerCharacterDisabled(RunRules* rules);
void OnPlaceEntered(RunRules* rules, const WideText& placeName, ObjectBase* levelScript);
// Attaches the item holder; the same holder twice binds once. Answers whether it became the held
// item.
bool AttachItem(RunRules* rules, ObjectBase* holder);
// The holder's event: one update of the timed effects while the tick does not run.
void OnHolderEvent(RunRules* rules);
// The level's notice object: its event (a portal's used event, a station's event) gets the
// rules' empty notice handler, once; NoticeObject = object. Nothing for none.
void BindNoticeObject(RunRules* rules, ObjectBase* object);
// The debug status of the row's counter (the text, then the counter as a float) for the status
// messages, which show nothing; answers the line. Changes nothing.
inline constexpr char16_t kCounterStatusText[] = u"Counter = ";  // 10 characters
WideText ShowCounterStatus(RunRules* rules);
