// The script library's screen reset: every screen closed and the default menu opened again, with
// the unlock tree's guided steps registered anew, unless the save holds the kept name.
#include <gtest/gtest.h>

#include "game/library/GameScriptLibrary.h"
#include "game/screens/UnlockTreeScreen.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/TwoTrackProgressRecord.h"
#include "tests/game/screens/ScreenManagerFixture.h"

namespace {

// Extends the screen manager fixture by mapping the fixed menu name to UnlockTreeScreen, so the
// default menu that a reset opens is one with guided steps. SetUp also requires save data, which
// lets Save dereference it without a check.
class ScriptLibraryScreenReset : public ScreenManagerFixture {
 protected:
  void SetUp() override {
    ScreenManagerFixture::SetUp();
    manager->MenuClassMap.Add(NameValue(ScreenManager::FixedNamedMenuName), UnlockTreeScreen::StaticClass());
    ASSERT_NE(hub->GetGameStateManager()->GetSaveData(), nullptr);
  }
  GameSaveData& Save() { return *hub->GetGameStateManager()->GetSaveData(); }
};

TEST_F(ScriptLibraryScreenReset, TheDefaultMenuOpensAgainWithTheTreesStepsAndALevelOfAtLeastOne) {
  // A level of 0 is raised to 1 and a level of 3 is kept. The second pass resets while the menu of
  // the first is open, and a count of still 2 steps shows that the handlers do not pile up.
  for (const auto& [before, after] : {std::pair<uint16_t, uint16_t>{0, 1}, {3, 3}}) {
    Save().Options.ProgressLevel = before;
    GameScriptLibrary::ResetScreensUnlessMarked(control);
    auto* tree = CastObject<UnlockTreeScreen>(manager->OpenMenu.Get());
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->Steps.Num(), 2) << "the handler pair is registered on the opened menu";
    EXPECT_EQ(tree->CurrentStep, 0);
    EXPECT_EQ(Save().Options.ProgressLevel, after);
  }
}

TEST_F(ScriptLibraryScreenReset, TheKeptNameLeavesScreensAndLevelAlone) {
  AddTrackObjectC(*GetTwoTrackProgress(Save()), NameValue(GameScriptLibrary::ScreensKeptName));
  // A level of 0 is the value a real reset would raise to 1, so finding 0 afterwards shows that
  // the reset did nothing.
  Save().Options.ProgressLevel = 0;
  GameScriptLibrary::ResetScreensUnlessMarked(control);
  EXPECT_EQ(manager->OpenMenu.Get(), nullptr);
  EXPECT_EQ(Save().Options.ProgressLevel, 0);
}

}  // namespace
