#include "game/central/LocalPlayerControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/central/CentralAccess.h"
#include "game/central/NamedBindingListReflection.h"
#include "game/central/PlayerScreenOverlay.h"
#include "game/central/RunRules.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/PerObjectEntryList.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/PlacedComponent.h"
#include "tests/game/central/LocalControlWorld.h"

namespace {

// Records every handler call as "<handler>:<object name>".
class ControlListener : public ObjectBase {
  GW_CLASS(ControlListener, ObjectBase)
 public:
  std::vector<std::string> calls;
  void OnObject(ObjectBase* object) { calls.push_back("OnObject:" + (object ? object->GetName().ToNarrowString() : "")); }
  void OnState(uint8_t state) { calls.push_back("OnState:" + std::to_string(state)); }
};

}  // namespace

GW_DESCRIBE_CLASS(ControlListener, d) {
  d.Function("OnObject", &ControlListener::OnObject, {"Object"}).Function("OnState", &ControlListener::OnState, {"State"});
}

namespace {

class LocalPlayerControlTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Destroy(listener);
    CollectDestroyedObjects();
  }
  GameCharacter* SpawnCharacter(const char* name) {
    ActorSpawnParameters params;
    params.name = NameValue(name);
    return world.test.Spawn<GameCharacter>(Transform(), params);
  }
  GameSaveData* Save() const { return world.hub->GetGameStateManager()->GetSaveData(); }

  LocalControlWorld world;
  LocalPlayerControl* control = world.control;
  ControlListener* listener = CreateObject<ControlListener>(nullptr, NameValue("Listener"));
};

TEST_F(LocalPlayerControlTest, AFreshControlHasItsDefaults) {
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->TraceDistance, 1400.0f);
  EXPECT_TRUE(control->ResetImageOnHelperEnd);
  EXPECT_TRUE(control->BroadcastHelperValueOnEnd);
  EXPECT_FALSE(control->RulesAreRunRules);
  EXPECT_EQ(control->MainWidget, nullptr);
  EXPECT_EQ(control->SelectedObject, nullptr);
  const ViewDescription& view = control->ViewDescription;
  const float expected[] = {90.0f, 512.0f, 0.0f, 2097152.0f, 4.0f / 3.0f};
  const float actual[] = {view.FieldOfView, view.DetailDistance, view.NearValue, view.FarValue, view.AspectRatio};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(actual[i], expected[i]) << i;
  EXPECT_EQ(view.Flags & 3u, 2u);
  // Both sub-objects exist from construction; the first hangs under the control's root.
  ASSERT_NE(control->FirstSubObject, nullptr);
  EXPECT_EQ(control->FirstSubObject->GetAttachParent(), control->GetRootComponent());
  EXPECT_NE(control->TuningComponent, nullptr);
}

TEST_F(LocalPlayerControlTest, TheAccessorsAnswerTheControlAndItsOverlay) {
  ASSERT_NE(control, nullptr);
  Actor* actor = world.test.Spawn<Actor>();
  EXPECT_EQ(GetLocalPlayerControl(actor), control);
  EXPECT_TRUE(IsLocalPlayerControl(control));
  EXPECT_EQ(GetPlayerScreenOverlay(actor), nullptr);  // made at the start of play
  world.BeginPlay();
  PlayerScreenOverlay* overlay = GetPlayerScreenOverlay(actor);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(GetPlayerScreenOverlayOf(actor), overlay);
  EXPECT_EQ(overlay->GetOwningControl(), control);
  EXPECT_EQ(GetPlayerScreenOverlay(nullptr), nullptr);
  // The entry list lives on the control: made once.
  PerObjectEntryList* list = GetPerObjectEntryList(actor);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(GetPerObjectEntryList(actor), list);
  EXPECT_EQ(list->GetOwner(), control);
}

TEST(LocalPlayerControlOtherClassTest, ARuntimeControlIsNoLocalPlayerControl) {
  LocalControlWorld world(PlayerControl::StaticClass());
  PlayerControl* runtimeControl = world.test.world().GetFirstLocalPlayerControl();
  ASSERT_NE(runtimeControl, nullptr);
  Actor* actor = world.test.Spawn<Actor>();
  EXPECT_EQ(GetLocalPlayerControl(actor), nullptr);
  EXPECT_FALSE(IsLocalPlayerControl(runtimeControl));
  EXPECT_EQ(GetPerObjectEntryList(actor), nullptr);
  // The plain accessor takes the overlay of any control; the ...Of one only a LocalPlayerControl's.
  auto* overlay = CreateObject<PlayerScreenOverlay>(runtimeControl);
  runtimeControl->SetScreenOverlay(overlay);
  EXPECT_EQ(GetPlayerScreenOverlay(actor), overlay);
  EXPECT_EQ(GetPlayerScreenOverlayOf(actor), nullptr);
  // An overlay of another class is no PlayerScreenOverlay.
  runtimeControl->SetScreenOverlay(CreateObject<ScreenOverlayBase>(runtimeControl));
  EXPECT_EQ(GetPlayerScreenOverlay(actor), nullptr);
}

TEST_F(LocalPlayerControlTest, ADeadCharactersNameIsRecordedOnceIgnoringCase) {
  ASSERT_NE(control, nullptr);
  AddUniqueDynamicBinding(control->CharacterDiedHandlers, listener, NameValue("OnObject"));
  GameCharacter* flagged = SpawnCharacter("Guard");
  flagged->ScriptFlagA = true;
  GameCharacter* plain = SpawnCharacter("Walker");
  Actor* other = world.test.Spawn<Actor>();

  control->NoteCharacterDied(flagged);
  control->NoteCharacterDied(plain);
  control->NoteCharacterDied(other);  // broadcast, but no GameCharacter to keep
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"OnObject:Guard", "OnObject:Walker",
                                                        "OnObject:" + other->GetName().ToNarrowString()}));
  EXPECT_EQ(control->DeadCharacters.Num(), 2);
  ASSERT_EQ(control->MetCharacterNames.Num(), 1);
  EXPECT_TRUE(control->HasMetCharacter(flagged));
  EXPECT_FALSE(control->HasMetCharacter(plain));

  // A name recorded in other letters counts as the same: not recorded again.
  std::u16string upper(LocalPlayerControl::CharacterNameText(flagged).View());
  for (char16_t& unit : upper) unit = (unit >= u'a' && unit <= u'z') ? char16_t(unit - 32) : unit;
  control->MetCharacterNames[0] = WideText(upper);
  EXPECT_TRUE(control->HasMetCharacter(flagged));
  control->NoteCharacterDied(flagged);
  EXPECT_EQ(control->MetCharacterNames.Num(), 1);
  EXPECT_EQ(control->DeadCharacters.Num(), 3);

  // Under run rules nothing is recorded.
  control->RulesAreRunRules = true;
  GameCharacter* runner = SpawnCharacter("Runner");
  runner->ScriptFlagA = true;
  control->NoteCharacterDied(runner);
  EXPECT_FALSE(control->HasMetCharacter(runner));
}

TEST_F(LocalPlayerControlTest, TheEventListsFireWithTheirValues) {
  ASSERT_NE(control, nullptr);
  AddUniqueDynamicBinding(control->ControlledCharacterHandlers, listener, NameValue("OnObject"));
  AddUniqueDynamicBinding(control->PlayerEventHandlers, listener, NameValue("OnObject"));
  AddUniqueDynamicBinding(control->CharacterStateHandlers, listener, NameValue("OnState"));
  GameCharacter* hero = SpawnCharacter("Hero");
  ASSERT_TRUE(control->Possess(hero));
  EXPECT_EQ(control->GetCharacter(), hero);
  control->BroadcastObjectEventB(hero);
  control->BroadcastCharacterState(3);
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"OnObject:Hero", "OnObject:Hero", "OnState:3"}));
}

TEST_F(LocalPlayerControlTest, TheSavedCounterStaysWithinZeroToFive) {
  ASSERT_NE(control, nullptr);
  ASSERT_NE(Save(), nullptr);
  struct Case {
    int32_t start, delta;
    int32_t option12;
    bool runRules;
    int32_t expected;
  };
  const Case cases[] = {
      {4, 3, 0, false, 5},   // clamped above
      {2, -7, 0, false, 0},  // clamped below
      {3, -1, 1, false, 3},  // free mode: spending is ignored
      {3, 1, 1, false, 4},   // ... gaining is not
      {3, -1, 1, true, 2},   // no free mode under run rules
  };
  for (const Case& c : cases) {
    Save()->Options.SavedCounter = c.start;
    world.session->SetOption12(c.option12);
    control->RulesAreRunRules = c.runRules;
    control->AdjustSavedCounter(c.delta, true);
    EXPECT_EQ(Save()->Options.SavedCounter, c.expected) << c.start << " " << c.delta << " " << c.option12;
    EXPECT_EQ(control->GetSavedCounter(), c.expected);
  }
}

TEST_F(LocalPlayerControlTest, ModeAndWidgetClassLookups) {
  ASSERT_NE(control, nullptr);
  control->controlModeWord = 0x20;
  control->SetMode(3);
  EXPECT_EQ(control->controlModeWord, 0x21);
  control->SetMode(2);
  EXPECT_EQ(control->controlModeWord, 0x20);
  EXPECT_EQ(control->Mode, 2);
  // A name the catalogue does not know gives no class, and nothing is remembered for it.
  EXPECT_EQ(LocalPlayerControl::FindWidgetClassByName(control, NameValue("NoSuchWidget")), nullptr);
  EXPECT_EQ(control->WidgetClassMap.Num(), 0);
  EXPECT_EQ(LocalPlayerControl::FindWidgetClassByName(nullptr, NameValue("NoSuchWidget")), nullptr);
  // Without a registered class the overlay makes no main widget.
  world.BeginPlay();
  PlayerScreenOverlay* overlay = GetOverlayOfControl(control);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->GetMainWidget(false), nullptr);
  EXPECT_EQ(overlay->GetMainWidget(true), nullptr);
  EXPECT_TRUE(LocalPlayerControl::IsFollowingOwnCharacter(nullptr));
}

}  // namespace
