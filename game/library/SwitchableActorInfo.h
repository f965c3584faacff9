#pragma once
// What a level actor that the rules switch offers: its switch operation. Counter actors carry it
// beside their class.
class SwitchableActorInfo {
 public:
  virtual ~SwitchableActorInfo() = default;
  virtual void SwitchOn() = 0;
};
