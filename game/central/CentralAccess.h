#pragma once
// Typed access from any game object to the central objects the save code talks to. Every
// accessor answers null when a link is missing or of another class; callers test for null.
#include "runtime/object/NameValue.h"

#include <cstdint>

class ObjectBase;
class WorldHub;
class LocalPlayerControl;
class ScreenManager;
class CompletionStats;
class GameStateManager;
class ProgressCatalog;
class WideText;

// The hub of the context's world, when it is a WorldHub.
WorldHub* GetWorldHub(ObjectBase* context);
// The hub held by the process-wide reference to the hub that last initialised.
WorldHub* GetRegisteredWorldHub();
// The context's world's first local player control, when it is a LocalPlayerControl.
LocalPlayerControl* GetLocalPlayerControl(ObjectBase* context);
// The local player's screen manager through the context's world and its hub.
ScreenManager* GetScreenManager(ObjectBase* context);

// The hub that last made its progress catalogue (never cleared); null until a hub made one.
WorldHub* GetGlobalWorldHub();
// The global hub's progress catalogue, made by the hub when it has none yet; null without a hub.
ProgressCatalog* GetProgressCatalog();

// Members of the hub the save code uses; each answers null for a null hub.
GameStateManager* GetHubGameStateManager(WorldHub* hub);
ScreenManager* GetHubScreenManager(WorldHub* hub);
CompletionStats* GetHubCompletionStats(WorldHub* hub);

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

// After option level 2 changed: when the local player's controlled character is untargeted,
// every character of its world refreshes itself. Nothing for a null control.
void RefreshCharactersForOptionLevel(LocalPlayerControl* control);

// The platform user index of the hub's player, as the platform identity service reports it;
// -1 without a hub, a service or a matching identity.
int32_t GetPlatformUserIndexOfHub(WorldHub* hub);
