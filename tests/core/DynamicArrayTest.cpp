/*
 * Checks how a growable array picks its capacity, how it moves and destroys its elements, and what
 * its editing calls leave behind. Expected capacities are first computed by the growth function
 * alone, then observed on real arrays as elements arrive. Ownership is traced through a type that
 * writes its name to a shared log on destruction, so the log must be set before such an element
 * dies and must outlive the array.
 */
#include "core/DynamicArray.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/WideText.h"

namespace {

TEST(DynamicArrayGrowthTest, RuleGivesFourFirstThenNPlusThreeEighthsPlusSixteen) {
  struct Case {
    int32_t needed;
    int32_t oldCapacity;
    int32_t expected;
  };
  // From capacity 0, a need of up to 4 gives 4. Otherwise the integer sum needed + needed * 3 / 8
  // + 16 applies, so 100 gives 100 + 37 + 16 = 153. The last case would exceed int32_t and is held
  // at its maximum.
  const std::vector<Case> cases = {
      {1, 0, 4},   {2, 0, 4},    {4, 0, 4},    {5, 0, 22},  // 5 + 5*3/8 + 16
      {5, 4, 22},  {3, 2, 20},   {23, 22, 47}, {100, 80, 153},
      {std::numeric_limits<int32_t>::max() - 1, 1000, std::numeric_limits<int32_t>::max()},
  };
  for (const Case& c : cases) {
    for (std::size_t itemSize : {1u, 2u, 8u, 96u}) {
      EXPECT_EQ(CalculateArrayGrowth(c.needed, c.oldCapacity, itemSize), c.expected)
          << c.needed << " from " << c.oldCapacity << " at " << itemSize << " bytes";
    }
  }
}

TEST(DynamicArrayGrowthTest, AddingOneAtATimeFollowsTheRule) {
  DynamicArray<int> array;
  EXPECT_EQ(array.GetData(), nullptr);
  std::vector<int32_t> capacities;
  for (int i = 0; i < 48; ++i) {
    array.Add(i);
    if (capacities.empty() || capacities.back() != array.Capacity()) {
      capacities.push_back(array.Capacity());
    }
  }
  // Growth happens on adds 1, 5, 23 and 48, the last giving 48 + 18 + 16 = 82, so 48 is the fewest
  // adds that reach the fourth capacity.
  EXPECT_EQ(capacities, (std::vector<int32_t>{4, 22, 47, 82}));
  for (int i = 0; i < 48; ++i) EXPECT_EQ(array[i], i);

  DynamicArray<WideText> texts;
  texts.AddDefaulted(5);  // a first growth to 5 from empty
  EXPECT_EQ(texts.Capacity(), 22);
}

// Records constructions and destructions; not trivially copyable, so growth moves elements.
struct Tracked {
  static std::vector<std::string>* log;
  std::string name;
  explicit Tracked(std::string n) : name(std::move(n)) {}
  Tracked(const Tracked& other) : name(other.name) {}
  // Renames the source so that its destructor logs nothing; a moved-from std::string has no
  // guaranteed contents to test for.
  Tracked(Tracked&& other) noexcept : name(std::move(other.name)) { other.name = "moved"; }
  Tracked& operator=(Tracked&& other) noexcept {
    name = std::move(other.name);
    other.name = "moved";
    return *this;
  }
  ~Tracked() {
    if (name != "moved") log->push_back(name);
  }
};
std::vector<std::string>* Tracked::log = nullptr;

TEST(DynamicArrayTest, OwnerDestroysElementsInIndexOrderExactlyOnce) {
  std::vector<std::string> log;
  Tracked::log = &log;
  {
    DynamicArray<Tracked> array;
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) array.Emplace(name);  // grows twice
    EXPECT_TRUE(log.empty());
  }
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
}

TEST(DynamicArrayTest, AddingAnElementOfTheArrayItselfSurvivesTheGrowth) {
  DynamicArray<WideText> texts;
  for (const char16_t* t : {u"zero", u"one", u"two", u"three"}) texts.Add(WideText(t));
  ASSERT_EQ(texts.Num(), texts.Capacity());
  // The argument refers into the block that this add replaces, so its value must be taken before
  // the old storage goes.
  texts.Add(texts[0]);
  EXPECT_EQ(texts[4].View(), u"zero");

  DynamicArray<int> numbers = {7, 8, 9, 10};
  ASSERT_EQ(numbers.Num(), numbers.Capacity());
  numbers.Add(numbers[3]);
  EXPECT_EQ(numbers[4], 10);
}

TEST(DynamicArrayTest, RemovalsInsertAndCopies) {
  DynamicArray<int> array = {0, 1, 2, 3, 4, 5};
  array.RemoveAt(1, 2);
  EXPECT_EQ(array, (DynamicArray<int>{0, 3, 4, 5}));
  array.RemoveAtSwap(0);  // the last element takes the gap
  EXPECT_EQ(array, (DynamicArray<int>{5, 3, 4}));
  array.Insert(1, 9);
  // Index 4 equals the count here, so this insert appends.
  array.Insert(4, 8);
  EXPECT_EQ(array, (DynamicArray<int>{5, 9, 3, 4, 8}));
  EXPECT_EQ(array.Find(4), 3);
  EXPECT_EQ(array.Find(42), -1);

  array.Reserve(40);
  const DynamicArray<int> copy(array);
  EXPECT_EQ(copy.Capacity(), 5);  // copies get exactly the source's count
  EXPECT_EQ(copy, array);

  array.Empty();
  EXPECT_EQ(array.GetData(), nullptr);
  EXPECT_EQ(array.Capacity(), 0);
  // With an argument, emptying leaves room for exactly that many elements.
  array.Empty(3);
  EXPECT_EQ(array.Capacity(), 3);
  array.SetNum(2);
  EXPECT_EQ(array, (DynamicArray<int>{0, 0}));
}

TEST(DynamicArrayTest, DestroyTextArrayFreesTextsAndStorage) {
  DynamicArray<WideText> texts = {WideText(u"warning one"), WideText(u"warning two")};
  DestroyTextArray(texts);
  EXPECT_EQ(texts.Num(), 0);
  EXPECT_EQ(texts.Capacity(), 0);
  EXPECT_EQ(texts.GetData(), nullptr);
}

}  // namespace
