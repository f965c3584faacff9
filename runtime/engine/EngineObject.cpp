#include "runtime/engine/EngineObject.h"

#include "runtime/config/ConfigSchema.h"
#include "runtime/config/ConfigStore.h"
#include "runtime/config/ConfiguredClass.h"
#include "runtime/engine/ParameterDevice.h"
#include "runtime/engine/UserOptionsBase.h"
#include "runtime/engine/ViewportObject.h"
#include "runtime/engine/WorkerTickRule.h"
#include "core/TextEncoding.h"
#include "runtime/log/Log.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/CommandLine.h"
#include "runtime/platform/QuoteForDisplay.h"
#include "runtime/input/PlayerInput.h"
#include "runtime/engine/DebugCommandSwitch.h"
#include "runtime/input/ScriptedInput.h"
#include "runtime/ui/ScreenOverlayBase.h"
#include "runtime/ui/UiApplication.h"
#include "runtime/world/LocalPlayer.h"
#include "runtime/world/ViewingObject.h"
#include "runtime/world/GameWideObjectBase.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/MapSwitch.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

#include <atomic>

namespace {
const ConfiguredClassKey gSessionClassKey(kEngineConfigFile, kEngineConfigSection, "SessionClass", "session");
const ConfiguredClassKey gViewportClassKey(kEngineConfigFile, kEngineConfigSection, "ViewportClass", "viewport");
}  // namespace

EngineObject::EngineObject() {
  workerTickRule_ = CreateDefaultSubobject<WorkerTickRule>(NameValue("WorkerTickRule"));
  parameterDevice_ = new ParameterDevice;
}

EngineObject::~EngineObject() {
  delete parameterDevice_;
  // The current engine is a plain global: a freed one must not stay current, or the next object
  // made at its address would be taken for it.
  if (GetEngineObject() == this) SetEngineObject(nullptr);
}

void EngineObject::Init(FrameLoopTiming* loop) {
  if (loop) ApplyTimingLimitSwitches(*loop, GetRuntimeCommandLine());
  ResetDeltaClock();
  CreateSessionObject();
  CreateViewportObject();
  LoadSessionOptions();
  initialised_ = true;
}

void EngineObject::LoadSessionOptions() {
  auto* options = CastObject<UserOptionsBase>(GetSessionObject());
  if (!options) return;
  options->LoadUserOptions(0, false, 0);
  // What an earlier run kept reaches the runtime as the settings menus' apply would push it; a
  // first run keeps the constructed values until the hub applies the defaults.
  if (options->HasStoredOptions()) options->ApplyUserOptions();
}

void EngineObject::CreateSessionObject() {
  if (GetSessionObject() || HasAnyObjectFlags(ObjectFlag_ClassDefaultObject)) return;
  if (ClassRecord* cls = gSessionClassKey.Find(UserOptionsBase::StaticClass(), "LogEngine"))
    SetSessionObject(CreateObject(cls, this));
}

void EngineObject::CreateViewportObject() {
  if (GetViewportObject() || HasAnyObjectFlags(ObjectFlag_ClassDefaultObject)) return;
  if (ClassRecord* cls = gViewportClassKey.Find(ViewportObject::StaticClass(), "LogEngine"))
    SetViewportObject(CastObject<ViewportObject>(CreateObject(cls, this)));
}

ViewportObject* EngineObject::GetViewportObject() const { return viewportObject_.GetAs<ViewportObject>(); }
void EngineObject::SetViewportObject(ViewportObject* viewport) { viewportObject_.Set(viewport); }

namespace {
// [Engine] DefaultMap in engine.ini: the level the game world starts on (a name or an object path).
inline constexpr const char* kDefaultMapKey = "DefaultMap";
const ConfigDeclaration gDefaultMapKey(kEngineConfigFile, kEngineConfigSection, kDefaultMapKey, ConfigValueKind::Text);
// [Engine] PlayerControlClass: the class of the local players' controls (a PlayerControl; unset:
// the runtime's own).
const ConfiguredClassKey gPlayerControlClassKey(kEngineConfigFile, kEngineConfigSection, "PlayerControlClass",
                                                "player control");
}  // namespace

std::u16string EngineObject::GetDefaultMapName() const {
  ConfigStore* store = GetConfigStore();
  return store ? store->GetText(kEngineConfigSection, kDefaultMapKey, kEngineConfigFile).value_or(u"") : std::u16string();
}

void EngineObject::Start() {
  started_ = true;
  if (!worldContexts_.IsEmpty()) return;
  World* world = CreateWorldInEngine(this, NameValue("GameWorld"));
  if (!world) return;
  world->playerControlClass = gPlayerControlClassKey.Find(PlayerControl::StaticClass(), "LogEngine");
  world->CreateLocalPlayer(0);  // a headless run has its one player, before the level's actors
  // A level given with -map that does not load: one error line, and the run starts as without it.
  std::u16string requested;
  int32_t spawned = -1;
  if (GetMapSwitchValue(requested)) {
    spawned = world->LoadMap(requested);
    if (spawned < 0)
      GW_LOG(LogWorld, Error, "the level %s given with -map cannot be loaded; the run starts as without it",
             QuoteForDisplay(requested).c_str());
  }
  const std::u16string map = GetDefaultMapName();
  if (spawned < 0 && !map.empty()) {
    spawned = world->LoadMap(map);
    if (spawned < 0) GW_LOG(LogWorld, Error, "the default map %s cannot be loaded", Utf16ToUtf8(map).c_str());
  }
  if (spawned >= 0) GW_LOG(LogWorld, Display, "level %s: %d actor(s)", Utf16ToUtf8(world->GetMapName()).c_str(), spawned);
  // The world's hub starts on the level before the world's play begins, and plays once it has.
  StartGameWideObject(world, WideText(world->GetMapName()), WideText());
  if (ViewportObject* viewport = GetViewportObject()) viewport->Hub.Set(world->GetGameWideOwner());
  world->BeginPlay();
  StartPlayOfGameWideObject(world);
}

void EngineObject::PreExit() {
  if (preExited_) return;
  preExited_ = true;
  for (const WorldContext& context : worldContexts_) {
    if (World* world = context.world.GetAs<World>()) {
      world->EndPlay(EndPlayReason::Quit);
      ShutDownGameWideObject(world);
    }
  }
}

World* EngineObject::GetWorldFromContext(const ObjectBase* context, int32_t mode) const {
  (void)mode;
  return FindWorldOfContext(context);
}

World* EngineObject::GetGameWorld() const {
  return worldContexts_.IsEmpty() ? nullptr : worldContexts_[0].world.GetAs<World>();
}

void EngineObject::Exit() {
  if (exited_) return;
  exited_ = true;
  started_ = false;
  ReportUnrunDebugCommands();
}

void EngineObject::Tick(float deltaSeconds, bool idle) {
  (void)idle;  // idle frames tick the worlds as well; the frame loop already slept
  ++tickCount_;
  // Scripted input reaches the first local player at the start of its frame, before the worlds tick.
  if (ScriptedInputFeed* feed = GetScriptedInputFeed()) {
    if (World* world = GetGameWorld())
      if (PlayerControl* control = world->GetFirstLocalPlayerControl())
        feed->ApplyFrame(tickCount_, *control->GetPlayerInput());
    // The mouse keys of the frame also move the toolkit's pointer (routed on the next input step).
    for (const ScriptedInputEvent& event : feed->Events())
      if (event.frame == tickCount_) UiApplication::Get().ApplyPointerInput(event.key, event.isAxis, event.value);
  }
  QueueScriptedDebugCommands(tickCount_);
  RunWaitingDebugCommands(GetGameWorld());
  // By index: a world's tick may add or remove contexts.
  for (int32_t i = 0; i < worldContexts_.Num(); ++i)
    if (World* world = worldContexts_[i].world.GetAs<World>()) world->Tick(deltaSeconds);
  // Travel waits for the end of the frame, after every world ticked.
  for (int32_t i = 0; i < worldContexts_.Num(); ++i)
    if (World* world = worldContexts_[i].world.GetAs<World>()) world->ProcessPendingTravel();
  ShowPlayerScreen();
}

void EngineObject::ShowPlayerScreen() {
  // The toolkit draws the first local player's screen through that player's overlay and view.
  World* world = GetGameWorld();
  PlayerControl* control = world ? world->GetFirstLocalPlayerControl() : nullptr;
  UiApplication* app = UiApplication::Find();
  if (!control || !app) return;
  const LocalPlayer* player = control->GetLocalPlayer();
  const int32_t index = player ? player->GetControllerIndex() : 0;
  if (auto* overlay = CastObject<ScreenOverlayBase>(control->GetScreenOverlay())) app->ShowOverlay(index, overlay);
  app->SetPlayerControl(index, control);
  if (const ViewingObject* viewing = control->GetViewingObject()) {
    ScreenProjection view;
    view.ViewLocation = viewing->GetViewLocation();
    view.ViewRotation = viewing->GetViewRotation();
    view.FieldOfViewDegrees = viewing->fieldOfView;
    app->SetPlayerView(index, view);
  }
}

void EngineObject::UpdateTime() { UpdateDeltaSeconds(); }

namespace {
std::atomic<EngineObject*> gEngine{nullptr};
std::atomic<int> gIdleBlockers{0};
std::atomic<bool> gScreenMessagesEnabled{true};
}  // namespace

EngineObject* GetEngineObject() { return gEngine.load(std::memory_order_acquire); }
void SetEngineObject(EngineObject* engine) { gEngine.store(engine, std::memory_order_release); }

IdleBlocker::IdleBlocker() { gIdleBlockers.fetch_add(1, std::memory_order_relaxed); }
IdleBlocker::~IdleBlocker() { gIdleBlockers.fetch_sub(1, std::memory_order_relaxed); }
bool IsIdleBlocked() { return gIdleBlockers.load(std::memory_order_relaxed) > 0; }

bool AreScreenMessagesEnabled() { return gScreenMessagesEnabled.load(std::memory_order_relaxed); }
void SetScreenMessagesEnabled(bool enabled) { gScreenMessagesEnabled.store(enabled, std::memory_order_relaxed); }
