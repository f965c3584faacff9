// Class identity and registration: names are unique per process, Describe blocks belong to
// their class record, namespaced types register, and duplicate names are refused.
#include <gtest/gtest.h>

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"

namespace game {

class Lamp : public ObjectBase {
  GW_CLASS(Lamp, ObjectBase)
 public:
  int32_t Brightness = 3;
  float Warmth = 0.5f;
  int32_t Switch(int32_t times) { return Brightness += times; }
};

struct LampBulb {
  int32_t Watts = 40;
};

enum class LampMode : int32_t { Off, On };

// Two members of one name: refused when the reflection is first built.
class TwiceNamed : public ObjectBase {
  GW_CLASS(TwiceNamed, ObjectBase)
 public:
  int32_t First = 0;
  int32_t Second = 0;
};

// A member that repeats a super class's member name.
class ShadowingLamp : public Lamp {
  GW_CLASS(ShadowingLamp, Lamp)
 public:
  int32_t Other = 0;
};

class TwoFunctions : public ObjectBase {
  GW_CLASS(TwoFunctions, ObjectBase)
 public:
  void A() {}
  void B() {}
};

}  // namespace game

GW_DESCRIBE_CLASS(game::Lamp, d) {
  GW_MEMBER(d, Brightness);
  GW_MEMBER(d, Warmth, kParameterFlag);
  GW_FUNCTION(d, Switch, {"Times"});
}
GW_DESCRIBE_STRUCT(game::LampBulb, d) { GW_MEMBER(d, Watts); }
GW_ENUM(game::LampMode, {"Off", game::LampMode::Off}, {"On", game::LampMode::On});

GW_DESCRIBE_CLASS(game::TwiceNamed, d) { d.Member("Value", &game::TwiceNamed::First).Member("value", &game::TwiceNamed::Second); }
GW_DESCRIBE_CLASS(game::ShadowingLamp, d) { d.Member("Brightness", &game::ShadowingLamp::Other); }
GW_DESCRIBE_CLASS(game::TwoFunctions, d) { d.Function("Go", &game::TwoFunctions::A).Function("Go", &game::TwoFunctions::B); }

namespace {

ClassRecord* FirstDoor() { return ObjectBase::StaticClass(); }
ClassRecord* SecondDoor() { return game::Lamp::StaticClass(); }

}  // namespace

TEST(RegistrationTest, TwoClassesOfOneNameStopTheProcessNamingBothOrigins) {
  EXPECT_EXIT(
      {
        RegisterNativeClass("RegistrationTestDoor", &FirstDoor, "game/house/Door.h");
        RegisterNativeClass("RegistrationTestDoor", &SecondDoor, "game/garden/Door.h");
      },
      testing::ExitedWithCode(1), "two classes are named RegistrationTestDoor.*game/house/Door.h.*game/garden/Door.h");
  // The same class registering again (a header seen by many files) is not a duplicate.
  EXPECT_FALSE(RegisterNativeClass("Lamp", &game::Lamp::StaticClass, "elsewhere"));
}

TEST(RegistrationTest, TheDescribeFunctionBelongsToTheClassRecord) {
  ClassRecord* lamp = game::Lamp::StaticClass();
  ASSERT_NE(lamp->describe, nullptr);
  EXPECT_NE(std::string(lamp->describeOrigin).find("RegistrationTest.cpp"), std::string::npos);
  // A data-defined class of another name over the same parent gets no Describe of its own.
  ClassRecord* data = MakeDataDefinedClass(lamp, NameValue(u"RegistrationTestDataLamp"));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->describe, nullptr);
  EXPECT_NE(GetClassReflection(data)->FindMember("Brightness"), nullptr);
  EXPECT_EQ(GetClassReflection(data)->Children().size(), 0u);
  // A second, different Describe for one class stops the process.
  EXPECT_EXIT(AttachClassDescribe(&game::Lamp::StaticClass, [](ClassReflection&) {}, "other.cpp"),
              testing::ExitedWithCode(1), "class Lamp is described twice.*RegistrationTest.cpp.*other.cpp");
}

TEST(RegistrationTest, NamespacedTypesRegisterUnderTheirOwnNames) {
  EXPECT_EQ(FindClassByName(NameValue(u"Lamp")), game::Lamp::StaticClass());
  ClassReflection* reflection = GetClassReflection(game::Lamp::StaticClass());
  PropertyDescriptor* brightness = reflection->FindMember("Brightness");
  ASSERT_NE(brightness, nullptr);
  EXPECT_EQ(brightness->Kind(), PropertyKind::Int32);
  EXPECT_EQ(brightness->offset, MemberOffset(&game::Lamp::Brightness));
  ASSERT_NE(reflection->FindMember("Warmth"), nullptr);
  EXPECT_TRUE(reflection->FindMember("Warmth")->HasFlags(kParameterFlag));
  ASSERT_NE(reflection->FindOwnFunction(NameValue("Switch")), nullptr);
  EXPECT_STREQ(reflection->FindOwnFunction(NameValue("Switch"))->Parameter(0)->name, "Times");

  EXPECT_STREQ(StructOf<game::LampBulb>()->name, "LampBulb");
  EXPECT_EQ(FindStructByName("LampBulb"), StructOf<game::LampBulb>());
  EXPECT_NE(StructOf<game::LampBulb>()->FindMember("Watts"), nullptr);
  EXPECT_STREQ(EnumOf<game::LampMode>()->name, "LampMode");
}

TEST(RegistrationTest, DuplicateMemberAndFunctionNamesAreRefused) {
  EXPECT_EXIT(GetClassReflection(game::TwiceNamed::StaticClass()), testing::ExitedWithCode(1),
              "TwiceNamed describes member value twice");
  EXPECT_EXIT(GetClassReflection(game::ShadowingLamp::StaticClass()), testing::ExitedWithCode(1),
              "ShadowingLamp describes member Brightness twice");
  EXPECT_EXIT(GetClassReflection(game::TwoFunctions::StaticClass()), testing::ExitedWithCode(1),
              "TwoFunctions describes function or event Go twice");
}
