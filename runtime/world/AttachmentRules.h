#pragma once
// How an attach or detach treats location, rotation and scale.
//   KeepRelative (1): the relative value stays as it is; the world value follows the new parent.
//   KeepWorld (2): the world value stays; the relative value is worked out from the new parent.
//   SnapToTarget (0): the relative value is reset (zero, no rotation, scale 1), so the
//     component sits on the parent (or its socket).
// A detach has no parent: KeepRelative makes the old relative value the world value, KeepWorld
// (and SnapToTarget) keep the world value.
#include <cstdint>

enum class AttachmentRule : uint8_t { SnapToTarget = 0, KeepRelative = 1, KeepWorld = 2 };

struct AttachmentRules {
  AttachmentRule location = AttachmentRule::KeepRelative;
  AttachmentRule rotation = AttachmentRule::KeepRelative;
  AttachmentRule scale = AttachmentRule::KeepRelative;
  bool weld = false;  // kept for the physics layer; nothing here reads it

  constexpr AttachmentRules() = default;
  constexpr AttachmentRules(AttachmentRule all, bool weld_ = false) : location(all), rotation(all), scale(all), weld(weld_) {}
  constexpr AttachmentRules(AttachmentRule l, AttachmentRule r, AttachmentRule s, bool weld_ = false)
      : location(l), rotation(r), scale(s), weld(weld_) {}

  static constexpr AttachmentRules KeepRelative() { return AttachmentRules(AttachmentRule::KeepRelative); }
  static constexpr AttachmentRules KeepWorld() { return AttachmentRules(AttachmentRule::KeepWorld); }
  static constexpr AttachmentRules SnapToTarget() { return AttachmentRules(AttachmentRule::SnapToTarget); }
};

using DetachmentRules = AttachmentRules;
