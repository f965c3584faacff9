#pragma once
// InterfacePairActor: a placed actor that shows its texts in lines of at most LineLength - 1
// characters: at the start of play it finds its tagged part, its mesh parts and its first box,
// and breaks every text of its list with kLineBreak while the rest beyond the current line is
// longer than LineLength.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"

class BoxVolume;
class PlacedComponent;
class SkeletalMeshComponent;

class InterfacePairActor : public Actor {
  GW_CLASS(InterfacePairActor, Actor)

 public:
  // The two-character break, and the tag of the part the actor looks for (ours).
  static constexpr const char16_t* kLineBreak = u"\r\n";
  static constexpr const char* kPartTag = "InterfacePart";

  InterfacePairActor();

  DynamicArray<WideText> Texts;
  int32_t LineLength = 16;
  uint64_t Values[4] = {0, 0, 0, 0};

  WeakObjectPtr<PlacedComponent> TaggedPart;
  DynamicArray<WeakObjectPtr<SkeletalMeshComponent>> MeshParts;
  WeakObjectPtr<BoxVolume> Box;

  // Inserts the breaks at LineLength - 1, 2 x LineLength - 1, ... of the growing text.
  static void BreakIntoLines(WideText& text, int32_t lineLength);

  void OnStartPlay() override;
};
