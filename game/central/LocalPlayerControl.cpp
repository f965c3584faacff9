#include "game/central/LocalPlayerControl.h"

#include <algorithm>

#include "game/central/CentralAccess.h"
#include "game/central/NamedBindingListReflection.h"
#include "game/central/LevelNameText.h"
#include "game/central/PlayerScreenOverlay.h"
#include "game/central/ProgramContext.h"
#include "game/central/ProgressCatalog.h"
#include "game/central/RulesBase.h"
#include "game/central/RunRules.h"
#include "game/central/ShowScreenMessage.h"
#include "game/central/TextTests.h"
#include "game/central/WorldHub.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/PerObjectEntryList.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/assets/LazyObjectReference.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/UserWidget.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/ViewingObject.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

GW_DESCRIBE_CLASS(LocalPlayerControl, d) {
  d.Member("OperatedActor", &LocalPlayerControl::OperatedActor)
      .Member("ResetImageOnHelperEnd", &LocalPlayerControl::ResetImageOnHelperEnd)
      .Member("BroadcastHelperValueOnEnd", &LocalPlayerControl::BroadcastHelperValueOnEnd)
      .Member("RulesAreRunRules", &LocalPlayerControl::RulesAreRunRules)
      .Member("SelectedObject", &LocalPlayerControl::SelectedObject)
      .Member("EffectParameters", &LocalPlayerControl::EffectParameters)
      .Member("NearestActors", &LocalPlayerControl::NearestActors)
      .Member("DeadCharacters", &LocalPlayerControl::DeadCharacters)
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
      .Member("ValueHandlers", &LocalPlayerControl::ValueHandlers)
      .Member("TraceDistance", &LocalPlayerControl::TraceDistance)
      .Member("ReadyEntryList", &LocalPlayerControl::ReadyEntryList)
      .Member("CharacterList", &LocalPlayerControl::CharacterList)
      .Member("CharacterListHandlers", &LocalPlayerControl::CharacterListHandlers)
      .Member("ActionRecordHandlers", &LocalPlayerControl::ActionRecordHandlers)
      .Member("ResultWidgetSubject", &LocalPlayerControl::ResultWidgetSubject)
      .Member("AcceptingItems", &LocalPlayerControl::AcceptingItems)
      .Member("MenuBlocked", &LocalPlayerControl::MenuBlocked)
      .Member("PauseRefused", &LocalPlayerControl::PauseRefused)
      .Member("Busy", &LocalPlayerControl::Busy)
      .Member("HideStatus", &LocalPlayerControl::HideStatus)
      .Member("ReachValue", &LocalPlayerControl::ReachValue)
      .Member("Mode", &LocalPlayerControl::Mode)
      .Member("LevelIsRememberedLevel", &LocalPlayerControl::LevelIsRememberedLevel)
      .Member("LevelIsMarkedA", &LocalPlayerControl::LevelIsMarkedA);
  d.Event(LocalPlayerControl::NotifyScriptTwoInts).Event(LocalPlayerControl::MenuModeEvent);
}

namespace {
// Our choices of the status texts.
constexpr char16_t kUnknownWidgetClassText[] = u"No widget class is registered in the catalogue under the name ";
constexpr char16_t kUnknownKeyText[] = u"No asset is registered under this key for the player control";

bool LevelNameHas(const std::u16string& level, const char16_t* text) {
  return FindWideTextNoCase(level.c_str(), text) != nullptr;
}

// One parameter block per broadcast shape.
template <class... T>
struct Block;
template <class A>
struct Block<A> {
  A a;
};
template <class A, class B>
struct Block<A, B> {
  A a;
  B b;
};
template <class... T>
void Fire(NamedBindingList& list, T... values) {
  Block<T...> block{values...};
  BroadcastNamedBindings(list, &block);
}

SaveOptionsRecord* OptionsOf(const LocalPlayerControl& control) {
  GameStateManager* manager = GetHubGameStateManager(GetWorldHub(const_cast<LocalPlayerControl*>(&control)));
  GameSaveData* save = manager ? manager->GetSaveData() : nullptr;
  return save ? &save->Options : nullptr;
}
}  // namespace

LocalPlayerControl::LocalPlayerControl() {
  FirstSubObject = CreateDefaultSubobject<PlacedComponent>(NameValue("FirstSubObject"));
  FirstSubObject->AttachInConstructor(GetRootComponent());
  TuningComponent = CreateDefaultSubobject<ActorComponent>(NameValue("TuningComponent"));
}

GameCharacter* LocalPlayerControl::GetCharacter() const { return CastObject<GameCharacter>(GetControlledCharacter()); }

// --- Start and end of play

void LocalPlayerControl::RefreshLevelFlags(bool* markB) {
  const std::u16string level = GetCurrentLevelName(this, true);
  // The level the screen manager remembers is not kept anywhere yet: no level matches it.
  LevelIsRememberedLevel = false;
  LevelIsMarkedA = LevelNameHas(level, LocalControlText::LevelMarkA);
  const World* world = GetWorld();
  RulesAreRunRules = world && ClassChainTest(world->GetRulesObject(), RunRules::StaticClass());
  if (markB) *markB = LevelNameHas(level, LocalControlText::LevelMarkB);
}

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
  if (!markB && !LevelIsMarkedA && !LevelIsRememberedLevel && !RulesAreRunRules && GetSavedCounter() <= 0 &&
      OptionsOf(*this))
    AdjustSavedCounter(1, false);
  // Bit 5 of the control-mode word follows the session's Option4.
  if (ProgramContext* session = GetProgramSession())
    controlModeWord = session->GetOption4() ? (controlModeWord | (1 << 5)) : (controlModeWord & ~(1 << 5));

  // The overlay: of the class the rules object names, a PlayerScreenOverlay when it names none.
  if (!GetScreenOverlay()) {
    auto* rules = world ? CastObject<RulesBase>(world->GetRulesObject()) : nullptr;
    ClassRecord* cls = rules && rules->ScreenOverlayClass ? rules->ScreenOverlayClass : PlayerScreenOverlay::StaticClass();
    if (ClassDerivesFrom(cls, PlayerScreenOverlay::StaticClass()) && !cls->IsAbstract()) {
      auto* overlay = CastObject<PlayerScreenOverlay>(CreateObject(cls, this));
      if (overlay) overlay->SetOwningControl(this);
      SetScreenOverlay(overlay);
    }
  }
}

void LocalPlayerControl::OnEndPlay(EndPlayReason reason) {
  ResultWidget = nullptr;  // only the pointer: the widget stays where it is
  PlayerControl::OnEndPlay(reason);
}

void LocalPlayerControl::OnPossess(Pawn* pawn) {
  PlayerControl::OnPossess(pawn);
  // No main-player character class exists yet: no character counts as the main one.
  MainPlayerCharacter = nullptr;
  Fire<ObjectBase*>(ControlledCharacterHandlers, pawn);
}

// --- Characters

WideText LocalPlayerControl::CharacterNameText(const ObjectBase* object) {
  if (!object) return WideText();
  const WideText shortName = GetOwningLevelShortName(object);
  const std::u16string own = object->GetName().ToString();
  return WideText(shortName.IsEmpty() ? own : std::u16string(shortName.View()) + own);
}

void LocalPlayerControl::RecordDeadCharacter(GameCharacter* character) {
  if (!character) return;
  DeadCharacters.Add(character);
  if (RulesAreRunRules || !character->ScriptFlagA) return;
  WideText text = CharacterNameText(character);
  if (!ListHasText(MetCharacterNames, text)) MetCharacterNames.Add(std::move(text));
}

void LocalPlayerControl::NoteCharacterDied(Actor* character) {
  Fire<ObjectBase*>(CharacterDiedHandlers, character);
  RecordDeadCharacter(CastObject<GameCharacter>(character));
  // The platform user query of the death key has no service to answer it here.
}

bool LocalPlayerControl::HasMetCharacter(const ObjectBase* object) const {
  return ListHasText(MetCharacterNames, CharacterNameText(object));
}

// --- Modes and switches

void LocalPlayerControl::SetMode(int32_t value) {
  Mode = value;
  controlModeWord = (controlModeWord & ~1) | (value & 1);
}

void LocalPlayerControl::SetResultWidget(Widget* widget) {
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
  (void)show;  // the counter's widget shows it once the main widget has its segment bars
  SaveOptionsRecord* options = OptionsOf(*this);
  if (!options) return;
  if (IsFreeMode()) delta = std::max(delta, 0);
  options->SavedCounter = std::clamp(options->SavedCounter + delta, 0, kMaxSavedCounter);
}

bool LocalPlayerControl::IsFollowingOwnCharacter(const LocalPlayerControl* control) {
  if (!control) return true;
  const ViewingObject* view = control->GetViewingObject();
  if (!view || control->SkipViewTest) return true;
  return view->GetViewTarget() == control->GetControlledCharacter() && !view->GetPendingTransition();
}

// --- Widget classes and keyed events

ClassRecord* LocalPlayerControl::FindWidgetClassByName(LocalPlayerControl* control, NameValue name) {
  ProgressCatalog* catalogue = GetProgressCatalog();
  LazyClassReference* entry = catalogue ? catalogue->WidgetClassMap.Find(name) : nullptr;
  if (!entry) {
    ShowScreenMessage(ScreenMessageWarningColour, WideText(std::u16string(kUnknownWidgetClassText) + name.ToString()));
    return nullptr;
  }
  auto resolve = [entry]() -> ClassRecord* {
    ClassRecord* cls = ResolveLazyClassReference(*entry);
    return cls && ClassDerivesFrom(cls, UserWidget::StaticClass()) ? cls : nullptr;
  };
  if (!control) return resolve();
  if (ClassRecord** known = control->WidgetClassMap.Find(name)) return *known;
  ClassRecord* cls = resolve();
  control->WidgetClassMap.Add(name, cls);
  return cls;
}

void LocalPlayerControl::HandleKeyedEvent(NameValue key) {
  ObjectBase** asset = KeyedEventMap.Find(key);
  if (!asset) {
    ShowScreenMessage(ScreenMessageWarningColour, WideText(kUnknownKeyText));
    return;
  }
  // Headless: playing an asset is keeping it as the one played last.
  LastKeyedAsset = *asset;
}

// --- Broadcasts

void LocalPlayerControl::BroadcastObjectEventA(ObjectBase* object) { Fire(ObjectEventHandlersA, object); }
void LocalPlayerControl::BroadcastObjectEventB(ObjectBase* object) { Fire(PlayerEventHandlers, object); }
void LocalPlayerControl::BroadcastObjectPairEvent(ObjectBase* a, ObjectBase* b) { Fire(ObjectPairHandlers, a, b); }
void LocalPlayerControl::BroadcastCharacterState(uint8_t state) { Fire(CharacterStateHandlers, state); }
void LocalPlayerControl::BroadcastReleasedObject(Actor* character, ObjectBase* released) {
  Fire<ObjectBase*, ObjectBase*>(ReleasedObjectHandlers, character, released);
}
void LocalPlayerControl::BroadcastOptionChanged(int32_t value) { Fire(OptionChangedHandlers, value); }

PerObjectEntryList* LocalPlayerControl::GetEntryList() {
  if (entryList_) return entryList_;
  entryList_ = CreateComponent<PerObjectEntryList>(NameValue("PerObjectEntryList"));
  if (entryList_) entryList_->RegisterComponent();
  return entryList_;
}

PlayerScreenOverlay* GetOverlayOfControl(const PlayerControl* control) {
  return control ? CastObject<PlayerScreenOverlay>(control->GetScreenOverlay()) : nullptr;
}
