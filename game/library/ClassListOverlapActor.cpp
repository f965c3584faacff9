/*
 * Watches a box volume and keeps a weak reference to a player-controlled character that enters it.
 * The overlap handler is bound at start of play and hands the other actor to OnOverlapBegin, which
 * tests it against AcceptedClasses. A later actor that passes replaces the one remembered before.
 */
#include "game/library/ClassListOverlapActor.h"

#include "game/central/CentralAccess.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"

ClassListOverlapActor::ClassListOverlapActor() {
  primaryTick.canEverTick = false;
  Area = CreateDefaultSubobject<BoxVolume>(NameValue("Area"));
  AssignRootComponent(Area);
}

void ClassListOverlapActor::OnStartPlay() {
  Super::OnStartPlay();
  AddWeakMember(Area->onBeginOverlap, this, &ClassListOverlapActor::OnAreaBeginOverlap);
}

void ClassListOverlapActor::OnAreaBeginOverlap(ShapeComponent*, Actor* other, ShapeComponent*) { OnOverlapBegin(other); }

void ClassListOverlapActor::OnOverlapBegin(Actor* other) {
  ClassRecord* playerClass = PlayerCharacterBaseClass();
  if (!other || !ClassChainTest(other, playerClass) || !IsPlayerControlled(other)) return;
  for (ClassRecord* cls : AcceptedClasses) {
    // Entries outside the player character base are skipped, so a general class such as Actor in
    // the list does not let every player character through.
    if (!ClassDerivesFrom(cls, playerClass)) continue;
    if (ClassChainTest(other, cls)) {
      RememberedCharacter = other;
      SinceRemembered = 0.0f;
      return;
    }
  }
}

void ClassListOverlapActor::Forget(Actor* actor) {
  // A call for an actor that has since been replaced leaves the newer one remembered.
  if (RememberedCharacter.Get() == actor) RememberedCharacter = nullptr;
}

GW_DESCRIBE_CLASS(ClassListOverlapActor, d) {
  d.Member("RememberedCharacter", &ClassListOverlapActor::RememberedCharacter)
      .Member("AcceptedClasses", &ClassListOverlapActor::AcceptedClasses);
  d.Function("Forget", &ClassListOverlapActor::Forget, {"Actor"});
}
