#pragma once
// One-line accessors several classes share, so each member's rule (signed or unsigned compare,
// wrap of the 16-bit word) lives in one body. The records are the save options, the save data's
// preset byte and the camera arm.
#include <cstdint>

#include "core/WideText.h"

class GameSaveData;
struct SaveOptionsRecord;
class Actor;
class ObjectBase;
class CameraArmComponent;

// The options' count (OptionInt).
void AddToInt20(SaveOptionsRecord& record, int32_t value);
// When the count is at least value (signed): subtracts it and answers true; else false, no change.
bool SubtractFromInt20IfEnough(SaveOptionsRecord& record, int32_t value);
// The options' 16-bit word (ProgressLevel); the sum wraps at 65536 as the word does.
void AddToWord24(SaveOptionsRecord& record, int32_t amount);
// When the word (0..65535) is at least amount: subtracts it; else no change.
void SubtractFromWord24IfEnough(SaveOptionsRecord& record, int32_t amount);
void SetWord24(SaveOptionsRecord& record, uint16_t value);
// The option count (SavedCounter).
void SetInt48(SaveOptionsRecord& record, int32_t value);
// The collected texts hold the text (letter case ignored).
bool HasTextInList56(const SaveOptionsRecord& record, const WideText& text);
// The second option text.
void AssignText32(SaveOptionsRecord& record, const WideText& text);
// The save data's preset byte (its two-track record's flag).
void SetByte448(GameSaveData& data, uint8_t value);
// The camera arm's distance; nothing on null or another object. It takes any object so that a
// tween's update callable can be it (AddEntryWithFunction): the tween's target may be gone.
void SetFloat992(ObjectBase* arm, float distance);
// The runtime actor's per-frame update and nothing else, for tick overrides that add nothing.
void CallBaseTick(Actor* actor, float deltaSeconds);
// The runtime actor's float event (Actor::ReceiveFloatEvent) and nothing else, for float-event
// overrides that add nothing.
void CallBaseFloatEvent(Actor* actor, float value);
