/*
 * Runs the unlock tree: links the nodes by the keys they require, tracks the selection and the
 * unspent points, and holds choices as node states until they are committed. Linking must come
 * before the connectors are built, since one is made for each parent link. Activating a node
 * changes its state, lets the nodes below it settle and applies the summed point change; Commit
 * then writes flags and points to the save data, and a refresh before that discards the choices. A
 * separate list of guided steps is checked on each tick and selection, and toggles the menu once
 * all are met.
 */
#include "game/screens/UnlockTreeScreen.h"
#include "game/framework/NamedChildren.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "game/library/GameScriptLibrary.h"
#include "game/screens/ScreenManager.h"
#include "game/central/CentralAccess.h"
#include "game/state/SaveFlagTable.h"
#include "game/screens/KeyedMeterStore.h"
#include "runtime/world/World.h"
#include "game/framework/MessageMenu.h"
#include "game/screens/UnlockNode.h"
#include "game/screens/WidgetVariantK.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/reflect/Describe.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/Panel.h"

static bool Contains(const DynamicArray<uint8_t>& keys, uint8_t key) {
  for (const uint8_t held : keys)
    if (held == key) return true;
  return false;
}

static void AddParentOnce(UnlockNode* node, UnlockNode* parent) {
  // Lets the linking run again on the same nodes: the node list is emptied there, but each node
  // keeps its Parents.
  for (const WeakObjectPtr<UnlockNode>& held : node->Parents)
    if (held.Get() == parent) return;
  node->Parents.Add(parent);
}

void UnlockTreeScreen::BaseInitialize() {
  ScreenBase::BaseInitialize();
  CollectAndLinkNodes();
  RefreshNodes();
  BuildConnectors();
  AddWeakMember(GameScriptLibrary::TrackNameAddedEvent(), this, &UnlockTreeScreen::OnGlobalEvent);
}

void UnlockTreeScreen::OnGlobalEvent(NameValue name) {
  (void)name;
  // Each new name restarts the delay, so a burst of names leads to one placement update after the
  // last of them.
  RefreshCountdown = kGlobalRefreshSeconds;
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
      // The requiring node may come before or after its parent in the widget tree, so both
      // directions are tried. If two nodes require each other, only the first test counts and the
      // later one becomes the parent.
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
  // Back stops here, with nothing committed, when a listener takes it or while guided steps are
  // still open.
  if (QueryOpenMenuBackEvent.Raise(this) || Steps.Num() > 0) return;
  ScreenManager* manager = GetScreenManager();
  if (!manager) return;
  // Commit broadcasts to listeners, which may end the manager, so it is checked again before use.
  const WeakObjectPtr<ScreenManager> keep(manager);
  Commit();
  if (!keep) return;
  if (IsOpenMenu()) {
    manager->ToggleMenuKeyD();
  } else {
    manager->NavigateTo(GetClass());
  }
}

void UnlockTreeScreen::OnShown() {
  // Rereads points and states from the save, which drops choices left uncommitted from an earlier
  // showing.
  RefreshNodes();
  ScreenBase::OnShown();
  if (UnlockNode* first = FindNodeByKey(11)) {
    SelectNode(first);
    // The answer can be ignored: after the refresh no node is owned without its save flag, so
    // there is no point to give back.
    PropagateState(first, 0);
  }
  for (const WeakObjectPtr<WidgetVariantK>& connector : Connectors)
    if (WidgetVariantK* placed = connector.Get()) placed->UpdatePlacement();
  // Done last, because the lights read the parents' settled states.
  RefreshConnectorLights();
}

UnlockNode* UnlockTreeScreen::FindNodeByKey(uint8_t key) const {
  // If two nodes share a key, the first in the list is found.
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
  // Doubles as the reach limit: a node at this distance or farther is never picked.
  float bestDistance = kMaximumDistance;
  for (const WeakObjectPtr<UnlockNode>& weak : Nodes) {
    UnlockNode* node = weak.Get();
    if (!node || node == from) continue;
    const WidgetVector2 centre = node->GetAbsoluteCentre();
    const float dx = centre.X - origin.X, dy = centre.Y - origin.Y;
    const float squared = dx * dx + dy * dy;
    const float distance = std::sqrt(squared);
    // Nodes with the same centre would divide zero by zero; they get a zero direction instead.
    const float ux = squared < kEpsilon ? 0.0f : dx / distance;
    const float uy = squared < kEpsilon ? 0.0f : dy / distance;
    // The product measures how well the node lies along the direction. An offset of (30, 40) has
    // length 50 and unit vector (0.6, 0.8), so it scores 0.6 for (1, 0) and 0.8 for (0, 1). The
    // direction is not normalised, so a longer one raises each score.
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
  // Without a fitting class the tree works with no connectors. The list is added to and not
  // emptied, so this is meant to run once for a set of nodes.
  if (!ConnectorClass || !ClassDerivesFrom(ConnectorClass, WidgetVariantK::StaticClass())) return;
  CachedNamedChild(this, ConnectorPanel, kConnectorPanelName);
  for (const WeakObjectPtr<UnlockNode>& weak : Nodes) {
    UnlockNode* node = weak.Get();
    if (!node) continue;
    // A node with two parents gets two connectors.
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
  // Without save data the points keep their old value, while every node below becomes locked.
  if (GameSaveData* data = state ? state->GetSaveData() : nullptr) AvailablePoints = data->GetOptions()->ProgressLevel;
  // Raised before the nodes are refreshed, so a listener still sees their former states.
  PointsEvent.Raise(this, AvailablePoints);
  for (const WeakObjectPtr<UnlockNode>& weak : Nodes)
    if (UnlockNode* node = weak.Get()) node->SetState(node->StateFromSave(), 0);
}

void UnlockTreeScreen::MoveSelection(UnlockNode* from, int32_t x, int32_t y) {
  // A null start gives no target, so the selection stays where it is.
  UnlockNode* target = NearestNodeInDirection(from, {static_cast<float>(x), static_cast<float>(y)});
  if (target && target != from) SelectNode(target);
}

void UnlockTreeScreen::SelectNode(UnlockNode* node) {
  // Selecting the same node again raises nothing, as when a node already selected by hovering is
  // pressed.
  if (node == SelectedNode.Get()) return;
  if (UnlockNode* old = SelectedNode.Get()) old->SetSelected(0, 0);
  if (node) node->SetSelected(1, 1);
  // Stored after both nodes were told: their listeners still find the former node in SelectedNode,
  // while this screen's own listeners find the new one.
  SelectedNode = node;
  SelectionEvent.Raise(this, node);
  // Last, because completing the guided steps toggles the menu.
  if (Steps.Num() > 0) Advance();
}

bool UnlockTreeScreen::HasSelectedNode() const { return SelectedNode.Get() != nullptr; }

bool UnlockTreeScreen::HasOwnedNodeBeyondStart() const {
  // Reads live states, so a choice counts before it is committed. The node with key 11 does not
  // count.
  for (const WeakObjectPtr<UnlockNode>& weak : Nodes)
    if (const UnlockNode* node = weak.Get(); node && node->Key != 11 && node->State == UnlockNode::kOwned) return true;
  return false;
}

void UnlockTreeScreen::RegisterNamedHandlerPair() {
  // Starting from an empty list lets a repeated call begin the steps afresh.
  Steps.Empty();
  UnlockTreeStep& first = Steps[Steps.Emplace()];
  first.Name = WideText(kFirstStepName);
  BindWeakMember(first.Condition, this, &UnlockTreeScreen::HasSelectedNode);
  // Adding an element may move the array's storage, so the reference to the first step must not be
  // used after this line.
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
  // All conditions are tested from the start on each call, so the current step can also go back.
  // With a node selected but none bought, step 0 passes and step 1 fails, which makes 1 the
  // current step; losing the selection returns it to 0.
  for (int32_t i = 0; i < Steps.Num(); ++i) {
    const auto* condition = Steps[i].Condition.GetInstance();
    // A condition that is unbound or whose object has gone counts as not met.
    answer = condition && condition->CanExecute() && condition->Execute();
    if (!answer) {
      if (CurrentStep != i) {
        CurrentStep = i;
        StepChangedEvent.Raise(this, CurrentStep);
      }
      return false;
    }
  }
  // An empty list passes the loop without a failure; without this test every tick would toggle the
  // menu.
  if (Steps.Num() == 0) return false;
  GameScriptLibrary::AddNameToTrackSet(this, NameValue(kStepsDoneName));
  // Emptied before the toggle, so the steps finish once and no longer hold up NavigateBack.
  Steps.Empty();
  ScreenManager* manager = GetScreenManager();
  return manager && manager->ToggleMenuKeyD();
}

int32_t UnlockTreeScreen::PropagateState(UnlockNode* node, uint8_t keepGliding) {
  if (!node) return 0;
  // Walking every path from the node (as a plain recursion would) costs exponential time where
  // nodes share descendants. During one propagation a node never regains ownership, so a node's
  // state settles by its parents' final states: each node that hangs from this one is evaluated
  // once, after all of its parents that hang from it too. The states and the point sum come out
  // as those of the walk over every path.
  std::unordered_map<const UnlockNode*, std::vector<UnlockNode*>> children;
  // Nodes know only their parents, so the links are turned round here to walk downward.
  for (const WeakObjectPtr<UnlockNode>& weak : Nodes) {
    UnlockNode* child = weak.Get();
    if (!child) continue;
    for (const WeakObjectPtr<UnlockNode>& parent : child->Parents)
      if (const UnlockNode* p = parent.Get()) {
        std::vector<UnlockNode*>& list = children[p];
        // A parent listed twice by one child would add that child twice in a row, so looking at
        // the last entry is enough to keep it single. A double entry would upset the counts below.
        if (list.empty() || list.back() != child) list.push_back(child);
      }
  }
  std::vector<UnlockNode*> reached{node};
  std::unordered_map<const UnlockNode*, int32_t> waiting{{node, 0}};
  // The list grows during the walk, hence the index instead of an iterator. If A is parent of B
  // and C, and both are parents of D, D is reached once but waits for 2.
  for (size_t at = 0; at < reached.size(); ++at) {
    auto found = children.find(reached[at]);
    if (found == children.end()) continue;
    for (UnlockNode* child : found->second) {
      auto [entry, added] = waiting.try_emplace(child, 0);
      if (added) reached.push_back(child);
      // The start node waits for nobody, even if a loop of parents leads back to it.
      if (child != node) ++entry->second;  // one more parent to settle first
    }
  }
  int32_t change = 0;
  const auto evaluate = [&](UnlockNode* n) {
    // Nodes without parents keep their state, and so do those owned in the save, which propagation
    // must not take back.
    if (n->Parents.Num() > 0 && !n->IsOwnedInSave()) {
      const uint8_t state = n->StateFromParents();
      // StateFromParents never grants ownership, so the sum only grows: each owned node that loses
      // a required parent adds 1.
      if (state != n->State) change += n->SetState(state, keepGliding);
    }
  };
  std::vector<UnlockNode*> ready{node};
  // Three nodes that each require the next form a loop, and some of their counts may never reach
  // 0. This set tells the closing pass which nodes are still to be evaluated.
  std::unordered_set<const UnlockNode*> done;
  while (!ready.empty()) {
    UnlockNode* next = ready.back();
    ready.pop_back();
    if (!done.insert(next).second) continue;
    evaluate(next);
    auto found = children.find(next);
    if (found == children.end()) continue;
    // Reversed so that siblings are evaluated in list order.
    for (auto it = found->second.rbegin(); it != found->second.rend(); ++it)
      if (*it != node && --waiting[*it] == 0) ready.push_back(*it);
  }
  // Nodes on a loop of parents never become ready: each is evaluated once, in the order reached.
  for (UnlockNode* n : reached)
    if (!done.count(n)) evaluate(n);
  return change;
}

void UnlockTreeScreen::RefreshConnectorLights() {
  for (const WeakObjectPtr<WidgetVariantK>& weak : Connectors) {
    WidgetVariantK* connector = weak.Get();
    if (!connector) continue;
    const UnlockNode* parent = connector->ParentEnd.Get();
    // Only the parent's state matters: a link out of an owned node is lit whether or not its child
    // is owned. A parent that has gone leaves it dark.
    connector->Lit = parent && parent->State == UnlockNode::kOwned ? 1.0f : 0.0f;
    // The connector glides its material toward the new light (our link: nothing else sets it).
    connector->GlideTarget = connector->Lit;
  }
}

void UnlockTreeScreen::Commit() {
  GameStateManager* state = GetGameStateManager(this);
  GameSaveData* data = state ? state->GetSaveData() : nullptr;
  if (!data) return;
  SaveFlagTable& flags = data->GetOptions()->Flags;
  // Unowned nodes are written as false. Once written, an owned node passes IsOwnedInSave, so
  // ActivateNode no longer lets it be given back.
  for (const WeakObjectPtr<UnlockNode>& weak : Nodes)
    if (const UnlockNode* node = weak.Get()) AddSaveFlagValue(flags, node->Key, node->State == UnlockNode::kOwned);
  // The saved field has 16 bits. The clamp stores 70000 as 65535, where the bare cast would wrap
  // it to 4464, and a negative value becomes 0.
  data->GetOptions()->ProgressLevel = static_cast<uint16_t>(std::clamp(AvailablePoints, 0, 0xffff));
  state->RequestSave(true);
  if (KeyedMeterStore* meters = GetHubMeterStore(GetWorldHub(this)))
    meters->SetValue(WorldMeterStore::FixedMeterName(kUnlockedMeterNumber), static_cast<float>(CountSetSaveFlags(this)));
  if (ScreenManager* manager = GetScreenManager()) BroadcastNamedBindings(manager->ScriptEventB, nullptr);
}

void UnlockTreeScreen::ActivateNode(UnlockNode* node) {
  if (!node) return;
  // Listeners of the next event may end this screen, so no member is touched after it without this
  // check.
  const WeakObjectPtr<UnlockTreeScreen> self(this);
  NodeChosenEvent.Raise(this, node);
  if (!self) return;
  if (!node->IsOwnedInSave()) {
    uint8_t target = node->State;
    if (node->State == UnlockNode::kLocked) return;
    // With no points left the target stays equal to the state and nothing changes.
    if (node->State == UnlockNode::kAvailable && AvailablePoints > 0) target = UnlockNode::kOwned;
    if (node->State == UnlockNode::kOwned) target = UnlockNode::kAvailable;
    if (target != node->State) {
      // The node changes first because its children read its new state. With 2 points, buying
      // gives -1 and leaves 1; giving back a node on which two bought ones depend gives 1 + 2 and
      // leaves 5.
      int32_t change = node->SetState(target, 1);
      change += PropagateState(node, 1);
      const int32_t points = AvailablePoints + change;
      // Points are announced once, after the whole sum, so listeners see no values in between.
      if (points != AvailablePoints) {
        AvailablePoints = points;
        PointsEvent.Raise(this, AvailablePoints);
      }
    }
  }
  RefreshConnectorLights();
}

void UnlockTreeScreen::ConfirmStep() {
  ScreenBase::ConfirmStep();
  if (ScreenManager* manager = GetScreenManager())
    if (const MessageMenu* message = manager->MessageScreen.Get()) {
      const World* world = GetWorld();
      // A confirm too soon after the message screen's time stamp is ignored and activates no node.
      if (world && world->GetTimeSeconds() - message->TimeStamp < kMessageGuardSeconds) return;
    }
  UnlockNode* node = SelectedNode.Get();
  if (!node) return;
  ActivateNode(node);
  // Activation runs listeners that may change the selection or end the node, so its centre is read
  // only if it is still selected.
  if (SelectedNode.Get() == node) NodeConfirmedAtEvent.Raise(this, node->GetAbsoluteCentre());
}

// A running delay drops by the frame's time; true on the frame it runs out.
static bool RunsOut(float& delay, float deltaSeconds) {
  // A delay of 0 or less is idle, so the end is reported once: 0.05 with frames of 0.02 runs out
  // on the third frame, and later calls answer false.
  if (!(delay > 0.0f)) return false;
  delay -= deltaSeconds;
  return delay <= 0.0f;
}

void UnlockTreeScreen::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  ScreenBase::Tick(geometry, deltaSeconds);
  // Counted down outside the condition below; inside it, a refresh that ran out first would skip
  // this delay for that frame.
  const bool placementDue = RunsOut(PlacementDelay, deltaSeconds);
  if (RunsOut(RefreshCountdown, deltaSeconds) || placementDue)
    for (const WeakObjectPtr<WidgetVariantK>& connector : Connectors)
      if (WidgetVariantK* placed = connector.Get()) placed->UpdatePlacement();
  // Checked each frame because a node can become owned without any change of selection.
  Advance();
}

void UnlockTreeScreen::MoveSelectionFromSelected(WidgetVector2 direction) {
  UnlockNode* from = SelectedNode.Get();
  UnlockNode* target = NearestNodeInDirection(from, direction);
  if (target && target != from) SelectNode(target);
}

void UnlockTreeScreen::OnSecondaryNegative(bool released) {
  // The base handler may end this screen, so the selection moves only if it is still there. The
  // other three direction handlers do the same.
  const WeakObjectPtr<UnlockTreeScreen> self(this);
  ScreenBase::OnSecondaryNegative(released);
  // Only the press moves, so press and release together make one move. Here the target is a node
  // whose centre has a larger Y, in the absolute space of GetAbsoluteCentre.
  if (self && !released) MoveSelectionFromSelected({0.0f, 1.0f});
}

void UnlockTreeScreen::OnSecondaryPositive(bool released) {
  const WeakObjectPtr<UnlockTreeScreen> self(this);
  ScreenBase::OnSecondaryPositive(released);
  if (self && !released) MoveSelectionFromSelected({0.0f, -1.0f});
}

void UnlockTreeScreen::OnPrimaryNegative(bool released) {
  const WeakObjectPtr<UnlockTreeScreen> self(this);
  ScreenBase::OnPrimaryNegative(released);
  if (self && !released) MoveSelectionFromSelected({-1.0f, 0.0f});
}

void UnlockTreeScreen::OnPrimaryPositive(bool released) {
  const WeakObjectPtr<UnlockTreeScreen> self(this);
  ScreenBase::OnPrimaryPositive(released);
  if (self && !released) MoveSelectionFromSelected({1.0f, 0.0f});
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
      .Function("ActivateNode", &UnlockTreeScreen::ActivateNode, {"Node"})
      .Function("Commit", &UnlockTreeScreen::Commit)
      .Function("RegisterNamedHandlerPair", &UnlockTreeScreen::RegisterNamedHandlerPair)
      .Function("Advance", &UnlockTreeScreen::Advance);
  d.Event(UnlockTreeScreen::NodeChosenEvent).Event(UnlockTreeScreen::NodeConfirmedAtEvent);
}
