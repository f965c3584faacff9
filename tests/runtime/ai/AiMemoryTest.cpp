/*
 * Checks the AI's keyed value store, in which a key holds one value of one kind at a time. Values
 * are written through typed setters and read back through typed getters, and a getter that finds
 * no value of its own kind answers with a neutral one such as zero, false or null. The tests also
 * separate a key that holds a null object from a key that is absent, and cover objects destroyed
 * while stored.
 */
#include "runtime/ai/AiMemory.h"

#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

namespace {

// Members are initialized in the order declared, so the world must stay ahead of the owner and the
// owner ahead of its memory component.
struct AiMemoryTest : testing::Test {
  TestWorld test;
  Actor* owner = test.Spawn<Actor>();
  AiMemory* memory = owner->CreateComponent<AiMemory>(NameValue("Memory"));
  const NameValue key{"Target"};
};

}  // namespace

TEST_F(AiMemoryTest, EachKindReadsBackAndMissingOrOtherKindsAnswerNeutral) {
  const NameValue keys[] = {NameValue("O"), NameValue("V"), NameValue("B"), NameValue("Y"),
                            NameValue("I"), NameValue("F"), NameValue("N")};
  const NameValue missing("Missing");
  // Nothing has been written yet, so both passes read an absent key.
  for (const NameValue k : {missing, keys[0]}) {
    EXPECT_EQ(memory->GetObjectValue(k), nullptr);
    EXPECT_EQ(memory->GetVectorValue(k), Vector3::Zero());
    EXPECT_FALSE(memory->GetBoolValue(k));
    EXPECT_EQ(memory->GetByteValue(k), 0);
    EXPECT_EQ(memory->GetIntValue(k), 0);
    EXPECT_EQ(memory->GetFloatValue(k), 0.0f);
    EXPECT_TRUE(memory->GetNameValue(k).IsNone());
  }
  memory->SetObjectValue(keys[0], owner);
  // SetValueB is the setter whose value GetVectorValue reads back.
  memory->SetValueB(keys[1], {1, 2, 3});
  memory->SetBoolValue(keys[2], true);
  memory->SetByteValue(keys[3], 200);
  memory->SetIntValue(keys[4], -7);
  memory->SetFloatValue(keys[5], 2.5f);
  memory->SetNameValue(keys[6], NameValue("Alert"));
  EXPECT_EQ(memory->GetObjectValue(keys[0]), owner);
  EXPECT_EQ(memory->GetVectorValue(keys[1]), (Vector3{1, 2, 3}));
  EXPECT_TRUE(memory->GetBoolValue(keys[2]));
  EXPECT_EQ(memory->GetByteValue(keys[3]), 200);
  EXPECT_EQ(memory->GetIntValue(keys[4]), -7);
  EXPECT_EQ(memory->GetFloatValue(keys[5]), 2.5f);
  EXPECT_EQ(memory->GetNameValue(keys[6]), NameValue("Alert"));
  // A read of another kind is neutral, not a reinterpretation.
  EXPECT_EQ(memory->GetIntValue(keys[3]), 0);
  EXPECT_EQ(memory->GetFloatValue(keys[4]), 0.0f);
  EXPECT_EQ(memory->GetValueKind(keys[1]), AiMemory::ValueKind::Vector);
}

TEST_F(AiMemoryTest, ClearAndReplaceAndFreedObjects) {
  memory->SetValueB(key, {4, 5, 6});
  memory->SetObjectValue(key, owner);  // replaces the vector
  EXPECT_EQ(memory->GetVectorValue(key), Vector3::Zero());
  EXPECT_EQ(memory->GetObjectValue(key), owner);
  // Storing null keeps the key, so HasValue stays true; only ClearValue removes it.
  memory->SetObjectValue(key, nullptr);  // present, holding no object
  EXPECT_TRUE(memory->HasValue(key));
  EXPECT_EQ(memory->GetObjectValue(key), nullptr);
  memory->ClearValue(key);
  EXPECT_FALSE(memory->HasValue(key));

  Actor* other = test.Spawn<Actor>();
  memory->SetObjectValue(key, other);
  // The entry must not keep handing out the destroyed actor: after the next tick the key reads as
  // null.
  other->Destroy();
  test.Tick(0.1f);
  EXPECT_EQ(memory->GetObjectValue(key), nullptr);
  memory->SetFloatValue(NameValue("A"), 1.0f);
  memory->ClearAllValues();
  EXPECT_FALSE(memory->HasValue(NameValue("A")));
  EXPECT_FALSE(memory->HasValue(key));
}
