#pragma once
// WorldHub: the game's game-wide object of a world. It makes and owns the game's central service
// objects (game state manager, meter store, small script object, catalogue, completion
// statistics; the screen manager and the record book come from their classes when set), keeps
// the program-wide ProgramContext at hand, registers itself in two process-wide places for code
// without a world, ticks pending level travels and the game state manager every frame (core
// ticker), and at the start of play opens the first menu or travels to the configured level.
//
// The two process-wide hubs (the hub that last made its catalogue, the hub that last
// initialised) are weak: a hub that is gone, or shut down, is never answered. Members it replaces
// are marked for destruction, never destroyed directly. Game thread only.
#include <cstdint>
#include <utility>

#include "core/DynamicArray.h"
#include "core/EventList.h"
#include "core/WideText.h"
#include "runtime/object/LazyObjectReference.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/tasks/CoreTicker.h"
#include "game/central/LevelTravel.h"  // TravelToLevel, through which the game changes level
#include "game/base/NameKeyedMap.h"
#include "game/central/CentralAccess.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/NameValue.h"
#include "runtime/save/PlatformUserService.h"
#include "runtime/world/GameWideObjectBase.h"
#include "runtime/world/TimerHandle.h"

class Actor;
class BoundCallbackObject;
class CompletionStats;
class GameStateManager;
class KeyedMeterStore;
class ProgramContext;
class RecordBook;
struct RecordBookItem;
class ScreenManager;
class SmallScriptObject;
struct ClassRecord;

// One level change waiting for its delay.
struct PendingLevelTravel {
  uint8_t AbsoluteTravel = 0;
  float DelaySeconds = 0.0f;
  NameValue LevelName;
  WideText Options;
};

class WorldHub : public GameWideObjectBase {
  GW_CLASS(WorldHub, GameWideObjectBase)

 public:
  // The hub's configuration file and its two first-run keys (our choice). Each key is written
  // where it is read, so a run that wrote them is a run after which they count as set.
  static constexpr const char* ConfigFile = "game";
  static constexpr const char* FirstRunSection = "FirstRun";
  static constexpr const char* DefaultsAppliedKey = "DefaultsApplied";  // boolean A
  static constexpr const char* PresetChosenKey = "PresetChosen";        // boolean B

  WorldHub();
  ~WorldHub() override;

  void Initialize(const WideText& mapName, const WideText& options, WideText& error) override;
  bool OnRuntimeStart() override;
  void StartPlay() override;
  void Shutdown() override;

  // Members made on request.
  ObjectBase* GetProgressCatalogObject();
  void CreateProgressCatalog();
  CompletionStats* GetCompletionStats();
  CompletionStats* CreateCompletionStats();
  ScreenManager* GetScreenManager();
  // Made on first request from RecordBookClass (a RecordBook when unset) and filled once.
  RecordBook* GetRecordBook();
  SmallScriptObject* GetSmallScriptObject() const;
  BoundCallbackObject* GetPlatformCallbackObject() const;
  GameStateManager* GetGameStateManager() const;
  KeyedMeterStore* GetMeterStore() const;
  ProgramContext* GetProgramContext() const;

  // Appends a level change that runs once its delay has passed (see TickPendingTravel).
  void QueueLevelTravel(NameValue levelName, uint8_t absoluteTravel, WideText options, float delaySeconds);
  const DynamicArray<PendingLevelTravel>& GetPendingTravels() const { return PendingTravels; }
  // The per-frame callback: walks the pending travels from the last to the first (a record with
  // a delay of 0 or more loses the delta; a negative one travels and leaves the list), then ticks
  // the game state manager. A delay of 0 therefore travels on the second tick after queueing.
  bool TickPendingTravel(float deltaSeconds);

  // The hub timer on the world's timer service: one call after HubTimerInterval seconds of world
  // time, which runs the start of play again; a running timer is restarted.
  void StartHubTimer();
  void SetTimerPaused(bool paused);
  void StopTimer();
  // Seconds left of the hub timer; -1 when it is not running.
  float GetHubTimerRemaining() const;
  void OnHubTimer();

  // The platform link (run at the runtime start and at every start of play): loads the save and
  // links the local user to the platform service.
  void LoadSaveAndLinkPlatform();
  void OnPlatformUserQueryDone(int32_t userNumber, bool success);

  // The binding preset of that index in the record book; a diagnostic and no change without a
  // book or with an index outside its lists.
  void ApplyRecordBookEntry(int32_t index);

  // Opens the level: the world's travel entry point. Virtual so that a test can watch travels.
  virtual void OpenLevelByName(NameValue levelName, bool absoluteTravel, const WideText& options);

  // Members (the Describe block names the reflected ones).
  bool InputDeviceFlag = false;
  bool SecondFlag = false;
  float HubTimerInterval = 1200.0f;
  TimerHandle HubTimerHandle;
  uint8_t ByteValue = 0;
  EventList<bool> InputDeviceChanged;
  int32_t ThreeValueDefault[3] = {0, 0, 0};
  void* Pointer = nullptr;
  ClassRecord* ScreenManagerClass = nullptr;
  ClassRecord* RecordBookClass = nullptr;
  ClassRecord* CompletionStatsClass = nullptr;
  CoreTickerHandle TickerHandle = 0;
  // The hub's services: its own sub-objects and objects of the temporary package, any of which
  // may be destroyed apart from the hub.
  WeakObjectPtr<ProgramContext> Context;
  WeakObjectPtr<GameStateManager> StateManager;
  WeakObjectPtr<KeyedMeterStore> MeterStore;
  WeakObjectPtr<SmallScriptObject> SmallScript;
  WeakObjectPtr<ScreenManager> ScreenManagerObject;
  WeakObjectPtr<ObjectBase> Catalogue;
  LazyClassReference CatalogueClass;
  WeakObjectPtr<RecordBook> RecordBookObject;
  WeakObjectPtr<CompletionStats> Completion;
  bool LevelScriptFlag = false;
  NameValue LastTravelTarget;  // the level last asked for by TravelToLevel
  WeakObjectPtr<BoundCallbackObject> PlatformCallback;
  DynamicArray<PendingLevelTravel> PendingTravels;
  // Level travel: the catalogue's level for the last request (the level a transition level
  // travels on to), the level being left, and the reopen flag (a reopen request then reopens
  // the fixed level instead of the running one).
  NameValue TravelTargetValue;
  NameValue LeftLevelName;
  uint8_t ReopenFlag = 0;
  // While set, no progress condition is met; while set, recording a run kind leaves for the
  // fixed level instead.
  uint8_t ConditionBlockFlag = 0;
  uint8_t LeaveLevelFlag = 0;
  // Where the player's character last fell: the surface below it (none when no level surface was
  // below) and the point hit there (kept from the last fall that found a surface).
  NameValue LastDeathSurfaceName;
  Vector3 LastDeathLocation;
  // The hub's effect object (listed in the viewport's effect settings when Toggle5 is on).
  WeakObjectRef EffectObject;
  // The one platform statistics write in flight, and the values this hub queued.
  PlatformStatsWriteHolder StatsWriteInFlight;
  NameKeyedMap<float> QueuedStatValues;
  // Values offered while that write was in progress, oldest first (one per name, a later value
  // replacing an earlier one); each is written once the write before it completes.
  DynamicArray<std::pair<NameValue, float>> PendingStatValues;
  // The world's blend-settings volumes (LargeComponentB), by ascending priority.
  DynamicArray<WeakObjectPtr<ObjectBase>> BlendVolumes;
  // Set when a closing widget has closed (ClosingWidget::CloseAfter); read by the level's script.
  uint8_t StateFlag = 0;
  // The world objects the points and world menus show (HubListMenu); whoever places them lists
  // them here, and closing such a menu removes them.
  DynamicArray<WeakObjectPtr<Actor>> MenuObjects;
  // While set, some menu entries are removed or disabled (the player-session menu's); cleared at
  // construction and set by whoever restricts the menus.
  uint8_t RestrictedMenuFlag = 0;

 private:
  void ReadFirstRunKeys();
  // Replaces a member with a new object of the class (or the required base when the class is
  // unset or unrelated); the old one is marked for destruction.
  ObjectBase* ReplaceMember(ObjectBase* old, ClassRecord* cls, ClassRecord* requiredBase);

 public:
  // The key-code action of the layout's record list takes the key the item names (its second
  // word), the actions that had that key give it up, and the layout's bindings are applied again;
  // false and no change without a book or for a layout outside its lists.
  bool EvaluateRecordBookGroup(int32_t layout, uint8_t keyCode, const RecordBookItem& item);
};

// The hub that last made its catalogue, and the hub that last initialised; null once gone
// (GetGlobalWorldHub and GetRegisteredWorldHub of CentralAccess.h answer them).
WorldHub* GlobalWorldHub();
WorldHub* GlobalWorldHubRef();

// Makes the global hub's completion statistics when missing and writes the completion ratios
// into its meter store; nothing without a global hub.
void ReportCompletionStats();

// The platform service, found through its module by name; null while absent.
PlatformService* GetPlatformService();

// The platform user number of the context's world's local player of that index; -1 when the
// world has no such player; outside a world, the index itself.
int32_t GetPlatformUserOfLocalPlayer(const ObjectBase* context, int32_t localPlayerIndex);

// Signs the local player of that index in with the platform service; false without a service or
// an identity interface.
bool QueryPlatformServiceFor(ObjectBase* context, int32_t localPlayerIndex);

// IsCurrentMapOneOfTwo (CentralAccess.h) tests the current level against these.
// The front-end maps (our choice of names).
inline constexpr const char16_t* FrontEndMapNames[2] = {u"FrontEnd", u"MainMenu"};

