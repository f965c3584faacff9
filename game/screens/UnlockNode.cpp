/*
 * Works out an unlock item's state and turns it into the movement of two material scalars. The
 * state comes from the save's flags on a refresh, or from the linked parents while choices are
 * still uncommitted. SetState is the one place that stores it: it tells listeners, aims both glide
 * records and answers the point change, which the tree screen adds up. Tick carries the records to
 * their targets, and pointer input goes to the enclosing tree screen, which owns selection and
 * points.
 */
#include "game/screens/UnlockNode.h"
#include "game/screens/UnlockTreeScreen.h"

#include <algorithm>
#include <cmath>

#include "game/base/KeyedText.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/ui/ImageWidget.h"

UnlockNode::UnlockNode() = default;

static const SaveFlagTable* FlagTableOf(ObjectBase* context) {
  GameStateManager* manager = GetGameStateManager(context);
  GameSaveData* data = manager ? manager->GetSaveData() : nullptr;
  return data ? &data->GetOptions()->Flags : nullptr;
}

static bool IsFlagged(const SaveFlagTable& table, uint8_t key) {
  const bool* flag = table.Find(key);
  // A key absent from the table counts the same as one stored as false.
  return flag && *flag;
}

uint8_t UnlockNode::StateFromSave() {
  const SaveFlagTable* table = FlagTableOf(this);
  if (!table) return kLocked;
  // The node's own flag is read first, so an owned node stays owned even if it is blocked or a
  // requirement is unflagged. With requirements 3 and 5 and only 3 flagged, an unowned node is
  // locked; with no requirements only Blocked can lock it.
  if (IsFlagged(*table, Key)) return kOwned;
  for (const uint8_t required : Requirements)
    if (!IsFlagged(*table, required)) return kLocked;
  return Blocked ? kLocked : kAvailable;
}

uint8_t UnlockNode::StateFromParents() const {
  for (const WeakObjectPtr<UnlockNode>& weak : Parents) {
    const UnlockNode* parent = weak.Get();
    if (!parent) continue;
    // Compares live parent states, so uncommitted choices count. A required key that no linked
    // parent carries is passed over here, whereas StateFromSave would lock the node for it.
    for (const uint8_t required : Requirements)
      if (parent->Key == required && parent->State != kOwned) return kLocked;
  }
  // Reached only when the parents allow it, so an owned node loses its state once a required
  // parent does. This never makes an unowned node owned.
  if (State == kOwned) return kOwned;
  return Blocked ? kLocked : kAvailable;
}

int32_t UnlockNode::SetState(uint8_t newState, uint8_t keepGliding) {
  const uint8_t old = State;
  State = newState;
  // The new state is stored before the event, so a listener that reads State sees the new value.
  StateEvent.Raise(this, newState, keepGliding != 0);
  for (const NameValue name : {FirstParameter, SecondParameter}) {
    UnlockGlideRecord& record = ParameterTargets.FindOrAdd(name);
    record = ParameterTarget(name, newState, keepGliding);
    if (!keepGliding)
      if (MutableMaterial* material = GetMaterial()) material->SetNamedScalar(name, record.Target);
  }
  // Dropping from owned to available or locked gives a point back. Only available to owned costs
  // one: a refresh that takes a node from locked straight to owned answers 0.
  if (old == kOwned && newState < kOwned) return 1;
  if (old == kAvailable && newState == kOwned) return -1;
  return 0;
}

UnlockGlideRecord UnlockNode::ParameterTarget(NameValue name, uint8_t state, uint8_t fast) {
  UnlockGlideRecord record;
  record.Rate = fast ? kFastRate : kSlowRate;
  // Starting from the material's present value lets a change in mid-glide go on from what is on
  // screen.
  record.Current = GetMaterialScalar(GetMaterial(), name);
  const bool first = name == FirstParameter;
  // The targets of the first and second parameter are 1 and 0 when locked, 0 and 0 when available,
  // 0 and 1 when owned. An unknown state leaves the target at 0.
  switch (state) {
    case kLocked:
      record.Target = first ? 1.0f : 0.0f;
      break;
    case kAvailable:
      record.Target = 0.0f;
      break;
    case kOwned:
      record.Target = first ? 0.0f : 1.0f;
      break;
    default:
      break;
  }
  return record;
}

void UnlockNode::SetSelected(uint8_t selected, uint8_t second) {
  // Raised before the field is stored, so a listener that reads Selected still finds the old
  // value.
  SelectionEvent.Raise(this, selected != 0, second != 0);
  Selected = selected;
}

bool UnlockNode::IsOwnedInSave() {
  const SaveFlagTable* table = FlagTableOf(this);
  return table && IsFlagged(*table, Key);
}

MutableMaterial* UnlockNode::GetMaterial() {
  // The pointer is weak, so a material that has gone is looked up again on the next call.
  if (!Material.Get()) {
    auto* image = CastObject<ImageWidget>(FindChildByName(NameValue(kImageChildName)));
    if (image) Material = image->GetMutableMaterial();
  }
  return Material.Get();
}

WidgetVector2 UnlockNode::GetAbsoluteCentre() const {
  const WidgetGeometry& geometry = GetCachedGeometry();
  // The cached size is divided by the scale to get local units: a width of 200 at scale 2 has its
  // local centre at 50. The lower bound keeps a zero scale from dividing by zero.
  return geometry.LocalToAbsolute({geometry.Size.X * 0.5f / std::max(geometry.Scale, 1e-6f),
                                   geometry.Size.Y * 0.5f / std::max(geometry.Scale, 1e-6f)});
}

void UnlockNode::OnTreeInitialized() {
  GameWidgetBase::OnTreeInitialized();
  GetMaterial();
  SetState(StateFromSave(), 0);
}

void UnlockNode::BaseHandlerE() {
  GameWidgetBase::BaseHandlerE();
  for (const NameValue name : {FirstParameter, SecondParameter})
    ParameterTargets.FindOrAdd(name) = ParameterTarget(name, State, 0);
  if (!Label.IsEmpty()) Label = MakeKeyedTextFromText(Label);
}

void UnlockNode::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  GameWidgetBase::Tick(geometry, deltaSeconds);
  MutableMaterial* material = GetMaterial();
  ParameterTargets.ForEach([&](KeyedMapElement<NameValue, UnlockGlideRecord>& element) {
    UnlockGlideRecord& record = element.value;
    if (record.Rate <= 0.0f) return;
    const float gap = record.Target - record.Current;
    if (std::fabs(gap) <= kGlideEpsilon) {
      record.Rate = -1.0f;  // arrived: untouched until the state changes
      return;
    }
    // At rate 4 a frame of 0.02 seconds moves 0.08. Capping the step at the gap lands on the
    // target instead of swinging past it.
    const float step = std::min(std::fabs(gap), deltaSeconds * record.Rate);
    record.Current = std::clamp(record.Current + (gap > 0.0f ? step : -step), 0.0f, 1.0f);
    if (material) material->SetNamedScalar(element.key, record.Current);
  });
}

InputReplyRecord UnlockNode::BasePressHandler(const WidgetGeometry& geometry, const WidgetPointerEvent& event) {
  if (auto* screen = CastObject<UnlockTreeScreen>(GetContainingUserWidget())) {
    // Selecting raises events whose listeners may end this node, so it is activated only if it is
    // still there.
    const WeakObjectPtr<UnlockNode> self(this);
    screen->SelectNode(this);
    if (self) screen->ActivateNode(this);
  }
  return GameWidgetBase::BasePressHandler(geometry, event);
}

void UnlockNode::BasePointerEnter(const WidgetGeometry& geometry, const WidgetPointerEvent& event) {
  // Hovering only selects; spending a point takes a press or a confirm.
  if (auto* screen = CastObject<UnlockTreeScreen>(GetContainingUserWidget())) screen->SelectNode(this);
  GameWidgetBase::BasePointerEnter(geometry, event);
}

GW_DESCRIBE_CLASS(UnlockNode, d) {
  d.Member("Blocked", &UnlockNode::Blocked)
      .Member("Key", &UnlockNode::Key)
      .Member("State", &UnlockNode::State)
      .Member("Requirements", &UnlockNode::Requirements)
      .Member("FirstParameter", &UnlockNode::FirstParameter)
      .Member("SecondParameter", &UnlockNode::SecondParameter)
      .Member("Selected", &UnlockNode::Selected)
      .Member("Label", &UnlockNode::Label);
  d.Event(UnlockNode::StateEvent).Event(UnlockNode::SelectionEvent);
  d.Function("SetSelected", &UnlockNode::SetSelected, {"Selected", "Second"})
      .Function("RefreshFromSave", &UnlockNode::RefreshFromSave);
}
