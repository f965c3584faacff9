// The use items: the counted item's nearest free point and its limit, the charge item's charges
// from the last and its finished state at the next start, the part-use item's counter and its
// last free part, and the stored-count item's maximum, its fullness and the shortened hold.
#include <gtest/gtest.h>

#include <vector>

#include "game/central/LocalPlayerControl.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/framework/ActorStateComponent.h"
#include "game/framework/HeldObjectComponent.h"
#include "game/library/ChargeItem.h"
#include "game/library/ComponentA.h"
#include "game/library/DualCounterItem.h"
#include "game/library/GameScriptLibrary.h"
#include "game/library/PartUseItem.h"
#include "game/library/StoredCountItem.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/world/SkeletalMeshAsset.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

class HeldItemsTest : public ::testing::Test {
 protected:
  // The player stands at the origin, from which the tests lay out their points. Its mesh gets an
  // animation logic class because Collect sends action records to that logic, and the items' uses
  // depend on those actions being able to play.
  void SetUp() override {
    player = level.Spawn<PlayerCharacterMain>(Transform(Vector3(0.0f, 0.0f, 100.0f)));
    auto* body = CreateObject<SkeletalMeshAsset>(player);
    body->animationLogicClass = NameValue("CharacterAnimationLogic");
    player->GetMesh()->SetMesh(body);
  }
  // Kept apart from SetUp so that a test can place its items and attach their points before play
  // begins, as items look for their points at start.
  void Start() {
    hubWorld.BeginPlay();
    ASSERT_TRUE(control->Possess(player));
  }
  // The player collects an object tagged with the name: its action plays for that use point.
  void Collect(const char* tag) {
    // The box merely carries the tag, and it stands far from the items so that it does not get in
    // their way.
    auto* box = level.AddBox(Vector3(900.0f, 900.0f, 50.0f), Vector3(10.0f));
    box->tags.Add(NameValue(tag));
    player->SendActionRecordToAnimationLogic(box, WideText(u""), 1, Rotation(), Vector3(), 0, 0, true);
  }
  template <class T>
  static ComponentA* AddPoint(T* item, const char* name, const Vector3& at) {
    // The component name and PointName are set to the same text, so a tag, a charge and a point
    // can all be matched by one name. The location is set last, after attaching, because the
    // position given is in world space: attaching keeps the relative offset, so an earlier
    // position would be shifted by the item's own.
    auto* point = item->template CreateComponent<ComponentA>(NameValue(name));
    point->PointName = NameValue(name);
    point->AttachTo(item->GetRootComponent(), AttachmentRules::KeepRelative());
    point->RegisterComponent();
    point->SetWorldLocation(at);
    return point;
  }
  // Filters by object as well as by event, so events of other items in the same world do not add
  // to the count.
  int Count(const char* event, ObjectBase* object) { return GetScriptEventLog(object).Count(NameValue(event), object); }

  // Must stay the first member: level and control below are initialised from it, and members are
  // initialised in the order they are declared.
  LocalControlWorldIn<PhysicsTestLevel> hubWorld;
  PhysicsTestLevel& level = hubWorld.test;
  LocalPlayerControl* control = hubWorld.control;
  PlayerCharacterMain* player = nullptr;
};

TEST_F(HeldItemsTest, ALimitOfThreeTakesExactlyThreeUsesEachAtTheNearestFreePoint) {
  auto* item = level.Spawn<DualCounterItem>(Transform(Vector3(100.0f, 0.0f, 100.0f)));
  // PointB is the farthest from the player at x = 0 and also from the item at x = 100, so it is
  // the one left over. It sits second in the list, so taking points in list order would fail the
  // checks below.
  ComponentA* points[4] = {AddPoint(item, "PointA", Vector3(50.0f, 0.0f, 100.0f)),
                           AddPoint(item, "PointB", Vector3(300.0f, 0.0f, 100.0f)),
                           AddPoint(item, "PointC", Vector3(150.0f, 0.0f, 100.0f)),
                           AddPoint(item, "PointD", Vector3(200.0f, 0.0f, 100.0f))};
  Start();
  // Every point is collected, so a use can be refused by the limit but not for lack of an action.
  for (const char* tag : {"PointA", "PointB", "PointC", "PointD"}) Collect(tag);
  ASSERT_EQ(item->UsePoints.Num(), 4);
  EXPECT_EQ(item->GetUseLimit(), 3);
  // Five activations against a limit of 3 with four points: the last two must change nothing, and
  // OnUsedUp must not be raised again.
  for (int use = 0; use < 5; ++use) item->ActivateWithDelay(player);
  EXPECT_EQ(item->UseCount, 3);
  EXPECT_EQ(Count("OnPointUsed", item), 3);
  EXPECT_EQ(Count("OnUsedUp", item), 1);
  EXPECT_EQ(points[0]->Used, 1) << "the nearest first";
  EXPECT_EQ(points[2]->Used, 1);
  EXPECT_EQ(points[3]->Used, 1);
  EXPECT_EQ(points[1]->Used, 0) << "the farthest is left once the limit is reached";
  EXPECT_FLOAT_EQ(item->GetUseFraction(), 1.0f);
}

TEST_F(HeldItemsTest, AUseThatCannotPlayCountsNothingAndTheLimitFollowsThePoints) {
  auto* item = level.Spawn<DualCounterItem>(Transform(Vector3(100.0f, 0.0f, 100.0f)));
  ComponentA* point = AddPoint(item, "PointA", Vector3(50.0f, 0.0f, 100.0f));
  AddPoint(item, "PointB", Vector3(80.0f, 0.0f, 100.0f));
  Start();
  item->ActivateWithDelay(player);  // nothing collected: the action does not play
  EXPECT_EQ(item->UseCount, 0);
  EXPECT_EQ(point->Used, 0);
  EXPECT_EQ(Count("OnUseFailed", item), 1);
  // The limit is clamped to the range from 0 to the number of points: 7 becomes 2 and -1 becomes
  // 0.
  item->SetUseLimit(7);
  EXPECT_EQ(item->GetUseLimit(), 2) << "at most the own points";
  item->SetUseLimit(-1);
  EXPECT_EQ(item->GetUseLimit(), 0);
  EXPECT_FLOAT_EQ(item->GetUseFraction(), 0.0f) << "no division by a limit of 0";
  // With a limit of 0 the item counts as used up before any use, so this activation stops earlier
  // than the one above and the failure count stays at 1.
  item->ActivateWithDelay(player);
  EXPECT_EQ(Count("OnUseFailed", item), 1) << "a used-up item tries nothing";
  // The return value reports whether a script accepted, not whether the limit changed: the call
  // gives false, yet the limit is 1 afterwards.
  EXPECT_FALSE(item->TryPrepare(1)) << "no script accepted it";
  EXPECT_EQ(item->GetUseLimit(), 1);
}

TEST_F(HeldItemsTest, ChargesAreTriedFromTheLastAndTheLastUseFinishesAndRecordsTheItem) {
  auto* item = level.Spawn<ChargeItem>(Transform(Vector3(100.0f, 0.0f, 100.0f)));
  ComponentA* first = AddPoint(item, "First", Vector3(50.0f, 0.0f, 100.0f));
  ComponentA* second = AddPoint(item, "Second", Vector3(60.0f, 0.0f, 100.0f));
  Start();
  Collect("First");
  Collect("Second");
  // Missing names no point of this item. It still counts toward TotalCharges, but OnUsePointMarked
  // is raised for the two that exist.
  item->SetCharges({NameValue("First"), NameValue("Second"), NameValue("Missing")});
  EXPECT_EQ(item->TotalCharges, 3);
  EXPECT_EQ(Count("OnUsePointMarked", item), 2);
  // Tried from the end: Missing has no point and stays in the list, Second plays and is removed.
  // Two of three charges remain, so the used share is 1/3.
  item->ActivateWithDelay(player);
  ASSERT_EQ(item->Charges.Num(), 2) << "the missing point is skipped, the one before it used";
  EXPECT_EQ(item->Charges[0], NameValue("First"));
  EXPECT_EQ(item->Charges[1], NameValue("Missing"));
  EXPECT_EQ(item->GetUsedChargeFraction(), 1.0f / 3.0f);
  item->ActivateWithDelay(player);
  ASSERT_EQ(item->Charges.Num(), 1);
  EXPECT_EQ(item->Charges[0], NameValue("Missing"));
  // First is used by now, but the unusable Missing still sits in the list, and the item finishes
  // when the list is empty.
  EXPECT_EQ(Count("OnFinished", item), 0);
  item->ActivateWithDelay(player);
  EXPECT_EQ(item->Charges.Num(), 1) << "no charge that can play: nothing changes";
  // The count reaches 3 although two charges were taken, so this event cannot be read as the
  // number of charges used.
  EXPECT_EQ(Count("OnChargeUsed", item), 3);
  (void)first;
  (void)second;

  // A second item with a single charge reaches the empty list in one use. The player already
  // collected First above, so no further Collect is needed.
  auto* last = level.Spawn<ChargeItem>(Transform(Vector3(100.0f, 0.0f, 100.0f)));
  AddPoint(last, "First", Vector3(50.0f, 0.0f, 100.0f));
  last->SetCharges({NameValue("First")});
  last->ActivateWithDelay(player);
  EXPECT_EQ(last->Charges.Num(), 0);
  EXPECT_EQ(Count("OnFinished", last), 1);
  EXPECT_FALSE(last->GetStateComponent()->FlagState) << "a finished item is off";
  WideText stored;
  // The finished state is stored as a progress text, and this is the record that an item reads at
  // its next start to decide whether to remove itself or switch off.
  ASSERT_TRUE(last->FindActorProgress(ChargeItem::FinishedProgressName(), stored));
  EXPECT_EQ(stored, WideText(ChargeItem::kFinishedText));
}

TEST_F(HeldItemsTest, RandomChargesAreDistinctOwnPointNamesBetweenTheBounds) {
  // Play is not started in this test, so the draw must work without anything that happens at
  // start.
  auto* item = level.Spawn<ChargeItem>();
  for (const char* name : {"A", "B", "C"}) AddPoint(item, name, Vector3(50.0f, 0.0f, 100.0f));
  // low and high bound the number drawn after clamping: with three points, {5, 9} can give nothing
  // but 3, and {2, 1} gives 2.
  struct Case { int32_t min, max, low, high; };
  // max below min gives min; a draw is never more than the points there are.
  for (const Case c : {Case{2, 2, 2, 2}, Case{0, 1, 0, 1}, Case{2, 1, 2, 2}, Case{1, 3, 1, 3}, Case{5, 9, 3, 3},
                       Case{0, 0, 0, 0}}) {
    // The draw is random, so each case is repeated to give a wrong bound or a repeated name a
    // chance to show.
    for (int round = 0; round < 20; ++round) {
      item->RandomizeCharges(c.min, c.max);
      const int32_t n = item->Charges.Num();
      EXPECT_GE(n, c.low) << c.min << " " << c.max;
      EXPECT_LE(n, c.high) << c.min << " " << c.max;
      EXPECT_EQ(item->TotalCharges, n);
      for (int32_t i = 0; i < n; ++i) {
        EXPECT_TRUE(item->FindUsePoint(item->Charges[i])) << "an own point";
        // Compares each charge with those before it, which covers every pair once.
        for (int32_t j = 0; j < i; ++j) EXPECT_NE(item->Charges[i], item->Charges[j]) << "each at most once";
      }
    }
  }
}

TEST_F(HeldItemsTest, AFinishedItemIsRemovedAtTheNextStartWithItsLinksOrSwitchedOffWhenItStays) {
  auto* removed = level.Spawn<ChargeItem>();
  // Each item gets its own key before its progress is recorded, which keeps the three records
  // apart.
  removed->ProgressKey = NameValue("Yard::Removed");
  auto* linked = level.AddBox(Vector3(500.0f, 0.0f, 50.0f), Vector3(10.0f));
  removed->LinkedActors.Add(linked);
  auto* stays = level.Spawn<ChargeItem>();
  stays->ProgressKey = NameValue("Yard::Stays");
  stays->DestroyWhenFinished = 0;
  // Gives the item a charge so that the empty list checked later shows it was cleared at start,
  // not empty from the beginning.
  stays->Charges.Add(NameValue("First"));
  auto* fresh = level.Spawn<ChargeItem>();
  fresh->ProgressKey = NameValue("Yard::Fresh");
  removed->RecordActorProgress(ChargeItem::FinishedProgressName(), WideText(u"spent"));  // case aside
  stays->RecordActorProgress(ChargeItem::FinishedProgressName(), WideText(ChargeItem::kFinishedText));
  fresh->RecordActorProgress(ChargeItem::FinishedProgressName(), WideText(u"Other"));
  // Weak references, because the objects are expected to be destroyed during the start or the
  // tick, and a plain pointer could not be tested after that.
  const WeakObjectPtr<ChargeItem> removedRef(removed);
  const WeakObjectPtr<Actor> linkedRef(linked);
  Start();
  level.Tick(0.1f);
  EXPECT_FALSE(removedRef) << "a finished item removes itself";
  EXPECT_FALSE(linkedRef) << "and its linked actors";
  ASSERT_TRUE(stays->IsUsable());
  EXPECT_FALSE(stays->GetStateComponent()->FlagState);
  EXPECT_EQ(stays->Charges.Num(), 0);
  EXPECT_EQ(stays->TotalCharges, 0);
  EXPECT_TRUE(fresh->IsUsable()) << "another text is no finished state";
}

TEST_F(HeldItemsTest, ThePartCounterStaysWithinItsLimitAndTheLastFreePartIsUsedFirst) {
  auto* item = level.Spawn<PartUseItem>(Transform(Vector3(100.0f, 0.0f, 100.0f)));
  // All parts share one position, since the order of use here comes from the list and not from
  // distance.
  ComponentA* parts[3] = {AddPoint(item, "A", Vector3()), AddPoint(item, "B", Vector3()), AddPoint(item, "C", Vector3())};
  Start();
  EXPECT_EQ(item->GetFirstCounterFraction(), 0.0f) << "no division by a limit of 0";
  item->SetFirstCounterLimit(5);
  EXPECT_EQ(item->GetFirstCounterMax(), 3);
  EXPECT_EQ(GetScriptEventLog(item).Count(PartUseItem::RaiseComponentCountEvent.Name(), item), 1);
  struct Case { int32_t add; int32_t count; };
  // The cases run on one item and build on each other: 0 + 2 = 2, 2 - 9 is held at 0, 0 + 40 is
  // held at the limit of 3, and adding 0 leaves 3.
  for (const Case c : {Case{2, 2}, Case{-9, 0}, Case{40, 3}, Case{0, 3}}) {
    item->AddToFirstCounter(c.add);
    EXPECT_EQ(item->PartUseCount, c.count) << c.add;
  }
  // Adding to the counter marked no part as used, so resetting the number is enough to begin again
  // with three free parts.
  item->PartUseCount = 0;
  EXPECT_TRUE(item->UseNextFreePart(nullptr));
  EXPECT_EQ(parts[2]->Used, 1) << "the last part first";
  EXPECT_EQ(parts[0]->Used, 0);
  EXPECT_EQ(item->PartUseCount, 1);
  // Marked by hand, so the search from the end has to skip C and B and reach A. The counter does
  // not see this change and goes from 1 to 2.
  parts[1]->Used = 1;
  EXPECT_TRUE(item->UseNextFreePart(nullptr));
  EXPECT_EQ(parts[0]->Used, 1);
  // Refused because no part is free, even though the counter, at 2, is still below its limit of 3.
  EXPECT_FALSE(item->UseNextFreePart(nullptr)) << "none left";
  EXPECT_EQ(item->PartUseCount, 2);
  // The activation compares the counter with the limit: 2 of 3 means uses remain. Once the limit
  // drops to 2 below, the same counter means used up.
  item->ActivateWithDelay(player);
  EXPECT_EQ(Count("OnUsesRemain", item), 1);
  EXPECT_FALSE(item->AskPartLimit(0));
  // As with TryPrepare, the answer is the script's, while the limit is lowered to 2 all the same.
  EXPECT_FALSE(item->AskPartLimit(2)) << "the script did not accept";
  EXPECT_EQ(item->PartUseLimit, 2);
  item->ActivateWithDelay(player);
  EXPECT_EQ(Count("OnUsedUp", item), 1);
}

TEST_F(HeldItemsTest, TheStoredMaximumIsKeptWithinThreeAndAFullItemChangesNoMore) {
  auto* item = level.Spawn<StoredCountItem>();
  Start();
  struct Case { int32_t asked; int32_t max; uint8_t full; };
  for (const Case c : {Case{7, 3, 0}, Case{-2, 0, 1}}) {
    // A new item for each case, because a maximum of 0 fills the item at once and a full item
    // takes no further changes.
    auto* fresh = level.Spawn<StoredCountItem>();
    fresh->SetStoredMax(c.asked);
    EXPECT_EQ(fresh->StoredMax, c.max) << c.asked;
    EXPECT_EQ(fresh->StoredFull, c.full) << "a maximum of 0 is full at once";
  }
  item->SetStoredMax(2);
  item->AddToStoredCount(1);
  EXPECT_EQ(item->StoredFull, 0);
  // 1 + 5 would be 6; the count is held at the maximum of 2, and reaching it sets StoredFull.
  item->AddToStoredCount(5);
  EXPECT_EQ(item->StoredCount, 2) << "kept at the maximum";
  EXPECT_EQ(item->StoredFull, 1);
  // Takes the count so far as the baseline, so the check does not depend on how often the earlier
  // calls raised the event.
  const int changes = Count("OnStoredCountChanged", item);
  item->AddToStoredCount(1);
  EXPECT_EQ(item->StoredCount, 2);
  EXPECT_EQ(Count("OnStoredCountChanged", item), changes) << "a full item raises nothing";
  item->ActivateWithDelay(player);
  EXPECT_EQ(Count("OnStoredFullUse", item), 1);
  EXPECT_FALSE(item->GetStateComponent()->FlagState);

  item->CountChoices = {4, 6};
  for (int i = 0; i < 20; ++i) {
    item->RandomizeCount();
    EXPECT_TRUE(item->DisplayedCount == 4 || item->DisplayedCount == 6) << item->DisplayedCount;
  }
  // With no choices to pick from, the count falls back to a draw from 0 to 10, both ends included.
  item->CountChoices.Empty();
  for (int i = 0; i < 20; ++i) {
    item->RandomizeCount();
    EXPECT_GE(item->DisplayedCount, 0);
    EXPECT_LE(item->DisplayedCount, 10);
  }
}

TEST_F(HeldItemsTest, TheHeldStoredItemWithTimeLeftEndsSoonAndOtherwiseNothingChanges) {
  Start();
  HeldObjectComponent* holder = player->FirstComponentOfClass<HeldObjectComponent>();
  ASSERT_NE(holder, nullptr);
  auto* item = level.Spawn<StoredCountItem>();
  // Puts the item straight into the holder, skipping any pick-up, as the function under test looks
  // at what is held.
  holder->Held = item;
  GameScriptLibrary::ShortenHeldItemTime(player, nullptr);
  // A life span of 0 means no timed end is set. Shortening must not start one, or an item meant to
  // stay would vanish.
  EXPECT_EQ(item->GetLifeSpan(), 0.0f) << "no time left: left alone";
  item->SetLifeSpan(30.0f);
  GameScriptLibrary::ShortenHeldItemTime(player, nullptr);
  // The remaining 30 seconds are cut to 0.1, so the item still ends through its normal life span;
  // the 0.2 second tick below is long enough to pass it.
  EXPECT_NEAR(item->GetLifeSpan(), 0.1f, 1e-4f);
  const WeakObjectPtr<StoredCountItem> ref(item);
  level.Tick(0.2f);
  EXPECT_FALSE(ref);
  GameScriptLibrary::ShortenHeldItemTime(nullptr, nullptr);  // no context: nothing
}

}  // namespace

namespace {

// The shipped item yard places each item with its use points, which the items find at start.
TEST(ItemYard, TheShippedYardsItemsFindTheirUsePoints) {
  TestWorld test(u"ItemYard");
  // Checked first, since a partly loaded level would make the later counts misleading. On failure
  // the first load problem is printed.
  ASSERT_EQ(test.loadedActors, 18) << (test.problems.empty() ? "" : test.problems[0]);
  test.BeginPlay();
  DualCounterItem* counted = nullptr;
  ChargeItem* charged = nullptr;
  PartUseItem* parts = nullptr;
  StoredCountItem* stored = nullptr;
  // Each pointer keeps the last actor found of its class, so the checks below describe a single
  // item of each kind.
  test.world().ForEachActor([&](Actor* actor) {
    if (auto* a = CastObject<DualCounterItem>(actor)) counted = a;
    if (auto* b = CastObject<ChargeItem>(actor)) charged = b;
    if (auto* c = CastObject<PartUseItem>(actor)) parts = c;
    if (auto* d = CastObject<StoredCountItem>(actor)) stored = d;
  });
  ASSERT_TRUE(counted && charged && parts && stored);
  EXPECT_EQ(counted->UsePoints.Num(), 3);
  ASSERT_NE(charged->FindUsePoint(NameValue("Second")), nullptr);
  EXPECT_EQ(charged->Charges.Num(), 2);
  parts->SetFirstCounterLimit(5);
  // Asking for 5 gives 2, the number of parts this item found in the level.
  EXPECT_EQ(parts->GetFirstCounterMax(), 2);
  EXPECT_EQ(stored->StoredMax, 2);
}

}  // namespace

namespace {

// What the rules read of the item the player holds: its class, whether it is held, its count and
// the share of its charge used.
TEST(HeldItemFace, EachItemReportsItsClassCountAndUsedShare) {
  TestWorld test;
  // No points are attached in this test; the values are set through the fields and SetCharges, so
  // the reports are checked without playing any use.
  auto* counted = test.Spawn<DualCounterItem>();
  auto* charged = test.Spawn<ChargeItem>();
  auto* parts = test.Spawn<PartUseItem>();
  test.BeginPlay();
  counted->UseCount = 1;  // of 3
  charged->SetCharges({NameValue("A"), NameValue("B"), NameValue("C"), NameValue("D")});
  // Removing an entry directly leaves TotalCharges at 4, so three charges remain and the used
  // share is 1/4.
  charged->Charges.RemoveAt(0);
  parts->PartUseLimit = 2;
  parts->PartUseCount = 2;
  struct Case { ObjectBase* item; int32_t itemClass; int32_t value; int32_t count; float used; };
  // The held value is what remains: 3 - 1 = 2, three charges, and 2 - 2 = 0. The held count
  // differs by class: the counted and part-use items report uses made (1 and 2), the charge item
  // reports charges left (3).
  for (const Case c : {Case{counted, 1, 2, 1, 1.0f / 3.0f}, Case{charged, 2, 3, 3, 0.25f}, Case{parts, 3, 0, 2, 1.0f}}) {
    HeldItemInfo* info = AsHeldItem(c.item);
    ASSERT_NE(info, nullptr) << c.itemClass;
    EXPECT_EQ(info->GetItemClass(), c.itemClass);
    EXPECT_EQ(info->GetHeldValue(), c.value) << c.itemClass;
    EXPECT_EQ(info->GetHeldCount(), c.count) << c.itemClass;
    EXPECT_FLOAT_EQ(info->GetUsedChargeFraction(), c.used) << c.itemClass;
  }
}

}  // namespace
