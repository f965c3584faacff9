#pragma once
// UnlockTreeScreen: the screen of the unlock tree. Its construction collects the UnlockNodes of
// its tree, links each node to the nodes it requires (one way per pair), refreshes every node and
// the available points from the save data and draws a connector from every node to each parent.
// It finds nodes by key and by stick direction, keeps one selected node and propagates a state
// change down the tree, counting the points it moves. While its step list is not empty it claims
// the back action as the open menu.
#include <cstdint>

#include "core/DelegateBinding.h"
#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "game/screens/ScreenBase.h"
#include "runtime/reflect/ScriptEvent.h"

class Panel;
class UnlockNode;
class WidgetVariantK;
struct ClassRecord;

// One step the player is led through on the screen: a name and the check that it is done.
struct UnlockTreeStep {
  WideText Name;
  DelegateBinding<bool()> Condition;
};

class UnlockTreeScreen : public ScreenBase {
  GW_CLASS(UnlockTreeScreen, ScreenBase)

 public:
  static inline const ScriptEvent<void(int32_t)> PointsEvent{"PointsEvent", {"Points"}};
  static inline const ScriptEvent<void(UnlockNode*)> SelectionEvent{"SelectionEvent", {"Node"}};
  static inline const ScriptEvent<void(UnlockNode*)> NodeChosenEvent{"NodeChosenEvent", {"Node"}};
  static inline const ScriptEvent<void(WidgetVector2)> NodeConfirmedAtEvent{"NodeConfirmedAtEvent", {"Position"}};
  // A message shown less than this long ago still swallows a confirm (so the key that answered
  // it does not buy a node as well).
  static constexpr float kMessageGuardSeconds = 1.0f;

  // The connector panel's child name, the direction test and the farthest neighbour (our
  // choices: within about 60 degrees of the stick, at most a screen's width away).
  static constexpr const char* kConnectorPanelName = "ConnectorPanel";
  static constexpr float kDirectionThreshold = 0.5f;
  static constexpr float kMaximumDistance = 2000.0f;
  static constexpr float kEpsilon = 1e-4f;

  // The construction step (see the file comment), after the screen's own; last the screen
  // listens to the process-wide list of names added to the track set (OnGlobalEvent).
  void BaseInitialize() override;
  // A name joined the track set (an unlock anywhere, this tree's own steps included): the
  // connectors are placed again kGlobalRefreshSeconds later. The name itself is not read.
  void OnGlobalEvent(NameValue name);
  static constexpr float kGlobalRefreshSeconds = 0.2f;
  // After the base step: with no question to ask and no steps left, the screen leaves: menu key
  // D when it is the open menu, else a navigation to its own class.
  void NavigateBack() override;
  // The completion of a show: the nodes refreshed first; after the base step the key-11 node
  // (when there is one) selected and its change propagated, every connector placed between its
  // nodes and lit by its parent end.
  void OnShown() override;

  UnlockNode* FindNodeByKey(uint8_t key) const;
  bool IsKeyElevenOwned() const;
  // The nearest node, below the maximum distance, whose direction from the node lies within the
  // threshold of the direction; null for a null node or when there is none.
  UnlockNode* NearestNodeInDirection(UnlockNode* from, WidgetVector2 direction) const;
  void BuildConnectors();
  // The available points (the saved options' number) and every node's state from the save data.
  void RefreshNodes();
  void MoveSelection(UnlockNode* from, int32_t x, int32_t y);
  void SelectNode(UnlockNode* node);
  // Re-evaluates the node from its parents (unless it is owned in the save) and then every node
  // that hangs from it; answers the sum of the point changes.
  int32_t PropagateState(UnlockNode* node, uint8_t keepGliding);
  void RefreshConnectorLights();
  // The screen's restore step: the nodes, then the connector lights.
  void RefreshAll() {
    RefreshNodes();
    RefreshConnectorLights();
  }
  void RestoreStep() override { RefreshAll(); }
  // Buys an available node (with points to spend) or gives back one owned but not yet saved,
  // propagating the change and the points; a locked node does nothing, not even the lights.
  void ActivateNode(UnlockNode* node);
  // Writes the tree to the save data: a flag per node (set for an owned node), the points left as
  // the saved options' number, a save, the unlocked-count meter and the manager's second event
  // list. The tree commits when it is left by the back step (so what was bought is kept).
  void Commit();
  // The meter that counts the saved flags (our choice of the fixed meter names).
  static constexpr int32_t kUnlockedMeterNumber = 9;
  // The base step, then the selected node activated, unless a message screen is fresh.
  void ConfirmStep() override;
  // After the base: each of the two delays (PlacementDelay, RefreshCountdown) counts down and, on
  // the frame it runs out, every connector is placed again; then the step check runs.
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;
  // The screen's step, then (pressed only) the selection moves to the nearest node that way:
  // second axis negative down (0, 1), positive up (0, -1); first axis left (-1, 0), right (1, 0).
  void OnSecondaryNegative(bool released) override;
  void OnSecondaryPositive(bool released) override;
  void OnPrimaryNegative(bool released) override;
  void OnPrimaryPositive(bool released) override;

  // The guided steps: the step list holds two steps (select a node, then own one besides the
  // key-11 start node); Advance stops at the first step not done yet. When both are done the
  // tree notes it in the track set and leaves through menu key D.
  static inline const ScriptEvent<void(int32_t)> StepChangedEvent{"StepChangedEvent", {"Step"}};
  static constexpr const char16_t* kFirstStepName = u"UnlockStepSelectNode";   // 20 characters; our names
  static constexpr const char16_t* kSecondStepName = u"UnlockStepOwnANode";
  static constexpr const char* kStepsDoneName = "UnlockTreeStepsDone";
  void RegisterNamedHandlerPair();
  bool Advance();
  bool HasSelectedNode() const;
  bool HasOwnedNodeBeyondStart() const;

  ClassRecord* ConnectorClass = nullptr;  // must derive from WidgetVariantK
  DynamicArray<WeakObjectPtr<UnlockNode>> Nodes;
  DynamicArray<WeakObjectPtr<WidgetVariantK>> Connectors;
  WeakObjectPtr<Panel> ConnectorPanel;
  WeakObjectPtr<UnlockNode> SelectedNode;
  int32_t AvailablePoints = 5;
  DynamicArray<UnlockTreeStep> Steps;
  int32_t CurrentStep = -1;
  float PlacementDelay = 0.0f;
  float RefreshCountdown = 0.0f;

 private:
  void CollectAndLinkNodes();
  void MoveSelectionFromSelected(WidgetVector2 direction);
};
