// Sound requests, audio components and the media player, timed by the world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/audio/AudioComponent.h"
#include "runtime/audio/MediaPlayer.h"
#include "runtime/audio/SoundAsset.h"
#include "runtime/audio/SoundCalls.h"
#include "runtime/audio/SoundRecorder.h"
#include "runtime/world/PlacedComponent.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedDataFolder.h"
#include "tests/support/TestWorld.h"

namespace {

// An actor whose root is a PlacedComponent, so that attached sounds have something to be attached
// to.
class Speaker : public Actor {
  GW_CLASS(Speaker, Actor)

 public:
  Speaker() { AssignRootComponent(CreateDefaultSubobject<PlacedComponent>(NameValue("Root"))); }
};

// The recorder behind GetSoundRecorder() outlives a single test, so it is cleared both before and
// after; otherwise the exact request counts below would take in requests left by other tests.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.Write("sounds/Beep.json", R"({"Duration": 1.0})");
    data_.Write("sounds/Hum.json", R"({"Duration": 0.5, "Looping": true})");
    data_.Write("sounds/Broken.json", R"({"Duration": -2})");
    data_.Write("sounds/NotJson.json", "Duration: 1");
    data_.Write("media/Film.json", R"({"Duration": 0.5})");
    data_.Write("media/Empty.json", R"({})");
    GetSoundRecorder().Clear();
    test_.BeginPlay();
  }
  void TearDown() override {
    GetSoundRecorder().Clear();
  }
  // Widens the path one char at a time, which is right only for ASCII names. Sound("Beep") loads
  // "/Data/sounds/Beep.Beep", with the name on both sides of the dot. The result is null when the
  // file is missing or its data is refused.
  static SoundAsset* Sound(const char* name) {
    const std::string path = std::string("/Data/sounds/") + name + "." + name;
    return SoundAsset::Load(WideText(std::u16string(path.begin(), path.end())));
  }

  // Members are destroyed in reverse order, so the world goes before the folder its assets were
  // loaded from.
  ScopedDataFolder data_;
  TestWorld test_;
};

TEST_F(AudioTest, SoundAssetsTakeTheirLengthFromDataAndBadFilesLoadNothing) {
  SoundAsset* beep = Sound("Beep");
  ASSERT_NE(beep, nullptr);
  EXPECT_FLOAT_EQ(beep->duration, 1.0f);
  EXPECT_EQ(Sound("Beep"), beep) << "loaded once";
  // The length is divided by the second argument: 1.0 / 2.0 = 0.5.
  EXPECT_FLOAT_EQ(GetSoundDuration(beep, 2.0f), 0.5f);
  EXPECT_TRUE(Sound("Hum")->looping);
  // The capture has to be in place before the first bad load, because a bad file is reported a
  // single time: the second load of Broken fails again but adds no warning.
  LogCapture log;
  EXPECT_EQ(Sound("Broken"), nullptr);
  EXPECT_EQ(Sound("NotJson"), nullptr);
  EXPECT_EQ(Sound("Missing"), nullptr);
  EXPECT_EQ(Sound("Broken"), nullptr);
  EXPECT_EQ(log.CountWarnings("Broken"), 1) << "reported once";
  EXPECT_EQ(log.CountWarnings("NotJson"), 1);
}

TEST_F(AudioTest, AFireAndForgetSoundIsRecordedAndStopsCountingAfterItsLength) {
  SoundAsset* beep = Sound("Beep");
  // Moving the clock first gives the request a start time of 0.5, which a field left at zero could
  // not match.
  test_.Tick(0.5f);
  PlaySound(&test_.world(), beep, 0.8f, 1.0f);
  PlaySound(&test_.world(), nullptr);
  ASSERT_EQ(GetSoundRecorder().Requests().size(), 1u);
  const SoundRequest& request = GetSoundRecorder().Requests()[0];
  EXPECT_EQ(request.kind, SoundRequestKind::Play);
  EXPECT_EQ(request.sound, NameValue("Beep"));
  EXPECT_FLOAT_EQ(request.volume, 0.8f);
  EXPECT_DOUBLE_EQ(request.startTime, 0.5);
  // The sound runs from 0.5 to 0.5 + 1.0 = 1.5. The end is exclusive, so it counts at 1.25 and no
  // longer at 1.5.
  EXPECT_EQ(GetSoundRecorder().CountPlaying(NameValue("Beep"), 1.25), 1);
  EXPECT_EQ(GetSoundRecorder().CountPlaying(NameValue("Beep"), 1.5), 0);
}

TEST_F(AudioTest, AComponentOneShotIsNotPlayingAfterItsLength) {
  auto* speaker = test_.Spawn<Speaker>();
  // The final false keeps the component alive after it finishes; it is read and played again
  // below, which a destroyed one would not allow.
  AudioComponent* audio = SpawnSoundAttached(Sound("Beep"), speaker->GetRootComponent(), NameValue(), 1.0f, 1.0f,
                                             false);
  ASSERT_NE(audio, nullptr);
  int finished = 0;
  audio->onFinished = [&] { ++finished; };
  EXPECT_TRUE(audio->IsPlaying());
  // Three steps reach 0.75 of 1.0 s and the fourth lands exactly on the end. 0.25 has an exact
  // binary form, so the sums carry no rounding.
  test_.Tick(0.25f, 3);
  EXPECT_TRUE(audio->IsPlaying());
  test_.Tick(0.25f);
  EXPECT_FALSE(audio->IsPlaying());
  EXPECT_EQ(finished, 1);

  // Twice the pitch: half the length. A paused world holds the sound.
  audio->pitch = 2.0f;
  audio->Play();
  test_.world().SetPaused(true);
  // Four paused steps would be 1.0 s, twice what this sound needs, so it would have ended if
  // paused time counted. The two running steps after them use up its 0.5 s.
  test_.Tick(0.25f, 4);
  EXPECT_TRUE(audio->IsPlaying());
  test_.world().SetPaused(false);
  test_.Tick(0.25f, 2);
  EXPECT_FALSE(audio->IsPlaying());
}

TEST_F(AudioTest, AFadeOutEndsAtItsTimeAndStopsALoopingSound) {
  auto* speaker = test_.Spawn<Speaker>();
  AudioComponent* audio = SpawnSoundAttached(Sound("Hum"), speaker->GetRootComponent());
  // This component is left to be destroyed when it stops, so the raw pointer must not be used
  // after the fade; the weak reference can still be asked.
  const WeakObjectRef weak(audio);
  bool finished = false;
  audio->onFinished = [&] { finished = true; };
  test_.Tick(0.25f, 8);
  EXPECT_TRUE(audio->IsPlaying()) << "a looping sound plays on";
  audio->FadeOut(1.0f, 0.0f);
  test_.Tick(0.25f, 2);
  EXPECT_TRUE(audio->IsPlaying());
  // Halfway through the 1.0 s fade from 1 to 0.
  EXPECT_NEAR(audio->GetLevel(), 0.5f, 1e-5f);
  test_.Tick(0.25f, 2);
  EXPECT_TRUE(finished);
  EXPECT_EQ(weak.Get(), nullptr) << "auto-destroyed once stopped";

  AudioComponent* fading = SpawnSoundAttached(Sound("Hum"), speaker->GetRootComponent(), NameValue(), 1.0f, 1.0f, false);
  fading->FadeIn(0.5f, 0.6f);
  // The fade starts from silence and reaches 0.6 after 2 x 0.25 = 0.5 s. Unlike a fade out,
  // reaching the target leaves the sound playing.
  EXPECT_FLOAT_EQ(fading->GetLevel(), 0.0f);
  test_.Tick(0.25f, 2);
  EXPECT_FLOAT_EQ(fading->GetLevel(), 0.6f);
  EXPECT_TRUE(fading->IsPlaying());
  fading->FadeOut(0.0f);
  EXPECT_FALSE(fading->IsPlaying()) << "a fade of no time stops at once";
}

TEST_F(AudioTest, ATwoDSoundTakesItsCarrierAwayWhenItEnds) {
  AudioComponent* audio = SpawnSound2D(&test_.world(), Sound("Beep"));
  ASSERT_NE(audio, nullptr);
  const WeakObjectRef carrier(audio->GetOwnerActor());
  EXPECT_EQ(SpawnSound2D(nullptr, Sound("Beep")), nullptr);
  test_.Tick(0.5f, 2);
  EXPECT_EQ(carrier.Get(), nullptr);
  EXPECT_EQ(GetSoundRecorder().Requests().front().kind, SoundRequestKind::Play2D);
}

TEST_F(AudioTest, KeyedAssetsAndCuesAreRecordedInOrder) {
  auto* speaker = test_.Spawn<Speaker>();
  PlayKeyedAsset(speaker, Sound("Beep"), false, WideText(u"Intro"));
  RecordCueCall(NameValue("Alarm"), speaker);
  const auto& requests = GetSoundRecorder().Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].kind, SoundRequestKind::KeyedAsset);
  EXPECT_EQ(requests[0].key, WideText(u"Intro"));
  EXPECT_EQ(requests[1].kind, SoundRequestKind::Cue);
  EXPECT_EQ(requests[1].sound, NameValue("Alarm"));
  EXPECT_EQ(requests[1].context.Get(), speaker);
}

TEST_F(AudioTest, TheMediaPlayerRaisesItsEventsOnTheFramesTheyHappen) {
  auto* player = CreateObject<MediaPlayer>(&test_.world());
  std::vector<std::string> events;
  player->onOpened.push_back([&] { events.push_back("opened"); });
  player->onOpenFailed.push_back([&] { events.push_back("failed"); });
  player->onPlaybackResumed.push_back([&] { events.push_back("resumed"); });
  player->onEndReached.push_back([&] { events.push_back("end"); });
  player->onClosed.push_back([&] { events.push_back("closed"); });

  EXPECT_TRUE(player->OpenSource(MediaSource::Load(WideText(u"/Data/media/Film.Film"))));
  EXPECT_TRUE(events.empty()) << "opening completes on a step";
  EXPECT_FALSE(player->Play());
  test_.Tick(0.25f);
  EXPECT_EQ(events, std::vector<std::string>{"opened"});
  // Media times count units of 100 nanoseconds: 0.5 s is 5'000'000, and one step of 0.25 s moves
  // the time by 2'500'000.
  EXPECT_EQ(player->GetDuration(), 5'000'000);
  EXPECT_TRUE(player->Play());
  test_.Tick(0.25f);
  EXPECT_EQ(player->GetTime(), 2'500'000);
  EXPECT_TRUE(player->IsPlaying());
  test_.Tick(0.25f);
  EXPECT_FALSE(player->IsPlaying());
  // One more step after the end: a second "end" would show up in the comparison of the whole list
  // below.
  test_.Tick(0.25f);
  player->Close();
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "resumed", "end", "closed"}));

  events.clear();
  // The closed player is used again. Media without a Duration is refused, and that failure also
  // arrives as an event on a step.
  player->OpenSource(MediaSource::Load(WideText(u"/Data/media/Empty.Empty")));
  test_.Tick(0.25f);
  EXPECT_EQ(events, std::vector<std::string>{"failed"});
  EXPECT_FALSE(player->IsOpen());
}

}  // namespace
