#pragma once
// SkeletalMeshComponent: the character's body part. It holds the mesh's name and its named
// sockets (PlacedComponent's); nothing is skinned or drawn.
#include "runtime/world/PlacedComponent.h"

class SkeletalMeshComponent : public PlacedComponent {
  GW_CLASS(SkeletalMeshComponent, PlacedComponent)

 public:
  NameValue meshName;
};
