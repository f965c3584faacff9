// The material fade component, the small script operations on run records, and the custom
// motion's velocity reset.
#include <gtest/gtest.h>

#include "game/characters/CustomMotionComponent.h"
#include "game/characters/GameCharacter.h"
#include "game/library/GameScriptLibrary.h"
#include "game/library/LevelRunState.h"
#include "game/library/NameListComponent.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "game/characters/OwnerForwardingNotify.h"
#include "game/library/SwitchDisplayActor.h"
#include "runtime/render/RenderTarget.h"
#include "runtime/render/SceneCapturePart.h"
#include "runtime/world/AnimationAsset.h"
#include "runtime/world/AnimationLogic.h"
#include "runtime/world/SkeletalMeshAsset.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/ScopedDataFolder.h"

namespace {

// A character that keeps what its mesh's notifications pass on.
class ForwardReceiver : public GameCharacter {
  GW_CLASS(ForwardReceiver, GameCharacter)

 public:
  std::vector<int64_t> got;
  // Records the values first and then returns the base class's answer, so watching the call does
  // not change its result.
  bool ReceiveForwardedNotify(int64_t first, int64_t second, int64_t third) override {
    got = {first, second, third};
    return GameCharacter::ReceiveForwardedNotify(first, second, third);
  }
};

}  // namespace

GW_DESCRIBE_CLASS(ForwardReceiver, d) { (void)d; }

namespace {

// One mesh with three material slots: 0 and 2 share a material that has the fade's scalar, and
// slot 1 has one without it. This tells a per-slot instance apart from a per-material one.
struct MaterialFadeTest : testing::Test {
  LocalControlWorld w;
  Actor* owner = nullptr;
  SkeletalMeshComponent* mesh = nullptr;
  MaterialVariant* fading = nullptr;
  MaterialVariant* plain = nullptr;
  NameListComponent* fade = nullptr;
  const NameValue name{NameListComponent::kDefaultParameterName};

  // The slots and the fade's range are filled in before the fade is registered and play begins,
  // because by the first assertion the instances must already be collected and set to FromValue.
  // The scalar starts at 0.3, not 0.25, so a value left unset would show.
  void SetUp() override {
    owner = w.test.SpawnAt<Actor>(Vector3{});
    mesh = owner->CreateComponent<SkeletalMeshComponent>(NameValue("Body"));
    owner->AssignRootComponent(mesh);
    mesh->RegisterComponent();
    fading = CreateObject<MaterialVariant>(nullptr);
    fading->SetNamedScalar(name, 0.3f);
    plain = CreateObject<MaterialVariant>(nullptr);
    mesh->SetMaterial(0, fading);
    mesh->SetMaterial(1, plain);
    mesh->SetMaterial(2, fading);
    fade = owner->CreateComponent<NameListComponent>();
    fade->FromValue = 0.25f;
    fade->ToValue = 1.0f;
    fade->Duration = 1.0f;
    fade->RegisterComponent();
    w.BeginPlay();
  }
  // The two source materials were created without an outer object, so the fixture destroys them
  // itself.
  void TearDown() override {
    Destroy(fading);
    Destroy(plain);
  }
  // Reads whatever material the slot has now. After collection that is the slot's instance, not
  // the shared source material.
  float SlotValue(int32_t slot) const { return GetMaterialScalar(CastObject<MaterialVariant>(mesh->GetMaterial(slot)), name); }
};

TEST_F(MaterialFadeTest, OnlySlotsWithTheNamedScalarGetAnInstanceSetToTheFromValue) {
  ASSERT_EQ(fade->MaterialInstances.Num(), 2);
  EXPECT_NE(mesh->GetMaterial(0), fading);
  EXPECT_EQ(mesh->GetMaterial(1), plain) << "no such scalar: left alone";
  EXPECT_NE(mesh->GetMaterial(2), mesh->GetMaterial(0)) << "one instance per slot";
  EXPECT_FLOAT_EQ(SlotValue(0), 0.25f);
  EXPECT_FLOAT_EQ(fading->GetNamedScalar(name), 0.3f) << "the shared material is untouched";
  // A tick without StartFade must not collect again, which would wrap the instances in further
  // instances.
  fade->TickComponent(0.1f);
  EXPECT_EQ(fade->MaterialInstances.Num(), 2) << "collected once";
}

TEST_F(MaterialFadeTest, AStartedFadeRunsFromTheFromValueToTheToValueAndStops) {
  // Starting rewinds nothing visible yet: the slots already show FromValue, and the first tick
  // shows it once more.
  fade->StartFade();
  struct Step {
    float dt;
    float value;
  };
  // Each frame shows the value for the time elapsed before it.
  const Step steps[] = {{0.5f, 0.25f}, {0.25f, 0.625f}, {0.25f, 0.8125f}, {0.1f, 1.0f}};
  // The fade goes from 0.25 to 1.0 over 1 s, so the value is 0.25 + 0.75 times the elapsed time.
  // The four ticks start at 0, 0.5, 0.75 and 1.0 s and show 0.25, 0.625, 0.8125 and 1.0. The end
  // value therefore needs one more tick after the duration has been used up.
  for (const Step& s : steps) {
    fade->TickComponent(s.dt);
    EXPECT_FLOAT_EQ(SlotValue(0), s.value);
    EXPECT_FLOAT_EQ(SlotValue(2), s.value);
  }
  // The tick that shows the end value also clears the running flag, so the fade can be started
  // again.
  EXPECT_EQ(fade->Running, 0);
  // A duration reached in one frame jumps to the to value.
  fade->FromValue = 0.0f;
  // The range is changed after the first fade and without registering again, so a new start must
  // use the fields' present values.
  fade->ToValue = 0.5f;
  fade->Duration = 0.0f;
  fade->StartFade();
  fade->TickComponent(0.016f);
  EXPECT_FLOAT_EQ(SlotValue(0), 0.5f);
}

TEST(LibraryRunStateTest, TheRunRecordsSmallOperations) {
  auto* state = CreateObject<LevelRunState>(nullptr);
  struct Case {
    float length;
    uint8_t stopped;
    bool running;
  };
  // A run counts as running when its length is above zero and it is not stopped. Zero and negative
  // lengths both fail, and in the last case the stopped flag outweighs a length of 5.
  const Case cases[] = {{1.0f, 0, true}, {0.0f, 0, false}, {-1.0f, 0, false}, {5.0f, 1, false}};
  for (const Case& c : cases) {
    state->Length = c.length;
    state->Stopped = c.stopped;
    EXPECT_EQ(GameScriptLibrary::IsLevelRunning(state), c.running) << c.length << " " << int(c.stopped);
  }
  EXPECT_FALSE(GameScriptLibrary::IsLevelRunning(nullptr));
  state->Counter = 9;
  GameScriptLibrary::ResetObjectState(state);
  // The reset does not simply zero the record: the counter goes from 9 to 0, while Step and
  // Running both become 1.
  EXPECT_EQ(state->Counter, 0);
  EXPECT_EQ(state->Step, 1);
  EXPECT_EQ(state->Running, 1);
  // A null record is accepted and ignored; the call has only to return.
  GameScriptLibrary::ResetObjectState(nullptr);
  // Script reaches them by name.
  for (const char* name : {"IsLevelRunning", "ResetObjectState", "DoNothingForPoints", "HideOwnerCharacter"})
    EXPECT_NE(FindFunctionByName(GameScriptLibrary::StaticClass(), NameValue(name)), nullptr) << name;
  DynamicArray<Vector3> points;
  // The answer is the number of points after the first, and an empty list gives 0, not -1. One
  // point also gives 0, and three give 2.
  EXPECT_EQ(GameScriptLibrary::DoNothingForPoints(state, points), 0);
  points.Add(Vector3{});
  EXPECT_EQ(GameScriptLibrary::DoNothingForPoints(state, points), 0) << "none after the first";
  points.Add(Vector3{});
  points.Add(Vector3{});
  EXPECT_EQ(GameScriptLibrary::DoNothingForPoints(state, points), 2);
  // The same three points give 0 here, so a null object is turned away before the points are
  // counted.
  EXPECT_EQ(GameScriptLibrary::DoNothingForPoints(nullptr, points), 0);
  Destroy(state);
}

// SpeedSquared is a cached copy derived from the velocity. Clearing the velocity alone would leave
// the old speed behind, so both resets have to clear the cache as well.
TEST(CustomMotionResetTest, TheResetLeavesNoStaleSpeedAndAnswersTheMaximum) {
  LocalControlWorld w;
  Actor* owner = w.test.SpawnAt<Actor>(Vector3{});
  auto* motion = owner->CreateComponent<CustomMotionComponent>();
  motion->velocity = Vector3(3.0f, 4.0f, 0.0f);
  motion->RefreshVelocityState();
  // 3 squared plus 4 squared is 25.
  EXPECT_FLOAT_EQ(motion->SpeedSquared, 25.0f);
  // The resets are called through the base type, yet they must still clear a value that is read
  // from the derived component.
  CharacterMovementComponent* base = motion;
  EXPECT_EQ(base->ResetVelocityAndGetMaxSpeed(), motion->GetMaxSpeed());
  EXPECT_EQ(motion->SpeedSquared, 0.0f);
  // The cache is filled again first, otherwise the zero after the second reset would be left over
  // from the first one.
  motion->velocity = Vector3(1.0f, 0.0f, 0.0f);
  motion->RefreshVelocityState();
  base->ResetVelocity();
  EXPECT_TRUE(motion->velocity.Equals(Vector3::Zero()));
  EXPECT_EQ(motion->SpeedSquared, 0.0f);
  motion->SpeedScale = 0.2f;
  EXPECT_FLOAT_EQ(CallFunctionByName<float>(motion, NameValue("GetSpeedScale")), 0.2f);
}

TEST(CharacterLookRotationTest, ScriptSetsTheLookRotationByName) {
  LocalControlWorld w;
  auto* character = w.test.SpawnAt<GameCharacter>(Vector3{});
  // A quarter turn, so w is the cosine of 45 degrees, about 0.7071. A look rotation left at
  // identity would have w at 1 and fail the comparison.
  const Quaternion turn = Rotation(0.0f, 90.0f, 0.0f).ToQuaternion();
  CallFunctionByName<void>(character, NameValue("SetCharacterLookRotation"), turn);
  EXPECT_EQ(character->HasLookRotation, 1);
  EXPECT_NEAR(character->LookRotation.z, turn.z, 1e-6f);
  EXPECT_NEAR(character->LookRotation.w, turn.w, 1e-6f);
}

TEST(OwnerForwardingNotifyTest, TheNotificationPassesItsValuesToACharacterOwnerInOrder) {
  ScopedDataFolder data;
  data.Write("meshes/Forwarding.json", R"({"Animated": true, "AnimationLogicClass": "AnimationLogic"})");
  // Held as first, third, second.
  data.Write("animations/Forward.json", R"({"Duration": 1.0, "Events": [
      {"Name": "Pass", "Time": 0.5, "Notify": "OwnerForwardingNotify", "Values": [1, 3, 2]}]})");
  LocalControlWorld w;
  w.BeginPlay();
  auto* character = w.test.SpawnAt<ForwardReceiver>(Vector3{});
  ASSERT_NE(character->GetMesh(), nullptr);
  ASSERT_TRUE(character->GetMesh()->SetMesh(SkeletalMeshAsset::Load(WideText(u"/Data/meshes/Forwarding.Forwarding"))));
  AnimationAsset* forward = AnimationAsset::Load(WideText(u"/Data/animations/Forward.Forward"));
  ASSERT_NE(forward, nullptr);
  // This is the notification object held by the loaded animation itself, so the count checked
  // later is the one raised by the montage's playback.
  auto* notify = forward->events[0].notify.GetAs<OwnerForwardingNotify>();
  ASSERT_NE(notify, nullptr);
  character->GetMesh()->GetAnimationLogic()->PlayMontage(forward);
  // One tick of 0.6 s carries playback across the event at 0.5 s without reaching the end at 1.0
  // s, so the event fires once.
  character->GetMesh()->GetAnimationLogic()->TickLogic(0.6f);
  // The file's values 1, 3, 2 arrive as 1, 2, 3: the stored order is put right before the call,
  // and the receiver sees first, second, third.
  EXPECT_EQ(character->got, (std::vector<int64_t>{1, 2, 3}));
  EXPECT_EQ(notify->NotifyCount, 1) << "the base notification ran";
  // On a mesh whose owner is no GameCharacter the base answer stands.
  TestWorld& test = w.test;
  auto* plain = test.SpawnAt<SwitchDisplayActor>(Vector3{});
  // This mesh belongs to a display actor and the next call has no mesh at all. Both still return
  // true, so a missing character is not treated as a failure.
  EXPECT_TRUE(notify->Notify(plain->Mesh, forward, 0));
  EXPECT_TRUE(notify->Notify(nullptr, forward, 0));
}

TEST(SwitchDisplayTest, TheDisplayShowsItsCaptureWhenOnAndHidesWhenOff) {
  LocalControlWorld w;
  auto* display = w.test.SpawnAt<SwitchDisplayActor>(Vector3{});
  auto* screen = CreateObject<MaterialVariant>(nullptr);
  // The slot number, its material and the capture's target are all in place before the first
  // switch, which builds the display's instance from them.
  display->MaterialSlot = 1;
  display->Mesh->SetMaterial(1, screen);
  auto* target = CreateObject<RenderTarget>(nullptr);
  display->Capture->Target = target;
  w.BeginPlay();

  display->SwitchDisplay(true);
  MutableMaterial* instance = display->DisplayMaterial.Get();
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(display->Mesh->GetMaterial(1), instance);
  // The link from capture to screen: the render target that the capture draws into is the texture
  // that the slot's instance shows.
  EXPECT_EQ(instance->GetNamedTexture(NameValue(SwitchDisplayActor::kCaptureTextureName)), target);
  EXPECT_EQ(display->Capture->CaptureBytes[0], 1);
  EXPECT_TRUE(display->Capture->CaptureSwitch);
  EXPECT_FALSE(display->IsHidden());
  ASSERT_EQ(display->Capture->ShownActors.size(), 1u) << "no actor owner to list";
  // The display lists itself, so the list has one entry even though it has no actor owner.
  EXPECT_EQ(display->Capture->ShownActors[0].Get(), display);
  EXPECT_EQ(w.control->DisplayShown, 1);
  EXPECT_EQ(display->On, 1);

  // Switching off reverses the capture flags, the visibility and the control's flag, but keeps the
  // instance for the next time.
  display->SwitchDisplay(false);
  EXPECT_EQ(display->DisplayMaterial.Get(), instance) << "made once";
  EXPECT_EQ(display->Capture->CaptureBytes[0], 0);
  EXPECT_FALSE(display->Capture->CaptureSwitch);
  EXPECT_TRUE(display->IsHidden());
  EXPECT_EQ(w.control->DisplayShown, 0);
  EXPECT_EQ(display->On, 0);
  // Both were created without an outer object, so the test destroys them.
  Destroy(screen);
  Destroy(target);
}

}  // namespace
