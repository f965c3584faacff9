// The central objects' side of the script library's accessors (CentralAccess.h).
#include "game/central/CentralAccess.h"
#include "game/library/GameplayLibraryFunctions.h"
#include "game/library/GameScriptLibrary.h"
#include "game/central/RunRules.h"

#include "game/central/LocalPlayerControl.h"
#include "game/central/WaypointActor.h"
#include "game/central/PlayerScreenOverlay.h"
#include "game/central/ProgramContext.h"
#include "game/central/ProgressCatalog.h"
#include "game/central/WorldHub.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/PlayerCharacterAlt.h"
#include "game/characters/PerObjectEntryList.h"
#include "game/screens/KeyedMeterStore.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/UnlockTreeScreen.h"
#include "runtime/world/Actor.h"
#include "runtime/world/PlacedComponent.h"

// Several neighbouring parameters convert silently into each other, so a swapped pair would still
// compile; keep the order equal to that of ShowPopup.
GameWidgetBase* ShowManagerPopup(ScreenManager* manager, const DynamicArray<WideText>& lines, float duration,
                                 bool modal, const DynamicArray<NameValue>* keys, uint8_t notifyValue, float value,
                                 int32_t zOrder, bool resumeContinuation, uint8_t layer, float holdTime,
                                 bool pauseGame) {
  if (!manager) return nullptr;
  return manager->ShowPopup(lines, duration, modal, keys, notifyValue, value, zOrder, resumeContinuation, layer,
                            holdTime, pauseGame);
}

void CloseAllManagerScreens(ScreenManager* manager) {
  if (manager) manager->CloseAllScreens();
}

// The unlock tree step runs whether or not the menu was opened by this call, so a tree that was
// already open registers its handler pair again.
void OpenManagerDefaultMenu(ScreenManager* manager) {
  if (!manager) return;
  // The default menu is not opened over the player's active main character or a blocking screen.
  if (!IsControlledCharacterMainActive(manager->Owner.Get()) && manager->IsNothingBlocking())
    manager->OpenFixedNamedMenu();
  // The screen with the named handler pair is the unlock tree: its guided steps start again.
  if (auto* tree = CastObject<UnlockTreeScreen>(manager->OpenMenu.Get())) tree->RegisterNamedHandlerPair();
}

GameWidgetBase* RecreateManagerSideScreen(ScreenManager* manager, float value) {
  return manager ? manager->RecreateSideScreen(false, value) : nullptr;
}

GameWidgetBase* RecreateManagerListPanel(ScreenManager* manager, const WideText& title, const WideText& body,
                                         float value) {
  return manager ? manager->RecreateListPanel(title, body, value) : nullptr;
}

// Without a session the answer is 1, not 0 as in GetProgramRecordListIndex, so a 0 from here comes
// from the context itself.
int32_t GetProgramHintOption() {
  ProgramContext* context = GetProgramSession();
  return context ? context->GetOption6() : 1;
}

// An answer of 0 can be the stored option or the lack of a session.
int32_t GetProgramRecordListIndex() {
  ProgramContext* context = GetProgramSession();
  return context ? context->GetOption3() : 0;
}

// A missing hub counts as not blocked, and in the next function as not leaving.
bool IsHubConditionBlocked(WorldHub* hub) { return hub && hub->ConditionBlockFlag != 0; }
bool IsHubLeaveLevelSet(WorldHub* hub) { return hub && hub->LeaveLevelFlag != 0; }

// Any object that leads to a local player control can serve as context. Without a control the
// answer is false, so OpenManagerDefaultMenu is not held back by this test.
bool IsControlledCharacterMainActive(ObjectBase* context) {
  LocalPlayerControl* control = GetLocalPlayerControl(context);
  return control && IsPlayerMainActive(control->GetControlledCharacter());
}

namespace {

// Gives null both when there is no hub and when the hub's object is not a ProgressCatalog, so the
// lookups below need a single test.
ProgressCatalog* ContextCatalogue(ObjectBase* context) {
  WorldHub* hub = GetWorldHub(context);
  return hub ? AsProgressCatalog(hub->GetProgressCatalogObject()) : nullptr;
}

}  // namespace

// True says that a catalogue was there to ask. Level and number are then taken from the record as
// FindVariant left it, so the answer alone does not prove a match. On false both outputs stay
// untouched.
bool FindContextCatalogueVariant(ObjectBase* context, NameValue key, int32_t number, NameValue& level,
                                 int32_t& variantNumber) {
  WorldHub* hub = GetWorldHub(context);
  ProgressCatalog* catalog = ContextCatalogue(context);
  if (!catalog) return false;
  VariantRecord variant;
  if (!key.IsNone()) {
    catalog->FindVariant(variant, key, number);
  } else {
    // An empty key stands for the hub's saved level. The hub is not tested here because
    // ContextCatalogue has already found the catalogue through the same hub lookup.
    catalog->FindVariant(variant, NameValue(GetHubSavedLevelName(hub)), number);
  }
  level = variant.Key;
  variantNumber = variant.Number;
  return true;
}

// Key and number must both match, and the first hit in group order wins. Without a hit id keeps
// its old value.
bool FindContextCatalogueEntryId(ObjectBase* context, NameValue level, int32_t number, NameValue& id) {
  ProgressCatalog* catalog = ContextCatalogue(context);
  if (!catalog) return false;
  for (const CatalogGroupRecord& group : catalog->Groups) {
    for (const CatalogEntryRecord& entry : group.Entries) {
      if (entry.RowKey == level && entry.RowNumber == number) {
        id = entry.Id;
        return true;
      }
    }
  }
  return false;
}

// As with the variant lookup, true means that the catalogue was asked; for an unknown id the index
// is whatever FlatIndexOfEntry answers.
bool ContextCatalogueFlatIndexOfEntry(ObjectBase* context, NameValue id, int32_t& index) {
  ProgressCatalog* catalog = ContextCatalogue(context);
  if (!catalog) return false;
  index = catalog->FlatIndexOfEntry(id);
  return true;
}

bool FindContextCatalogueEntryName(ObjectBase* context, NameValue key, WideText& name) {
  ProgressCatalog* catalog = ContextCatalogue(context);
  if (!catalog) return false;
  for (const CatalogGroupRecord& group : catalog->Groups) {
    for (const CatalogEntryRecord& entry : group.Entries) {
      if (entry.Id == key) {
        // The name is the text form of the entry's Id, not a separate title. It is written on a
        // match and otherwise left alone.
        name = entry.Id.ToText();
        return true;
      }
    }
  }
  return false;
}

void FillContextMeter(ObjectBase* context, NameValue meter) {
  if (KeyedMeterStore* store = GetKeyedMeterStore(context)) store->Fill(meter);
}

void SetContextMeterValue(ObjectBase* context, NameValue meter, float value) {
  if (KeyedMeterStore* store = GetKeyedMeterStore(context)) store->SetValue(meter, value);
}

// This accessor can set the mark but not clear it.
void SetControlKindRecorded(LocalPlayerControl* control) {
  if (control) control->KindRecorded = 1;
}

// The screens are closed before the level is opened, while the hub and its manager are still at
// hand. A hub without a manager opens the level all the same.
void LeaveToFixedLevel(WorldHub* hub, NameValue level) {
  if (!hub) return;
  if (ScreenManager* manager = hub->GetScreenManager()) manager->CloseAllScreens();
  hub->OpenLevelByName(level, true, WideText());
}

// The float is handed on by its address, so it must stay valid for as long as the list uses it. A
// null address adds nothing, whereas a null owner is passed on to the list.
void AddContextFloatEntry(ObjectBase* context, ObjectBase* owner, float* value, float from, float to, float duration,
                          uint8_t easing, uint8_t runsWhilePaused) {
  PerObjectEntryList* list = context ? GetPerObjectEntryList(context) : nullptr;
  if (!list || !value) return;
  SetObjectEntry(list, owner, value, from, to, duration, easing, runsWhilePaused);
}

void AddContextPlacementEntry(ObjectBase* context, ObjectBase* actor, const Vector3& location, float duration,
                              uint8_t easing) {
  auto* placed = CastObject<Actor>(actor);
  // The list is looked up when both context and actor are usable, so the one test below covers a
  // null context, an object that is no actor and a missing list.
  PerObjectEntryList* list = context && placed ? GetPerObjectEntryList(context) : nullptr;
  if (!list) return;
  // The actor keeps its rotation and scale; without a root part it gets the identity rotation.
  Transform target;
  if (PlacedComponent* root = placed->GetRootComponent()) target = root->GetWorldTransform();
  // Replaces the position alone: a root at x 10 with a yaw of 90, sent to x 50, gets a target at x
  // 50 that still has a yaw of 90.
  target.translation = location;
  AddObjectEntryAtPlace(list, placed, target, Vector3(), duration, easing, 1, 1, 0, 1);
}

// The angles are absolute parts of the target rotation in the order pitch, yaw, roll. A context or
// actor that cannot be used adds no entry.
void AddContextRotationEntry(ObjectBase* context, ObjectBase* actor, float pitch, float yaw, float roll, float duration,
                             uint8_t easing, uint8_t startFromView, uint8_t yawOnly, uint8_t runsWhilePaused,
                             uint8_t turnsController) {
  auto* turned = CastObject<Actor>(actor);
  PerObjectEntryList* list = context && turned ? GetPerObjectEntryList(context) : nullptr;
  if (!list) return;
  AddRotationEntry(list, turned, Rotation(pitch, yaw, roll), duration, easing, startFromView, yawOnly,
                   runsWhilePaused, turnsController);
}

// The list is emptied before the control is tested, so a null control leaves no old entries
// behind. Characters that are gone are left out, so positions in out need not match those in
// CharacterList.
void CollectControlCharacters(LocalPlayerControl* control, std::vector<GameCharacter*>& out) {
  out.clear();
  if (!control) return;
  for (const WeakObjectPtr<GameCharacter>& entry : control->CharacterList)
    if (GameCharacter* character = entry.Get()) out.push_back(character);
}

// The pointer leads into the control itself: the caller does not own it and must not use it after
// the control is gone.
NamedBindingList* GetControlCharacterListHandlers(LocalPlayerControl* control) {
  return control ? &control->CharacterListHandlers : nullptr;
}

// Null means either the end of the path or an actor that is no waypoint; a caller following the
// path can stop on both.
Actor* GetNextWaypointOf(Actor* waypoint) {
  auto* point = CastObject<WaypointActor>(waypoint);
  return point ? point->NextWaypoint.Get() : nullptr;
}

// The selection is cleared before the character is handed over, and a null character is passed on
// untested.
void HandControlFinishedCharacter(LocalPlayerControl* control, Actor* character) {
  if (!control) return;
  control->SetSelectedObject(nullptr);
  control->HandleNpcController(character);
}

// The world is tested first, so the overlay is looked up just for a context that is in one.
void ResetContextOverlayViewingComponent(ObjectBase* context) {
  if (!context || !context->GetWorld()) return;
  if (PlayerScreenOverlay* overlay = GetPlayerScreenOverlay(context)) overlay->ResetViewingComponent();
}

NamedBindingList* GetControlControlledCharacterHandlers(LocalPlayerControl* control) {
  return control ? &control->ControlledCharacterHandlers : nullptr;
}

bool IsPlayerCharacterAltObject(const ObjectBase* object) {
  return ClassChainTest(object, PlayerCharacterAlt::StaticClass());
}

bool IsGameCharacterObject(const ObjectBase* object) { return ClassChainTest(object, GameCharacter::StaticClass()); }

// Health of exactly 0 counts as dead and 0.5 does not. An object that is no GameCharacter is not
// dead, although GetGameCharacterHealth answers 0 for it.
bool IsGameCharacterDead(const ObjectBase* object) {
  const auto* character = CastObject<GameCharacter>(object);
  return character && character->Health <= 0.0f;
}

float GetGameCharacterHealth(const ObjectBase* object) {
  const auto* character = CastObject<GameCharacter>(object);
  return character ? character->Health : 0.0f;
}

// The weight is stored as given, without clamping, so keeping it in range is up to the caller.
void SetGameCharacterPromptFadeWeight(ObjectBase* character, float weight) {
  if (auto* game = CastObject<GameCharacter>(character)) game->PromptFadeWeight = weight;
}

bool IsGameCharacterPoseLocked(const ObjectBase* object) {
  const auto* character = CastObject<GameCharacter>(object);
  return character && character->IsPoseLocked();
}

bool MarkRulesRowSeen(RunRules* rules, uint8_t row) { return rules && rules->MarkRowSeen(row); }
// A cost of 0 also comes back without rules, so 0 alone does not prove that the row is free.
int32_t GetRulesRowUnlockCost(RunRules* rules, uint8_t row) { return rules ? rules->RowUnlockCost(row) : 0; }
bool IsRulesModeUnlocked(RunRules* rules, uint8_t row) { return rules && rules->IsModeUnlocked(row); }
// The lines are taken by value and moved on, so a caller that no longer needs its list can move it
// in and avoid a copy.
void ShowStandardPopupIfAllowed(ObjectBase* context, DynamicArray<WideText> lines) {
  GameScriptLibrary::ShowPopupIfAllowed(context, std::move(lines), GameplayLibraryFunctions::kStandardPopupSeconds, 0,
                                        0.0f, 0, 0);
}
