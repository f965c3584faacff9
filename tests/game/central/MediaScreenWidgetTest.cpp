// The media screen: the shipped class opens a clip, fades, shows its subtitles, can be skipped
// after its time, and always finishes (resuming the waiting call) whatever goes wrong.
#include "game/central/MediaScreenWidget.h"

#include <gtest/gtest.h>

#include "game/central/LocalPlayerControl.h"
#include "game/central/PlayerScreenOverlay.h"
#include "game/central/ProgramContext.h"
#include "game/screens/ScreenManager.h"
#include "runtime/audio/MediaPlayer.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/ui/UiApplication.h"
#include "runtime/world/World.h"
#include "tests/support/LocalControlWorld.h"

namespace {
// The script object waiting for the clip.
class WaitingScript : public ObjectBase {
  GW_CLASS(WaitingScript, ObjectBase)
 public:
  // Holds the last id alone, so it is read together with Resumes.
  int32_t ResumedWith = 0;
  // Counts the calls, because a clip that resumed its script twice would leave the same id behind.
  int32_t Resumes = 0;
  void Resume(int32_t callId) {
    ResumedWith = callId;
    ++Resumes;
  }
};
}  // namespace

// The resume record names its function by text, so this name has to match the one the fixture's
// Show puts in the record.
GW_DESCRIBE_CLASS(WaitingScript, d) { d.Function("Resume", &WaitingScript::Resume, {"CallId"}); }

namespace {

class MediaScreenWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT in SetUp also keeps the test body from running, so the tests use the control
    // without checking it again.
    ASSERT_NE(w.control, nullptr);
    // Play has to begin before the screen manager is asked for and before a clip is shown.
    w.BeginPlay();
    ASSERT_NE(w.hub->GetScreenManager(), nullptr);
    waiting = CreateObject<WaitingScript>(w.hub);
  }
  // The application is reached through a static call and not owned by the fixture, so it is shut
  // down after each test to keep screens from reaching the next one.
  void TearDown() override { UiApplication::Shutdown(); }
  MediaScreenWidget* Show(MediaSource* source, const MediaScreenSettings& settings) {
    MediaResumeRecord resume;
    // An arbitrary id that must come back unchanged in Resume.
    resume.CallId = 42;
    resume.FunctionName = NameValue("Resume");
    // A weak reference: the record does not keep the script alive, the fixture's hub does.
    resume.Target = WeakObjectRef(waiting);
    return MediaScreenWidget::Show(w.control, source, settings, resume, DynamicArray<NameValue>(), NameValue());
  }
  MediaSource* Clip(float seconds) {
    auto* source = CreateObject<MediaSource>(w.hub);
    // The length is the one property the tests vary; zero makes the open fail.
    source->duration = seconds;
    return source;
  }
  // One frame: the world (which steps the player) and the widget's own update.
  void Frame(MediaScreenWidget* screen, float dt) {
    // The world goes first, so the widget's step sees the player's new position in the same frame.
    w.test.Tick(dt);
    // A null or finished screen is left out, while the world still moves on.
    if (screen && !screen->Finished) screen->StepFrame(dt);
  }

  // Declared before waiting, which is created under this world's hub in SetUp.
  LocalControlWorld w;
  WaitingScript* waiting = nullptr;
};

TEST_F(MediaScreenWidgetTest, WithoutASourceOrWithAFailedOpenTheWaitingCallStillResumes) {
  MediaScreenSettings settings;
  settings.HideOverlay = 1;
  MediaScreenWidget* none = Show(nullptr, settings);
  ASSERT_NE(none, nullptr) << "the shipped manager names the shipped class";
  // Already finished when Show returns: without a source there is nothing to wait for, and no
  // frame is needed.
  EXPECT_TRUE(none->Finished);
  EXPECT_EQ(waiting->Resumes, 1);
  EXPECT_EQ(waiting->ResumedWith, 42);
  EXPECT_EQ(w.control->MediaScreenOpen, 0);

  MediaScreenWidget* empty = Show(Clip(0.0f), settings);  // a clip of no length fails to open
  ASSERT_NE(empty, nullptr);
  // The screen counts as open until the failure shows up in the first frame, unlike the case
  // without a source.
  EXPECT_EQ(w.control->MediaScreenOpen, 1);
  Frame(empty, 0.1f);
  EXPECT_TRUE(empty->Finished);
  // The count runs on from the first part, so 2 means one resume for each of the two screens.
  EXPECT_EQ(waiting->Resumes, 2);
  EXPECT_EQ(w.control->MediaScreenOpen, 0);
  auto* overlay = CastObject<PlayerScreenOverlay>(w.control->GetScreenOverlay());
  if (overlay) {
    EXPECT_TRUE(overlay->IsShown()) << "the hidden overlay comes back";
  }
}

TEST_F(MediaScreenWidgetTest, AClipFadesPausesShowsItsSubtitlesAndEndsOnce) {
  ProgramContext* session = w.session;
  ASSERT_NE(session, nullptr);
  session->Option16 = true;  // the subtitle option
  MediaSubtitleSet set;
  set.Key = NameValue("Clip");
  // Lasts 0.05 seconds, so a single longer frame can jump over it completely.
  set.Subtitles.Add(MediaSubtitle{0.25f, 0.3f, WideText(u"Gone at once")});
  set.Subtitles.Add(MediaSubtitle{0.5f, 1.0f, WideText(u"Second line")});
  session->SubtitleTable.Add(set);

  MediaScreenSettings settings;
  settings.PauseGame = 1;
  settings.FadeInSeconds = 0.0f;
  // With both fades at zero, the opacity and the end of the clip do not depend on fade time.
  settings.FadeOutSeconds = 0.0f;
  settings.SkippableAfterSeconds = -1.0f;
  settings.Skippable = 1;
  settings.SubtitleKey = NameValue("Clip");
  MediaScreenWidget* screen = Show(Clip(2.0f), settings);
  ASSERT_NE(screen, nullptr);
  // Fully transparent until the clip has opened, even without a fade-in.
  EXPECT_EQ(screen->GetRenderOpacity(), 0.0f);
  Frame(screen, 0.1f);  // opened
  EXPECT_EQ(screen->GetRenderOpacity(), 1.0f) << "fade-in 0: opaque as soon as it opens";
  EXPECT_EQ(screen->Subtitles.Num(), 2);
  // Opening alone does not pause the game; that waits until playback has really started.
  EXPECT_FALSE(w.test.world().IsPaused());
  Frame(screen, 0.1f);
  Frame(screen, 0.1f);
  EXPECT_TRUE(screen->Started);
  EXPECT_TRUE(w.test.world().IsPaused()) << "paused from the first sound frame";

  TextWidget* text = screen->SubtitleText.Get();
  ASSERT_NE(text, nullptr);
  Frame(screen, 0.25f);  // past the first subtitle's start and end in one frame
  EXPECT_FALSE(text->IsVisible());
  // The index moves past a subtitle whose time has gone by, although it was never shown, so the
  // next one is not held up.
  EXPECT_EQ(screen->NextSubtitle, 1);
  // Stops at the first visible line; the limit of three frames turns a missing subtitle into a
  // failed check and not an endless loop.
  for (int i = 0; i < 3 && !text->IsVisible(); ++i) Frame(screen, 0.1f);
  EXPECT_TRUE(text->IsVisible());
  EXPECT_EQ(text->GetText().GetText().View(), u"Second line");

  // At most 40 frames of 0.1 make 4 seconds, twice the length of the clip, so a clip that never
  // ends fails the check below.
  for (int i = 0; i < 40 && !screen->Finished; ++i) Frame(screen, 0.1f);
  EXPECT_TRUE(screen->Finished);
  EXPECT_EQ(screen->SkipKeysToLoad, 1) << "skippable-after -1: the keys are never loaded";
  EXPECT_FALSE(w.test.world().IsPaused());
  EXPECT_EQ(waiting->Resumes, 1);
  // Frame no longer steps the finished screen, so this shows that the world's own update does not
  // resume the script again.
  Frame(screen, 0.1f);
  EXPECT_EQ(waiting->Resumes, 1) << "finishes once";
}

TEST_F(MediaScreenWidgetTest, AfterItsTimeTheClipBecomesSkippable) {
  MediaScreenSettings settings;
  settings.SkippableAfterSeconds = 0.2f;
  settings.Skippable = 1;
  MediaScreenWidget* screen = Show(Clip(5.0f), settings);
  ASSERT_NE(screen, nullptr);
  // Eight frames make 0.8 seconds, well past the 0.2 of the setting and far from the clip's end at
  // 5.
  for (int i = 0; i < 8; ++i) Frame(screen, 0.1f);
  // Zero means the skip keys have been loaded; it stays at 1 while they are still waiting.
  EXPECT_EQ(screen->SkipKeysToLoad, 0);
  // Becoming skippable does not end the clip by itself, as no key was pressed.
  EXPECT_FALSE(screen->Finished);
}

}  // namespace
