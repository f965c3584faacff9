#pragma once
// The course of a run on the rules object of play: a portal use chooses a mode (a row) and lays
// out the first level, the start trigger begins each level, next-level requests lay out the
// following one, and death or the return portal ends the run. Each change of the run is made
// once: a portal use or next-level request that arrives while a layout is pending, or a second
// one in the same frame, is ignored; so is a death while the respawn waits or a second death in
// the same frame (a pending layout does not hold a death back: ending the run releases it).
#include <cstdint>

#include "runtime/object/NameValue.h"

class ObjectBase;
class RunRules;

// The portal keywords (our choice): the return keyword (5 characters), the next-level keyword
// (9), the practice keyword (8: an unflagged run from level 0) and the four row keywords.
inline constexpr char16_t kReturnPortalWord[] = u"Leave";
inline constexpr char16_t kNextLevelPortalWord[] = u"NextLevel";
inline constexpr char16_t kPracticePortalWord[] = u"Practice";
inline constexpr char16_t kRowOneWord[] = u"Cave";       // row 1
inline constexpr char16_t kRowThreeWord[] = u"Forest";   // row 3
inline constexpr char16_t kRowTwoWord[] = u"Tower";      // row 2
inline constexpr char16_t kRowFourWord[] = u"Castle";    // row 4
// Seconds from a death in a run to the respawn (our choice).
inline constexpr float kRespawnDelaySeconds = 2.0f;

// Whether a portal use or next-level request may change the run now: no layout pending and no
// such change yet in this frame.
bool CanChangeRun(RunRules* rules);

// The start of play in the hub: the effect list made, rows 1 to 4 reset to their allowance
// start, row 1 selected, and each row's level counter taken from the mode's saved best level.
void StartRunPlay(RunRules* rules);

// The control's first character event after the start of play: the rules stop listening (they
// listen once).
void OnControlCharacterEvent(RunRules* rules, ObjectBase* character);
// Answers whether the run changed.
bool OnPortalUsed(RunRules* rules, ObjectBase* portal, NameValue portalName);
void RestartAtCounter(RunRules* rules, int32_t value);
bool RequestNextLevel(RunRules* rules, ObjectBase* trigger);
// The start and the end of a run take the player's game character; other objects are ignored.
void OnStartTriggered(RunRules* rules, ObjectBase* character);
bool OnPlayerCharacterDied(RunRules* rules, ObjectBase* character);
void RespawnAfterDeath(RunRules* rules);
// The counter targets (the second view list) of the level's counter display: the labelled parts
// of the level for a dual counter display; none without a display.
void CollectCounterTargets(RunRules* rules);
// The level's counter display shows the level's start: a dual counter display is filled.
void UpdateLevelCounterDisplay(RunRules* rules);
// Answers whether results were shown (a run that was active and had results to show).
bool EndRun(RunRules* rules, ObjectBase* character);
