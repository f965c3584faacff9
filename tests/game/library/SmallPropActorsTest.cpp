// The small prop classes' start of play, and the prompt component's label.
#include <gtest/gtest.h>

#include "game/central/LocalPlayerControl.h"
#include "game/framework/ActorStateComponent.h"
#include "game/library/ComponentB.h"
#include "game/library/GameScriptLibrary.h"
#include "game/library/InterfacePairActor.h"
#include "game/library/SmallPropActors.h"
#include "game/library/SwatchWidget.h"
#include "runtime/object/Objects.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/KeyedProgressEntry.h"
#include "runtime/world/WorldQueries.h"
#include "runtime/world/PlacedComponent.h"
#include "tests/support/LocalControlWorld.h"

namespace {

// Spawns two copies and clears the flag on the second before play starts, so one run shows both
// outcomes. The empty list before BeginPlay proves that neither spawning nor construction adds an
// entry.
TEST(SmallPropActorsTest, AnOutsideActorListsItselfWithTheControlsOnlyWhileItsFlagIsSet) {
  LocalControlWorld w;
  ASSERT_NE(w.control, nullptr);
  auto* listed = w.test.SpawnAt<OutsideBaseActorD>(Vector3{0.0f, 0.0f, 0.0f});
  auto* unlisted = w.test.SpawnAt<OutsideBaseActorD>(Vector3{100.0f, 0.0f, 0.0f});
  // Has to be cleared before BeginPlay, when the actor decides whether to list itself. The first
  // actor keeps its default, so the test also relies on that default being set.
  unlisted->ListWithControls = 0;
  EXPECT_EQ(w.control->ListedOutsideActors.Num(), 0) << "not before the start of play";
  w.BeginPlay();
  ASSERT_EQ(w.control->ListedOutsideActors.Num(), 1);
  EXPECT_EQ(w.control->ListedOutsideActors[0].Get(), listed);
  listed->Destroy();
  // The slot stays in the list after the actor is destroyed and only its pointer reads null. Code
  // that walks the list must check each entry.
  EXPECT_EQ(w.control->ListedOutsideActors[0].Get(), nullptr) << "held weakly";
}

// Covers three unrelated classes in one world, each checked for the state it has just after play
// starts. The spawn points lie 100 units apart.
TEST(SmallPropActorsTest, TheSmallPropsStartWithTheirDefaults) {
  LocalControlWorld w;
  auto* marker = w.test.SpawnAt<OutsideBaseActorS>(Vector3{0.0f, 0.0f, 0.0f});
  auto* item = w.test.SpawnAt<GameActorSmallA>(Vector3{0.0f, 100.0f, 0.0f});
  auto* child = w.test.SpawnAt<GameActorRootChildA>(Vector3{0.0f, 200.0f, 0.0f});
  w.BeginPlay();  // no run rules in this world: the item is handed to nobody
  EXPECT_FALSE(marker->primaryTick.canEverTick);
  EXPECT_EQ(marker->PreviousMarker.Get(), nullptr);
  ASSERT_NE(item->Display, nullptr);
  EXPECT_EQ(item->Display->GetAttachParent(), item->GetStateComponent());
  EXPECT_TRUE(child->primaryTick.canEverTick);
  EXPECT_EQ(child->StateByte, 0);
}

}  // namespace

namespace {

// Builds an owner with a prompt component on top of a local control world. Both pointers stay null
// until Place runs, so each test calls it first.
struct PromptComponentTest : testing::Test {
  LocalControlWorld w;
  Actor* owner = nullptr;
  ComponentB* prompt = nullptr;

  void Place(bool recorded) {
    owner = w.test.SpawnAt<Actor>(Vector3{0.0f, 0.0f, 0.0f});
    // The owner needs a root before the prompt starts, since the prompt is expected to end up
    // attached to it.
    owner->AssignRootComponent(owner->CreateComponent<PlacedComponent>(NameValue("Root")));
    prompt = owner->CreateComponent<ComponentB>(NameValue("Prompt"));
    // Registration fills LabelRecord, and the recorded branch below reads NameText from it.
    // Registering later would store an unfilled name in the progress list.
    prompt->RegisterComponent();
    if (recorded) {
      GameSaveData* save = GetGameStateManager(owner)->GetSaveData();
      ASSERT_NE(save, nullptr);
      // The entry is keyed by the current level's name and lists label names. It is written before
      // BeginPlay because the prompt looks itself up when it starts and hides its label on a
      // match.
      KeyedProgressEntry& level = FindOrAddKeyedProgress(*save, WideText(GetCurrentLevelName(owner, true)));
      level.ValueList.Add(NameValue(prompt->LabelRecord.NameText.View()));
    }
    w.BeginPlay();
  }
};

TEST_F(PromptComponentTest, ItsRegistrationSetsTheLabelTextsAndItsStartFloatsTheLabelOverItsOwner) {
  Place(false);
  EXPECT_EQ(prompt->Delay, 5.0f);
  EXPECT_EQ(prompt->LabelRecord.LineCount, 17);
  EXPECT_EQ(prompt->LabelRecord.SubText.Length(), 8);
  // Only asks that the owner's name occurs somewhere in the label's name text, so other text
  // around it is accepted.
  EXPECT_EQ(prompt->LabelRecord.NameText.View().find(owner->GetName().ToString()) != std::u16string::npos, true);
  EXPECT_EQ(prompt->OwnerActor.Get(), owner);
  EXPECT_EQ(prompt->OwnerCharacter.Get(), nullptr) << "no player character";
  EXPECT_EQ(prompt->PlayerControl.Get(), w.control);
  ActorStateComponent* label = prompt->LabelComponent.Get();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetOwnerActor(), owner);
  EXPECT_EQ(label->GetReachA(), 300.0f);
  EXPECT_EQ(label->GetReachB(), 300.0f);
  EXPECT_NE(label->LabelWidgetClass, nullptr) << "the shipped label widget class";
  EXPECT_EQ(prompt->GetAttachParent(), owner->GetRootComponent());
  EXPECT_EQ(prompt->Visible, 1);
  EXPECT_TRUE(label->FlagState);
  // With no owner character to anchor to, the label point falls back to the component's own world
  // location.
  EXPECT_EQ(prompt->GetLabelAnchorPoint(), prompt->GetWorldLocation()) << "without an owner character";
}

// The counterpart of the unrecorded start: the label component is still created, but both Visible
// and the label's own FlagState are off.
TEST_F(PromptComponentTest, AnOwnerAlreadyInTheLevelsProgressListStartsWithItsLabelHidden) {
  Place(true);
  EXPECT_EQ(prompt->Visible, 0);
  ASSERT_NE(prompt->LabelComponent.Get(), nullptr);
  EXPECT_FALSE(prompt->LabelComponent->FlagState);
}

}  // namespace

namespace {

// Of the three texts added, the second differs from the first only in case and is dropped, which
// leaves two with "Close it" at index 1. The flag half then calls the function on an actor without
// a flag, on null and on an actor that has one.
TEST(SmallScriptFunctionsTest, AUniqueTextJoinsOnceAndAFlagIsSetOnlyOnItsActor) {
  LocalControlWorld w;
  auto* texts = w.test.SpawnAt<InterfacePairActor>(Vector3{});
  // Emptied first so that the count of 2 comes from the calls below and not from texts the actor
  // already held.
  texts->Texts.Empty();
  GameScriptLibrary::AddUniqueText(texts, WideText(u"Open the gate"));
  GameScriptLibrary::AddUniqueText(texts, WideText(u"OPEN THE GATE"));
  GameScriptLibrary::AddUniqueText(texts, WideText(u"Close it"));
  ASSERT_EQ(texts->Texts.Num(), 2);
  EXPECT_EQ(texts->Texts[1].View(), u"Close it");
  auto* child = w.test.SpawnAt<GameActorRootChildA>(Vector3{});
  GameScriptLibrary::AddUniqueText(child, WideText(u"ignored"));  // no text list: nothing
  GameScriptLibrary::SetFlagAndNotify(texts);                     // no flag of its own: nothing
  GameScriptLibrary::SetFlagAndNotify(nullptr);
  // Still 0 after the two calls on other targets, so the 1 below can come only from the call that
  // names this actor.
  EXPECT_EQ(child->StateByte, 0);
  GameScriptLibrary::SetFlagAndNotify(child);
  EXPECT_EQ(child->StateByte, 1);
}

// Needs no world: the widget is created, initialised and destroyed by hand. ColourPending goes
// from 1 to 0 as the stored colour is applied, and the missing image child does not stop that.
TEST(SmallScriptFunctionsTest, ASwatchTakesItsStoredColourWhenItsTreeIsSetUp) {
  auto* swatch = CreateObject<SwatchWidget>();
  // The channels differ from one another, so a swapped or skipped channel would show in the G and
  // B checks.
  swatch->StoredColour = LinearColour{0.25f, 0.5f, 0.75f, 1.0f};
  EXPECT_EQ(swatch->ColourPending, 1);
  swatch->BaseInitialize();
  EXPECT_EQ(swatch->ColourPending, 0);
  EXPECT_EQ(swatch->ColourAndOpacity.G, 0.5f);
  EXPECT_EQ(swatch->ColourAndOpacity.B, 0.75f);
  EXPECT_EQ(swatch->SwatchChild.Get(), nullptr) << "no image child named Swatch";
  Destroy(swatch);
}

}  // namespace
