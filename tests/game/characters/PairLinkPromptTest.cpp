// The pair-link struggle's parts of the shipped main widget: the status child shows the meter,
// one prompt child per variant.
#include "game/characters/PairLinkPrompt.h"

#include <filesystem>

#include "game/framework/TintedWidget.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/platform/Paths.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/ProgressBarWidget.h"
#include "runtime/ui/WidgetGeometry.h"
#include "tests/game/framework/OptionWidgetsFixture.h"

namespace {

class PairLinkPromptTest : public OptionWidgetsTest {
 protected:
  Widget* MainWidget() {
    // The data directory is set before the class is loaded, because the asset path is looked up
    // under it.
    SetDataDirectory(std::filesystem::path(GW_SOURCE_DIR) / "data");
    ClassRecord* cls = LoadClassByPath(WideText(u"/Data/ui/MainWidget.MainWidget"), Widget::StaticClass());
    return cls ? MakeOf<Widget>(cls) : nullptr;
  }
  // A missing child also counts as not shown, so the false checks alone do not prove that a child
  // exists; the true checks later in the test do.
  static bool Shown(Widget* main, NameValue name) {
    Widget* child = main->FindChildByName(name);
    return child && child->GetVisibility() == WidgetVisibility_Visible;
  }
};

TEST_F(PairLinkPromptTest, TheStatusChildAndTheVariantsPromptShowAndHide) {
  Widget* main = MainWidget();
  ASSERT_NE(main, nullptr);
  const NameValue status = PairLinkPromptNames::StatusChild();
  const NameValue plain = PairLinkPromptNames::Prompt(false), alternative = PairLinkPromptNames::Prompt(true);
  for (NameValue name : {status, plain, alternative}) EXPECT_FALSE(Shown(main, name)) << "collapsed at first";
  SetStatusChildVisibility(main, true);
  EXPECT_TRUE(Shown(main, status));
  // The second argument shows or hides, the third picks the variant; showing one prompt must hide
  // the other.
  SetStatusPromptMode(main, true, true);
  EXPECT_TRUE(Shown(main, alternative));
  EXPECT_FALSE(Shown(main, plain));
  SetStatusPromptMode(main, true, false);
  EXPECT_TRUE(Shown(main, plain));
  EXPECT_FALSE(Shown(main, alternative));
  auto* bar = CastObject<ProgressBarWidget>(main->FindChildByName(status));
  ASSERT_NE(bar, nullptr);
  // Progress is held to the range 0 to 1: 0.4 passes unchanged, 3 becomes 1 and -1 becomes 0.
  for (const auto& [given, shown] : {std::pair{0.4f, 0.4f}, std::pair{3.0f, 1.0f}, std::pair{-1.0f, 0.0f}}) {
    SetStatusChildProgress(main, given);
    EXPECT_EQ(bar->GetPercent(), shown) << given;
  }
  // The plain prompt is the one showing, yet the call names the alternative, so hiding must cover
  // both prompts.
  SetStatusPromptMode(main, false, true);
  SetStatusChildVisibility(main, false);
  for (NameValue name : {status, plain, alternative}) EXPECT_FALSE(Shown(main, name));
  // A widget without the parts, or none at all, is left alone.
  SetStatusChildVisibility(nullptr, true);
  SetStatusPromptMode(nullptr, true, false);
  SetStatusChildProgress(nullptr, 0.5f);
}

}  // namespace
