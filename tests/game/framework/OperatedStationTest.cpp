// The operated station with the local player control's helper, in a world with a local player's
// character.
#include <gtest/gtest.h>

#include "game/central/CentralAccess.h"

#include <cmath>

#include "game/central/LocalPlayerControl.h"
#include "game/central/PlayerScreenOverlay.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/characters/PlayerCharacterPlain.h"
#include "game/framework/ActorStateComponent.h"
#include "game/framework/OperatedStation.h"
#include "game/framework/StationSubObject.h"
#include "game/framework/TintedWidget.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/world/ViewingObject.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/KeyedProgressEntry.h"
#include "game/state/OverviewHelper.h"
#include "runtime/object/Objects.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/world/InputComponent.h"
#include "runtime/world/WorldQueries.h"
#include "tests/support/LocalControlWorld.h"

namespace {

// One world with one possessed player character, shared by all stations a test spawns. Tests that
// use several stations must therefore mind who is still seated from the station before.
struct OperatedStationTest : testing::Test {
  LocalControlWorld w;
  PlayerCharacterPlain* player = nullptr;

  OperatedStationTest() {
    player = w.test.SpawnAt<PlayerCharacterPlain>(Vector3{0.0f, 0.0f, 100.0f});
    w.control->Possess(player);
    w.BeginPlay();
  }
  OperatedStation* Station() { return w.test.SpawnAt<OperatedStation>(Vector3{300.0f, 0.0f, 50.0f}); }
  // A station whose record text is set before its start of play.
  OperatedStation* StationNamed(const WideText& text) {
    ActorSpawnParameters params;
    params.prepare = [text](Actor& actor) { static_cast<OperatedStation&>(actor).StationRecord.FirstText = text; };
    return w.test.SpawnAt<OperatedStation>(Vector3{}, Rotation(), params);
  }
  // Seats the player without any ticks: SeatReady is called directly instead of waiting for the
  // seat blend to reach its end.
  OperatedStation* ReadyStation() {
    OperatedStation* station = Station();
    station->ActivateWithDelay(player);
    station->SeatReady();
    return station;
  }
  // Finds or adds the progress entry under the current level's name. Records appended here are the
  // ones a station spawned later in this world checks against.
  KeyedProgressEntry& Progress() {
    GameSaveData* data = GetGameStateManager(w.control)->GetSaveData();
    return FindOrAddKeyedProgress(*data, WideText(GetCurrentLevelName(w.control, true)));
  }
};

TEST_F(OperatedStationTest, StartOfPlayNamesTheRecordMeasuresTheTriggerAndTakesTheControl) {
  OperatedStation* station = Station();
  EXPECT_EQ(station->StationRecord.Kind, 11);
  EXPECT_EQ(station->StationRecord.FirstText, WideText(station->GetName().ToString()));
  // The reach is the diagonal of two sides of 50, about 70.7, and not the side itself.
  EXPECT_NEAR(station->TriggerReach, std::sqrt(2.0f) * 50.0f, 1e-3f);
  EXPECT_EQ(AsLocalPlayerControl(station->StationControl.Get()), w.control);
  EXPECT_FALSE(station->Solved);
}

TEST_F(OperatedStationTest, ARecordedStationStartsSolvedAndTakesNoInput) {
  TwoTextEntry record;
  record.FirstText = WideText(u"yardpanel");  // found without case
  // The record must be saved before the station is spawned, since Solved is decided at the start
  // of play.
  AppendTwoTextEntry(Progress().Records, record);
  auto* station = StationNamed(WideText(u"YardPanel"));
  EXPECT_TRUE(station->Solved);
  EXPECT_FALSE(station->StationControl);
  EXPECT_FALSE(station->GetStateComponent()->FlagState);
  // Without a control the activation binds nothing and seats nobody.
  station->ActivateWithDelay(player);
  EXPECT_EQ(w.control->Busy, 0);
}

TEST_F(OperatedStationTest, ActivationBlendsTheCharacterOntoTheSeatThenTakesTheInput) {
  OperatedStation* station = Station();
  const Vector3 start = player->GetLocation();
  station->ActivateWithDelay(player);
  EXPECT_EQ(w.control->Busy, 1);
  EXPECT_FALSE(station->StationReady);
  // Two steps of 0.25 seconds make half a second, which puts the character halfway along a blend
  // of one second.
  w.test.Tick(0.25f, 2);
  const Vector3 seat = station->ViewAnchor->GetWorldLocation();
  EXPECT_NEAR(player->GetLocation().x, start.x + (seat.x - start.x) * 0.5f, 1.0f);
  // Three more steps bring the total to 1.25 seconds, past the end of the blend, where the station
  // makes itself ready without a call from the test.
  w.test.Tick(0.25f, 3);
  EXPECT_TRUE(station->StationReady);
  EXPECT_FLOAT_EQ(station->PostSeatValue, 0.6f);
  EXPECT_EQ(w.control->HelperMode, 1);
  EXPECT_EQ(w.control->controlModeWord & 1, 0) << "the helper mode without its menu bit";
  EXPECT_EQ(GetControlSelectedObject(w.control), nullptr) << "the seated control selects nothing";
  // Seated, the station's input is on the control's stack; leaving takes it off.
  auto onStack = [&] {
    // The station's input component is recognised by its owner actor, so the test needs no access
    // to the component itself.
    for (InputComponent* input : w.control->GetInputStack())
      if (input->GetOwnerActor() == station) return true;
    return false;
  };
  EXPECT_TRUE(onStack());
  station->ExitStation(true);
  EXPECT_FALSE(onStack());
}

TEST_F(OperatedStationTest, TheSeatedCharactersOwnInputIsOffTheStackUntilItLeaves) {
  auto characterOnStack = [&] {
    for (InputComponent* input : w.control->GetInputStack())
      if (input == player->GetPawnInputComponent()) return true;
    return false;
  };
  // Checked first, because the later absence proves nothing unless the character's input was on
  // the stack to begin with.
  ASSERT_TRUE(characterOnStack());
  OperatedStation* station = ReadyStation();
  EXPECT_FALSE(characterOnStack());
  // The flag bit in the character's view component is clear for as long as it is seated.
  EXPECT_EQ(player->ViewComponent->ViewFlagWord & (1u << OperatedStation::kViewFlagBit), 0u);
  station->ExitStation(true);
  EXPECT_TRUE(characterOnStack());
}

TEST_F(OperatedStationTest, TheUnlockSummaryGoesOnEveryMutableMaterialOfTheStation) {
  OperatedStation* station = Station();
  auto* extra = station->CreateComponent<SkeletalMeshComponent>(NameValue("ExtraMesh"));
  MutableMaterial* second = MaterialVariant::CreateMutable(nullptr, station);
  extra->SetMaterial(0, second);
  // Slot 1 of the extra mesh repeats the station mesh's material, so a walk over all slots meets
  // the same object twice.
  extra->SetMaterial(1, station->StationMesh->GetMaterial(0));  // shared: takes it once
  ObjectBase* picture = CreateObject<MaterialVariant>();
  station->ApplyUnlockSummary(picture, 7);
  // Both list elements need the same type, hence the cast of the second material to ObjectBase.
  for (ObjectBase* each : {station->StationMesh->GetMaterial(0), static_cast<ObjectBase*>(second)}) {
    auto* material = CastObject<MutableMaterial>(each);
    ASSERT_NE(material, nullptr);
    EXPECT_FLOAT_EQ(material->GetNamedScalar(NameValue(OperatedStation::kUnlockCountParameter)), 7.0f);
    EXPECT_EQ(material->GetNamedTexture(NameValue(OperatedStation::kUnlockImageParameter)), picture);
  }
  // The picture was created without an outer object, so the test destroys it after the last
  // comparison.
  Destroy(picture);
}

TEST_F(OperatedStationTest, PressMarkNeedsTheSeatNoRetryAndRoomForAMark) {
  // The cases sit at the limits: a retry delay of 0 already allows a press, 1499 marks leave room
  // for one more, and 1500 leave none.
  struct Case {
    bool ready;
    float retry;
    int32_t marks;
    bool pressed;
  };
  for (const Case c : {Case{false, -1.0f, 0, false}, Case{true, 0.5f, 0, false}, Case{true, 0.0f, 1499, true},
                       Case{true, -1.0f, 1500, false}}) {
    SCOPED_TRACE(c.marks);
    OperatedStation* station = ReadyStation();
    // Readiness and retry delay are written directly, so each case depends only on its own values
    // and not on how the seating went while earlier stations still exist.
    station->StationReady = c.ready;
    station->RetryDelay = c.retry;
    // Empty pointers are enough here, because the limit counts entries and not living actors.
    for (int32_t i = 0; i < c.marks; ++i) station->Marks.Add(WeakObjectPtr<Actor>());
    station->PressMark();
    EXPECT_EQ(station->PressActive, c.pressed);
    EXPECT_EQ(w.control->OverviewHelper->Enabled != 0, c.pressed);
    // The release also runs in the cases where no press took hold, and must leave both the station
    // and the helper off there too.
    station->ReleaseMark();
    EXPECT_FALSE(station->PressActive);
    EXPECT_EQ(w.control->OverviewHelper->Enabled, 0);
  }
}

TEST_F(OperatedStationTest, ExitFinishesAtOnceOrAfterItsBlendTime) {
  // The last field is the expected time until the exit finishes: none when immediate, 1 second
  // normally and 0.25 with FastExit.
  struct Case {
    bool immediate;
    bool fast;
    float seconds;
  };
  for (const Case c : {Case{true, false, 0.0f}, Case{false, false, 1.0f}, Case{false, true, 0.25f}}) {
    SCOPED_TRACE(c.seconds);
    OperatedStation* station = ReadyStation();
    EXPECT_EQ(w.control->Busy, 1);
    EXPECT_EQ(w.control->HelperMode, 1);
    station->FastExit = c.fast;
    station->ExitStation(c.immediate);
    // The fast flag serves one exit only: it is already cleared when ExitStation returns, before
    // the blend has run.
    EXPECT_FALSE(station->FastExit);
    if (!c.immediate) {
      EXPECT_TRUE(station->StationReady);
      // The steps stop short of the exit time and then pass it: 0.8 and 1.1 seconds for the normal
      // exit, 0.2 and 0.275 for the fast one.
      w.test.Tick(c.seconds * 0.8f);
      EXPECT_TRUE(station->StationReady);
      w.test.Tick(c.seconds * 0.3f);
    }
    EXPECT_FALSE(station->StationReady);
    EXPECT_EQ(w.control->Busy, 0);
    EXPECT_EQ(w.control->HelperMode, 0);
  }
  // A station gone before its exit timer is simply not finished.
  OperatedStation* station = ReadyStation();
  station->ExitStation(false);
  Actor::Destroy(station);
  w.test.Tick(0.6f, 2);
  // More than a second has passed, yet Busy is still 1, because the finish that would bring it
  // back to 0 went away with the station.
  EXPECT_EQ(w.control->Busy, 1);
}

TEST_F(OperatedStationTest, MarksAreRemovedFromTheLastWithAGrowingDelay) {
  OperatedStation* station = Station();
  Actor* marks[3];
  for (Actor*& mark : marks) {
    mark = w.test.SpawnAt<Actor>(Vector3{});
    station->Marks.Add(mark);
  }
  station->Marks.Add(WeakObjectPtr<Actor>());  // a gone mark takes no delay step
  // Removal walks from the end, so it meets the empty entry first. That entry is dropped without
  // using up a delay, and marks[2] still gets the bare starting time.
  station->RemoveMarks(0.5f);
  EXPECT_EQ(station->Marks.Num(), 0);
  EXPECT_NEAR(marks[2]->GetLifeSpan(), OperatedStation::kMarkRemovalStart, 1e-4f);
  // With a step of 0.5, marks[1] and marks[0] live 0.5 and 1.0 seconds longer than marks[2], so
  // the marks vanish one after another.
  EXPECT_NEAR(marks[1]->GetLifeSpan(), OperatedStation::kMarkRemovalStart + 0.5f, 1e-4f);
  EXPECT_NEAR(marks[0]->GetLifeSpan(), OperatedStation::kMarkRemovalStart + 1.0f, 1e-4f);
  // No marks: the reset and the exit divide by nothing.
  station->ResetStation();
  station->FinishExit();
  EXPECT_EQ(station->Marks.Num(), 0);
}

TEST_F(OperatedStationTest, ASubmissionMatchingTheHelperSolvesAndRecordsTheStation) {
  OperatedStation* station = ReadyStation();
  // The expected value is copied from the helper's current value, so the submission matches
  // whatever the helper happens to hold.
  station->ExpectedValue = w.control->HelperValue();
  station->SubmitStation();
  EXPECT_TRUE(station->Solved);
  EXPECT_FALSE(station->GetStateComponent()->FlagState);
  EXPECT_TRUE(station->IsStationRecorded());
  // The test never calls ExitStation: a solved station starts leaving by itself, and 1.2 seconds
  // are enough for it to finish.
  w.test.Tick(0.6f, 2);
  EXPECT_FALSE(station->StationReady);
  // The next station of that record starts solved.
  auto* again = StationNamed(station->StationRecord.FirstText);
  EXPECT_TRUE(again->Solved);
}

TEST_F(OperatedStationTest, AWrongOrSuppressedSubmissionOnlyResetsForAnotherTry) {
  for (const bool suppressed : {false, true}) {
    SCOPED_TRACE(suppressed);
    OperatedStation* station = ReadyStation();
    w.control->SuppressValueEvent = suppressed ? 1 : 0;
    // Suppressed, even the helper's own value is not accepted.
    station->ExpectedValue = suppressed ? w.control->HelperValue() : w.control->HelperValue() + 100.0f;
    station->SubmitStation();
    EXPECT_FALSE(station->Solved);
    EXPECT_FLOAT_EQ(station->RetryDelay, 1.0f);
    EXPECT_TRUE(station->StationReady);
    EXPECT_FALSE(station->IsStationRecorded());
    // The refused submission set a retry delay of 1 second, and a press is turned down while it is
    // above 0.
    station->PressMark();
    EXPECT_FALSE(station->PressActive);
    // Two steps of 0.6 seconds use up the delay of 1 second, after which the same press is
    // accepted.
    w.test.Tick(0.6f, 2);  // the per-frame step runs the retry delay down
    station->PressMark();
    EXPECT_TRUE(station->PressActive);
  }
}

TEST_F(OperatedStationTest, OnASavedLevelNumberedLikeTheStationTheOverrideValueIsExpected) {
  // The override applies when the saved level equals the catalog key, as 12 does, or is in the
  // station's list, as 40 is with key 3. Level 12 with key 13 meets neither, and 12x is not read
  // as a number at all.
  struct Case {
    const char16_t* savedLevel;
    int32_t catalogKey;
    bool listed;
    bool overridden;
  };
  for (const Case c : {Case{u"12", 12, false, true}, Case{u"40", 3, true, true}, Case{u"12", 13, false, false},
                       Case{u"12x", 12, false, false}}) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(c.savedLevel)));
    GetGameStateManager(w.control)->GetSaveData()->Options.SecondOptionText = WideText(c.savedLevel);
    OperatedStation* station = Station();
    station->CatalogKey = c.catalogKey;
    if (c.listed) station->OverrideLevels.Add(40);
    // Set before the activation, because that is where the override is chosen; the value left by
    // the test then shows whether it was replaced.
    station->ExpectedValue = 0.9f;
    station->ActivateWithDelay(player);
    if (c.overridden) EXPECT_FLOAT_EQ(station->ExpectedValue, station->OverrideValue);
    else EXPECT_NE(station->ExpectedValue, station->OverrideValue);
    station->ExitStation(true);  // the character leaves the seat for the next station
  }
}

TEST_F(OperatedStationTest, TheSeatStopsTheCharacterTurnsItsViewAndStepsTheSubObjectAtTheExit) {
  // Each seat option decides two things separately: options 1 and 3 step the sub object once,
  // while options 0 and 3 show the helper's picture.
  struct Case {
    uint8_t seatOption;
    int32_t steps;
    bool picture;  // the overlay shows the helper's picture while seated
  };
  auto* overlay = CreateObject<PlayerScreenOverlay>(w.control);
  w.control->SetScreenOverlay(overlay);
  for (const Case c : {Case{0, 0, true}, Case{1, 1, false}, Case{2, 0, false}, Case{3, 1, true}}) {
    SCOPED_TRACE(c.seatOption);
    // The station is turned by 90 degrees, so the view has a known angle to cover and half the
    // blend can be checked as 45.
    OperatedStation* station = w.test.SpawnAt<OperatedStation>(Vector3{300.0f, 0.0f, 50.0f}, Rotation(0.0f, 90.0f, 0.0f));
    station->SeatOption = c.seatOption;
    // The overlay starts with the opposite of the expected value, so the check passes only if the
    // activation really sets it.
    overlay->ShowPicture = !c.picture;
    // All cases share one character, and the blend of the case before has turned it. Body and view
    // go back to zero so that the halfway angle is again 45.
    player->SetRotation(Rotation());
    player->ViewComponent->SetRelativeRotation(Rotation());
    // The anchor's flag is set before seating, clear while the seat is taken and set again after
    // the exit; the three checks follow that cycle.
    EXPECT_TRUE(station->ViewAnchor->GetFlagModeA(2));
    station->ActivateWithDelay(player);
    EXPECT_EQ(overlay->ShowPicture, c.picture);
    CharacterMovementComponent* motion = player->GetCharacterMovement();
    // The custom mode and the inactive component together keep the character from moving by itself
    // while the station places it. The exit must restore both.
    EXPECT_EQ(motion->GetMovementMode(), MovementMode::Custom);
    EXPECT_FALSE(motion->IsActive());
    // Halfway through the blend the view is turned halfway to the seat's 90 degrees.
    station->SeatBlend(0.5f);
    EXPECT_NEAR(w.control->GetControlRotation().yaw, 45.0f, 0.5f);
    // The end of the blend is driven by hand, followed by SeatReady, so no ticks are needed to
    // reach the seated state.
    station->SeatBlend(1.0f);
    station->SeatReady();
    EXPECT_FALSE(station->ViewAnchor->GetFlagModeA(2));
    station->ExitStation(true);
    EXPECT_EQ(motion->GetMovementMode(), MovementMode::Walking);
    EXPECT_TRUE(motion->IsActive());
    EXPECT_TRUE(station->ViewAnchor->GetFlagModeA(2));
    EXPECT_EQ(station->SubObject->StepCount, c.steps);
    Actor::Destroy(station);
  }
}

TEST_F(OperatedStationTest, ASeatedCharacterIsMarkedOnItsRootAndNoSecondStationTakesIt) {
  // A reference and not a copy, so each later check reads the flags as they are at that moment.
  uint8_t& flags = player->GetRootComponent()->placementFlags;
  OperatedStation* first = Station();
  OperatedStation* second = w.test.SpawnAt<OperatedStation>(Vector3{-300.0f, 0.0f, 50.0f});
  first->ActivateWithDelay(player);
  EXPECT_NE(flags & OperatedStation::kSeatedPlacementBit, 0);
  first->SeatBlend(1.0f);
  first->SeatReady();
  const Vector3 untouched{1.0f, 2.0f, 3.0f};
  // A made-up location marks whether the second station took the character, since an accepted
  // activation overwrites it.
  second->SeatStartLocation = untouched;
  second->ActivateWithDelay(player);
  EXPECT_EQ(second->SeatStartLocation, untouched) << "the second station left the seated character alone";
  // The immediate exit frees the character at once by clearing the bit on its root, which lets the
  // second station accept it.
  first->ExitStation(true);
  EXPECT_EQ(flags & OperatedStation::kSeatedPlacementBit, 0);
  second->ActivateWithDelay(player);
  EXPECT_NE(second->SeatStartLocation, untouched) << "free again, the character takes the second seat";
  EXPECT_NE(flags & OperatedStation::kSeatedPlacementBit, 0);
}

TEST_F(OperatedStationTest, WithTheBarsOnTheExitLetsTheMainDisplayFollowItsCharacterAgain) {
  auto* overlay = CreateObject<PlayerScreenOverlay>(w.control);
  w.control->SetScreenOverlay(overlay);
  overlay->SetOwningControl(w.control);
  auto* display = CastObject<TintedWidget>(CreateWidgetOfClass(TintedWidget::StaticClass(), 0, w.control, w.control));
  ASSERT_NE(display, nullptr);
  w.control->MainWidget = display;
  // With the option at 0 the exit must leave the readout off, and with 1 it must switch it on.
  for (const int32_t bars : {0, 1}) {
    SCOPED_TRACE(bars);
    w.session->SetOption10(bars);
    // Switched off before each seating, so a true value afterwards can come only from the
    // station's run.
    display->ReadoutEnabled = false;
    OperatedStation* station = ReadyStation();
    station->ExitStation(true);
    EXPECT_EQ(display->ReadoutEnabled, bars > 0);
    // The station is removed before the next pass, so the second one spawns alone at the same
    // location.
    Actor::Destroy(station);
  }
}

TEST_F(OperatedStationTest, TheStationReadsItsFourAxesByNameAndBlendsTheViewToItsTarget) {
  OperatedStation* station = Station();
  Actor* target = w.test.SpawnAt<Actor>(Vector3{0.0f, 500.0f, 200.0f});
  // The target must be set before the activation, which is the step that starts the view blend.
  station->ViewTarget = target;
  station->ActivateWithDelay(player);
  const PendingViewTransition* blend = w.control->GetViewingObject()->GetPendingTransition();
  ASSERT_NE(blend, nullptr);
  EXPECT_EQ(blend->target.Get(), target);
  EXPECT_EQ(blend->kind, ViewBlendKind::EaseInOut);
  station->SeatReady();
  int32_t axes = 0;
  for (InputComponent* input : w.control->GetInputStack())
    if (input->GetOwnerActor() == station) axes = static_cast<int32_t>(input->AxisBindings().size());
  EXPECT_EQ(axes, 4);
  // Leaving at once blends back to the character over the short time.
  station->ExitStation(true);
  // Fetched again because the exit has started another transition, this one with the player as its
  // target.
  blend = w.control->GetViewingObject()->GetPendingTransition();
  ASSERT_NE(blend, nullptr);
  EXPECT_EQ(blend->target.Get(), player);
  EXPECT_FLOAT_EQ(blend->blendTime, OperatedStation::kImmediateViewBlendSeconds);
}

TEST_F(OperatedStationTest, TheStationMaterialRevealsOverTheFadeAfterASuccess) {
  OperatedStation* station = ReadyStation();
  auto* material = CastObject<MutableMaterial>(station->StationMesh->GetMaterial(0));
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(station->StationMaterial.Get(), material);
  const NameValue reveal(OperatedStation::kRevealParameter);
  // With a fade of 1 second the reveal value equals the elapsed seconds: 0.5 after the first step.
  station->FadeDuration = 1.0f;
  station->ExpectedValue = w.control->HelperValue();
  station->SubmitStation();
  w.test.Tick(0.5f);
  EXPECT_NEAR(material->GetNamedScalar(reveal), 0.5f, 0.01f);
  EXPECT_TRUE(station->IsTickEnabled());
  // The total is now 1.1 seconds. The value stops at exactly 1 instead of overshooting, and the
  // station switches off its tick, which was needed only for the fade.
  w.test.Tick(0.6f);
  EXPECT_FLOAT_EQ(material->GetNamedScalar(reveal), 1.0f);
  EXPECT_FALSE(station->IsTickEnabled());
  // The scalar callbacks drive the named parameter on their materials.
  MutableMaterial* one = MaterialVariant::CreateMutable(nullptr, station);
  MutableMaterial* other = MaterialVariant::CreateMutable(nullptr, station);
  station->ScalarName = NameValue("Glow");
  // The first material is both the single one and a member of the list. It takes 0.3 from the list
  // call and then 0.7 from the single call, while the other keeps 0.3, so the order of the calls
  // matters.
  station->ScalarMaterial = one;
  station->ScalarMaterials.Add(one);
  station->ScalarMaterials.Add(other);
  station->SetScalarOnAll(0.3f);
  station->SetScalarOnOne(0.7f);
  EXPECT_FLOAT_EQ(one->GetNamedScalar(NameValue("Glow")), 0.7f);
  EXPECT_FLOAT_EQ(other->GetNamedScalar(NameValue("Glow")), 0.3f);
}

TEST_F(OperatedStationTest, SeatOffsetsMeasureTheTriggerCentreFromTheSeat) {
  OperatedStation* station = Station();
  // The trigger is moved by 40 along x and 30 in height. With the station unturned these come out
  // directly as the two offsets, the height as the second.
  station->StationTrigger->SetRelativeLocation(Vector3{40.0f, 0.0f, 30.0f});
  float along = 0.0f;
  float across = 0.0f;
  station->GetSeatOffsets(along, across);
  EXPECT_NEAR(along, 40.0f, 1e-3f);
  EXPECT_NEAR(across, 30.0f, 1e-3f);
}

TEST(OperatedStationMain, AMainCharacterIsToldOfEachStepAndUsesTheStationWhileSeated) {
  LocalControlWorld w;
  auto* main = w.test.SpawnAt<PlayerCharacterMain>(Vector3{0.0f, 0.0f, 100.0f});
  w.control->Possess(main);
  w.BeginPlay();
  auto* station = w.test.SpawnAt<OperatedStation>(Vector3{300.0f, 0.0f, 50.0f});
  // The bit is set beforehand, so that its clearing at the activation and its return after the
  // exit can both be seen.
  main->ViewComponent->ViewFlagWord |= 1u << OperatedStation::kViewFlagBit;
  ASSERT_NE(main->StationHelperPart, nullptr);
  EXPECT_FALSE(main->StationHelperPart->IsActive());
  station->ActivateWithDelay(main);
  EXPECT_EQ(main->UsedActor.Get(), station);
  EXPECT_TRUE(main->StationHelperPart->IsActive()) << "the helper part is on while seated";
  EXPECT_EQ(main->ViewComponent->ViewFlagWord & (1u << OperatedStation::kViewFlagBit), 0u);
  station->SeatReady();
  // The last notified value follows the station's steps: 1 when seated, 4 after a wrong value, 6
  // when the exit begins and 0 once it has finished.
  EXPECT_EQ(main->LastNotifyValue, 1);
  station->ExpectedValue = w.control->HelperValue() + 100.0f;
  station->SubmitStation();
  EXPECT_EQ(main->LastNotifyValue, 4) << "a wrong value";
  station->ExitStation(false);
  EXPECT_EQ(main->LastNotifyValue, 6);
  // The exit was not immediate, so it takes 1 second to finish; two steps of 0.6 seconds go past
  // it.
  w.test.Tick(0.6f, 2);
  EXPECT_EQ(main->LastNotifyValue, 0) << "the exit finished";
  EXPECT_FALSE(main->UsedActor);
  EXPECT_FALSE(main->StationHelperPart->IsActive());
  EXPECT_NE(main->ViewComponent->ViewFlagWord & (1u << OperatedStation::kViewFlagBit), 0u);
}

TEST(OperatedStationLevelNumber, OnlyDigitsLongerThanOneCharacterAreALevel) {
  // A minus sign counts towards the length, so -3 is read while the single digit 7 is not. Ten
  // digits are refused as well, although 1234567890 would fit into 32 bits.
  struct Case {
    const char16_t* text;
    bool read;
    int32_t value;
  };
  for (const Case c : {Case{u"12", true, 12}, Case{u"-3", true, -3}, Case{u"7", false, 0}, Case{u"", false, 0},
                       Case{u"1a", false, 0}, Case{u"Level2", false, 0}, Case{u"1234567890", false, 0}}) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(c.text)));
    // Starts at 0, and the refused cases expect 0 after the call, so a failed read must not leave
    // a partly read number behind, such as the 1 of 1a.
    int32_t value = 0;
    EXPECT_EQ(OperatedStation::ReadLevelNumber(WideText(c.text), value), c.read);
    EXPECT_EQ(value, c.value);
  }
}

}  // namespace
