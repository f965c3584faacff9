#include "game/library/AnchoredGameActor.h"

#include <algorithm>
#include <string>

#include "game/central/CentralAccess.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/TwoTrackProgressRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/PlainRoot.h"
#include "runtime/world/ShapeComponent.h"
#include "runtime/world/WorldQueries.h"

namespace {

TwoTrackProgressRecord* RecordOf(const ObjectBase* actor) {
  GameStateManager* manager = GetGameStateManager(const_cast<ObjectBase*>(actor));
  GameSaveData* save = manager ? manager->GetSaveData() : nullptr;
  return save ? GetTwoTrackProgress(*save) : nullptr;
}

NameValue LevelNameOf(const ObjectBase* actor) { return NameValue(GetCurrentLevelName(actor, true)); }

}  // namespace

AnchoredGameActor::AnchoredGameActor() {
  primaryTick.canEverTick = false;
  State = CreateDefaultSubobject<PlainRoot>(NameValue("State"));
  AssignRootComponent(State);
  Marker = CreateDefaultSubobject<PlainRoot>(NameValue("Marker"));
  Marker->AttachInConstructor(State);
}

int32_t AnchoredGameActor::GetStoredScore() const {
  if (GetSessionOption13() == 0) return kDefaultScore;
  TwoTrackProgressRecord* record = RecordOf(this);
  const TrackItem* item = record ? FindTrackItem(*record, LevelNameOf(this), AnchorNumber) : nullptr;
  return item ? std::max(item->Number, 0) : kDefaultScore;
}

bool AnchoredGameActor::IsActiveAnchor() const {
  TwoTrackProgressRecord* record = RecordOf(this);
  const TrackItem* item = record ? GetCurrentTrackItem(*record) : nullptr;
  return item && item->Name == LevelNameOf(this) && item->Number == AnchorNumber;
}

bool AnchoredGameActor::IsAheadOfProgress() const {
  const NameValue level = LevelNameOf(this);
  if (!IsCatalogueTrackedLevel(level)) return false;
  TwoTrackProgressRecord* record = RecordOf(this);
  const TrackItem* item = record ? GetCurrentTrackItem(*record) : nullptr;
  if (!item) return false;
  return item->Name != level || item->Number < AnchorNumber;
}

void AnchoredGameActor::OnStartPlay() {
  Actor::OnStartPlay();
  const std::u16string level = GetCurrentLevelName(this, true);
  if (!FindWideTextNoCase(level.c_str(), kCheckpointMarker)) {
    Inert = 1;
    SetTickEnabled(false);
    State->SetVisibility(false, true);
    for (ActorComponent* component : GetComponents())
      if (auto* shape = CastObject<ShapeComponent>(component)) shape->SetCollisionEnabled(false);
    OnAvailability.Raise(this, true);
    return;
  }
  AnchorPoint = Marker->GetWorldLocation();
  AnchorRotation = Marker->GetWorldRotation();
  OnScore.Raise(this, GetStoredScore());
  OnAvailability.Raise(this, IsActiveAnchor());
}

GW_DESCRIBE_CLASS(AnchoredGameActor, d) {
  d.Member("Active", &AnchoredGameActor::Active)
      .Member("Delay", &AnchoredGameActor::Delay)
      .Member("Pitch", &AnchoredGameActor::Pitch)
      .Member("AnchorNumber", &AnchoredGameActor::AnchorNumber)
      .Member("Limit", &AnchoredGameActor::Limit)
      .Member("Busy", &AnchoredGameActor::Busy);
  d.Function("GetStoredScore", &AnchoredGameActor::GetStoredScore, {})
      .Function("IsActiveAnchor", &AnchoredGameActor::IsActiveAnchor, {})
      .Function("IsAheadOfProgress", &AnchoredGameActor::IsAheadOfProgress, {});
  d.Event(AnchoredGameActor::OnScore).Event(AnchoredGameActor::OnAvailability);
}
