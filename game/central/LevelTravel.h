#pragma once
// Level travel: the one way the game changes level. TravelToLevel takes one of three roads:
//   A. a name from the catalogue's ReopenNames reopens the running level (or the fixed level
//      while the hub's reopen flag is set) at once;
//   B. otherwise the game is unpaused, and without a WorldHub in the world nothing more
//      happens; a level that fails CanTravelToLevel goes to the notice screen instead;
//   C. otherwise the change is prepared (screens closed, the side screen re-created, progress
//      meters and status texts for a change between two tracked levels, the camera faded) and a
//      pending travel is queued on the hub: to the level itself when it is the screen manager's
//      fixed level, else to the transition level, which travels on to the hub's TravelTargetValue.
//
// CanTravelToLevel checks a level that the catalogue maps to a folder against the level files
// there. The path is built from data (the folder text), so it is checked before it reaches the
// file system: it must be an object path "/Data/<folder>/<Level>.<Level>" of plain names, never
// one that climbs out of the data folder or points anywhere else.
#include "core/WideText.h"
#include "runtime/object/NameValue.h"

class ObjectBase;

// Our choices, consistent with the shipped levels:
// the level that always passes validation (the hub level);
inline constexpr char16_t kAlwaysTravelLevel[] = u"Hub";
// the separator between a level's package and object name;
inline constexpr char16_t kLevelObjectSeparator[] = u".";
// the request that stops the hub's timer on road B;
inline constexpr char16_t kTimerStopLevel[] = u"StopHubTimer";
// the level a reopen request opens while the hub's reopen flag is set;
inline constexpr char16_t kReopenFixedLevel[] = u"Start";
// the catalogue key of the transition level (FindByNameKey: its own name without a prefix);
inline constexpr char16_t kTransitionLevelKey[] = u"Transition";
// the 11-character text that marks a menu level being left (no fade, no progress);
inline constexpr char16_t kMenuLevelText[] = u"_FrontMenu_";
// the 8-character text that marks a requested level reached without a fade;
inline constexpr char16_t kNoFadeLevelText[] = u"_NoFade_";
// the value the re-created side screen starts with when the level changes;
inline constexpr float kSideScreenChangeValue = 1.0f;
// the delay of the queued travel, in seconds;
inline constexpr float kPendingTravelDelay = 0.5f;
// the colour the camera fades to (opaque black);
inline constexpr float kTravelFadeColour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
// the script event of the local player control told the requested level (one level name).
inline constexpr char kTravelLevelEventName[] = "OnTravelToLevel";
// The meters filled when a change leaves a tracked level: one pair per packed key of the level
// left (ComparePackedKey), the first for progress track 0 and the second for the other.
inline constexpr const char16_t* kTravelMeterNames[4][2] = {
    {u"LeftBronzeTrackA", u"LeftBronzeTrackB"},
    {u"LeftSilverTrackA", u"LeftSilverTrackB"},
    {u"LeftGoldTrackA", u"LeftGoldTrackB"},
    {u"LeftPlatinumTrackA", u"LeftPlatinumTrackB"},
};

// Starts the change to the level (see above). The options text is the caller's copy; the fifth
// argument is accepted for script callers and not read.
void TravelToLevel(ObjectBase* context, NameValue level, bool flag, WideText options, bool unused);

// True for kAlwaysTravelLevel, for every level while the catalogue's LevelFolderMap is empty or
// has no folder for it, and for a level whose file is in its folder.
bool CanTravelToLevel(NameValue level);

// P = folderText + level + "." + level (folderText left out when empty, as "/Data/levels/" is
// where a bare level name lives); true when P is a data path whose level file exists.
bool IsLevelInFolderRegistered(const WideText& folderText, NameValue level);
