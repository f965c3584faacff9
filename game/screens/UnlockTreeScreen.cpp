#include "game/screens/UnlockTreeScreen.h"

#include "game/library/GameScriptLibrary.h"
#include "runtime/object/DelegateInstanceRecord.h"

#include <cmath>

#include "game/screens/ScreenManager.h"
#include "game/screens/UnlockNode.h"
#include "game/screens/WidgetVariantK.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/Panel.h"

static bool Contains(const DynamicArray<uint8_t>& keys, uint8_t key) {
  for (const uint8_t held : keys)
    if (held == key) return true;
  return false;
}

static void AddParentOnce(UnlockNode* node, UnlockNode* parent) {
  for (const WeakObjectPtr<UnlockNode>& held : node->Parents)
    if (held.Get() == parent) return;
  node->Parents.Add(parent);
}

void UnlockTreeScreen::BaseInitialize() {
  ScreenBase::BaseInitialize();
  CollectAndLinkNodes();
  RefreshNodes();
  BuildConnectors();
}

void UnlockTreeScreen::CollectAndLinkNodes() {
  Nodes.Empty();
  ForEachDescendant([this](Widget* widget) {
    if (auto* node = CastObject<UnlockNode>(widget)) Nodes.Add(node);
  });
  // Each pair is linked one way only, so the parent links form no cycle.
  for (int32_t a = 0; a < Nodes.Num(); ++a) {
    for (int32_t b = a + 1; b < Nodes.Num(); ++b) {
      UnlockNode* earlier = Nodes[a].Get();
      UnlockNode* later = Nodes[b].Get();
      if (!earlier || !later) continue;
      if (Contains(earlier->Requirements, later->Key)) {
        AddParentOnce(earlier, later);
      } else if (Contains(later->Requirements, earlier->Key)) {
        AddParentOnce(later, earlier);
      }
    }
  }
}

void UnlockTreeScreen::NavigateBack() {
  ScreenBase::NavigateBack();
  if (QueryOpenMenuBackEvent.Raise(this) || Steps.Num() > 0) return;
  ScreenManager* manager = GetScreenManager();
  if (!manager) return;
  if (IsOpenMenu()) {
    manager->ToggleMenuKeyD();
  } else {
    manager->NavigateTo(GetClass());
  }
}

void UnlockTreeScreen::OnShown() {
  RefreshNodes();
  ScreenBase::OnShown();
  if (UnlockNode* first = FindNodeByKey(11)) {
    SelectNode(first);
    PropagateState(first, 0);
  }
  for (const WeakObjectPtr<WidgetVariantK>& connector : Connectors)
    if (WidgetVariantK* placed = connector.Get()) placed->UpdatePlacement();
  RefreshConnectorLights();
}

UnlockNode* UnlockTreeScreen::FindNodeByKey(uint8_t key) const {
  for (const WeakObjectPtr<UnlockNode>& weak : Nodes)
    if (UnlockNode* node = weak.Get(); node && node->Key == key) return node;
  return nullptr;
}

bool UnlockTreeScreen::IsKeyElevenOwned() const {
  const UnlockNode* node = FindNodeByKey(11);
  return node && node->State == UnlockNode::kOwned;
}

UnlockNode* UnlockTreeScreen::NearestNodeInDirection(UnlockNode* from, WidgetVector2 direction) const {
  if (!from) return nullptr;
  const WidgetVector2 origin = from->GetAbsoluteCentre();
  UnlockNode* best = nullptr;
  float bestDistance = kMaximumDistance;
  for (const WeakObjectPtr<UnlockNode>& weak : Nodes) {
    UnlockNode* node = weak.Get();
    if (!node || node == from) continue;
    const WidgetVector2 centre = node->GetAbsoluteCentre();
    const float dx = centre.X - origin.X, dy = centre.Y - origin.Y;
    const float squared = dx * dx + dy * dy;
    const float distance = std::sqrt(squared);
    const float ux = squared < kEpsilon ? 0.0f : dx / distance;
    const float uy = squared < kEpsilon ? 0.0f : dy / distance;
    if (ux * direction.X + uy * direction.Y <= kDirectionThreshold) continue;
    // Strictly nearer only: an equally near later node keeps the earlier one.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = node;
    }
  }
  return best;
}

void UnlockTreeScreen::BuildConnectors() {
  if (!ConnectorClass || !ClassDerivesFrom(ConnectorClass, WidgetVariantK::StaticClass())) return;
  if (!ConnectorPanel.Get()) ConnectorPanel = CastObject<Panel>(FindChildByName(NameValue(kConnectorPanelName)));
  for (const WeakObjectPtr<UnlockNode>& weak : Nodes) {
    UnlockNode* node = weak.Get();
    if (!node) continue;
    for (const WeakObjectPtr<UnlockNode>& parent : node->Parents) {
      auto* connector = CastObject<WidgetVariantK>(CreateWidgetOfClass(ConnectorClass, 0, this, GetOwningPlayer()));
      if (!connector) continue;
      connector->ParentEnd = parent.Get();
      connector->ChildEnd = node;
      Connectors.Add(connector);
      if (Panel* panel = ConnectorPanel.Get()) panel->AddChild(connector);
    }
  }
}

void UnlockTreeScreen::RefreshNodes() {
  GameStateManager* state = GetGameStateManager(this);
  if (GameSaveData* data = state ? state->GetSaveData() : nullptr) AvailablePoints = data->GetOptions()->ProgressLevel;
  PointsEvent.Raise(this, AvailablePoints);
  for (const WeakObjectPtr<UnlockNode>& weak : Nodes)
    if (UnlockNode* node = weak.Get()) node->SetState(node->StateFromSave(), 0);
}

void UnlockTreeScreen::MoveSelection(UnlockNode* from, int32_t x, int32_t y) {
  UnlockNode* target = NearestNodeInDirection(from, {static_cast<float>(x), static_cast<float>(y)});
  if (target && target != from) SelectNode(target);
}

void UnlockTreeScreen::SelectNode(UnlockNode* node) {
  if (node == SelectedNode.Get()) return;
  if (UnlockNode* old = SelectedNode.Get()) old->SetSelected(0, 0);
  if (node) node->SetSelected(1, 1);
  SelectedNode = node;
  SelectionEvent.Raise(this, node);
  if (Steps.Num() > 0) Advance();
}

bool UnlockTreeScreen::HasSelectedNode() const { return SelectedNode.Get() != nullptr; }

bool UnlockTreeScreen::HasOwnedNodeBeyondStart() const {
  for (const WeakObjectPtr<UnlockNode>& weak : Nodes)
    if (const UnlockNode* node = weak.Get(); node && node->Key != 11 && node->State == UnlockNode::kOwned) return true;
  return false;
}

void UnlockTreeScreen::RegisterNamedHandlerPair() {
  Steps.Empty();
  UnlockTreeStep& first = Steps[Steps.Emplace()];
  first.Name = WideText(kFirstStepName);
  BindWeakMember(first.Condition, this, &UnlockTreeScreen::HasSelectedNode);
  UnlockTreeStep& second = Steps[Steps.Emplace()];
  second.Name = WideText(kSecondStepName);
  BindWeakMember(second.Condition, this, &UnlockTreeScreen::HasOwnedNodeBeyondStart);
  if (CurrentStep != 0) {
    CurrentStep = 0;
    StepChangedEvent.Raise(this, CurrentStep);
  }
}

bool UnlockTreeScreen::Advance() {
  bool answer = false;
  for (int32_t i = 0; i < Steps.Num(); ++i) {
    const auto* condition = Steps[i].Condition.GetInstance();
    answer = condition && condition->CanExecute() && condition->Execute();
    if (!answer) {
      if (CurrentStep != i) {
        CurrentStep = i;
        StepChangedEvent.Raise(this, CurrentStep);
      }
      return false;
    }
  }
  if (Steps.Num() == 0) return false;
  GameScriptLibrary::AddNameToTrackSet(this, NameValue(kStepsDoneName));
  Steps.Empty();
  ScreenManager* manager = GetScreenManager();
  return manager && manager->ToggleMenuKeyD();
}

int32_t UnlockTreeScreen::PropagateState(UnlockNode* node, uint8_t keepGliding) {
  if (!node) return 0;
  int32_t change = 0;
  if (node->Parents.Num() > 0 && !node->IsOwnedInSave()) {
    const uint8_t state = node->StateFromParents();
    if (state != node->State) change = node->SetState(state, keepGliding);
  }
  for (const WeakObjectPtr<UnlockNode>& weak : Nodes) {
    UnlockNode* child = weak.Get();
    if (!child) continue;
    for (const WeakObjectPtr<UnlockNode>& parent : child->Parents) {
      if (parent.Get() != node) continue;
      change += PropagateState(child, keepGliding);
      break;
    }
  }
  return change;
}

void UnlockTreeScreen::RefreshConnectorLights() {
  for (const WeakObjectPtr<WidgetVariantK>& weak : Connectors) {
    WidgetVariantK* connector = weak.Get();
    if (!connector) continue;
    const UnlockNode* parent = connector->ParentEnd.Get();
    connector->Lit = parent && parent->State == UnlockNode::kOwned ? 1.0f : 0.0f;
  }
}

GW_DESCRIBE_CLASS(UnlockTreeScreen, d) {
  d.Member("ConnectorClass", &UnlockTreeScreen::ConnectorClass)
      .Member("Nodes", &UnlockTreeScreen::Nodes)
      .Member("Connectors", &UnlockTreeScreen::Connectors)
      .Member("SelectedNode", &UnlockTreeScreen::SelectedNode)
      .Member("AvailablePoints", &UnlockTreeScreen::AvailablePoints)
      .Member("PlacementDelay", &UnlockTreeScreen::PlacementDelay)
      .Member("RefreshCountdown", &UnlockTreeScreen::RefreshCountdown);
  d.Event(UnlockTreeScreen::PointsEvent).Event(UnlockTreeScreen::SelectionEvent).Event(UnlockTreeScreen::StepChangedEvent);
  d.Function("FindNodeByKey", &UnlockTreeScreen::FindNodeByKey, {"Key"})
      .Function("MoveSelection", &UnlockTreeScreen::MoveSelection, {"From", "X", "Y"})
      .Function("RegisterNamedHandlerPair", &UnlockTreeScreen::RegisterNamedHandlerPair)
      .Function("Advance", &UnlockTreeScreen::Advance);
}
