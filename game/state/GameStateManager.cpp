#include "game/state/GameStateManager.h"

#include "game/central/CentralAccess.h"
#include "game/base/ShowScreenMessage.h"
#include "game/state/SaveSlotBlob.h"
#include "game/state/SaveDataMigration.h"

#include <algorithm>

#include "runtime/tasks/CoreTicker.h"
#include "runtime/engine/FrameTiming.h"
#include "runtime/log/Checks.h"
#include "runtime/log/Log.h"
#include "runtime/reflect/Describe.h"
#include "runtime/object/Objects.h"
#include "runtime/save/SaveSystemHolder.h"

// Our choice of the save system's display texts and of the status messages (which show nothing).
const char16_t* const SaveDisplayDescription = u"Progress, unlocks and options of every player";
const char16_t* const SaveDisplayTitle = u"Saved game data";
static const char16_t* const SavedMessage = u"Game saved";
static const char16_t* const LoadedMessage = u"Save data loaded";
static const char16_t* const NoSlotMessage = u"No save slot found.";

GameStateManager* GetGameStateManager(ObjectBase* context) {
  if (GameStateManager* manager = GetHubGameStateManager(GetWorldHub(context))) return manager;
  return GetHubGameStateManager(GetRegisteredWorldHub());
}

GameSaveData* GetCurrentSaveData() {
  GameStateManager* manager = GetGameStateManager(nullptr);
  return manager ? manager->GetSaveData() : nullptr;
}

WorldHub* GameStateManager::GetOwner() const { return AsWorldHub(Owner.Get()); }

ObjectBase* GameStateManager::AttachService(WorldHub* hub) {
  if (!hub) return Initialise(nullptr);
  SetOwnerPointer(HubObject(hub));
  ResetSaveData();
  AddSaveTextProvider();
  return this;
}

GameStateManager* GameStateManager::SetOwnerPointer(ObjectBase* owner) {
  Owner = CastObject<GameWideObjectBase>(owner);
  return this;
}

GameStateManager* GameStateManager::Initialise(WorldHub* hub) {
  SetOwnerPointer(HubObject(hub));
  ResetSaveData();
  AddSaveTextProvider();
  if (TickerHandle == 0) {
    TickerHandle = AddCoreTicker([self = WeakObjectRef(this)](float) {
      GameStateManager* manager = self.GetAs<GameStateManager>();
      if (manager) manager->TickPendingSave();
      return manager != nullptr;
    });
  }
  return this;
}

void GameStateManager::AddSaveTextProvider() {
  // The save system keeps its providers for the process; a manager that is gone answers nothing.
  if (PlatformSaveSystem* system = SaveSystemHolder::Get()) {
    system->AddTextProvider([self = WeakObjectRef(this)](uint16_t kind, WideText& text) {
      if (GameStateManager* manager = self.GetAs<GameStateManager>()) manager->ProvideSaveText(nullptr, kind, text);
    });
  }
}

void GameStateManager::RequestSave(bool) {
  if (GetProcessSeconds() - LastSaveTime > MinimumSaveInterval) {
    SaveNow();
  } else {
    SavePending = 1;
  }
}

void GameStateManager::TickPendingSave() {
  if (SavePending && GetProcessSeconds() - LastSaveTime > MinimumSaveInterval) SaveNow();
}

void GameStateManager::SaveNow() {
  // The write's result is not examined: a failed write is retried by the next request.
  if (GameSaveData* data = SaveData.Get()) {
    SaveObjectToSlot(Owner.Get(), data, data->SlotName, data->UserIndex, data->FormatValue);
  }
  ShowConfiguredScreen(GetHubScreenManager(GetOwner()));
  ShowScreenMessage(ScreenMessageInfoColour, SavedMessage);
  LastSaveTime = GetProcessSeconds();
  SavePending = 0;
}

GameStateManager::~GameStateManager() {
  if (TickerHandle != 0) RemoveCoreTicker(TickerHandle);
  DropSaveData();
}

void GameStateManager::DropSaveData() {
  // Only the object the manager made or adopted is destroyed, not one set in by reflection.
  GameSaveData* data = SaveData.GetEvenIfDestroying();
  if (data && SaveDataRef.GetEvenIfDestroying() == data) Destroy(data);
  SaveData = nullptr;
  SaveDataRef.Reset();
}

void GameStateManager::AdoptSaveData(GameSaveData* data) {
  if (data == SaveData) return;
  DropSaveData();
  SaveData = data;
  SaveDataRef.Set(data);
}

void GameStateManager::ResetSaveData() {
  AdoptSaveData(CastObject<GameSaveData>(CreateObject(GameSaveData::StaticClass())));
}

void GameStateManager::LoadSave() {
  ResetSaveData();
  GW_ENSURE(SaveData, , "no fresh save data to load the slot into");
  GameSaveData& fresh = *SaveData.Get();
  SaveSlotLoadError error = SaveSlotLoadError::None;
  GameSaveData* loaded =
      LoadObjectFromSlot(Owner.Get(), fresh.SlotName, fresh.UserIndex, fresh.FormatValue, &error);
  if (!loaded) {
    // A slot that exists but was refused would be overwritten by the next save; keep its bytes.
    if (error != SaveSlotLoadError::Missing && error != SaveSlotLoadError::NoSaveSystem &&
        error != SaveSlotLoadError::EmptySlotName) {
      BackUpSaveSlot(Owner.Get(), fresh.SlotName);
    }
    LoadMessage = NoSlotMessage;
    ShowScreenMessage(ScreenMessageInfoColour, NoSlotMessage);
    return;
  }
  if (loaded->FormatDiffers) {
    // A format that is neither current nor migratable is replaced by the fresh defaults on the
    // save below; its bytes are kept aside first.
    if (static_cast<uint32_t>(loaded->FormatValue) > 2) BackUpSaveSlot(Owner.Get(), fresh.SlotName);
    MigrateSaveData(this, fresh, *loaded);
    Destroy(loaded);
    RequestSave(false);
  } else {
    // The slot name travels inside the stored data: one that is not a plain file name could
    // never be saved to, so the data goes back to the slot it was read from.
    if (!PlatformSaveSystem::CheckSlotName(loaded->SlotName)) {
      GW_LOG(LogSave, Warning, "The loaded save data names no usable slot; it keeps the slot it was read from");
      loaded->SlotName = fresh.SlotName;
    }
    AdoptSaveData(loaded);
  }
  LoadMessage = LoadedMessage;
  ShowScreenMessage(ScreenMessageInfoColour, LoadedMessage);
}

void GameStateManager::LoadSaveForHub() {
  if (!LoadMessage) {
    LoadSave();
    return;
  }
  ShowScreenMessage(ScreenMessageInfoColour, LoadMessage);
}

void GameStateManager::SetOptionLevel0(uint8_t value) {
  if (SaveData) SaveData->Options.OptionLevel0 = std::min<uint8_t>(value, 5);
}
void GameStateManager::SetOptionLevel1(uint8_t value) {
  if (SaveData) SaveData->Options.OptionLevel1 = std::min<uint8_t>(value, 4);
}
void GameStateManager::SetOptionLevel2(uint8_t value) {
  if (SaveData) SaveData->Options.OptionLevel2 = std::min<uint8_t>(value, 5);
  RefreshCharactersForOptionLevel(GetLocalPlayerControl(Owner.Get()));
}
void GameStateManager::SetOptionLevel3(uint8_t value) {
  if (SaveData) SaveData->Options.OptionLevel3 = std::min<uint8_t>(value, 4);
}
uint8_t GameStateManager::GetOptionLevel2() const { return SaveData ? SaveData->Options.OptionLevel2 : 0; }

// A copy gets exactly the source's count as its capacity; without save data out is emptied.
static void CopyExact(const GameSaveData* data, DynamicArray<NameValue> const (TwoTrackProgressRecord::*lists)[2],
                      DynamicArray<NameValue>& out, bool secondTrack) {
  if (!data) {
    out.Empty();
    return;
  }
  out = (data->TrackProgress.*lists)[secondTrack ? 1 : 0];
}

void GameStateManager::CopyTrackListA(DynamicArray<NameValue>& out, bool secondTrack) const {
  CopyExact(SaveData.Get(), &TwoTrackProgressRecord::ListA, out, secondTrack);
}
void GameStateManager::CopyTrackListB(DynamicArray<NameValue>& out, bool secondTrack) const {
  CopyExact(SaveData.Get(), &TwoTrackProgressRecord::ListB, out, secondTrack);
}
void GameStateManager::CopyTrackListC(DynamicArray<NameValue>& out, bool secondTrack) const {
  CopyExact(SaveData.Get(), &TwoTrackProgressRecord::ListC, out, secondTrack);
}

void GameStateManager::RemoveFromTrackListB(NameValue value, bool secondTrack) {
  if (!SaveData) return;
  DynamicArray<NameValue>& list = SaveData->TrackProgress.ListB[secondTrack ? 1 : 0];
  const int32_t index = list.Find(value);
  if (index != -1) list.RemoveAt(index);
}

void GameStateManager::ProvideSaveText(void*, uint16_t kind, WideText& buffer) const {
  if (kind == 1) {
    buffer = SaveDisplayDescription;
  } else if (kind == 2) {
    buffer = SaveDisplayTitle;
  }
}

GW_DESCRIBE_CLASS(GameStateManager, d) {
  d.Member("SaveData", &GameStateManager::SaveData);
  d.Function("CopyTrackListA", &GameStateManager::CopyTrackListA, {"Out", "SecondTrack"})
      .Function("CopyTrackListB", &GameStateManager::CopyTrackListB, {"Out", "SecondTrack"})
      .Function("CopyTrackListC", &GameStateManager::CopyTrackListC, {"Out", "SecondTrack"})
      .Function("GetOptionLevel2", &GameStateManager::GetOptionLevel2)
      .Function("RemoveFromTrackListB", &GameStateManager::RemoveFromTrackListB, {"Value", "SecondTrack"});
}
