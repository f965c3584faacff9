#include "game/central/CentralAccess.h"

#include "core/WideText.h"

// The world hub, its screen manager and its catalogue are not part of this program yet: no world
// carries a hub, so every walk ends at its first link and answers null.

WorldHub* GetWorldHub(ObjectBase*) { return nullptr; }
WorldHub* GetRegisteredWorldHub() { return nullptr; }
LocalPlayerControl* GetLocalPlayerControl(ObjectBase*) { return nullptr; }
ScreenManager* GetScreenManager(ObjectBase* context) { return GetHubScreenManager(GetWorldHub(context)); }

WorldHub* GetGlobalWorldHub() { return nullptr; }
ProgressCatalog* GetProgressCatalog() { return nullptr; }

WideText GetHubSavedLevelName(WorldHub*) { return WideText(); }
WideText GetHubCurrentLevelName(WorldHub*) { return WideText(); }

GameStateManager* GetHubGameStateManager(WorldHub*) { return nullptr; }
ScreenManager* GetHubScreenManager(WorldHub*) { return nullptr; }
CompletionStats* GetHubCompletionStats(WorldHub*) { return nullptr; }

bool GetStoredRecordBookText(WideText&) { return false; }
void StoreRecordBookText(const WideText&) {}

void SetHubMeterFraction(WorldHub*, NameValue, float) {}

void ShowConfiguredScreen(ScreenManager*) {}

bool FindCatalogueIndexOfVariant(ObjectBase* context, NameValue, int32_t, int32_t& position) {
  position = 0;
  return GetWorldHub(context) != nullptr;
}

ObjectBase* HubObject(WorldHub*) { return nullptr; }

void RefreshCharactersForOptionLevel(LocalPlayerControl*) {}

int32_t GetPlatformUserIndexOfHub(WorldHub*) { return -1; }
