#pragma once
// OwnerForwardingNotify: an animation notification that passes its event on to the mesh part's
// owner when that owner is a GameCharacter (ReceiveForwardedNotify). Its three values are held
// in the order first, third, second (as data gives them) and passed on as first, second, third.
#include "runtime/world/AnimationAsset.h"

class OwnerForwardingNotify : public AnimationNotify {
  GW_CLASS(OwnerForwardingNotify, AnimationNotify)

 public:
  int64_t First() const { return Values[0]; }
  int64_t Third() const { return Values[1]; }
  int64_t Second() const { return Values[2]; }
  bool Notify(SkeletalMeshComponent* mesh, AnimationAsset* animation, int64_t extra) override;
};
