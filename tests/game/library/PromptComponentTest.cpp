// The prompt component's prompts, input and per-frame update, and what a closed prompt leaves
// for its opener.
#include <gtest/gtest.h>

#include "game/central/LocalPlayerControl.h"
#include "game/characters/PlayerCharacterPlain.h"
#include "game/library/ComponentB.h"
#include "runtime/audio/AudioComponent.h"
#include "runtime/audio/SoundAsset.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/InputComponent.h"
#include "runtime/world/PlacedComponent.h"
#include "tests/support/LocalControlWorld.h"

namespace {

// The opener a closed prompt resumes.
class PromptOpener : public ObjectBase {
  GW_CLASS(PromptOpener, ObjectBase)

 public:
  // Called by name through the prompt's options, so the count tells how often a closed prompt
  // resumed its opener.
  void Heard() { ++heard; }
  int heard = 0;
};

}  // namespace

GW_DESCRIBE_CLASS(PromptOpener, d) { d.Function("Heard", &PromptOpener::Heard); }

namespace {

// The prompt sits on a plain actor here, so there is no character behind it; the axis and fade
// tests below use one that has.
struct PromptRunTest : testing::Test {
  LocalControlWorld w;
  Actor* owner = nullptr;
  ComponentB* prompt = nullptr;
  PromptOpener* opener = nullptr;

  void SetUp() override {
    owner = w.test.SpawnAt<Actor>(Vector3{0.0f, 0.0f, 0.0f});
    // The owner needs a root component because a prompt's sound is attached to it.
    owner->AssignRootComponent(owner->CreateComponent<PlacedComponent>(NameValue("Root")));
    prompt = owner->CreateComponent<ComponentB>(NameValue("Prompt"));
    prompt->RegisterComponent();
    // Created without an outer and owned by the fixture, which destroys it in TearDown.
    opener = CreateObject<PromptOpener>(nullptr);
    w.BeginPlay();
  }
  void TearDown() override { Destroy(opener); }

  // The function name has to match the one the opener's class registers, or closing the prompt
  // would reach nothing.
  PromptOptions Options(int32_t link = 3) const {
    PromptOptions options;
    options.Object = opener;
    options.FunctionName = NameValue("Heard");
    options.Link = link;
    return options;
  }
  static DisplayText Text(const char16_t* text) { return DisplayText(WideText(text)); }
};

TEST_F(PromptRunTest, AChoicePromptNeverTimesOutAndClosesOnlyThroughAChosenEntry) {
  prompt->OpenChoicePrompt(Text(u"Yes"), Text(u"No"), Options());
  // The raw pointer is kept to compare identity later: the same record must still be open, not a
  // new one in its place.
  PromptRecord* open = prompt->Prompt.Get();
  ASSERT_NE(open, nullptr);
  // Paused is what sets a choice apart from a timed prompt: its time does not run, and ChooseEntry
  // acts on it.
  EXPECT_EQ(open->Paused, 1);
  EXPECT_EQ(w.control->PromptFlags & 1u, 1u) << "the selector holds the choice";
  w.test.Tick(0.5f, 40);
  EXPECT_EQ(prompt->Prompt.Get(), open) << "twenty seconds later still open";
  EXPECT_EQ(opener->heard, 0);

  // The choice closes the prompt within this call, but the opener is resumed by the next tick, so
  // its count is checked on both sides of that tick.
  prompt->ChooseEntry(1);
  EXPECT_EQ(prompt->Prompt.Get(), nullptr);
  EXPECT_EQ(prompt->ChosenEntry, 1);
  EXPECT_EQ(opener->heard, 0) << "the opener hears on the next frame";
  w.test.Tick(0.1f);
  EXPECT_EQ(opener->heard, 1);
  w.test.Tick(0.1f, 3);
  EXPECT_EQ(opener->heard, 1) << "once";
  // With the prompt already closed the call is ignored, and entry 1 from the earlier choice
  // remains.
  prompt->ChooseEntry(0);
  EXPECT_EQ(prompt->ChosenEntry, 1) << "no prompt: nothing chosen";
}

TEST_F(PromptRunTest, ATimedPromptClosesWhenItsTimeRunsOutAndAChoiceCannotCloseIt) {
  prompt->OpenTimedPrompt(Text(u"Wait"), nullptr, false, nullptr, Options(), 0.5f);
  ASSERT_NE(prompt->Prompt.Get(), nullptr);
  EXPECT_FLOAT_EQ(prompt->Prompt->TimeLeft, 0.5f);
  // This prompt is not paused, so the choice neither closes it nor changes ChosenEntry, which is
  // still 0.
  prompt->ChooseEntry(1);
  EXPECT_NE(prompt->Prompt.Get(), nullptr) << "only a paused prompt takes a choice";
  EXPECT_EQ(prompt->ChosenEntry, 0);
  // Two steps of 0.25 take 0.5 to exactly 0, with no rounding in these values. The prompt closes
  // once its time is below 0, which the next step brings to -0.25.
  w.test.Tick(0.25f, 2);
  EXPECT_NE(prompt->Prompt.Get(), nullptr) << "at exactly 0 left it is still open";
  w.test.Tick(0.25f);
  EXPECT_EQ(prompt->Prompt.Get(), nullptr);
  // The opener hears one frame after the closing, as with a choice.
  w.test.Tick(0.1f);
  EXPECT_EQ(opener->heard, 1);

  // A prompt closed with keep leaves nothing for its opener.
  prompt->OpenTimedPrompt(Text(u"Keep"), nullptr, false, nullptr, Options(4), 5.0f);
  prompt->ClosePrompt(true);
  EXPECT_EQ(prompt->Prompt.Get(), nullptr);
  prompt->OpenTimedPrompt(Text(u"Gone"), nullptr, false, nullptr, Options(5), 0.1f);
  // A step of 0.2 takes the 0.1 s left below 0 and closes the prompt; the ticks after it resume
  // the opener.
  w.test.Tick(0.2f);
  w.test.Tick(0.1f, 2);
  // The count goes from 1 to 2 for the prompt that ran out. The one closed with keep added
  // nothing.
  EXPECT_EQ(opener->heard, 2);
}

TEST_F(PromptRunTest, ThePromptsSoundPlaysOnTheOwnerForItsLengthAndFadesWhenItCloses) {
  auto* sound = CreateObject<SoundAsset>(nullptr);
  sound->duration = 2.0f;
  // A time of 0 asks for the sound's own length, here 2 s, instead of closing the prompt at once.
  prompt->OpenTimedPrompt(Text(u"Listen"), nullptr, false, sound, Options(), 0.0f);
  PromptRecord* open = prompt->Prompt.Get();
  ASSERT_NE(open, nullptr);
  EXPECT_FLOAT_EQ(open->TimeLeft, 2.0f) << "no time: the sound's length";
  // Taken before the closing, since the prompt's record can no longer be asked for its sound
  // afterwards.
  AudioComponent* playing = open->Sound.Get();
  ASSERT_NE(playing, nullptr);
  EXPECT_EQ(playing->GetOwnerActor(), owner);
  EXPECT_EQ(playing->GetAttachParent(), owner->GetRootComponent());
  prompt->ClosePrompt(false);
  EXPECT_TRUE(playing->IsFading()) << "stopped with a fade";
  // A new prompt stops the old one's sound at once.
  prompt->OpenTimedPrompt(Text(u"Again"), nullptr, false, sound, Options(), 0.0f);
  AudioComponent* second = prompt->Prompt->Sound.Get();
  ASSERT_NE(second, nullptr);
  // The third prompt brings no sound of its own, so nothing but the replacement can have stopped
  // the second one's.
  prompt->OpenTimedPrompt(Text(u"Third"), nullptr, false, nullptr, Options(), 1.0f);
  EXPECT_FALSE(second->IsPlaying());
  Destroy(sound);
}

TEST_F(PromptRunTest, TheInputModeMakesOneInputComponentAndAPassivePromptTakesNoInput) {
  // Turning the mode on does three things at once: it makes the input component, shows the cursor
  // and sets the first bit of the control's PromptFlags. Turning it off has to undo all three.
  prompt->SetInputMode(true);
  ::InputComponent* input = prompt->InputComponent.Get();
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->priority, ComponentB::kInputPriority);
  EXPECT_TRUE(w.control->showMouseCursor);
  EXPECT_EQ(w.control->PromptFlags & 1u, 1u);
  prompt->SetInputMode(true);
  EXPECT_EQ(prompt->InputComponent.Get(), input) << "on twice keeps the one component";
  prompt->SetInputMode(false);
  EXPECT_EQ(prompt->InputComponent.Get(), nullptr);
  EXPECT_FALSE(w.control->showMouseCursor);
  EXPECT_EQ(w.control->PromptFlags & 1u, 0u);

  // Set after the mode was turned off, so a component found below could only come from the passive
  // prompt.
  prompt->Passive = 1;
  prompt->SetInputMode(true);
  EXPECT_EQ(prompt->InputComponent.Get(), nullptr);
}

TEST_F(PromptRunTest, ActivationLinksThePromptWithTheControlAndReleaseUndoesIt) {
  prompt->Passive = 1;
  prompt->Activate();
  EXPECT_EQ(GetControlLinkedComponentB(w.control), prompt);
  EXPECT_EQ(prompt->Active, 1);
  prompt->OpenTimedPrompt(Text(u"Hello"), nullptr, false, nullptr, Options(), 3.0f);
  // Given a value of its own so that Countdown, read after the release, shows it was reset from
  // here.
  prompt->StartCountdown = 2.0f;
  prompt->Release();
  EXPECT_EQ(prompt->Prompt.Get(), nullptr);
  EXPECT_EQ(GetControlLinkedComponentB(w.control), nullptr);
  EXPECT_EQ(prompt->Active, 0);
  EXPECT_EQ(prompt->Countdown, 2.0f);
  // Enough frames for a closed prompt to resume its opener. A release drops the prompt without
  // leaving that call behind.
  w.test.Tick(0.1f, 2);
  EXPECT_EQ(opener->heard, 0) << "a released prompt is not a closed one";

  // A busy selector refuses the activation.
  w.control->Busy = 1;
  prompt->Activate();
  EXPECT_EQ(prompt->Active, 0);
}

TEST_F(PromptRunTest, TheCountdownHidesTheLabelAndMarksTheOwnerInTheLevelsProgress) {
  prompt->MarkProgress = 1;
  // The first tick leaves 0.1 of the 0.2 and the label stays; the second takes it below 0 and
  // hides it.
  prompt->Countdown = 0.2f;
  w.test.Tick(0.1f);
  EXPECT_EQ(prompt->Visible, 1);
  w.test.Tick(0.15f);
  EXPECT_EQ(prompt->Visible, 0);
  // A second component on the same owner starts hidden: the name is in the progress now.
  auto* again = owner->CreateComponent<ComponentB>(NameValue("PromptAgain"));
  // Visible is settled at registration: the new component finds the owner's name recorded and is
  // hidden without a tick or a countdown of its own.
  again->RegisterComponent();
  EXPECT_EQ(again->Visible, 0);
}

struct PromptAxisTest : testing::Test {
  LocalControlWorld w;
  PlayerCharacterPlain* character = nullptr;
  ComponentB* prompt = nullptr;

  void SetUp() override {
    character = w.test.SpawnAt<PlayerCharacterPlain>(Vector3{0.0f, 0.0f, 100.0f});
    prompt = character->CreateComponent<ComponentB>(NameValue("Prompt"));
    prompt->RegisterComponent();
    w.BeginPlay();
    // The component finds its character by itself when the owner is one; the tests rely on that
    // and do not set it.
    ASSERT_EQ(prompt->OwnerCharacter.Get(), character);
  }
};

TEST_F(PromptAxisTest, AnAxisValueCountsOnlyWhileTheTotalStaysStrictlyInsideItsBounds) {
  prompt->OnAxis(0.5f);
  EXPECT_EQ(prompt->RunningTotal, 0.0f) << "no prompt open";
  // Ten seconds and no tick in this test, so the prompt cannot run out between the values.
  prompt->OpenTimedPrompt(DisplayText(WideText(u"Go")), nullptr, false, nullptr, PromptOptions{}, 10.0f);
  // Each value in turn, with the total it leaves (a refused value leaves the total as it was).
  struct Case {
    float value;
    float totalAfter;
  };
  // The total starts at 0 and takes 0.6. Adding 0.4 would make 1.0 and adding -1.6 would make
  // -1.0; both lie on a bound and are refused whole, not clamped. Then -1.5 gives -0.9, which is
  // inside.
  const Case cases[] = {{0.6f, 0.6f}, {0.4f, 0.6f} /* reaches the upper bound */, {-1.6f, 0.6f} /* the lower */,
                        {-1.5f, -0.9f}, {0.0f, -0.9f}};
  for (const Case& c : cases) {
    prompt->OnAxis(c.value);
    EXPECT_FLOAT_EQ(prompt->RunningTotal, c.totalAfter) << "value " << c.value;
  }
  EXPECT_EQ(prompt->Idle, 0);
  prompt->AxisBlocked = 1;
  // The total would become -0.4, well inside the bounds, so only the block can refuse this value.
  prompt->OnAxis(0.5f);
  EXPECT_FLOAT_EQ(prompt->RunningTotal, -0.9f) << "blocked";
}

}  // namespace

namespace {

TEST(PromptFade, TheCharactersFadeWeightFollowsTheFadeTimesFive) {
  LocalControlWorld w;
  auto* character = w.test.Spawn<PlayerCharacterPlain>();
  ASSERT_NE(character, nullptr);
  auto* prompt = character->CreateComponent<ComponentB>(NameValue("Prompt"));
  prompt->RegisterComponent();
  w.BeginPlay();
  prompt->OwnerCharacter = character;
  prompt->Active = 1;
  prompt->Fade = -1.0f;
  // Called directly rather than through the world, so exactly one step of 0.25 is applied. The
  // fade is raised from -1 to 0 first, then grows by twice the time to 0.5, and the weight is five
  // times that, 2.5.
  prompt->TickComponent(0.25f);
  EXPECT_FLOAT_EQ(prompt->Fade, 0.5f);
  EXPECT_FLOAT_EQ(character->PromptFadeWeight, 2.5f) << "a negative fade starts at 0";
  prompt->Active = 0;
  // The weight is taken from the fade of 0.5 first, which gives 2.5 again. Only then does the fade
  // fall by 0.2 to 0.3, so the weight trails it by one step while fading out.
  prompt->TickComponent(0.1f);
  EXPECT_FLOAT_EQ(character->PromptFadeWeight, 2.5f) << "the weight follows the fade before it falls";
  EXPECT_FLOAT_EQ(prompt->Fade, 0.3f);
}

TEST(PromptFade, TheOwnerCanActWhileTheCharacterIsAliveAwakeAndThePromptVisible) {
  LocalControlWorld w;
  auto* character = w.test.Spawn<PlayerCharacterPlain>();
  auto* prompt = character->CreateComponent<ComponentB>(NameValue("Prompt"));
  prompt->RegisterComponent();
  // Play has not begun in this test, so neither owner field is filled in yet and the cases below
  // can set them one at a time.
  EXPECT_FALSE(prompt->CanActQuery()) << "no owner at all";
  prompt->OwnerActor = character;
  EXPECT_TRUE(prompt->CanActQuery()) << "an owner that is no character";
  prompt->OwnerCharacter = character;
  struct Case { uint8_t visible; float health; bool disabled; bool canAct; };
  // The first row meets every condition; each of the others breaks a single one, so a wrong answer
  // points at its cause.
  for (const Case c : {Case{1, 50.0f, false, true}, Case{0, 50.0f, false, false}, Case{1, 0.0f, false, false},
                       Case{1, 50.0f, true, false}}) {
    prompt->Visible = c.visible;
    character->Health = c.health;
    character->IsDisabled = c.disabled;
    EXPECT_EQ(prompt->CanActQuery(), c.canAct) << int(c.visible) << " " << c.health << " " << c.disabled;
  }
  prompt->PendingValue = 7;
  // The result is 0 and not the 7 that was pending: the old value is dropped, not handed back.
  EXPECT_EQ(prompt->ClearPendingValue(), 0);
  EXPECT_EQ(prompt->PendingValue, 0u);
}

TEST(PromptFade, TheThrottledRefreshWaitsOutItsDelayAndRefreshesEveryCallWithoutOne) {
  LocalControlWorld w;
  auto* character = w.test.Spawn<PlayerCharacterPlain>();
  auto* prompt = character->CreateComponent<ComponentB>(NameValue("Prompt"));
  prompt->RegisterComponent();
  w.BeginPlay();
  prompt->Delay = 0.0f;
  w.test.Tick(0.5f, 2);
  // EndTime takes the time of the last refresh, so this is the value the later calls must leave
  // alone until the delay is over.
  const float first = w.test.world().GetTimeSeconds();
  prompt->ThrottledRefresh();
  EXPECT_FLOAT_EQ(prompt->EndTime, first) << "no delay: refreshed";
  prompt->Delay = 5.0f;
  // Two seconds after the refresh, short of the 5 s delay. The eight steps further down bring it
  // to six, past the delay.
  w.test.Tick(0.5f, 4);
  prompt->ThrottledRefresh();
  EXPECT_FLOAT_EQ(prompt->EndTime, first) << "within the delay";
  w.test.Tick(0.5f, 8);
  prompt->Visible = 0;
  // The delay is over by now, so being hidden is the one reason left to refuse. A refused call
  // does not move EndTime, which lets the next one refresh at once.
  prompt->ThrottledRefresh();
  EXPECT_FLOAT_EQ(prompt->EndTime, first) << "hidden";
  prompt->Visible = 1;
  prompt->ThrottledRefresh();
  EXPECT_FLOAT_EQ(prompt->EndTime, w.test.world().GetTimeSeconds()) << "the delay is over";
}

}  // namespace
