// The three ways a widget reaches its named children: the binding step overwrites, a cached
// getter searches a missing child again and keeps a found one, a keyed getter searches each name
// once; a child of another class counts as missing.
#include "game/framework/NamedChildren.h"

#include <gtest/gtest.h>

#include "game/base/NameKeyedMap.h"
#include "game/framework/OptionRow.h"
#include "game/framework/OptionSelector.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/object/Objects.h"
#include "runtime/ui/CanvasPanel.h"
#include "runtime/ui/ImageWidget.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/ui/UserWidget.h"
#include "tests/runtime/ui/UiTestSupport.h"

namespace {

// Each test gets a fresh owner widget with a canvas as its root and one text child named Label.
// Further children are added by the tests, often after a first failed search.
class NamedChildrenTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The owner is created without an outer object, so TearDown destroys it explicitly, before the
    // base fixture is torn down.
    owner = CreateObject<UserWidget>(nullptr, NameValue("Owner"));
    root = CreateObject<CanvasPanel>(owner, NameValue("Root"));
    owner->SetRootWidget(root);
    root->AddChild(CreateObject<TextWidget>(owner, NameValue("Label")));
  }
  void TearDown() override {
    Destroy(owner);
    UiTest::TearDown();
  }
  // May be called twice with one name, which gives two separate widgets; the caching test uses
  // this to put a new Late in place of the old one.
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
  // The member holds Label from the line before, so finding it empty afterwards shows that a miss
  // overwrites it too.
  EXPECT_EQ(BindNamedChild(owner, member, "Missing"), nullptr);
  EXPECT_FALSE(member);
}

TEST_F(NamedChildrenTest, AMissingChildIsSearchedAgainAKeyedMissNever) {
  WeakObjectPtr<TextWidget> cached;
  NameKeyedMap<WeakObjectPtr<TextWidget>> keyed;
  // Both getters miss while the child does not exist yet. The cached one keeps only an empty
  // pointer, which makes it search again, while the keyed one stores the miss as an entry.
  EXPECT_EQ(CachedNamedChild(owner, cached, "Late"), nullptr);
  EXPECT_EQ(KeyedNamedChild<TextWidget>(owner, keyed, NameValue("Late")), nullptr);
  TextWidget* late = AddText("Late");
  EXPECT_EQ(CachedNamedChild(owner, cached, "Late"), late) << "the cached getter looks again";
  EXPECT_EQ(KeyedNamedChild<TextWidget>(owner, keyed, NameValue("Late")), nullptr) << "the keyed miss is kept";
  // The two keyed calls for Late share one entry, so the repeated miss adds nothing to the map.
  EXPECT_EQ(keyed.Num(), 1);
  // A found child is kept even when a child of that name would now be another one.
  late->RemoveWidgetFromParent();
  // The old widget has left the panel but still exists, so the weak pointer remains valid and the
  // getter returns it without searching.
  AddText("Late");
  EXPECT_EQ(CachedNamedChild(owner, cached, "Late"), late);
  EXPECT_EQ(KeyedNamedChild<TextWidget>(owner, keyed, NameValue("Label")),
            ResolveNamedChild<TextWidget>(owner, NameValue("Label")));
  EXPECT_EQ(keyed.Num(), 2);
}

TEST_F(NamedChildrenTest, AFoundRowGetsItsOwnersHandlersOnceAndAMissingOneNone) {
  const RowHandlerNames handlers{NameValue("OnCommitted"), NameValue("OnIndexChanged"), NameValue("OnValueChanged")};
  WeakObjectPtr<OptionRow> member;
  // Called before the row exists: the miss must not stop the later call with the same member from
  // finding the row and binding its handlers.
  EXPECT_EQ(GetCachedChildWithHandlers(owner, member, "Row", owner, handlers), nullptr);
  auto* row = CreateObject<OptionRow>(owner, NameValue("Row"));
  auto* selector = CreateObject<OptionSelector>(owner, NameValue("RowSelector"));
  // A row of kind 3 gets its handlers through its selector, and the row of kind 2 further down
  // through its value widget.
  row->Kind = 3;
  row->Selector = selector;
  root->AddChild(row);
  // Counts taken before the row is first found, so the checks measure only what the getter adds.
  const int32_t committed = selector->ConfirmedHandlers.Num(), indexed = selector->IndexChangedHandlers.Num();
  EXPECT_EQ(GetCachedChildWithHandlers(owner, member, "Row", owner, handlers), row);
  // The second call finds the row already cached and must not bind again, which is why the counts
  // below rise by 1 and not by 2.
  EXPECT_EQ(GetCachedChildWithHandlers(owner, member, "Row", owner, handlers), row);
  EXPECT_EQ(selector->ConfirmedHandlers.Num(), committed + 1);
  EXPECT_EQ(selector->IndexChangedHandlers.Num(), indexed + 1);
  // A slider row's value widget gets the value handler only.
  WeakObjectPtr<OptionRow> sliderMember;
  auto* slider = CreateObject<OptionRow>(owner, NameValue("Slider"));
  auto* value = CreateObject<OptionValueWidget>(owner, NameValue("SliderValue"));
  slider->Kind = 2;
  slider->ValueWidget = value;
  root->AddChild(slider);
  GetCachedChildWithHandlers(owner, sliderMember, "Slider", owner, handlers);
  EXPECT_EQ(value->ValueChangedHandlers.Num(), 1);
}

TEST_F(NamedChildrenTest, TheImageChildsMaterialIsMadeOnceAndKept) {
  WeakObjectRef cache;
  EXPECT_EQ(CachedNamedMaterial(owner, cache, "Picture"), nullptr);
  auto* image = CreateObject<ImageWidget>(owner, NameValue("Picture"));
  root->AddChild(image);
  // Neither a missing image nor an image without a material settles the cache. The getter tries
  // again on the next call, so the material set below is picked up.
  EXPECT_EQ(CachedNamedMaterial(owner, cache, "Picture"), nullptr) << "an image without a material";
  auto* material = CreateObject<MaterialVariant>(nullptr, NameValue("PictureMaterial"));
  image->SetMaterial(material);
  MutableMaterial* made = CachedNamedMaterial(owner, cache, "Picture");
  ASSERT_NE(made, nullptr);
  // The second call must return the very same object: a new material each time would lose the
  // values set on the earlier one.
  EXPECT_EQ(CachedNamedMaterial(owner, cache, "Picture"), made);
  // This material was created without an outer object, so it is not the owner's and the test
  // destroys it itself.
  Destroy(material);
}

}  // namespace
