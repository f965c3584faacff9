// The stations and switches (entry station, station trigger, mode switch, spinning part, drawing
// board), the catalogue holdable, the door's curves and the state component's activity, input
// and selection, in a world with a local player's character.
#include <gtest/gtest.h>

#include <cstring>

#include "game/characters/PlayerCharacterPlain.h"
#include "game/framework/ActorLabelWidget.h"
#include "game/framework/ActorStateComponent.h"
#include "game/framework/CodedImageWidget.h"
#include "game/framework/GameActorKinds.h"
#include "game/framework/GameActorStations.h"
#include "game/framework/HeldObjectComponent.h"
#include "game/framework/HoldableActor.h"
#include "game/characters/PerObjectEntryList.h"
#include "game/central/LocalPlayerControl.h"
#include "game/state/OverviewHelper.h"
#include "game/state/OverviewImage.h"
#include "runtime/world/GameViewport.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/assets/DataClassLoader.h"
#include "runtime/render/TextureAsset.h"
#include "runtime/ui/ImageWidget.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/ui/WorldWidgetPart.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/SphereComponent.h"
#include "runtime/world/EffectComponent.h"
#include "runtime/world/InputComponent.h"
#include "runtime/world/PlainRoot.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "tests/support/LocalControlWorld.h"

namespace {

// The test framework builds a new fixture for each test, so no actor, event count or list entry
// carries over from one test to the next. The player stays near the origin, at height 100, unless
// a test moves it.
struct StationsTest : testing::Test {
  LocalControlWorld w;
  PlayerCharacterPlain* player = nullptr;

  // The character is possessed before play begins, so play starts with the local control already
  // holding it. Actors the tests spawn therefore arrive in a world that is already playing.
  StationsTest() {
    player = w.test.SpawnAt<PlayerCharacterPlain>(Vector3{0.0f, 0.0f, 100.0f});
    w.control->Possess(player);
    w.BeginPlay();
  }
  // This takes no spawn parameters. A test whose actor needs tags, classes or flags in place
  // during the spawn calls SpawnAt itself with a prepare function.
  template <class T>
  T* Spawn(const Vector3& at) {
    return w.test.SpawnAt<T>(at);
  }
  // A plain actor with a root part to turn.
  static void Root(Actor* actor) {
    // The part is registered first and then made the root. The tests that turn or scale a bare
    // actor call this beforehand, because the rotation they set and read belongs to the root part.
    auto* root = actor->CreateComponent<PlainRoot>(NameValue("LinkedRoot"));
    root->RegisterComponent();
    actor->AssignRootComponent(root);
  }
  // The count is the running total in the object's log for that event and that object. A test that
  // provokes the same event twice must expect the sum, or take a count beforehand and compare
  // against it.
  template <class E>
  int32_t Events(const E& event, const ObjectBase* object) {
    return GetScriptEventLog(object).Count(event.Name(), object);
  }
};

// PlaceLinked takes only a location and keeps the linked actor's own angles, brought into range by
// whole turns. PlaceLinkedAt takes the angles from its caller as well.
TEST_F(StationsTest, TheLinkedActorIsPlacedWithItsAnglesBroughtIntoRange) {
  auto* station = Spawn<EntryStationActor>(Vector3{});
  Actor* linked = Spawn<Actor>(Vector3{});
  Root(linked);
  station->LinkedActor = linked;
  struct Case {
    float yaw;
    float normalised;
  };
  // Worked through: 540 less 360 gives 180, which stays positive, so the upper end belongs to the
  // range. -90 is already inside and stays, and 270 less 360 gives -90.
  for (const Case c : {Case{540.0f, 180.0f}, Case{-90.0f, -90.0f}, Case{270.0f, -90.0f}}) {
    SCOPED_TRACE(c.yaw);
    // The angle is set anew in each pass, since the placement of the pass before has already
    // rewritten it.
    linked->GetRootComponent()->SetRelativeRotation(Rotation(0.0f, c.yaw, 0.0f));
    station->PlaceLinked(Vector3{10.0f, 20.0f, 30.0f});
    EXPECT_NEAR(linked->GetRootComponent()->GetRelativeRotation().yaw, c.normalised, 1e-3f);
    EXPECT_TRUE(linked->GetLocation().Equals({10.0f, 20.0f, 30.0f}));
  }
  // Besides moving the linked actor, this call leaves the location in StoredLocation, which is
  // checked below.
  station->PlaceLinkedAt(Vector3{1.0f, 2.0f, 3.0f}, Rotation(0.0f, 45.0f, 0.0f));
  EXPECT_NEAR(linked->GetRotation().yaw, 45.0f, 1e-3f);
  EXPECT_TRUE(station->StoredLocation.Equals({1.0f, 2.0f, 3.0f}));
}

// One overlap handler serves two kinds of visitor: a character raises the entered event and is
// remembered, while a usable holdable becomes the kept object.
TEST_F(StationsTest, ThePlayerEntersTheStationAndADroppedHoldableIsKeptUntilTheModeIsLeft) {
  auto* station = Spawn<EntryStationActor>(Vector3{});
  station->OnEntryOverlap(nullptr, player, nullptr);
  EXPECT_EQ(Events(EntryStationActor::EnteredEvent, station), 1);
  EXPECT_EQ(station->EnteredCharacter.Get(), player);
  station->EntryEnabled = false;
  station->OnEntryOverlap(nullptr, player, nullptr);
  EXPECT_EQ(Events(EntryStationActor::EnteredEvent, station), 1) << "entry disabled";
  // Entry is switched on again so that the refusal of the holdable below can only come from its
  // Usable flag.
  station->EntryEnabled = true;

  auto* holdable = Spawn<HoldableActor>(Vector3{500.0f, 0.0f, 50.0f});
  station->OnEntryOverlap(nullptr, holdable, nullptr);
  EXPECT_FALSE(station->KeptObject) << "a holdable that is not usable is not taken";
  holdable->Usable = true;
  station->OnEntryOverlap(nullptr, holdable, nullptr);
  EXPECT_EQ(station->KeptObject.Get(), holdable);

  // The controlled mode ends by itself after its smoothing time; the leave then clears the kept
  // object and the station's image.
  station->SmoothingValue = 0.3f;
  // With a smoothing time of 0.3, the first tick of 0.2 leaves the mode on and the second, at 0.4
  // in total, ends it. The mode's end only starts the leave, so the holdable is still alive at
  // that point.
  station->EnterControlledMode();
  Actor* linked = Spawn<Actor>(Vector3{});
  Root(linked);
  station->LinkedActor = linked;
  w.test.Tick(0.2f);
  EXPECT_TRUE(station->ControlledMode);
  w.test.Tick(0.2f);
  EXPECT_FALSE(station->ControlledMode);
  EXPECT_FALSE(holdable->IsPendingKill()) << "the leave finishes after its time";
  // The holdable is removed during the next tick, so from here on it is watched through a weak
  // pointer, which reads as null once the object is gone. The raw pointer must not be used after
  // that tick.
  const WeakObjectPtr<HoldableActor> kept(holdable);
  w.test.Tick(EntryStationActor::kLeaveSeconds + 0.1f);
  EXPECT_FALSE(station->KeptObject);
  EXPECT_FALSE(kept.Get()) << "removed";
  // The station keeps its material after the leave; only the image parameter in it is emptied.
  ASSERT_NE(station->StationMaterial.Get(), nullptr);
  EXPECT_EQ(station->StationMaterial->GetNamedTexture(NameValue(EntryStationActor::kImageParameter)), nullptr);
}

// The trigger gathers characters as they overlap and acts on them when Trigger is called. The test
// fires it twice, first as a lasting trigger and then as one that destroys itself.
TEST_F(StationsTest, AStationTriggerPlacesTheStationPushesCharactersAndClearsItsMarkingEvenWhenDestroyed) {
  auto* station = Spawn<EntryStationActor>(Vector3{});
  auto* trigger = Spawn<StationTriggerActor>(Vector3{700.0f, 0.0f, 50.0f});
  trigger->EntryStation = station;
  trigger->StationRotation = Rotation(0.0f, 30.0f, 0.0f);
  // The same character overlaps twice and is listed once, so one call to Trigger pushes it once.
  // The null arguments stand for the shape components, which these calls do without.
  trigger->OnTriggerOverlap(nullptr, player, nullptr);
  trigger->OnTriggerOverlap(nullptr, player, nullptr);
  trigger->OnTriggerOverlap(nullptr, station, nullptr);  // no character: not affected
  EXPECT_EQ(trigger->AffectedCharacters.Num(), 1);
  trigger->Trigger();
  EXPECT_EQ(Events(StationTriggerActor::PushedEvent, trigger), 1);
  EXPECT_EQ(player->GetCharacterMovement()->GetMovementMode(), MovementMode::Falling);
  // The start value of -1 means that nothing was heard. Event parameters are stored as raw bytes,
  // so the loop checks their size before copying a float out, and with several matching records
  // the last one counts.
  float heard = -1.0f;
  for (const ScriptEventRecord& entry : GetScriptEventLog(player).Entries())
    if (entry.eventName == NameValue("FloatEvent") && entry.object.Get() == player && entry.parameters.size() >= sizeof(float))
      std::memcpy(&heard, entry.parameters.data(), sizeof(float));
  EXPECT_EQ(heard, StationTriggerActor::kPushNotice) << "the pushed character hears its float first";
  // The facing is read before the tick, so the push is measured against the direction the
  // character had when it was triggered.
  const Vector3 forward = player->GetForwardVector();
  // Velocity is cleared after the trigger and before the tick, so the backward speed found below
  // must have been applied during the tick. A dot product under -100 means more than 100 units per
  // second against the facing.
  player->GetCharacterMovement()->velocity = {};
  w.test.Tick(1.0f / 60.0f);
  EXPECT_LT(Vector3::Dot(player->GetCharacterMovement()->velocity, forward), -100.0f) << "pushed back the way it faces";
  // Removed by its trigger, it still places the station and clears its marking.
  station->SetLocation(Vector3{});
  // The station was just moved to the origin, so finding it at the trigger's place again proves
  // that this second call put it there. The flag is raised first for the same reason: clearing it
  // has to be a visible change.
  trigger->DestroyOnTrigger = true;
  trigger->GetStateComponent()->SetComponentFlagBits(true);
  trigger->Trigger();
  EXPECT_TRUE(trigger->IsPendingKill());
  EXPECT_TRUE(station->GetLocation().Equals({700.0f, 0.0f, 50.0f}));
  EXPECT_NEAR(station->GetRotation().yaw, 30.0f, 1e-3f);
  EXPECT_FALSE(trigger->GetStateComponent()->FlagState);
}

// The links are checked right after each spawn with no tick between, so they are resolved while
// the actor is spawned. That fixes the order: the cart first, then the station that looks for it,
// then the trigger that looks for the station.
TEST_F(StationsTest, TheTriggerFindsItsStationAndTheStationItsLinkedActorByTag) {
  auto* cart = Spawn<Actor>(Vector3{});
  cart->tags.Add(NameValue("Cart"));
  auto* other = Spawn<Actor>(Vector3{});
  // This actor carries the wanted tag and is spawned before the station, so a search that took the
  // first tagged actor without checking its kind would settle on it.
  other->tags.Add(NameValue("Entry"));  // not an entry station: passed over
  ActorSpawnParameters stationParams;
  // The tag and LinkedActorTag are set in the prepare function because values assigned after
  // SpawnAt returns would come too late for the search.
  stationParams.prepare = [](Actor& actor) {
    actor.tags.Add(NameValue("Entry"));
    static_cast<EntryStationActor&>(actor).LinkedActorTag = NameValue("Cart");
  };
  auto* station = w.test.SpawnAt<EntryStationActor>(Vector3{}, Rotation(), stationParams);
  EXPECT_EQ(station->LinkedActor.Get(), cart);
  ActorSpawnParameters triggerParams;
  triggerParams.prepare = [](Actor& actor) {
    static_cast<StationTriggerActor&>(actor).EntryStationTag = NameValue("Entry");
  };
  auto* trigger = w.test.SpawnAt<StationTriggerActor>(Vector3{}, Rotation(), triggerParams);
  EXPECT_EQ(trigger->EntryStation.Get(), station);
}

// Mode 2 selects TargetA2, which lies along y, while TargetA1 lies along x. Checking y alone is
// therefore enough to tell the two targets apart.
TEST_F(StationsTest, AModeSwitchMovesItsPartsToTheModesTargetsThenTellsItsLinkedActors) {
  auto* mover = Spawn<SpinnerMoverActor>(Vector3{});
  auto* sw = Spawn<ModeSwitchActor>(Vector3{});
  sw->TargetA1 = Vector3{100.0f, 0.0f, 0.0f};
  sw->TargetA2 = Vector3{0.0f, 100.0f, 0.0f};
  sw->LinkedActors.Add(mover);
  sw->SwitchMode(2);
  sw->SetTickEnabled(false);  // stepped by hand
  // The loop is limited to 60 steps of 0.1, six seconds in all, so a switch that never gets done
  // fails at the assertion below and does not hang the test.
  for (int i = 0; i < 60 && !sw->Done; ++i) sw->Tick(0.1f);
  ASSERT_TRUE(sw->Done);
  EXPECT_NEAR(sw->PartA->GetRelativeLocation().y, 100.0f, 1.0f);
  EXPECT_TRUE(sw->StateComponent->FlagState);
  // The mode number itself is handed on: the linked mover ends with the 2 given to SwitchMode.
  EXPECT_EQ(mover->Mode, 2);
  // A finish countdown raises the finished event when it runs out.
  sw->Done = false;
  // The first step takes 0.15 down to 0.05 and raises nothing. The second takes it past zero and
  // raises the event once.
  sw->FinishCountdown = 0.15f;
  sw->Tick(0.1f);
  EXPECT_EQ(Events(ModeSwitchActor::FinishedEvent, sw), 0);
  sw->Tick(0.1f);
  EXPECT_EQ(Events(ModeSwitchActor::FinishedEvent, sw), 1);
}

// Whether the part may turn is held in the part's active state, which Tick brings in line with
// Paused. Spin goes by that state, so a change of Paused takes effect at the next Tick.
TEST_F(StationsTest, ASpinningPartTurnsOnlyWhileItsSpinnerMoves) {
  auto* spinner = Spawn<SpinnerPartActor>(Vector3{});
  spinner->SetTickEnabled(false);
  spinner->SetActiveMode(1);
  spinner->Running = true;
  spinner->Tick(0.1f);
  const float turned = spinner->SpinningPart->GetRelativeRotation().yaw;
  EXPECT_NE(turned, 0.0f);
  spinner->Paused = true;
  spinner->Tick(0.1f);
  EXPECT_FALSE(spinner->SpinningPart->IsActive());
  // Spin is called directly here, so the unchanged angle shows that Spin itself refuses an
  // inactive part, not merely that Tick stopped calling it.
  spinner->Spin(30.0f);
  EXPECT_FLOAT_EQ(spinner->SpinningPart->GetRelativeRotation().yaw, turned) << "a stopped part does not turn";
  spinner->Paused = false;
  spinner->Tick(0.1f);
  EXPECT_TRUE(spinner->SpinningPart->IsActive());
}

TEST_F(StationsTest, TheDrawingBoardFadesItsComponentsMaterialsOnceEachAndOneMaterial) {
  auto* board = Spawn<DrawingBoardActor>(Vector3{});
  board->SetTickEnabled(false);
  // The fades are timed entries of the local player's entry list, stepped here by hand.
  if (!GetPerObjectEntryList(board)) w.test.Tick(1.0f / 60.0f);
  PerObjectEntryList* entries = GetPerObjectEntryList(board);
  ASSERT_NE(entries, nullptr);
  // Slot 0 gets a material that can be faded as it is, and slot 1 gets none. Both slots still end
  // up in FadeMaterials, and the fade of slot 0 works on this very object, as the later read
  // through source shows.
  MaterialVariant* source = MaterialVariant::CreateMutable(nullptr, board);
  board->BoardMesh->SetMaterial(0, source);
  board->BoardMesh->SetMaterial(1, nullptr);
  const NameValue name("Fade");
  board->FadeComponentMaterials(name, board->BoardMesh, 0.0f, 1.0f, 1.0f);
  // The identical second call must not add the slots again, otherwise the list would hold four
  // entries.
  board->FadeComponentMaterials(name, board->BoardMesh, 0.0f, 1.0f, 1.0f);
  EXPECT_EQ(board->FadeMaterials.Num(), 2) << "each slot once";
  // Half of the one-second fade from 0 to 1 gives 0.5. The later step of 0.6 brings the total to
  // 1.1, past the end, and the value stops at exactly 1.
  entries->TickComponent(0.5f);
  for (const WeakObjectPtr<MaterialVariant>& each : board->FadeMaterials)
    EXPECT_NEAR(each->GetNamedScalar(name), 0.5f, 1e-4f);
  entries->TickComponent(0.6f);
  EXPECT_FLOAT_EQ(source->GetNamedScalar(name), 1.0f);

  MaterialVariant* one = MaterialVariant::CreateMutable(nullptr, player);  // outlives the board
  one->SetNamedScalar(name, 0.3f);
  board->FadeMaterial(NameValue(), one, 1.0f, 0.0f, 1.0f);
  entries->TickComponent(0.5f);
  EXPECT_FLOAT_EQ(one->GetNamedScalar(name), 0.3f) << "no name, no fade";
  EXPECT_FALSE(board->FadeMaterialTarget);
  // Half a second of two is a quarter of the way. Easing turns that into 2 * 0.25 * 0.25 = 0.125,
  // so the value falling from 1 to 0 stands at 0.875.
  board->FadeMaterial(name, one, 1.0f, 0.0f, 2.0f);
  entries->TickComponent(0.5f);
  EXPECT_NEAR(one->GetNamedScalar(name), 0.875f, 1e-4f) << "eased in and out: a quarter of the way, an eighth down";
  // Had the fade gone on after this, the next half second would have brought it to the midpoint
  // and the value to 0.5. An unchanged 0.875 therefore proves that the entry ended with its board.
  board->Destroy();
  entries->TickComponent(0.5f);
  EXPECT_NEAR(one->GetNamedScalar(name), 0.875f, 1e-4f) << "a destroyed board's fade runs no more";
}

// Everything Reset should change is first given a value away from its goal: the parameter is 1,
// the pen is at 3 and the scale value is 2. Otherwise a step that did nothing would go unnoticed.
TEST_F(StationsTest, TheDrawingBoardsResetZeroesItsMaterialCentresThePenAndUndoesItsScale) {
  auto* board = Spawn<DrawingBoardActor>(Vector3{});
  board->SetTickEnabled(false);
  board->Reset();  // no material: the other steps still run
  MaterialVariant* material = MaterialVariant::CreateMutable(nullptr, board);
  material->SetNamedScalar(DrawingBoardActor::ResetParameterName(), 1.0f);
  board->BoardMesh->SetMaterial(0, material);
  board->ScaleValue = 2.0f;
  ASSERT_NE(w.control->OverviewHelper.Get(), nullptr);
  OverviewImage* image = w.control->OverviewHelper->GetImage();
  ASSERT_NE(image, nullptr);
  image->PenX = image->PenY = 3.0f;
  board->Reset();
  // The material is read back from the mesh, so the check applies to whatever the slot holds after
  // the reset, even if that is not the object set above.
  MaterialVariant* used = CastObject<MaterialVariant>(board->BoardMesh->GetMaterial(0));
  ASSERT_NE(used, nullptr);
  EXPECT_FLOAT_EQ(used->GetNamedScalar(DrawingBoardActor::ResetParameterName()), 0.0f);
  // The cursor goes to the board's centre and the pen to where the control sees it.
  EXPECT_LT(Vector3::Distance(board->Cursor->GetWorldLocation(), board->BoardCentre()), 1e-3f);
  Vector2 screen{3.0f, 3.0f};
  // The projection can fail for this view, and then there is no screen position to compare with,
  // so the pen check is skipped.
  if (w.control->ProjectWorldToScreen(board->BoardCentre(), screen)) {
    EXPECT_FLOAT_EQ(image->PenX, screen.x);
    EXPECT_FLOAT_EQ(image->PenY, screen.y);
  }
  EXPECT_EQ(w.control->OverviewHelper->Enabled, 0) << "the value refresh clears the pen flag";
  // A scale value of 2 is undone by its inverse, 1 / 2 = 0.5 on each axis. Zero has no inverse, so
  // the reset below leaves the mesh scale alone.
  EXPECT_EQ(board->BoardMesh->GetRelativeScale(), Vector3(0.5f, 0.5f, 0.5f));
  board->ScaleValue = 0.0f;
  board->Reset();
  EXPECT_EQ(board->BoardMesh->GetRelativeScale(), Vector3(0.5f, 0.5f, 0.5f)) << "no scale value: left as it is";
}

TEST_F(StationsTest, TheCatalogueHoldableLabelsItsRowCountsDownAfterAUseAndResetsAfterARelease) {
  auto* holdable = Spawn<CatalogueHoldable>(Vector3{500.0f, 0.0f, 50.0f});
  holdable->SetTickEnabled(false);
  holdable->SetRow(3);
  EXPECT_EQ(holdable->RowLabel.GetText(), WideText(u"3"));
  ASSERT_NE(holdable->RowMaterial.Get(), nullptr);
  EXPECT_FLOAT_EQ(holdable->RowMaterial->GetNamedScalar(NameValue(CatalogueHoldable::kShownParameter)), 1.0f);
  EXPECT_EQ(Events(CatalogueHoldable::RowChangedEvent, holdable), 1);
  // Without a row object the label is the row number. With one, it is the object's name followed
  // by Number, so the 4 passed to SetRow does not appear in the text.
  holdable->RowObject = holdable->RootPart;
  holdable->Number = 7;
  holdable->SetRow(4);
  EXPECT_EQ(holdable->RowLabel.GetText(), WideText((holdable->RootPart->GetName().ToString() + u"7").c_str()));

  // With no actor given the scales keep their value of 1. With one, the first argument goes to
  // entry 0 and the second to entry 2.
  holdable->SetScalesFor(2.0f, 3.0f, nullptr);
  EXPECT_FLOAT_EQ(holdable->Scales[0], 1.0f);
  holdable->SetScalesFor(2.0f, 3.0f, player);
  EXPECT_FLOAT_EQ(holdable->Scales[0], 2.0f);
  EXPECT_FLOAT_EQ(holdable->Scales[2], 3.0f);
  holdable->ReferenceObject = player;
  holdable->SetScalesFor(5.0f, 5.0f, player);
  EXPECT_FLOAT_EQ(holdable->Scales[0], 2.0f) << "the reference object changes nothing";

  // StartCountdown shows the number only once the holdable has been used, while Use sets the timer
  // and shows the number in one go.
  holdable->StartCountdown();
  EXPECT_FALSE(holdable->ShowsNumber) << "no use yet";
  holdable->Use(1);
  EXPECT_FLOAT_EQ(holdable->Timer, CatalogueHoldable::kCountdownSeconds);
  EXPECT_TRUE(holdable->ShowsNumber);
  holdable->GetStateComponent()->SetComponentFlagBits(true);
  // A single long step carries the timer past its end, which clears the flag, the remarks and the
  // shown number together.
  holdable->Tick(CatalogueHoldable::kCountdownSeconds + 1.0f);
  EXPECT_FALSE(holdable->GetStateComponent()->FlagState) << "the countdown ran out";
  EXPECT_FALSE(holdable->Remarks);
  EXPECT_FALSE(holdable->ShowsNumber);

  holdable->Timer = 3.0f;
  holdable->HiddenWhenHeld = true;
  holdable->SetHidden(true);
  auto* effect = holdable->CreateComponent<EffectComponent>(NameValue("Glow"));
  effect->RegisterComponent();
  effect->Activate();
  holdable->EffectPart = effect;
  // The log keeps running totals, so the count is taken before the reset and the check asks for
  // exactly one more.
  const int32_t released = Events(HoldableActor::ReleasedEvent, holdable);
  holdable->ResetAfterRelease();
  EXPECT_FALSE(holdable->IsHidden());
  EXPECT_FALSE(effect->IsActive());
  EXPECT_EQ(Events(HoldableActor::ReleasedEvent, holdable), released + 1);
  // After the reset the timer rests at a huge value, so ordinary ticks cannot run it out. Ticking,
  // switched off at the top of this test, is on again.
  EXPECT_GT(holdable->Timer, 1e30f);
  EXPECT_TRUE(holdable->IsTickEnabled());
}

// A catalogue holdable that sweeps, as the yard places it.
CatalogueHoldable* SweepingHoldable(LocalControlWorld& w, const Vector3& at) {
  // SweepsHits is set through the prepare function, so the holdable has it from its spawn on.
  ActorSpawnParameters params;
  params.prepare = [](Actor& actor) { static_cast<CatalogueHoldable&>(actor).SweepsHits = true; };
  return w.test.SpawnAt<CatalogueHoldable>(at, Rotation(), params);
}

// A box the sweep can meet: blocking, or only overlapping the sweep's channel.
Actor* SweepTarget(LocalControlWorld& w, const Vector3& at, bool blocks) {
  Actor* actor = w.test.SpawnAt<Actor>(at);
  auto* box = actor->CreateComponent<BoxVolume>(NameValue("TargetBox"));
  box->SetBoxExtent(Vector3(10.0f, 10.0f, 10.0f));
  // The box blocks unless told otherwise. The response is changed before registration, so the box
  // enters the scene with its final setting.
  if (!blocks) box->SetResponseToAllChannels(CollisionResponse::Overlap);
  box->RegisterComponent();
  actor->AssignRootComponent(box);
  // The location is given again after the box has become the root, so that the box itself stands
  // at the wanted place.
  actor->SetLocation(at);
  return actor;
}

// A holdable sweeps only while its own SweepsHits and the holder's SweepsHeld are both set.
// Affected remembers the actors already met, which keeps a box that stays in the way from being
// reported on every tick.
TEST_F(StationsTest, TheCatalogueHoldablesSweepReportsEachActorOnceAndEndsAtABlockingHit) {
  // The physics scene is installed before any of this test's boxes is made, since the sweep needs
  // a scene in which to find them.
  PhysicsScene::Install(w.test.world());
  Actor* passed = SweepTarget(w, Vector3{540.0f, 0.0f, 50.0f}, false);
  CatalogueHoldable* holdable = SweepingHoldable(w, Vector3{500.0f, 0.0f, 50.0f});
  holdable->GetStateComponent()->SetComponentOwner(player);
  player->SweepsHeld = false;
  w.test.Tick(0.1f, 2);
  EXPECT_EQ(Events(CatalogueHoldable::HitEvent, holdable), 0) << "the holder does not allow sweeping";
  EXPECT_EQ(holdable->SweepState[0], 0);

  player->SweepsHeld = true;
  w.test.Tick(0.1f, 3);
  EXPECT_EQ(Events(CatalogueHoldable::HitEvent, holdable), 1) << "three sweeps meet the box once";
  EXPECT_EQ(holdable->SweepState[0], 1);
  EXPECT_EQ(holdable->SweepState[1], 1);
  EXPECT_TRUE(holdable->SweepsHits);
  EXPECT_TRUE(holdable->Affected.Contains(passed));

  // A stateless handler cannot capture locals, so the counter is static. It is set to zero by hand
  // because a static keeps its value when the test is run again in the same process.
  static int32_t partHits;
  partHits = 0;
  holdable->SweepPart->onHit.AddStateless(
      [](ShapeComponent*, Actor*, ShapeComponent*, const Vector3&, const HitResult&) { ++partHits; });
  Actor* wall = SweepTarget(w, Vector3{580.0f, 0.0f, 50.0f}, true);
  // The total of 2 is the earlier overlap plus the wall; the first box is not reported again. The
  // blocking hit also switches SweepsHits off, so three ticks give the sweep part only one hit.
  w.test.Tick(0.1f, 3);
  EXPECT_EQ(Events(CatalogueHoldable::HitEvent, holdable), 2);
  EXPECT_EQ(partHits, 1) << "the blocking hit goes to the sweep part";
  EXPECT_FALSE(holdable->SweepsHits);
  EXPECT_TRUE(holdable->Affected.Contains(wall));
}

TEST_F(StationsTest, AHeldCatalogueHoldableIsLetGoOnlyOnceAUsedCountdownRunsOut) {
  auto* holder = CastObject<HeldObjectComponent>(player->HeldObjects);
  ASSERT_NE(holder, nullptr);
  CatalogueHoldable* item = SweepingHoldable(w, Vector3{100.0f, 0.0f, 100.0f});
  // The item counts as held only after both calls, Take and then ShowStepMessages, which is why
  // Held is asserted before the test goes on.
  holder->Take(item, false);
  holder->ShowStepMessages();
  ASSERT_EQ(holder->Held.Get(), item);
  // Fifty ticks make five seconds. The resting timer of an unused item must not run out and let it
  // go.
  w.test.Tick(0.1f, 50);
  EXPECT_EQ(holder->Held.Get(), item) << "unused, it stays in the hand frame after frame";

  Actor* touched = w.test.SpawnAt<Actor>(Vector3{900.0f, 0.0f, 50.0f});
  Root(touched);
  // Both actors are entered in Affected by hand, in place of a sweep. The two scales differ, so
  // the checks below can tell which entry was applied to which kind of actor.
  item->Affected.Add(touched);
  item->Affected.Add(player);
  item->Scales[0] = 0.8f;
  item->Scales[2] = 0.5f;
  item->Use(1);
  // The item is still held after 44 seconds and has been let go by 46, so the countdown ends
  // between the two. The 47 seconds used further down are therefore enough for a full run.
  w.test.Tick(1.0f, 44);
  EXPECT_EQ(holder->Held.Get(), item) << "still counting down";
  w.test.Tick(1.0f, 2);
  EXPECT_EQ(holder->Held.Get(), nullptr);
  EXPECT_FLOAT_EQ(touched->GetScale().x, 0.5f) << "any other actor by the third scale";
  EXPECT_FLOAT_EQ(player->GetScale().z, 0.8f) << "a character by the first";
  EXPECT_TRUE(item->Affected.IsEmpty());
  EXPECT_FALSE(item->ReleasePending);
  EXPECT_EQ(item->Timer, CatalogueHoldable::kRestingTimer);

  // Run out again while another actor is in the hand: that one stays.
  auto* other = Spawn<HoldableActor>(Vector3{100.0f, 100.0f, 100.0f});
  holder->Take(other, false);
  holder->ShowStepMessages();
  ASSERT_EQ(holder->Held.Get(), other);
  // The item is used while it is no longer in the hand. When its countdown ends, it may release
  // only itself, not whatever the hand holds by then.
  item->Use(1);
  w.test.Tick(1.0f, 47);
  EXPECT_EQ(holder->Held.Get(), other);
}

TEST_F(StationsTest, TheTrackedPartsTakeTheBlendValuesWhileTheCatalogueHoldableRests) {
  auto* item = Spawn<CatalogueHoldable>(Vector3{100.0f, 0.0f, 100.0f});
  item->SetTickEnabled(true);
  item->BlendTargets[0] = 0.5f;
  item->BlendTargets[1] = 2.0f;
  w.test.Tick(0.25f, 1);
  EXPECT_FLOAT_EQ(item->MaterialSource->GetRelativeScale().x, 0.75f);
  EXPECT_FLOAT_EQ(item->MaterialSource->GetRelativeScale().z, 1.25f);
  w.test.Tick(0.25f, 8);
  EXPECT_FLOAT_EQ(item->MaterialSource->GetRelativeScale().y, 0.5f) << "stops at its target";
  EXPECT_FLOAT_EQ(item->MaterialSource->GetRelativeScale().z, 2.0f);
}

TEST_F(StationsTest, AHingeFollowsItsCurvesAndTurnsItsSecondAngle) {
  ActorSpawnParameters params;
  params.prepare = [](Actor& actor) {
    auto& door = static_cast<HingedDoorActor&>(actor);
    // The leaf is created under the name the hinge record carries, so the door can find it by
    // PartName and fill in the record's Part.
    door.CreateComponent<PlainRoot>(NameValue("Leaf"));
    DoorHingeRecord hinge;
    hinge.PartName = NameValue("Leaf");
    hinge.Angle = 90.0f;
    hinge.OpenTime = 1.0f;
    // Opening: half the angle in the first fifth; the second angle peaks halfway.
    hinge.OpeningCurve = DynamicArray<float>{0.0f, 0.0f, 0.2f, 0.5f, 1.0f, 1.0f};
    hinge.SecondaryCurve = DynamicArray<float>{0.0f, 0.0f, 0.5f, 1.0f, 1.0f, 0.0f};
    door.HingesA.Add(hinge);
    door.State = 1;
  };
  auto* door = w.test.SpawnAt<HingedDoorActor>(Vector3{5000.0f, 0.0f, 100.0f}, Rotation(), params);
  door->SetTickEnabled(false);
  // Two steps reach 0.2 of the opening time, where the curve gives 0.5, so the yaw is half of 90
  // with a negative sign. The expected pitch is the whole factor, which fits the second curve
  // being read at the opened share of 0.5, where it peaks, and not at time 0.2, where it would
  // give 0.4.
  door->Tick(0.1f);
  door->Tick(0.1f);
  PlacedComponent* leaf = door->HingesA[0].Part.Get();
  ASSERT_NE(leaf, nullptr);
  EXPECT_NEAR(leaf->GetRelativeRotation().yaw, -45.0f, 0.5f);
  EXPECT_NEAR(leaf->GetRelativeRotation().pitch, HingedDoorActor::kSecondaryFactor, 0.1f);
}

TEST_F(StationsTest, ActiveComponentsListOnceAndEnabledInputHearsItsTwoActions) {
  auto* holdable = Spawn<HoldableActor>(Vector3{500.0f, 0.0f, 50.0f});
  ActorStateComponent* component = holdable->GetStateComponent();
  component->SetComponentActive(true);
  component->SetComponentActive(true);
  int32_t listed = 0;
  // The list is searched for this component alone, since other entries may stand in it. Activating
  // twice must leave one entry, and a single deactivation must then remove it completely.
  for (const WeakObjectPtr<ObjectBase>& each : w.control->ReadyEntryList) listed += each.Get() == component ? 1 : 0;
  EXPECT_EQ(listed, 1);
  EXPECT_TRUE(component->Active);
  component->SetComponentActive(false);
  for (const WeakObjectPtr<ObjectBase>& each : w.control->ReadyEntryList) EXPECT_NE(each.Get(), component);

  component->SetComponentInputEnabled(true);
  EXPECT_FALSE(component->InputPart) << "input not allowed";
  // Allowing input does not create anything by itself; the enable call has to be made again. The
  // refused call above left no input part behind.
  component->InputAllowed = true;
  component->SetComponentInputEnabled(true);
  InputComponent* input = component->InputPart.Get();
  ASSERT_NE(input, nullptr);
  bool onStack = false;
  for (InputComponent* each : w.control->GetInputStack()) onStack = onStack || each == input;
  EXPECT_TRUE(onStack);
  component->SetComponentInputEnabled(true);
  EXPECT_EQ(component->InputPart.Get(), input) << "made once";
  // Disabling both drops the component's input part and takes it off the control's stack. The old
  // pointer serves only for comparison from here on.
  component->SetComponentInputEnabled(false);
  EXPECT_FALSE(component->InputPart);
  for (InputComponent* each : w.control->GetInputStack()) EXPECT_NE(each, input);
}

TEST_F(StationsTest, TheLabelWidgetShowsTheTextAnImageAndItsMarkerAndFadesWithTheSelection) {
  ClassRecord* labelClass = LoadDataClass(u"/Data/ui/ActorLabel.ActorLabel");
  ASSERT_NE(labelClass, nullptr);
  ActorSpawnParameters params;
  // The widget class is set during the spawn because the label widget is expected to exist as soon
  // as SpawnAt returns.
  params.prepare = [labelClass](Actor& actor) {
    static_cast<HoldableActor&>(actor).GetStateComponent()->LabelWidgetClass = labelClass;
  };
  auto* holdable = w.test.SpawnAt<HoldableActor>(Vector3{500.0f, 0.0f, 50.0f}, Rotation(), params);
  ActorStateComponent* component = holdable->GetStateComponent();
  auto* label = CastObject<ActorLabelWidget>(component->LabelWidget.Get());
  ASSERT_NE(label, nullptr);
  component->SetComponentLabelText(DisplayText(WideText(u"Lift")));
  auto* text = CastObject<TextWidget>(label->FindChildByName(NameValue(ActorLabelWidget::kTextChild)));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Text.GetText(), WideText(u"Lift"));
  // The changed mark is already down, so the new text has reached the text child without waiting
  // for a tick.
  EXPECT_FALSE(label->TextChanged);

  CodedImageWidget* marker = label->GetMarker();
  ASSERT_NE(marker, nullptr);
  component->SetLabelMarker(true);
  EXPECT_TRUE(marker->KeyShown);
  component->SetLabelMarker(false);
  EXPECT_FALSE(marker->KeyShown);

  // Deselected, the label fades out and its visibility mode goes off at the end; selected
  // again while shown, it is back at once.
  WorldWidgetPart* part = component->LabelPart.Get();
  ASSERT_NE(part, nullptr);
  // Selected is set directly so that the next call is a real change from selected to deselected,
  // which starts the fade.
  component->Selected = true;
  component->SetComponentSelected(false);
  // The value passed is the opacity still left. At 0.5 the visibility mode stays on, and only at 0
  // does it go off.
  component->ApplyLabelFade(0.5f);
  EXPECT_TRUE(part->GetFlagModeA(1));
  component->ApplyLabelFade(0.0f);
  EXPECT_FALSE(part->GetFlagModeA(1));
  EXPECT_FLOAT_EQ(label->GetRenderOpacity(), 0.0f);
  // The part is made visible by hand to get a label that is still shown, the case in which
  // selecting brings full opacity back without a fade.
  part->SetHiddenInGame(false);
  component->SetComponentSelected(true);
  EXPECT_TRUE(part->GetFlagModeA(1));
  EXPECT_FLOAT_EQ(label->GetRenderOpacity(), 1.0f);

  // An object's image takes the place of the text and the frame.
  component->AttachToLabelWidget(nullptr);
  // Attaching no image hides the label, and attaching a texture shows it again.
  EXPECT_FALSE(label->Shown);
  auto* image = CreateObject<TextureAsset>(GetTemporaryPackage());
  component->AttachToLabelWidget(image);
  EXPECT_TRUE(label->Shown);
  auto* imageChild = CastObject<ImageWidget>(label->FindChildByName(NameValue(ActorLabelWidget::kImageChild)));
  ASSERT_NE(imageChild, nullptr);
  EXPECT_EQ(imageChild->Texture.Get(), image);
  EXPECT_EQ(imageChild->Visibility, WidgetVisibility_Shown);
  // The text and frame children can no longer be found by name, so they have been taken out of the
  // widget and not just hidden. The text pointer fetched earlier must not be used after this.
  EXPECT_EQ(label->FindChildByName(NameValue(ActorLabelWidget::kTextChild)), nullptr);
  EXPECT_EQ(label->FindChildByName(NameValue(ActorLabelWidget::kFrameChild)), nullptr);
}

}  // namespace
