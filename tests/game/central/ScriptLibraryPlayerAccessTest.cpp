// The script library's wrappers over the saved progress, the player control's hand-over and
// object list, and a mesh's material values: what each changes, and that nothing is touched
// without its central object.
#include <gtest/gtest.h>

#include "game/central/CentralAccess.h"
#include "game/central/ProgressCatalog.h"
#include "game/characters/UntargetedPlayerCharacter.h"
#include "game/library/GameScriptLibrary.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/TrackItem.h"
#include "game/state/TwoTrackProgressRecord.h"
#include "runtime/engine/RuntimeOptionServices.h"
#include "runtime/object/Objects.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/ui/ListPanel.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "tests/support/LocalControlWorld.h"

namespace {

using L = GameScriptLibrary;

// Shared set-up for the library calls that need a world: a local player's control, plus a plain
// actor passed as the context from which the library finds the central objects.
class PlayerAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes the test framework skip the test body, so the tests can use
    // the control without checking it again.
    ASSERT_NE(w.control, nullptr);
    context = w.test.SpawnAt<Actor>(Vector3{});
  }
  GameStateManager& Manager() { return *GetGameStateManager(context); }
  // The record is looked up in the current save data on each call, so it follows a change of save.
  // It needs save data to exist: call it only after a non-null GetSaveData().
  TwoTrackProgressRecord& Record() { return Manager().GetSaveData()->TrackProgress; }

  LocalControlWorld w;
  Actor* context = nullptr;
};

TEST_F(PlayerAccess, TrackSetTextsRoundTripAndAMissingSaveAnswersNeutrally) {
  int32_t value = -1;
  EXPECT_FALSE(L::IsInTrackSet(context, WideText(u"Gate"), value));
  L::AddTrackSetText(context, WideText(u"Gate"), 7);
  EXPECT_TRUE(L::IsInTrackSet(context, WideText(u"gate"), value)) << "letter case aside";
  EXPECT_EQ(value, 7);
  // The first removal finds the text and answers true; the second finds it gone and answers false.
  // With a null context the calls answer false, an empty list or null instead of failing.
  EXPECT_TRUE(L::RemoveTrackSetText(context, WideText(u"Gate")));
  EXPECT_FALSE(L::RemoveTrackSetText(context, WideText(u"Gate")));
  EXPECT_FALSE(L::RemoveTrackSetText(nullptr, WideText(u"Gate")));
  EXPECT_FALSE(L::IsInTrackSet(nullptr, WideText(u"Gate"), value));
  EXPECT_EQ(L::GetTrackList(nullptr).Num(), 0);
  EXPECT_EQ(L::GetCompletionStatsOf(nullptr), nullptr);
}

TEST_F(PlayerAccess, TheCurrentTrackValueIsThreeUnlessOptionThirteenIsOne) {
  TrackItem item;
  item.Name = NameValue("Yard");
  item.Number = 9;
  GetTrackItemArray(Record()).Add(item);
  EXPECT_EQ(L::GetCurrentTrackValue(context), 3) << "option 13 off";
  ASSERT_NE(w.session, nullptr);
  // With the option at 1 the value comes from the listed item, so the answer turns from 3 into the
  // item's Number, 9.
  w.session->SetOption13(1);
  EXPECT_EQ(L::GetCurrentTrackValue(context), 9);
  // The list is emptied while the option is still 1, so the 3 that follows is due to the empty
  // list and not to the option.
  GetTrackItemArray(Record()).Empty();
  EXPECT_EQ(L::GetCurrentTrackValue(context), 3) << "an empty list";
  w.session->SetOption13(0);
}

TEST_F(PlayerAccess, ATrackObjectMovesOnceAndIsRemovedOnlyWhilePresent) {
  // The track lists hold names, not actors, so the test asks for the key the library derives from
  // the actor and looks for that.
  const NameValue key = L::RecordedActorKey(context);
  L::MoveTrackObjectIfAbsent(context, context);
  EXPECT_TRUE(HasTrackObjectB(Record(), key));
  EXPECT_FALSE(HasTrackObjectA(Record(), key));
  // The length is taken after the first move. A second move of the same actor must leave it
  // unchanged, which a presence check alone would not show.
  const int32_t listed = GetTrackObjectListB(Record()).Num();
  L::MoveTrackObjectIfAbsent(context, context);
  EXPECT_EQ(GetTrackObjectListB(Record()).Num(), listed) << "held already: no second move";
  // The context's key is not in list A, so the removal must leave the unrelated entry there alone.
  AddTrackObjectA(Record(), NameValue("Other"));
  L::RemoveTrackObjectIfPresent(context, context);
  EXPECT_TRUE(HasTrackObjectA(Record(), NameValue("Other")));
}

TEST_F(PlayerAccess, ChoosingATrackMakesSaveDataFirstWhenThereIsNone) {
  // Dropping the save data leaves the manager with none. Record() would dereference null here, so
  // it is used again only once the track choice has created new data.
  Manager().AdoptSaveData(nullptr);
  ASSERT_EQ(Manager().GetSaveData(), nullptr);
  L::SelectSaveProgressTrack(context, 1);
  ASSERT_NE(Manager().GetSaveData(), nullptr);
  EXPECT_EQ(GetProgressTrack(Record()), 1);
}

// The last argument picks the direction: true adds the object to the control's list, false takes
// it out again.
TEST_F(PlayerAccess, TheControlsObjectListTakesAndDropsAnObject) {
  L::AddOrRemoveOnPlayerControl(context, context, true);
  ASSERT_EQ(w.control->AcceptingItems.Num(), 1);
  EXPECT_EQ(w.control->AcceptingItems[0].Get(), context);
  L::AddOrRemoveOnPlayerControl(context, context, false);
  EXPECT_EQ(w.control->AcceptingItems.Num(), 0);
}

TEST_F(PlayerAccess, HandOverPossessesTheTargetOrPassesThroughTheFigure) {
  auto* figure = w.test.SpawnAt<UntargetedPlayerCharacter>(Vector3{});
  auto* other = w.test.SpawnAt<UntargetedPlayerCharacter>(Vector3{500.0f, 0.0f, 0.0f});
  w.BeginPlay();
  // The figure must be the controlled pawn first, because a hand-over without possess works
  // through whichever character the control holds at that moment.
  w.control->Possess(figure);
  // Without possess: the figure keeps the flag and hands the control to the target.
  L::HandOverPlayerControl(other, DynamicArray<Vector3>(), Vector3{}, nullptr, 0.0f, false, 1);
  EXPECT_TRUE(figure->ReleaseOnArrival);
  EXPECT_EQ(w.control->GetPawn(), other);
  // With possess: the control takes the target and its rotation.
  other->SetRotation(Rotation(0.0f, 90.0f, 0.0f));
  L::HandOverPlayerControl(figure, DynamicArray<Vector3>(), Vector3{}, nullptr, 0.0f, true, 0);
  EXPECT_EQ(w.control->GetPawn(), figure);
  // A location moves the figure, a path turns it along its first leg and becomes its route.
  DynamicArray<Vector3> path;
  path.Add(Vector3{0.0f, 0.0f, 0.0f});
  // The only leg runs from (0, 0, 0) to (0, 100, 0), straight along +Y, which is a yaw of 90
  // degrees. The figure still stands at x = 10 because the location is given separately from the
  // path.
  path.Add(Vector3{0.0f, 100.0f, 0.0f});
  L::HandOverPlayerControl(other, path, Vector3{10.0f, 0.0f, 0.0f}, nullptr, 0.0f, false, 0);
  EXPECT_FLOAT_EQ(figure->GetLocation().x, 10.0f);
  EXPECT_NEAR(figure->GetRotation().yaw, 90.0f, 0.01f);
  EXPECT_EQ(figure->RoutePoints.size(), 2u);
  EXPECT_EQ(w.control->GetPawn(), other);
}

TEST_F(PlayerAccess, TheMaterialFamilyWritesEverySlotsOwnInstance) {
  auto* mesh = context->CreateComponent<SkeletalMeshComponent>(NameValue("Body"));
  mesh->RegisterComponent();
  MaterialVariant* shared = CreateObject<MaterialVariant>(nullptr);
  shared->SetNamedScalar(NameValue("ParameterA"), 0.5f);
  // Both slots start with the same source material. A setter that wrote straight into it would
  // change the two slots together, along with every other user of that source.
  mesh->SetMaterial(0, shared);
  mesh->SetMaterial(1, shared);
  L::SetMaterialParameterA(mesh, 2.0f);
  L::SetMaterialValueD(mesh, 3.0f);
  // A null mesh is accepted and ignored.
  L::SetMaterialParameterA(nullptr, 1.0f);
  auto* first = CastObject<MutableMaterial>(mesh->GetMaterial(0));
  auto* second = CastObject<MutableMaterial>(mesh->GetMaterial(1));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Each slot has received an instance of its own, so the first and second pointers differ
  // although both came from one source.
  EXPECT_NE(first, second);
  EXPECT_FLOAT_EQ(first->GetNamedScalar(NameValue("ParameterA")), 2.0f);
  EXPECT_FLOAT_EQ(second->GetNamedScalar(NameValue("ValueD")), 3.0f);
  EXPECT_FLOAT_EQ(shared->GetNamedScalar(NameValue("ParameterA")), 0.5f) << "the source stays as it was";
  // Writing another parameter reuses the slot's instance. Making a new one per call would drop the
  // values already set and leave earlier pointers to the slot's material out of date.
  L::SetMaterialParameterB(mesh, 4.0f);
  EXPECT_EQ(mesh->GetMaterial(0), first) << "an instance is made once";
}

TEST(ScriptLibraryValues, VectorsAreParallelWhenTheirDifferenceOrSumHasANearZeroComponent) {
  struct Case {
    Vector3 a, b;
    bool parallel;
  };
  // One near-zero component is enough. For the first pair the difference is (0, -3, -3); for the
  // second the sum is (-3, 0, 10). The third pair gives (-3, -3, -3) and (5, 7, 9), with no zero
  // in either, so it fails.
  const Case cases[] = {
      {{1, 2, 3}, {1, 5, 6}, true},     // x of the difference is 0
      {{1, 2, 3}, {-4, -2, 7}, true},   // y of the sum is 0
      {{1, 2, 3}, {4, 5, 6}, false},
      {{0, 0, 0}, {0, 0, 0}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(L::AreVectorsParallel(c.a, c.b), c.parallel);
  ObjectBase* object = CreateObject<MaterialVariant>(nullptr);
  L::SetObjectFlagBit15(object, true);
  EXPECT_TRUE(object->HasAnyObjectFlags(1u << 15));
  L::SetObjectFlagBit15(object, false);
  EXPECT_FALSE(object->HasAnyObjectFlags(1u << 15));
  L::SetObjectFlagBit15(nullptr, true);
}

TEST(ScriptLibraryValues, TheIndexedMeanTakesTheDefaultForAnIndexWhoseStateIsNotOne) {
  float mean = -1.0f;
  EXPECT_TRUE(L::AverageIndexedValues(mean)) << "neither state is 1";
  EXPECT_FLOAT_EQ(mean, L::kIndexedDefault);
  // Index 0 has state 1 and contributes its 2.5. Index 1 has state 2, so the mean takes the
  // default in place of its 9.0, while GetIndexedValue still returns the stored 9.0 whatever the
  // state.
  SetRuntimeIndexedValue(0, 1, 2.5);
  SetRuntimeIndexedValue(1, 2, 9.0);
  EXPECT_FALSE(L::AverageIndexedValues(mean));
  EXPECT_FLOAT_EQ(mean, (2.5f + L::kIndexedDefault) / 2.0f);
  EXPECT_FALSE(L::IsIndexedStateNotOne(0));
  EXPECT_TRUE(L::IsIndexedStateNotOne(1));
  EXPECT_DOUBLE_EQ(L::GetIndexedValue(1), 9.0);
  // The indexed values belong to no world or fixture, so they are put back to state 0 by hand for
  // the tests that run after this one.
  SetRuntimeIndexedValue(0, 0, 0.0);
  SetRuntimeIndexedValue(1, 0, 0.0);
}

// The catalogue value: the joined key's first looked-up byte picks the index (1 for an empty
// answer); a name outside the catalogue's map answers 0.
TEST(ScriptLibraryValues, TheCatalogValueIsTheIndexedValueTheLookupPicks) {
  LocalControlWorld w;
  w.BeginPlay();
  ProgressCatalog* catalog = GetProgressCatalog();
  ASSERT_NE(catalog, nullptr);
  // The map supplies the second half of the lookup key: YardKey leads to YardPrefix, joined as
  // "YardKey/YardPrefix". Without this entry the name would answer 0.
  catalog->LevelNameMap.Add(NameValue(u"YardKey"), NameValue(u"YardPrefix"));
  SetRuntimeIndexedValue(0, 1, 2.5);
  SetRuntimeIndexedValue(1, 1, 9.0);
  EXPECT_DOUBLE_EQ(L::GetCatalogValue(NameValue(u"YardKey")), 9.0) << "empty answer: index 1";
  // The lookup now answers the bytes 0 and 1. Only the first is used, so index 0 is picked and the
  // value is 2.5 instead of 9.0.
  SetRuntimeModuleLookup(u"YardKey/YardPrefix", {0, 1});
  EXPECT_DOUBLE_EQ(L::GetCatalogValue(NameValue(u"YardKey")), 2.5);
  EXPECT_DOUBLE_EQ(L::GetCatalogValue(NameValue(u"NotInTheMap")), 0.0);
  SetRuntimeModuleLookup(u"YardKey/YardPrefix", {});
  SetRuntimeIndexedValue(0, 0, 0.0);
  SetRuntimeIndexedValue(1, 0, 0.0);
}

TEST(ScriptLibraryValues, AChildIsFoundByItsTextWithoutLetterCase) {
  auto* list = CreateObject<ListPanel>(nullptr);
  // A child without text still takes up index 0, so First is at 1, Second at 2 and second at 3.
  // The result is a position among all the children, not among the text entries.
  list->AddChild(CreateObject<ListPanel>(list));  // no text of its own
  for (const char16_t* text : {u"First", u"Second", u"second"}) {
    auto* entry = CreateObject<TextWidget>(list);
    entry->SetText(DisplayText(WideText(text)));
    list->AddChild(entry);
  }
  EXPECT_EQ(L::FindChildByText(list, WideText(u"SECOND")), 2) << "the first match";
  EXPECT_EQ(L::FindChildByText(list, WideText(u"Third")), -1);
  EXPECT_EQ(L::FindChildByText(nullptr, WideText(u"First")), -1);
}

}  // namespace

