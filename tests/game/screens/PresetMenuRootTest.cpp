// The record-book preset menu beside its root screen: its refresh hands the root menu's active
// child to the menu's parent and shows the preset only under a settings model root; closing it
// clears that active child.
#include <gtest/gtest.h>

#include "game/central/WorldHub.h"
#include "game/framework/CodedImageWidget.h"
#include "game/framework/OptionRow.h"
#include "game/library/RecordBook.h"
#include "game/screens/MenuVariantJ.h"
#include "game/screens/ScreenBase.h"
#include "game/screens/SettingsModelScreen.h"
#include "tests/game/screens/ScreenManagerFixture.h"

namespace {

class PresetMenuRootTest : public ScreenManagerFixture {
 protected:
  template <class T>
  T* Make() {
    return CastObject<T>(manager->MakeWidgetInOwnersWorld(T::StaticClass()));
  }
};

TEST_F(PresetMenuRootTest, TheRefreshGivesTheRootsActiveChildToTheParentAndCloseClearsIt) {
  RecordBook* book = hub->GetRecordBook();
  ASSERT_NE(book, nullptr);
  book->Lists.Empty();
  RecordBookList list;
  RecordBookRecord record;
  record.Id = 23;
  list.Records.Add(record);
  book->Lists.Add(list);

  auto* menu = Make<MenuVariantJ>();
  auto* row = Make<OptionRowVariantA>();
  auto* image = Make<CodedImageWidget>();
  row->CodedImageChild = image;
  menu->Entries.Add(row);
  auto* parent = Make<GameWidgetBase>();
  menu->ParentWidget = parent;

  struct Case {
    const char* name;
    ScreenBase* root;
    int32_t shownCode;
  };
  const Case cases[] = {
      {"a plain screen root: no preset", Make<ScreenBase>(), 0},
      {"a settings model root shows the preset", Make<SettingsModelScreen>(), 23},
  };
  for (const Case& c : cases) {
    image->ActionCode = 0;
    manager->RootMenu = c.root;
    menu->RefreshEntries();
    EXPECT_EQ(c.root->ActiveChild.Get(), parent) << c.name;
    EXPECT_EQ(image->ActionCode, c.shownCode) << c.name;
    menu->HideAndPrompt();
    EXPECT_EQ(c.root->ActiveChild.Get(), nullptr) << c.name;
  }
}

}  // namespace
