/*
 * Checks how widgets are created from class trees, linked to parents, shown, moved and destroyed.
 * The fixture registers a tree for each of two logging classes, one nested in the other, so making
 * the outer widget also builds the inner one with its own tree. The logging classes append their
 * lifecycle steps to a shared event list, which lets tests compare the exact order of steps. Trees
 * must be registered before a widget of that class is made, and they are removed afterwards
 * because they belong to the class and not to the test.
 */
#include <memory>
#include <string>
#include <vector>

#include "core/TextEncoding.h"
#include "runtime/object/Objects.h"
#include "runtime/ui/CanvasPanel.h"
#include "runtime/ui/CompositeWidget.h"
#include "runtime/ui/ImageWidget.h"
#include "runtime/ui/ListPanel.h"
#include "runtime/ui/PlainEngineWidget.h"
#include "runtime/ui/ProgressBarWidget.h"
#include "runtime/ui/ScrollContainer.h"
#include "runtime/ui/SizeBox.h"
#include "runtime/ui/StackPanel.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/ui/UserWidget.h"
#include "runtime/ui/WidgetClassTree.h"
#include "runtime/ui/WorldWidgetPart.h"
#include "tests/runtime/ui/UiTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

// Shared by all logging widgets. SetUp() empties it, and tests clear it between phases so that
// each comparison sees only the steps since then.
std::vector<std::string> gEvents;

// Records its lifecycle steps under its object name.
class UiTestLoggingWidget : public UserWidget {
  // Each override below only logs a step, so the order of entries in gEvents is the order in which
  // the steps ran.
  GW_CLASS(UiTestLoggingWidget, UserWidget)
 public:
  void BaseInitialize() override { gEvents.push_back("init " + Name()); }
  void BaseHandlerA() override { gEvents.push_back("setup " + Name()); }
  void BaseHandlerB() override { gEvents.push_back("close " + Name()); }
  void BaseTeardown() override { gEvents.push_back("teardown " + Name()); }
  // Narrows each character with a plain cast, which suits the ASCII names used here.
  std::string Name() const {
    std::string name;
    for (char16_t c : GetName().ToString()) name += static_cast<char>(c);
    // Cuts the name at the first underscore, so "Inner_2" would be logged as "Inner" and
    // expectations need no suffix. Without an underscore, find() gives npos and the whole name
    // stays.
    return name.substr(0, name.find('_'));
  }
};

// Deriving from the logging class makes the nested widget log its steps too. It also means that a
// search for the logging class finds both kinds.
class UiTestInnerWidget : public UiTestLoggingWidget {
  GW_CLASS(UiTestInnerWidget, UiTestLoggingWidget)
};

// Defaults and slot values as JSON text.
WidgetTreeNode Node(const char* name, ClassRecord* cls, const char* defaults = "null", const char* slot = "null",
                    std::vector<WidgetTreeNode> children = {}) {
  // The text "null" parses to a JSON null, which is how a node says that it has no defaults or
  // slot values.
  WidgetTreeNode node;
  node.Name = NameValue(name);
  node.Class = cls;
  node.Defaults = ParseJson(defaults);
  node.Slot = ParseJson(slot);
  node.Children = std::move(children);
  return node;
}

class WidgetTreeTest : public UiTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first, before this one touches the event list or the class trees.
    UiTest::SetUp();
    gEvents.clear();
    // The inner class has a canvas root and one label, enough to tell its tree from the outer one
    // when searching by name.
    SetWidgetClassTree(UiTestInnerWidget::StaticClass(),
                       std::make_shared<WidgetTreeNode>(Node("InnerRoot", CanvasPanel::StaticClass(), "null", "null",
                                                             {Node("InnerLabel", TextWidget::StaticClass())})));
    // The outer tree names the inner class as an ordinary child. Its own tree is not repeated
    // here; it comes from the registration above.
    SetWidgetClassTree(
        UiTestLoggingWidget::StaticClass(),
        std::make_shared<WidgetTreeNode>(Node(
            "Root", StackPanel::StaticClass(), R"({"Orientation": 1})", "null",
            {Node("Title", TextWidget::StaticClass(), R"({"Text": "Hello", "FontSize": 28})",
                  R"({"Padding": {"Left": 4, "Top": 2}, "HorizontalAlignment": 2})"),
             Node("Bar", ProgressBarWidget::StaticClass(), R"({"Percent": 0.25})"),
             Node("Inner", UiTestInnerWidget::StaticClass())})));
  }
  void TearDown() override {
    // A null tree undoes the registration. If it stayed, later tests that make these classes would
    // get these children as well.
    SetWidgetClassTree(UiTestInnerWidget::StaticClass(), nullptr);
    SetWidgetClassTree(UiTestLoggingWidget::StaticClass(), nullptr);
    UiTest::TearDown();
  }
};

TEST_F(WidgetTreeTest, ClassTreeBuildsNamedChildrenWithDefaultsAndSlots) {
  auto* widget = Make<UiTestLoggingWidget>();
  ASSERT_NE(widget, nullptr);
  // Asked of the user widget itself, GetRootWidget() gives the root of its own tree, here the
  // stack panel.
  auto* root = CastObject<StackPanel>(widget->GetRootWidget());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Orientation, 1);
  EXPECT_EQ(root->GetChildCount(), 3);

  auto* title = CastObject<TextWidget>(widget->FindChildByName(NameValue("Title")));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetText().GetText(), WideText(u"Hello"));
  EXPECT_EQ(title->FontSize, 28.0f);
  ASSERT_TRUE(CastObject<SizingSlot>(title->GetSlot()));
  // Only Left and Top are in the slot's JSON, so the right and bottom padding stay 0.
  EXPECT_EQ(title->GetSlot()->Padding, (WidgetMargin{4, 2, 0, 0}));
  // The 2 in the JSON is the numeric value of the centre alignment.
  EXPECT_EQ(title->GetSlot()->HorizontalAlignment, WidgetAlignment_Centre);
  EXPECT_EQ(CastObject<ProgressBarWidget>(widget->FindChildByName(NameValue("Bar")))->GetPercent(), 0.25f);

  // Parent links.
  EXPECT_EQ(title->GetParentPanel(), root);
  EXPECT_EQ(title->GetParentWidget(), root);
  EXPECT_EQ(root->GetParentWidget(), widget);
  EXPECT_EQ(title->GetContainingUserWidget(), widget);
  // Asked of a widget inside the tree, the same call goes up to the topmost widget instead of down
  // to a tree root.
  EXPECT_EQ(title->GetRootWidget(), widget);

  // The nested widget's own tree is its own: found through it, not through the outer one.
  auto* inner = CastObject<UiTestInnerWidget>(widget->FindChildByName(NameValue("Inner")));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(widget->FindChildByName(NameValue("InnerLabel")), nullptr);
  Widget* innerLabel = inner->FindChildByName(NameValue("InnerLabel"));
  ASSERT_NE(innerLabel, nullptr);
  // The containing user widget is the nearest one, so the label answers with the inner widget and
  // not the outer.
  EXPECT_EQ(innerLabel->GetContainingUserWidget(), inner);
  EXPECT_EQ(widget->FindChildByName(NameValue("Missing")), nullptr);

  // Every descendant is visited, nested trees included, parents first.
  std::vector<std::u16string> visited;
  widget->ForEachDescendant([&](Widget* w) { visited.push_back(w->GetName().ToString()); });
  // The walk is depth first: a node comes before its children, and siblings keep the order in
  // which the tree lists them.
  EXPECT_EQ(visited, (std::vector<std::u16string>{u"Root", u"Title", u"Bar", u"Inner", u"InnerRoot", u"InnerLabel"}));
}

TEST_F(WidgetTreeTest, InitialiseAtCreationChildrenFirstAndSetUpOnFirstAdd) {
  auto* widget = Make<UiTestLoggingWidget>();
  // The nested widget is initialised and set up (added to its panel) before its container.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"init Inner", "setup Inner", "init UiTestLoggingWidget"}));
  gEvents.clear();
  widget->AddToScreen(0);
  widget->RemoveWidgetFromParent();
  // Shown a second time, the widget must not log another setup: that step belongs to the first add
  // only.
  widget->AddToScreen(2);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"setup UiTestLoggingWidget", "close UiTestLoggingWidget"}));
  EXPECT_TRUE(widget->TestStateB());
  Widget* title = widget->FindChildByName(NameValue("Title"));
  EXPECT_TRUE(title->ToolkitStateQuery(0)) << "shown, on the screen through its top widget";
  widget->SetVisibility(WidgetVisibility_Hidden);
  // Hiding the outer widget changes the answer for its child, although the child's own visibility
  // was not touched.
  EXPECT_FALSE(title->ToolkitStateQuery(0));
  // Drops the earlier setup and close entries so that only the steps of destruction are compared.
  gEvents.clear();
  Destroy(widget);
  // The object is still readable here because Destroy() only marks it and no collection has run
  // yet.
  EXPECT_FALSE(widget->TestStateB()) << "off the screen as soon as it is marked";
  // The widget was on the screen, so it is closed before teardown. The inner one logs a teardown
  // but no close.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"close UiTestLoggingWidget", "teardown UiTestLoggingWidget", "teardown Inner"}))
      << "the owner's teardown before its tree's";
}

TEST_F(WidgetTreeTest, CreationAnswersNullForWhatIsNoWidgetClass) {
  // Three refusals with the same answer: no class at all, a class that is no widget, and a widget
  // class that cannot be instantiated.
  EXPECT_EQ(CreateWidgetOfClass(nullptr, 0, nullptr, nullptr), nullptr);
  EXPECT_EQ(CreateWidgetOfClass(ObjectBase::StaticClass(), 0, nullptr, nullptr), nullptr);
  EXPECT_EQ(CreateWidgetOfClass(Panel::StaticClass(), 0, nullptr, nullptr), nullptr) << "an abstract kind";
  // The lookup by name filters as well: ObjectBase is a class, but not a widget class.
  EXPECT_EQ(FindWidgetClassByName("ObjectBase"), nullptr);
  EXPECT_EQ(FindWidgetClassByName("TextWidget"), TextWidget::StaticClass());
}

TEST_F(WidgetTreeTest, RuntimeKindsAreDistinctClasses) {
  const std::vector<ClassRecord*> kinds = {
      UserWidget::StaticClass(),       ImageLeafWidget::StaticClass(), TextWidget::StaticClass(),
      ImageWidget::StaticClass(),      ProgressBarWidget::StaticClass(), CanvasPanel::StaticClass(),
      StackPanel::StaticClass(),       ListPanel::StaticClass(),       SizeBox::StaticClass(),
      ScrollContainer::StaticClass(),  CompositeWidget::StaticClass(), PlainEngineWidget::StaticClass()};
  for (ClassRecord* kind : kinds) {
    Widget* widget = CreateWidgetOfClass(kind, 0, nullptr, nullptr);
    // The widget is created directly instead of through Make(), so the test enters it in the
    // fixture's list itself.
    made_.push_back(widget);
    ASSERT_NE(widget, nullptr) << Utf16ToUtf8(kind->name.ToString());
    EXPECT_TRUE(widget->IsA<Widget>());
    // Compares each kind with all twelve, which catches a wrong parent in either direction and not
    // just a failed match with itself.
    for (ClassRecord* other : kinds) {
      // Only the image widget derives from another kind (the image leaf).
      const bool expected = other == kind || (kind == ImageWidget::StaticClass() && other == ImageLeafWidget::StaticClass());
      EXPECT_EQ(ClassChainTest(widget, other), expected)
          << Utf16ToUtf8(kind->name.ToString()) << " as " << Utf16ToUtf8(other->name.ToString());
    }
  }
  // Panel is abstract and so cannot stand in the list above; its place in the class chain is
  // checked here.
  EXPECT_TRUE(ClassChainTest(Make<StackPanel>(), Panel::StaticClass()));
  EXPECT_FALSE(ClassChainTest(Make<TextWidget>(), Panel::StaticClass()));
}

TEST_F(WidgetTreeTest, PanelsMoveChildrenAndRefuseCycles) {
  auto* a = Make<StackPanel>();
  auto* b = Make<CanvasPanel>();
  auto* text = Make<TextWidget>();
  ASSERT_TRUE(a->AddChild(text));
  // The text is still in the first panel at this point. AddChild() detaches it there, so callers
  // need not remove it first.
  FreePlacementSlot* slot = CastObject<FreePlacementSlot>(b->AddChild(text));
  ASSERT_NE(slot, nullptr) << "a canvas makes free-placement slots";
  EXPECT_EQ(a->GetChildCount(), 0) << "moving to another panel takes the child off the first";
  EXPECT_EQ(b->GetChildAt(0), text);
  // A panel refuses itself as a child and signals that with a null slot.
  EXPECT_EQ(b->AddChild(b), nullptr);
  // Puts the canvas inside the stack, so that the next call would close a loop between the two.
  ASSERT_TRUE(a->AddChild(b));
  EXPECT_EQ(b->AddChild(a), nullptr) << "a panel cannot hold its ancestor";

  auto* box = Make<SizeBox>();
  EXPECT_TRUE(box->AddChild(Make<TextWidget>()));
  EXPECT_EQ(box->AddChild(Make<TextWidget>()), nullptr) << "a size box holds one child";

  auto* list = Make<ListPanel>();
  for (int i = 0; i < 3; ++i) list->AddChild(Make<TextWidget>());
  // Taken before clearing, because afterwards the list no longer leads to the child.
  Widget* first = list->GetChildAt(0);
  list->ClearChildren();
  EXPECT_EQ(list->GetChildCount(), 0);
  // Clearing cuts the link from the child's side too, not just the list's own record of it.
  EXPECT_EQ(first->GetSlot(), nullptr);
  EXPECT_TRUE(IsObjectUsable(first)) << "a removed child lives on";
}

TEST_F(WidgetTreeTest, DestroyingWidgetsAndPanelsClearsEveryLink) {
  auto* panel = Make<StackPanel>();
  auto* child = Make<TextWidget>();
  panel->AddChild(child);
  child->AddToScreen(1);  // leaves the panel
  EXPECT_EQ(panel->GetChildCount(), 0);
  // Puts the child back under the panel so that its destruction has a parent link to clear.
  panel->AddChild(child);
  Destroy(child);
  // Destroy() marks the object and the collection finishes the job; the panel's count is checked
  // after both.
  CollectDestroyedObjects();
  EXPECT_EQ(panel->GetChildCount(), 0);

  auto* other = Make<TextWidget>();
  auto* doomed = Make<CanvasPanel>();
  // The reverse case: the panel goes and the child outlives it, so the child must lose its slot
  // and its parent.
  doomed->AddChild(other);
  Destroy(doomed);
  CollectDestroyedObjects();
  EXPECT_EQ(other->GetSlot(), nullptr);
  EXPECT_EQ(other->GetParentWidget(), nullptr);
  auto* onScreen = Make<TextWidget>();
  onScreen->AddToScreen(0);
  Destroy(onScreen);
  CollectDestroyedObjects();
  // The screen must not keep an entry for a destroyed widget.
  EXPECT_EQ(UiApplication::Get().GetScreen(0).GetCount(), 0u);
}

TEST_F(WidgetTreeTest, WorldWidgetPartShowsItsWidgetInItsActorsWorld) {
  TestWorld test;
  Actor* actor = test.Spawn<Actor>();
  auto* part = CreateObject<WorldWidgetPart>(actor);
  // InitWidget() can be called before a class is set; it answers null and does not spoil the later
  // call.
  EXPECT_EQ(part->InitWidget(), nullptr) << "no class yet";
  part->SetWidgetClass(UiTestLoggingWidget::StaticClass());
  part->SetDrawSize({300, 100});
  Widget* widget = part->InitWidget();
  ASSERT_NE(widget, nullptr);
  // A repeated call returns the widget already made instead of creating a second one.
  EXPECT_EQ(part->InitWidget(), widget);
  EXPECT_EQ(widget->GetOwner(), part);
  EXPECT_EQ(widget->GetWorld(), &test.world());
  part->RegisterComponent();
  test.BeginPlay();
  // The widget is on no screen, so the tick of the registered part is what gives it a size, taken
  // from the draw size.
  test.Tick(0.1f);
  EXPECT_EQ(widget->GetCachedGeometry().Size, (WidgetVector2{300, 100})) << "laid out by the part's tick";

  // The live widgets of a world are told apart from those of no world.
  Make<UiTestLoggingWidget>();
  // (Each logging widget holds a nested one of a derived class.)
  const std::vector<Widget*> inWorld = UiApplication::Get().CollectWidgetsOfClass(actor, UiTestLoggingWidget::StaticClass());
  // The part's widget and the inner one nested in it make two. The pair made just before belongs
  // to no world and is left out.
  ASSERT_EQ(inWorld.size(), 2u);
  for (Widget* found : inWorld) EXPECT_EQ(found->GetWorld(), &test.world());
  // A null context applies no world filter, so both pairs count: 2 + 2 = 4.
  EXPECT_EQ(UiApplication::Get().CollectWidgetsOfClass(nullptr, UiTestLoggingWidget::StaticClass()).size(), 4u);
}

TEST_F(WidgetTreeTest, LiveWidgetsAreCollectedByClass) {
  auto* a = Make<UiTestLoggingWidget>();
  Make<UiTestInnerWidget>();
  const std::vector<Widget*> found = UiApplication::Get().CollectWidgetsOfClass(nullptr, UiTestLoggingWidget::StaticClass());
  // The class test includes derived classes: the outer widget, its nested inner one and the
  // separately made inner one.
  EXPECT_EQ(found.size(), 3u) << "the logging widget, its nested inner one and the second inner one";
  Destroy(a);
  // No collection has run, yet the destroyed widget's nested inner one is already left out, so 2 -
  // 1 = 1 remains.
  EXPECT_EQ(UiApplication::Get().CollectWidgetsOfClass(nullptr, UiTestInnerWidget::StaticClass()).size(), 1u)
      << "a destroyed widget's tree goes with it";
}

}  // namespace

namespace {

class UiTestSelfHolder : public UserWidget {
  GW_CLASS(UiTestSelfHolder, UserWidget)
};

// Uses the plain UI fixture, so this test registers and removes its class tree itself.
TEST_F(UiTest, AClassThatHoldsItselfStopsAtABoundedDepth) {
  // The tree's root is the class itself, so building one widget asks for another of the same
  // class, and so on without a natural end.
  SetWidgetClassTree(UiTestSelfHolder::StaticClass(),
                     std::make_shared<WidgetTreeNode>(Node("Again", UiTestSelfHolder::StaticClass())));
  Widget* widget = CreateWidgetOfClass(UiTestSelfHolder::StaticClass(), 0, nullptr, nullptr);
  made_.push_back(widget);
  ASSERT_NE(widget, nullptr);
  int depth = 0;
  // The outermost widget is not visited by the walk, so the count covers only the widgets nested
  // below it.
  widget->ForEachDescendant([&](Widget*) { ++depth; });
  // Creation stops the recursion at 32 nested levels and still returns a usable outer widget
  // instead of failing.
  EXPECT_EQ(depth, 32);
  // Removes the self-nesting tree so that later widgets of this class are not built 32 levels
  // deep.
  SetWidgetClassTree(UiTestSelfHolder::StaticClass(), nullptr);
}

}  // namespace
