/*
 * Prepares a placed actor when play starts: it stores weak links to parts it finds on itself and
 * rewrites its texts with line breaks in place.
 */
#include "game/library/InterfacePairActor.h"

#include <string>
#include <vector>

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/PlainRoot.h"
#include "runtime/world/SkeletalMeshComponent.h"

InterfacePairActor::InterfacePairActor() {
  primaryTick.canEverTick = true;
  AssignRootComponent(CreateDefaultSubobject<PlainRoot>(NameValue("InterfaceRoot")));
}

void InterfacePairActor::BreakIntoLines(WideText& text, int32_t lineLength) {
  // A length below 2 would put a break before every character for ever: such texts stay whole.
  if (lineLength < 2) return;
  std::u16string units(text.View());
  const std::u16string_view breakText(kLineBreak);
  // Offsets count the inserted breaks too. With lineLength 4, ABCDEFGH gets breaks at 3 and 7,
  // giving ABC, DE and FGH; the offset is then 8 of 12 units, the remaining 4 are not more than 4,
  // and the loop ends.
  for (std::size_t offset = 0; units.size() - offset > static_cast<std::size_t>(lineLength);
       offset += static_cast<std::size_t>(lineLength))
    units.insert(offset + static_cast<std::size_t>(lineLength) - 1, breakText);
  text = WideText(std::u16string_view(units));
}

void InterfacePairActor::OnStartPlay() {
  Super::OnStartPlay();
  const NameValue tag(kPartTag);
  std::vector<PlacedComponent*> parts;
  CollectComponentsOfClass(parts);
  for (PlacedComponent* part : parts)
    if (part->HasTag(tag)) {
      TaggedPart = part;
      break;
    }
  std::vector<SkeletalMeshComponent*> meshes;
  CollectComponentsOfClass(meshes);
  // Emptied first so that another start does not list the meshes twice.
  MeshParts.Empty();
  for (SkeletalMeshComponent* mesh : meshes) MeshParts.Add(mesh);
  Box = FirstComponentOfClass<BoxVolume>();
  for (WideText& text : Texts) BreakIntoLines(text, LineLength);
}

GW_DESCRIBE_CLASS(InterfacePairActor, d) {
  d.Member("Texts", &InterfacePairActor::Texts).Member("LineLength", &InterfacePairActor::LineLength);
}
