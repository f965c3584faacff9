#include "game/library/PartsActorG.h"

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/PathPart.h"

namespace {
// The ends' half extent (our choice).
constexpr float kEndExtent = 60.0f;
}  // namespace

PartsActorG::PartsActorG() {
  primaryTick.canEverTick = false;
  Path = CreateDefaultSubobject<PathPart>(NameValue("Path"));
  AssignRootComponent(Path);
  FirstEnd = CreateDefaultSubobject<BoxVolume>(NameValue("FirstEnd"));
  FirstEnd->AttachInConstructor(Path);
  FirstEnd->SetBoxExtent(Vector3(kEndExtent));
  SecondEnd = CreateDefaultSubobject<BoxVolume>(NameValue("SecondEnd"));
  SecondEnd->AttachInConstructor(Path);
  SecondEnd->SetBoxExtent(Vector3(kEndExtent));
}

void PartsActorG::OnStartPlay() {
  Super::OnStartPlay();
  if (!Path) return;
  FirstEnd->SetWorldLocation(Path->GetLocationAtDistance(0.0f));
  SecondEnd->SetWorldLocation(Path->GetLocationAtDistance(Path->GetLength()));
}

BoxVolume* PartsActorG::GetNearerEnd(const Vector3& point) const {
  const float first = (FirstEnd->GetWorldLocation() - point).LengthSquared();
  const float second = (SecondEnd->GetWorldLocation() - point).LengthSquared();
  return first < second ? FirstEnd : SecondEnd;
}

GW_DESCRIBE_CLASS(PartsActorG, d) {
  d.Member("Speed", &PartsActorG::Speed).Member("SpeedScale", &PartsActorG::SpeedScale);
}
