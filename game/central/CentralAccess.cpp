#include "game/central/CentralAccess.h"

// The world hub, its screen manager and its catalogue are not part of this program yet: no world
// carries a hub, so every walk ends at its first link and answers null.

WorldHub* GetWorldHub(ObjectBase*) { return nullptr; }
WorldHub* GetRegisteredWorldHub() { return nullptr; }
LocalPlayerControl* GetLocalPlayerControl(ObjectBase*) { return nullptr; }
ScreenManager* GetScreenManager(ObjectBase* context) { return GetHubScreenManager(GetWorldHub(context)); }

GameStateManager* GetHubGameStateManager(WorldHub*) { return nullptr; }
ScreenManager* GetHubScreenManager(WorldHub*) { return nullptr; }
CompletionStats* GetHubCompletionStats(WorldHub*) { return nullptr; }
KeyedMeterStore* GetHubMeterStore(WorldHub*) { return nullptr; }

void ShowConfiguredScreen(ScreenManager*) {}

bool FindCatalogueIndexOfVariant(ObjectBase* context, NameValue, int32_t, int32_t& position) {
  position = 0;
  return GetWorldHub(context) != nullptr;
}

ObjectBase* HubObject(WorldHub*) { return nullptr; }
WorldHub* AsWorldHub(ObjectBase*) { return nullptr; }

void RefreshCharactersForOptionLevel(LocalPlayerControl*) {}

int32_t GetPlatformUserIndexOfHub(WorldHub*) { return -1; }

ObjectBase* GetCurrentWorldContext() { return HubObject(GetRegisteredWorldHub()); }
void BroadcastOptionChanged(LocalPlayerControl*, int32_t) {}
void SwitchViewingComponent(LocalPlayerControl*, bool) {}
ObjectBase* GetHubEffectObject(WorldHub*) { return nullptr; }
void ApplyHubBindingPreset(WorldHub*, int32_t) {}
