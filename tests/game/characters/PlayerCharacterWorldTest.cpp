// The player's main character in the shipped start level, driven by the keys of the shipped input
// mappings through the local player's control: it walks (recording the walking hint of the save),
// turns, sprints until its stamina is out, holds
// its breath (the held time adds up in its keyed meter), turns its hold-to-activate view, collects
// an object, takes it out and stows it, and dies when its charge meter runs full.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/central/CentralAccess.h"
#include "game/central/LevelRulesScript.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/characters/SimpleRootActor.h"
#include "game/screens/KeyedMeterStore.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/input/InputMappingStore.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/DecalComponent.h"
#include "runtime/world/Level.h"
#include "runtime/world/TriggerZone.h"
#include "runtime/world/WorldQueries.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/ScopedInputMappings.h"
#include "tests/support/TestWorld.h"

namespace {

// The shipped key mappings, as the program reads them.
void LoadShippedMappings() {
  std::ifstream file(std::filesystem::path(GW_SOURCE_DIR) / "data" / "config" / "input.ini");
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(text.empty());
  GetInputMappings().LoadFromText(text, "input.ini");
}

TEST(PlayerCharacterWorld, ThePlayersKeysWalkHoldTheBreathTurnTheViewAndTheFullChargeMeterKills) {
  const ScopedInputMappings mappings;
  ASSERT_NO_FATAL_FAILURE(LoadShippedMappings());

  LocalControlWorldIn<TestWorld> game(LocalPlayerControl::StaticClass(), u"Start");
  TestWorld& test = game.test;
  ASSERT_GT(test.loadedActors, 0);
  // The hub's floor without its rules of play.
  if (auto* script = CastObject<LevelRulesScript>(test.world().GetPersistentLevel()->GetScriptActor()))
    script->RulesClass = nullptr;
  game.BeginPlay();
  // The shipped main player class (its body mesh with its sockets and animation logic).
  ClassRecord* mainClass = LoadClassByPath(WideText(u"/Data/characters/PlayerMain.PlayerMain"), PlayerCharacterMain::StaticClass());
  ASSERT_NE(mainClass, nullptr);
  auto* c = CastObject<PlayerCharacterMain>(test.world().CreateActorAt(mainClass, Vector3(300.0f, 0.0f, 250.0f), Rotation()));
  ASSERT_NE(c, nullptr);
  LocalPlayerControl* control = game.control;
  ASSERT_TRUE(control->Possess(c));
  constexpr float dt = 1.0f / 20.0f;
  test.Tick(dt, 40);
  ASSERT_TRUE(c->GetCharacterMovement()->IsMovingOnGround());
  auto key = [&](const char* name, bool down) {
    control->InputKey(NameValue(name), down ? InputEvent::Pressed : InputEvent::Released, 1.0f, false);
  };

  // Walk forward.
  const Vector3 start = c->GetLocation();
  key("W", true);
  test.Tick(dt, 20);
  key("W", false);
  test.Tick(dt, 10);
  EXPECT_GT((c->GetLocation() - start).Length(), 100.0f) << "the character walked";
  const TwoTrackProgressRecord& progress = GetGameStateManager(game.hub)->GetSaveData()->TrackProgress;
  ASSERT_GE(progress.FiveSlots.Num(), 5);
  EXPECT_EQ(progress.FiveSlots[2], 1) << "walking records its hint";

  // A step on the start level's hard floor sounds as such and leaves a mark that fades.
  c->PlayFootstep(0, false, 0);
  ASSERT_GE(c->CurrentFootstepRecord, 0);
  EXPECT_EQ(c->FootstepRecords[c->CurrentFootstepRecord].SurfaceKind, 1);
  std::vector<Actor*> marks;
  CollectWorldActorsOfClass(&test.world(), DecalActor::StaticClass(), marks);
  ASSERT_EQ(marks.size(), 1u);
  const auto* mark = CastObject<DecalActor>(marks[0])->GetDecal();
  EXPECT_EQ(mark->kind.Get(), c->FootstepRecords[c->CurrentFootstepRecord].Decal.Get());
  EXPECT_NE(mark->kind.Get(), nullptr);

  // The turn keys turn the view, and walking follows it.
  const float yaw = control->GetControlRotation().yaw;
  key("M", true);
  test.Tick(dt, 10);
  key("M", false);
  test.Tick(dt, 1);
  const float turned = Rotation::NormalizeAxis(control->GetControlRotation().yaw - yaw);
  EXPECT_GT(turned, 5.0f);
  const Vector3 turnStart = c->GetLocation();
  key("W", true);
  test.Tick(dt, 10);
  key("W", false);
  test.Tick(dt, 10);
  const Vector3 moved = c->GetLocation() - turnStart;
  EXPECT_GT(moved.y, 0.0f) << "walked along the turned view";

  // Sprint (forward with the run key down): the stamina drains at 0.5 per second; once it is out
  // the sprint ends although the keys stay down, and the stamina comes back afterwards.
  const float full = c->Stamina;
  ASSERT_NEAR(full, 6.66f, 1e-4f);
  key("LeftShift", true);
  key("W", true);
  test.Tick(dt, 10);  // up to speed
  const float sprinting = c->Stamina;
  EXPECT_TRUE(c->RunInputHeld);
  test.Tick(dt, 20);
  EXPECT_NEAR(sprinting - c->Stamina, 0.5f, 0.05f) << "one second of sprinting";
  key("W", false);
  key("S", true);  // back the way it came, until the stamina is out
  c->Stamina = 0.3f;
  for (int frame = 0; frame < 40 && c->Stamina > 0.0f; ++frame) test.Tick(dt);
  EXPECT_LE(c->Stamina, 0.0f);
  test.Tick(dt, 2);
  EXPECT_FALSE(c->RunInputHeld) << "no sprint without stamina";
  EXPECT_FALSE(c->InteractionActive);
  test.Tick(dt, 20);
  EXPECT_GT(c->Stamina, 0.3f) << "regained while the keys stay down";
  key("S", false);
  key("LeftShift", false);
  test.Tick(dt, 10);
  c->Stamina = full;

  // Hold the breath for about two seconds, then let go: the held time is added to the meter.
  KeyedMeterStore* meters = GetHubMeterStore(game.hub);
  ASSERT_NE(meters, nullptr);
  // The test world's configuration is its own: the meter data/config/meters.ini names is added here.
  meters->RegisterMeter(PlayerCharacterBase::BreathHeldMeterName(), 600.0f);
  const float before = meters->GetValue(PlayerCharacterBase::BreathHeldMeterName());
  key("V", true);
  test.Tick(dt, 44);
  EXPECT_EQ(c->IsHoldingBreath, 1);
  EXPECT_LT(c->Breath, c->BreathMaximum);
  const float held = c->BreathHeldTime;
  EXPECT_GT(held, 1.5f);
  key("V", false);
  test.Tick(dt, 2);
  EXPECT_EQ(c->IsHoldingBreath, 0);
  EXPECT_NEAR(meters->GetValue(PlayerCharacterBase::BreathHeldMeterName()) - before, held, dt + 1e-3f);

  // While the hold-to-activate key is down the view angle offset turns; it comes back on release.
  key("Q", true);
  test.Tick(dt, 30);
  EXPECT_NEAR(c->ViewAngleOffsetA, kHurtLoopViewAngle, 1e-3f);
  key("Q", false);
  test.Tick(dt, 30);
  EXPECT_NEAR(c->ViewAngleOffsetA, 0.0f, 1e-3f);

  // An object the character collects is recorded with the control, taken out by its tag into the
  // hand and stowed again, hidden and still collected.
  auto* item = test.Spawn<SimpleRootActor>(Transform(c->GetLocation() + Vector3(100.0f, 0.0f, 0.0f)));
  item->tags.Add(GameCharacter::BarTag(0));
  c->SendActionRecordToAnimationLogic(item, WideText(u"A key"), 0, Rotation(), Vector3(), 0, 0, false);
  ASSERT_EQ(control->ActionRecordListA.Num(), 1);
  EXPECT_EQ(c->CollectFirstBarRecords().Num(), 1);
  ASSERT_TRUE(c->PlayMatchingActionRecord(GameCharacter::BarTag(0), nullptr, -1.0f, nullptr));
  EXPECT_FALSE(item->IsHidden());
  EXPECT_EQ(item->GetAttachParentActor(), c);
  c->StowHeldActionRecord();
  EXPECT_TRUE(item->IsHidden());
  EXPECT_FALSE(c->IsHeld);
  EXPECT_EQ(control->ActionRecordListA.Num(), 1);
  test.Tick(dt, 30);  // the stow's contact cool-down runs out

  // The charge meter fills in ten seconds and kills the character; the control records it.
  c->SetChargeMode(1);
  for (int frame = 0; frame < 300 && c->IsAlive(); ++frame) test.Tick(dt);
  EXPECT_FALSE(c->IsAlive());
  bool recorded = false;
  for (const auto& dead : control->DeadCharacters) recorded |= dead.Get() == c;
  EXPECT_TRUE(recorded);
}

// The item yard's zone lies ahead of its player start: the player's main character walked forward
// with the shipped keys takes it as the zone it stands in, and walked back out drops it.
TEST(PlayerCharacterWorld, WalkedIntoTheItemYardsZoneThePlayersCharacterTakesItAndDropsItOnLeaving) {
  const ScopedInputMappings mappings;
  ASSERT_NO_FATAL_FAILURE(LoadShippedMappings());

  LocalControlWorldIn<TestWorld> game(LocalPlayerControl::StaticClass(), u"ItemYard");
  TestWorld& test = game.test;
  game.BeginPlay();
  TriggerZone* zone = nullptr;
  Actor* start = nullptr;
  test.world().ForEachActor([&](Actor* actor) {
    if (auto* found = CastObject<TriggerZone>(actor)) zone = found;
    if (actor->HasTag(NameValue("PlayerStart"))) start = actor;
  });
  ASSERT_NE(zone, nullptr) << "the item yard places a zone";
  ASSERT_NE(start, nullptr);
  ClassRecord* mainClass = LoadClassByPath(WideText(u"/Data/characters/PlayerMain.PlayerMain"), PlayerCharacterMain::StaticClass());
  ASSERT_NE(mainClass, nullptr);
  auto* c = CastObject<PlayerCharacterMain>(test.world().CreateActorAt(mainClass, start->GetLocation(), start->GetRotation()));
  ASSERT_NE(c, nullptr);
  LocalPlayerControl* control = game.control;
  ASSERT_TRUE(control->Possess(c));
  constexpr float dt = 1.0f / 20.0f;
  test.Tick(dt, 20);
  ASSERT_TRUE(c->GetCharacterMovement()->IsMovingOnGround());
  EXPECT_FALSE(c->ZoneActor) << "the start lies outside the zone";

  auto walk = [&](const char* key, bool inside) {
    control->InputKey(NameValue(key), InputEvent::Pressed, 1.0f, false);
    for (int frame = 0; frame < 40 && bool(c->ZoneActor) != inside; ++frame) test.Tick(dt);
    control->InputKey(NameValue(key), InputEvent::Released, 1.0f, false);
  };
  walk("W", true);
  EXPECT_EQ(c->ZoneActor.Get(), zone) << "walked in at x " << c->GetLocation().x;
  test.Tick(dt, 10);
  EXPECT_EQ(c->ZoneActor.Get(), zone) << "standing in it";
  walk("S", false);
  EXPECT_FALSE(c->ZoneActor) << "walked back out";
  EXPECT_LT(c->GetLocation().x, 250.0f);
}

}  // namespace
