// The trigger zones in a world with the player's character: the zone flag, the state and
// movement-mode zones, the value blend, the prompt zone's input, the view capture, the exit
// zone's name cut and creature recovery, and the damage zone's exemption switch.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/characters/AiControlledCharacter.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/framework/GameWidgetBase.h"
#include "game/library/CharacterStateZone.h"
#include "game/library/CounterActorBase.h"
#include "game/library/MovementModeZone.h"
#include "game/library/StartOfPlayActors.h"
#include "game/library/OutsideBaseActorB.h"
#include "game/library/PartsActorC.h"
#include "game/library/PartsActorD.h"
#include "game/library/PartsActorI.h"
#include "game/library/SubLevelExitZone.h"
#include "game/library/ViewCaptureZone.h"
#include "runtime/input/InputMappingStore.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/render/RenderTarget.h"
#include "runtime/render/SceneCapturePart.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/EffectComponent.h"
#include "runtime/world/InputComponent.h"
#include "runtime/world/Level.h"
#include "runtime/world/StreamingLevel.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/PhysicsTestLevel.h"
#include "tests/support/ScopedInputMappings.h"

namespace {

constexpr float kDt = 0.1f;
// The zones under test are spawned at this point or at the same coordinates, so a character moved
// here stands at the zone's centre. kOutside is 1500 units away along x.
const Vector3 kInside(0, 0, 100);
const Vector3 kOutside(1500, 0, 100);

// A floor, one zone of the class at the centre, and the player's main character standing away.
template <class Zone>
struct ZoneGame {
  LocalControlWorldIn<PhysicsTestLevel> game;
  Zone* zone = nullptr;
  PlayerCharacterMain* player = nullptr;
  // The prepare function sets up the zone before BeginPlay, for settings that are read at the
  // start of play. The control class can be changed for zones that treat a plain control
  // differently.
  explicit ZoneGame(ClassRecord* controlClass = LocalPlayerControl::StaticClass(),
                    std::function<void(Zone&)> prepare = {})
      : game(controlClass) {
    game.test.AddBox(Vector3(0, 0, -10), Vector3(2000, 2000, 10));
    ActorSpawnParameters params;
    if (prepare) params.prepare = [prepare](Actor& actor) { prepare(static_cast<Zone&>(actor)); };
    zone = static_cast<Zone*>(game.test.world().CreateActorAt(Zone::StaticClass(), Vector3(0, 0, 100), Rotation(), params));
    game.BeginPlay();
    // Spawned outside and after BeginPlay, so no overlap exists until a test calls MoveTo.
    player = game.test.template SpawnAt<PlayerCharacterMain>(kOutside);
    // The control is taken from the world because game.control is typed as a LocalPlayerControl,
    // and some cases run with a plain PlayerControl.
    game.test.world().GetFirstLocalPlayerControl()->Possess(player);
    game.test.Tick(kDt);
  }
  // Jumps the player to a place and then steps the world, so the zone has reacted by the time the
  // caller checks it. Time-based zones need more frames than the default of one.
  void MoveTo(const Vector3& at, int frames = 1) {
    player->SetLocation(at, false, nullptr, true);
    game.test.Tick(kDt, frames);
  }
};

// Three separate worlds, so no zone can affect another's player. Each zone changes one thing on
// entry and puts it back on exit: the flag and the state return to 0, the movement mode to
// Walking.
TEST(TriggerZones, TheFlagStateAndModeZonesFollowThePlayerInAndOut) {
  ZoneGame<PartsActorI> flag;
  ZoneGame<CharacterStateZone> state;
  ZoneGame<MovementModeZone> mode;
  flag.MoveTo(kInside);
  state.MoveTo(kInside);
  mode.MoveTo(kInside);
  EXPECT_EQ(flag.player->ZoneFlag, 1);
  EXPECT_EQ(state.player->CharacterState, 1);
  EXPECT_EQ(mode.player->GetCharacterMovement()->GetMovementMode(), MovementMode::Custom);
  flag.MoveTo(kOutside);
  state.MoveTo(kOutside);
  mode.MoveTo(kOutside);
  EXPECT_EQ(flag.player->ZoneFlag, 0);
  EXPECT_EQ(state.player->CharacterState, 0);
  EXPECT_EQ(mode.player->GetCharacterMovement()->GetMovementMode(), MovementMode::Walking);
}

// Hiding must not switch off the zone's overlaps, so the hidden actor has to change the movement
// mode on entry and restore it on exit. The second half adds an actor that is already listed and
// expects the count to stay at 1.
TEST(TriggerZones, TheHiddenZoneHidesItselfYetStillActsAndTheListedActorJoinsTheControlOnce) {
  ZoneGame<HiddenOverlapActor> hidden;
  EXPECT_TRUE(hidden.zone->IsHidden());
  hidden.MoveTo(kInside);
  EXPECT_EQ(hidden.player->GetCharacterMovement()->GetMovementMode(), MovementMode::Custom);
  hidden.MoveTo(kOutside);
  EXPECT_EQ(hidden.player->GetCharacterMovement()->GetMovementMode(), MovementMode::Walking);
  ZoneGame<PlayerListedActor> listed;
  LocalPlayerControl* control = listed.game.control;
  ASSERT_EQ(control->ListedOutsideActors.Num(), 1);
  EXPECT_EQ(control->ListedOutsideActors[0].Get(), listed.zone);
  AddActorToFirstPlayerControl(listed.zone);
  EXPECT_EQ(control->ListedOutsideActors.Num(), 1) << "once";
}

TEST(TriggerZones, TheFlagZoneIgnoresACharacterNobodyPlays) {
  ZoneGame<PartsActorI> w;
  // Nobody possesses this second character, while the played one stays outside. It is the same
  // class as the player, so only the missing control can explain a flag of 0.
  auto* npc = w.game.test.SpawnAt<PlayerCharacterMain>(kOutside + Vector3(0, 300, 0));
  npc->SetLocation(kInside, false, nullptr, true);
  w.game.test.Tick(kDt);
  EXPECT_EQ(npc->ZoneFlag, 0);
}

// With Absolute at 0 the character's offset of 20 is taken off 120, giving 100; with Absolute at 1
// the target is 120 as it stands. Under a control with an entry list the value moves there over
// time, while under a plain control it arrives in one step.
TEST(TriggerZones, TheBlendZoneMovesTheValueToItsTargetAndBackToZero) {
  struct Case {
    uint8_t absolute;
    bool entryList;  // a LocalPlayerControl keeps an entry list; a plain control has none
    float target;
  };
  for (const Case& c : {Case{0, true, 120.0f - 20.0f}, Case{1, true, 120.0f}, Case{0, false, 100.0f}}) {
    ZoneGame<OutsideBaseActorB> w(c.entryList ? LocalPlayerControl::StaticClass() : PlayerControl::StaticClass(),
                                  [&c](OutsideBaseActorB& zone) { zone.Absolute = c.absolute; });
    // Turned on before entry, since the zone leaves a character without it alone.
    w.player->ZoneBlendEnabled = 1;
    w.player->ZoneBlendOffset = 20.0f;
    w.MoveTo(kInside);
    if (c.entryList) {
      // One step after entry the value must still be below the target, otherwise it was set and
      // not blended.
      EXPECT_LT(w.player->ZoneBlendValue, c.target) << "blended, not set";
      w.game.test.Tick(kDt, 15);  // past BlendTime
    }
    EXPECT_NEAR(w.player->ZoneBlendValue, c.target, 1e-3f) << int(c.absolute) << c.entryList;
    // The way back takes time as well, so the blended cases get 15 steps and the plain control
    // only one.
    w.MoveTo(kOutside, c.entryList ? 15 : 1);
    EXPECT_NEAR(w.player->ZoneBlendValue, 0.0f, 1e-3f);
  }
}

// Only the offset is set and ZoneBlendEnabled keeps its default. The 15 steps are as many as a
// full blend gets above, so a value of 0 is not just a blend that has yet to move.
TEST(TriggerZones, TheBlendZoneLeavesACharacterWithoutItsBlendAlone) {
  ZoneGame<OutsideBaseActorB> w;
  w.player->ZoneBlendOffset = 20.0f;
  w.MoveTo(kInside, 15);
  EXPECT_EQ(w.player->ZoneBlendValue, 0.0f);
}

TEST(TriggerZones, ThePromptZoneHoldsThePlayersInputOnlyWhileItsVisitorIsInside) {
  const ScopedInputMappings mappings;
  // Maps the E key to the Interact action; pressUse below sends that same key.
  GetInputMappings().LoadFromText("[ActionMappings]\nInteract=E\n", "test.ini");
  ZoneGame<PartsActorD> w;
  PlayerControl* control = w.game.test.world().GetFirstLocalPlayerControl();
  // Looks in the control's input stack for a component owned by the zone, so it tests whether key
  // presses can reach the zone and not just a flag on it.
  auto zoneHasInput = [&] {
    const std::vector<InputComponent*> stack = control->GetInputStack();
    return std::any_of(stack.begin(), stack.end(),
                       [&](InputComponent* input) { return input->GetOwner() == w.zone; });
  };
  ScriptEventLog& events = GetScriptEventLog(w.zone);
  // Press and release each get a step of their own, so the control handles them separately and the
  // key is up again before the next press.
  auto pressUse = [&] {
    control->InputKey(NameValue("E"), InputEvent::Pressed);
    w.game.test.Tick(kDt);
    control->InputKey(NameValue("E"), InputEvent::Released);
    w.game.test.Tick(kDt);
  };
  EXPECT_FALSE(zoneHasInput()) << "start of play gives the input back";
  pressUse();
  EXPECT_EQ(events.Count(NameValue("OnPromptUsed"), w.zone), 0) << "nobody visits";
  w.MoveTo(kInside);
  EXPECT_EQ(w.zone->Visitor.Get(), w.player);
  EXPECT_TRUE(zoneHasInput());
  pressUse();
  // The log keeps counting through the whole test, so 1 means that the press outside added nothing
  // and this one raised the event once.
  EXPECT_EQ(events.Count(NameValue("OnPromptUsed"), w.zone), 1) << "the use key inside";
  w.MoveTo(kOutside);
  EXPECT_FALSE(w.zone->Visitor);
  EXPECT_FALSE(zoneHasInput());
  EXPECT_FALSE(w.zone->Prompt);
  // A disabled main character is no visitor.
  w.player->IsDisabled = true;
  // The player was outside after the last move, so this is a new entry, and the disabled state
  // alone keeps it from becoming the visitor.
  w.MoveTo(kInside);
  EXPECT_FALSE(w.zone->Visitor);
}

// An actor with a scene capture part, for the view-capture zone.
class TestCaptureActor : public Actor {
  GW_CLASS(TestCaptureActor, Actor)

 public:
  // The capture is the actor's root, so the actor needs no other component.
  TestCaptureActor() {
    capture = CreateDefaultSubobject<SceneCapturePart>(NameValue("Capture"));
    AssignRootComponent(capture);
  }
  SceneCapturePart* capture = nullptr;
};

// The inner box runs from margin - half to half - margin on x. A margin larger than the half size
// therefore puts Min above Max, and the box still counts as valid.
TEST(TriggerZones, TheViewCaptureRunsWhileThePlayerIsInsideAndTheInnerBoxMayInvert) {
  TestCaptureActor* owner = nullptr;
  for (float margin : {50.0f, 400.0f}) {
    ZoneGame<ViewCaptureZone> w(LocalPlayerControl::StaticClass(), [&](ViewCaptureZone& zone) {
      // Created while the zone is being prepared, so the zone knows its capture owner before play
      // starts. It stands 3000 units away and is handed out through the outer variable for the
      // checks below.
      owner = static_cast<TestCaptureActor*>(zone.GetWorld()->CreateActorAt(TestCaptureActor::StaticClass(), Vector3(0, 3000, 0), Rotation()));
      zone.CaptureOwner = owner;
      zone.Margin = margin;
    });
    const float half = ViewCaptureZone::kCaptureZoneHalfSize;
    EXPECT_EQ(w.zone->InnerBox.Valid, 1);
    EXPECT_FLOAT_EQ(w.zone->InnerBox.Min.x, -half + margin);
    EXPECT_FLOAT_EQ(w.zone->InnerBox.Max.x, half - margin);
    EXPECT_EQ(w.zone->InnerBox.Min.x > w.zone->InnerBox.Max.x, margin > half);
    ASSERT_NE(w.zone->CaptureTarget, nullptr);
    EXPECT_EQ(w.zone->CaptureTarget->Format, ViewCaptureZone::kTargetFormat);
    // Switched off by hand so that finding it on after the player enters can only be the zone's
    // doing.
    owner->capture->SetCaptureSwitch(false);
    w.MoveTo(kInside);
    EXPECT_EQ(w.zone->Visitor.Get(), w.player);
    EXPECT_TRUE(owner->capture->CaptureSwitch);
    EXPECT_EQ(owner->capture->Target, w.zone->CaptureTarget);
    w.MoveTo(kOutside);
    EXPECT_FALSE(owner->capture->CaptureSwitch);
    EXPECT_FALSE(w.zone->Visitor);
  }
}

// The cut comes right after the underscore that precedes the marker's letter, so
// "Hall_HB1_Serial_3" gives "Hall_HB1_" and "_S" gives "_". A lower-case s counts too, and a name
// without the marker gives an empty text.
TEST(TriggerZones, TheExitZoneCutsThePieceNameAtItsMarker) {
  struct Case {
    const char16_t* name;
    const char16_t* cut;
  };
  for (const Case& c : {Case{u"Hall_HB1_Serial_3", u"Hall_HB1_"}, Case{u"Exit_Lft_s2", u"Exit_Lft_"},
                        Case{u"NoMarker", u""}, Case{u"", u""}, Case{u"_S", u"_"}})
    EXPECT_EQ(CutSubLevelName(c.name), std::u16string(c.cut)) << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
}

// The zone and the tagged character share one spot from the start, and only HitExempt differs
// between the two runs. Health must drop in the run with 1 and stay the same in the run with 0.
TEST(TriggerZones, TheDamageZoneHitsAnExemptCharacterOnlyWithHitExempt) {
  for (uint8_t hitExempt : {uint8_t{0}, uint8_t{1}}) {
    PhysicsTestLevel test;
    test.AddBox(Vector3(0, 0, -10), Vector3(2000, 2000, 10));
    ActorSpawnParameters params;
    params.prepare = [hitExempt](Actor& actor) {
      auto& zone = static_cast<PartsActorC&>(actor);
      zone.AcceptAll = 1;
      zone.HitExempt = hitExempt;
    };
    auto* zone = static_cast<PartsActorC*>(test.world().CreateActorAt(PartsActorC::StaticClass(), kInside, Rotation(), params));
    auto* exempt = test.SpawnAt<GameCharacter>(kInside);
    exempt->tags.Add(ExemptTag());
    test.BeginPlay();
    test.Tick(kDt);
    // The exempt character counts as an occupant in both runs, so the tag keeps it from damage and
    // not from being noticed.
    ASSERT_EQ(zone->CountOccupants(), 1);
    // Read after the first step, so the comparison covers only the direct OnHitTimer call below,
    // which saves waiting for the timer.
    const float before = exempt->Health;
    zone->OnHitTimer();
    EXPECT_EQ(exempt->Health < before, hitExempt == 1);
  }
}

}  // namespace


namespace {

// A creature that reaches the exit zone of a streamed exit piece is carried back to the tagged
// recovery spawner; in any other piece it passes.
TEST(TriggerZones, TheExitZoneOfAnExitPieceCarriesACreatureBackToARecoverySpawner) {
  for (const char* piece : {"Exit_Lft_Bot_Serial_1", "Cell_Lft_Rgt_Serial_2"}) {
    PhysicsTestLevel test;
    test.AddFloor();
    ActorSpawnParameters tagged;
    tagged.prepare = [](Actor& actor) { actor.tags.Add(NameValue(kRecoverySpawnerTag)); };
    // The spawner stands about 707 units from the zone on the ground, far enough that the 50 and
    // 150 unit limits below cannot both hold for one place.
    test.world().CreateActorAt(CounterActorBase::StaticClass(), Vector3(500, 500, 100), Rotation(), tagged);
    const std::string name(piece);
    // The tile's path drops the serial part, so "Exit_Lft_Bot_Serial_1" loads
    // "/Data/tiles/Exit_Lft_Bot", while the streamed level keeps the full name.
    const std::u16string tile = std::u16string(u"/Data/tiles/") + std::u16string(name.begin(), name.begin() + name.find("_Serial"));
    StreamingLevel* streamed = test.world().AddStreamingLevel(NameValue(piece), tile);
    ASSERT_NE(streamed, nullptr);
    test.BeginPlay();
    ASSERT_TRUE(test.world().StreamInLevel(streamed, true, false, {}));
    // Loading may take several steps, so the loop waits up to ten of them and the assertion after
    // it reports a piece that never arrived.
    for (int i = 0; i < 10 && !streamed->IsLoaded(); ++i) test.Tick(0.1f);
    ASSERT_TRUE(streamed->IsLoaded()) << piece;
    ActorSpawnParameters inPiece;
    // Puts the zone inside the streamed level. Its LevelName then gives the piece's name, which
    // decides whether a creature is carried back.
    inPiece.level = streamed->GetLoadedLevel();
    auto* zone = static_cast<SubLevelExitZone*>(
        test.world().CreateActorAt(SubLevelExitZone::StaticClass(), Vector3(0, 0, 100), Rotation(), inPiece));
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(CutSubLevelName(zone->LevelName()), name.find("Exit") == 0 ? u"Exit_Lft_Bot_" : u"Cell_Lft_Rgt_");
    // Starts well outside the zone, so the later jump to the centre is what makes it enter.
    auto* creature = test.SpawnAt<AiControlledCharacter>(Vector3(-1500, 0, 100));
    // A bare object is enough as the effect, because the search below only compares pointers.
    ObjectBase* effect = CreateObject<ObjectBase>(creature);
    creature->ExitEffect.SetObject(effect);
    test.Tick(0.1f);
    creature->SetLocation(Vector3(0, 0, 100), false, nullptr, true);
    test.Tick(0.1f);
    const Vector3 at = creature->GetLocation();
    std::vector<Vector3> played;
    test.world().ForEachActor([&](Actor* actor) {
      // Only effect actors showing this creature's own effect are collected, so other effects in
      // the world do not change the count.
      if (auto* shown = CastObject<EffectActor>(actor); shown && shown->GetEffect()->effectAsset.Get() == effect)
        played.push_back(shown->GetLocation());
    });
    if (name.find("Exit") == 0) {
      // Height is dropped from both points, since only the place on the ground is compared with
      // the spawner's.
      EXPECT_NEAR((Vector3(at.x, at.y, 0) - Vector3(500, 500, 0)).Length(), 0.0f, 50.0f) << "carried back";
      ASSERT_EQ(played.size(), 1u) << "the exit effect plays once";
      // The effect belongs where the creature vanished, near the zone's centre, and not at the
      // spawner it was moved to.
      EXPECT_LT((played[0] - Vector3(0, 0, 100)).Length(), 150.0f) << "where the creature left";
    } else {
      // A piece whose name does not start with "Exit" must neither move the creature nor play its
      // effect.
      EXPECT_LT(at.Length(), 150.0f) << "left where it was";
      EXPECT_TRUE(played.empty());
    }
  }
}

}  // namespace
