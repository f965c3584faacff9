#pragma once
// HoldRecord: a hold-to-confirm action on an object: after its start delay, while every entry
// object is gone, holding one of the two hold keys fills Progress at 1.0 per second (releasing
// lowers it again, never below 0); a full Progress completes it.
#include <cstdint>

#include "core/DynamicArray.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectPtr.h"

// The two hold keys (our choice) and the seconds between checks of the entries.
inline constexpr char16_t kHoldKeyA[] = u"E";
inline constexpr char16_t kHoldKeyB[] = u"Gamepad_FaceButton_Left";
inline constexpr float kHoldRecheckSeconds = 0.5f;

struct HoldRecord {
  WeakObjectPtr<ObjectBase> Target;
  float StartDelay = 0.0f;
  DynamicArray<WeakObjectPtr<ObjectBase>> Entries;
  WeakObjectPtr<ObjectBase> Visual;
  uint8_t Ready = 0;
  uint8_t Done = 0;
  float Progress = 0.0f;
  float RecheckTimer = 0.0f;

  // Answers Done.
  bool Update(ObjectBase* context, float deltaSeconds);
  bool AllEntriesGone(ObjectBase* context);
};

// What the player's control is told of a hold: (1, 0) when it begins, (0, 1) when it completes,
// (0, 0) when it ends without completing. Player controls carry it beside their class.
class HoldNoticeReceiver {
 public:
  virtual ~HoldNoticeReceiver() = default;
  virtual void NotifyHold(int32_t first, int32_t second) = 0;
};
