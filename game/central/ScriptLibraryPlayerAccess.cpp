// The script library's functions that reach the central objects: the saved progress's queries
// and wrappers, the hub's objects, the local player control (its hand-over, its selection and
// its object list, its view settings) and the material values of a mesh. Each finds its object
// from the context and does nothing (false, 0, null or an empty text) without it.
#include <cmath>

#include "game/base/KeyedText.h"
#include "game/central/CentralAccess.h"
#include "game/central/LocalPlayerControl.h"
#include "game/central/ProgramContext.h"
#include "game/central/ProgressCatalog.h"
#include "game/central/RunRules.h"
#include "game/central/VariantRecord.h"
#include "game/central/WorldHub.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/PerObjectEntryList.h"
#include "game/characters/UntargetedPlayerCharacter.h"
#include "game/framework/ActorStateComponent.h"
#include "game/framework/ActorUserAccess.h"
#include "game/framework/GameWidgetBase.h"
#include "game/framework/HeldObjectComponent.h"
#include "game/framework/HoldableActor.h"
#include "game/library/CompletionStats.h"
#include "game/library/GameScriptLibrary.h"
#include "game/library/RecordBook.h"
#include "game/library/StoredCountItem.h"
#include "game/library/ViewSettingsPart.h"
#include "game/screens/ScreenManager.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/SharedAccessors.h"
#include "game/state/TwoTrackProgressRecord.h"
#include "runtime/assets/DataClassLoader.h"
#include "runtime/engine/RuntimeOptionServices.h"
#include "runtime/object/ClassRecord.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/DescribeMore.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/ui/Panel.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/ui/WorldWidgetPart.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/Character.h"
#include "runtime/world/Level.h"
#include "runtime/world/PathPart.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/world/ViewingObject.h"
#include "runtime/world/World.h"

namespace {

// Our choices for the fixed texts and names.
constexpr const char16_t* kFixedLabelText = u"Press to continue";  // 17 characters
constexpr const char* kDefaultHoldableName = "DefaultHoldable";    // the control's widget-class map entry
constexpr const char* kLabelAttachedEvent = "OnLabelAttached";
constexpr const char* kMaterialParameterA = "ParameterA";
constexpr const char* kMaterialParameterB = "ParameterB";
constexpr const char* kMaterialValueC = "ValueC";
constexpr const char* kMaterialValueD = "ValueD";
// AreVectorsParallel: a component of a - b or a + b within this of 0 counts as parallel.
constexpr float kParallelTolerance = 1.0e-4f;
// The timed rotation entry a hand-over gives a PlayerCharacterVariantB (time constant, mode 2).
constexpr float kHandOverTurnSeconds = 0.25f;
constexpr uint8_t kHandOverTurnMode = 2;
// The object flag bit SetObjectFlagBit15 writes.
constexpr uint32_t kObjectFlagBit15 = 1u << 15;

struct SaveAccess {
  GameStateManager* Manager = nullptr;
  GameSaveData* Data = nullptr;
  explicit operator bool() const { return Data != nullptr; }
  TwoTrackProgressRecord& Record() const { return *GetTwoTrackProgress(*Data); }
};

SaveAccess SaveOf(ObjectBase* context) {
  SaveAccess access;
  access.Manager = context ? GetGameStateManager(context) : nullptr;
  access.Data = access.Manager ? access.Manager->GetSaveData() : nullptr;
  return access;
}

// The world's first local player control, used only when it is a LocalPlayerControl.
LocalPlayerControl* ControlOf(ObjectBase* context) { return context ? GetLocalPlayerControl(context) : nullptr; }

// A mesh's slot material as an instance of its own: the slot's mutable material, or one made
// from the slot's material (owned by the mesh) and set in the slot.
MutableMaterial* SlotInstance(SkeletalMeshComponent* mesh, int32_t slot) {
  ObjectBase* material = mesh->GetMaterial(slot);
  if (auto* instance = CastObject<MutableMaterial>(material)) return instance;
  MutableMaterial* instance = MaterialVariant::CreateMutable(CastObject<MaterialVariant>(material), mesh);
  if (instance) mesh->SetMaterial(slot, instance);
  return instance;
}

// The four members of the material family differ only in the name they write: A and B are the
// instance's two float parameters, C and D its two value setters (named scalars as well here,
// where a parameter write is the refresh).
void SetEveryMaterialScalar(ObjectBase* object, const char* name, float value) {
  auto* mesh = CastObject<SkeletalMeshComponent>(object);
  if (!mesh) return;
  for (int32_t slot = 0; slot < mesh->GetMaterialCount(); ++slot)
    if (MutableMaterial* instance = SlotInstance(mesh, slot)) instance->SetNamedScalar(NameValue(name), value);
}

// The hand-over operation of an untargeted figure, which no other step defines; ours, the
// plainest: the player control the figure is under takes the target (a pawn it does not hold
// yet); nothing for a null target or one that is no pawn.
void FigureHandsOverTo(UntargetedPlayerCharacter* figure, Actor* target, LocalPlayerControl* control) {
  auto* pawn = CastObject<Pawn>(target);
  (void)figure;
  if (!pawn || !control || control->GetPawn() == pawn) return;
  control->Possess(pawn);
}

// The alternative controlled object of a control whose character is another GameCharacter: this
// program's control holds one character at a time, so it has none (null).
UntargetedPlayerCharacter* AlternativeFigureOf(LocalPlayerControl*) { return nullptr; }

}  // namespace

DynamicArray<TrackItem> GameScriptLibrary::GetTrackList(ObjectBase* context) {
  const SaveAccess access = SaveOf(context);
  return access ? GetTrackItemArray(access.Record()) : DynamicArray<TrackItem>();
}

int32_t GameScriptLibrary::GetCurrentTrackValue(ObjectBase* context) {
  constexpr int32_t kDefaultValue = 3;
  if (GetSessionOption13() != 1) return kDefaultValue;
  const SaveAccess access = SaveOf(context);
  if (!access || GetTrackItemArray(access.Record()).Num() <= 0) return kDefaultValue;
  const TrackItem* item = GetCurrentTrackItem(access.Record());
  return item ? item->Number : kDefaultValue;
}

bool GameScriptLibrary::GetTrackFlagA(ObjectBase* context) {
  const SaveAccess access = SaveOf(context);
  return access && GetTrackRecordFlag(access.Record()) != 0;
}

bool GameScriptLibrary::GetTrackFlagB(ObjectBase* context) {
  const SaveAccess access = SaveOf(context);
  return access && access.Record().FiveSlotsComplete != 0;
}

bool GameScriptLibrary::IsInTrackSet(ObjectBase* context, WideText text, int32_t& value) {
  const SaveAccess access = SaveOf(context);
  return access && FindInTrackSet(access.Record(), std::move(text), value);
}

WideText GameScriptLibrary::GetSavedLevelName(ObjectBase* context) {
  return context ? GetHubSavedLevelName(GetWorldHub(context)) : WideText();
}

void GameScriptLibrary::GetCurrentVariantOf(VariantRecord& out, ObjectBase* context) {
  ProgressCatalog* catalog = GetProgressCatalog();
  const SaveAccess access = SaveOf(context);
  if (catalog && access && context && GetWorldHub(context)) catalog->CurrentVariant(out, access.Data);
}

RecordBook* GameScriptLibrary::GetRecordBookOf(ObjectBase* context) {
  WorldHub* hub = context ? GetWorldHub(context) : nullptr;
  return hub ? hub->GetRecordBook() : nullptr;
}

CompletionStats* GameScriptLibrary::GetCompletionStatsOf(ObjectBase* context) {
  // Without a hub the accessor is still asked, with null (it answers null).
  return GetHubCompletionStats(context ? GetWorldHub(context) : nullptr);
}

ObjectBase* GameScriptLibrary::GetScreenManagerOfHub() {
  return ScreenManagerObject(GetHubScreenManager(GetGlobalWorldHub()));
}

void GameScriptLibrary::GetScreenManagerTarget(ObjectBase*& out) {
  ScreenManager* manager = GetHubScreenManager(GetGlobalWorldHub());
  out = manager ? manager->CurrentWidget.Get() : nullptr;
}

void GameScriptLibrary::NotifyHubFloatOf(ObjectBase* context, float value) {
  if (context && GetWorldHub(context)) NotifyHubFloat(context, value);
}

ClassRecord* GameScriptLibrary::FindPlayerWidgetClass(ObjectBase* context, NameValue name) {
  LocalPlayerControl* control = ControlOf(context);
  return control ? LocalPlayerControl::FindWidgetClassByName(control, name) : nullptr;
}

Actor* GameScriptLibrary::SpawnAndHold(ObjectBase* character, ClassRecord* cls) {
  auto* owner = CastObject<Actor>(character);
  HeldObjectComponent* holder = owner ? GetUserHolder(owner) : nullptr;
  World* world = owner ? owner->GetWorld() : nullptr;
  if (!holder || !world) return nullptr;
  // Only a HoldableActor class is spawned; another class spawns nothing.
  if (!cls || !ClassDerivesFrom(cls, HoldableActor::StaticClass())) return nullptr;
  const Transform place(owner->GetLocation());
  auto* spawned = CastObject<HoldableActor>(world->CreateActorWithTransform(cls, place));
  if (spawned) holder->Take(spawned, false);
  return spawned;
}

Actor* GameScriptLibrary::SpawnDefaultHoldable(ObjectBase* character) {
  return SpawnAndHold(character, FindPlayerWidgetClass(character, NameValue(kDefaultHoldableName)));
}

void GameScriptLibrary::AttachLabelWidget(ObjectBase* object) {
  auto* actor = CastObject<GameActorBase>(object);
  if (!actor) return;
  ClassRecord* loaded = LoadDataClass(StoredCountItem::kLabelWidgetClassPath);
  if (!loaded || !ClassDerivesFrom(loaded, FindClassByName(NameValue("GameWidgetBase")))) return;
  if (ActorStateComponent* state = actor->GetStateComponent()) {
    state->LabelWidgetClass = loaded;
    if (WorldWidgetPart* part = state->LabelPart.Get()) {
      part->SetWidgetClass(loaded);
      if (Widget* widget = part->InitWidget()) state->LabelWidget = widget;
    }
  }
  CallFunctionByName(actor, NameValue(kLabelAttachedEvent));
}

PlacedComponent* GameScriptLibrary::CreateAttachedPart(PlacedComponent* parent, Vector3 value) {
  Actor* owner = parent ? parent->GetOwnerActor() : nullptr;
  if (!owner) return nullptr;
  auto* part = owner->CreateComponent<PlacedComponent>();
  if (!part) return nullptr;
  part->AttachTo(parent, AttachmentRules::KeepRelative());
  // The value is the part's place under its parent.
  part->SetRelativeLocation(value);
  part->RegisterComponent();
  return part;
}

void GameScriptLibrary::GetPlatformUserText(WideText& out, ObjectBase* context) {
  out = WideText();
  WorldHub* hub = context ? GetWorldHub(context) : nullptr;
  PlatformService* service = hub ? GetPlatformUserService() : nullptr;
  PlatformIdentityHolder identity = service ? service->GetIdentity() : PlatformIdentityHolder();
  const int32_t user = GetPlatformUserIndexOfHub(hub);
  if (identity && user >= 0) out = identity->GetUserName(user);
}

WideText GameScriptLibrary::MakeFixedLabelText() { return WideText(kFixedLabelText); }

bool GameScriptLibrary::AreVectorsParallel(Vector3 a, Vector3 b) {
  const Vector3 difference = a - b;
  const Vector3 sum = a + b;
  const float values[6] = {difference.x, difference.y, difference.z, sum.x, sum.y, sum.z};
  for (float value : values)
    if (std::fabs(value) <= kParallelTolerance) return true;
  return false;
}

GameScriptLibrary::ZeroRecord GameScriptLibrary::MakeZeroRecord() { return ZeroRecord{}; }

HeldObjectComponent* GameScriptLibrary::GetPlayerHeldObjectComponent(ObjectBase* context) {
  Pawn* pawn = GetLocalControlPawn(ControlOf(context));
  return IsGameCharacterObject(pawn) ? GetUserHolder(pawn) : nullptr;
}

uint8_t GameScriptLibrary::GetHubFlag() {
  WorldHub* hub = GetRegisteredWorldHub();
  return hub ? hub->ReopenFlag : 0;
}

// The platform's world query, ours: the first actor of the world of that class (any actor
// without one) carrying the tag; its test is whether it is hidden in game.
bool GameScriptLibrary::IsWorldQueryClear(ObjectBase* context, NameValue tag, ClassRecord* cls) {
  auto* actor = CastObject<Actor>(context);
  World* world = actor ? actor->GetWorld() : nullptr;
  if (!world) return false;
  const Actor* found = nullptr;
  world->ForEachActor([&](Actor* each) {
    if (!found && each && (!cls || ClassChainTest(each, cls)) && each->HasTag(tag)) found = each;
  });
  return found && !found->IsHidden();
}

bool GameScriptLibrary::IsProgramOptionSixOne(ObjectBase*) {
  ProgramContext* program = GetProgramSession();
  return program && program->GetOption6() == 1;
}

DisplayText GameScriptLibrary::MakeDisplayTextWithKey(WideText key, WideText source) {
  // The headless program shows every text as written: the key only marks the text.
  (void)key;
  return DisplayText(source);
}

Actor* GameScriptLibrary::GetPlayerControlledFigureOf(ObjectBase* context) {
  LocalPlayerControl* control = ControlOf(context);
  if (!control) return nullptr;
  if (auto* figure = CastObject<UntargetedPlayerCharacter>(control->GetPawn())) return figure;
  return AlternativeFigureOf(control);
}

void GameScriptLibrary::MoveTrackObjectIfAbsent(ObjectBase* context, ObjectBase* object) {
  const SaveAccess access = SaveOf(context);
  if (!access || !object) return;
  const NameValue key = RecordedActorKey(object);
  TwoTrackProgressRecord& record = access.Record();
  if (HasTrackObjectA(record, key) || HasTrackObjectB(record, key)) return;
  // The control keeps nothing of a received object in this program: the record is all.
  AddTrackObjectA(record, key);
  MoveTrackObjectAToB(record, key);
  access.Manager->RequestSave();
}

void GameScriptLibrary::RemoveTrackObjectIfPresent(ObjectBase* context, ObjectBase* object) {
  const SaveAccess access = SaveOf(context);
  if (!access || !object) return;
  const NameValue key = RecordedActorKey(object);
  if (HasTrackObjectA(access.Record(), key)) RemoveTrackObjectA(access.Record(), key);
}

void GameScriptLibrary::HandOverPlayerControl(ObjectBase* targetObject, DynamicArray<Vector3> path, Vector3 location,
                                              ObjectBase* carrier, float value, bool possess, uint8_t flag) {
  LocalPlayerControl* control = ControlOf(targetObject);
  if (!control) return;
  auto* target = CastObject<Actor>(targetObject);
  Pawn* controlled = control->GetPawn();
  if (possess && target) {
    const Rotation rotation = target->GetRotation();
    auto* pawn = CastObject<Pawn>(target);
    if (pawn) control->Possess(pawn);
    control->SetControlRotation(rotation);
    if (IsPlayerCharacterVariantBObject(target))
      AddRotationEntry(GetControlEntryList(control), target, rotation, kHandOverTurnSeconds, kHandOverTurnMode, 0, 0,
                       1, 1);
    return;
  }
  UntargetedPlayerCharacter* figure = CastObject<UntargetedPlayerCharacter>(controlled);
  if (!figure && IsGameCharacterObject(controlled)) figure = AlternativeFigureOf(control);
  if (!figure) return;
  const WeakObjectPtr<UntargetedPlayerCharacter> held(figure);
  if (!(location == Vector3::Zero())) figure->SetLocation(location);
  auto* carrierActor = CastObject<Actor>(carrier);
  if (carrierActor || path.Num() > 0) {
    if (carrierActor) {
      // The carrier's path part is what the figure rides; the value is its speed there.
      figure->AttachToCarrier(carrierActor->FirstComponentOfClass<PathPart>());
      figure->PathSpeed = value;
    } else {
      if (target) {
        const Vector3 direction =
            path.Num() < 2 ? target->GetLocation() - figure->GetLocation() : path[1] - path[0];
        const Rotation facing = Rotation::FromDirection(direction);
        figure->SetRotation(facing);
        if (Controller* own = figure->GetController()) own->SetControlRotation(facing);
      }
      if (path.Num() > 0) figure->RoutePoints.assign(path.begin(), path.end());
    }
    if (held) FigureHandsOverTo(figure, target, control);
    return;
  }
  figure->ReleaseOnArrival = flag != 0;
  if (target != controlled) {
    figure->CarrierPath.Reset();
    FigureHandsOverTo(figure, target, control);
  }
}

bool GameScriptLibrary::RemoveTrackSetText(ObjectBase* context, WideText text) {
  const SaveAccess access = SaveOf(context);
  return access && RemoveFromTrackSet(access.Record(), std::move(text));
}

void GameScriptLibrary::AddTrackSetText(ObjectBase* context, WideText text, int32_t value) {
  const SaveAccess access = SaveOf(context);
  if (access) AddToTrackSet(access.Record(), std::move(text), value);
}

void GameScriptLibrary::ResetGameProgress(ObjectBase* context, bool save) {
  GameStateManager* manager = context ? GetGameStateManager(context) : nullptr;
  if (!manager) return;
  if (WorldHub* hub = GetWorldHub(context)) hub->CreateProgressCatalog();
  manager->ResetSaveData();
  if (save) manager->RequestSave();
}

void GameScriptLibrary::AddOrRemoveOnPlayerControl(ObjectBase* context, ObjectBase* object, bool add) {
  // The control's object list is the list of objects that accept items (ControlAnyItemAccepts).
  LocalPlayerControl* control = ControlOf(context);
  if (!control || !object) return;
  if (add)
    control->AcceptingItems.Add(object);
  else
    for (int32_t i = control->AcceptingItems.Num() - 1; i >= 0; --i)
      if (control->AcceptingItems[i].Get() == object) control->AcceptingItems.RemoveAt(i);
}

void GameScriptLibrary::SetMaterialParameterA(ObjectBase* mesh, float value) {
  SetEveryMaterialScalar(mesh, kMaterialParameterA, value);
}
void GameScriptLibrary::SetMaterialParameterB(ObjectBase* mesh, float value) {
  SetEveryMaterialScalar(mesh, kMaterialParameterB, value);
}
void GameScriptLibrary::SetMaterialValueC(ObjectBase* mesh, float value) {
  SetEveryMaterialScalar(mesh, kMaterialValueC, value);
}
void GameScriptLibrary::SetMaterialValueD(ObjectBase* mesh, float value) {
  SetEveryMaterialScalar(mesh, kMaterialValueD, value);
}

void GameScriptLibrary::SetMotionVelocity(ObjectBase* object, Vector3 velocity) {
  auto* character = CastObject<Character>(object);
  CharacterMovementComponent* motion = character ? character->GetCharacterMovement() : nullptr;
  if (!motion) return;
  motion->velocity = velocity;
  // What the component derives from its velocity follows at once; the floor is its own tick's.
  motion->RefreshVelocityState();
}

void GameScriptLibrary::SetPlayerSelectedObject(ObjectBase* context, ObjectBase* object) {
  if (LocalPlayerControl* control = ControlOf(context)) control->SetSelectedObject(CastObject<Actor>(object));
}

void GameScriptLibrary::SelectPlayerParentSelection(ObjectBase* context) {
  if (LocalPlayerControl* control = ControlOf(context)) control->SelectParentOfSelection();
}

void GameScriptLibrary::SetObjectFlagBit15(ObjectBase* object, bool on) {
  if (!object) return;
  if (on)
    object->SetObjectFlags(kObjectFlagBit15);
  else
    object->ClearObjectFlags(kObjectFlagBit15);
}

void GameScriptLibrary::SetSaveOptionWord(ObjectBase* context, int32_t value) {
  const SaveAccess access = SaveOf(context);
  if (access) SetWord24(*access.Data->GetOptions(), static_cast<uint16_t>(value));
}

void GameScriptLibrary::SelectSaveProgressTrack(ObjectBase* context, int32_t track) {
  GameStateManager* manager = context ? GetGameStateManager(context) : nullptr;
  if (!manager) return;
  if (!manager->GetSaveData()) manager->ResetSaveData();
  GameSaveData* data = manager->GetSaveData();
  if (!data) return;
  SelectProgressTrack(*GetTwoTrackProgress(*data), static_cast<uint8_t>(track));
  manager->RequestSave();
}

bool GameScriptLibrary::IsIndexedStateNotOne(int32_t index) { return GetRuntimeIndexedState(index) != 1; }

double GameScriptLibrary::GetIndexedValue(int32_t index) { return GetRuntimeIndexedValue(index); }

bool GameScriptLibrary::AverageIndexedValues(float& out) {
  bool noneSet = true;
  float sum = 0.0f;
  for (int32_t index = 0; index < kRuntimeIndexedValueCount; ++index) {
    const bool set = GetRuntimeIndexedState(index) == 1;
    noneSet = noneSet && !set;
    sum += set ? static_cast<float>(GetRuntimeIndexedValue(index)) : kIndexedDefault;
  }
  out = sum / static_cast<float>(kRuntimeIndexedValueCount);
  return noneSet;
}

int32_t GameScriptLibrary::FindChildByText(ObjectBase* container, WideText text) {
  auto* panel = CastObject<Panel>(container);
  if (!panel) return -1;
  for (int32_t i = 0; i < panel->GetChildCount(); ++i) {
    const auto* child = CastObject<TextWidget>(panel->GetChildAt(i));
    if (child && CompareWideTextNoCase(child->GetText().GetText().CStr(), text.CStr()) == 0) return i;
  }
  return -1;
}

double GameScriptLibrary::GetCatalogValue(NameValue name) {
  ProgressCatalog* catalog = GetProgressCatalog();
  const NameValue* entry = catalog ? catalog->LevelNameMap.Find(name) : nullptr;
  if (!entry) return 0.0;
  const std::u16string key = name.ToString() + kCatalogSeparator + entry->ToString();
  const std::vector<uint8_t> found = LookupRuntimeModule(key);
  return GetIndexedValue(found.empty() ? 1 : found[0]);
}

void GameScriptLibrary::ApplyPlayerViewSettings(ObjectBase* context, ObjectBase* target) {
  LocalPlayerControl* control = ControlOf(context);
  auto* part = CastObject<ViewSettingsPart>(target);
  if (!control || !part) return;
  const ::ViewDescription& view = control->ViewDescription;
  part->ViewAngle = view.FieldOfView;
  if (const ViewingObject* viewing = control->GetViewingObject())
    part->PlaceAt(viewing->GetViewLocation(), viewing->GetViewRotation());
  part->NearValue = view.NearValue;
  part->FarValue = view.FarValue;
  part->ViewFlags = static_cast<int32_t>(view.Flags);
  part->Effects = view.Effects;
}

// The library functions whose types live in this layer are described for scripts here: the
// library's own description cannot name them.
GW_DESCRIBE_CLASS_MORE(GameScriptLibrary, d) {
  d.Function("GetCurrentVariantOf", &GameScriptLibrary::GetCurrentVariantOf, {"Out", "Context"});
}
