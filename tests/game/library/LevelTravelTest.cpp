// Level paths built from the catalogue's folder texts: plain data paths only, checked before the
// file system sees them.
#include <gtest/gtest.h>

#include "game/library/LevelTravel.h"
#include "tests/support/LogCapture.h"

namespace {

TEST(LevelTravelTest, FolderPathsFromDataAreCheckedBeforeTheFileSystem) {
  EXPECT_TRUE(IsLevelInFolderRegistered(WideText(u"/Data/tiles/"), NameValue(u"Cell")));
  EXPECT_FALSE(IsLevelInFolderRegistered(WideText(u"/Data/tiles/"), NameValue(u"NoSuchPiece")));
  LogCapture log;
  for (const char16_t* folder : {u"/Data/../", u"/etc/", u"/Data/tiles/../../", u"../data/tiles/", u"C:/Data/tiles/"})
    EXPECT_FALSE(IsLevelInFolderRegistered(WideText(folder), NameValue(u"Cell")));
  EXPECT_EQ(log.Count(LogVerbosity::Warning, "refused"), 5);
  EXPECT_FALSE(IsLevelInFolderRegistered(WideText(u"/Data/tiles/"), NameValue()));
}

}  // namespace
