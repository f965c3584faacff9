#pragma once
// PlayerReplyComponent: the part of a player that holds the input reply its widgets answered, for
// the frame loop to apply (ApplyPendingReplies) together with the player's user index. A player
// has it as the sub-object named kPlayerReplyComponentName.
#include <cstdint>

#include "core/InputReplyRecord.h"
#include "runtime/object/ObjectBase.h"

inline constexpr const char* kPlayerReplyComponentName = "InputReply";

class PlayerReplyComponent : public ObjectBase {
  GW_CLASS(PlayerReplyComponent, ObjectBase)

 public:
  InputReplyRecord PendingReply;
  uint32_t UserIndex = 0;

  // Back to the default reply (empty holders, no optional value, modes 2 7 2 0, flags clear).
  void ResetPendingReply() { PendingReply = InputReplyRecord(); }
};

// The player's reply component when it has one of that class, else null.
PlayerReplyComponent* FindPlayerReplyComponent(const ObjectBase* player);
