/*
 * Gives scripts small operations on world objects: resetting and reading a LevelRunState, hiding
 * the meshes of the character that holds an object, and starting the NameListComponents of one
 * actor or of a whole array. Object pointers are tested before use, by cast where a certain class
 * is needed, and an unfitting one leads to an early return or a false answer. Nothing is kept here
 * between calls; the state lives in the objects passed in.
 */
#include "game/library/GameScriptLibrary.h"

#include <vector>

#include "game/library/LevelRunState.h"
#include "game/library/NameListComponent.h"
#include "game/framework/HeldObjectComponent.h"
#include "game/framework/HoldableActor.h"
#include "runtime/world/Actor.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"

int32_t GameScriptLibrary::DoNothingForPoints(ObjectBase* object, const DynamicArray<Vector3>& points) {
  // Only the world lookups are made; no point is worked on in this build.
  int32_t lookups = 0;
  if (!object) return lookups;
  // Counting starts at index 1, so four points give 3, and an empty or one-point array gives 0.
  for (int32_t i = 1; i < points.Num(); ++i) {
    (void)object->GetWorld();
    ++lookups;
  }
  return lookups;
}

void GameScriptLibrary::ResetObjectState(ObjectBase* object) {
  auto* state = CastObject<LevelRunState>(object);
  if (!state) return;
  state->Counter = 0;
  state->Step = 1;
  state->Running = 1;
}

bool GameScriptLibrary::IsLevelRunning(ObjectBase* object) {
  const auto* state = CastObject<LevelRunState>(object);
  // The answer rests on Length and Stopped alone. ResetObjectState touches neither, so a reset
  // does not by itself change what this returns.
  return state && state->Length > 0.0f && !state->Stopped;
}

void GameScriptLibrary::HideOwnerCharacter(ObjectBase* heldObject) {
  // Our reading of the step: the character that holds the object stops being seen; its mesh
  // parts are hidden in game. The hold itself stands.
  auto* held = CastObject<HoldableActor>(heldObject);
  HeldObjectComponent* holder = held ? held->GetOwnerHolder() : nullptr;
  Actor* owner = holder ? holder->GetOwnerActor() : nullptr;
  if (!owner) return;
  for (ActorComponent* component : owner->GetComponents())
    if (auto* mesh = CastObject<SkeletalMeshComponent>(component)) mesh->SetHiddenInGame(true, true);
}

GW_DESCRIBE_CLASS(LevelRunState, d) {
  d.Member("Length", &LevelRunState::Length)
      .Member("Stopped", &LevelRunState::Stopped)
      .Member("Counter", &LevelRunState::Counter)
      .Member("Step", &LevelRunState::Step)
      .Member("Running", &LevelRunState::Running);
}

void GameScriptLibrary::ConfigureNameList(Actor* actor, float first, float second, float third) {
  if (!actor) return;
  std::vector<NameListComponent*> lists;
  actor->CollectComponentsOfClass(lists);
  // An actor without a list gets one; an actor with several gets the same values in all of them.
  if (lists.empty()) {
    auto* made = actor->CreateComponent<NameListComponent>(NameValue(kNameListComponentName));
    if (!made) return;
    made->RegisterComponent();
    lists.push_back(made);
  }
  for (NameListComponent* list : lists) {
    list->Duration = first;
    list->FromValue = second;
    list->ToValue = third;
    list->Running = 1;
    // Clearing Elapsed means a second call in the middle of a run starts it over with the new
    // values.
    list->Elapsed = 0.0f;
  }
}

void GameScriptLibrary::ConfigureNameLists(const DynamicArray<ObjectBase*>& actors, float first, float second,
                                           float third) {
  for (ObjectBase* object : actors)
    if (auto* actor = CastObject<Actor>(object)) ConfigureNameList(actor, first, second, third);
}
