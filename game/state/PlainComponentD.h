#pragma once
// PlainComponentD: hides its owner from the local player while the player's character is in one
// state and shows it in the other. Mode 0 hides the owner while the character's disabled byte is
// clear, mode 1 while it is set. It is never shown again while the character stands inside the
// owner's blocking parts (so nothing appears around the player). The visibility handlers are told
// each change (with the new hidden state), and the control's list of hidden actors follows it.
#include <cstdint>

#include "game/base/NamedBindingList.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/ActorComponent.h"

class LocalPlayerControl;

class PlainComponentD : public ActorComponent {
  GW_CLASS(PlainComponentD, ActorComponent)

 public:
  // The parts that keep the owner hidden over the character: those that block moving things.
  static constexpr int kBlockingChannel = 2;

  PlainComponentD();

  uint8_t Mode = 0;
  NamedBindingList VisibilityHandlers;  // (bool hidden)
  WeakObjectPtr<ObjectBase> PlayerControl;

  // Whether the owner should be hidden for this character's state.
  bool WantsHidden(ObjectBase* character) const;

  void OnStartPlay() override;
  void TickComponent(float deltaSeconds) override;

 private:
  LocalPlayerControl* Control() const;
};
