// Creatures of the shipped creature class in the shipped start level, hunting the player's
// character: seeing it, going around an obstacle to it, killing it, striking only once its
// cool-down is over even with the player in reach, and going back to wandering once it is out
// of sight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/central/LevelRulesScript.h"
#include "game/central/LocalPlayerControl.h"
#include "game/characters/AiControlledCharacter.h"
#include "game/characters/AiWandering.h"
#include "game/characters/CharacterAiController.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/state/GameStateManager.h"
#include "runtime/ai/SensingComponent.h"
#include "runtime/assets/DataClassLoader.h"
#include "runtime/reflect/Describe.h"
#include "runtime/platform/Random.h"
#include "runtime/world/Level.h"
#include "runtime/world/LocalPlayer.h"
#include "runtime/world/PlayerControl.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

class SeenRecorder : public ObjectBase {
  GW_CLASS(SeenRecorder, ObjectBase)
 public:
  void OnSeen(Actor* actor) { seen.push_back(actor); }
  std::vector<Actor*> seen;
};

// Bound on one hearer's list: notes the hearer in the order the hearers are told.
class HeardRecorder : public ObjectBase {
  GW_CLASS(HeardRecorder, ObjectBase)
 public:
  void OnHeard(Actor*, Vector3, float) { order->push_back(hearer); }
  SensingComponent* hearer = nullptr;
  std::vector<SensingComponent*>* order = nullptr;
};

}  // namespace

GW_DESCRIBE_CLASS(SeenRecorder, d) { d.Function("OnSeen", &SeenRecorder::OnSeen, {"Actor"}); }
GW_DESCRIBE_CLASS(HeardRecorder, d) { d.Function("OnHeard", &HeardRecorder::OnHeard, {"Actor", "Location", "Loudness"}); }

namespace {

struct CharacterAiWorldTest : testing::Test {
  static constexpr float kStep = 1.0f / 60.0f;
  // The game's world: a hub with its save data and a LocalPlayerControl for the local player.
  LocalControlWorldIn<TestWorld> game{LocalPlayerControl::StaticClass(), u"Start"};
  TestWorld& test = game.test;
  ClassRecord* creatureClass = nullptr;
  PlayerControl* control = nullptr;

  void SetUp() override {
    ASSERT_GT(test.loadedActors, 0);
    PlatformSrand(3);
    SeedRuntimeRandom(3);
    std::vector<std::string> problems;
    creatureClass = LoadDataClass(u"/Data/characters/Creature.Creature", &problems);
    for (const std::string& p : problems) ADD_FAILURE() << p;
    ASSERT_NE(creatureClass, nullptr);
    control = game.control;
    // The hub's floor without its rules of play: no run, no character of the level's own.
    if (auto* script = CastObject<LevelRulesScript>(test.world().GetPersistentLevel()->GetScriptActor()))
      script->RulesClass = nullptr;
    game.BeginPlay();
  }

  GameCharacter* SpawnPlayer(const Vector3& at) {
    auto* character = test.SpawnAt<PlayerCharacterMain>(at, Rotation(0, 180, 0));
    control->Possess(character);
    return character;
  }
  AiControlledCharacter* SpawnCreature(const Vector3& at) {
    return CastObject<AiControlledCharacter>(test.world().CreateActorAt(creatureClass, at, Rotation()));
  }
  TestBoxActor* AddBox(const Vector3& centre, const Vector3& extent) {
    auto* box = test.Spawn<TestBoxActor>(Transform(centre));
    box->box->SetBoxExtent(extent);
    box->box->SetCollisionProfileName(NameValue("BlockAll"));
    return box;
  }
};

TEST_F(CharacterAiWorldTest, ACreatureSeesThePlayerGoesAroundAnObstacleAndKillsItAfterTheCooldown) {
  AddBox({200, 0, 30}, {20, 400, 30});  // low: seen over, not walked over
  GameCharacter* player = SpawnPlayer({900, 0, 100});
  ASSERT_NE(player, nullptr);
  AiControlledCharacter* creature = SpawnCreature({-400, 0, 100});
  ASSERT_NE(creature, nullptr);
  auto* controller = CastObject<CharacterAiController>(creature->GetController());
  ASSERT_NE(controller, nullptr) << "the class file names the controller class";
  EXPECT_EQ(creature->SensingComponent->SightRange, 1500.0f);
  controller->ActionCooldown = 3.0f;

  float widest = 0.0f;
  size_t longestPath = 0;
  bool damagedDuringCooldown = false;
  for (int frame = 0; frame < 60 * 30 && player->Health > 0.0f; ++frame) {
    const bool coolingDown = controller->ActionCooldown > 0.0f;
    test.Tick(kStep);
    widest = std::max(widest, std::fabs(creature->GetLocation().y));
    longestPath = std::max(longestPath, controller->PathWaypoints.size());
    if (coolingDown && player->Health < player->MaxHealth) damagedDuringCooldown = true;
  }
  EXPECT_EQ(controller->GetTarget(), player) << "taken as the target when seen";
  EXPECT_GE(longestPath, 2u) << "a path with a corner";
  EXPECT_GT(widest, 350.0f) << "went around the obstacle's end";
  EXPECT_FALSE(damagedDuringCooldown);
  EXPECT_EQ(player->Health, 0.0f) << "killed through its damage intake";
  EXPECT_NEAR(controller->ActionCooldown, 5.0f, 0.1f);
}

TEST_F(CharacterAiWorldTest, ACreatureThatLosesSightOfThePlayerWandersAgain) {
  // A closed room of tall walls in a corner to hide in.
  AddBox({-1200, 1500, 200}, {20, 300, 200});
  AddBox({-1800, 1500, 200}, {20, 300, 200});
  AddBox({-1500, 1200, 200}, {300, 20, 200});
  AddBox({-1500, 1800, 200}, {300, 20, 200});
  GameCharacter* player = SpawnPlayer({600, 0, 100});
  ASSERT_NE(player, nullptr);
  AiControlledCharacter* creature = SpawnCreature({-200, 0, 100});
  auto* controller = CastObject<CharacterAiController>(creature->GetController());
  ASSERT_NE(controller, nullptr);
  controller->ActionCooldown = 100.0f;  // it hunts but does not strike
  test.Tick(kStep, 90);
  ASSERT_EQ(controller->GetTarget(), player);
  controller->ActionCooldown = -1.0f;
  controller->PlayerHidden = false;
  bool pursued = false;
  for (int frame = 0; frame < 30; ++frame) {
    controller->ActionCooldown = 0.0f;
    controller->AttackRange = 0.0f;  // chase only
    test.Tick(kStep);
    pursued = pursued || controller->IsPursuing;
  }
  EXPECT_TRUE(pursued);
  player->SetLocation({-1500, 1500, 100});  // in the room, out of sight
  test.Tick(kStep, 60 * 7);
  EXPECT_GT(controller->TimeSinceSensedPlayer, 5.0f);
  EXPECT_FALSE(controller->CanActOnTarget());
  EXPECT_FALSE(controller->IsPursuing) << "wandering";
  EXPECT_EQ(player->Health, player->MaxHealth);
}

// The player stands within the creature's reach and in its sight while the cool-down runs: a
// creature that struck before its cool-down ran out would kill it early.
TEST_F(CharacterAiWorldTest, ACreatureWithThePlayerInReachStrikesOnlyOnceItsCooldownIsOver) {
  GameCharacter* player = SpawnPlayer({150, 0, 100});
  AiControlledCharacter* creature = SpawnCreature({0, 0, 100});
  auto* controller = CastObject<CharacterAiController>(creature->GetController());
  ASSERT_NE(controller, nullptr);
  constexpr float kCooldown = 2.0f;  // past the act delay after the link at time 0
  controller->ActionCooldown = kCooldown;
  float time = 0.0f;
  float struckAt = -1.0f;
  bool inReachWhileCooling = false;
  for (int frame = 0; frame < 60 * 6 && struckAt < 0.0f; ++frame) {
    if (controller->ActionCooldown > 0.0f && controller->GetCurrentTarget() == player &&
        controller->TimeSinceSensedPlayer < AiTuning::SensedMemoryTime &&
        controller->DistanceToTarget() < controller->AttackRange)
      inReachWhileCooling = true;
    test.Tick(kStep);
    time += kStep;
    if (player->Health < player->MaxHealth) struckAt = time;
  }
  EXPECT_TRUE(inReachWhileCooling) << "sensed and within reach during the cool-down";
  ASSERT_GT(struckAt, 0.0f) << "it strikes once the cool-down is over";
  EXPECT_GE(struckAt, kCooldown - kStep);
  EXPECT_LT(struckAt, kCooldown + 1.0f);
  EXPECT_EQ(player->Health, 0.0f);
}

// Sight takes its candidates from the collision world's broadphase. On the shipped level, with
// creatures of the shipped class (only the player) and creatures that watch every pawn, walls
// between some of them and everyone moving, each scan sees exactly what a walk over every actor
// of the world sees, in the same order.
TEST_F(CharacterAiWorldTest, SightSeesWhatAWalkOverEveryActorSeesInTheSameOrder) {
  AddBox({0, 600, 200}, {400, 20, 200});
  AddBox({-700, -300, 200}, {20, 300, 200});
  GameCharacter* player = SpawnPlayer({300, 100, 100});
  ASSERT_NE(player, nullptr);
  player->IgnoreDamage = true;
  std::vector<AiControlledCharacter*> creatures;
  for (int i = 0; i < 16; ++i) {
    const float angle = static_cast<float>(i) * 0.7f;
    const float radius = 300.0f + 110.0f * static_cast<float>(i);
    auto* creature = CastObject<AiControlledCharacter>(test.world().CreateActorAt(
        creatureClass, {radius * std::cos(angle), radius * std::sin(angle), 100}, Rotation(0, i * 53.0f, 0)));
    ASSERT_NE(creature, nullptr);
    if (i % 2) {
      creature->SensingComponent->OptionBits &= ~SensingComponent::kOnlyPlayers;
      creature->SensingComponent->SensedClass = Pawn::StaticClass();
    }
    creatures.push_back(creature);
  }
  auto* recorder = CreateObject<SeenRecorder>(GetTemporaryPackage());
  size_t compared = 0, longest = 0;
  for (int round = 0; round < 8; ++round) {
    test.Tick(kStep, 20);
    for (AiControlledCharacter* creature : creatures) {
      SensingComponent& sensing = *creature->SensingComponent;
      std::vector<Actor*> walked;
      test.world().ForEachActor([&](Actor* other) {
        if (other == creature || other->IsHidden()) return;
        if (sensing.SensedClass && !other->IsA(sensing.SensedClass)) return;
        const auto* pawn = CastObject<Pawn>(other);
        if ((sensing.OptionBits & SensingComponent::kOnlyPlayers) && !(pawn && pawn->IsPlayerControlled())) return;
        if (sensing.CouldSeeActor(other) && sensing.HasLineOfSightTo(other)) walked.push_back(other);
      });
      recorder->seen.clear();
      sensing.SeenList.AddUnique({WeakObjectRef(recorder), NameValue("OnSeen")});
      sensing.ScanForSeenActors();
      sensing.SeenList.Remove({WeakObjectRef(recorder), NameValue("OnSeen")});
      EXPECT_EQ(recorder->seen, walked) << "round " << round;
      compared += walked.size();
      longest = std::max(longest, walked.size());
    }
  }
  EXPECT_GT(compared, 20u) << "the scans saw something to compare";
  EXPECT_GE(longest, 3u) << "some scan saw several, so the order counts";
  Destroy(recorder);
}

// Hearing takes its hearers from the collision world's broadphase. On the shipped level, with
// creatures of several hearing ranges spread around and moving, every noise (loud and soft, made
// by a creature, the player or nobody) is heard by exactly the sensors a walk over every actor of
// the world finds, told in the same order.
TEST_F(CharacterAiWorldTest, HearingHearsWhatAWalkOverEveryActorHearsInTheSameOrder) {
  GameCharacter* player = SpawnPlayer({300, 100, 100});
  ASSERT_NE(player, nullptr);
  player->IgnoreDamage = true;
  std::vector<AiControlledCharacter*> creatures;
  for (int i = 0; i < 16; ++i) {
    const float angle = static_cast<float>(i) * 0.9f;
    const float radius = 200.0f + 140.0f * static_cast<float>(i);
    auto* creature = CastObject<AiControlledCharacter>(
        test.world().CreateActorAt(creatureClass, {radius * std::cos(angle), radius * std::sin(angle), 100}, Rotation()));
    ASSERT_NE(creature, nullptr);
    creature->SensingComponent->HearingRange = 300.0f + 150.0f * static_cast<float>(i % 4);
    if (i % 5 == 4) creature->SensingComponent->OptionBits &= ~SensingComponent::kHears;
    creatures.push_back(creature);
  }
  std::vector<SensingComponent*> told;
  std::vector<HeardRecorder*> recorders;
  std::vector<SensingComponent*> all;
  test.world().ForEachActor([&](Actor* actor) { actor->CollectComponentsOfClass(all); });
  for (SensingComponent* sensing : all) {
    auto* recorder = CreateObject<HeardRecorder>(GetTemporaryPackage());
    recorder->hearer = sensing;
    recorder->order = &told;
    sensing->HeardList.AddUnique({WeakObjectRef(recorder), NameValue("OnHeard")});
    recorders.push_back(recorder);
  }
  struct Noise {
    Vector3 at;
    float loudness;
    Actor* instigator;
  };
  size_t compared = 0, longest = 0;
  for (int round = 0; round < 6; ++round) {
    test.Tick(kStep, 20);
    const Noise noises[] = {
        {player->GetLocation(), 1.0f, player},
        {creatures[round]->GetLocation(), 2.5f, creatures[round]},
        {{0, 0, 100}, 0.5f, nullptr},
        {{-900, 400, 100}, 6.0f, nullptr},
        {{2000, -2000, 100}, 1.0f, player},
    };
    for (const Noise& noise : noises) {
      std::vector<SensingComponent*> walked;
      test.world().ForEachActor([&](Actor* actor) {
        if (actor == noise.instigator) return;
        std::vector<SensingComponent*> sensing;
        actor->CollectComponentsOfClass(sensing);
        for (SensingComponent* component : sensing)
          if (component->IsRegistered() && component->CanHearNoiseAt(noise.at, noise.loudness)) walked.push_back(component);
      });
      told.clear();
      ReportNoiseEvent(player, noise.loudness, noise.at, noise.instigator);
      EXPECT_EQ(told, walked) << "round " << round << ", loudness " << noise.loudness;
      compared += walked.size();
      longest = std::max(longest, walked.size());
    }
  }
  EXPECT_GT(compared, 20u) << "the noises were heard, so there is something to compare";
  EXPECT_GE(longest, 3u) << "some noise was heard by several, so the order counts";
  for (HeardRecorder* recorder : recorders) Destroy(recorder);
}

}  // namespace
