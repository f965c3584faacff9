#pragma once
// SocketMeshComponent: a mesh part that a character wears at one of its mesh's sockets. On
// registration its uniform scale is applied to all three axes and, with a socket name, it attaches
// itself to the owner character's mesh at that socket (location and rotation snap to the socket;
// the scale stays its own). Without a socket name, or on an owner that is no character with a
// mesh, it stays where it was placed.
#include "runtime/object/NameValue.h"
#include "runtime/world/SkeletalMeshComponent.h"

class SocketMeshComponent : public SkeletalMeshComponent {
  GW_CLASS(SocketMeshComponent, SkeletalMeshComponent)

 public:
  NameValue SocketName;
  float UniformScale = 1.0f;  // ours: the part's own size

  void OnRegister() override;
};
