/*
 * Small free functions that change or test one member of a record or forward one call to a runtime
 * object. The arithmetic ones go through unsigned types so that wrapping is well defined, and
 * those that may have no target do nothing then.
 */
#include "game/state/SharedAccessors.h"

#include "game/base/TextTests.h"
#include "game/state/GameSaveData.h"
#include "game/state/SaveOptionsRecord.h"
#include "game/state/TwoTrackProgressRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/world/Actor.h"
#include "runtime/world/CameraArmComponent.h"

void AddToInt20(SaveOptionsRecord& record, int32_t value) {
  // Unsigned sum: a count at its limit wraps as the stored word does instead of overflowing.
  record.OptionInt = static_cast<int32_t>(static_cast<uint32_t>(record.OptionInt) + static_cast<uint32_t>(value));
}

bool SubtractFromInt20IfEnough(SaveOptionsRecord& record, int32_t value) {
  // With a count of 10 and a value of 4 this goes on and leaves 6; with a count of 3 it stops and
  // leaves 3.
  if (record.OptionInt < value) return false;
  record.OptionInt = static_cast<int32_t>(static_cast<uint32_t>(record.OptionInt) - static_cast<uint32_t>(value));
  return true;
}

void AddToWord24(SaveOptionsRecord& record, int32_t amount) {
  // 65530 plus 10 is 65540, which the cast stores as 4. A negative amount works through the same
  // wrap: 5 plus -2 stores 3.
  record.ProgressLevel = static_cast<uint16_t>(record.ProgressLevel + static_cast<uint32_t>(amount));
}

void SubtractFromWord24IfEnough(SaveOptionsRecord& record, int32_t amount) {
  // The word is widened to a signed 32-bit number first, so 40000 compares as 40000 and not as a
  // negative value.
  if (static_cast<int32_t>(record.ProgressLevel) < amount) return;
  record.ProgressLevel = static_cast<uint16_t>(record.ProgressLevel - amount);
}

void SetWord24(SaveOptionsRecord& record, uint16_t value) { record.ProgressLevel = value; }

void SetInt48(SaveOptionsRecord& record, int32_t value) { record.SavedCounter = value; }

bool HasTextInList56(const SaveOptionsRecord& record, const WideText& text) { return ListHasText(record.CollectedTexts, text); }

void AssignText32(SaveOptionsRecord& record, const WideText& text) { record.SecondOptionText = text; }

void SetByte448(GameSaveData& data, uint8_t value) {
  // Save data without a two-track record is left unchanged.
  if (TwoTrackProgressRecord* progress = GetTwoTrackProgress(data)) progress->Flag = value;
}

void SetFloat992(ObjectBase* arm, float distance) {
  if (auto* camera = CastObject<CameraArmComponent>(arm)) camera->SetArmDistance(distance);
}

void CallBaseTick(Actor* actor, float deltaSeconds) {
  // The qualified name bypasses virtual dispatch. A plain Tick call would land in the override
  // that called this function and recurse without end.
  if (actor) actor->Actor::Tick(deltaSeconds);
}

void CallBaseFloatEvent(Actor* actor, float value) {
  // Qualified for the same reason as in CallBaseTick.
  if (actor) actor->Actor::ReceiveFloatEvent(value);
}
