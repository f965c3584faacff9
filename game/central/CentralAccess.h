#pragma once
// Typed access from any game object to the central objects the save code talks to. Every
// accessor answers null when a link is missing or of another class; callers test for null.
#include "core/WideText.h"
#include "runtime/object/NameValue.h"

#include <cstdint>

class ObjectBase;
class WorldHub;
class LocalPlayerControl;
class ScreenManager;
class CompletionStats;
class GameStateManager;
class KeyedMeterStore;
class ProgramContext;
class PlayerScreenOverlay;
class ProgressCatalog;

// The hub of the context's world, when it is a WorldHub.
WorldHub* GetWorldHub(ObjectBase* context);
// The hub held by the process-wide reference to the hub that last initialised.
WorldHub* GetRegisteredWorldHub();
// The engine's session object when it is the ProgramContext; else null.
ProgramContext* GetProgramSession();
// The object's owner when it is of the runtime's level class (the owner of a world's actors).
ObjectBase* GetOwnerIfEngineClass(ObjectBase* object);
// Whether a non-null object is a WorldHub.
bool IsWorldHub(const ObjectBase* object);
// The context's world's first local player control, when it is a LocalPlayerControl.
LocalPlayerControl* GetLocalPlayerControl(ObjectBase* context);
// The screen overlay of the first local player control of the context's world (of the object's
// world for ...Of); null for a null context, without a control, or without an overlay.
PlayerScreenOverlay* GetPlayerScreenOverlay(ObjectBase* context);
PlayerScreenOverlay* GetPlayerScreenOverlayOf(ObjectBase* object);
// The local player's screen manager through the context's world and its hub.
ScreenManager* GetScreenManager(ObjectBase* context);

// The hub that last made its progress catalogue; null until a hub made one, and once it is gone.
WorldHub* GetGlobalWorldHub();
// The global hub's progress catalogue, made by the hub when it has none yet; null without a hub.
ProgressCatalog* GetProgressCatalog();

// Members of the hub the save code uses; each answers null for a null hub.
GameStateManager* GetHubGameStateManager(WorldHub* hub);
ScreenManager* GetHubScreenManager(WorldHub* hub);
CompletionStats* GetHubCompletionStats(WorldHub* hub);
KeyedMeterStore* GetHubMeterStore(WorldHub* hub);

// The level name stored in the hub's save data, and the current level name of the hub's world
// (prefix stripped); empty for a null hub.
WideText GetHubSavedLevelName(WorldHub* hub);
WideText GetHubCurrentLevelName(WorldHub* hub);

// The record-book text kept by the program context (false and no change without a context), and
// the store of a new one followed by the context's store of its settings (nothing without one).
bool GetStoredRecordBookText(WideText& out);
void StoreRecordBookText(const WideText& text);

// Sets a meter of the hub's keyed meter store to a fraction; nothing for a null hub.
void SetHubMeterFraction(WorldHub* hub, NameValue meter, float fraction);

// Shows the screen configured in the screen manager; nothing for a null manager.
void ShowConfiguredScreen(ScreenManager* manager);

// The catalogue position of (group name, number) in the progress catalogue reached from the
// context's hub; false when there is no catalogue, 0 in position when the entry is missing.
bool FindCatalogueIndexOfVariant(ObjectBase* context, NameValue name, int32_t number, int32_t& position);

// The hub as an object (for the functions that take any owner object); null for a null hub.
ObjectBase* HubObject(WorldHub* hub);
// The object as a hub when it is a WorldHub; else null.
WorldHub* AsWorldHub(ObjectBase* object);

// After option level 2 changed: when the local player's controlled character is untargeted,
// every character of its world refreshes itself (its start-of-play hook). Nothing for a null
// control.
void RefreshCharactersForOptionLevel(LocalPlayerControl* control);

// The platform user index of the hub's player, as the platform identity service reports it;
// -1 without a hub, a service or a matching identity.
int32_t GetPlatformUserIndexOfHub(WorldHub* hub);

// The context object of the current world (the registered hub); null without one.
ObjectBase* GetCurrentWorldContext();
// The control's option-changed handlers fired with the new binding preset; nothing for null.
void BroadcastOptionChanged(LocalPlayerControl* control, int32_t value);
// Switches the component of the control's viewing object that Option8 drives; nothing for a
// null control or without a viewing object or component.
void SwitchViewingComponent(LocalPlayerControl* control, bool on);
// The hub's effect object (listed in the viewport's effect settings); null without one.
ObjectBase* GetHubEffectObject(WorldHub* hub);
// Replaces the runtime's mappings with the binding list of that index of the hub's record book;
// nothing until the record book exists.
void ApplyHubBindingPreset(WorldHub* hub, int32_t index);

// The screen manager's operations the hub calls; each does nothing (none, for the level name) for
// a null manager. The configured level name is the manager's FixedName.
void CloseNoticeScreen(ScreenManager* manager);
void OpenFixedNamedMenu(ScreenManager* manager);
NameValue GetConfiguredLevelName(ScreenManager* manager);
// Detaches the manager from its hub and marks it for destruction.
void ReleaseScreenManager(ScreenManager* manager);

// What the screen manager asks of the context's world's local player control and its overlay;
// each does nothing (false) without a LocalPlayerControl or an overlay.
// Shows the player screen overlay for the control, or hides it.
void SetPlayerScreenOverlayShown(ObjectBase* context, bool shown);
// Sets or clears the control's menu bit (bit 0 of its flag word).
void SetLocalControlMenuBit(ObjectBase* context, bool set);
// Whether the control refuses pausing for a menu.
bool LocalControlRefusesPause(ObjectBase* context);
// Loads every group of a freshly made catalogue; nothing for null.
void LoadCatalogueGroups(ObjectBase* catalogue);

// The world's travel entry point for the hub's world (the travel happens at the end of the frame).
void OpenHubWorldLevel(WorldHub* hub, NameValue levelName, bool absoluteTravel, const WideText& options);
// The level name the catalogue gives for a level key (the key itself without a catalogue).
NameValue ResolveCatalogueLevelName(ObjectBase* catalogue, NameValue levelName);
