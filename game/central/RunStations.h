#pragma once
// The stations, portals and mode gates of the run on the rules object of play: the stations are
// found by their tags, the portals registered (bound to the rules, linked to a station by their
// tags), and the hub's mode gates grouped by mode and opened stage by stage.
#include <cstdint>

class ObjectBase;
class RunRules;
struct Vector3;
struct Rotation;

// The tags (our choice): a station's tag names its role; a portal without a link takes the
// station of the tag it carries.
inline constexpr char kStartTriggerTag[] = "StartTrigger";
inline constexpr char kReturnPortalTag[] = "ReturnPortal";
// What a registered station sets its use radius to.
inline constexpr float kStationUseRadius = 50.0f;

void FindStations(RunRules* rules);
void RegisterStartTrigger(RunRules* rules, ObjectBase* station);
void RegisterReturnPortal(RunRules* rules, ObjectBase* station);
void RegisterAllPortals(RunRules* rules);
// A portal already registered is ignored; answers whether it was registered now.
bool RegisterPortal(RunRules* rules, ObjectBase* portal);
// StartTrigger, then ReturnPortal, leave their controlled modes.
void LeaveControlledModes(RunRules* rules);
// The return portal placed there (no sweep) and in its controlled mode.
void PlaceReturnPortalAt(RunRules* rules, const Vector3& location, const Rotation& rotation);
// Every registered portal but the one given gets its state flag set to on.
void SetPortalFlags(RunRules* rules, const ObjectBase* except, bool on);

void GroupGates(RunRules* rules);
void OpenModeGates(RunRules* rules, uint8_t mode);
// The hub's mode gates opened as the start of play and the end of a run open them.
void OpenAllModeGates(RunRules* rules);
