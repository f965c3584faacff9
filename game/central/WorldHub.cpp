#include "game/central/WorldHub.h"

#include "game/central/BoundCallbackObject.h"
#include "game/central/CentralAccess.h"
#include "game/central/ProgramContext.h"
#include "game/central/ProgressCatalog.h"
#include "game/base/ShowScreenMessage.h"
#include "game/central/SmallScriptObject.h"
#include "game/library/CompletionStats.h"
#include "game/central/LevelTravel.h"
#include "game/library/RecordBook.h"
#include "game/screens/KeyedMeterStore.h"
#include "game/screens/ScreenManager.h"
#include "game/state/GameStateManager.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/config/ConfigSchema.h"
#include "runtime/config/ConfigStore.h"
#include "runtime/engine/EngineObject.h"
#include "runtime/engine/RuntimeOptionServices.h"
#include "runtime/log/Log.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/modules/ModuleRegistry.h"
#include "runtime/save/PlatformUserModule.h"
#include "runtime/save/PlatformUserService.h"
#include "runtime/world/LocalPlayer.h"
#include "runtime/world/TimerService.h"
#include "runtime/platform/CommandLine.h"
#include "runtime/world/MapSwitch.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

namespace {

const ConfigDeclaration gDefaultsAppliedKey(WorldHub::ConfigFile, WorldHub::FirstRunSection,
                                            WorldHub::DefaultsAppliedKey, ConfigValueKind::Bool);
const ConfigDeclaration gPresetChosenKey(WorldHub::ConfigFile, WorldHub::FirstRunSection, WorldHub::PresetChosenKey,
                                         ConfigValueKind::Bool);

// The two process-wide hubs, held weakly: a hub that was freed never answers.
WeakObjectRef gGlobalWorldHub;     // the hub that last made its catalogue
WeakObjectRef gGlobalWorldHubRef;  // the hub that last initialised

// The diagnostic texts (our choice; they show nothing).
constexpr const char16_t* kNoRecordBookEntryText = u"The record book has no binding list of index ";
constexpr const char16_t* kNoPlatformServiceText = u"No platform service: the user is not signed in";
constexpr const char16_t* kNoPlatformIdentityText = u"The platform service has no identity";
constexpr const char16_t* kPlatformLinkText = u"Linking the platform user: ";
constexpr const char16_t* kUserQueryFailedText = u"The platform user query failed";
constexpr const char16_t* kOwnUserStatsText = u"Statistics of the hub's own user received";

}  // namespace

WorldHub* GlobalWorldHub() { return gGlobalWorldHub.GetAs<WorldHub>(); }
WorldHub* GlobalWorldHubRef() { return gGlobalWorldHubRef.GetAs<WorldHub>(); }

// The catalogue class the hub makes unless its class data names another (our choice: the shipped one).
constexpr const char16_t* kDefaultCatalogueClassPath = u"/Data/catalog/GameCatalog.GameCatalog";

// The screen manager class the hub makes unless its class data names another (our choice).
constexpr const char16_t* kDefaultScreenManagerClassPath = u"/Data/ui/GameScreenManager.GameScreenManager";

WorldHub::WorldHub() : CatalogueClass(WideText(kDefaultCatalogueClassPath)) {}

WorldHub::~WorldHub() {
  // A hub freed without its shutdown still leaves the ticker, and its services in the temporary
  // package go with it (the globals are weak and stop answering by themselves).
  if (TickerHandle != 0) RemoveCoreTicker(TickerHandle);
  for (ObjectBase* service : {static_cast<ObjectBase*>(StateManager.Get()), static_cast<ObjectBase*>(MeterStore.Get()),
                              static_cast<ObjectBase*>(SmallScript.Get()), static_cast<ObjectBase*>(PlatformCallback.Get())})
    Destroy(service);
}

ObjectBase* WorldHub::ReplaceMember(ObjectBase* old, ClassRecord* cls, ClassRecord* requiredBase) {
  if (old) Destroy(old);
  ClassRecord* use = (cls && ClassDerivesFrom(cls, requiredBase)) ? cls : requiredBase;
  return CreateObject(use, this);
}

void WorldHub::CreateProgressCatalog() {
  ClassRecord* base = ProgressCatalog::StaticClass();
  ClassRecord* cls = ResolveLazyClassReference(CatalogueClass);
  Destroy(Catalogue.Get());
  Catalogue = nullptr;
  ClassRecord* use = (cls && ClassDerivesFrom(cls, base)) ? cls : base;
  Catalogue = use ? CreateObject(use, this) : nullptr;
  gGlobalWorldHub.Set(this);
  LoadCatalogueGroups(Catalogue.Get());
  CreateCompletionStats();
}

ObjectBase* WorldHub::GetProgressCatalogObject() {
  if (!Catalogue) CreateProgressCatalog();
  return Catalogue.Get();
}

CompletionStats* WorldHub::CreateCompletionStats() {
  Completion = CastObject<CompletionStats>(
      ReplaceMember(Completion.Get(), CompletionStatsClass, CompletionStats::StaticClass()));
  if (Completion) Completion->Owner = this;
  return Completion.Get();
}

RecordBook* WorldHub::GetRecordBook() {
  if (!RecordBookObject) {
    RecordBookObject = CastObject<RecordBook>(ReplaceMember(nullptr, RecordBookClass, RecordBook::StaticClass()));
    if (RecordBookObject) RecordBookObject->Fill();
  }
  return RecordBookObject.Get();
}

CompletionStats* WorldHub::GetCompletionStats() {
  if (CompletionStats* stats = Completion.Get()) return stats;
  return CreateCompletionStats();
}

SmallScriptObject* WorldHub::GetSmallScriptObject() const { return SmallScript.Get(); }
BoundCallbackObject* WorldHub::GetPlatformCallbackObject() const { return PlatformCallback.Get(); }
GameStateManager* WorldHub::GetGameStateManager() const { return StateManager.Get(); }
KeyedMeterStore* WorldHub::GetMeterStore() const { return MeterStore.Get(); }
ProgramContext* WorldHub::GetProgramContext() const { return Context.Get(); }

ScreenManager* WorldHub::GetScreenManager() {
  if (ScreenManager* manager = ScreenManagerObject.Get()) return manager;
  // A hub that is shutting down makes no new manager.
  if (IsShutDown()) return nullptr;
  ClassRecord* base = ScreenManager::StaticClass();
  // Unset, the shipped manager class (its class data fills the screens' class maps); the native
  // class when that does not load, so a live hub always has its manager.
  ClassRecord* configured = ScreenManagerClass ? ScreenManagerClass : LoadClassByPath(WideText(kDefaultScreenManagerClassPath), base);
  ClassRecord* use = (configured && ClassDerivesFrom(configured, base)) ? configured : base;
  auto* made = CastObject<ScreenManager>(CreateObject(use, this));
  ScreenManagerObject = made ? CastObject<ScreenManager>(made->AttachService(this)) : nullptr;
  return ScreenManagerObject.Get();
}

void WorldHub::Initialize(const WideText& mapName, const WideText& options, WideText& error) {
  GameWideObjectBase::Initialize(mapName, options, error);
  gGlobalWorldHubRef.Set(this);
  if (TickerHandle == 0) {
    TickerHandle = AddCoreTicker([self = WeakObjectRef(this)](float deltaSeconds) {
      WorldHub* hub = self.GetAs<WorldHub>();
      return hub ? hub->TickPendingTravel(deltaSeconds) : false;
    });
  }
  if (!Catalogue) CreateProgressCatalog();
  auto attach = [this](ClassRecord* cls) -> ObjectBase* {
    ObjectBase* made = CreateObject(cls, GetTemporaryPackage());
    auto* service = dynamic_cast<HubServiceInterface*>(made);
    return service ? service->AttachService(this) : made;
  };
  StateManager = CastObject<GameStateManager>(attach(GameStateManager::StaticClass()));
  MeterStore = CastObject<KeyedMeterStore>(attach(WorldMeterStore::StaticClass()));
  if (MeterStore) MeterStore->Setup();
  SmallScript = CastObject<SmallScriptObject>(attach(SmallScriptObject::StaticClass()));
  Context = GetProgramSession();
  if (Context) ApplyRecordBookEntry(Context->Option3);
  ReadFirstRunKeys();
}

void WorldHub::ReadFirstRunKeys() {
  ConfigStore* store = GetConfigStore();
  if (!store) return;
  bool changed = false;
  const std::optional<bool> a = store->GetBool(FirstRunSection, DefaultsAppliedKey, ConfigFile);
  if (!a) {
    store->SetBool(FirstRunSection, DefaultsAppliedKey, true, ConfigFile);
    changed = true;
  }
  const std::optional<bool> b = store->GetBool(FirstRunSection, PresetChosenKey, ConfigFile);
  if (!b) store->SetBool(FirstRunSection, PresetChosenKey, true, ConfigFile);
  // One write of the user's file, however many keys went missing.
  if (!b || changed) store->FlushFile(ConfigFile);
  // Without the session object there are no options to set (the runtime makes it at start-up).
  if (!Context) return;
  if (!b.value_or(false)) Context->SetOption13(0);
  if (!a.value_or(false)) {
    GameQueries::SetModeA(Context.Get(), 0);
    Context->ApplyDefaultOptions(true, true);
  }
}

bool WorldHub::OnRuntimeStart() {
  const bool result = GameWideObjectBase::OnRuntimeStart();
  QueryPlatformServiceFor(this, 0);
  LoadSaveAndLinkPlatform();
  return result;
}

void WorldHub::StartPlay() {
  GameWideObjectBase::StartPlay();
  CreateProgressCatalog();
  LoadSaveAndLinkPlatform();
  if (IsCurrentMapOneOfTwo(this)) {
    if (SmallScript && SmallScript->CloseNotice()) OpenFixedNamedMenu(GetScreenManager());
    return;
  }
  ScreenManager* manager = GetScreenManager();
  CloseNoticeScreen(manager);
  // A level the run was started on with -map is played as it is.
  std::u16string requested;
  if (GetMapSwitchValue(requested) && EqualsNoCase(requested, GetCurrentLevelName(this, true))) return;
  // The level to travel to is the screen manager's; without a manager there is none to go to.
  if (manager) TravelToLevel(this, GetConfiguredLevelName(manager), true, WideText(), true);
}

void WorldHub::Shutdown() {
  if (TickerHandle != 0) {
    RemoveCoreTicker(TickerHandle);
    TickerHandle = 0;
  }
  Pointer = nullptr;
  Context = nullptr;
  if (ScreenManagerObject) {
    ReleaseScreenManager(ScreenManagerObject.Get());
    ScreenManagerObject = nullptr;
  }
  if (StateManager) {
    StateManager->DetachService();
    Destroy(StateManager.Get());
    StateManager = nullptr;
  }
  // The meter store and the small script object live in the temporary package: they go with the
  // hub rather than outlive it there.
  if (MeterStore) {
    MeterStore->DetachService();
    Destroy(MeterStore.Get());
    MeterStore = nullptr;
  }
  if (SmallScript) {
    SmallScript->DetachService();
    Destroy(SmallScript.Get());
    SmallScript = nullptr;
  }
  PendingTravels.Empty();
  GameWideObjectBase::Shutdown();
  // A hub that is shutting down is no global hub any more.
  if (gGlobalWorldHub.Get() == this) gGlobalWorldHub.Reset();
  if (gGlobalWorldHubRef.Get() == this) gGlobalWorldHubRef.Reset();
}

// The hub timer's first call comes after one interval (our choice of the fixed first delay).
constexpr float kHubTimerFirstDelay = -1.0f;

void WorldHub::StartHubTimer() {
  if (TimerService* timers = GetWorldTimerService(this))
    timers->StartTimer(HubTimerHandle, TimerCallable::Weak(this, &WorldHub::OnHubTimer), HubTimerInterval, false,
                       kHubTimerFirstDelay);
}

void WorldHub::SetTimerPaused(bool paused) {
  TimerService* timers = GetWorldTimerService(this);
  if (!timers) return;
  if (paused) {
    if (timers->LookupTimer(HubTimerHandle)) timers->PauseTimer(HubTimerHandle);
  } else {
    timers->ResumeTimerAt(timers->FindTimerIndex(HubTimerHandle));
  }
}

void WorldHub::StopTimer() {
  if (TimerService* timers = GetWorldTimerService(this)) timers->StopTimer(HubTimerHandle);
  HubTimerHandle.Invalidate();
}

float WorldHub::GetHubTimerRemaining() const {
  const TimerService* timers = GetWorldTimerService(this);
  return timers && timers->LookupTimer(HubTimerHandle) ? timers->GetTimerRemaining(HubTimerHandle) : -1.0f;
}

void WorldHub::OnHubTimer() { StartPlay(); }

void WorldHub::QueueLevelTravel(NameValue levelName, uint8_t absoluteTravel, WideText options, float delaySeconds) {
  PendingTravels.Add(PendingLevelTravel{absoluteTravel, delaySeconds, levelName, std::move(options)});
}

bool WorldHub::TickPendingTravel(float deltaSeconds) {
  for (int32_t i = PendingTravels.Num() - 1; i >= 0; --i) {
    if (i >= PendingTravels.Num()) continue;  // a travel emptied the list
    PendingLevelTravel& record = PendingTravels[i];
    if (record.DelaySeconds >= 0.0f) {
      record.DelaySeconds -= deltaSeconds;
      continue;
    }
    // The record leaves the list before the travel, which may queue further travels.
    const PendingLevelTravel travel = record;
    PendingTravels.RemoveAt(i);
    OpenLevelByName(travel.LevelName, travel.AbsoluteTravel != 0, travel.Options);
  }
  if (StateManager) StateManager->TickService(deltaSeconds);
  return true;
}

void WorldHub::OpenLevelByName(NameValue levelName, bool absoluteTravel, const WideText& options) {
  OpenHubWorldLevel(this, levelName, absoluteTravel, options);
}

void WorldHub::ApplyRecordBookEntry(int32_t index) {
  // The record book's lists come with the book's class; a hub without one has no list to apply.
  if (!GetRecordBook() || index < 0) {
    WideText text(kNoRecordBookEntryText);
    text.Append(WideText::FromUtf8(std::to_string(index)).View());
    ShowScreenMessage(ScreenMessageWarningColour, text);
    return;
  }
  ApplyHubBindingPreset(this, index);
}

PlatformService* GetPlatformService() {
  static const NameValue moduleName(kPlatformUserModuleName);
  auto* module = dynamic_cast<PlatformUserModule*>(&ModuleRegistry::Instance().FindOrLoadChecked(moduleName));
  return module ? module->GetService() : nullptr;
}

int32_t GetPlatformUserOfLocalPlayer(const ObjectBase* context, int32_t localPlayerIndex) {
  World* world = FindWorldOfContext(context);
  if (!world) return localPlayerIndex;
  LocalPlayer* player = world->GetLocalPlayer(localPlayerIndex);
  return player ? player->platformUserIndex : -1;
}

bool QueryPlatformServiceFor(ObjectBase* context, int32_t localPlayerIndex) {
  PlatformService* service = GetPlatformService();
  if (!service) {
    ShowScreenMessage(ScreenMessageWarningColour, kNoPlatformServiceText);
    return false;
  }
  PlatformIdentityHolder identity = service->GetIdentity();
  if (!identity) {
    ShowScreenMessage(ScreenMessageWarningColour, kNoPlatformIdentityText);
    return false;
  }
  // The sign-in request is made whatever the platform answers.
  identity->SignIn(GetPlatformUserOfLocalPlayer(context, localPlayerIndex), PlatformCredentials{});
  return true;
}

void WorldHub::LoadSaveAndLinkPlatform() {
  if (StateManager) StateManager->LoadSaveForHub();
  PlatformService* service = GetPlatformService();
  if (!service) return;
  WideText text(kPlatformLinkText);
  text.Append(service->GetName().ToText().View());
  ShowScreenMessage(ScreenMessageInfoColour, text);
  PlatformIdentityHolder identity = service->GetIdentity();
  // The hub's local user: the platform user of its world's first local player.
  const int32_t localUser = GetPlatformUserOfLocalPlayer(this, 0);
  if (!identity || localUser < 0 || localUser >= identity->GetLocalUserCount()) return;
  if (PlatformUserIdHolder id = identity->GetUniqueUserId(localUser)) {
    if (PlatformStatsHolder stats = service->GetStats()) {
      stats->QueryUserStats(id, [self = WeakObjectRef(this)](const PlatformUserIdHolder& user, bool success) {
        if (WorldHub* hub = self.GetAs<WorldHub>()) hub->OnPlatformUserQueryDone(user ? user->userNumber : -1, success);
      });
    }
  }
  // An earlier link object is replaced, and marked for destruction like every replaced member.
  Destroy(PlatformCallback.Get());
  PlatformCallback = CreateObject<BoundCallbackObject>(GetTemporaryPackage());
  if (PlatformCallback) PlatformCallback->PlatformResultSource = localUser;
}

void WorldHub::OnPlatformUserQueryDone(int32_t userNumber, bool success) {
  if (!success) return ShowScreenMessage(ScreenMessageWarningColour, kUserQueryFailedText);
  PlatformService* service = GetPlatformService();
  if (!service) return ShowScreenMessage(ScreenMessageWarningColour, kNoPlatformServiceText);
  if (userNumber == (PlatformCallback ? PlatformCallback->PlatformResultSource : 0)) {
    ShowScreenMessage(ScreenMessageInfoColour, kOwnUserStatsText);
    return;
  }
  PlatformIdentityHolder identity = service->GetIdentity();
  PlatformStatsHolder stats = service->GetStats();
  PlatformUserIdHolder id = identity ? identity->GetUniqueUserId(userNumber) : PlatformUserIdHolder();
  if (!stats || !id) return;
  for (const PlatformStatEntry& entry : stats->ReadUserStats(*id)) {
    WideText line(entry.name);
    line.Append(u" = ");
    line.Append(WideText::FromUtf8(std::to_string(entry.value)).View());
    ShowScreenMessage(ScreenMessageInfoColour, line);
  }
}

void ReportCompletionStats() {
  WorldHub* hub = GlobalWorldHub();
  if (!hub) return;
  if (CompletionStats* stats = hub->GetCompletionStats()) stats->ReportCompletionRatios();
}

bool IsCurrentMapOneOfTwo(const ObjectBase* context) {
  const std::u16string map = GetCurrentLevelName(context, true);
  for (const char16_t* name : FrontEndMapNames)
    if (CompareWideTextNoCase(map.c_str(), name) == 0) return true;
  return false;
}

GW_DESCRIBE_CLASS(WorldHub, d) {
  d.Member("HubTimerInterval", &WorldHub::HubTimerInterval)
      .Member("ScreenManagerClass", &WorldHub::ScreenManagerClass)
      .Member("RecordBookClass", &WorldHub::RecordBookClass)
      .Member("CompletionStatsClass", &WorldHub::CompletionStatsClass)
      .Member("CatalogueClass", &WorldHub::CatalogueClass)
      .Member("LevelScriptFlag", &WorldHub::LevelScriptFlag)
      .Member("LastTravelTarget", &WorldHub::LastTravelTarget)
      .Member("TravelTargetValue", &WorldHub::TravelTargetValue)
      .Member("LeftLevelName", &WorldHub::LeftLevelName)
      .Member("ReopenFlag", &WorldHub::ReopenFlag);
  d.Function("ReportCompletionStats", &ReportCompletionStats)
      .Function("StartHubTimer", &WorldHub::StartHubTimer)
      .Function("GetHubTimerRemaining", &WorldHub::GetHubTimerRemaining);
}
