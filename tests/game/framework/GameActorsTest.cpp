// The game actor bases, the state component and the holding component in a world with a local
// player's character.
#include <gtest/gtest.h>

#include "tests/support/PhysicsTestLevel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/central/LocalPlayerControl.h"
#include "game/central/ProgressCatalog.h"
#include "game/central/WorldHub.h"
#include "game/framework/ActorLabelWidget.h"
#include "runtime/render/TextureAsset.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/PlayerCharacterPlain.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/framework/ActorStateComponent.h"
#include "game/framework/GameActorBase.h"
#include "game/framework/HeldObjectComponent.h"
#include "game/framework/HoldableActor.h"
#include "game/characters/ActionRecord.h"
#include "game/library/LabelledGameActor.h"
#include "game/framework/ModePortal.h"
#include "game/framework/RunStation.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "game/characters/CharacterAnimationLogic.h"
#include "runtime/world/SkeletalMeshAsset.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/reflect/Describe.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/KeyedProgressEntry.h"
#include "runtime/world/ActorControlHooks.h"
#include "runtime/world/HitResult.h"
#include "runtime/world/SphereComponent.h"
#include "runtime/world/WorldQueries.h"
#include "tests/game/framework/LoggingHoldable.h"
#include "tests/support/LocalControlWorld.h"

namespace {

// A game actor that counts how often its activation finished.
class CountingActor : public GameActorBase {
  GW_CLASS(CountingActor, GameActorBase)

 public:
  // Raised by the override below, which a test reads to tell whether and how often
  // ActivateWithDelay got as far as the end of an activation.
  int finished = 0;
  void FinishActivation() override { ++finished; }
  // Runs the handler binding again on an actor that has already begun play, so that a test can see
  // what a repeat does to the handler lists and the label.
  void BindAgain() { BindComponentHandlers(); }
};

// Answers a state component's use test with a fixed byte and counts the questions; also hears
// a station's event.
class UseTestAnswer : public ObjectBase {
  GW_CLASS(UseTestAnswer, ObjectBase)

 public:
  // Returned as it stands; the caller on the component's side reads its bits, so a test sets this
  // before it asks CanBeUsedBy.
  uint8_t answer = 0;
  int asked = 0;
  // The users in the order of the calls. Nothing is filtered, so a doubled broadcast shows as a
  // second entry.
  std::vector<ObjectBase*> heard;
  // The count goes up whatever the answer is, which lets a test prove that the question was not
  // asked at all.
  uint8_t Answer(ObjectBase*) {
    ++asked;
    return answer;
  }
  void Heard(ObjectBase* user) { heard.push_back(user); }
};

}  // namespace

// No member is described, since no test looks up one of this class by name; the cast to void keeps
// the unused parameter from raising a warning.
GW_DESCRIBE_CLASS(CountingActor, d) { (void)d; }
GW_DESCRIBE_CLASS(UseTestAnswer, d) {
  d.Function("Answer", &UseTestAnswer::Answer, {"Character"}).Function("Heard", &UseTestAnswer::Heard, {"User"});
}

namespace {

// gtest builds a new fixture for each test, so the world, the control and the player start afresh
// and no test has to put their state back.
struct GameActorsTest : testing::Test {
  LocalControlWorld w;
  PlayerCharacterPlain* player = nullptr;

  // The call log is reached through a free function and so outlives a fixture; it is emptied here
  // to keep entries of an earlier test out. The player is spawned and possessed before the world
  // begins play, so that play starts with the control already driving its character.
  GameActorsTest() {
    HoldableCallLog().clear();
    player = w.test.SpawnAt<PlayerCharacterPlain>(Vector3{0.0f, 0.0f, 100.0f});
    w.control->Possess(player);
    w.BeginPlay();
  }
  World& world() { return w.test.world(); }
  // The character keeps its holder under a wider type. The cast gives null for another kind of
  // object, and most callers here use the result without a check.
  HeldObjectComponent* Holder() { return CastObject<HeldObjectComponent>(player->HeldObjects); }
  template <class T>
  T* Spawn(const Vector3& at) {
    return w.test.SpawnAt<T>(at);
  }
  // Spawns well away from the player at the origin, about 707 units in the plane, so that a test
  // decides by its own calls when the two meet. The tag is the name the actor has in the call log,
  // as in "release b".
  LoggingHoldable* Holdable(const char* tag) {
    auto* actor = Spawn<LoggingHoldable>(Vector3{500.0f, 500.0f, 100.0f});
    actor->tag = tag;
    return actor;
  }
  // The component ready to be used by the player: overlapped, and usable this frame.
  void MakeUsable(ActorStateComponent* component) {
    // The overlap makes the player the component's user, but it does not make the component
    // usable: the state byte has to be set as well. The nearby list test relies on the same
    // difference.
    component->HandleOverlapStart(component, player, nullptr);
    component->UsableState = true;
  }
};

// Four ticks of 0.5 s make two seconds. A delay of 0 finishes inside the call, 1.5 finishes during
// the ticks, and a negative delay such as -1 starts an activation that does not finish by itself.
TEST_F(GameActorsTest, TheActivationDelayDecidesWhenTheActivationFinishes) {
  struct Case {
    float delay;
    int atOnce;
    int afterTwoSeconds;
  };
  for (const Case c : {Case{0.0f, 1, 1}, Case{-1.0f, 0, 0}, Case{1.5f, 0, 1}}) {
    SCOPED_TRACE(c.delay);
    auto* actor = Spawn<CountingActor>(Vector3{});
    actor->ActivationDelay = c.delay;
    actor->ActivateWithDelay(player);
    EXPECT_EQ(actor->finished, c.atOnce);
    w.test.Tick(0.5f, 4);
    EXPECT_EQ(actor->finished, c.afterTwoSeconds);
  }
  // The timer of an actor that is gone never runs.
  auto* gone = Spawn<CountingActor>(Vector3{});
  // One second is shorter than the two seconds ticked below, so the timer would come due if it
  // outlived its actor.
  gone->ActivationDelay = 1.0f;
  gone->ActivateWithDelay(player);
  // Taken before the actor is destroyed, because the raw pointer, and with it the count, must not
  // be read afterwards.
  const WeakObjectPtr<CountingActor> weak(gone);
  gone->Destroy();
  w.test.Tick(0.5f, 4);
  EXPECT_FALSE(weak);
}

// The actor has bound its handlers once at its own start of play, so BindAgain is the second
// binding. A count of 1 in each list shows that the repeat adds nothing; with two entries, one use
// would finish the activation twice.
TEST_F(GameActorsTest, TheStartOfPlayBindsEachHandlerOnceAndHandsOverTheLabel) {
  auto* actor = Spawn<CountingActor>(Vector3{});
  ActorStateComponent* component = actor->GetStateComponent();
  // A copy, to compare with after the binding, as the same field may be overwritten by it.
  const DisplayText before = component->ComponentLabelText;
  actor->BindAgain();
  EXPECT_EQ(component->ComponentActivatedHandlers.Num(), 1);
  EXPECT_EQ(component->ComponentReleasedHandlers.Num(), 1);
  EXPECT_EQ(component->ComponentLabelText, before) << "an empty label text leaves the component's";
  actor->LabelText = DisplayText(WideText(u"Open"));
  actor->BindAgain();
  EXPECT_EQ(component->ComponentLabelText.GetText(), WideText(u"Open"));
}

// The scales are 2, 0.5 and 1, so the smallest, 0.5, times the reach of 100 gives 50. The
// character stands at the actor's height and moves along x alone, which makes x the distance: 49
// is inside and 51 is outside.
TEST_F(GameActorsTest, ReachIsTheSmallestScaleTimesReachB) {
  auto* actor = Spawn<CountingActor>(Vector3{0.0f, 0.0f, 100.0f});
  ActorStateComponent* component = actor->GetStateComponent();
  component->SetReach(100.0f, 100.0f);
  component->SetWorldScale(Vector3{2.0f, 0.5f, 1.0f});
  // IsInReach takes no argument and measures to the component's owner, so the owner has to be set
  // first.
  component->SetComponentOwner(player);
  for (const auto& [x, inReach] : {std::pair{49.0f, true}, std::pair{51.0f, false}}) {
    player->SetLocation(Vector3{x, 0.0f, 100.0f});
    EXPECT_EQ(component->IsInReach(), inReach) << x;
  }
}

// Follows the order of the checks: no user is refused, a user of a listed class is accepted, and
// then the bound script function decides. The stub's counter shows where the walk stopped.
TEST_F(GameActorsTest, CanBeUsedByWalksTheUserClassesBeforeTheScriptTest) {
  auto* actor = Spawn<CountingActor>(Vector3{});
  ActorStateComponent* component = actor->GetStateComponent();
  auto* answer = CreateObject<UseTestAnswer>(GetTemporaryPackage());
  // The delegate is an object together with a function name, resolved through the class
  // description above.
  component->UsableTest.object.Set(answer);
  component->UsableTest.functionName = NameValue("Answer");

  EXPECT_FALSE(component->CanBeUsedBy(nullptr));
  // A subclass of a listed class is accepted without asking the script test.
  component->UserClasses.Add(GameCharacter::StaticClass());
  // The list holds GameCharacter while the player is a PlayerCharacterPlain, so an exact
  // comparison of classes would fail here.
  EXPECT_TRUE(component->CanBeUsedBy(player));
  EXPECT_EQ(answer->asked, 0);
  // With the class still listed the player would be accepted before the script test, and the
  // answers below would not be looked at.
  component->UserClasses.Empty();

  struct Case {
    uint8_t answer;  // bit 0 handled, bit 1 value
    bool expected;
  };
  // The result follows bit 1 in all four rows, whether bit 0 is set or not: 0b10 and 0b11 accept,
  // 0b01 and 0b00 refuse.
  for (const Case c : {Case{0b10, true}, Case{0b01, false}, Case{0b11, true}, Case{0b00, false}}) {
    answer->answer = c.answer;
    EXPECT_EQ(component->CanBeUsedBy(player), c.expected) << int(c.answer);
  }
  // A disabled character only where the component is usable by the disabled.
  component->UsableTest = ScriptDelegate{};
  // The script test was unbound just before, since the stub's last answer, 0b00, would refuse the
  // player by itself and hide the effect of the disabled state.
  player->IsDisabled = true;
  component->ForcedUsable = false;
  EXPECT_FALSE(component->CanBeUsedBy(player));
  component->ForcedUsable = true;
  EXPECT_TRUE(component->CanBeUsedBy(player));
  player->IsDisabled = false;
}

// The three actors share one spot, so distance and direction cannot tell them apart and the order
// in which they entered the list decides.
TEST_F(GameActorsTest, TheNearbyListIsKeptOnceAndTheBestEntryIsTheLaterOnATie) {
  auto* first = Spawn<CountingActor>(Vector3{300.0f, 0.0f, 100.0f});
  auto* second = Spawn<CountingActor>(Vector3{300.0f, 0.0f, 100.0f});
  auto* third = Spawn<CountingActor>(Vector3{300.0f, 0.0f, 100.0f});
  for (CountingActor* a : {first, second, third}) a->GetStateComponent()->HandleOverlapStart(nullptr, player, nullptr);
  // A second overlap of a component already listed; the count stays at 3 instead of rising to 4.
  first->GetStateComponent()->HandleOverlapStart(nullptr, player, nullptr);
  EXPECT_EQ(w.control->ReadyEntryList.Num(), 3);
  third->Destroy();
  EXPECT_EQ(w.control->ReadyEntryList.Num(), 2) << "a component leaves the list at its end of play";
  // An empty weak pointer stands for an entry whose object has gone. It raises the count to 3, and
  // the search below brings it back to 2.
  w.control->ReadyEntryList.Add(WeakObjectPtr<ObjectBase>());
  player->SetRotation(Rotation{});
  EXPECT_EQ(first->GetStateComponent()->FindBestNearby(), second->GetStateComponent());
  EXPECT_EQ(w.control->ReadyEntryList.Num(), 2) << "a dead entry leaves the list during the search";
  EXPECT_EQ(w.control->FirstReadyEntry(), nullptr) << "none is usable yet";
  // The first actor's component stays unusable and stands earlier in the list, so the control has
  // to pass over it to reach this one.
  second->GetStateComponent()->UsableState = true;
  EXPECT_EQ(w.control->FirstReadyEntry(), second->GetStateComponent()) << "the control asks the state byte by name";
}

// Activate reaches the actor through the component's handlers, and the finished count shows each
// broadcast that got through. No tick is needed, as the actor's default delay lets the activation
// finish at once.
TEST_F(GameActorsTest, ActivateBroadcastsOnceUntilReleased) {
  auto* actor = Spawn<CountingActor>(Vector3{});
  ActorStateComponent* component = actor->GetStateComponent();
  // A release with no activation before it must not count as a use, nor disturb the activation
  // that follows.
  component->Release();
  EXPECT_EQ(actor->finished, 0);
  MakeUsable(component);
  component->Activate();
  // Ignored, because the component is still active from the line before. The count stays at 1
  // until Release opens it for another use.
  component->Activate();
  EXPECT_EQ(actor->finished, 1);
  // A use also puts a two second contact cooldown on the character that made it.
  EXPECT_FLOAT_EQ(player->ContactCooldown, 2.0f);
  component->Release();
  component->Activate();
  EXPECT_EQ(actor->finished, 2);
}

// The whole path from the component's Activate to the actor's own reaction: the portal raises its
// flag, and the station broadcasts its event with the character as the user.
TEST_F(GameActorsTest, ACharactersUseOfAPortalOrAStationReachesIt) {
  auto* portal = Spawn<ModePortal>(Vector3{});
  MakeUsable(portal->GetStateComponent());
  portal->GetStateComponent()->Activate();
  EXPECT_EQ(portal->UsedFlag, 1);

  auto* station = Spawn<RunStation>(Vector3{});
  auto* listener = CreateObject<UseTestAnswer>(GetTemporaryPackage());
  AddUniqueDynamicBinding(station->StationEvent, listener, NameValue("Heard"));
  MakeUsable(station->GetStateComponent());
  station->GetStateComponent()->Activate();
  // An assert rather than an expect, since the next line reads the first element and would run
  // past the end of an empty vector.
  ASSERT_EQ(listener->heard.size(), 1u);
  EXPECT_EQ(listener->heard[0], player);
}

// The queue holds one actor. The second actor is taken if the held one is ready to go or if the
// take is not staged; a staged take against an actor that is not ready is refused, and the first
// stays where it was.
TEST_F(GameActorsTest, ATakeWithAFullQueueReleasesOnlyAReadyHeldActor) {
  struct Case {
    const char* name;
    bool heldReady;
    bool staged;
    bool taken;
  };
  for (const Case c : {Case{"ready held, staged", true, true, true}, Case{"not ready, staged", false, true, false},
                       Case{"not ready, unstaged", false, false, true}}) {
    SCOPED_TRACE(c.name);
    HeldObjectComponent* holder = Holder();
    // The holder is the same in every round, so the actor left by the last case has to go before
    // the next one is set up.
    holder->ResetQueue(true);
    LoggingHoldable* first = Holdable("first");
    holder->Take(first, false);
    holder->ShowStepMessages();  // the take's sequence ends
    ASSERT_EQ(holder->Held.Get(), first);
    // Set after the take has ended, so that the case and not the take's sequence decides whether
    // the held actor is ready.
    first->Droppable = c.heldReady;
    LoggingHoldable* second = Holdable("second");
    holder->Take(second, c.staged);
    EXPECT_EQ(holder->Queue.Num(), 1);
    EXPECT_EQ(holder->Queue[0].Get(), c.taken ? second : first);
    // Release sets an actor in flight, so this flag tells a released first actor from one that is
    // still held.
    EXPECT_EQ(first->InFlight, c.taken) << "the first is released only when the second is taken";
  }
}

// With a limit of 2 and two takes, b is in the hand and a waits. Releasing goes through the hand:
// b leaves first, then a is equipped just to be unequipped and released in its turn, so both get
// the full series of calls.
TEST_F(GameActorsTest, ReleaseAllEquipsAndReleasesEachQueuedActorInTurn) {
  HeldObjectComponent* holder = Holder();
  holder->QueueLimit = 2;
  LoggingHoldable* a = Holdable("a");
  LoggingHoldable* b = Holdable("b");
  holder->Take(a, false);
  holder->ShowStepMessages();
  holder->Take(b, false);  // into the hand: b is held, a waits first in the queue
  holder->ShowStepMessages();
  ASSERT_EQ(holder->Queue.Num(), 2);
  ASSERT_EQ(holder->Held.Get(), b);
  // The takes have logged calls of their own, which would stand before the five expected here.
  HoldableCallLog().clear();
  holder->ReleaseAll();
  EXPECT_EQ(HoldableCallLog(), (std::vector<std::string>{"unequip b", "release b", "equip a", "unequip a", "release a"}));
  EXPECT_EQ(holder->Queue.Num(), 0);
  EXPECT_FALSE(holder->Held);
}

// Step 2 of the throw is the launch. It moves LaunchVelocity over to the root part and then clears
// it, so that a later throw does not fly off with the old velocity. The actor has no holder here.
TEST_F(GameActorsTest, AThrowUsesTheLaunchVelocityExactlyOnce) {
  HoldableActor* actor = Holdable("thrown");
  actor->LaunchVelocity = Vector3{100.0f, 0.0f, 300.0f};
  actor->SetThrowStep(2);
  const Vector3 velocity = actor->RootPart->GetLinearVelocity();
  EXPECT_EQ(velocity.x, 100.0f);
  EXPECT_EQ(velocity.z, 300.0f);
  EXPECT_EQ(actor->LaunchVelocity.x, 0.0f);
  EXPECT_EQ(actor->LaunchVelocity.z, 0.0f);
  EXPECT_TRUE(actor->InFlight);
}

TEST_F(GameActorsTest, AnAimedThrowFromBehindAWallStartsBeforeItAndFliesAtTheThrowSpeed) {
  // The holder's hand at the character, the actor 300 ahead and a wall across the way between.
  auto* actor = Spawn<LoggingHoldable>(Vector3{300.0f, 0.0f, 100.0f});
  // Makes the player the thrower without a take, so that the launch finds the character and its
  // holder's ThrowScale.
  actor->GetStateComponent()->SetComponentOwner(player);
  auto* wall = w.test.Spawn<TestBoxActor>(Transform(Vector3{150.0f, 0.0f, 100.0f}));
  // The extent is measured from the centre, so the wall reaches from x 140 to 160, and its near
  // face as seen from the player is at 140.
  wall->box->SetBoxExtent(Vector3{10.0f, 200.0f, 200.0f});
  wall->box->SetCollisionProfileName(NameValue("BlockAll"));
  Holder()->ThrowScale = 2.0f;
  actor->SetThrowStep(2);
  // The actor started at x 300, beyond the wall. It is brought back to the player's side, 5 units
  // short of the near face at 140, so that it cannot be thrown from the far side.
  EXPECT_NEAR(actor->GetLocation().x, 140.0f - 5.0f, 1.0f) << "placed before the wall's near face";
  // With the scale at 2 the result of 2400 means a throw speed of 1200 at scale 1.
  EXPECT_NEAR(actor->RootPart->GetLinearVelocity().x, 2400.0f, 1.0f) << "the throw speed times the scale";
  // The scale holds for a single throw and goes back to 1 afterwards.
  EXPECT_FLOAT_EQ(Holder()->ThrowScale, 1.0f);
  EXPECT_EQ(actor->RootPart->collisionProfile, NameValue("BlockAllDynamic")) << "a flying actor blocks";
}

// ResetQueue with true empties the queue and leaves it empty; with false it fills it again from
// StartClasses.
TEST_F(GameActorsTest, AResetQueueLeavesNoHeldActorBehindAndRefillsUpToTheLimit) {
  HeldObjectComponent* holder = Holder();
  LoggingHoldable* held = Holdable("held");
  holder->Take(held, false);
  ASSERT_EQ(holder->Held.Get(), held);
  holder->ResetQueue(true);
  EXPECT_FALSE(holder->Held) << "the removed actor is not held";
  // With an empty hand the call has to return quietly. It would crash here if the holder still
  // followed a pointer to the removed actor.
  holder->UseHeld();  // nothing to call
  // The first class is skipped as it is no holdable, the second fills the one place in the queue,
  // and the third finds no room.
  holder->StartClasses = {CountingActor::StaticClass(), LoggingHoldable::StaticClass(), LoggingHoldable::StaticClass()};
  holder->ResetQueue(false);
  ASSERT_EQ(holder->Queue.Num(), 1) << "a class that is no holdable spawns nothing; the limit stops the rest";
  EXPECT_TRUE(CastObject<LoggingHoldable>(holder->Queue[0].Get()));
}

// The catalogue gives a state component its icon (shown on its label in place of the text) and
// its label's class; an entry of another kind gives nothing and leaves the class set before.
TEST_F(GameActorsTest, AStateComponentTakesItsIconAndLabelClassFromTheCatalogue) {
  // The catalogue and its entries have to be in place before the actor is spawned, because the
  // component reads them while it starts.
  w.hub->CreateProgressCatalog();
  ProgressCatalog* catalogue = GetProgressCatalog();
  ASSERT_NE(catalogue, nullptr);
  catalogue->IconMap.Add(NameValue("StateIcon"), LazyObjectReference(WideText(u"/Data/textures/IconAtlas.IconAtlas")));
  // This path names a widget and not a texture. The second half of the test points a component at
  // this key to show that the icon then stays empty.
  catalogue->IconMap.Add(NameValue("NotAnIcon"), LazyObjectReference(WideText(u"/Data/ui/ActorLabel.ActorLabel")));
  catalogue->WidgetClassMap.Add(NameValue("ActorLabel"), LazyClassReference(WideText(u"/Data/ui/ActorLabel.ActorLabel")));
  auto* actor = Spawn<TierOnePlain>(Vector3{0.0f, 2000.0f, 100.0f});
  ActorStateComponent* component = actor->GetStateComponent();
  EXPECT_TRUE(CastObject<TextureAsset>(component->ComponentIcon.Get()));
  ASSERT_NE(component->LabelWidgetClass, nullptr);
  EXPECT_TRUE(ClassDerivesFrom(component->LabelWidgetClass, ActorLabelWidget::StaticClass()));
  auto* label = CastObject<ActorLabelWidget>(component->LabelWidget.Get());
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->Shown) << "the icon is on the label";

  *catalogue->WidgetClassMap.Find(NameValue("ActorLabel")) = LazyClassReference(WideText(u"World"));
  ActorSpawnParameters params;
  // Runs before the component looks itself up, which makes it the place to change the name that
  // the lookup goes by. Set after SpawnAt, the name would come too late.
  params.prepare = [](Actor& a) {
    ActorStateComponent* state = static_cast<TierOnePlain&>(a).GetStateComponent();
    state->ComponentName = NameValue("NotAnIcon");
    state->LabelWidgetClass = ActorLabelWidget::StaticClass();
  };
  auto* other = w.test.SpawnAt<TierOnePlain>(Vector3{0.0f, 2400.0f, 100.0f}, Rotation(), params);
  ASSERT_NE(other, nullptr);
  EXPECT_FALSE(other->GetStateComponent()->ComponentIcon);
  // The catalogue's entry now names a class that is no label widget, so the class set in prepare
  // has to survive the lookup.
  EXPECT_EQ(other->GetStateComponent()->LabelWidgetClass, ActorLabelWidget::StaticClass());
}

// Activate leads to a staged take: the holder notes the actor as its pending target at step 1 and
// clears the actor's flag, and the character walks up to it. The actor comes into the hand at step
// 3, when the walk has ended during one second of ticks.
TEST_F(GameActorsTest, UsingAHoldableTakesItIntoTheHand) {
  HoldableActor* actor = Holdable("used");
  actor->GetStateComponent()->SetComponentOwner(player);
  MakeUsable(actor->GetStateComponent());
  actor->GetStateComponent()->Activate();
  HeldObjectComponent* holder = Holder();
  EXPECT_EQ(holder->PickUpStep, 1);
  EXPECT_TRUE(holder->HasPendingTarget);
  EXPECT_FALSE(actor->GetStateComponent()->FlagState);
  w.test.Tick(0.1f, 10);  // the walk-up ends
  EXPECT_EQ(holder->Held.Get(), actor);
  EXPECT_EQ(holder->PickUpStep, 3);
  EXPECT_FALSE(holder->HasPendingTarget);
  EXPECT_TRUE(actor->Droppable);
  EXPECT_TRUE(holder->CanUseHeld());
}

// Separates the two ways in which a staged take moves from step 1 to step 3: the walk-up of a
// character that the active player drives, and the holder's own tick for a character that cannot
// be expected to walk up.
TEST_F(GameActorsTest, TheHolderCompletesAStagedTakeOnlyForACharacterALocalControlHasTakenButDoesNotDrive) {
  auto* other = Spawn<PlayerCharacterPlain>(Vector3{-800.0f, 0.0f, 100.0f});
  auto* holder = CastObject<HeldObjectComponent>(other->HeldObjects);
  ASSERT_NE(holder, nullptr);
  LoggingHoldable* actor = Holdable("staged");
  // True stages the take, so it waits at step 1 with the hand still empty.
  holder->Take(actor, true);
  ASSERT_EQ(holder->PickUpStep, 1);
  holder->TickComponent(0.1f);
  EXPECT_EQ(holder->PickUpStep, 1) << "never taken over by a local control";
  other->IsLocallyControlled = true;  // taken over, not driven by the active player
  holder->TickComponent(0.1f);
  EXPECT_EQ(holder->PickUpStep, 3);
  EXPECT_EQ(holder->Held.Get(), actor);

  // The player's own character takes its actor through the walk-up, not the tick.
  Holder()->Take(Holdable("walk"), true);
  ASSERT_EQ(Holder()->PickUpStep, 1);
  Holder()->TickComponent(0.1f);
  EXPECT_EQ(Holder()->PickUpStep, 1);

  // A main character that the active player drives completes the take at once while it is busy
  // using another actor.
  auto* main = Spawn<PlayerCharacterMain>(Vector3{-800.0f, 400.0f, 100.0f});
  // Possessing the main character makes it the one the active player drives; the flag on the next
  // line alone would leave it in the same state as the character tested first.
  w.control->Possess(main);
  main->IsLocallyControlled = true;
  auto* mainHolder = CastObject<HeldObjectComponent>(main->HeldObjects);
  ASSERT_NE(mainHolder, nullptr);
  mainHolder->Take(Holdable("busy"), true);
  mainHolder->TickComponent(0.1f);
  EXPECT_EQ(mainHolder->PickUpStep, 1) << "free: it walks up itself";
  // A used actor is what marks the character as busy. It cannot walk up to the pending one
  // meanwhile, so the tick completes the take.
  main->UsedActor = Holdable("used");
  mainHolder->TickComponent(0.1f);
  EXPECT_EQ(mainHolder->PickUpStep, 3) << "busy";
}

// Goes through the three cases in order: a contact while held, a contact with the player's own
// character after the release, and a contact with another actor, which ends the flight.
TEST_F(GameActorsTest, AContactEndsAFlightOnlyWhenTheActorIsFreeAndTheOtherIsNotThePlayer) {
  HeldObjectComponent* holder = Holder();
  LoggingHoldable* actor = Holdable("flying");
  auto* other = Spawn<CountingActor>(Vector3{900.0f, 0.0f, 100.0f});
  holder->Take(actor, false);
  holder->ShowStepMessages();
  // Forced by hand, since a held actor is not in flight. It shows that being held is enough to
  // make a contact do nothing.
  actor->InFlight = true;
  actor->OnHoldableContact(nullptr, other, nullptr, Vector3{}, HitResult{});
  EXPECT_TRUE(actor->InFlight) << "held: nothing";
  // A held actor's flag is refreshed to clear although its holder may use it.
  ActorStateComponent* component = actor->GetStateComponent();
  component->SetComponentFlagBits(true);
  EXPECT_TRUE(component->renderMarkedA && component->renderMarkedB) << "the render marking follows the flag";
  component->RefreshComponentFlag();
  EXPECT_FALSE(component->FlagState);
  EXPECT_FALSE(component->renderMarkedA || component->renderMarkedB);

  holder->ReleaseCurrent(true, true);
  // The release put the actor in flight by itself; without that the contacts below would prove
  // nothing.
  ASSERT_TRUE(actor->InFlight);
  actor->OnHoldableContact(nullptr, player, nullptr, Vector3{}, HitResult{});
  EXPECT_TRUE(actor->InFlight) << "the player's own character changes nothing";
  actor->OnHoldableContact(nullptr, other, nullptr, Vector3{}, HitResult{});
  EXPECT_FALSE(actor->InFlight);
  // The end of the flight starts a countdown of two seconds, which the landing test further on
  // runs to its end.
  EXPECT_FLOAT_EQ(actor->ContactDelay, 2.0f);
}

// The limit of 2 lets the first actor stay in the queue when the second is taken. Releasing the
// second brings the first back into the hand, and its visibility has to follow in both directions.
TEST_F(GameActorsTest, AQueuedActorWaitsUnseenAndShowsAgainWhenItComesBackIntoTheHand) {
  HeldObjectComponent* holder = Holder();
  holder->QueueLimit = 2;
  LoggingHoldable* first = Holdable("first");
  LoggingHoldable* second = Holdable("second");
  holder->Take(first, false);
  holder->ShowStepMessages();
  EXPECT_FALSE(first->GetRootComponent()->IsHiddenInGame());
  holder->Take(second, false);
  holder->ShowStepMessages();
  ASSERT_EQ(holder->Held.Get(), second);
  EXPECT_TRUE(first->GetRootComponent()->IsHiddenInGame()) << "waiting in the queue";
  EXPECT_FALSE(second->GetRootComponent()->IsHiddenInGame());
  holder->ReleaseCurrent(true, true);
  ASSERT_EQ(holder->Held.Get(), first);
  EXPECT_FALSE(first->GetRootComponent()->IsHiddenInGame()) << "back in the hand";
  EXPECT_FALSE(second->GetRootComponent()->IsHiddenInGame()) << "released, not hidden";
  // An empty hand ends the player character's hurt loop; a hand that only changes keeps it.
  player->HurtLoop.hurtLoopActive = 1;
  // The hand passes from the first actor straight to the second and is not empty in between, so
  // the loop goes on.
  holder->SetHeld(second);
  EXPECT_EQ(player->HurtLoop.hurtLoopActive, 1);
  holder->SetHeld(nullptr);
  EXPECT_EQ(player->HurtLoop.hurtLoopActive, 0);
}

TEST_F(GameActorsTest, TheHoldersCharacterHearsTheNoticeOfEachStep) {
  // The notices go to the animation logic of the character's mesh, which exists once the mesh has
  // an asset that names a logic class. Without this setup there would be nobody to hear them.
  auto* asset = CreateObject<SkeletalMeshAsset>(GetTemporaryPackage());
  asset->animationLogicClass = NameValue("CharacterAnimationLogic");
  player->GetMesh()->SetMesh(asset);
  CharacterAnimationLogic* logic = GetAnimationLogic(player);
  ASSERT_NE(logic, nullptr);
  ScriptEventLog& events = GetScriptEventLog(logic);
  // Counts the named event in the whole log, so the expected numbers below are running totals and
  // not the notices of a single step.
  const auto heard = [&] {
    size_t count = 0;
    for (const ScriptEventRecord& e : events.Entries())
      if (e.eventName == CharacterAnimationLogic::RaiseAnimationLogicNamedEvent.Name()) ++count;
    return count;
  };
  HeldObjectComponent* holder = Holder();
  LoggingHoldable* actor = Holdable("noticed");
  // Drops what was logged during the setup, so that the count starts from zero.
  events.Clear();
  holder->Take(actor, false);  // step 2: into the hand
  EXPECT_EQ(heard(), 1u);
  actor->SetUseStep(1);
  actor->SetUseStep(2);
  // The total goes from 1 to 2 over two calls, so the first step of a use sends no notice.
  EXPECT_EQ(heard(), 2u) << "the use's second step";
  actor->SetUseStep(3);
  // Neither the use's third step nor the end of its sequence adds a notice, as the total is 3 only
  // after the throw's first step below.
  holder->ShowStepMessages();
  actor->SetThrowStep(1);
  EXPECT_EQ(heard(), 3u);
  actor->SetThrowStep(3);
  EXPECT_EQ(heard(), 4u);
  holder->ReleaseCurrent(true, true);
  EXPECT_EQ(heard(), 5u) << "the release";
}

TEST_F(GameActorsTest, ALandedHoldableMarksItselfAgainWhenItsCountdownEndsUnlessItsFlagIsClear) {
  auto* other = Spawn<CountingActor>(Vector3{900.0f, 0.0f, 100.0f});
  for (const bool remarks : {true, false}) {
    SCOPED_TRACE(remarks);
    HeldObjectComponent* holder = Holder();
    LoggingHoldable* actor = Holdable("landing");
    actor->Remarks = remarks;
    holder->Take(actor, false);
    holder->ShowStepMessages();
    holder->ReleaseCurrent(true, true);
    actor->OnHoldableContact(nullptr, other, nullptr, Vector3{}, HitResult{});
    ActorStateComponent* component = actor->GetStateComponent();
    component->SetComponentFlagBits(false);  // unmarked while it lands
    // The countdown depends on the tick, so the landing has to leave it enabled.
    EXPECT_TRUE(actor->IsTickEnabled());
    // The actor is ticked directly and not through the world, so nothing else moves or collides
    // during the countdown.
    for (int i = 0; i < 3; ++i) actor->Tick(0.5f);
    EXPECT_FALSE(component->FlagState) << "1.5 s of the 2 s countdown";
    actor->Tick(0.5f);
    EXPECT_EQ(component->FlagState, remarks);
    Actor::Destroy(actor);
  }
}

// Two notices are kept apart: the landing, which goes to both characters because the actor asks
// for it, and the hit, which goes to the character that was struck.
TEST_F(GameActorsTest, ALandingHoldableTellsEveryCharacterWhenAskedAndAnotherCharacterThatItHits) {
  auto* other = Spawn<PlayerCharacterPlain>(Vector3{900.0f, 0.0f, 100.0f});
  HeldObjectComponent* holder = Holder();
  LoggingHoldable* actor = Holdable("landing");
  actor->NotifiesAllCharacters = true;
  holder->Take(actor, false);
  holder->ShowStepMessages();
  holder->ReleaseCurrent(true, true);
  // Counts an event in the log of the object that should have received it, so the two characters
  // can be checked separately.
  const auto count = [](const auto& event, const ObjectBase* object) {
    return GetScriptEventLog(object).Count(event.Name(), object);
  };
  actor->OnHoldableContact(nullptr, other, nullptr, Vector3{}, HitResult{});
  EXPECT_EQ(count(GameCharacter::HoldableLandedEvent, player), 1);
  EXPECT_EQ(count(GameCharacter::HoldableLandedEvent, other), 1);
  EXPECT_EQ(count(GameCharacter::HitByHoldableEvent, other), 1);
  // Five seconds in place of the two that follow a contact with an ordinary actor.
  EXPECT_FLOAT_EQ(actor->ContactDelay, 5.0f) << "a character hit";
  EXPECT_FALSE(actor->InFlight);

  // A held character, or the player's own, is not told it was hit.
  for (GameCharacter* hit : {static_cast<GameCharacter*>(other), static_cast<GameCharacter*>(player)}) {
    other->IsHeld = true;
    // The first contact ended the flight and armed the actor. Both are set back so that the next
    // contact counts as a landing again.
    actor->InFlight = true;
    actor->ArmedOnContact = false;
    actor->OnHoldableContact(nullptr, hit, nullptr, Vector3{}, HitResult{});
  }
  EXPECT_EQ(count(GameCharacter::HitByHoldableEvent, other), 1);
  EXPECT_EQ(count(GameCharacter::HitByHoldableEvent, player), 0);
  // One landing from the first contact and one from each of the two rounds of the loop: the
  // landing is told even where the hit is not.
  EXPECT_EQ(count(GameCharacter::HoldableLandedEvent, player), 3);
}

TEST_F(GameActorsTest, AUsedLabelledActorIsCollectedByItsUserWithItsMessage) {
  ActorSpawnParameters params;
  // Set before the actor starts, so that its start can turn the Tag field into a tag that HasTag
  // finds.
  params.prepare = [](Actor& actor) { static_cast<LabelledGameActor&>(actor).Tag = NameValue("YardPart"); };
  auto* part = w.test.SpawnAt<LabelledGameActor>(Vector3{500.0f, 0.0f, 50.0f}, Rotation(), params);
  EXPECT_TRUE(part->HasTag(NameValue("YardPart")));
  EXPECT_FLOAT_EQ(part->SwitchValue, 5.0f);
  ActorStateComponent* component = part->GetStateComponent();
  MakeUsable(component);
  const int32_t before = w.control->ActionRecordListA.Num();
  // The component is handed over as the activator, and MakeUsable has given it the player as its
  // user. The record therefore lands in the list of the player's control.
  part->ActivateWithDelay(component);
  ASSERT_EQ(w.control->ActionRecordListA.Num(), before + 1);
  EXPECT_EQ(w.control->ActionRecordListA.Last().Message, part->MessageText);
}

struct RewardsTest : GameActorsTest {
  // Away from the player: a reward the character stands on is collected at its start of play.
  static constexpr Vector3 kAway{0.0f, 3000.0f, 0.0f};
  GameStateManager* manager() { return GetGameStateManager(player); }
  // Dereferenced without a check, so a test can use this only while the manager has its save data.
  GameSaveData& data() { return *manager()->GetSaveData(); }
  int32_t Records() {
    // Counts the records of the current level. The lookup adds an empty entry if the level has
    // none yet, which gives 0 and not a failure.
    return FindOrAddKeyedProgress(data(), WideText(GetCurrentLevelName(player, true))).Records.Num();
  }
  // True if a save is waiting or has been written since the given time. The time must be read
  // after SaveNow, or a request from before would be counted as a new one.
  bool SaveRequested(double since) { return manager()->IsSavePending() || manager()->GetLastSaveTime() != since; }
};

// The entry text is the key of a record. The first coin pays 2, leaves a record and removes
// itself; the second has the same key, so it still tells its handlers but pays nothing, records
// nothing and asks for no save.
TEST_F(RewardsTest, ACurrencyPaysTwoOnceAndARecordedOneOnlyTellsItsHandlers) {
  auto* listener = CreateObject<UseTestAnswer>(GetTemporaryPackage());
  const int32_t total = data().Options.OptionInt;
  auto* coin = Spawn<TierOneCurrency>(kAway);
  EXPECT_EQ(coin->Reward.Amount, 2);
  coin->Reward.EntryText = WideText(u"Coin1");
  // The overlap makes the player the coin's owner before the contact on the next line collects it.
  coin->GetStateComponent()->HandleOverlapStart(nullptr, player, nullptr);
  coin->OnRootContact(nullptr, player, nullptr);
  EXPECT_EQ(data().Options.OptionInt, total + 2);
  EXPECT_EQ(Records(), 1);
  EXPECT_TRUE(coin->IsPendingKill());
  EXPECT_FLOAT_EQ(player->ContactCooldown, 1.0f);

  auto* again = Spawn<TierOneCurrency>(kAway);
  again->Reward.EntryText = WideText(u"coin1");  // the same record, compared without case
  // Keeps the actor in the world after its collection, so that the test can go on working with it.
  again->RemoveWhenCollected = false;
  AddUniqueDynamicBinding(again->CollectedHandlers, listener, NameValue("Heard"));
  again->GetStateComponent()->HandleOverlapStart(nullptr, player, nullptr);
  manager()->SaveNow();  // nothing pending: a request now would show
  const double lastSave = manager()->GetLastSaveTime();
  again->Collect();
  EXPECT_EQ(listener->heard.size(), 1u);
  EXPECT_EQ(data().Options.OptionInt, total + 2);
  EXPECT_EQ(Records(), 1);
  EXPECT_FALSE(SaveRequested(lastSave));
}

TEST_F(RewardsTest, ACollectionCountsKeepsItsDetailTextOnceShowsItsKindAndHandsTheOwnerBack) {
  data().Options.SavedCounter = 2;
  player->ScriptFlagK = false;
  // The owner's input is off the control's stack (as an owner's reward sequence leaves it).
  auto ownerHearsInput = [&] {
    // Copied into a local so that begin and end belong to one vector, even if GetInputStack
    // returns a new one at each call.
    const std::vector<InputComponent*> stack = w.control->GetInputStack();
    return std::find(stack.begin(), stack.end(), player->GetPawnInputComponent()) != stack.end();
  };
  ASSERT_NE(player->GetPawnInputComponent(), nullptr);
  // Takes the character's input component off the control's stack, which the assert below confirms
  // before the collections are to bring it back.
  ActorControlHookB(player, w.control);
  ASSERT_FALSE(ownerHearsInput());
  const int32_t texts = data().Options.CollectedTexts.Num();
  struct Case {
    const char16_t* entry;
    const char16_t* detail;
    int32_t textsAdded;
  };
  // The first text is new and is kept. The second is the same without regard to case, and the
  // placeholder and the empty text are no details, so these three add nothing. Each entry text
  // differs, so that no coin counts as recorded already.
  for (const Case c : {Case{u"First", u"Blue key", 1}, Case{u"Second", u"blue KEY", 0}, Case{u"Third", u"(Nothing)", 0},
                       Case{u"Fourth", u"", 0}}) {
    // The entry is a char16_t string, which a stream does not print as text, so gtest's own
    // printer is used for the trace.
    SCOPED_TRACE(testing::PrintToString(std::u16string(c.entry)));
    const int32_t before = data().Options.CollectedTexts.Num();
    auto* coin = Spawn<TierOneCurrency>(kAway);
    coin->Reward.EntryText = WideText(c.entry);
    coin->Reward.DetailText = WideText(c.detail);
    // The popup is read from the coin after the collection, so the coin has to remain.
    coin->RemoveWhenCollected = false;
    coin->GetStateComponent()->HandleOverlapStart(nullptr, player, nullptr);
    coin->Collect();
    EXPECT_EQ(data().Options.CollectedTexts.Num(), before + c.textsAdded);
    EXPECT_TRUE(coin->PopupWidget) << "the kind's popup";
  }
  EXPECT_EQ(data().Options.CollectedTexts.Num(), texts + 1);
  EXPECT_EQ(data().Options.SavedCounter, 5) << "each coin counts by its counter index, up to 5";
  EXPECT_TRUE(player->ScriptFlagK);
  EXPECT_TRUE(ownerHearsInput()) << "the collection hands the control back to the owner";

  // A recorded collection shows no popup.
  auto* again = Spawn<TierOneCurrency>(kAway);
  // Matches the record of "First" from the loop, as the keys are compared without case.
  again->Reward.EntryText = WideText(u"first");
  again->RemoveWhenCollected = false;
  again->Collect();
  EXPECT_FALSE(again->PopupWidget);
}

// An owned reward that goes on to its owner: its activation stops the owner, tells the owner's
// animation logic the reward's name and clears its script flag, and leaves the collection to the
// owner; it no longer collects by contact and stops falling.
TEST_F(RewardsTest, AnOwnedRewardsActivationGoesOnToItsOwner) {
  auto* asset = CreateObject<SkeletalMeshAsset>(GetTemporaryPackage());
  asset->animationLogicClass = NameValue("CharacterAnimationLogic");
  player->GetMesh()->SetMesh(asset);
  CharacterAnimationLogic* logic = GetAnimationLogic(player);
  ASSERT_NE(logic, nullptr);
  ScriptEventLog& events = GetScriptEventLog(logic);
  events.Clear();
  const int32_t records = Records();
  auto* coin = Spawn<TierOneCurrency>(kAway);
  coin->Reward.EntryText = WideText(u"Owned");
  coin->GetStateComponent()->HandleOverlapStart(nullptr, player, nullptr);
  // Physics, the script flag and the velocity are all set to the opposite of what is expected, so
  // that the checks below cannot pass on default values.
  coin->RootPart->SetSimulatePhysics(true);
  player->ScriptFlagK = true;
  player->GetCharacterMovement()->velocity = Vector3{300.0f, 0.0f, 0.0f};
  // With an owner set, the activation hands the coin on and does not call for the collection
  // itself, so the count of records and the coin both stay as they were.
  coin->ActivateWithDelay(coin->GetStateComponent());
  EXPECT_FALSE(coin->RootPart->IsSimulatingPhysics());
  EXPECT_FALSE(coin->RootPart->collisionEnabled);
  EXPECT_FALSE(player->ScriptFlagK);
  EXPECT_FLOAT_EQ(player->GetCharacterMovement()->velocity.Length(), 0.0f);
  size_t named = 0;
  for (const ScriptEventRecord& e : events.Entries())
    if (e.eventName == CharacterAnimationLogic::RaiseAnimationLogicNamedEvent.Name()) ++named;
  EXPECT_EQ(named, 1u);
  EXPECT_EQ(Records(), records) << "not collected by the activation";
  EXPECT_FALSE(coin->IsPendingKill());
}

TEST_F(RewardsTest, ACoinUnderThePlayersCharacterIsCollectedAtItsStart) {
  const int32_t total = data().Options.OptionInt;
  // The parameters are built in place because the coin is collected during SpawnAt. An entry text
  // set on the returned pointer would come after the record was written.
  auto* coin = w.test.SpawnAt<TierOneCurrency>(player->GetLocation(), Rotation(), [] {
    ActorSpawnParameters params;
    params.prepare = [](Actor& actor) { static_cast<TierOneCurrency&>(actor).Reward.EntryText = WideText(u"Under"); };
    return params;
  }());
  // Either result is right: the spawn may give back nothing for an actor that was removed during
  // its start, or the actor already marked for removal.
  EXPECT_TRUE(coin == nullptr || coin->IsPendingKill());
  EXPECT_EQ(data().Options.OptionInt, total + 2) << "its amount is set before the start of play collects it";
  EXPECT_EQ(Records(), 1);
}

// For this kind Extra is added to the progress level, here 2, and the collection is recorded, but
// no save is requested.
TEST_F(RewardsTest, AKind18CollectionRecordsButLeavesTheSaveToItsVariant) {
  auto* plain = Spawn<TierOnePlain>(kAway);
  plain->Reward.Kind = 18;
  plain->Reward.EntryText = WideText(u"Plain18");
  plain->Reward.Extra = 2;
  const uint16_t progress = data().Options.ProgressLevel;
  // Clears a pending request, so that one made by the collection would show.
  manager()->SaveNow();
  const double lastSave = manager()->GetLastSaveTime();
  plain->Collect();
  EXPECT_EQ(Records(), 1);
  EXPECT_EQ(data().Options.ProgressLevel, progress + 2);
  EXPECT_FALSE(SaveRequested(lastSave));
}

// The price is Extra, 3. Funds of 5 pay it, which leaves 2 and raises the level from 4 to 5; funds
// of 2 do not reach it, so the level stays at 4 and the funds at 2.
TEST_F(RewardsTest, ALevelPurchaseRaisesTheLevelOnlyWhenItWasPaid) {
  struct Case {
    uint16_t funds;
    uint8_t levelAfter;
    uint16_t fundsAfter;
  };
  int n = 0;
  for (const Case c : {Case{5, 5, 2}, Case{2, 4, 2}}) {
    SCOPED_TRACE(c.funds);
    // Set in each round, because the paid purchase of the first would otherwise leave the level at
    // 5.
    manager()->SetOptionLevel2(4);
    data().Options.ProgressLevel = c.funds;
    auto* purchase = Spawn<TierOneLevelPurchase>(Vector3{});
    purchase->Reward.Kind = 19;
    purchase->Reward.Extra = 3;
    // Gives Purchase0 and Purchase1, so that the second is not taken for a repeat of the first.
    // Adding to the digit '0' works for up to ten cases.
    purchase->Reward.EntryText = WideText(std::u16string(u"Purchase") + char16_t(u'0' + n++));
    purchase->RecordsCollection = false;
    purchase->Collect();
    EXPECT_EQ(manager()->GetOptionLevel2(), c.levelAfter);
    EXPECT_EQ(data().Options.ProgressLevel, c.fundsAfter);
  }
}

}  // namespace
