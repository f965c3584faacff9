#include "runtime/reflect/Describe.h"

#include <gtest/gtest.h>

#include "runtime/object/Objects.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/reflect/ScriptEventLog.h"

namespace {

// A game class as a game source file would declare it.
class GameHero : public ObjectBase {
  GW_CLASS(GameHero, ObjectBase)
 public:
  int32_t Health = 100;
  float Speed = 1.5f;
  WideText Title;
  bool Visible = true;
  DynamicArray<NameValue> Tags;

  void Heal(int32_t amount) { Health += amount; }
  bool IsAlive() const { return Health > 0; }
  int32_t NativeHits = 0;
  void OnHitNative(int32_t damage) { NativeHits += damage; }
};

class GameBoss : public GameHero {
  GW_CLASS(GameBoss, GameHero)
 public:
  int32_t Rage = 0;
  // Covers a return value and an out parameter in one call. With Rage at 0 and by at 4, it returns
  // 4 and sets total to 40.
  int32_t Enrage(int32_t by, int32_t& total) {
    Rage += by;
    total = Rage * 10;
    return Rage;
  }
  void OnTauntNative(int32_t times) { Rage += times; }
};

}  // namespace

// Five members and two functions, plus one script event, in about ten lines.
GW_DESCRIBE_CLASS(GameHero, d) {
  d.Member("Health", &GameHero::Health).Member("Speed", &GameHero::Speed).Member("Title", &GameHero::Title);
  d.Member("Visible", &GameHero::Visible).Member("Tags", &GameHero::Tags);
  d.Function("Heal", &GameHero::Heal, {"Amount"}).Function("IsAlive", &GameHero::IsAlive);
  d.Event<void(int32_t)>("OnHit", {"Damage"});
  d.Event<bool()>("QueryBack");
}

GW_DESCRIBE_CLASS(GameBoss, d) {
  d.Member("Rage", &GameBoss::Rage);
  d.Function("Enrage", &GameBoss::Enrage, {"By", "Total"});
  // Passing a member function makes this an event with a native implementation; its signature is
  // taken from OnTauntNative.
  d.Event("OnTaunt", &GameBoss::OnTauntNative, {"Times"});
}

TEST(DescribeTest, MembersAreDescribedFromTheirTypes) {
  ClassReflection* hero = GetClassReflection(GameHero::StaticClass());
  // Five is the number of described members; the functions and events of the class are not counted
  // among the children.
  ASSERT_EQ(hero->Children().size(), 5u);
  // The lookup ignores case: "health" finds the member described as "Health".
  const PropertyDescriptor* health = hero->FindMember("health");
  ASSERT_NE(health, nullptr);
  EXPECT_EQ(health->Kind(), PropertyKind::Int32);
  auto* sample = CreateObject<GameHero>();
  // ValuePtr adds the member's offset to the object's address, so it must land exactly on the real
  // field.
  EXPECT_EQ(health->ValuePtr(sample), &sample->Health);
  Destroy(sample);
  EXPECT_EQ(hero->FindMember("Title")->Kind(), PropertyKind::Text);
  EXPECT_EQ(hero->FindMember("Tags")->Kind(), PropertyKind::Array);
  // A derived class sees its ancestors' members first, then its own.
  ClassReflection* boss = GetClassReflection(GameBoss::StaticClass());
  // Five members inherited from GameHero plus Rage make six.
  ASSERT_EQ(boss->AllMembers().size(), 6u);
  EXPECT_STREQ(boss->AllMembers().front()->name, "Health");
  EXPECT_STREQ(boss->AllMembers().back()->name, "Rage");
}

TEST(DescribeTest, FunctionsAreFoundByNameAndCalledWithAParameterBlock) {
  auto* hero = CreateObject<GameHero>();
  const FunctionDescriptor* heal = FindFunctionByName(hero, NameValue("Heal"));
  ASSERT_NE(heal, nullptr);
  ASSERT_EQ(heal->NumParameters(), 1);
  EXPECT_STREQ(heal->Parameter(0)->name, "Amount");
  // The block is laid out from the function's descriptor, so arguments are written at each
  // parameter's own offset and not at assumed positions.
  ParameterBlock block(*heal);
  block.At<int32_t>(heal->Parameter(0)->offset) = 25;
  ProcessEvent(hero, heal, block.Data());
  // The default of 100 plus the 25 placed in the block.
  EXPECT_EQ(hero->Health, 125);

  hero->Health = 0;
  EXPECT_FALSE(CallFunctionByName<bool>(hero, NameValue("IsAlive")));
  // The literal is given as int32_t on purpose, because the argument type has to fit the
  // parameter; the double passed further down does not fit and leaves Health at 3.
  CallFunctionByName(hero, NameValue("Heal"), int32_t{3});
  EXPECT_TRUE(CallFunctionByName<bool>(hero, NameValue("IsAlive")));
  EXPECT_EQ(FindFunctionByName(hero, NameValue("NoSuchFunction")), nullptr);
  // Arguments that do not fit the parameters raise nothing.
  CallFunctionByName(hero, NameValue("Heal"), 1.0);
  EXPECT_EQ(hero->Health, 3);
  Destroy(hero);
}

TEST(DescribeTest, ADerivedClassFindsItsOwnAndItsAncestorsFunctions) {
  auto* boss = CreateObject<GameBoss>();
  // The derived class hands back the very same descriptor as its parent, not a copy of it.
  EXPECT_EQ(FindFunctionByName(boss, NameValue("Heal")), FindFunctionByName(GameHero::StaticClass(), NameValue("Heal")));
  // The search goes from a class up to its ancestors and never down to derived classes.
  EXPECT_EQ(FindFunctionByName(GameHero::StaticClass(), NameValue("Enrage")), nullptr);
  CallFunctionByName(boss, NameValue("Heal"), int32_t{-40});
  EXPECT_EQ(boss->Health, 60);
  int32_t total = 0;
  EXPECT_EQ(CallFunctionByName<int32_t>(boss, NameValue("Enrage"), int32_t{4}, total), 4);
  EXPECT_EQ(total, 40);  // written back through the out parameter
  Destroy(boss);
}

TEST(DescribeTest, AnEventWithoutANativeImplementationIsRecordedInTheEventLog) {
  auto* hero = CreateObject<GameHero>();
  ScriptEventLog& log = GetScriptEventLog(hero);
  // The log is emptied first so that the counts below cover only the calls made in this test.
  log.Clear();
  CallFunctionByName(hero, NameValue("OnHit"), int32_t{12});
  ASSERT_EQ(log.Count(NameValue("OnHit"), hero), 1);
  const ScriptEventRecord& record = log.Entries().back();
  EXPECT_EQ(record.objectName, hero->GetName());
  // The record keeps the raw parameter bytes. The single int32_t parameter takes four, which are
  // copied out with memcpy because a byte buffer promises no alignment.
  ASSERT_EQ(record.parameters.size(), 4u);
  int32_t damage = 0;
  std::memcpy(&damage, record.parameters.data(), 4);
  EXPECT_EQ(damage, 12);
  // An event whose answer the logic needs answers the neutral value.
  EXPECT_FALSE(CallFunctionByName<bool>(hero, NameValue("QueryBack")));
  EXPECT_EQ(log.Count(NameValue("QueryBack")), 1);

  // An event with a native implementation runs it and records nothing.
  auto* boss = CreateObject<GameBoss>();
  CallFunctionByName(boss, NameValue("OnTaunt"), int32_t{2});
  // Rage went from 0 to 2, so the native function ran.
  EXPECT_EQ(boss->Rage, 2);
  EXPECT_EQ(log.Count(NameValue("OnTaunt")), 0);
  EXPECT_TRUE(FindFunctionByName(boss, NameValue("OnTaunt"))->functionFlags & FunctionFlag_Event);
  Destroy(boss);

  // A stand-in handler bound to (class, event) runs in place of the record.
  BindScriptStandIn(GameHero::StaticClass(), NameValue("OnHit"), [](ObjectBase* self, const FunctionDescriptor& f, void* p) {
    static_cast<GameHero*>(self)->NativeHits += *reinterpret_cast<int32_t*>(static_cast<uint8_t*>(p) + f.Parameter(0)->offset);
  });
  CallFunctionByName(hero, NameValue("OnHit"), int32_t{5});
  EXPECT_EQ(hero->NativeHits, 5);
  EXPECT_EQ(log.Count(NameValue("OnHit")), 1);
  // The binding belongs to the class and not to this object, so it would outlive the test if it
  // were left in place.
  UnbindScriptStandIn(GameHero::StaticClass(), NameValue("OnHit"));
  Destroy(hero);
}

TEST(DescribeTest, FunctionsListNewestFirstAndTheNameMapKeepsTheLatest) {
  ClassReflection* hero = GetClassReflection(GameHero::StaticClass());
  std::vector<std::string> order;
  for (FunctionDescriptor* f = hero->firstFunction; f; f = f->next) order.push_back(f->name.ToNarrowString());
  // The block registers Heal, IsAlive, OnHit and QueryBack in that order. Each new function goes
  // to the head of the list, so walking it gives the reverse.
  EXPECT_EQ(order, (std::vector<std::string>{"QueryBack", "OnHit", "IsAlive", "Heal"}));
  FunctionDescriptor* replacement = hero->MakeFunction(NameValue("Heal"));
  FunctionDescriptor* original = hero->FindOwnFunction(NameValue("Heal"));
  hero->AddFunctionToNameMap(NameValue("Heal"), replacement);
  EXPECT_EQ(hero->FindOwnFunction(NameValue("Heal")), replacement);
  // Adding a name that is already present swaps the descriptor behind it; the count stays at four.
  EXPECT_EQ(hero->functionsByName.Num(), 4);
  // The original goes back because other tests call Heal through this same class reflection.
  hero->AddFunctionToNameMap(NameValue("Heal"), original);
}
