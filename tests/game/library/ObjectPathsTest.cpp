/*
 * Checks how short package paths are completed to object paths, which paths are refused, and how
 * objects are then loaded or searched for by name. Loading and folder search share the same rules:
 * a refused path gives null, and so does an object that is not of the expected class. The last
 * test covers text lookup without case in keyed maps and lists.
 */
#include "game/library/ObjectPaths.h"

#include <gtest/gtest.h>

#include "game/central/CatalogTableRows.h"
#include "game/central/ProgressCatalog.h"
#include "game/state/StringKeyedMap.h"
#include "game/library/TextKeyedSearch.h"
#include "runtime/assets/DataTable.h"
#include "runtime/object/ObjectPathValue.h"
#include "runtime/object/Objects.h"

namespace {

// The last segment is repeated after a dot, so "/A/B" becomes "/A/B.B", and the class form adds
// "_C" to give "/A/B.B_C". A path that already has a dot, or a main path without a slash, is
// returned unchanged.
TEST(ObjectPathsTest, PackagePathsCompleteToTheirMainAndClassObjects) {
  EXPECT_EQ(MainObjectPathOf(u"/A/B").View(), u"/A/B.B");
  EXPECT_EQ(MainObjectPathOf(u"/A/B.C").View(), u"/A/B.C");  // a path with '.' stays as it is
  EXPECT_EQ(MainObjectPathOf(u"Plain").View(), u"Plain");
  EXPECT_EQ(ClassObjectPathOf(u"/A/B").View(), u"/A/B.B_C");
  EXPECT_EQ(ClassObjectPathOf(u"/A/B.B_C").View(), u"/A/B.B_C");
}

// The accepted paths start at /Data, /Temp or /Script. Refused are other roots, a missing leading
// slash, an empty path, a doubled slash, a backslash, a colon, and two dots in a row even inside a
// name such as "B..C".
TEST(ObjectPathsTest, PathsThatCouldLeaveTheObjectRootsAreRefused) {
  const struct {
    const char16_t* path;
    bool safe;
  } cases[] = {
      {u"/Data/catalog/CatalogGroups", true},
      {u"/Data/catalog/CatalogGroups.CatalogGroups", true},
      {u"/Temp", true},
      {u"/Script/Native.ObjectBase", true},
      {u"/Data/../etc/passwd", false},
      {u"/Data/catalog/..", false},
      {u"/Data/catalog/B..C", false},
      {u"/etc/passwd", false},
      {u"/home/player/file.json", false},
      {u"C:/Windows/file", false},
      {u"/Data/C:/file", false},
      {u"/Data/catalog\\..\\x", false},
      {u"//server/share", false},
      {u"/Data//x", false},
      {u"Data/catalog/x", false},
      {u"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSafeObjectPath(c.path), c.safe) << WideText(c.path).ToUtf8();
  // The loaders apply the check themselves and answer null, so a caller need not test the path
  // first.
  EXPECT_EQ(LoadMainObjectByPath(WideText(u"/Data/../catalog/CatalogGroups"), nullptr), nullptr);
  EXPECT_EQ(CompleteClassPathAndLoad(WideText(u"/tmp/Evil"), nullptr), nullptr);
}

TEST(ObjectPathsTest, AMainObjectIsFoundByItsPackagePath) {
  // A registered catalogue table loads by its package path through the asset registry.
  if (ObjectBase* loaded = ObjectPathValue::FromText(WideText(ProgressCatalog::GroupTablePath)).FindObject()) {
    // A table already in memory would be found without loading. Destroying its owner and
    // collecting makes the next call really load it.
    Destroy(loaded->GetOwner());
    CollectDestroyedObjects();
  }
  auto* table = CastObject<DataTable>(LoadMainObjectByPath(WideText(u"/Data/catalog/CatalogGroups"), nullptr));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rowStruct, StructOf<CatalogGroupRow>());
  // A second load returns the same object, not a new copy. Passing null as the class, as above,
  // accepts any kind.
  EXPECT_EQ(LoadMainObjectByPath(WideText(u"/Data/catalog/CatalogGroups"), DataTable::StaticClass()), table);
  EXPECT_EQ(LoadMainObjectByPath(WideText(u"/Data/catalog/CatalogGroups"), ProgressCatalog::StaticClass()), nullptr);
  // The folder search finds it by name without case, and only as the expected class.
  EXPECT_EQ(FindKeysMatchingText(WideText(u"/Data/catalog"), WideText(u"catalogGROUPS"), DataTable::StaticClass()), table);
  EXPECT_EQ(FindKeysMatchingText(WideText(u"/Data/catalog"), WideText(u"CatalogGroups"), ProgressCatalog::StaticClass()),
            nullptr);
  EXPECT_EQ(FindKeysMatchingText(WideText(u"/Data/../catalog"), WideText(u"CatalogGroups"), nullptr), nullptr);
  // An empty search text matches nothing; it does not act as a wildcard.
  EXPECT_EQ(FindKeysMatchingText(WideText(u"/Data/catalog"), WideText(), nullptr), nullptr);
}

TEST(TextKeyedSearchTest, KeysOnceAndTextsByTheirShortName) {
  StringKeyedMap map;
  map.Add(WideText(u"Meadow"), KeyedProgressEntry());
  map.Add(WideText(u"Caves"), KeyedProgressEntry());
  DynamicArray<WideText> keys;
  GetKeysOfTextMap(map, keys);
  ASSERT_EQ(keys.Num(), 2);
  EXPECT_EQ(keys[0].View(), u"Meadow");

  const DynamicArray<WideText> texts{WideText(u"/Data/levels/Meadow.Meadow"), WideText(u"/Data/levels/Caves"),
                                     WideText(u"meadow")};
  DynamicArray<WideText> out;
  FilterTextsMatching(texts, out, WideText(u"MEADOW"));
  // "/Data/levels/Meadow.Meadow" is compared by its short name Meadow and plain "meadow" as it is,
  // both without case. Caves is dropped, and the matches keep their input order.
  ASSERT_EQ(out.Num(), 2);
  EXPECT_EQ(out[1].View(), u"meadow");
}

}  // namespace
