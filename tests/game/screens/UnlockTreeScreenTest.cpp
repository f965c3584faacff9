// The unlock tree: node states from the save data and from the parents with their point
// changes, the screen's construction (nodes collected and linked one way, connectors built),
// the search by direction, propagation down the tree, and the open tree's claim on back.
#include <gtest/gtest.h>

#include "game/central/WorldHub.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/UnlockNode.h"
#include "game/screens/UnlockTreeScreen.h"
#include "game/screens/WidgetVariantK.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/ui/CanvasPanel.h"
#include "tests/game/screens/ScreenManagerFixture.h"

namespace {

class UnlockTreeScreenTest : public ScreenManagerFixture {
 protected:
  template <class T>
  T* Make() {
    return CastObject<T>(manager->MakeWidgetInOwnersWorld(T::StaticClass()));
  }
  SaveFlagTable& Flags() { return hub->GetGameStateManager()->GetSaveData()->GetOptions()->Flags; }
  UnlockNode* Node(uint8_t key, std::initializer_list<uint8_t> requirements = {}) {
    auto* node = Make<UnlockNode>();
    node->Key = key;
    for (uint8_t r : requirements) node->Requirements.Add(r);
    return node;
  }
  // A tree screen whose canvas holds the nodes, built again so its construction sees them.
  UnlockTreeScreen* Tree(std::initializer_list<UnlockNode*> nodes, bool connectors = true) {
    auto* screen = Make<UnlockTreeScreen>();
    auto* canvas = Make<CanvasPanel>();
    for (UnlockNode* node : nodes) canvas->AddChild(node);
    auto* panel = CreateObject<CanvasPanel>(canvas, NameValue(UnlockTreeScreen::kConnectorPanelName));
    canvas->AddChild(panel);
    screen->SetRootWidget(canvas);
    if (connectors) screen->ConnectorClass = WidgetVariantK::StaticClass();
    screen->BaseInitialize();
    return screen;
  }
};

TEST_F(UnlockTreeScreenTest, StateFromSaveOwnsFlaggedKeysAndNeedsEveryRequirement) {
  struct Case {
    std::initializer_list<uint8_t> requirements;
    bool blocked;
    bool ownKeyFlagged;
    uint8_t expected;
  };
  Flags().FindOrAdd(1) = true;
  Flags().FindOrAdd(2) = false;
  const Case cases[] = {
      {{3}, false, true, UnlockNode::kOwned},    // owned although its requirement is missing
      {{}, false, false, UnlockNode::kAvailable},
      {{}, true, false, UnlockNode::kLocked},
      {{1}, false, false, UnlockNode::kAvailable},
      {{1, 2}, false, false, UnlockNode::kLocked},  // key 2 present with its flag clear
      {{1, 9}, false, false, UnlockNode::kLocked},  // key 9 missing
  };
  for (const Case& c : cases) {
    UnlockNode* node = Node(c.ownKeyFlagged ? 1 : 20, c.requirements);
    node->Blocked = c.blocked;
    EXPECT_EQ(node->StateFromSave(), c.expected);
  }
}

TEST_F(UnlockTreeScreenTest, SetStateAnswersThePointsItMovesAndSetsTheMaterialTargets) {
  UnlockNode* node = Node(4);
  struct Case {
    uint8_t from, to;
    int32_t points;
  };
  for (const Case c : {Case{1, 2, -1}, Case{2, 0, 1}, Case{2, 1, 1}, Case{0, 1, 0}, Case{0, 2, 0}, Case{2, 2, 0}}) {
    node->State = c.from;
    EXPECT_EQ(node->SetState(c.to, 0), c.points) << int(c.from) << " -> " << int(c.to);
    EXPECT_EQ(node->State, c.to);
  }
  const UnlockGlideRecord locked = node->ParameterTarget(node->FirstParameter, 0, 1);
  const UnlockGlideRecord owned = node->ParameterTarget(node->SecondParameter, 2, 0);
  EXPECT_EQ(locked.Target, 1.0f);
  EXPECT_EQ(locked.Rate, UnlockNode::kFastRate);
  EXPECT_EQ(owned.Target, 1.0f);
  EXPECT_EQ(owned.Rate, UnlockNode::kSlowRate);
  EXPECT_EQ(node->ParameterTarget(node->SecondParameter, 1, 0).Target, 0.0f);
}

TEST_F(UnlockTreeScreenTest, ConstructionLinksEachPairOneWayAndDrawsAConnectorPerParent) {
  UnlockNode* root = Node(1);
  UnlockNode* a = Node(2, {1});
  UnlockNode* b = Node(3, {1});
  UnlockNode* c = Node(4, {1, 2, 3});
  UnlockNode* x = Node(5, {6});
  UnlockNode* y = Node(6, {5});  // the two require each other: only the later hangs from the earlier
  Flags().FindOrAdd(1) = true;
  hub->GetGameStateManager()->GetSaveData()->GetOptions()->ProgressLevel = 7;
  UnlockTreeScreen* screen = Tree({root, a, b, c, x, y});
  ASSERT_EQ(screen->Nodes.Num(), 6);
  EXPECT_EQ(c->Parents.Num(), 3);
  EXPECT_EQ(root->Parents.Num(), 0);
  EXPECT_EQ(x->Parents.Num(), 1);
  EXPECT_EQ(y->Parents.Num(), 0);
  EXPECT_EQ(screen->Connectors.Num(), 1 + 1 + 3 + 1);
  EXPECT_EQ(screen->AvailablePoints, 7);
  EXPECT_EQ(root->State, UnlockNode::kOwned);
  EXPECT_EQ(a->State, UnlockNode::kAvailable);
  EXPECT_EQ(c->State, UnlockNode::kLocked);
  screen->RefreshConnectorLights();
  int32_t lit = 0;
  for (const auto& connector : screen->Connectors) lit += connector->Lit == 1.0f ? 1 : 0;
  EXPECT_EQ(lit, 3) << "the connectors from the owned root";
  EXPECT_EQ(screen->FindNodeByKey(3), b);
  EXPECT_EQ(screen->FindNodeByKey(99), nullptr);
  EXPECT_FALSE(screen->IsKeyElevenOwned());

  UnlockTreeScreen* plain = Tree({Node(1), Node(2, {1})}, false);
  EXPECT_EQ(plain->Connectors.Num(), 0) << "no connector class: no connectors";
}

TEST_F(UnlockTreeScreenTest, LosingANodeLowersItsDescendantsAndCountsTheirPoints) {
  UnlockNode* root = Node(1);
  UnlockNode* child = Node(2, {1});
  UnlockNode* grandchild = Node(3, {2});
  UnlockNode* saved = Node(4, {1});
  Flags().FindOrAdd(4) = true;  // owned in the save: never changed, its children still visited
  UnlockNode* belowSaved = Node(5, {4});
  UnlockTreeScreen* screen = Tree({root, child, grandchild, saved, belowSaved});
  root->State = child->State = grandchild->State = UnlockNode::kOwned;
  belowSaved->State = UnlockNode::kAvailable;
  EXPECT_EQ(screen->PropagateState(root, 0), 0) << "owning the root keeps the children";
  EXPECT_EQ(child->State, UnlockNode::kOwned);

  root->SetState(UnlockNode::kAvailable, 0);
  EXPECT_EQ(screen->PropagateState(root, 0), 2) << "child and grandchild each give a point back";
  EXPECT_EQ(child->State, UnlockNode::kLocked);
  EXPECT_EQ(grandchild->State, UnlockNode::kLocked);
  EXPECT_EQ(saved->State, UnlockNode::kOwned);
  EXPECT_EQ(belowSaved->State, UnlockNode::kAvailable);
}

TEST_F(UnlockTreeScreenTest, TheNearestNodeInTheStickDirectionIsSelectedOnce) {
  UnlockNode* centre = Node(1);
  UnlockNode* right = Node(2);
  UnlockNode* farRight = Node(3);
  UnlockNode* up = Node(4);
  UnlockTreeScreen* screen = Tree({centre, right, farRight, up});
  auto place = [](UnlockNode* node, float x, float y) {
    node->Arrange(WidgetGeometry::Make({x, y}, {20, 20}, 1.0f));
  };
  place(centre, 100, 100);
  place(right, 200, 110);
  place(farRight, 400, 100);
  place(up, 100, 0);
  EXPECT_EQ(screen->NearestNodeInDirection(centre, {1, 0}), right);
  EXPECT_EQ(screen->NearestNodeInDirection(centre, {0, -1}), up);
  EXPECT_EQ(screen->NearestNodeInDirection(centre, {-1, 0}), nullptr) << "nothing to the left";
  EXPECT_EQ(screen->NearestNodeInDirection(nullptr, {1, 0}), nullptr);

  ScriptEventLog& log = GetScriptEventLog(screen);
  screen->MoveSelection(centre, 1, 0);
  EXPECT_EQ(screen->SelectedNode.Get(), right);
  EXPECT_EQ(right->Selected, 1);
  const int32_t events = log.Count(UnlockTreeScreen::SelectionEvent.Name(), screen);
  screen->SelectNode(right);
  EXPECT_EQ(log.Count(UnlockTreeScreen::SelectionEvent.Name(), screen), events) << "already selected: no event";
  screen->MoveSelection(right, 1, 0);
  EXPECT_EQ(right->Selected, 0);
  EXPECT_EQ(farRight->Selected, 1);
}

TEST_F(UnlockTreeScreenTest, AnOpenTreeClaimsBackWhileItHasStepsOrAQuestion) {
  UnlockTreeScreen* screen = Tree({Node(1)});
  manager->OpenMenu = screen;
  ScriptEventLog& log = GetScriptEventLog(screen);
  EXPECT_FALSE(manager->HandleBackInOpenMenu()) << "no steps, no question";
  screen->Steps.AddDefaulted(2);
  const int32_t backs = log.Count(GameWidgetBase::FireBackEvent.Name(), screen);
  EXPECT_TRUE(manager->HandleBackInOpenMenu());
  EXPECT_EQ(log.Count(GameWidgetBase::FireBackEvent.Name(), screen), backs) << "claimed without an event";
  manager->OpenMenu = nullptr;
  EXPECT_FALSE(manager->HandleBackInOpenMenu());
}

TEST_F(UnlockTreeScreenTest, TheGuidedStepsStopAtTheFirstStepNotDone) {
  UnlockNode* start = Node(11);
  UnlockNode* other = Node(3, {11});
  UnlockTreeScreen* tree = Tree({start, other});
  EXPECT_FALSE(tree->Advance()) << "no steps: nothing to advance";
  EXPECT_EQ(tree->CurrentStep, -1);
  tree->RegisterNamedHandlerPair();
  ASSERT_EQ(tree->Steps.Num(), 2);
  EXPECT_EQ(tree->CurrentStep, 0);
  EXPECT_FALSE(tree->Advance());
  tree->SelectNode(start);
  EXPECT_EQ(tree->CurrentStep, 1) << "selecting advances to the second step";
  EXPECT_EQ(tree->Steps.Num(), 2);
  other->State = UnlockNode::kOwned;
  tree->Advance();
  EXPECT_EQ(tree->Steps.Num(), 0) << "both done: the steps are over";
}

}  // namespace
