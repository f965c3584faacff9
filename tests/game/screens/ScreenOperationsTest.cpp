// The screens' shared operations: joined texts, the bound boolean callable, the menu-tree search
// and the visibility test.
#include <gtest/gtest.h>

#include "game/framework/GameWidgetBaseTwo.h"
#include "game/framework/OptionRow.h"
#include "game/screens/ScreenOperations.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/SettingsMenu.h"
#include "game/screens/UnlockNode.h"
#include "game/screens/UnlockTreeScreen.h"
#include "runtime/object/Objects.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/ui/CanvasPanel.h"
#include "tests/game/screens/ScreenManagerFixture.h"

namespace {

// Adds a typed way to make widgets to the manager fixture, so the tests can build small trees
// without registering classes by name.
class ScreenOperationsTest : public ScreenManagerFixture {
 protected:
  template <class T>
  T* Make() {
    return CastObject<T>(manager->MakeWidgetInOwnersWorld(T::StaticClass()));
  }
};

TEST_F(ScreenOperationsTest, JoinedTextsHaveTheSeparatorOnlyBetweenTwo) {
  struct Case {
    // No texts give an empty string and one text gives no separator; three give two separators,
    // none of them trailing.
    std::vector<const char16_t*> texts;
    const char* joined;
  };
  const Case cases[] = {{{}, ""}, {{u"One"}, "One"}, {{u"One", u"Two", u"Three"}, "One, Two, Three"}};
  for (const Case& c : cases) {
    DynamicArray<WideText> texts;
    for (const char16_t* t : c.texts) texts.Add(WideText(t));
    EXPECT_EQ(JoinKeyedTexts(texts).ToUtf8(), c.joined);
  }
  EXPECT_TRUE(GetEmptyDisplayText().IsEmpty());
  EXPECT_EQ(&GetEmptyDisplayText(), &GetEmptyDisplayText()) << "made once";
}

TEST_F(ScreenOperationsTest, ABoolCallableAnswersOnlyWhileItsObjectLives) {
  DelegateBinding<bool()> empty;
  EXPECT_FALSE(ExecuteBoolDelegateIfBound(empty));
  auto* tree = Make<UnlockTreeScreen>();
  DelegateBinding<bool()> bound;
  // The binding holds the tree weakly, so it neither keeps the tree alive nor has to be unbound
  // before the tree is destroyed.
  BindWeakMember(bound, tree, &UnlockTreeScreen::HasSelectedNode);
  // An unbound callable also gives false, so it is the true result below that proves the member
  // function really runs.
  EXPECT_FALSE(ExecuteBoolDelegateIfBound(bound)) << "the callable's own answer";
  tree->SelectedNode = Make<UnlockNode>();
  EXPECT_TRUE(ExecuteBoolDelegateIfBound(bound));
  tree->RemoveWidgetFromParent();
  Destroy(tree);
  // The object's memory still exists here, so the check has to ask whether the object is alive and
  // not merely whether the pointer is set.
  EXPECT_FALSE(ExecuteBoolDelegateIfBound(bound)) << "destroyed, not yet collected: not run";
  CollectDestroyedObjects();
  EXPECT_FALSE(ExecuteBoolDelegateIfBound(bound)) << "the object is gone";
}

TEST_F(ScreenOperationsTest, TheTreeSearchTakesTheFirstChildOfTheExactClassAndSkipsNonMenuClasses) {
  auto* canvas = Make<CanvasPanel>();
  auto* inner = Make<CanvasPanel>();
  auto* deep = Make<SettingsMenu>();
  auto* plain = Make<GameWidgetBaseTwo>();
  inner->AddChild(deep);
  canvas->AddChild(inner);
  // Added after inner on purpose: the search meets a whole subtree before this direct child and
  // must still return the direct child.
  canvas->AddChild(plain);
  EXPECT_EQ(FindMenuOfClassInTree(GameWidgetBaseTwo::StaticClass(), canvas), plain) << "a direct child first";
  EXPECT_EQ(FindMenuOfClassInTree(SettingsMenu::StaticClass(), canvas), deep);
  EXPECT_EQ(FindMenuOfClassInTree(OptionRow::StaticClass(), canvas), nullptr);
  EXPECT_TRUE(IsShownWithPositiveOpacity(plain));
  // Changes the opacity and leaves the visibility setting alone, so the test fails on opacity by
  // itself.
  plain->SetRenderOpacity(0.0f);
  EXPECT_FALSE(IsShownWithPositiveOpacity(plain));
}

}  // namespace
