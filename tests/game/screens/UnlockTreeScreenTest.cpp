// The unlock tree: node states from the save data and from the parents with their point
// changes, the screen's construction (nodes collected and linked one way, connectors built),
// the search by direction, propagation down the tree, and the open tree's claim on back.
#include <gtest/gtest.h>

#include <vector>

#include "game/central/WorldHub.h"
#include "game/framework/MessageMenu.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/UnlockNode.h"
#include "game/screens/UnlockTreeScreen.h"
#include "game/screens/WidgetVariantK.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/ui/CanvasPanel.h"
#include "runtime/ui/ImageWidget.h"
#include "runtime/ui/PanelSlot.h"
#include "tests/game/screens/ScreenManagerFixture.h"

namespace {

// Builds trees by hand from native classes. A test sets the save flags, makes nodes with Node and
// passes them to Tree, whose construction links them and reads their states from the save. States
// a test wants beyond that have to be written after Tree, or construction would replace them.
class UnlockTreeScreenTest : public ScreenManagerFixture {
 protected:
  template <class T>
  T* Make() {
    return CastObject<T>(manager->MakeWidgetInOwnersWorld(T::StaticClass()));
  }
  // The table is keyed by node key, and a true flag means owned in the save. It refers to the live
  // save data, so a change reaches trees built later and the next refresh.
  SaveFlagTable& Flags() { return hub->GetGameStateManager()->GetSaveData()->GetOptions()->Flags; }
  // Requirements hold keys and not pointers, so nodes can be made in any order; the Parents links
  // appear when a tree is built.
  UnlockNode* Node(uint8_t key, std::initializer_list<uint8_t> requirements = {}) {
    auto* node = Make<UnlockNode>();
    node->Key = key;
    for (uint8_t r : requirements) node->Requirements.Add(r);
    return node;
  }
  // A tree screen whose canvas holds the nodes, built again so its construction sees them.
  UnlockTreeScreen* Tree(std::initializer_list<UnlockNode*> nodes, bool connectors = true) {
    return Tree(std::vector<UnlockNode*>(nodes), connectors);
  }
  UnlockTreeScreen* Tree(const std::vector<UnlockNode*>& nodes, bool connectors = true) {
    auto* screen = Make<UnlockTreeScreen>();
    auto* canvas = Make<CanvasPanel>();
    for (UnlockNode* node : nodes) canvas->AddChild(node);
    // The screen finds the panel for its connectors by this name.
    auto* panel = CreateObject<CanvasPanel>(canvas, NameValue(UnlockTreeScreen::kConnectorPanelName));
    canvas->AddChild(panel);
    screen->SetRootWidget(canvas);
    // Must be set before BaseInitialize, which builds the connectors; left unset, the tree has
    // none.
    if (connectors) screen->ConnectorClass = WidgetVariantK::StaticClass();
    screen->BaseInitialize();
    return screen;
  }
};

TEST_F(UnlockTreeScreenTest, StateFromSaveOwnsFlaggedKeysAndNeedsEveryRequirement) {
  struct Case {
    // The arrays behind these lists live as long as the cases array, because it is
    // brace-initialised in place. A Case copied out to something longer-lived would be left with a
    // dangling list.
    std::initializer_list<uint8_t> requirements;
    bool blocked;
    bool ownKeyFlagged;
    uint8_t expected;
  };
  // FindOrAdd creates the entry, so key 1 is present and set, and key 2 present but clear. Keys 3,
  // 9 and 20 stay absent, which lets the cases tell a clear flag from a missing one.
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
    // Key 1 is flagged and makes the node owned whatever it requires. Key 20 has no flag, so the
    // state rests on Blocked and the requirements.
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
  // Only the step from 1 to 2 costs a point, and leaving 2 for 0 or 1 gives one back. Going from 0
  // straight to 2, or staying at 2, moves none.
  for (const Case c : {Case{1, 2, -1}, Case{2, 0, 1}, Case{2, 1, 1}, Case{0, 1, 0}, Case{0, 2, 0}, Case{2, 2, 0}}) {
    node->State = c.from;
    // The result is the change to the points. The node does not keep the total, so whoever calls
    // SetState has to add it.
    EXPECT_EQ(node->SetState(c.to, 0), c.points) << int(c.from) << " -> " << int(c.to);
    EXPECT_EQ(node->State, c.to);
  }
  // The first parameter aims at 1 for state 0, the second at 1 for state 2 and at 0 for state 1.
  // The last argument picks the rate: 1 gives the fast one, 0 the slow one.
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
  // All three requirements become parents, although the root is already reached through the other
  // two.
  UnlockNode* c = Node(4, {1, 2, 3});
  UnlockNode* x = Node(5, {6});
  UnlockNode* y = Node(6, {5});  // the two require each other: only the later hangs from the earlier
  Flags().FindOrAdd(1) = true;
  hub->GetGameStateManager()->GetSaveData()->GetOptions()->ProgressLevel = 7;
  // Flags and ProgressLevel must be written before this call, as construction reads both.
  UnlockTreeScreen* screen = Tree({root, a, b, c, x, y});
  ASSERT_EQ(screen->Nodes.Num(), 6);
  EXPECT_EQ(c->Parents.Num(), 3);
  EXPECT_EQ(root->Parents.Num(), 0);
  // Of the two that require each other, x gets y as its parent and y gets none, so a walk down the
  // tree cannot circle between them.
  EXPECT_EQ(x->Parents.Num(), 1);
  EXPECT_EQ(y->Parents.Num(), 0);
  // One each for a and b, three for c and one for x; root and y have no parent and so no
  // connector.
  EXPECT_EQ(screen->Connectors.Num(), 1 + 1 + 3 + 1);
  EXPECT_EQ(screen->AvailablePoints, 7);
  EXPECT_EQ(root->State, UnlockNode::kOwned);
  EXPECT_EQ(a->State, UnlockNode::kAvailable);
  // Key 1 is owned, but c also needs keys 2 and 3, which are not.
  EXPECT_EQ(c->State, UnlockNode::kLocked);
  screen->RefreshConnectorLights();
  int32_t lit = 0;
  // A connector is lit by an owned parent, so the links from root to a, b and c count, while those
  // from a and b to c stay dark.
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

  // The point that the root itself gives back is the result of this call. PropagateState counts
  // the nodes below it, hence 2 for child and grandchild and not 3.
  root->SetState(UnlockNode::kAvailable, 0);
  EXPECT_EQ(screen->PropagateState(root, 0), 2) << "child and grandchild each give a point back";
  EXPECT_EQ(child->State, UnlockNode::kLocked);
  EXPECT_EQ(grandchild->State, UnlockNode::kLocked);
  EXPECT_EQ(saved->State, UnlockNode::kOwned);
  // Its parent is still owned through the save, so its requirement holds although the root above
  // is lost.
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
  // The node called right is 10 off the axis but about 100 away, while farRight is exactly on the
  // axis at 300: the nearer one wins. Y grows downwards, so {0, -1} points up the screen.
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
  // The log keeps adding up, so the count is taken before the repeated selection and compared
  // after it.
  const int32_t events = log.Count(UnlockTreeScreen::SelectionEvent.Name(), screen);
  screen->SelectNode(right);
  EXPECT_EQ(log.Count(UnlockTreeScreen::SelectionEvent.Name(), screen), events) << "already selected: no event";
  // From right the next node that way is farRight; the old node has to lose its mark, since one
  // node at a time is selected.
  screen->MoveSelection(right, 1, 0);
  EXPECT_EQ(right->Selected, 0);
  EXPECT_EQ(farRight->Selected, 1);
}

TEST_F(UnlockTreeScreenTest, AnOpenTreeClaimsBackWhileItHasStepsOrAQuestion) {
  UnlockTreeScreen* screen = Tree({Node(1)});
  manager->OpenMenu = screen;
  ScriptEventLog& log = GetScriptEventLog(screen);
  EXPECT_FALSE(manager->HandleBackInOpenMenu()) << "no steps, no question";
  // Two default steps are enough, as the claim depends on there being steps and not on what they
  // hold.
  screen->Steps.AddDefaulted(2);
  const int32_t backs = log.Count(GameWidgetBase::FireBackEvent.Name(), screen);
  EXPECT_TRUE(manager->HandleBackInOpenMenu());
  EXPECT_EQ(log.Count(GameWidgetBase::FireBackEvent.Name(), screen), backs) << "claimed without an event";
  manager->OpenMenu = nullptr;
  EXPECT_FALSE(manager->HandleBackInOpenMenu());
}

TEST_F(UnlockTreeScreenTest, PropagationThroughSharedDescendantsSettlesEveryNodeOnce) {
  // A root over seven layers of four, each node needing every node of the layer above: a walk
  // over every path would visit the last layer 4^6 times over.
  std::vector<UnlockNode*> nodes{Node(1)};
  // The root's key starts the chain. The layers take keys 2 to 29, well within the 8 bits of a
  // key.
  std::vector<uint8_t> above{1};
  uint8_t key = 2;
  for (int layer = 0; layer < 7; ++layer) {
    std::vector<uint8_t> keys;
    for (int i = 0; i < 4; ++i) {
      UnlockNode* node = Node(key);
      for (uint8_t r : above) node->Requirements.Add(r);
      nodes.push_back(node);
      keys.push_back(key++);
    }
    above = keys;
  }
  // Connectors are left out because there is one per parent link: 4 for the first layer and 6 x 16
  // for the others, 100 widgets this test has no use for.
  UnlockTreeScreen* screen = Tree(nodes, false);
  for (UnlockNode* node : nodes) node->State = UnlockNode::kOwned;
  GetProcessScriptEventLog().Clear();
  EXPECT_EQ(screen->PropagateState(nodes[0], 0), 0);
  nodes[0]->SetState(UnlockNode::kAvailable, 0);
  // Seven layers of four make 28. A node reached again through another parent is already locked
  // and gives nothing more; the root's own point went to SetState.
  EXPECT_EQ(screen->PropagateState(nodes[0], 0), 28) << "every owned descendant gives its point back once";
  for (size_t i = 1; i < nodes.size(); ++i) EXPECT_EQ(nodes[i]->State, UnlockNode::kLocked) << i;
  EXPECT_EQ(screen->PropagateState(nodes[0], 0), 0) << "settled: nothing changes again";
}

TEST_F(UnlockTreeScreenTest, ActivatingANodeBuysOrGivesBackAndMovesThePoints) {
  struct Case {
    const char* name;
    uint8_t state;
    bool ownedInSave;
    int32_t points;
    uint8_t stateAfter;
    int32_t pointsAfter;
    int32_t childStateAfter;  // the child needs the node
  };
  const Case cases[] = {
      {"available, points to spend: bought", UnlockNode::kAvailable, false, 2, UnlockNode::kOwned, 1, UnlockNode::kAvailable},
      {"available without points", UnlockNode::kAvailable, false, 0, UnlockNode::kAvailable, 0, UnlockNode::kLocked},
      {"owned, not yet saved: given back", UnlockNode::kOwned, false, 0, UnlockNode::kAvailable, 1, UnlockNode::kLocked},
      {"locked", UnlockNode::kLocked, false, 3, UnlockNode::kLocked, 3, UnlockNode::kLocked},
      {"owned in the save: never changed", UnlockNode::kOwned, true, 3, UnlockNode::kOwned, 3, UnlockNode::kAvailable},
  };
  for (const Case& c : cases) {
    // The cases share one save, so a flag set by an earlier case is removed first. For the owned
    // case it is set again before the tree is built.
    Flags().Remove(1);
    UnlockNode* node = Node(1);
    UnlockNode* child = Node(2, {1});
    if (c.ownedInSave) Flags().FindOrAdd(1) = true;
    UnlockTreeScreen* screen = Tree({node, child}, false);
    node->State = c.state;
    // The child starts in the state that fits its parent, so a different state afterwards comes
    // from the activation.
    child->State = c.state == UnlockNode::kOwned ? UnlockNode::kAvailable : UnlockNode::kLocked;
    screen->AvailablePoints = c.points;
    GetProcessScriptEventLog().Clear();
    // Buying takes 2 points to 1 and makes the child available. Giving back takes 0 to 1 and locks
    // the child. In the other cases node, child and points all stay as they were.
    screen->ActivateNode(node);
    EXPECT_EQ(node->State, c.stateAfter) << c.name;
    EXPECT_EQ(screen->AvailablePoints, c.pointsAfter) << c.name;
    EXPECT_EQ(child->State, c.childStateAfter) << c.name;
    // The choice is reported even when nothing comes of it, but the points event is sent only when
    // the total changes.
    EXPECT_EQ(GetProcessScriptEventLog().Count(NameValue("NodeChosenEvent"), screen), 1) << c.name;
    EXPECT_EQ(GetProcessScriptEventLog().Count(NameValue("PointsEvent"), screen), c.points != c.pointsAfter ? 1 : 0)
        << c.name;
  }
}

TEST_F(UnlockTreeScreenTest, ConfirmBuysTheSelectedNodeButNotRightAfterAMessage) {
  // ShowMessageScreen makes its widget from the class registered under this name.
  RegisterWidgetClass(ScreenManager::MessageScreenName, u"MessageMenu");
  UnlockNode* node = Node(1);
  UnlockTreeScreen* screen = Tree({node}, false);
  node->State = UnlockNode::kAvailable;
  screen->AvailablePoints = 3;
  screen->SelectedNode = node;
  MessageMenu* message = manager->ShowMessageScreen(WideText(u"Sure?"));
  ASSERT_NE(message, nullptr);
  // The world does not tick in this test, so the message's age is set through its time stamp. Half
  // a second still holds the purchase back and a full second lets it through, so the limit lies
  // between the two.
  const float now = test.world().GetTimeSeconds();
  message->TimeStamp = now - 0.5f;
  screen->ConfirmStep();
  EXPECT_EQ(node->State, UnlockNode::kAvailable) << "the key that answered the message buys nothing";
  message->TimeStamp = now - 1.0f;
  // Emptied here so that the single event counted below belongs to the second confirm.
  GetProcessScriptEventLog().Clear();
  screen->ConfirmStep();
  EXPECT_EQ(node->State, UnlockNode::kOwned);
  EXPECT_EQ(screen->AvailablePoints, 2);
  EXPECT_EQ(GetProcessScriptEventLog().Count(NameValue("NodeConfirmedAtEvent"), screen), 1);
}

TEST_F(UnlockTreeScreenTest, CommitWritesAFlagPerNodeAndThePointsLeft) {
  UnlockNode* owned = Node(1);
  UnlockNode* available = Node(2, {1});
  UnlockNode* locked = Node(3, {2});
  UnlockTreeScreen* screen = Tree({owned, available, locked}, false);
  owned->State = UnlockNode::kOwned;
  available->State = UnlockNode::kAvailable;
  locked->State = UnlockNode::kLocked;
  Flags().FindOrAdd(3) = true;  // a flag the tree no longer owns is cleared
  screen->AvailablePoints = 70000;  // beyond the saved 16 bits: the largest it holds
  screen->Commit();
  // Looked up after Commit, when all three entries exist. Key 2 had no flag before, so finding one
  // that is false shows that unowned nodes are written too and not skipped.
  const bool* flags[] = {Flags().Find(1), Flags().Find(2), Flags().Find(3)};
  for (const bool* flag : flags) ASSERT_NE(flag, nullptr);
  EXPECT_TRUE(*flags[0]);
  EXPECT_FALSE(*flags[1]);
  EXPECT_FALSE(*flags[2]);
  GameSaveData* data = hub->GetGameStateManager()->GetSaveData();
  EXPECT_EQ(data->GetOptions()->ProgressLevel, 0xffff);
  screen->AvailablePoints = 4;
  // A second commit replaces the stored value; 4 is not added to the 65535 already there.
  screen->Commit();
  EXPECT_EQ(data->GetOptions()->ProgressLevel, 4);
  // Refreshing reads states and points from the save again, so both must survive the round trip.
  screen->RefreshNodes();
  EXPECT_EQ(screen->AvailablePoints, 4) << "the tree reads back what it wrote";
  EXPECT_EQ(owned->State, UnlockNode::kOwned);
}

TEST_F(UnlockTreeScreenTest, TheGuidedStepsStopAtTheFirstStepNotDone) {
  UnlockNode* start = Node(11);
  UnlockNode* other = Node(3, {11});
  UnlockTreeScreen* tree = Tree({start, other});
  EXPECT_FALSE(tree->Advance()) << "no steps: nothing to advance";
  EXPECT_EQ(tree->CurrentStep, -1);
  // Installs the two steps and makes the first current; before that CurrentStep is -1.
  tree->RegisterNamedHandlerPair();
  ASSERT_EQ(tree->Steps.Num(), 2);
  EXPECT_EQ(tree->CurrentStep, 0);
  // No node is selected yet, so the first step is not done and the position stays at 0.
  EXPECT_FALSE(tree->Advance());
  // SelectNode advances the steps by itself. Writing State directly, as below, does not, which is
  // why Advance is called by hand there.
  tree->SelectNode(start);
  EXPECT_EQ(tree->CurrentStep, 1) << "selecting advances to the second step";
  EXPECT_EQ(tree->Steps.Num(), 2);
  other->State = UnlockNode::kOwned;
  tree->Advance();
  EXPECT_EQ(tree->Steps.Num(), 0) << "both done: the steps are over";
}

// The four direction events move the selection to the nearest node that way, on the press only.
TEST_F(UnlockTreeScreenTest, ADirectionPressMovesTheSelectionAndAReleaseDoesNot) {
  UnlockNode* centre = Node(1);
  UnlockNode* right = Node(2);
  UnlockNode* left = Node(3);
  UnlockNode* up = Node(4);
  UnlockNode* down = Node(5);
  UnlockTreeScreen* screen = Tree({centre, right, left, up, down});
  const struct {
    UnlockNode* node;
    float x, y;
  } places[] = {{centre, 100, 100}, {right, 200, 100}, {left, 0, 100}, {up, 100, 0}, {down, 100, 200}};
  // The nodes form a cross, each arm 100 from the centre, so every direction has exactly one
  // candidate.
  for (const auto& p : places) p.node->Arrange(WidgetGeometry::Make({p.x, p.y}, {20, 20}, 1.0f));
  struct Case {
    const char* name;
    // The argument is true for the release and false for the press.
    void (UnlockTreeScreen::*event)(bool);
    UnlockNode* expected;
  };
  // The second axis runs against the screen's y: its positive side picks the node at y 0, its
  // negative side the one at y 200.
  const Case cases[] = {
      {"second axis negative: down", &UnlockTreeScreen::OnSecondaryNegative, down},
      {"second axis positive: up", &UnlockTreeScreen::OnSecondaryPositive, up},
      {"first axis negative: left", &UnlockTreeScreen::OnPrimaryNegative, left},
      {"first axis positive: right", &UnlockTreeScreen::OnPrimaryPositive, right},
  };
  for (const Case& c : cases) {
    // Every case starts from the centre again, since the press of the case before moved the
    // selection.
    screen->SelectNode(centre);
    (screen->*c.event)(true);
    EXPECT_EQ(screen->SelectedNode.Get(), centre) << c.name << ": a release moves nothing";
    (screen->*c.event)(false);
    EXPECT_EQ(screen->SelectedNode.Get(), c.expected) << c.name;
  }
  screen->SelectNode(nullptr);
  screen->OnPrimaryPositive(false);
  EXPECT_EQ(screen->SelectedNode.Get(), nullptr) << "no selected node: nothing to move from";
}

// Each delay places the connectors again on the frame it runs out, and only then; the guided
// steps are checked every frame.
TEST_F(UnlockTreeScreenTest, TheConnectorsArePlacedAgainWhenADelayRunsOut) {
  UnlockNode* root = Node(1);
  UnlockNode* child = Node(2, {1});
  UnlockTreeScreen* screen = Tree({root, child});
  ASSERT_EQ(screen->Connectors.Num(), 1);
  // The connector's length is the width of its slot, so the slot's size tells whether it was
  // placed.
  auto* slot = CastObject<FreePlacementSlot>(screen->Connectors[0]->GetSlot());
  ASSERT_NE(slot, nullptr);
  root->Arrange(WidgetGeometry::Make({0, 0}, {20, 20}, 1.0f));
  child->Arrange(WidgetGeometry::Make({100, 0}, {20, 20}, 1.0f));
  const WidgetGeometry whole = WidgetGeometry::Make({0, 0}, {1280, 720}, 1.0f);
  // Both delays go through the same run. From 0.3 the first tick of 0.2 leaves 0.1 and places
  // nothing, the second runs it out and places, and the third must not place again.
  float* delays[] = {&screen->PlacementDelay, &screen->RefreshCountdown};
  for (float* delay : delays) {
    // A width of zero marks the slot as not placed. It is set again after the placement, so a
    // repeated one would show.
    slot->SetSize({0, 0});
    *delay = 0.3f;
    screen->Tick(whole, 0.2f);
    EXPECT_EQ(slot->GetSize().X, 0.0f) << "still waiting";
    screen->Tick(whole, 0.2f);
    // The boxes are 20 wide at x 0 and x 100, so their centres are at 10 and 110.
    EXPECT_FLOAT_EQ(slot->GetSize().X, 100.0f) << "placed from centre to centre";
    slot->SetSize({0, 0});
    screen->Tick(whole, 0.2f);
    EXPECT_EQ(slot->GetSize().X, 0.0f) << "once only";
  }
  screen->RegisterNamedHandlerPair();
  screen->SelectedNode = root;  // selected without the selection step, which would advance itself
  child->State = UnlockNode::kOwned;
  // Both steps are met beforehand, one by a selected node and the other by an owned one, so a
  // single frame has to pass through the two of them.
  screen->Tick(whole, 0.1f);
  EXPECT_EQ(screen->Steps.Num(), 0) << "the frame's step check finished the steps";
}

// A connector glides its value toward the light it was given and writes it to its image's
// material: rising into the first parameter, falling into the second; without a material nothing
// moves.
TEST_F(UnlockTreeScreenTest, AConnectorGlidesTowardItsLightThroughItsMaterial) {
  UnlockNode* root = Node(1);
  UnlockTreeScreen* screen = Tree({root, Node(2, {1})});
  WidgetVariantK* connector = screen->Connectors[0].Get();
  const WidgetGeometry none = WidgetGeometry::Make({0, 0}, {10, 4}, 1.0f);
  root->State = UnlockNode::kOwned;
  // Refreshing the lights sets the target; the value itself moves in the connector's Tick.
  screen->RefreshConnectorLights();
  EXPECT_EQ(connector->GlideTarget, 1.0f);
  connector->Tick(none, 0.5f);
  EXPECT_EQ(connector->GlideValue, 0.0f) << "no image material: no glide";

  // The connector finds its image by this name. It is added late so that the tick above runs
  // without a material.
  auto* image = CreateObject<ImageWidget>(connector, NameValue(WidgetVariantK::kImageChildName));
  image->SetMaterial(CreateObject<MaterialVariant>(nullptr));
  connector->SetRootWidget(image);
  const NameValue rise(WidgetVariantK::kRiseParameterName);
  const NameValue fall(WidgetVariantK::kFallParameterName);
  // At 0.5 per second one second gives 0.5. Four more would give 2.5, so the value stops at the
  // target of 1.
  connector->GlideRate = 0.5f;
  connector->Tick(none, 1.0f);
  EXPECT_FLOAT_EQ(connector->GlideValue, 0.5f);
  EXPECT_FLOAT_EQ(GetMaterialScalar(image->GetMutableMaterial(), rise), 0.5f);
  connector->Tick(none, 4.0f);
  EXPECT_FLOAT_EQ(connector->GlideValue, 1.0f) << "not beyond the target";
  // The root is no longer owned, so the target drops to 0 and the value falls from 1 to 0.5. That
  // goes to the second parameter, and the first keeps the 1 it was last given.
  root->State = UnlockNode::kAvailable;
  screen->RefreshConnectorLights();
  connector->Tick(none, 1.0f);
  EXPECT_FLOAT_EQ(connector->GlideValue, 0.5f);
  EXPECT_FLOAT_EQ(GetMaterialScalar(image->GetMutableMaterial(), fall), 0.5f);
  EXPECT_FLOAT_EQ(GetMaterialScalar(image->GetMutableMaterial(), rise), 1.0f) << "a fall leaves the first";
  // Nine seconds would take 4.5 off the remaining 0.5, so the value has to stop at 0.
  connector->Tick(none, 9.0f);
  EXPECT_FLOAT_EQ(connector->GlideValue, 0.0f) << "not below the target";
}

// The property refresh aims both glide records at the present state, so the node glides there.
TEST_F(UnlockTreeScreenTest, ThePropertyRefreshAimsTheGlideAtThePresentState) {
  UnlockNode* node = Node(1);
  node->State = UnlockNode::kOwned;
  // Emptied so that the records found below can only come from the refresh.
  node->ParameterTargets.Empty();
  node->BaseHandlerE();
  const UnlockGlideRecord* first = node->ParameterTargets.Find(node->FirstParameter);
  const UnlockGlideRecord* second = node->ParameterTargets.Find(node->SecondParameter);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // An owned node aims the first parameter at 0 and the second at 1, the same targets that
  // ParameterTarget gives for that state.
  EXPECT_EQ(first->Target, 0.0f);
  EXPECT_EQ(second->Target, 1.0f);
  EXPECT_GT(second->Rate, 0.0f) << "gliding, not set at once";
}

}  // namespace
