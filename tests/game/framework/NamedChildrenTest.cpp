// The three ways a widget reaches its named children: the binding step overwrites, a cached
// getter searches a missing child again and keeps a found one, a keyed getter searches each name
// once; a child of another class counts as missing.
#include "game/framework/NamedChildren.h"

#include <gtest/gtest.h>

#include "game/base/NameKeyedMap.h"
#include "runtime/object/Objects.h"
#include "runtime/ui/CanvasPanel.h"
#include "runtime/ui/ImageWidget.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/ui/UserWidget.h"
#include "tests/runtime/ui/UiTestSupport.h"

namespace {

class NamedChildrenTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    owner = CreateObject<UserWidget>(nullptr, NameValue("Owner"));
    root = CreateObject<CanvasPanel>(owner, NameValue("Root"));
    owner->SetRootWidget(root);
    root->AddChild(CreateObject<TextWidget>(owner, NameValue("Label")));
  }
  void TearDown() override {
    Destroy(owner);
    UiTest::TearDown();
  }
  TextWidget* AddText(const char* name) {
    auto* text = CreateObject<TextWidget>(owner, NameValue(name));
    root->AddChild(text);
    return text;
  }

  UserWidget* owner = nullptr;
  CanvasPanel* root = nullptr;
};

TEST_F(NamedChildrenTest, AChildIsFoundByNameAndClassOnly) {
  EXPECT_NE(ResolveNamedChild<TextWidget>(owner, NameValue("Label")), nullptr);
  EXPECT_EQ(ResolveNamedChild<ImageWidget>(owner, NameValue("Label")), nullptr) << "another class";
  EXPECT_EQ(ResolveNamedChild<TextWidget>(owner, NameValue("Missing")), nullptr);
  EXPECT_EQ(ResolveNamedChild<TextWidget>(nullptr, NameValue("Label")), nullptr);
  // The binding step resolves at once and overwrites what the member held.
  WeakObjectPtr<TextWidget> member;
  EXPECT_NE(BindNamedChild(owner, member, "Label"), nullptr);
  EXPECT_EQ(BindNamedChild(owner, member, "Missing"), nullptr);
  EXPECT_FALSE(member);
}

TEST_F(NamedChildrenTest, AMissingChildIsSearchedAgainAKeyedMissNever) {
  WeakObjectPtr<TextWidget> cached;
  NameKeyedMap<WeakObjectPtr<TextWidget>> keyed;
  EXPECT_EQ(CachedNamedChild(owner, cached, "Late"), nullptr);
  EXPECT_EQ(KeyedNamedChild<TextWidget>(owner, keyed, NameValue("Late")), nullptr);
  TextWidget* late = AddText("Late");
  EXPECT_EQ(CachedNamedChild(owner, cached, "Late"), late) << "the cached getter looks again";
  EXPECT_EQ(KeyedNamedChild<TextWidget>(owner, keyed, NameValue("Late")), nullptr) << "the keyed miss is kept";
  EXPECT_EQ(keyed.Num(), 1);
  // A found child is kept even when a child of that name would now be another one.
  late->RemoveWidgetFromParent();
  AddText("Late");
  EXPECT_EQ(CachedNamedChild(owner, cached, "Late"), late);
  EXPECT_EQ(KeyedNamedChild<TextWidget>(owner, keyed, NameValue("Label")),
            ResolveNamedChild<TextWidget>(owner, NameValue("Label")));
  EXPECT_EQ(keyed.Num(), 2);
}

}  // namespace
