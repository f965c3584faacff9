// Calls by name check each argument's kind and type before anything runs; ScriptEvent declares
// an event's name and signature once for both its description and its raise calls.
#include <gtest/gtest.h>

#include <cstring>

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "tests/runtime/reflect/ReflectTestTypes.h"
#include "tests/support/LogCapture.h"

namespace {

// The described methods either change a field or return a value, so a test can see from the
// outside whether a refused call ran after all.
class CallTarget : public ObjectBase {
  GW_CLASS(CallTarget, ObjectBase)
 public:
  int32_t Health = 10;
  void Heal(int32_t amount) { Health += amount; }
  float Scale(float by) { return by * 2.0f; }
  void Touch(CallTarget* other) { touched = other; }
  void Paint(TestColour colour) { painted = colour; }
  void Place(TestInner where) { placed = where.Count; }
  CallTarget* touched = nullptr;
  TestColour painted = TestColour::Red;
  int32_t placed = 0;

  int32_t NativeHits = 0;
  void OnStruckNative(int32_t damage) { NativeHits += damage; }

  static inline const ScriptEvent<void(int32_t)> OnHit{"OnHit", {"Damage"}};
  // Gives no parameter names, so the description falls back to "Parameter" for them.
  static inline const ScriptEvent<bool(float, int32_t)> OnAsk{"OnAsk"};
  static inline const ScriptEvent<void(int32_t)> OnStruck{"OnStruck"};
};

// Adds nothing of its own; it supplies an object of a derived class to pass where a CallTarget is
// wanted.
class CallTargetChild : public CallTarget {
  GW_CLASS(CallTargetChild, CallTarget)
};

// A class that describes "OnHit" with another signature than the declaration's.
class MisdeclaredTarget : public ObjectBase {
  GW_CLASS(MisdeclaredTarget, ObjectBase)
};

}  // namespace

GW_DESCRIBE_CLASS(CallTarget, d) {
  GW_MEMBER(d, Health);
  GW_FUNCTION(d, Heal, {"Amount"});
  GW_FUNCTION(d, Scale);
  GW_FUNCTION(d, Touch);
  GW_FUNCTION(d, Paint);
  GW_FUNCTION(d, Place);
  // OnStruck is tied to a native method, which runs when the event is raised. OnHit and OnAsk have
  // none, so raising them leaves a record in the event log.
  d.Event(CallTarget::OnHit).Event(CallTarget::OnAsk).Event(CallTarget::OnStruck, &CallTarget::OnStruckNative);
}
GW_DESCRIBE_CLASS(MisdeclaredTarget, d) { d.Event<void(float)>("OnHit"); }

// The fixture is built anew for each test, so Health starts at 10 every time. The log is a member
// and outlives TearDown, so it is still there while target is destroyed.
class TypedCallTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Destroy(target);
    CollectDestroyedObjects();
  }
  CallTarget* target = CreateObject<CallTarget>();
  LogCapture log;
};

TEST_F(TypedCallTest, MistypedArgumentsAreRefusedAndLogged) {
  // A float into an int32 parameter: the same size, another kind.
  CallFunctionByName(target, NameValue("Heal"), 1.5f);
  EXPECT_EQ(target->Health, 10);
  EXPECT_TRUE(log.HasError("call of Heal on CallTarget: parameter Amount is Int32, the argument is Float"));

  // The calls pass different argument types to a template, so each is wrapped in a function
  // without parameters to fit one table. The name in what is looked for in the logged error.
  struct Case {
    const char* what;
    std::function<void()> call;
  };
  // The third Heal case has one argument too many. Touch is refused by the declared pointer type,
  // although the object really is a CallTarget. Scale returns a float, so asking for an int32
  // gives 0, not a converted 4.
  const Case cases[] = {
      {"Heal", [&] { CallFunctionByName(target, NameValue("Heal"), uint32_t{3}); }},
      {"Heal", [&] { CallFunctionByName(target, NameValue("Heal"), 3.0); }},  // a double fits nothing
      {"Heal", [&] { CallFunctionByName(target, NameValue("Heal"), int32_t{1}, int32_t{2}); }},
      {"Paint", [&] { CallFunctionByName(target, NameValue("Paint"), TestMode::Running); }},  // another enum
      {"Paint", [&] { CallFunctionByName(target, NameValue("Paint"), int32_t{2}); }},
      {"Place", [&] { CallFunctionByName(target, NameValue("Place"), TestOuter{}); }},  // another struct
      {"Touch", [&] { CallFunctionByName(target, NameValue("Touch"), static_cast<ObjectBase*>(target)); }},
      {"Scale", [&] { EXPECT_EQ(CallFunctionByName<int32_t>(target, NameValue("Scale"), 2.0f), 0); }},  // result
  };
  for (const Case& c : cases) {
    // Without this the error of an earlier Heal case would satisfy the next one.
    log.Clear();
    c.call();
    EXPECT_TRUE(log.HasError(std::string("call of ") + c.what)) << c.what;
  }
  EXPECT_EQ(target->Health, 10);
  EXPECT_EQ(target->painted, TestColour::Red);
  EXPECT_EQ(target->touched, nullptr);
  EXPECT_EQ(target->placed, 0);
}

TEST_F(TypedCallTest, WellTypedArgumentsRun) {
  CallFunctionByName(target, NameValue("Heal"), 5);
  EXPECT_EQ(target->Health, 15);
  EXPECT_FLOAT_EQ(CallFunctionByName<float>(target, NameValue("Scale"), 2.5f), 5.0f);
  CallFunctionByName(target, NameValue("Paint"), TestColour::Blue);
  EXPECT_EQ(target->painted, TestColour::Blue);
  TestInner inner;
  inner.Count = 7;
  CallFunctionByName(target, NameValue("Place"), inner);
  EXPECT_EQ(target->placed, 7);
  auto* child = CreateObject<CallTargetChild>();
  CallFunctionByName(target, NameValue("Touch"), child);  // a derived class's object fits
  EXPECT_EQ(target->touched, child);
  // The touched field still holds the address of child after this, so it must not be followed any
  // more.
  Destroy(child);
  EXPECT_EQ(log.CountErrors("call of"), 0);
}

TEST_F(TypedCallTest, ScriptEventsDescribeAndRaiseFromOneDeclaration) {
  const FunctionDescriptor* onHit = FindFunctionByName(target, NameValue("OnHit"));
  ASSERT_NE(onHit, nullptr);
  EXPECT_TRUE(onHit->functionFlags & FunctionFlag_Event);
  ASSERT_EQ(onHit->NumParameters(), 1);
  EXPECT_STREQ(onHit->Parameter(0)->name, "Damage");
  EXPECT_STREQ(FindFunctionByName(target, NameValue("OnAsk"))->Parameter(1)->name, "Parameter");

  ScriptEventLog& events = GetScriptEventLog(target);
  // Counts are compared with one taken just before, so records already in the log do not matter.
  const int32_t before = events.Count(NameValue("OnHit"), target);
  CallTarget::OnHit.Raise(target, 12);
  EXPECT_EQ(events.Count(NameValue("OnHit"), target), before + 1);
  EXPECT_FALSE(CallTarget::OnAsk.Raise(target, 1.0f, 2));  // recorded, neutral answer

  CallTarget::OnStruck.Raise(target, 4);  // native implementation
  EXPECT_EQ(target->NativeHits, 4);

  // Raised on a class whose "OnHit" takes a float: refused, not run, logged.
  auto* other = CreateObject<MisdeclaredTarget>();
  const int32_t otherBefore = events.Count(NameValue("OnHit"), other);
  // The event passes an int32 where this class describes a float. Both take four bytes, so a check
  // of sizes alone would let it through.
  CallTarget::OnHit.Raise(other, 3);
  EXPECT_EQ(GetScriptEventLog(other).Count(NameValue("OnHit"), other), otherBefore);
  EXPECT_TRUE(log.HasError("call of OnHit on MisdeclaredTarget"));
  Destroy(other);
}

// An event raised every frame with nothing to take it must not grow the log without end, and the
// log keeps the newest records in order.
TEST_F(TypedCallTest, AnEventRaisedEveryFrameKeepsTheLogBounded) {
  // A separate log, not the one that belongs to target, so it starts empty and holds just what
  // this test records.
  ScriptEventLog events;
  constexpr int32_t kRaised = 1 << 20;
  // Each record carries its own index as its parameter bytes, which is how the checks below tell
  // which records were kept.
  for (int32_t i = 0; i < kRaised; ++i) events.Record(target, NameValue("OnAsk"), &i, static_cast<int32_t>(sizeof i));
  events.Record(target, NameValue("OnHit"), nullptr, 0);
  // 1 << 20 is 1,048,576 records, so fewer than 262,144 may remain.
  ASSERT_LT(events.Entries().size(), static_cast<size_t>(kRaised) / 4);
  EXPECT_EQ(events.Count(NameValue("OnHit")), 1);
  const auto& kept = events.Entries();
  int32_t value = 0;
  // The last entry is OnHit, which has no parameters, so the newest OnAsk is the one before it.
  std::memcpy(&value, kept[kept.size() - 2].parameters.data(), sizeof value);
  EXPECT_EQ(value, kRaised - 1);
  std::memcpy(&value, kept.front().parameters.data(), sizeof value);
  // All entries but the last are OnAsk, ending at kRaised - 1. If 1,001 entries were kept, 1,000
  // would be OnAsk and the first would hold 1,048,576 - 1,000 = 1,047,576. A gap in the kept run
  // would make the first value smaller.
  EXPECT_EQ(value, kRaised - static_cast<int32_t>(kept.size() - 1)) << "the kept records are the newest, in order";
}
