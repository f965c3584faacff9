/*
 * Checks that a record of nine shared holders and some plain values keeps its reference counts
 * right when it is copied, moved, assigned, destroyed or given a capture widget. A pool makes the
 * holders with controllers that report back to it, so a test can read how many controllers are
 * alive and in which order their objects were released. The controllers keep a pointer to the
 * pool, which is why each test declares the pool before the records that use it.
 */
#include "core/InputReplyRecord.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

// Holders whose controllers report, by tag, when their objects are destroyed.
class HolderPool {
 public:
  // Every holder made holds an object of its own.
  SharedHolder<void> Make(int tag) {
    // The deque keeps the addresses of earlier objects valid as more are added, which holders
    // depend on. The new controller starts with one strong count, owned by the returned holder.
    return SharedHolder<void>(&objects_.emplace_back(0), new TaggedController(this, tag));
  }
  const std::vector<int>& DestroyOrder() const { return destroyOrder_; }
  int live() const { return live_; }

 private:
  // Stands in for real destruction: DestroyObject only logs the tag, because the int itself stays
  // in the pool's deque. The live count follows controllers rather than objects, rising in the
  // constructor and falling just before the controller deletes itself. The private destructor
  // keeps controllers on the heap, where that self-deletion is valid.
  class TaggedController final : public SharedHolderCounts {
   public:
    TaggedController(HolderPool* pool, int tag) : pool_(pool), tag_(tag) { ++pool_->live_; }
    void DestroyObject() override { pool_->destroyOrder_.push_back(tag_); }
    void DeleteController() override {
      --pool_->live_;
      delete this;
    }

   private:
    ~TaggedController() = default;
    HolderPool* pool_;
    int tag_;
  };

  std::deque<int> objects_;
  std::vector<int> destroyOrder_;
  int live_ = 0;
};

constexpr int kNestedTag = 9;

// Tags: 1 for holder 1, 2 to 7 for the middle holders, 8 for holder 8, 9 for the nested pair.
InputReplyRecord MakeFullRecord(HolderPool& pool) {
  InputReplyRecord record;
  record.Handled = true;
  record.Holder1 = pool.Make(1);
  record.OptionalValue = 77;
  for (int i = 0; i < InputReplyRecord::kMiddleHolders; ++i) record.Holders2To7[i] = pool.Make(2 + i);
  record.Nested.Value = 5;
  record.Nested.Holder = pool.Make(kNestedTag);
  record.Holder8 = pool.Make(8);
  record.ModeBytes[3] = 9;
  record.FlagBits = 0xA5;
  return record;
}

// Lists the nine holders in a fixed order, so that the same index names the same holder in two
// records. The pointers lead into the record, which must outlive the list.
std::vector<const SharedHolder<void>*> AllHolders(const InputReplyRecord& record) {
  std::vector<const SharedHolder<void>*> holders{&record.Holder1};
  for (const auto& holder : record.Holders2To7) holders.push_back(&holder);
  holders.push_back(&record.Nested.Holder);
  holders.push_back(&record.Holder8);
  return holders;
}

}  // namespace

TEST(InputReplyRecordTest, DefaultRecord) {
  InputReplyRecord record;
  EXPECT_FALSE(record.Handled);
  EXPECT_FALSE(record.OptionalValue.has_value());
  EXPECT_EQ(record.ModeBytes[0], 2);
  EXPECT_EQ(record.ModeBytes[1], 7);
  EXPECT_EQ(record.ModeBytes[2], 2);
  EXPECT_EQ(record.ModeBytes[3], 0);
  EXPECT_EQ(record.FlagBits, 0);
  for (const auto* holder : AllHolders(record)) EXPECT_EQ(holder->GetController(), nullptr);
}

TEST(InputReplyRecordTest, CopyAddsAnOwnerToEveryHolderAndCopiesTheRest) {
  HolderPool pool;
  const InputReplyRecord source = MakeFullRecord(pool);
  InputReplyRecord copy(source);
  EXPECT_TRUE(copy.Handled);
  EXPECT_EQ(copy.OptionalValue, 77u);
  EXPECT_EQ(copy.Nested.Value, 5u);
  EXPECT_EQ(copy.ModeBytes[3], 9);
  EXPECT_EQ(copy.FlagBits, 0xA5);
  const auto from = AllHolders(source);
  const auto to = AllHolders(copy);
  for (std::size_t i = 0; i < from.size(); ++i) {
    EXPECT_EQ(to[i]->Get(), from[i]->Get());
    // One count belongs to the source and one to the copy.
    EXPECT_EQ(to[i]->GetController()->GetStrongCount(), 2);
  }
}

TEST(InputReplyRecordTest, CopyingOverARecordReleasesItsHoldersAndKeepsAnUnsetOptionalUnset) {
  HolderPool pool;
  InputReplyRecord destination = MakeFullRecord(pool);
  const InputReplyRecord source;  // optional unset, no holders
  destination = source;
  EXPECT_FALSE(destination.OptionalValue.has_value());
  EXPECT_EQ(pool.live(), 0);  // the destination's old holders were released, not leaked
  EXPECT_EQ(destination.ModeBytes[3], 0);
}

TEST(InputReplyRecordTest, MoveConstructionTakesEveryHolder) {
  HolderPool pool;
  InputReplyRecord source = MakeFullRecord(pool);
  InputReplyRecord moved(std::move(source));
  for (const auto* holder : AllHolders(source)) EXPECT_EQ(holder->GetController(), nullptr);
  for (const auto* holder : AllHolders(moved)) EXPECT_EQ(holder->GetController()->GetStrongCount(), 1);
  EXPECT_EQ(moved.OptionalValue, 77u);
  EXPECT_EQ(moved.Nested.Value, 5u);
  EXPECT_EQ(moved.FlagBits, 0xA5);
}

TEST(InputReplyRecordTest, MoveAssignTakesTheHoldersAndReleasesTheDestinations) {
  HolderPool pool;
  InputReplyRecord destination = MakeFullRecord(pool);
  // The tags repeat those of the destination, but the controllers are separate, so 18 are alive
  // before the assignment and 9 after it.
  InputReplyRecord source = MakeFullRecord(pool);
  source.OptionalValue.reset();
  source.FlagBits = 0x01;
  destination = std::move(source);
  EXPECT_EQ(pool.live(), 9);  // the destination's nine old holders are gone
  EXPECT_FALSE(destination.OptionalValue.has_value());
  EXPECT_EQ(destination.FlagBits, 0x01);
  for (const auto* holder : AllHolders(source)) EXPECT_EQ(holder->GetController(), nullptr);

  // Holder 1 and the nested pair move by the pair rule: one object held by both stays with both.
  InputReplyRecord other;
  // Copying raises these two controllers to a count of 2, and both records now point to the same
  // objects. The move below finds equal objects in each pair and leaves both sides as they are, so
  // the count is still 2.
  other.Holder1 = destination.Holder1;
  other.Nested = destination.Nested;
  destination = std::move(other);
  EXPECT_EQ(other.Holder1.Get(), destination.Holder1.Get());  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(other.Nested.Holder.Get(), destination.Nested.Holder.Get());
  EXPECT_EQ(destination.Holder1.GetController()->GetStrongCount(), 2);
  EXPECT_EQ(destination.Holder8.Get(), nullptr);  // holder 8 is a plain take, even of nothing
}

TEST(InputReplyRecordTest, MoveAssignToItselfChangesNothing) {
  HolderPool pool;
  InputReplyRecord record = MakeFullRecord(pool);
  InputReplyRecord& self = record;
  record = std::move(self);
  // Each holder has the only count on its controller, so releasing the destination before taking
  // from the source would destroy all nine.
  EXPECT_EQ(pool.live(), 9);
  EXPECT_EQ(record.OptionalValue, 77u);
  for (const auto* holder : AllHolders(record)) EXPECT_EQ(holder->GetController()->GetStrongCount(), 1);
}

TEST(InputReplyRecordTest, PairsSharingAControllerAreNotReleasedByTheMove) {
  HolderPool pool;
  int secondObject = 0;
  SharedHolderPair destination{1, pool.Make(1)};
  // A second object kept by the same controller.
  SharedHolderCounts* shared = destination.Holder.GetController();
  // The holder built on the next line takes over an existing count instead of adding one, so that
  // count is added by hand first, making 2.
  shared->AddStrong<SharedHolderKind::Fast>();
  SharedHolderPair source{2, SharedHolder<void>(&secondObject, shared)};
  MovePair(destination, source);
  EXPECT_EQ(destination.Value, 2u);
  EXPECT_EQ(source.Value, 2u);  // the value is copied
  // The two pairs share a controller but hold different objects, so the pointer does move and the
  // source is left empty, unlike the case of equal objects, where both sides keep theirs.
  EXPECT_EQ(destination.Holder.Get(), &secondObject);
  EXPECT_EQ(source.Holder.Get(), nullptr);
  EXPECT_EQ(shared->GetStrongCount(), 2);
  EXPECT_TRUE(pool.DestroyOrder().empty());

  // Holders 2 to 7 are plain takes: a shared controller loses the destination's count only.
  InputReplyRecord to;
  InputReplyRecord from;
  to.Holders2To7[0] = pool.Make(2);
  SharedHolderCounts* middle = to.Holders2To7[0].GetController();
  from.Holders2To7[0] = to.Holders2To7[0];
  to = std::move(from);
  // The copy had raised the count to 2. The move releases the destination's old count and hands
  // over the source's without adding one, which leaves 1.
  EXPECT_EQ(middle->GetStrongCount(), 1);
  EXPECT_EQ(from.Holders2To7[0].GetController(), nullptr);  // NOLINT(bugprone-use-after-move)
}

TEST(InputReplyRecordTest, DestructionReleasesInTheFixedOrder) {
  HolderPool pool;
  { InputReplyRecord record = MakeFullRecord(pool); }
  // The nested pair is released between holder 8 and the middle holders, so its tag 9 comes
  // second. The middle holders go from the last index to the first.
  EXPECT_EQ(pool.DestroyOrder(), (std::vector<int>{8, kNestedTag, 7, 6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(pool.live(), 0);
}

TEST(InputReplyRecordTest, SettingTheCaptureWidgetHoldsItReleasesThePreviousAndKeepsOtherFlags) {
  HolderPool pool;
  InputReplyRecord record;
  record.FlagBits = 0x01;
  record.Holder1 = pool.Make(1);
  SharedHolder<void> widget = pool.Make(2);
  record.SetCaptureWidget(widget);
  EXPECT_EQ(pool.DestroyOrder(), std::vector<int>{1}) << "the previous holder is released";
  EXPECT_EQ(record.Holder1.Get(), widget.Get());
  EXPECT_EQ(widget.GetController()->GetStrongCount(), 2) << "the reply holds its own count";
  EXPECT_EQ(record.FlagBits, 0x01 | InputReplyRecord::kCaptureBit);
  widget = SharedHolder<void>();
  EXPECT_TRUE(pool.live() == 1) << "the reply keeps the widget alive on its own";
  // The argument is the very member being set, and it now has the only count on the widget.
  // Releasing the old holder before securing the new one would destroy the widget and drop the
  // live count to 0.
  record.SetCaptureWidget(record.Holder1);  // the same holder again changes nothing
  EXPECT_EQ(pool.live(), 1);
}
