#include "game/library/ComponentB.h"

#include "game/central/CentralAccess.h"
#include "runtime/world/PlayerControl.h"
#include "game/framework/ActorStateComponent.h"
#include "game/library/FixedDataPaths.h"
#include "game/library/GameScriptLibrary.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/KeyedProgressEntry.h"
#include "game/state/StringKeyedMap.h"
#include "runtime/assets/DataClassLoader.h"
#include "runtime/object/ClassRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/Character.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

namespace {

const FixedDataPath gLabelWidgetClassPath(ComponentB::kLabelWidgetClassPath);

// The owner's name as the label shows it: its short name, then its whole name in brackets.
WideText FormattedOwnerName(ObjectBase* owner) {
  if (!owner) return WideText();
  const std::u16string shortName = GameScriptLibrary::GetObjectShortName(owner, false).ToString();
  const std::u16string whole = owner->GetName().ToString();
  return WideText(shortName + u" (" + whole + u")");
}

// Whether the level's progress list of the save data holds the name; nothing is added to the
// save for a level it does not know yet.
bool LevelProgressListHolds(ObjectBase* context, const WideText& name) {
  GameStateManager* manager = context ? GetGameStateManager(context) : nullptr;
  GameSaveData* save = manager ? manager->GetSaveData() : nullptr;
  if (!save || name.IsEmpty()) return false;
  const WideText level(GetCurrentLevelName(context, true));
  const KeyedProgressEntry* entry = GetKeyedProgressMap(*save)->Find(level);
  return entry && entry->ValueList.Contains(NameValue(name.View()));
}

}  // namespace

ComponentB::ComponentB() = default;

void ComponentB::OnRegister() {
  Delay = kRegisteredDelay;
  LabelRecord.NameText = FormattedOwnerName(GetOwnerActor());
  LabelRecord.SubText = WideText(kSubText);
  LabelRecord.LineCount = kRegisteredLineCount;
  Super::OnRegister();
}

void ComponentB::OnStartPlay() {
  Super::OnStartPlay();
  Actor* owner = GetOwnerActor();
  LabelRecord.NameText = FormattedOwnerName(owner);
  World* world = GetWorld();
  ::PlayerControl* first = world ? world->GetFirstLocalPlayerControl() : nullptr;
  PlayerControl = AsLocalPlayerControl(first) ? first : nullptr;
  OwnerActor = owner;
  OwnerCharacter = IsPlayerCharacterBaseObject(owner) ? owner : nullptr;
  OwnerIsMain = IsPlayerCharacterMainObject(OwnerCharacter.Get()) ? 1 : 0;

  if (owner) {
    auto* label = static_cast<ActorStateComponent*>(
        owner->CreateComponent(ActorStateComponent::StaticClass(), NameValue(kLabelComponentName)));
    LabelComponent = label;
    label->ComponentName = NameValue(kLabelSlotName);
    label->SetReach(kLabelSize, kLabelSize);
    label->LabelOffset = Vector3();
    if (!LabelWidgetClass) {
      ClassRecord* loaded = LoadDataClass(kLabelWidgetClassPath);
      if (loaded && ClassDerivesFrom(loaded, FindClassByName(NameValue("GameWidgetBase")))) LabelWidgetClass = loaded;
    }
    label->LabelWidgetClass = LabelWidgetClass;
    label->SetComponentLabelText(LabelText);
    label->AttachTo(this, AttachmentRules::KeepRelative());
    label->RegisterComponent();

    auto* character = CastObject<Character>(OwnerCharacter.Get());
    SkeletalMeshComponent* mesh = character ? character->GetMesh() : nullptr;
    if (mesh) {
      SocketIndex = mesh->GetSocketIndex(SocketName);
      AttachTo(mesh, AttachmentRules::SnapToTarget(), SocketName);
    } else if (PlacedComponent* root = owner->GetRootComponent(); root && root != this) {
      AttachTo(root, AttachmentRules::KeepRelative());
    }
    Visible = LevelProgressListHolds(this, LabelRecord.NameText) ? 0 : 1;
  } else {
    Visible = 0;
  }
  if (IsGameCharacterDisabled(GetLocalControlPawn(AsLocalPlayerControl(PlayerControl.Get())))) Visible = 0;
  if (ActorStateComponent* label = LabelComponent.Get()) {
    label->SetComponentFlagBits(Visible != 0);
    label->SetVisibility(Visible != 0);
  }
}

Vector3 ComponentB::GetLabelAnchorPoint() const {
  auto* character = CastObject<Character>(OwnerCharacter.Get());
  if (!character) return GetWorldLocation();
  SkeletalMeshComponent* mesh = character->GetMesh();
  if (SocketIndex == 0 || !mesh) {
    // The tracked part: the character's second placed component, else its location.
    const Vector3 l = character->GetLocation();
    Vector3 c = l;
    int32_t placed = 0;
    for (ActorComponent* component : character->GetComponents()) {
      auto* part = CastObject<PlacedComponent>(component);
      if (part && ++placed == 2) {
        c = part->GetWorldLocation();
        break;
      }
    }
    return c - (c - l) * kLabelFactor;
  }
  return mesh->GetSocketTransform(SocketName).translation;
}

void ComponentB::ClosePrompt() {
  if (!Prompt.Get()) return;
  CloseScreenManagerListPopup(GetScreenManager(this));
  Prompt = nullptr;
}

GW_DESCRIBE_STRUCT(ComponentBTuning, d) {
  d.Member("FadeSeconds", &ComponentBTuning::FadeSeconds)
      .Member("ShowsLabel", &ComponentBTuning::ShowsLabel)
      .Member("Repeats", &ComponentBTuning::Repeats);
}

GW_DESCRIBE_CLASS(ComponentB, d) {
  d.Member("ChosenEntry", &ComponentB::ChosenEntry)
      .Member("Visible", &ComponentB::Visible)
      .Member("Passive", &ComponentB::Passive)
      .Member("SocketName", &ComponentB::SocketName)
      .Member("SecondName", &ComponentB::SecondName)
      .Member("SocketIndex", &ComponentB::SocketIndex)
      .Member("LabelWidgetClass", &ComponentB::LabelWidgetClass)
      .Member("Fade", &ComponentB::Fade)
      .Member("StartCountdown", &ComponentB::StartCountdown)
      .Member("KeepVisible", &ComponentB::KeepVisible)
      .Member("MarkProgress", &ComponentB::MarkProgress)
      .Member("Delay", &ComponentB::Delay)
      .Member("LabelText", &ComponentB::LabelText)
      .Member("Tuning", &ComponentB::Tuning);
  d.Function("GetLabelAnchorPoint", &ComponentB::GetLabelAnchorPoint, {});
}
