/*
 * Checks how the option object takes values, stores them and passes them on to the runtime: the
 * level setting, the viewport's effect block, the engine's float, the country code and the
 * parameter device. The fixture builds an engine with a viewport and makes it the global one, then
 * creates the options on it. Setters and apply calls reach most of these targets at once, but
 * named floats are queued and arrive when RunServiceCommands() runs. Tests therefore run the queue
 * before they judge a parameter's value. Some targets are global and outlive a test, so it matters
 * what a test leaves in them.
 */
#include "game/central/ProgramContext.h"

#include <gtest/gtest.h>

#include "runtime/world/Actor.h"
#include "runtime/world/ViewEffectComponent.h"
#include "runtime/world/ViewingObject.h"
#include "tests/support/LocalControlWorld.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "game/base/PackedKey.h"
#include "runtime/config/SettingsRegistry.h"
#include "runtime/engine/EngineObject.h"
#include "runtime/engine/ParameterDevice.h"
#include "runtime/engine/RuntimeOptionServices.h"
#include "runtime/engine/ViewportObject.h"
#include "runtime/object/Objects.h"

namespace {

// Sets an environment variable for the scope of a test and restores it after.
class ScopedEnv {
 public:
  // A null value removes the variable for the scope. The old value is copied first, since the text
  // getenv returns may change once the environment is modified. The name is kept as a bare pointer
  // and must outlive this object, as a string literal does.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  // Empty means the variable was not set, which differs from set to an empty text: the destructor
  // unsets it in the first case and writes it back in the second.
  std::optional<std::string> old_;
};

class ProgramContextTest : public ::testing::Test {
 protected:
  // The engine comes first because the viewport and the options are created on it, and it is made
  // global before the options are constructed.
  void SetUp() override {
    engine = CreateObject<EngineObject>();
    SetEngineObject(engine);
    viewport = CreateObject<ViewportObject>(engine);
    engine->SetViewportObject(viewport);
    options = CreateObject<ProgramContext>(engine);
    levelSetting = SettingsRegistry::Get().Find(LevelSettingName);
    ASSERT_NE(levelSetting, nullptr);
  }
  // Commands still queued run while the engine and its parameters exist; after that the global
  // pointer is cleared, so that it does not point at a destroyed engine.
  void TearDown() override {
    RunServiceCommands();
    SetEngineObject(nullptr);
    Destroy(engine);
    CollectDestroyedObjects();
  }
  // The device holds the parameter through a weak reference, so destroying one leaves its element
  // in the list with nothing behind it. A new parameter's Value is 1.0, which the tests read as
  // "nothing arrived".
  ParameterObject* AddParameter(const char* name) {
    auto* parameter = CreateObject<ParameterObject>(engine, NameValue(name));
    engine->GetParameterDevice()->Elements.push_back(WeakObjectRef(parameter));
    return parameter;
  }

  EngineObject* engine = nullptr;
  ViewportObject* viewport = nullptr;
  ProgramContext* options = nullptr;
  Setting* levelSetting = nullptr;
};

TEST_F(ProgramContextTest, ConstructorDefaults) {
  EXPECT_TRUE(options->Toggle0 && options->Toggle1 && options->Toggle2 && options->Toggle3 && options->Toggle4);
  EXPECT_FALSE(options->Toggle5);
  EXPECT_EQ(options->CountryCode, DefaultCountryCode);
  EXPECT_EQ(options->LevelSettingHandle, levelSetting);
  EXPECT_EQ(options->Option2, 3);
  EXPECT_EQ(options->LevelOption, 3);
  EXPECT_EQ(options->MirroredEngineFloat, 1.0f);
  EXPECT_EQ(options->Option3, 0);
  EXPECT_EQ(options->Option11, 1);
  EXPECT_EQ(options->Option13, 0);
  EXPECT_EQ(options->FloatOption5, 0.5f);
  EXPECT_FALSE(options->ApplyingGuard);
}

TEST_F(ProgramContextTest, LevelOptionTakesZeroToFourOnly) {
  options->SetLevelOption(0);
  EXPECT_EQ(options->GetLevelOption(), 0);
  EXPECT_FLOAT_EQ(levelSetting->GetFloat(), ProgramContext::LevelTable[0]);
  options->SetLevelOption(4);
  EXPECT_EQ(options->GetLevelOption(), 4);
  EXPECT_FLOAT_EQ(levelSetting->GetFloat(), ProgramContext::LevelTable[4]);
  // The values just past both ends are refused, not clamped: after -1 the option still reads 4,
  // where a clamp would have given 0.
  for (int32_t refused : {5, -1}) {
    options->SetLevelOption(refused);
    EXPECT_EQ(options->GetLevelOption(), 4) << refused;
    EXPECT_FLOAT_EQ(levelSetting->GetFloat(), ProgramContext::LevelTable[4]) << refused;
  }
}

// The clamped value goes to Option13, and five other options get its opposite: 7 becomes 1 and
// sets them to 0, -3 becomes 0 and sets them to 1.
TEST_F(ProgramContextTest, PresetClampsItsValueToZeroOrOne) {
  options->ApplyPresetValue(7, false);
  EXPECT_EQ(options->Option13, 1);
  EXPECT_EQ(options->Option5, 1);
  for (int32_t v : {options->Option7, options->Option10, options->Option6, options->Option11, options->Option12})
    EXPECT_EQ(v, 0);
  options->ApplyPresetValue(-3, false);
  EXPECT_EQ(options->Option13, 0);
  for (int32_t v : {options->Option7, options->Option10, options->Option6, options->Option11, options->Option12})
    EXPECT_EQ(v, 1);
  // Flag only: the options stay (the flag itself lives in the save data).
  options->ApplyPresetValue(1, true);
  // With the flag false, the value 1 would have made Option13 1 and Option7 0.
  EXPECT_EQ(options->Option13, 0);
  EXPECT_EQ(options->Option7, 1);
}

TEST_F(ProgramContextTest, SliderMappingsClampAndInvert) {
  // With false as second argument the value is a slider position from 0 to 1 that is mapped onto
  // the option's range; with true it is stored as it is. A position below 0 ends at the lower
  // bound B.
  options->SetFloatOption1(-0.5f, false);
  EXPECT_EQ(options->FloatOption1, ProgramContext::B);
  options->SetFloatOption1(0.4f, true);  // raw: below B
  EXPECT_EQ(options->NormalisedFloatOption1(false), 0.0f);
  EXPECT_EQ(options->NormalisedFloatOption1(true), 0.4f);
  options->SetFloatOption1(0.5f, false);
  EXPECT_FLOAT_EQ(options->NormalisedFloatOption1(false), 0.5f);
  // A NaN compares false with everything, so it can slip through a plain clamp. The setter turns
  // it into the lower bound, and the check would fail on a stored NaN because NaN does not equal
  // itself.
  options->SetFloatOption1(std::nanf(""), false);
  EXPECT_EQ(options->FloatOption1, ProgramContext::B);

  // The position is scaled by D and shifted by E on its way to the engine, the option keeps the
  // engine's value, and the getter undoes the mapping to give 0.5 again.
  options->SetMirroredEngineFloat(0.5f, false);
  EXPECT_FLOAT_EQ(engine->GetFloatSetting(), 0.5f * ProgramContext::D + ProgramContext::E);
  EXPECT_FLOAT_EQ(options->MirroredEngineFloat, engine->GetFloatSetting());
  EXPECT_FLOAT_EQ(options->GetMirroredEngineFloat(false), 0.5f);
}

TEST_F(ProgramContextTest, GuardedApplySkipsTheUnguardedSteps) {
  ParameterObject* sfx = AddParameter("SfxBus");
  options->CountryCode = u"DE";
  // Zero is the value that a full apply replaces by K, so it shows whether the fallback step ran.
  options->FloatOption1 = 0.0f;
  options->FloatOption2 = 0.25f;
  options->Toggle1 = false;
  options->MirroredEngineFloat = 3.0f;
  options->Option2 = 5;
  options->LevelOption = 1;
  // Differs from the option's own DE, so the later checks can tell whether the code was passed on.
  SetRuntimeCountryCode(u"XX");

  EXPECT_TRUE(options->CallGuardedVirtual());
  EXPECT_FALSE(options->ApplyingGuard);
  // Named floats are queued, so an unchanged parameter proves something only after the queue has
  // run.
  RunServiceCommands();
  EXPECT_EQ(GetRuntimeCountryCode(), u"XX");
  EXPECT_EQ(sfx->Value, 1.0f);           // no named float sent
  EXPECT_EQ(options->FloatOption1, 0.0f);  // no fallback
  // Re-applied all the same: toggles, the mirrored float, the level value, the level integer.
  EXPECT_EQ(viewport->Effects.FirstEffectValue, 0.0f);
  // Bit 24 of the second word marks the first effect value as overridden; it is set because
  // Toggle1 is off.
  EXPECT_NE(viewport->Effects.FlagWords[1] & (1u << 24), 0u);
  EXPECT_EQ(engine->GetFloatSetting(), 3.0f);
  EXPECT_FLOAT_EQ(levelSetting->GetFloat(), ProgramContext::LevelTable[1]);
  // The level integer follows Option2 at a distance of two: 5 gives 7 here, and elsewhere 4 gives
  // 6 and 0 gives 2.
  EXPECT_EQ(options->LevelInteger, 7);
  EXPECT_EQ(options->GetApplyCount(), 1);

  options->ApplyOptions();
  EXPECT_EQ(GetRuntimeCountryCode(), u"DE");
  EXPECT_EQ(options->FloatOption1, ProgramContext::K);
  EXPECT_EQ(sfx->Value, 1.0f);  // queued: the device changes when the commands run
  RunServiceCommands();
  EXPECT_EQ(sfx->Value, 0.25f);
  EXPECT_EQ(options->GetApplyCount(), 2);
}

TEST_F(ProgramContextTest, NamedFloatsReachEveryElementWhoseNameHoldsTheNameIgnoringCase) {
  ParameterObject* a = AddParameter("MainDialogsLeft");
  ParameterObject* b = AddParameter("dialogsRight");
  ParameterObject* other = AddParameter("Ambient");
  options->SetFloatOption4(0.3f);
  EXPECT_EQ(options->GetFloatOption4(), 0.3f);
  // One call queues one command, although two elements match; the command itself reaches both.
  EXPECT_EQ(RunServiceCommands(), 1);
  EXPECT_EQ(a->Value, 0.3f);
  EXPECT_EQ(b->Value, 0.3f);
  EXPECT_EQ(other->Value, 1.0f);
  Destroy(b);  // an element that is gone is skipped
  options->ShowTextAt(u"", 0.7f);  // the empty name is in every name
  RunServiceCommands();
  EXPECT_EQ(a->Value, 0.7f);
  EXPECT_EQ(other->Value, 0.7f);
}

TEST_F(ProgramContextTest, TogglesSetValuesAndOverrideBits) {
  options->Toggle2 = false;
  options->Toggle3 = false;
  options->ApplyToggle1();
  // A reference into the viewport, so the checks after later applies see the current values.
  const EffectSettingsBlock& block = viewport->Effects;
  EXPECT_EQ(block.FirstEffectValue, 1.0f);
  EXPECT_EQ(block.SecondEffectValue, 0.0f);
  EXPECT_EQ(block.ThirdEffectValues[0], 0.0f);
  EXPECT_EQ(block.FlagWords[0], 0u);
  // A toggle that is off sets override bits along with its zero value. Toggle1 is still on, so bit
  // 24 stays clear.
  EXPECT_EQ(block.FlagWords[1], (1u << 25) | (1u << 26));
  EXPECT_EQ(block.FlagWords[2], 1u << 16);
  options->Toggle2 = options->Toggle3 = true;
  options->Toggle4 = false;
  options->ApplyToggle1();
  // Switching Toggle2 and Toggle3 on again takes their bits away, and Toggle4 alone leaves bit 10
  // in the first word.
  EXPECT_EQ(block.FlagWords[0], 1u << 10);
  EXPECT_EQ(block.FlagWords[1], 0u);
  EXPECT_EQ(block.FlagWords[2], 0u);
  // Without the runtime's viewport object nothing happens.
  engine->SetViewportObject(nullptr);
  options->Toggle1 = false;
  options->ApplyToggle1();
  // Toggle1 is off by now, so an apply that reached the block would have written 0.
  EXPECT_EQ(block.FirstEffectValue, 1.0f);
}

TEST_F(ProgramContextTest, DefaultsResetTheNamedOptionsAndKeepTheOthers) {
  options->Option2 = 4;
  options->Toggle0 = false;
  options->Toggle5 = true;
  options->Option9 = 7;
  // This switch and mode A live outside the options object, yet the defaults reset them too.
  SetRuntimeGlobalSwitch(false);
  GameQueries::SetModeA(nullptr, 2);
  EXPECT_TRUE(options->ApplyDefaultOptions(true, true));
  EXPECT_EQ(options->MirroredEngineFloat, 2.5f);
  EXPECT_EQ(engine->GetFloatSetting(), 2.5f);
  EXPECT_EQ(options->Option2, 0);
  EXPECT_EQ(options->LevelInteger, 2);
  EXPECT_TRUE(options->Toggle0);
  EXPECT_FALSE(options->Toggle5);
  EXPECT_TRUE(GetRuntimeGlobalSwitch());
  EXPECT_EQ(GameQueries::GetModeA(nullptr), 0);
  EXPECT_EQ(options->QualityOverall, 10);
  // Option9 is not among the defaults; it takes the separate group reset below to bring it from 7
  // to 1.
  EXPECT_EQ(options->Option9, 7);
  EXPECT_EQ(options->GetDefaultsCount(), 1);

  options->ResetOptionGroup(false);
  EXPECT_EQ(options->Option9, 1);
  EXPECT_EQ(options->Option10, 0);
  EXPECT_EQ(options->Option8, 1);
}

TEST_F(ProgramContextTest, CountryCodeComesFromTheLocaleOrTheFixedCode) {
  {
    // LC_ALL overrides the other locale variables, so the result does not depend on the machine.
    // The code is the part between the underscore and the dot: de_DE.UTF-8 gives DE. The locale C
    // has no such part, which leads to the fixed code.
    ScopedEnv all("LC_ALL", "de_DE.UTF-8");
    options->QueryCountryCode();
    EXPECT_EQ(options->CountryCode, u"DE");
    EXPECT_EQ(GetRuntimeCountryCode(), u"DE");
  }
  {
    ScopedEnv all("LC_ALL", "C");
    options->QueryCountryCode();
    EXPECT_EQ(options->CountryCode, DefaultCountryCode);
  }
  EXPECT_EQ(ProgramContext::ComparePackedKey(NameValue(PackedKeyNames[2])), 2);
  // An unknown name gives 0, not a negative number, so the result alone does not reveal a miss.
  EXPECT_EQ(ProgramContext::ComparePackedKey(NameValue("Unknown")), 0);
}

TEST_F(ProgramContextTest, OptionSettersWithoutAPlayerStoreOnly) {
  options->SetOption3(2);
  EXPECT_EQ(options->GetOption3(), 2);
  options->SetOption3(2);
  EXPECT_EQ(options->GetOption3(), 2);
  options->SetOption8(0);
  EXPECT_EQ(options->GetOption8(), 0);
  options->SetOption2(4);
  EXPECT_EQ(options->LevelInteger, 6);
  options->SetOption15(false);
  EXPECT_FALSE(GetRuntimeGlobalSwitch());
  // The switch is global: left at false it would carry over into later tests.
  options->SetOption15(true);
  options->SetDisplayNameAndNotify(u"FR");
  EXPECT_EQ(options->CopyShortText(), u"FR");
  EXPECT_EQ(GetRuntimeCountryCode(), u"FR");
}

// Works without the fixture, because the option acts on a player's view and needs a world with a
// local control and a session.
TEST(ProgramContextPlayerTest, OptionEightSwitchesTheViewEffectOfThePlayersViewingObject) {
  LocalControlWorld world;
  ASSERT_NE(world.control, nullptr);
  ASSERT_NE(world.session, nullptr);
  world.BeginPlay();
  ViewingObject* view = world.control->GetViewingObject();
  ASSERT_NE(view, nullptr);
  auto* effect = CastObject<ViewEffectComponent>(view->FindComponentOfClass(ViewEffectComponent::StaticClass()));
  ASSERT_NE(effect, nullptr);
  // The search goes by class: Actor is not a component class, so nothing is found.
  EXPECT_EQ(view->FindComponentOfClass(Actor::StaticClass()), nullptr);
  world.session->SetOption8(0);
  EXPECT_FALSE(effect->IsActive());
  // For the effect the option works as a switch: 0 turns it off, and 3 turns it on.
  world.session->SetOption8(3);
  EXPECT_TRUE(effect->IsActive());
}

}  // namespace
