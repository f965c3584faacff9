#include "game/characters/CustomMotionFigure.h"

#include "game/characters/CustomMotionComponent.h"
#include "game/library/SmallPropActors.h"
#include "runtime/object/ClassRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/World.h"

CustomMotionFigure::CustomMotionFigure()
    : GameCharacter(UseCharacterMotionComponent(CustomMotionComponent::StaticClass())) {
  MovementStatActive = false;
}

void CustomMotionFigure::OnStartPlay() {
  World* world = GetWorld();
  if (world && MatchClass && ClassDerivesFrom(MatchClass, OutsideBaseActorS::StaticClass())) {
    world->ForEachActor([this](Actor* actor) {
      if (!actor || !ClassDerivesFrom(actor->GetClass(), MatchClass)) return;
      auto* marker = CastObject<OutsideBaseActorS>(actor);
      if (marker && marker->Key == FigureKey) Matches.Add(marker);
    });
  }
  Super::OnStartPlay();
  // The motion component flies at the figure's speed.
  if (CharacterMovementComponent* motion = GetCharacterMovement()) {
    motion->SetMovementMode(MovementMode::Flying);
    motion->maxFlySpeed = Speed;
  }
}

GW_DESCRIBE_CLASS(CustomMotionFigure, d) {
  d.Member("FigureKey", &CustomMotionFigure::FigureKey)
      .Member("MatchClass", &CustomMotionFigure::MatchClass)
      .Member("Speed", &CustomMotionFigure::Speed)
      .Member("Matches", &CustomMotionFigure::Matches)
      .Member("CurrentMatch", &CustomMotionFigure::CurrentMatch);
}
