// The touch-selected actor, the handler actor's small operations, the object flag bits and the
// shared accessors of the save options.
#include <gtest/gtest.h>

#include <vector>

#include "game/characters/GameCharacter.h"
#include "game/library/GameplayHandlerActors.h"
#include "game/state/SaveOptionsRecord.h"
#include "game/state/SharedAccessors.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/world/CameraArmComponent.h"
#include "tests/support/LocalControlWorld.h"

namespace {

// A float-event override that counts its runs before the base.
class FloatOverrideActor : public Actor {
  GW_CLASS(FloatOverrideActor, Actor)

 public:
  // Forwards to the base after counting, so a normal call moves both counters, while a call that
  // goes straight to the base fills heard and leaves overrideRuns alone.
  void ReceiveFloatEvent(float value) override {
    ++overrideRuns;
    Super::ReceiveFloatEvent(value);
  }
  void Heard(float value) { heard.push_back(value); }
  int overrideRuns = 0;
  std::vector<float> heard;
};

}  // namespace

// Binds the event name FloatEvent to Heard, which is how the base ReceiveFloatEvent reaches this
// class. Without the binding heard would stay empty, and the test at the end of the file could not
// tell that the base had run.
GW_DESCRIBE_CLASS(FloatOverrideActor, d) { d.Event("FloatEvent", &FloatOverrideActor::Heard, {"Value"}); }

namespace {

TEST(TouchSelectActor, TheControlSelectsItOnlyWhenEnabledAndEveryRequirementIsMet) {
  LocalControlWorld world;
  ASSERT_NE(world.control, nullptr);
  auto* character = world.test.Spawn<GameCharacter>();
  auto* stranger = world.test.Spawn<GameCharacter>();
  auto* actor = world.test.Spawn<TouchSelectActor>();
  auto* met = CreateObject<TouchRequirement>();
  auto* unmet = CreateObject<TouchRequirement>();
  met->Met = 1;
  actor->Requirements.Add(met);
  actor->Requirements.Add(unmet);
  actor->SelectOnTouch(character);
  EXPECT_FALSE(world.control->SelectedObject) << "not possessed by the local control";
  // From here on the local control owns the character, so the refusal that follows comes from the
  // requirement whose Met is still 0.
  ASSERT_TRUE(world.control->Possess(character));
  actor->SelectOnTouch(character);
  EXPECT_FALSE(world.control->SelectedObject) << "a requirement is not met";
  // Both requirements hold now, which leaves SelectEnabled as the one condition standing in the
  // way.
  unmet->Met = 1;
  actor->SelectEnabled = 0;
  actor->SelectOnTouch(character);
  EXPECT_FALSE(world.control->SelectedObject) << "selection is off";
  // With selection on and both requirements met, the next three calls can be refused only for
  // their argument: a character that is not possessed, the actor itself, and null.
  actor->SelectEnabled = 1;
  actor->SelectOnTouch(stranger);
  actor->SelectOnTouch(actor);
  actor->SelectOnTouch(nullptr);
  EXPECT_FALSE(world.control->SelectedObject) << "only the controlled character selects";
  actor->SelectOnTouch(character);
  EXPECT_EQ(world.control->SelectedObject.Get(), actor);
  // Clears the earlier selection. Otherwise the last check would find this actor still selected,
  // whatever the final call did.
  world.control->SetSelectedObject(nullptr);
  ::Destroy(unmet);
  // The destroyed requirement had Met at 1, so the refusal shows that its last value does not
  // count once the object is gone.
  actor->SelectOnTouch(character);
  EXPECT_FALSE(world.control->SelectedObject) << "a requirement that is gone counts as not met";
}

TEST(GameplayHandlerActor, ItsSmallOperations) {
  LocalControlWorld world;
  // Play begins before the actor is spawned, so its own start of play runs during the spawn. The
  // BaseDone check further down relies on that.
  world.BeginPlay();
  auto* actor = world.test.Spawn<GameplayHandlerActor>();
  ASSERT_NE(actor, nullptr);

  EXPECT_FALSE(actor->ForwardTextOperation(WideText(u"NoSuchFunction"), nullptr, nullptr, false));
  // Set to 1 first, so that reading 0 afterwards can only come from the forwarded function and not
  // from an initial value.
  actor->Flag = 1;
  EXPECT_TRUE(actor->ForwardTextOperation(WideText(u"ClearActorFlag"), nullptr, nullptr, false));
  EXPECT_EQ(actor->Flag, 0) << "the forwarded call ran";
  EXPECT_EQ(std::char_traits<char16_t>::length(GameplayHandlerActor::kForwardedTextStatus), 34u);

  // The start of play ran on spawn; started again, the base start (here: its life span) does not run.
  EXPECT_EQ(actor->BaseDone, 1);
  // The life span serves as the probe: the base start copies this value into it. It is set after
  // the first start, so a life span still at 0 means the base start did not run again.
  actor->initialLifeSpan = 5.0f;
  actor->OnStartPlay();
  actor->RunBaseOnce();
  EXPECT_FLOAT_EQ(actor->GetLifeSpan(), 0.0f) << "later calls run nothing";
  // BaseDone is the latch that RunBaseOnce reads. Clearing it by hand lets the base start run once
  // more, and the call sets it back to 1.
  actor->BaseDone = 0;
  actor->RunBaseOnce();
  EXPECT_EQ(actor->BaseDone, 1);
  EXPECT_GT(actor->GetLifeSpan(), 0.0f) << "the base start ran";

  EXPECT_FALSE(actor->IsLinkedCharacterActive()) << "nothing linked";
  auto* character = world.test.Spawn<GameCharacter>();
  actor->LinkedCharacter = character;
  EXPECT_TRUE(actor->IsLinkedCharacterActive());
  character->IsDisabled = true;
  EXPECT_FALSE(actor->IsLinkedCharacterActive());

  PhysicsScene* scene = PhysicsScene::Find(&world.test.world());
  ASSERT_NE(scene, nullptr);
  // This checks the state left at the end, so a refresh that switches collision off on its way
  // still passes as long as it switches it on again.
  actor->RefreshCollision();
  EXPECT_TRUE(scene->IsActorCollisionEnabled(*actor)) << "collision ends on";
}

TEST(ObjectFlagBits, BitSixIsWrittenAloneAndNullIsSafe) {
  auto* object = CreateObject<TouchRequirement>();
  // Keeps the whole flag word, so the checks below can show that the other bits survive both
  // writes.
  const uint32_t before = object->GetObjectFlags();
  SetFlagBit6(object, true);
  EXPECT_TRUE(GetFlagBit6(object));
  // Bit 7 (0x80) is the neighbour of bit 6 (0x40), and a shift or mask that is off by one would
  // show here.
  EXPECT_EQ(GetFlagBit7(object), (before & 0x80u) != 0);
  SetFlagBit6(object, false);
  EXPECT_FALSE(GetFlagBit6(object));
  // Compares the full word with bit 6 cleared: a word of 0xC1, for example, would have to come
  // back as 0x81.
  EXPECT_EQ(object->GetObjectFlags(), before & ~0x40u);
  SetFlagBit6(nullptr, true);
  EXPECT_FALSE(GetFlagBit6(nullptr));
  EXPECT_FALSE(GetFlagBit7(nullptr));
  // Starts as true so that false afterwards proves the function wrote it, even with a null object.
  bool out = true;
  EXPECT_TRUE(AlwaysTrueWithFalseOut(nullptr, out));
  EXPECT_FALSE(out);
}

TEST(SharedAccessors, CountAndWordSubtractOnlyWhenEnough) {
  SaveOptionsRecord options;
  AddToInt20(options, 7);
  EXPECT_TRUE(SubtractFromInt20IfEnough(options, 7));
  EXPECT_EQ(options.OptionInt, 0) << "equal leaves 0";
  EXPECT_FALSE(SubtractFromInt20IfEnough(options, 1));
  EXPECT_EQ(options.OptionInt, 0);
  // Read as unsigned, -3 would be 4294967293 and more than enough for 0. The refusal shows that
  // the sign is kept.
  options.OptionInt = -3;
  EXPECT_FALSE(SubtractFromInt20IfEnough(options, 0)) << "signed compare";

  // 40000 does not fit a signed 16-bit value, where it would read as -25536 and the subtraction
  // would be refused. Read unsigned, 40000 - 39999 leaves 1.
  SetWord24(options, 40000);
  SubtractFromWord24IfEnough(options, 39999);
  EXPECT_EQ(options.ProgressLevel, 1) << "the word reads unsigned";
  SubtractFromWord24IfEnough(options, 2);
  EXPECT_EQ(options.ProgressLevel, 1);
  // Adding has no upper check, unlike subtracting: 1 + 65535 = 65536, which is 0 in 16 bits.
  AddToWord24(options, 65535);
  EXPECT_EQ(options.ProgressLevel, 0) << "wraps as the 16-bit word";

  SetInt48(options, 3);
  EXPECT_EQ(options.SavedCounter, 3);
  AssignText32(options, WideText(u"second"));
  EXPECT_EQ(options.SecondOptionText, WideText(u"second"));
  // Stored with a capital and looked up in lower case, so the match has to ignore case.
  options.CollectedTexts.Add(WideText(u"Shell"));
  EXPECT_TRUE(HasTextInList56(options, WideText(u"shell")));
  EXPECT_FALSE(HasTextInList56(options, WideText(u"stone")));
}

TEST(SharedAccessors, TheCameraArmDistanceAndNullTargets) {
  auto* arm = CreateObject<CameraArmComponent>();
  SetFloat992(arm, 123.0f);
  EXPECT_FLOAT_EQ(arm->GetArmDistance(), 123.0f);
  // The calls with null or with an object of another class have no result to compare; the test
  // asks that they return without touching anything.
  SetFloat992(nullptr, 1.0f);
  SetFloat992(CreateObject<TouchRequirement>(), 1.0f);  // another class: nothing
  CallBaseTick(nullptr, 0.1f);
}

TEST(SharedAccessors, TheBaseFloatEventRunsTheRuntimeHandlerWithoutTheOverride) {
  TestWorld test;
  auto* actor = test.Spawn<FloatOverrideActor>();
  // The normal call goes through the override, which counts once and passes 1.5 on. The base call
  // then delivers 2.5 to the same handler without counting, so heard ends with two values and
  // overrideRuns with 1.
  actor->ReceiveFloatEvent(1.5f);
  CallBaseFloatEvent(actor, 2.5f);
  CallBaseFloatEvent(nullptr, 1.0f);
  EXPECT_EQ(actor->overrideRuns, 1);
  EXPECT_EQ(actor->heard, (std::vector<float>{1.5f, 2.5f}));
}

}  // namespace
