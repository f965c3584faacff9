#pragma once
// The services every rules object offers: the hold-to-confirm action, the flag broadcast, the
// spawn of the player's character at a start spot and (PlainRules) the choice of its class.
#include "game/central/HoldRecord.h"

class Actor;
class ClassRecord;
class Controller;
class RulesBase;
class PlainRules;
class WideText;

// Begins a hold on the target, replacing a running one (which is not told it ended); null, with
// nothing begun, without a target or outside a world whose rules object is a RulesBase.
ObjectBase* BeginHold(ObjectBase* context, ObjectBase* target, HoldRecord record);
// The running hold's Progress; 0 without one.
float GetHoldProgress(const RulesBase* rules);
// One frame of the running hold (the rules object's per-frame step runs it).
void TickHold(RulesBase* rules, float deltaSeconds);
// Broadcasts the flag (1 or 0) to the rules' flag handlers.
void BroadcastFlag(RulesBase* rules, bool flag);
// The player's character of the rules' character class at the spot; null without a character
// class, a spot or a world.
Actor* SpawnCharacterAtStart(RulesBase* rules, Controller* controller, Actor* spot, bool collide);
// The option texts (our choice) that choose the character class.
inline constexpr char16_t kPlainCharacterOption[] = u"PlainPawn1";  // 10 characters
inline constexpr char16_t kAltClassOption[] = u"Bare";              // 4 characters
inline constexpr char16_t kSecondClassOption[] = u"Solo";           // 4 characters
// Sets the default character class from the options text; answers the class chosen (null when
// none is chosen).
ClassRecord* ChooseCharacterClass(PlainRules* rules, const WideText& options);
