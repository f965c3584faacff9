/*
 * Drives a LocalPlayerControl inside a small test world and checks what it records, broadcasts,
 * saves and shows. Most cases share a fixture that takes the control, the hub, the session and the
 * save data from one world, while a listener bound by function name turns the control's events
 * into an ordered list of strings. Inputs such as options, rules and save values are written
 * directly, then one call on the control is made and the outcome is read back from the save data,
 * the session, the hub or the overlay. Start of play is left to the single tests, because the
 * overlay, the preloaded widget classes and the counter refill appear only then, and whatever the
 * start reads has to be in place before it.
 */
#include "game/central/LocalPlayerControl.h"

#include <gtest/gtest.h>

#include "game/framework/TintedWidget.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/central/CentralAccess.h"
#include "game/base/NamedBindingListReflection.h"
#include "game/central/PlayerScreenOverlay.h"
#include "game/central/ProgressCatalog.h"
#include "game/central/RulesBase.h"
#include "game/central/RunRules.h"
#include "game/characters/SimpleRootActor.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/PerObjectEntryList.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/characters/UntargetedPlayerCharacter.h"
#include "game/state/SaveFlagTable.h"
#include "game/screens/KeyedMeterStore.h"
#include "game/screens/TuningSubComponent.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/KeyedProgressEntry.h"
#include "game/state/TrackItem.h"
#include "game/state/TwoTrackProgressRecord.h"
#include "game/central/VariantRecord.h"
#include "runtime/render/RenderTarget.h"
#include "runtime/ui/UserWidget.h"
#include "runtime/world/ViewingObject.h"
#include "runtime/world/WorldQueries.h"
#include "runtime/object/Objects.h"
#include "tests/support/LogCapture.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/assets/DataClassLoader.h"
#include "runtime/config/ConfigStore.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/TempDir.h"

namespace {

// Records every handler call as "<handler>:<object name>".
class ControlListener : public ObjectBase {
  GW_CLASS(ControlListener, ObjectBase)
 public:
  // Shared by both handlers, so a single comparison checks which events came, with what value, and
  // in which order.
  std::vector<std::string> calls;
  // A null object is recorded as "OnObject:" with nothing after the colon, so a broadcast without
  // an object still leaves an entry.
  void OnObject(ObjectBase* object) { calls.push_back("OnObject:" + (object ? object->GetName().ToNarrowString() : "")); }
  // to_string takes the byte as an integer, so state 3 is recorded as "OnState:3" and not as a
  // control character.
  void OnState(uint8_t state) { calls.push_back("OnState:" + std::to_string(state)); }
};

// An item that answers the control's queries by name.
class KeyedItem : public ObjectBase {
  GW_CLASS(KeyedItem, ObjectBase)
 public:
  // The same answer is given for whatever key comes in.
  bool accepts = false;
  // Zero counts as not ready; the tests use 1 and 2 as ready.
  uint8_t state = 0;
  std::vector<int> keys;
  // The key is stored before the answer is given, so a refusing item still proves that it was
  // asked.
  bool UpdateKeyedSelection(uint8_t key) {
    keys.push_back(key);
    return accepts;
  }
  uint8_t GetComponentStateByte() { return state; }
};

// Counts its start-of-play hook.
class HookCountingCharacter : public GameCharacter {
  GW_CLASS(HookCountingCharacter, GameCharacter)
 public:
  // The probe's total since construction; tests compare it with an earlier reading, not with zero.
  int hooks = 0;
  // Does not call the base hook, so the probe counts the call and none of the GameCharacter's own
  // start work runs on it.
  void OnPlayStartHook() override { ++hooks; }
};

}  // namespace

// Bindings find a handler through the text given here, so these names must stay equal to the ones
// passed to AddUniqueDynamicBinding.
GW_DESCRIBE_CLASS(ControlListener, d) {
  d.Function("OnObject", &ControlListener::OnObject, {"Object"}).Function("OnState", &ControlListener::OnState, {"State"});
}
// KeyedItem shares no interface with the control beyond ObjectBase, so the control can reach these
// two functions only by their described names. Renaming one here would make the item count as an
// object that answers nothing.
GW_DESCRIBE_CLASS(KeyedItem, d) {
  d.Function("UpdateKeyedSelection", &KeyedItem::UpdateKeyedSelection, {"Key"})
      .Function("GetComponentStateByte", &KeyedItem::GetComponentStateByte);
}

namespace {

// Gives each test a new world, control and listener. Play has not begun when a test body starts,
// so a test can still set rules, options and catalogue entries that the start of play reads.
class LocalPlayerControlTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The listener is created without an outer object, so the fixture destroys it itself. This
    // runs before the members are destructed, while the world still exists.
    Destroy(listener);
    CollectDestroyedObjects();
  }
  // The name is given by the caller because the listener's strings contain it; a generated name
  // could not be written into the expected lists.
  GameCharacter* SpawnCharacter(const char* name) {
    ActorSpawnParameters params;
    params.name = NameValue(name);
    return world.test.Spawn<GameCharacter>(Transform(), params);
  }
  // Goes through the hub on each call instead of keeping a pointer, so a test sees the save data
  // the manager holds at that moment.
  GameSaveData* Save() const { return world.hub->GetGameStateManager()->GetSaveData(); }

  // Must stay declared before control: members are initialised in declaration order, and control
  // is read out of this world.
  LocalControlWorld world;
  LocalPlayerControl* control = world.control;
  ControlListener* listener = CreateObject<ControlListener>(nullptr, NameValue("Listener"));
};

TEST_F(LocalPlayerControlTest, AFreshControlHasItsDefaults) {
  // An ASSERT leaves the test at once, which keeps the dereferences below from running on a null
  // control.
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->TraceDistance, 1400.0f);
  EXPECT_TRUE(control->ResetImageOnHelperEnd);
  EXPECT_TRUE(control->BroadcastHelperValueOnEnd);
  EXPECT_FALSE(control->RulesAreRunRules);
  EXPECT_EQ(control->MainWidget.Get(), nullptr);
  EXPECT_EQ(control->SelectedObject.Get(), nullptr);
  const ViewDescription& view = control->ViewDescription;
  // Compared exactly, without a tolerance: these are assigned defaults, and the aspect ratio is
  // the float quotient 4/3 on both sides.
  const float expected[] = {90.0f, 512.0f, 0.0f, 2097152.0f, 4.0f / 3.0f};
  const float actual[] = {view.FieldOfView, view.DetailDistance, view.NearValue, view.FarValue, view.AspectRatio};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(actual[i], expected[i]) << i;
  // Looks at the two lowest bits alone: bit 1 must be set and bit 0 clear, whatever the higher
  // flags hold.
  EXPECT_EQ(view.Flags & 3u, 2u);
  // Both sub-objects exist from construction; the first hangs under the control's root.
  ASSERT_NE(control->FirstSubObject, nullptr);
  ASSERT_NE(control->GetRootComponent(), nullptr);
  // Attachment to the root is also the state the sub-object returns to when the control releases a
  // character.
  EXPECT_EQ(control->FirstSubObject->GetAttachParent(), control->GetRootComponent());
  EXPECT_NE(control->TuningComponent, nullptr);
}

TEST_F(LocalPlayerControlTest, TheAccessorsAnswerTheControlAndItsOverlay) {
  ASSERT_NE(control, nullptr);
  // Serves just as a way into the world: the accessors take an object and look up the control from
  // there.
  Actor* actor = world.test.Spawn<Actor>();
  EXPECT_EQ(GetLocalPlayerControl(actor), control);
  EXPECT_TRUE(IsLocalPlayerControl(control));
  EXPECT_EQ(GetPlayerScreenOverlay(actor), nullptr);  // made at the start of play
  world.BeginPlay();
  PlayerScreenOverlay* overlay = GetPlayerScreenOverlay(actor);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(GetPlayerScreenOverlayOf(actor), overlay);
  // The link is checked in both directions, from the control to its overlay and back.
  EXPECT_EQ(overlay->GetOwningControl(), control);
  // Null is an accepted argument and gives no overlay, so callers need no test of their own.
  EXPECT_EQ(GetPlayerScreenOverlay(nullptr), nullptr);
  // The entry list lives on the control: made once.
  PerObjectEntryList* list = GetPerObjectEntryList(actor);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(GetPerObjectEntryList(actor), list);
  // The actor passed in is merely the context; the list belongs to the control, so other actors of
  // this world lead to the same one.
  EXPECT_EQ(list->GetOwner(), control);
}

TEST(LocalPlayerControlOtherClassTest, ARuntimeControlIsNoLocalPlayerControl) {
  // Stands outside the fixture because the world has to be built with a different control class
  // from the beginning.
  LocalControlWorld world(PlayerControl::StaticClass());
  PlayerControl* runtimeControl = world.test.world().GetFirstLocalPlayerControl();
  ASSERT_NE(runtimeControl, nullptr);
  Actor* actor = world.test.Spawn<Actor>();
  EXPECT_EQ(GetLocalPlayerControl(actor), nullptr);
  EXPECT_FALSE(IsLocalPlayerControl(runtimeControl));
  // For such a control no list is made on demand, so callers have to expect null here.
  EXPECT_EQ(GetPerObjectEntryList(actor), nullptr);
  // The plain accessor takes the overlay of any control; the ...Of one only a LocalPlayerControl's.
  auto* overlay = CreateObject<PlayerScreenOverlay>(runtimeControl);
  // Set by hand, since this test never begins play.
  runtimeControl->SetScreenOverlay(overlay);
  EXPECT_EQ(GetPlayerScreenOverlay(actor), overlay);
  EXPECT_EQ(GetPlayerScreenOverlayOf(actor), nullptr);
  // An overlay of another class is no PlayerScreenOverlay.
  runtimeControl->SetScreenOverlay(CreateObject<ScreenOverlayBase>(runtimeControl));
  EXPECT_EQ(GetPlayerScreenOverlay(actor), nullptr);
}

TEST_F(LocalPlayerControlTest, ADeadCharactersNameIsRecordedOnceIgnoringCase) {
  ASSERT_NE(control, nullptr);
  // CharacterDiedHandlers passes the object on, so the listener needs the handler with an object
  // parameter.
  AddUniqueDynamicBinding(control->CharacterDiedHandlers, listener, NameValue("OnObject"));
  GameCharacter* flagged = SpawnCharacter("Guard");
  // ScriptFlagA decides whether a death also records the name; the plain character below leaves it
  // unset and stays unrecorded.
  flagged->ScriptFlagA = true;
  GameCharacter* plain = SpawnCharacter("Walker");
  Actor* other = world.test.Spawn<Actor>();

  control->NoteCharacterDied(flagged);
  control->NoteCharacterDied(plain);
  control->NoteCharacterDied(other);  // broadcast, but no GameCharacter to keep
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"OnObject:Guard", "OnObject:Walker",
                                                        "OnObject:" + other->GetName().ToNarrowString()}));
  // Two and not three: the plain Actor reached the listeners but did not enter the list of dead
  // characters.
  EXPECT_EQ(control->DeadCharacters.Num(), 2);
  ASSERT_EQ(control->MetCharacterNames.Num(), 1);
  EXPECT_TRUE(control->HasMetCharacter(flagged));
  EXPECT_FALSE(control->HasMetCharacter(plain));

  // A name recorded in other letters counts as the same: not recorded again.
  std::u16string upper(LocalPlayerControl::CharacterNameText(flagged).View());
  // Shifts a to z by 32 to the capitals, for example 97 to 65, and leaves other units alone, so
  // the stored text differs from the real name in case only.
  for (char16_t& unit : upper) unit = (unit >= u'a' && unit <= u'z') ? char16_t(unit - 32) : unit;
  // Overwrites the recorded name in place, so the next death has to match it against the
  // character's original spelling.
  control->MetCharacterNames[0] = WideText(upper);
  EXPECT_TRUE(control->HasMetCharacter(flagged));
  control->NoteCharacterDied(flagged);
  EXPECT_EQ(control->MetCharacterNames.Num(), 1);
  // The list of dead characters does not filter repeats: flagged is in it twice and plain once,
  // while the names stay at one.
  EXPECT_EQ(control->DeadCharacters.Num(), 3);

  // Under run rules nothing is recorded.
  control->RulesAreRunRules = true;
  GameCharacter* runner = SpawnCharacter("Runner");
  // The flag is set on purpose, so that the run rules are the one thing left that can keep the
  // name out.
  runner->ScriptFlagA = true;
  control->NoteCharacterDied(runner);
  EXPECT_FALSE(control->HasMetCharacter(runner));
}

TEST_F(LocalPlayerControlTest, TheEventListsFireWithTheirValues) {
  ASSERT_NE(control, nullptr);
  // One handler serves two event lists here, so the recorded order is what tells the two
  // broadcasts apart.
  AddUniqueDynamicBinding(control->ControlledCharacterHandlers, listener, NameValue("OnObject"));
  AddUniqueDynamicBinding(control->PlayerEventHandlers, listener, NameValue("OnObject"));
  AddUniqueDynamicBinding(control->CharacterStateHandlers, listener, NameValue("OnState"));
  GameCharacter* hero = SpawnCharacter("Hero");
  // Taking the character fires ControlledCharacterHandlers by itself; this is the first of the two
  // "OnObject:Hero" entries.
  ASSERT_TRUE(control->Possess(hero));
  EXPECT_EQ(control->GetCharacter(), hero);
  // Fires PlayerEventHandlers and gives the second "OnObject:Hero" entry.
  control->BroadcastObjectEventB(hero);
  control->BroadcastCharacterState(3);
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"OnObject:Hero", "OnObject:Hero", "OnState:3"}));
}

// A change is added and the sum clamped: 4 + 3 = 7 becomes 5, and 2 - 7 = -5 becomes 0. Free mode
// drops negative changes unless run rules are in force.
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
  // All three inputs are set anew in each round, because the counter and the options would
  // otherwise carry over from the case before.
  for (const Case& c : cases) {
    Save()->Options.SavedCounter = c.start;
    world.session->SetOption12(c.option12);
    control->RulesAreRunRules = c.runRules;
    control->AdjustSavedCounter(c.delta, true);
    EXPECT_EQ(Save()->Options.SavedCounter, c.expected) << c.start << " " << c.delta << " " << c.option12;
    // Read through the control as well, so its getter and the save data cannot drift apart.
    EXPECT_EQ(control->GetSavedCounter(), c.expected);
  }
}

TEST_F(LocalPlayerControlTest, HelperModeFollowsSetModeAndTheShownRow) {
  ASSERT_NE(control, nullptr);
  // Bit 5 is set beforehand to show that SetMode touches bit 0 and keeps the rest: 0x20 becomes
  // 0x21 and then 0x20 again.
  control->controlModeWord = 0x20;
  control->SetMode(3);
  EXPECT_EQ(control->controlModeWord, 0x21);
  control->SetMode(2);
  EXPECT_EQ(control->controlModeWord, 0x20);
  EXPECT_EQ(control->HelperMode, 2);
  // The row calls below reach into the overlay, which exists only once play has begun.
  world.BeginPlay();
  PlayerScreenOverlay* overlay = GetOverlayOfControl(control);
  ASSERT_NE(overlay, nullptr);
  // Row 0 is a valid row, not an empty value: it switches to mode 1 and sets bit 0.
  control->SetShownCatalogRow(0);
  EXPECT_EQ(control->HelperMode, 1);
  EXPECT_EQ(control->controlModeWord & 1, 1);
  EXPECT_TRUE(overlay->ShowPicture);
  // Puts something non-null in the picture, so that the null found after the next call is known to
  // come from that call.
  overlay->PictureTexture = listener;
  control->SetShownCatalogRow(-1);  // the picture goes, the switch stays
  EXPECT_EQ(control->HelperMode, 0);
  EXPECT_EQ(control->controlModeWord & 1, 0);
  EXPECT_EQ(overlay->PictureTexture.Get(), nullptr);
  EXPECT_TRUE(overlay->ShowPicture);
}

TEST_F(LocalPlayerControlTest, WidgetClassesComeFromTheCatalogueOncePerName) {
  ASSERT_NE(control, nullptr);
  // Without a catalogue entry: no class, nothing remembered.
  EXPECT_EQ(LocalPlayerControl::FindWidgetClassByName(control, NameValue("NoSuchWidget")), nullptr);
  // A failed lookup must leave no entry behind; one stored now would hide a class the catalogue
  // gains later.
  EXPECT_EQ(control->WidgetClassMap.Num(), 0);
  EXPECT_EQ(LocalPlayerControl::FindWidgetClassByName(nullptr, NameValue("NoSuchWidget")), nullptr);

  world.hub->CreateProgressCatalog();
  ProgressCatalog* catalogue = GetProgressCatalog();
  ASSERT_NE(catalogue, nullptr);
  catalogue->WidgetClassMap.Add(NameValue(kMainWidgetClassName), LazyClassReference(WideText(u"TintedWidget")));
  // This text names a class that exists but is no widget, so the entry tests the check on the kind
  // of class and not a failed load.
  catalogue->WidgetClassMap.Add(NameValue("NotAWidget"), LazyClassReference(WideText(u"World")));
  world.test.BeginPlay();  // an ordinary level: the catalogue's widget classes are taken at the start
  ClassRecord** main = control->WidgetClassMap.Find(NameValue(kMainWidgetClassName));
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(*main, TintedWidget::StaticClass());
  // Preloading passes over an entry of the wrong kind without storing anything, unlike the lookup
  // by name that follows.
  EXPECT_EQ(control->WidgetClassMap.Find(NameValue("NotAWidget")), nullptr);
  // Asked by name, a class of another kind is remembered as none.
  EXPECT_EQ(LocalPlayerControl::FindWidgetClassByName(control, NameValue("NotAWidget")), nullptr);
  // Find answers the place in the map and not the class, so non-null means that an entry exists,
  // although the class in it is null.
  EXPECT_NE(control->WidgetClassMap.Find(NameValue("NotAWidget")), nullptr);

  // The overlay put the main widget on the screen at its start; it makes a new one only when
  // asked to create it.
  PlayerScreenOverlay* overlay = GetOverlayOfControl(control);
  ASSERT_NE(overlay, nullptr);
  // With false the overlay only answers a widget that is already there, which proves that the
  // start of play made it.
  Widget* widget = overlay->GetMainWidget(false);
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(control->MainWidget.Get(), widget);
  EXPECT_TRUE(widget->IsOnScreen());
  overlay->RemoveMainWidget();
  // Removal clears the control's reference too, so later users of MainWidget do not meet a widget
  // that has left the screen.
  EXPECT_EQ(control->MainWidget.Get(), nullptr);
  EXPECT_FALSE(widget->IsOnScreen());
  EXPECT_EQ(overlay->GetMainWidget(false), nullptr);
  Widget* second = overlay->GetMainWidget(true);
  ASSERT_NE(second, nullptr);
  // Asking for creation again gives back the existing widget, so repeated calls do not stack
  // widgets on the screen.
  EXPECT_EQ(overlay->GetMainWidget(true), second);
  // Only a status display becomes the main widget: a widget of another kind is not kept.
  overlay->RemoveMainWidget();
  *main = UserWidget::StaticClass();
  EXPECT_EQ(overlay->GetMainWidget(true), nullptr);
  EXPECT_EQ(control->MainWidget.Get(), nullptr);
}

TEST_F(LocalPlayerControlTest, RunRulesSkipTheOrdinaryLevelSetUp) {
  ASSERT_NE(control, nullptr);
  // Has to come before the start of play, where the control looks at the rules object and sets
  // RulesAreRunRules from it.
  world.test.world().SetRulesObject(world.test.Spawn<RunRules>());
  world.hub->CreateProgressCatalog();
  // A valid widget class that an ordinary level would preload, so its absence later can be put
  // down to the run rules.
  GetProgressCatalog()->WidgetClassMap.Add(NameValue("OtherWidget"), LazyClassReference(WideText(u"UserWidget")));
  // An ordinary level raises a zero counter to 1 at the start, so a value still at zero shows that
  // the refill was skipped.
  Save()->Options.SavedCounter = 0;
  world.test.BeginPlay();
  EXPECT_TRUE(control->RulesAreRunRules);
  EXPECT_FALSE(control->TuningComponent->IsActive());
  EXPECT_EQ(control->WidgetClassMap.Find(NameValue("OtherWidget")), nullptr);  // not preloaded
  EXPECT_EQ(Save()->Options.SavedCounter, 0);
}

TEST_F(LocalPlayerControlTest, AnOrdinaryLevelRefillsAnEmptyCounterAndCountsPlayTime) {
  ASSERT_NE(control, nullptr);
  Save()->Options.SavedCounter = 0;
  world.test.BeginPlay();
  // The refill gives a single unit, not the maximum of five.
  EXPECT_EQ(Save()->Options.SavedCounter, 1);
  const WideText level(GetCurrentLevelName(control, true));
  // The number is copied out before the ticks, and the check below uses the difference, so an
  // amount already counted does not matter.
  const float before = FindOrAddKeyedProgress(*Save(), level).Counter5;
  // Four frames of 0.25 seconds make one second of play, the growth expected in Counter5.
  world.test.Tick(0.25f, 4);
  EXPECT_NEAR(FindOrAddKeyedProgress(*Save(), level).Counter5 - before, 1.0f, 1e-4f);
  // Play time on an ordinary level goes into one counter; this other one in the same entry has to
  // stay untouched.
  EXPECT_EQ(FindOrAddKeyedProgress(*Save(), level).Counter12, 0.0f);
}

// ScaledTargetSize is static and works from its arguments alone, so no world is built. Sizes go up
// to the next multiple of 4: 237.6 gives 240, although 236 is nearer. The largest scale is 2, as
// 1280 x 720 at 1000 percent ends at 2560 x 1440.
TEST(LocalPlayerControlRenderTargetTest, TheTargetSizeFollowsTheScreenAndTheScale) {
  struct Case {
    int32_t width, height;
    std::optional<float> percent;
    int32_t expectedWidth, expectedHeight;
  };
  const Case cases[] = {
      {1280, 720, 100.0f, 1280, 720},
      {1280, 720, std::nullopt, 1280, 720},  // no setting: 100 percent
      {640, 480, std::nullopt, 640, 480},
      {1280, 720, 33.0f, 424, 240},    // 422.4 -> 424, 237.6 -> 240
      {0, 0, 100.0f, 1280, 720},       // no screen size: 1280 x 720
      {-4, 720, 100.0f, 1280, 720},
      {1280, 720, -1.0f, 1280, 720},   // a negative setting: scale 1
      {1280, 720, NAN, 1280, 720},
      {1280, 720, 1000.0f, 2560, 1440},  // clamped to the largest scale
  };
  for (const Case& c : cases) {
    int32_t w = 0, h = 0;
    LocalPlayerControl::ScaledTargetSize(c.width, c.height, c.percent, w, h);
    // A missing percentage is printed as -100, which none of the cases uses, so a failure message
    // cannot confuse it with the -1 case.
    EXPECT_EQ(w, c.expectedWidth) << c.width << " " << c.percent.value_or(-100.0f);
    EXPECT_EQ(h, c.expectedHeight) << c.height << " " << c.percent.value_or(-100.0f);
  }
}

TEST_F(LocalPlayerControlTest, TheRenderTargetIsMadeOnce) {
  ASSERT_NE(control, nullptr);
  RenderTarget* target = control->GetScaledRenderTarget();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(control->GetScaledRenderTarget(), target);
  // The screen size of the test run is not fixed, so the rounding to multiples of 4 is checked and
  // not an exact size.
  EXPECT_EQ(target->Width % 4, 0);
  EXPECT_EQ(target->Height % 4, 0);
  EXPECT_GT(target->Width, 0);
}

TEST_F(LocalPlayerControlTest, ActivatingTheSelectionSpendsTheCounter) {
  ASSERT_NE(control, nullptr);
  Actor* first = world.test.Spawn<Actor>();
  Actor* other = world.test.Spawn<Actor>();
  // Two units: one is spent by the first activation, and the other shows that activating a given
  // object costs nothing.
  Save()->Options.SavedCounter = 2;
  EXPECT_FALSE(control->ActivateSelected(nullptr));  // nothing selected
  control->SetSelectedObject(first);
  // Null means the current selection, and a success takes one unit from the counter, here from 2
  // to 1.
  EXPECT_TRUE(control->ActivateSelected(nullptr));
  EXPECT_EQ(Save()->Options.SavedCounter, 1);
  // A given object is activated in place of the selection, without spending, and the selection
  // comes back afterwards.
  EXPECT_TRUE(control->ActivateSelected(other));
  EXPECT_EQ(control->SelectedObject, first);
  EXPECT_EQ(Save()->Options.SavedCounter, 1);
  Save()->Options.SavedCounter = 0;
  EXPECT_FALSE(control->ActivateSelected(nullptr));  // no counter left
  // Free mode allows the activation at zero and leaves the counter there. It stays on for the rest
  // of the test, so the refusals below come from the view and not from the empty counter.
  world.session->SetOption12(1);                     // free mode
  EXPECT_TRUE(control->ActivateSelected(nullptr));
  EXPECT_EQ(Save()->Options.SavedCounter, 0);
  // While the view follows something else, only a given object can be activated.
  control->GetViewingObject()->SetViewTarget(other);
  EXPECT_FALSE(control->ActivateSelected(nullptr));
  EXPECT_TRUE(control->ActivateSelected(other));
  // Lifts the view condition while the view still follows the other actor, so the same call that
  // was refused now succeeds.
  control->SkipViewTest = 1;
  EXPECT_TRUE(control->ActivateSelected(nullptr));
}

TEST_F(LocalPlayerControlTest, InputHandlersUnpauseAndMoveTheMirroredFloatWithinItsRange) {
  ASSERT_NE(control, nullptr);
  world.BeginPlay();
  control->OnUnpausePressed();  // not paused: nothing
  EXPECT_FALSE(IsGamePaused(control));
  SetGamePaused(control, true);
  control->OnUnpausePressed();
  EXPECT_FALSE(IsGamePaused(control));
  world.test.Tick(0.1f);  // a frame time for the axis
  // Far beyond the range whatever the frame time is, so the result has to be the upper limit
  // exactly.
  control->OnMirroredFloatAxis(1.0e6f);
  EXPECT_FLOAT_EQ(world.session->GetMirroredEngineFloat(false), ProgramContext::K);
  // The same step downwards ends at zero, the lower limit.
  control->OnMirroredFloatAxis(-1.0e6f);
  EXPECT_FLOAT_EQ(world.session->GetMirroredEngineFloat(false), 0.0f);
  // An axis at rest must leave the value where it is.
  control->OnMirroredFloatAxis(0.0f);
  EXPECT_FLOAT_EQ(world.session->GetMirroredEngineFloat(false), 0.0f);
  // A null argument is answered with true, not with a failure.
  EXPECT_TRUE(LocalPlayerControl::IsFollowingOwnCharacter(nullptr));
}

TEST_F(LocalPlayerControlTest, EveryItemIsAskedAndTheFirstReadyEntryIsFound) {
  ASSERT_NE(control, nullptr);
  auto* yes = CreateObject<KeyedItem>(control);
  auto* no = CreateObject<KeyedItem>(control);
  yes->accepts = true;
  // The accepting item goes in first: were the control to stop at the first yes, the second item's
  // key list would stay empty.
  control->AcceptingItems.Add(yes);
  control->AcceptingItems.Add(no);
  control->AcceptingItems.Add(listener);  // answers nothing: counts as no
  EXPECT_TRUE(control->AnyItemAccepts(7));
  EXPECT_EQ(yes->keys, std::vector<int>{7});
  EXPECT_EQ(no->keys, std::vector<int>{7});  // asked after a yes too
  // While the view follows something else, nobody is asked.
  control->GetViewingObject()->SetViewTarget(world.test.Spawn<Actor>());
  EXPECT_FALSE(control->AnyItemAccepts(8));
  EXPECT_EQ(yes->keys.size(), 1u);

  EXPECT_EQ(control->FirstReadyEntry(), nullptr);
  // A null entry is put in front to show that the search steps over it.
  control->ReadyEntryList.Add(nullptr);
  control->ReadyEntryList.Add(no);
  control->ReadyEntryList.Add(yes);
  EXPECT_EQ(control->FirstReadyEntry(), nullptr);
  // The entry is found behind a null and one that is not ready, so the search goes through the
  // list and does not stop at its head.
  yes->state = 1;
  EXPECT_EQ(control->FirstReadyEntry(), yes);
  // This item stands before the other in the list, so it wins as soon as it is ready; a state of 2
  // counts as ready as well as 1.
  no->state = 2;
  EXPECT_EQ(control->FirstReadyEntry(), no);
}

// At namespace scope because the callback is a plain function, which cannot capture anything from
// the test.
std::vector<bool> gDeviceChanges;
void RecordDeviceChange(bool gamepad) { gDeviceChanges.push_back(gamepad); }

TEST_F(LocalPlayerControlTest, TheHubHearsOnlyChangesOfTheInputDevice) {
  ASSERT_NE(control, nullptr);
  // The list outlives a single test, so leftovers of an earlier run in the same process have to go
  // first.
  gDeviceChanges.clear();
  world.hub->InputDeviceChanged.AddFunction(&RecordDeviceChange);
  const NameValue key("SpaceBar");
  // The last argument decides about the device, not the key: the press with true is a change, the
  // release with true is none, and the press with false changes back. Three inputs therefore give
  // two notices, true and then false.
  control->InputKey(key, InputEvent::Pressed, 1.0f, true);
  control->InputKey(key, InputEvent::Released, 1.0f, true);
  control->InputKey(key, InputEvent::Pressed, 1.0f, false);
  EXPECT_EQ(gDeviceChanges, (std::vector<bool>{true, false}));
  EXPECT_FALSE(world.hub->InputDeviceFlag);
}

TEST_F(LocalPlayerControlTest, StartAndEndOfPlayReachTheSessionAndTheMeters) {
  ASSERT_NE(control, nullptr);
  KeyedMeterStore* meters = world.hub->GetMeterStore();
  ASSERT_NE(meters, nullptr);
  // Both meters are registered before play begins, because the control writes their values at the
  // start.
  meters->RegisterMeter(NameValue(kMeterCountKey), 100.0f);
  meters->RegisterMeter(NameValue(kSaveFlagCountKey), 100.0f);
  // Set before the start, so the first reading of the option already finds it switched on.
  world.session->SetOption4(true);
  world.test.BeginPlay();
  // The 2 stands for the two meters registered above; the fixed count is added on top of them.
  EXPECT_EQ(meters->GetValue(NameValue(kMeterCountKey)), 2.0f + WorldMeterStore::kFixedMeterCount);
  EXPECT_EQ(meters->GetValue(NameValue(kSaveFlagCountKey)), static_cast<float>(CountSetSaveFlags(control)));
  EXPECT_TRUE(control->TuningComponent->IsActive());
  // Option4 drives bit 5 now and again whenever the game resumes.
  EXPECT_EQ(control->controlModeWord & 0x20, 0x20);
  world.session->SetOption4(false);
  // The bit follows the option when these handlers run, so the broadcast stands in for the game
  // resuming.
  BroadcastNamedBindings(world.session->ResumeHandlers, nullptr);
  EXPECT_EQ(control->controlModeWord & 0x20, 0);
  // The end of play has the session store its options.
  const int32_t stores = world.session->GetStoreCount();
  control->SetResultWidget(nullptr);  // no widget: only stores null
  world.test.world().EndPlay(EndPlayReason::Quit);
  // Exactly one more than before: the end of play must not store the options twice.
  EXPECT_EQ(world.session->GetStoreCount(), stores + 1);
}

TEST_F(LocalPlayerControlTest, AFinishedRunSpendsTheTrackItemOnACatalogueLevelAndElseReplays) {
  ASSERT_NE(control, nullptr);
  AddUniqueDynamicBinding(control->RunFinishedHandlers, listener, NameValue("OnObject"));
  GameCharacter* runner = SpawnCharacter("Runner");
  TwoTrackProgressRecord& track = Save()->TrackProgress;
  // Starts with 3 of the item, so one spent unit reads 2 and an untouched entry still reads 3.
  track.ItemArrays[0].Add(TrackItem{NameValue("Item"), 3});
  // Switched on from the beginning, so in the first round the missing catalogue entry alone
  // prevents the spending.
  world.session->SetOption13(1);
  const NameValue level(GetCurrentLevelName(control, true));

  {
    LogCapture log;
    control->HandleCharacterFinished(runner);  // not a catalogue level: a popup, played again, nothing spent
    EXPECT_EQ(log.Count(LogVerbosity::Display, "popup: This level is not one of the catalogue's levels"), 1);
  }
  // Playing again means travelling to the level the control is already in.
  EXPECT_EQ(world.hub->LastTravelTarget, level);
  EXPECT_EQ(track.ItemArrays[0][0].Number, 3);
  EXPECT_EQ(listener->calls, std::vector<std::string>{"OnObject:Runner"});

  // Cleared so that the next round can tell "no travel" from the target the first round left
  // behind.
  world.hub->LastTravelTarget = NameValue();
  VariantRecord record;
  // A level belongs to the catalogue when a variant record carries its name as the key, so this
  // one record turns the current level into a catalogue level.
  record.Key = level;
  CastObject<ProgressCatalog>(world.hub->GetProgressCatalogObject())->VariantRecords.Add(record);
  control->HandleCharacterFinished(runner);
  EXPECT_EQ(track.ItemArrays[0][0].Number, 2);
  EXPECT_TRUE(world.hub->LastTravelTarget.IsNone());
  world.session->SetOption13(0);  // without Option13 nothing is spent
  control->HandleCharacterFinished(runner);
  EXPECT_EQ(track.ItemArrays[0][0].Number, 2);
  // One call per finish: the broadcast does not depend on the catalogue or on the option.
  EXPECT_EQ(listener->calls.size(), 3u);
}

TEST_F(LocalPlayerControlTest, APlayerSideCharacterIsRecordedWhenTakenAndItsFlagSpent) {
  ASSERT_NE(control, nullptr);
  GameCharacter* ally = SpawnCharacter("Ally");
  ally->PlayerSideFlag = true;
  ASSERT_TRUE(control->Possess(ally));
  // Taking the character clears the flag, so it has to be set again before a second taking can
  // test for a duplicate.
  EXPECT_FALSE(ally->PlayerSideFlag);
  EXPECT_TRUE(control->HasMetCharacter(ally));
  control->Release();
  ally->PlayerSideFlag = true;
  ASSERT_TRUE(control->Possess(ally));
  // The second taking met the same condition but found the name already recorded, so the list did
  // not grow.
  EXPECT_EQ(control->MetCharacterNames.Num(), 1);
  // The first sub-object follows the character it takes, and the control's root without one.
  EXPECT_EQ(control->FirstSubObject->GetAttachParent(), ally->SocketAttachedComponent);
  control->Release();
  EXPECT_EQ(control->FirstSubObject->GetAttachParent(), control->GetRootComponent());
}

TEST_F(LocalPlayerControlTest, ARespawnComesFromTheRulesAtTheStartSpot) {
  ASSERT_NE(control, nullptr);
  auto* spot = world.test.SpawnAt<SimpleRootActor>(Vector3(300.0f, 0.0f, 500.0f));
  control->SetStartSpot(spot);
  // Without rules there is no class to spawn from, and the answer is null although a start spot is
  // set.
  EXPECT_EQ(control->RespawnCharacter(), nullptr);  // no rules object
  auto* rules = world.test.Spawn<RulesBase>();
  // The respawn reads the class from the rules at the time of the call, so changing it later in
  // this test affects the next respawn.
  rules->CharacterClass = UntargetedPlayerCharacter::StaticClass();
  world.test.world().SetRulesObject(rules);
  UntargetedPlayerCharacter* character = control->RespawnCharacter();
  ASSERT_NE(character, nullptr);
  EXPECT_EQ(control->GetControlledCharacter(), character);
  // A tolerance and not equality, since the character need not stand exactly on the spot's own
  // point.
  EXPECT_LT(Vector3::Distance(character->GetLocation(), spot->GetLocation()), 200.0f);
  // A character of another class is taken too, but not answered.
  rules->CharacterClass = GameCharacter::StaticClass();
  EXPECT_EQ(control->RespawnCharacter(), nullptr);
  // Tells the two outcomes apart: null was answered, yet the control did let go of the earlier
  // character and took the new one.
  EXPECT_NE(control->GetControlledCharacter(), character);
  EXPECT_NE(control->GetCharacter(), nullptr);
}

TEST_F(LocalPlayerControlTest, TheNearestRespawnPointWithinTheRadiusIsFound) {
  ASSERT_NE(control, nullptr);
  auto tagged = [&](float x) {
    auto* point = world.test.SpawnAt<SimpleRootActor>(Vector3(x, 0.0f, 0.0f));
    point->tags.Add(NameValue(LocalPlayerControl::kRespawnPointTag));
    return point;
  };
  // The farther point is spawned first, so a search that took the first tagged actor would fail
  // the next check.
  Actor* far = tagged(300.0f);
  Actor* near = tagged(100.0f);
  world.test.SpawnAt<SimpleRootActor>(Vector3(10.0f, 0.0f, 0.0f));  // untagged: never a respawn point
  // The untagged actor at 10 is closer than the tagged one at 100 and must still be passed over.
  EXPECT_EQ(control->FindRespawnPoint(Vector3::Zero(), 1000.0f), near);
  // Seen from 400 the order turns round: the point at 300 is 100 away and the one at 100 is 300
  // away.
  EXPECT_EQ(control->FindRespawnPoint(Vector3(400.0f, 0.0f, 0.0f), 1000.0f), far);
  // The nearest tagged point lies at a distance of exactly 100, and a distance equal to the radius
  // does not count.
  EXPECT_EQ(control->FindRespawnPoint(Vector3::Zero(), 100.0f), nullptr);  // strictly inside
}

TEST_F(LocalPlayerControlTest, TheCharacterListTellsItsListenersOfEachChange) {
  ASSERT_NE(control, nullptr);
  AddUniqueDynamicBinding(control->CharacterListHandlers, listener, NameValue("OnObject"));
  GameCharacter* a = SpawnCharacter("Alpha");
  control->AddToCharacterList(a);
  control->AddToCharacterList(a);  // once
  control->RemoveFromCharacterList(a);
  control->RemoveFromCharacterList(a);  // not there: nothing
  // Four calls give two notices, the first add and the first removal; both pass the character, so
  // a listener has to look at the list to learn which it was.
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"OnObject:Alpha", "OnObject:Alpha"}));
  EXPECT_EQ(control->CharacterList.Num(), 0);
}

TEST_F(LocalPlayerControlTest, OnlyTheWatchedKeysCount) {
  ASSERT_NE(control, nullptr);
  world.test.BeginPlay();
  EXPECT_FALSE(control->IsAnyWatchedKeyDown());
  // This key is never released, so the last check also shows that a held key outside the watched
  // set does not count.
  control->InputKey(NameValue("A"), InputEvent::Pressed);
  world.test.Tick(0.1f);
  EXPECT_FALSE(control->IsAnyWatchedKeyDown());
  control->InputKey(NameValue("GamepadFaceBottom"), InputEvent::Pressed, 1.0f, true);
  world.test.Tick(0.1f);
  EXPECT_TRUE(control->IsAnyWatchedKeyDown());
  control->InputKey(NameValue("GamepadFaceBottom"), InputEvent::Released, 1.0f, true);
  world.test.Tick(0.1f);
  EXPECT_FALSE(control->IsAnyWatchedKeyDown());
}

TEST_F(LocalPlayerControlTest, AKeyedEventPlaysOnlyTheAssetRegisteredUnderItsKey) {
  ASSERT_NE(control, nullptr);
  // The map accepts an arbitrary object as the asset, so the listener can serve as one.
  control->KeyedEventMap.Add(NameValue("Chime"), listener);
  control->HandleKeyedEvent(NameValue("Unknown"));
  // An unknown key must neither play anything nor fall back to the one asset registered.
  EXPECT_EQ(control->LastKeyedAsset, nullptr);
  // The static form finds the control through the world of the object it is given, here an actor
  // unrelated to the control.
  LocalPlayerControl::HandleKeyedEventOnFirstControl(world.test.Spawn<Actor>(), NameValue("Chime"));
  EXPECT_EQ(control->LastKeyedAsset, listener);
  LocalPlayerControl::HandleKeyedEventOnFirstControl(nullptr, NameValue("Chime"));  // no world: nothing
}

// The control's members and its keyed map hold their objects weakly: once one is freed and a
// newcomer takes its table slot, the control never reads the newcomer as it.
TEST_F(LocalPlayerControlTest, ANewObjectInTheSlotOfAFreedOneIsNeverTakenForTheOneHeld) {
  ASSERT_NE(control, nullptr);
  const NameValue key("Chime");
  // Pairs a way to make the control hold an object with a way to ask whether the control takes a
  // given object for the held one.
  struct HolderCase {
    const char* name;
    std::function<void(ObjectBase*)> hold;
    std::function<bool(ObjectBase*)> takes;
  };
  const HolderCase cases[] = {
      {"keyed event asset", [&](ObjectBase* o) { control->KeyedEventMap.Add(key, o); },
       [&](ObjectBase* o) {
         control->HandleKeyedEvent(key);
         return control->LastKeyedAsset == o;
       }},
      {"last keyed asset", [&](ObjectBase* o) { control->LastKeyedAsset = o; },
       [&](ObjectBase* o) { return control->LastKeyedAsset == o; }},
      {"result widget subject", [&](ObjectBase* o) { control->ResultWidgetSubject = o; },
       [&](ObjectBase* o) { return control->ResultWidgetSubject == o; }},
  };
  for (const HolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // An asset left from the case before would otherwise still be registered under the key.
    control->KeyedEventMap.Empty();
    ObjectBase* target = CreateObject<ObjectBase>();
    c.hold(target);
    // The held object itself must be recognised first; without that, the refusal of the newcomer
    // would prove nothing.
    ASSERT_TRUE(c.takes(target));
    // Read while the object is alive, since the comparison below needs it after the object is
    // gone.
    const int32_t slot = target->GetObjectTableIndex();
    Destroy(target);
    // Destroying alone is not enough: the collection is what frees the table slot for the next
    // object.
    EXPECT_GT(CollectDestroyedObjects(), 0);
    ObjectBase* successor = CreateObject<ObjectBase>();
    // If the new object landed in another slot, the check after it would pass without testing
    // anything, so the case stops here instead.
    ASSERT_EQ(successor->GetObjectTableIndex(), slot) << "the case needs the freed slot taken";
    EXPECT_FALSE(c.takes(successor));
    // The newcomer is freed too, so it is not left behind when the next case creates its own
    // objects.
    Destroy(successor);
    CollectDestroyedObjects();
  }
}

TEST_F(LocalPlayerControlTest, AnUntargetedCharacterRefreshesTheWorldsCharactersAfterTheOptionLevel) {
  ASSERT_NE(control, nullptr);
  auto* probe = world.test.Spawn<HookCountingCharacter>();
  // A baseline, so that hook calls made while spawning do not count.
  const int before = probe->hooks;
  RefreshCharactersForOptionLevel(nullptr);
  RefreshCharactersForOptionLevel(control);  // no character
  ASSERT_TRUE(control->Possess(SpawnCharacter("Plain")));
  RefreshCharactersForOptionLevel(control);  // not an untargeted one
  // One check covers the three calls above: a null context, no character and a character of
  // another class each leave the probe alone.
  EXPECT_EQ(probe->hooks, before);
  ASSERT_TRUE(control->Possess(world.test.Spawn<UntargetedPlayerCharacter>()));
  RefreshCharactersForOptionLevel(control);
  // Exactly one call: the refresh reaches characters the control does not own, and reaches this
  // one once.
  EXPECT_EQ(probe->hooks, before + 1);
}

TEST_F(LocalPlayerControlTest, TheMainPlayerCharacterIsKeptWhileControlled) {
  ASSERT_NE(control, nullptr);
  auto* main = world.test.Spawn<PlayerCharacterMain>();
  ASSERT_TRUE(control->Possess(main));
  EXPECT_EQ(control->MainPlayerCharacter, main);
  ASSERT_TRUE(control->Possess(SpawnCharacter("Other")));
  // Taking another character clears the reference, so MainPlayerCharacter never names one that is
  // no longer controlled.
  EXPECT_EQ(control->MainPlayerCharacter.Get(), nullptr);
}

TEST(LocalPlayerControlShippedTest, TheShippedEngineSettingsNameTheLocalPlayerControl) {
  // A new directory for the user side of the settings, so a setting saved on this machine cannot
  // override the shipped one.
  TempDir user("gw-lpc-user");
  ConfigStore store(std::filesystem::path(GW_SOURCE_DIR) / "data" / "config", user.Path());
  const std::u16string name = store.GetText("Engine", "PlayerControlClass", "engine").value_or(u"");
  // A data class of the control, with the keyed event the characters' hits play.
  ClassRecord* cls = LoadDataClass(name);
  ASSERT_NE(cls, nullptr);
  // The setting may name a data class built on the control, so descent is checked and not
  // equality.
  EXPECT_TRUE(ClassDerivesFrom(cls, LocalPlayerControl::StaticClass()));
  // Created without a world or an outer object, which is enough to read the defaults of the data
  // class and is why the test destroys it by hand.
  auto* control = CastObject<LocalPlayerControl>(CreateObject(cls, nullptr));
  ASSERT_NE(control, nullptr);
  EXPECT_NE(control->KeyedEventMap.Find(GameCharacter::FeedbackEventName()), nullptr);
  Destroy(control);
}

}  // namespace
