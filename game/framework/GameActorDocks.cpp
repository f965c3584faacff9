/*
 * Sets up several dock stations and adds their own steps around the base class's collection.
 * Constructors fix the reward kind and docking settings, start of play turns level numbers into
 * reward text or keys, and Collect overrides run the base collection before updating meters or the
 * popup. The look station also installs a use test on its state component, which calls back by
 * name into a check of the player's camera.
 */
#include "game/framework/GameActorDocks.h"
#include "game/framework/TierOneRewards.h"

#include <string>
#include <vector>

#include "game/central/CentralAccess.h"
#include "game/framework/ActorStateComponent.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/SharedAccessors.h"
#include "game/state/TwoTextEntry.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/PlainRoot.h"
#include "runtime/world/ShapeComponent.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/ViewingObject.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

namespace {

constexpr char16_t kDockLabel[] = u"Dock";
// This must match the function name registered in the class description of DockStationLook, since
// the use test finds its function by name.
constexpr char kLookedAtTest[] = "LookedAtAnswer";
// While the look test decides, the view cone no longer does: any direction is within it.
constexpr float kLookedAtConeTolerance = 2.0f;

}  // namespace

DockStationKind5::DockStationKind5() {
  LabelText = DisplayText(WideText(kDockLabel));
  Reward.Kind = 5;
  Reward.Amount = 5;
  NeedsOwner = false;
  DockTime = 5.0f;
  ComponentOptionFlag = true;
}

void DockStationKind5::Collect() {
  // The base collection may destroy the station, so a weak pointer is taken first. The check after
  // it still accepts a station that is being destroyed, and stops just when the object can no
  // longer be reached.
  const WeakObjectPtr<DockStationKind5> self(this);
  Super::Collect();
  if (!self.GetEvenIfDestroying()) return;
  SetRewardCategoryMeter(this, kCategoryTwoMeter, 2);
}

// The DockStationKind5 constructor has already run, so its label, amount of 5, dock time of 5
// seconds and NeedsOwner setting remain; the reward kind is replaced here.
DockStationLook::DockStationLook() {
  Reward.Kind = 11;
  ComponentOptionFlag = true;
  DockOptionB = true;
  ScreenPart = CreateDefaultSubobject<PlainRoot>(NameValue("ScreenPart"));
  ScreenPart->AttachInConstructor(RootPart);
}

void DockStationLook::SetLevelIndex(int32_t index) {
  LevelIndex = index;
  const std::string digits = std::to_string(index);
  // The digits are plain ASCII, so widening them one by one is enough: index 12 becomes the text
  // "12".
  Reward.DetailText = WideText(std::u16string(digits.begin(), digits.end()));
}

void DockStationLook::OnStartPlay() {
  if (!LookTarget && !LookTargetTag.IsNone()) {
    std::vector<Actor*> tagged;
    CollectWorldActorsWithTag(this, LookTargetTag, tagged);
    if (!tagged.empty()) LookTarget = tagged.front();
  }
  if (!LookProbe && !LookProbeTag.IsNone()) {
    std::vector<ActorComponent*> probes;
    GetComponentsByClassAndTag(ShapeComponent::StaticClass(), LookProbeTag, probes);
    // The cast relies on the search above being limited to ShapeComponent's class.
    if (!probes.empty()) LookProbe = static_cast<ShapeComponent*>(probes.front());
  }
  // The reward text is filled in before the base class starts, and also covers a LevelIndex that
  // was set by the level rather than through SetLevelIndex.
  SetLevelIndex(LevelIndex);
  Super::OnStartPlay();
  StateComponent->ForcedUsable = false;
  // Without a target the use test and the wider cone are not installed, and the station is not
  // limited by where the camera looks.
  if (LookTarget) {
    StateComponent->UsableTest.object.Set(this);
    StateComponent->UsableTest.functionName = NameValue(kLookedAtTest);
    SkipsWalkUp = true;
    StateComponent->ConeTolerance = kLookedAtConeTolerance;
  }
}

bool DockStationLook::IsLookedAt() const {
  World* world = GetWorld();
  PlayerControl* control = world ? world->GetFirstLocalPlayerControl() : nullptr;
  const ViewingObject* view = control ? control->GetViewingObject() : nullptr;
  if (!view) return false;
  const Actor* target = LookTarget.Get();
  const Vector3 d = (target && target->GetRootComponent() ? target->GetLocation() : Vector3{}) - view->GetViewLocation();
  const float length = d.Length();
  // A camera almost on top of the target has no usable direction. The zero vector then gives a dot
  // of 0, which fails any positive MinLookDot and avoids dividing by a tiny length.
  const Vector3 u = length > 1.0e-4f ? d / length : Vector3{};
  const float dot = Vector3::Dot(u, view->GetViewRotation().GetForwardVector());
  // The dot is the cosine of the angle off centre, so 0.89 allows about 27 degrees. At 100 units,
  // a target 20 degrees off gives 0.94 and passes with the default distances, while one 30 degrees
  // off gives 0.87 and fails.
  if (dot < MinLookDot) return false;
  if (const ShapeComponent* probe = LookProbe.Get()) return !(probe->GetDistanceToPoint(view->GetViewLocation()) > 0.0f);
  return MinLookDistance <= length && length <= MaxLookDistance;
}

// Bit 1 is set in either case and bit 2 carries the result, so the answer is 3 while the target is
// looked at and 1 otherwise.
uint8_t DockStationLook::LookedAtAnswer(ObjectBase*) { return static_cast<uint8_t>(1 | (IsLookedAt() ? 2 : 0)); }

void DockStationLook::OnStateReleased(ObjectBase* component) {
  const WeakObjectPtr<DockStationLook> self(this);
  Super::OnStateReleased(component);
  // The base call may end the station, and stations without a look target need none of the refresh
  // below.
  if (!self || !LookTarget) return;
  StateComponent->RefreshComponentFlag();
  SetTickEnabled(true);
  StateComponent->ActivationOption = true;
}

DockStationKind13::DockStationKind13() {
  Reward.Kind = 13;
  NeedsOwner = false;
  ComponentOptionFlag = true;
  DockTime = 4.0f;
  RemoveWhenCollected = false;
}

void DockStationKind13::OnStartPlay() {
  // The key is set before the base class starts. The digits string must outlive the view made from
  // it, which it does here; number 7 gives the key "7".
  const std::string digits = std::to_string(DetailNumber);
  Reward.DetailKey = NameValue(std::string_view(digits));
  Super::OnStartPlay();
}

void DockStationKind13::Collect() {
  const WeakObjectPtr<DockStationKind13> self(this);
  Super::Collect();
  if (!self.GetEvenIfDestroying()) return;
  SetRewardCategoryMeter(this, DockStationKind5::kCategorySixMeter, 6);
}

// The text is stored first, so it is already in the save data while the base collection runs. That
// base is DockStationKind5, so its category-2 meter is updated as well, and the popup is styled
// last.
void DockStationLook::Collect() {
  const WeakObjectPtr<DockStationLook> self(this);
  if (GameStateManager* manager = GetGameStateManager(this))
    if (GameSaveData* data = manager->GetSaveData()) {
      World* world = GetWorld();
      if (world && AsRunRules(world->GetRulesObject()))
        data->KindTables.Text = Reward.DetailText;
      else
        AssignText32(data->Options, Reward.DetailText);
    }
  Super::Collect();
  if (!self.GetEvenIfDestroying()) return;
  StyleScreenManagerPopup(GetScreenManager(this), PopupWidget.Get());
}

DockStationKind7::DockStationKind7() {
  LabelText = DisplayText(WideText(kDockLabel));
  Reward.Kind = 7;
  Reward.Amount = 5;
  NeedsOwner = false;
  DockTime = 1.0f;
  ComponentOptionFlag = true;
}

GW_DESCRIBE_CLASS(DockStationKind5, d) { (void)d; }
GW_DESCRIBE_CLASS(DockStationLook, d) {
  d.Member("LevelIndex", &DockStationLook::LevelIndex)
      .Member("MinLookDistance", &DockStationLook::MinLookDistance)
      .Member("MaxLookDistance", &DockStationLook::MaxLookDistance)
      .Member("MinLookDot", &DockStationLook::MinLookDot)
      .Member("LookTargetTag", &DockStationLook::LookTargetTag)
      .Member("LookProbeTag", &DockStationLook::LookProbeTag)
      .Function("LookedAtAnswer", &DockStationLook::LookedAtAnswer, {"Character"});
}
GW_DESCRIBE_CLASS(DockStationLookPlus, d) { d.Member("PlusCount", &DockStationLookPlus::PlusCount); }
GW_DESCRIBE_CLASS(DockStationKind13, d) { d.Member("DetailNumber", &DockStationKind13::DetailNumber); }
GW_DESCRIBE_CLASS(DockStationKind7, d) { (void)d; }
