/*
 * Joins the local player to the character, the hub, the save data and the screen overlay. The
 * start of play works out what kind of level is running, and those flags then steer the saved
 * counter, the recorded names and how a selection is activated. Taking a character moves the
 * attached sub-object, then tells the bound handlers and the main widget. Events go out through
 * named binding lists as small parameter blocks. Most lookups go through the hub or session and
 * may find nothing, so the methods fall back to a neutral result instead of requiring them.
 */
#include "game/central/LocalPlayerControl.h"
#include "game/state/OverviewHelper.h"
#include "game/library/GameScriptLibrary.h"

#include "game/framework/TintedWidget.h"
#include "game/screens/TuningSubComponent.h"

#include <algorithm>
#include <cmath>

#include "core/NamedLock.h"
#include "game/central/CentralAccess.h"
#include "game/central/CheatCommandSet.h"
#include "game/base/NamedBindingListReflection.h"
#include "game/base/LevelNameText.h"
#include "game/central/PlayerScreenOverlay.h"
#include "game/central/ProgramContext.h"
#include "game/central/ProgressCatalog.h"
#include "game/central/RulesBase.h"
#include "game/central/RulesBaseServices.h"
#include "game/central/RunGuide.h"
#include "game/central/RunRules.h"
#include "game/base/ShowScreenMessage.h"
#include "game/base/TextTests.h"
#include "game/central/WorldHub.h"
#include "game/characters/GameCharacter.h"
#include "game/framework/LinkedViewObject.h"
#include "game/framework/ModePortal.h"
#include "game/framework/RunStation.h"
#include "game/central/LevelTravel.h"
#include "game/state/SaveFlagTable.h"
#include "game/state/SharedAccessors.h"
#include "game/screens/KeyedMeterStore.h"
#include "game/screens/ScreenManager.h"
#include "game/characters/PerObjectEntryList.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/characters/UntargetedPlayerCharacter.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/TrackItem.h"
#include "game/state/TwoTrackProgressRecord.h"
#include "game/state/KeyedProgressEntry.h"
#include "game/library/ThresholdTableActor.h"
#include "game/library/TimedPartActor.h"
#include "runtime/object/LazyObjectReference.h"
#include "runtime/config/SettingsRegistry.h"
#include "runtime/world/InputComponent.h"
#include "runtime/render/RenderTarget.h"
#include "runtime/render/SceneCapturePart.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/UserWidget.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/ViewingObject.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

#include <vector>

// These texts are the names by which reflection finds the members. They are separate from the C++
// identifiers, so renaming a member leaves its text as it was unless both are changed.
GW_DESCRIBE_CLASS(LocalPlayerControl, d) {
  d.Member("LinkedView", &LocalPlayerControl::LinkedView);
  d.Member("ResetImageOnHelperEnd", &LocalPlayerControl::ResetImageOnHelperEnd)
      .Member("BroadcastHelperValueOnEnd", &LocalPlayerControl::BroadcastHelperValueOnEnd)
      .Member("RulesAreRunRules", &LocalPlayerControl::RulesAreRunRules)
      .Member("EffectParameters", &LocalPlayerControl::EffectParameters)
      .Member("KeyedEventMap", &LocalPlayerControl::KeyedEventMap)
      .Member("MetCharacterNames", &LocalPlayerControl::MetCharacterNames)
      .Member("SpecialModeFlag", &LocalPlayerControl::SpecialModeFlag)
      .Member("HelperValueHandlers", &LocalPlayerControl::HelperValueHandlers)
      .Member("HelperMode", &LocalPlayerControl::HelperMode)
      .Member("SkipViewTest", &LocalPlayerControl::SkipViewTest)
      .Member("SuppressValueEvent", &LocalPlayerControl::SuppressValueEvent)
      .Member("DebugHoldMovementStat", &LocalPlayerControl::DebugHoldMovementStat)
      .Member("DebugNoDamage", &LocalPlayerControl::DebugNoDamage)
      .Member("OptionChangedHandlers", &LocalPlayerControl::OptionChangedHandlers)
      .Member("ControlledCharacterHandlers", &LocalPlayerControl::ControlledCharacterHandlers)
      .Member("CharacterStateHandlers", &LocalPlayerControl::CharacterStateHandlers)
      .Member("CharacterDiedHandlers", &LocalPlayerControl::CharacterDiedHandlers)
      .Member("RunFinishedHandlers", &LocalPlayerControl::RunFinishedHandlers)
      .Member("ObjectEventHandlersA", &LocalPlayerControl::ObjectEventHandlersA)
      .Member("PlayerEventHandlers", &LocalPlayerControl::PlayerEventHandlers)
      .Member("ObjectPairHandlers", &LocalPlayerControl::ObjectPairHandlers)
      .Member("ReleasedObjectHandlers", &LocalPlayerControl::ReleasedObjectHandlers)
      .Member("TraceDistance", &LocalPlayerControl::TraceDistance)
      .Member("CharacterListHandlers", &LocalPlayerControl::CharacterListHandlers)
      .Member("ActionRecordHandlers", &LocalPlayerControl::ActionRecordHandlers)
      .Member("ResultWidgetSubject", &LocalPlayerControl::ResultWidgetSubject)
      .Member("MenuBlocked", &LocalPlayerControl::MenuBlocked)
      .Member("PauseRefused", &LocalPlayerControl::PauseRefused)
      .Member("Busy", &LocalPlayerControl::Busy)
      .Member("HideStatus", &LocalPlayerControl::HideStatus)
      .Member("ReachValue", &LocalPlayerControl::ReachValue)
      .Member("LevelIsRememberedLevel", &LocalPlayerControl::LevelIsRememberedLevel)
      .Member("LevelIsMarkedA", &LocalPlayerControl::LevelIsMarkedA);
  // OnStartPlay binds this function to the session's resume handlers by name, so the name given
  // here and the text used there have to change together.
  d.Function("ApplyOption4", &LocalPlayerControl::ApplyOption4);
  d.Event(LocalPlayerControl::NotifyScriptTwoInts).Event(LocalPlayerControl::MenuModeEvent);
  d.Event(LocalPlayerControl::RaiseResultWidgetEvent);
  d.Event(LocalPlayerControl::CharacterHookD);
}

namespace {
// Our choices of the status texts.
constexpr char16_t kUnknownWidgetClassText[] = u"No widget class is registered in the catalogue under the name ";
constexpr char16_t kUnknownKeyText[] = u"No asset is registered under this key for the player control";

// A match anywhere in the level name counts, in upper or lower case, so a mark text must not be a
// piece of an ordinary level's name.
bool LevelNameHas(const std::u16string& level, const char16_t* text) {
  return FindWideTextNoCase(level.c_str(), text) != nullptr;
}

// One parameter block per broadcast shape.
template <class... T>
struct Block;
// The members stand in the order of the broadcast's arguments. A handler is given the address of
// the block, so the types and their order here are what it has to expect.
template <class A>
struct Block<A> {
  A a;
};
template <class A, class B>
struct Block<A, B> {
  A a;
  B b;
};
// T is deduced from the argument unless the caller spells it out. Callers that hold a Pawn or
// Actor pointer write Fire<ObjectBase*>, so that the pointer is converted before it is stored and
// the block has the shape the handlers share. The block lives on the stack and ends with this
// call.
template <class... T>
void Fire(NamedBindingList& list, T... values) {
  Block<T...> block{values...};
  BroadcastNamedBindings(list, &block);
}

// The class a catalogue entry names, when it is a widget class (the widgets' base class).
ClassRecord* ResolveWidgetClass(LazyObjectReference& reference) {
  ClassRecord* cls = ResolveLazyClassReference(reference);
  return cls && ClassDerivesFrom(cls, UserWidget::StaticClass()) ? cls : nullptr;
}

// The cast away from const is there because the hub lookup takes a mutable context; the control
// itself is not changed. The result points into the save data, so it is fetched anew for each use
// and may be null.
SaveOptionsRecord* OptionsOf(const LocalPlayerControl& control) {
  GameStateManager* manager = GetHubGameStateManager(GetWorldHub(const_cast<LocalPlayerControl*>(&control)));
  GameSaveData* save = manager ? manager->GetSaveData() : nullptr;
  return save ? &save->Options : nullptr;
}
}  // namespace

// The root has to be settled first: both the first sub-object and the scene capture attach to it
// further down in this constructor.
LocalPlayerControl::LocalPlayerControl() {
  // The runtime's control has no placed root; the game's places its sub-objects under one.
  if (!GetRootComponent()) AssignRootComponent(CreateDefaultSubobject<PlacedComponent>(NameValue("ControlRoot")));
  FirstSubObject = CreateDefaultSubobject<PlacedComponent>(NameValue("FirstSubObject"));
  FirstSubObject->AttachInConstructor(GetRootComponent());
  TuningComponent = CreateDefaultSubobject<TuningSubComponent>(NameValue("TuningComponent"));
  SceneCapture = CreateDefaultSubobject<SceneCapturePart>(NameValue("SceneCapture"));
  SceneCapture->AttachInConstructor(GetRootComponent());
}

GameCharacter* LocalPlayerControl::GetCharacter() const { return CastObject<GameCharacter>(GetControlledCharacter()); }

// --- Start and end of play

void LocalPlayerControl::RefreshLevelFlags(bool* markB) {
  const std::u16string level = GetCurrentLevelName(this, true);
  // The level the screen manager remembers is not kept anywhere yet: no level matches it.
  LevelIsRememberedLevel = false;
  LevelIsMarkedA = LevelNameHas(level, LocalControlText::LevelMarkA);
  const World* world = GetWorld();
  // The test looks at the rules object set at this moment, so the flag is false while the world
  // has none.
  RulesAreRunRules = world && ClassChainTest(world->GetRulesObject(), RunRules::StaticClass());
  if (markB) *markB = LevelNameHas(level, LocalControlText::LevelMarkB);
}

// The order matters: the level flags are refreshed before the saved counter, the meters and the
// tuning component, because each of those steps reads them. The overlay is made last, when the
// character and the modes are already in place.
void LocalPlayerControl::OnStartPlay() {
  PlayerControl::OnStartPlay();
  ResultWidget = nullptr;
  World* world = GetWorld();
  if (world && world->worldMode == 3) {
    ShowScreenMessage(ScreenMessageInfoColour, WideText(LocalControlText::SpecialMode));
    SpecialModeFlag = 1;
  }
  WorldHub* hub = GetWorldHub(this);
  if (hub && !hub->GetProgressCatalogObject()) hub->CreateProgressCatalog();
  bool markB = false;
  RefreshLevelFlags(&markB);
  CachedScreenManager = GetHubScreenManager(hub);
  if (CachedScreenManager) {
    CachedScreenManager->CloseListPopup();
    CachedScreenManager->InputBlocked = 0;
  }
  if (!markB && !LevelIsMarkedA && !LevelIsRememberedLevel && !RulesAreRunRules) {
    // An ordinary level does not start with an empty counter: 0 is raised to 1, while 4 stays 4.
    // Without save data the counter reads 0 as well, but the adjustment then has nothing to change
    // and returns.
    if (GetSavedCounter() <= 0) AdjustSavedCounter(1, false);
    // The catalogue's widget classes are resolved now: the runtime loads synchronously, so the
    // preload completes at once.
    ProgressCatalog* catalogue = GetProgressCatalog();
    if (catalogue && catalogue->WidgetClassMap.Num() > 0) OnWidgetClassesLoaded();
  }
  ApplyOption4();
  TakeCharacterAtStart();
  if (ProgramContext* session = GetProgramSession())
    AddUniqueDynamicBinding(session->ResumeHandlers, this, HandlerNameOf(u"LocalPlayerControl::ApplyOption4"));
  KeyedMeterStore* meters = GetHubMeterStore(hub);
  if (meters && !LevelIsMarkedA) {
    meters->Update();
    meters->SetValue(NameValue(kMeterCountKey), static_cast<float>(meters->Meters.Num()));
  }
  // A held special-mode lock (a tool or a second instance holds it) switches the control.
  if (IsNamedLockHeld(kSpecialModeLockName)) {
    // This happens after ApplyOption4 and the taking of the character, so the switched mode is
    // laid over an already started control.
    ShowScreenMessage(ScreenMessageInfoColour, WideText(LocalControlText::LockedMode));
    SwitchMode(true);
    SpecialModeFlag = 1;
  }
  // The tuning component runs only on an ordinary level outside the second progress track.
  GameStateManager* manager = GetHubGameStateManager(hub);
  // Missing save data counts as the first track, so the tuning component is not switched off for
  // lack of a save.
  const GameSaveData* save = manager ? manager->GetSaveData() : nullptr;
  const bool secondTrack = save && save->TrackProgress.ActiveTrack != 0;
  if (TuningComponent)
    TuningComponent->SetActive(!(RulesAreRunRules || secondTrack || LevelIsMarkedA || LevelIsRememberedLevel));
  if (meters) meters->SetValue(NameValue(kSaveFlagCountKey), static_cast<float>(CountSetSaveFlags(this)));

  MakeScreenOverlay();
}

void LocalPlayerControl::MakeScreenOverlay() {
  // Of the class the rules object names, a PlayerScreenOverlay when it names none.
  World* world = GetWorld();
  // This runs from the start of play and again from LevelRulesScript once a level's rules exist,
  // so it has to cope with an overlay already made. Without rules, or with rules that name no
  // class, the plain overlay class is used.
  auto* rules = world ? CastObject<RulesBase>(world->GetRulesObject()) : nullptr;
  ClassRecord* cls = rules && rules->ScreenOverlayClass ? rules->ScreenOverlayClass : PlayerScreenOverlay::StaticClass();
  // A class that is no overlay, or is abstract, leaves the present overlay untouched, because the
  // check comes before anything is taken down.
  if (!ClassDerivesFrom(cls, PlayerScreenOverlay::StaticClass()) || cls->IsAbstract()) return;
  ObjectBase* previous = GetScreenOverlay();
  // The comparison is for the exact class. A repeated call with the same class changes nothing,
  // while rules that name a derived class replace the plain overlay.
  if (previous && previous->GetClass() == cls) return;
  // One made before the level's rules existed gives way: its input off, then marked for
  // destruction.
  if (auto* old = CastObject<PlayerScreenOverlay>(previous)) old->Hide(this);
  if (previous) ::Destroy(previous);  // the object, not this actor
  auto* overlay = CastObject<PlayerScreenOverlay>(CreateObject(cls, this));
  // The result is stored even when creation failed, so that the control does not go on pointing at
  // the overlay just destroyed. The owner is set before the overlay's start of play, so it is
  // known when that start runs.
  SetScreenOverlay(overlay);
  if (overlay) {
    overlay->SetOwningControl(this);
    overlay->OnStartPlay();
  }
}

void LocalPlayerControl::ApplyOption4() {
  const ProgramContext* session = GetProgramSession();
  if (!session) return;
  // Mode bit 5 mirrors the session's option. It is set at the start and again on each resume, so a
  // change made meanwhile is picked up; without a session the bit keeps its value.
  SetModeBit(5, session->GetOption4());
}

void LocalPlayerControl::OnEndPlay(EndPlayReason reason) {
  // The session keeps its options (the record book's last list among them) as play ends.
  if (ProgramContext* session = GetProgramSession()) session->StoreUserOptions();
  ResultWidget = nullptr;  // only the pointer: the widget stays where it is
  if (PlayerScreenOverlay* overlay = GetOverlayOfControl(this)) overlay->OnEndPlay(reason);
  PlayerControl::OnEndPlay(reason);
}

void LocalPlayerControl::OnPossess(Pawn* pawn) {
  // The character faces the way its root does before the base takes it.
  if (PlacedComponent* root = pawn ? pawn->GetRootComponent() : nullptr) pawn->SetRotation(root->GetWorldRotation());
  // A player-side character is recorded once by name outside run rules (then the flag is spent).
  if (auto* game = CastObject<GameCharacter>(pawn); game && game->PlayerSideFlag && !RulesAreRunRules) {
    RecordName(game);
    game->PlayerSideFlag = false;
  }
  PlayerControl::OnPossess(pawn);
  // The steps from here on follow the base's possession, so handlers fired below find the new
  // character already taken, the sub-object moved and MainPlayerCharacter up to date.
  AttachFirstSubObject(pawn);
  MainPlayerCharacter = CastObject<PlayerCharacterMain>(pawn);
  Fire<ObjectBase*>(ControlledCharacterHandlers, pawn);
  if (PlayerScreenOverlay* overlay = GetOverlayOfControl(this))
    if (TintedWidget* widget = overlay->GetMainWidget(true)) widget->BindToCharacter(pawn);
}

void LocalPlayerControl::AttachFirstSubObject(Actor* character) {
  if (!FirstSubObject) return;
  auto* game = CastObject<GameCharacter>(character);
  // The first parent that exists is used: the character's socket component, then the character's
  // root, then the control's own root when there is no character. Attaching with the world place
  // kept means the sub-object does not jump when its parent changes.
  PlacedComponent* parent = game && game->SocketAttachedComponent ? game->SocketAttachedComponent
                            : character                           ? character->GetRootComponent()
                                                                  : GetRootComponent();
  if (parent) FirstSubObject->AttachTo(parent, AttachmentRules::KeepWorld());
}

// --- Characters

WideText LocalPlayerControl::CharacterNameText(const ObjectBase* object) {
  if (!object) return WideText();
  // The level's short name is put in front so that characters with the same name in two levels
  // stay apart: "Cave" and "Guard" give "CaveGuard". With no short name the object's own name
  // stands alone.
  const WideText shortName = GetOwningLevelShortName(object);
  const std::u16string own = object->GetName().ToString();
  return WideText(shortName.IsEmpty() ? own : std::u16string(shortName.View()) + own);
}

void LocalPlayerControl::RecordDeadCharacter(GameCharacter* character) {
  if (!character) return;
  DeadCharacters.Add(character);
  // The name is kept just outside run rules and for characters with ScriptFlagA set; the death
  // itself is listed in either case.
  if (!RulesAreRunRules && character->ScriptFlagA) RecordName(character);
}

void LocalPlayerControl::RecordName(const ObjectBase* object) {
  WideText text = CharacterNameText(object);
  // The list works as a set: a name already in it is not added again, so meeting or losing the
  // same character twice leaves one entry.
  if (!ListHasText(MetCharacterNames, text)) MetCharacterNames.Add(std::move(text));
}

void LocalPlayerControl::NoteCharacterDied(Actor* character) {
  // Handlers run before the death is recorded, so one that asks HasMetCharacter still sees the
  // list as it was. They are given the actor even when it is no GameCharacter, while the record
  // step below then does nothing.
  Fire<ObjectBase*>(CharacterDiedHandlers, character);
  RecordDeadCharacter(CastObject<GameCharacter>(character));
  // The platform hears of every death the player's control notes.
  GameScriptLibrary::RecordPlatformEvent(this, WideText(kCharacterDiedEventName), PlatformEventValue{1.0, {}, false});
}

void LocalPlayerControl::HandleNpcController(Actor* character) {
  SetResultWidget(nullptr);
  HandleCharacterFinished(character);
}

void LocalPlayerControl::AddToCharacterList(GameCharacter* character) {
  if (!character || CharacterList.Contains(character)) return;
  CharacterList.Add(character);
  // The handlers get the same call for an addition and a removal. The list is changed first, so a
  // handler can tell the two apart by looking whether the character is in it.
  Fire<ObjectBase*>(CharacterListHandlers, character);
}

void LocalPlayerControl::RemoveFromCharacterList(GameCharacter* character) {
  const int32_t index = character ? CharacterList.Find(character) : -1;
  if (index < 0) return;
  CharacterList.RemoveAt(index);
  Fire<ObjectBase*>(CharacterListHandlers, character);
}

bool LocalPlayerControl::HasMetCharacter(const ObjectBase* object) const {
  // The match is by level and name text, not by object, so a different object with the same text
  // counts as met.
  return ListHasText(MetCharacterNames, CharacterNameText(object));
}

// --- Modes and switches

void LocalPlayerControl::SetMode(uint8_t value) {
  // The whole value is kept, but mode bit 0 follows its lowest bit alone: 3 sets the bit, 2 clears
  // it.
  HelperMode = value;
  SetModeBit(0, (value & 1) != 0);
}

namespace {
::OverviewHelper* MadeHelper(LocalPlayerControl& control) {
  // The helper is made on first need and then shared by all the helper methods. They test the
  // result because creation may yield null.
  if (!control.OverviewHelper) control.OverviewHelper = ::OverviewHelper::Create(&control);
  return control.OverviewHelper.Get();
}
}  // namespace

float LocalPlayerControl::HelperValue() {
  ::OverviewHelper* helper = MadeHelper(*this);
  // -1 stands for a missing helper.
  return helper ? static_cast<float>(helper->ClassifyCanvas(helper->MinimumMargin, helper->SecondValue)) : -1.0f;
}

bool LocalPlayerControl::FireValueChanged(int32_t key, int32_t subKey, float expected) {
  (void)key;
  (void)subKey;
  // While suppressed, the answer is false without a broadcast, even if the value would have
  // matched. Otherwise the comparison is exact, without a tolerance, and the two keys have no
  // influence.
  if (SuppressValueEvent) return false;
  float value = HelperValue();
  BroadcastNamedBindings(HelperValueHandlers, &value);
  return value == expected;
}

void LocalPlayerControl::RefreshValueEvent() {
  // The helper is switched off in every case; the flag below decides just whether the handlers
  // hear the value, which is worked out after the switch.
  if (::OverviewHelper* helper = MadeHelper(*this)) helper->Enabled = 0;
  if (!BroadcastHelperValueOnEnd) return;
  float value = HelperValue();
  BroadcastNamedBindings(HelperValueHandlers, &value);
}

void LocalPlayerControl::RunHelperAction() {
  ::OverviewHelper* helper = MadeHelper(*this);
  if (!helper || !helper->GetImage()) return;
  helper->ResetImage();
}

void LocalPlayerControl::SetHelperFlag() {
  if (::OverviewHelper* helper = MadeHelper(*this)) helper->Enabled = 1;
}

void LocalPlayerControl::PassToHelper(uint64_t value) {
  if (::OverviewHelper* helper = MadeHelper(*this)) helper->SetImageValue(value);
}

void LocalPlayerControl::SetHelperValue(bool value) {
  if (::OverviewHelper* helper = MadeHelper(*this)) helper->FollowPointer = value ? 1 : 0;
}

void LocalPlayerControl::SetShownCatalogRow(int32_t index) {
  PlayerScreenOverlay* overlay = GetOverlayOfControl(this);
  // A negative index means no row: mode and picture are both cleared. Any other index turns the
  // mode on, even if the catalogue has no such row, in which case the picture is null.
  if (index < 0) {
    SetModeBit(0, false);
    HelperMode = 0;
    if (overlay) overlay->PictureTexture = nullptr;
    return;
  }
  SetModeBit(0, true);
  HelperMode = 1;
  if (!overlay) return;
  overlay->ShowPicture = true;
  ProgressCatalog* catalogue = GetProgressCatalog();
  const CatalogLevelRow* row = catalogue ? catalogue->FindRowInTable(index) : nullptr;
  overlay->PictureTexture = row ? row->Object.Get() : nullptr;
}

void LocalPlayerControl::SetResultWidget(Widget* widget) {
  // Passing null takes the present widget off its parent. Passing another widget just changes the
  // pointer, so the one held before stays where it is shown.
  if (!widget && ResultWidget) ResultWidget->RemoveWidgetFromParent();
  ResultWidget = widget;
}

bool LocalPlayerControl::IsFreeMode() const {
  const ProgramContext* session = GetProgramSession();
  return session && session->GetOption12() > 0 && !RulesAreRunRules;
}

int32_t LocalPlayerControl::GetSavedCounter() const {
  const SaveOptionsRecord* options = OptionsOf(*this);
  return options ? options->SavedCounter : 0;
}

void LocalPlayerControl::AdjustSavedCounter(int32_t delta, bool show) {
  SaveOptionsRecord* options = OptionsOf(*this);
  if (!options) return;
  const bool free = IsFreeMode();
  // In free mode the counter cannot fall: -1 becomes 0, while +2 still adds 2.
  if (free) delta = std::max(delta, 0);
  // The sum is held between 0 and the maximum, so 1 with a delta of -3 ends at 0. The bar is drawn
  // from the counter read back after this store, and is left alone in free mode.
  SetInt48(*options, std::clamp(options->SavedCounter + delta, 0, kMaxSavedCounter));
  if (TintedWidget* widget = MainWidget.Get(); widget && !free) widget->SetThirdSegmentBar(options->SavedCounter, !show);
}

bool LocalPlayerControl::IsFollowingOwnCharacter(const LocalPlayerControl* control) {
  // Whatever cannot be tested counts as following: no control, no viewing object, or the test
  // switched off. Otherwise the view has to rest on the controlled character with no transition
  // still pending.
  if (!control) return true;
  const ViewingObject* view = control->GetViewingObject();
  if (!view || control->SkipViewTest) return true;
  return view->GetViewTarget() == control->GetControlledCharacter() && !view->GetPendingTransition();
}

// --- Widget classes and keyed events

ClassRecord* LocalPlayerControl::FindWidgetClassByName(LocalPlayerControl* control, NameValue name) {
  ProgressCatalog* catalogue = GetProgressCatalog();
  LazyClassReference* entry = catalogue ? catalogue->WidgetClassMap.Find(name) : nullptr;
  // The catalogue is asked before the control's own map, so a class remembered earlier is not
  // returned for a name the catalogue does not have.
  if (!entry) {
    ShowScreenMessage(ScreenMessageWarningColour, WideText(std::u16string(kUnknownWidgetClassText) + name.ToString()));
    return nullptr;
  }
  if (!control) return ResolveWidgetClass(*entry);
  if (ClassRecord** known = control->WidgetClassMap.Find(name)) return *known;
  ClassRecord* cls = ResolveWidgetClass(*entry);
  // A failed result is remembered too: a null stored here is returned by later lookups until
  // OnWidgetClassesLoaded puts a resolved class in its place.
  control->WidgetClassMap.Add(name, cls);
  return cls;
}

void LocalPlayerControl::HandleKeyedEvent(NameValue key) {
  WeakObjectPtr<ObjectBase>* asset = KeyedEventMap.Find(key);
  if (!asset) {
    ShowScreenMessage(ScreenMessageWarningColour, WideText(kUnknownKeyText));
    return;
  }
  // Headless: playing an asset is keeping it as the one played last.
  LastKeyedAsset = *asset;
}

void LocalPlayerControl::HandleKeyedEventOnFirstControl(ObjectBase* object, NameValue key) {
  World* world = object ? object->GetWorld() : nullptr;
  if (auto* control = world ? CastObject<LocalPlayerControl>(world->GetFirstLocalPlayerControl()) : nullptr)
    control->HandleKeyedEvent(key);
}

void LocalPlayerControl::OnWidgetClassesLoaded() {
  ProgressCatalog* catalogue = GetProgressCatalog();
  if (!catalogue) return;
  for (auto& entry : catalogue->WidgetClassMap) {
    ClassRecord* cls = ResolveWidgetClass(entry.value);
    // An entry that does not resolve is skipped, so a class already known is not overwritten by
    // null.
    if (!cls) continue;
    if (ClassRecord** known = WidgetClassMap.Find(entry.key)) *known = cls;
    else WidgetClassMap.Add(entry.key, cls);
  }
}

void LocalPlayerControl::ScaledTargetSize(int32_t width, int32_t height, std::optional<float> setting,
                                          int32_t& outWidth, int32_t& outHeight) {
  // The setting is a percentage, and a missing one means 100. NaN or a negative value gives scale
  // 1, while 0 is a valid number and is raised to the smallest scale allowed.
  const float percent = setting.value_or(100.0f);
  const float scale =
      std::isnan(percent) || percent < 0.0f ? 1.0f : std::clamp(percent * 0.01f, kMinRenderScale, kMaxRenderScale);
  // One bad side replaces both, so the fallback keeps its proportions: 0 by 900 becomes 1280 by
  // 720.
  if (width <= 0 || height <= 0) {
    width = 1280;
    height = 720;
  }
  // Adding 3 and clearing the two lowest bits rounds up to a multiple of 4. At scale 1 a width of
  // 1366 gives 1369 and then 1368, while 720 stays 720.
  auto side = [scale](int32_t size) { return (static_cast<int32_t>(static_cast<float>(size) * scale) + 3) & ~3; };
  outWidth = side(width);
  outHeight = side(height);
}

RenderTarget* LocalPlayerControl::GetScaledRenderTarget() {
  // The target is made once and then kept, so a later change of the screen size or of the
  // percentage does not resize it.
  if (ScaledRenderTarget) return ScaledRenderTarget;
  // The lookup happens once for all controls. If the setting is not registered at that first call,
  // the pointer stays null and the size is worked out at 100 percent.
  static Setting* const setting = SettingsRegistry::Get().Find("Render.ScreenPercentage");
  const std::optional<float> percent = setting ? std::optional<float>(setting->GetFloat()) : std::nullopt;
  int32_t width = 0, height = 0;
  ScreenSize(width, height);
  // The same variables are input and output here; that works because the function takes the
  // incoming sizes by value.
  ScaledTargetSize(width, height, percent, width, height);
  auto* target = CreateObject<RenderTarget>(this);
  target->CreationFlags = 0;
  target->FormatWord = 0;
  target->ClearColour = LinearColour{0.0f, 0.0f, 0.0f, 0.0f};
  target->InitSizeFormat(width, height, 2, true);
  target->Refresh(true);
  ScaledRenderTarget = target;
  return target;
}

// --- Items and entries

bool LocalPlayerControl::AnyItemAccepts(uint8_t key) {
  if (!IsFollowingOwnCharacter()) return false;
  bool accepted = false;
  // Every item hears the key, also after one accepted it. A copy: an item may change the list;
  // one destroyed on the way is skipped.
  const DynamicArray<WeakObjectPtr<ObjectBase>> items = AcceptingItems;
  for (const WeakObjectPtr<ObjectBase>& item : items)
    if (ObjectBase* live = item.Get(); live && UpdateKeyedSelection.Raise(live, key)) accepted = true;
  return accepted;
}

ObjectBase* LocalPlayerControl::FirstReadyEntry() const {
  // The first live entry with a non-zero state wins, so the list's order is the priority. The list
  // is walked in place, without the copy AnyItemAccepts makes, so whatever answers the state
  // request must not change it.
  for (const WeakObjectPtr<ObjectBase>& entry : ReadyEntryList)
    if (ObjectBase* live = entry.Get(); live && GetComponentStateByte.Raise(live) != 0) return live;
  return nullptr;
}

// --- Selection

void LocalPlayerControl::SetSelectedObject(Actor* object) {
  if (SelectedObject.Get() == object) return;
  SelectedObject = object;
}

void LocalPlayerControl::SelectParentOfSelection() {
  // Repeated calls climb the attachment chain; at an actor without a parent the selection becomes
  // empty.
  if (Actor* selected = SelectedObject.Get()) SetSelectedObject(selected->GetAttachParentActor());
}

bool LocalPlayerControl::ActivateSelected(Actor* object) {
  if (!object && !IsFollowingOwnCharacter()) return false;
  // A named object is selected just for the length of this call, and the earlier selection is put
  // back at the end. If nothing was selected before, the named object stays selected.
  Actor* previous = SelectedObject.Get();
  if (object) SetSelectedObject(object);
  const bool free = IsFreeMode();
  bool activated = false;
  // Outside free mode an empty counter refuses the activation. Under run rules no selection is
  // needed, since the target there comes from the rules.
  if ((SelectedObject || RulesAreRunRules) && (free || GetSavedCounter() > 0)) {
    if (!RulesAreRunRules) {
      // The selection's follow step: a chain part fires itself when it was named, else its next
      // part; activating here spends the counter.
      if (auto* part = CastObject<TimedPartActor>(SelectedObject.Get())) {
        if (object) part->UpdateFollowAim();
        else part->StartFollowOfOwner();
      }
      // Naming an object costs nothing; activating the current selection takes one from the
      // counter, except in free mode.
      if (!free && !object) AdjustSavedCounter(-1, true);
      activated = true;
    } else if (GetSavedCounter() > 0) {
      // Under run rules the rules object lays a guide path to its target instead.
      World* world = GetWorld();
      if (auto* rules = world ? CastObject<RunRules>(world->GetRulesObject()) : nullptr) {
        DynamicArray<Vector3> path;
        BuildGuidePath(rules, path);
        // Without a path nothing is spawned, the counter is not spent and the call answers false.
        // With one, a counter of 3 falls to 2 for the five effects together.
        if (path.Num() > 0) {
          for (int32_t i = 0; i < 5; ++i) SpawnNamedEffectAt(this, path, -1);  // five along the guide
          AdjustSavedCounter(-1, true);
          activated = true;
        }
      }
    }
  }
  // The bar is drawn again here even after a refusal, so it shows the present counter whatever the
  // outcome.
  if (TintedWidget* widget = MainWidget.Get(); widget && !free) widget->SetThirdSegmentBar(GetSavedCounter(), false);
  if (object && previous) SetSelectedObject(previous);
  return activated;
}

// --- Broadcasts

void LocalPlayerControl::BroadcastObjectEventA(ObjectBase* object) { Fire(ObjectEventHandlersA, object); }
// The handlers reached are those of PlayerEventHandlers; the list's name does not follow the
// method's.
void LocalPlayerControl::BroadcastObjectEventB(ObjectBase* object) { Fire(PlayerEventHandlers, object); }
void LocalPlayerControl::BroadcastObjectPairEvent(ObjectBase* a, ObjectBase* b) { Fire(ObjectPairHandlers, a, b); }
void LocalPlayerControl::BroadcastCharacterState(uint8_t state) { Fire(CharacterStateHandlers, state); }
void LocalPlayerControl::BroadcastReleasedObject(Actor* character, ObjectBase* released) {
  // The character comes first and the released object second; handlers depend on this order, as
  // both have the same type in the block.
  Fire<ObjectBase*, ObjectBase*>(ReleasedObjectHandlers, character, released);
}
void LocalPlayerControl::BroadcastOptionChanged(int32_t value) { Fire(OptionChangedHandlers, value); }

PerObjectEntryList* LocalPlayerControl::GetEntryList() {
  // The component is made and registered on first use. If it could not be created, the next call
  // tries again. ValueTweenList is given the same component, not a second one.
  if (entryList_) return entryList_;
  entryList_ = CreateComponent<PerObjectEntryList>(NameValue("PerObjectEntryList"));
  if (entryList_) entryList_->RegisterComponent();
  ValueTweenList = entryList_;
  return entryList_;
}

PlayerScreenOverlay* GetOverlayOfControl(const PlayerControl* control) {
  // Null also when the control's overlay is of some other class, so callers need a single test.
  return control ? CastObject<PlayerScreenOverlay>(control->GetScreenOverlay()) : nullptr;
}

void LocalPlayerControl::CreateCheatCommandSet(bool force) {
  World* world = GetWorld();
  ObjectBase* rulesObject = world ? world->GetRulesObject() : nullptr;
  // The class is tested before the static_cast, because the rules object is known merely as an
  // ObjectBase; one that is no Actor counts as having no rules.
  const Actor* rules = ClassChainTest(rulesObject, Actor::StaticClass()) ? static_cast<Actor*>(rulesObject) : nullptr;
  // Without force, a set is made when none exists yet and the rules agree. Force skips both
  // conditions, so a forced call puts a new set in place of the one held.
  const bool allowed = !debugCommandSet && rules && rules->AllowsDebugCommands(this);
  if (!allowed && !force) return;
  auto* set = CreateObject<CheatCommandSet>(this);
  debugCommandSet = set;
  set->Initialise();
}
