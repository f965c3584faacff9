#pragma once
// GameActorPartsC: a seat. Using it stops the player's character, walks it onto SeatPoint and
// then ExitPoint through the per-object entry list, and makes it follow the seat; seated, the
// player's input goes to the seat, whose three axes drive the rider within an axis total and
// whose action enters or leaves the seat. A passenger the rider reaches is carried onto the seat
// with it. One rider at a time; a rider that dies or is taken by the global filter is let go.
#include <cstdint>

#include "game/framework/GameActorBase.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/ScriptEvent.h"

class PlacedComponent;
class PlayerControl;

class GameActorPartsC : public GameActorBase {
  GW_CLASS(GameActorPartsC, GameActorBase)

 public:
  // (phase, the rider when it is a PlayerCharacterMain, else null).
  static inline const ScriptEvent<void(int32_t, ObjectBase*)> OnSeated{"OnSeated", {"Phase", "Rider"}};
  static inline const ScriptEvent<void(int32_t, ObjectBase*, ObjectBase*)> OnPassengerStep{
      "OnPassengerStep", {"Phase", "Rider", "Passenger"}};
  // Our choices: the seat's fixed label, name and tag; the curve of its moves (ease-in-out); the
  // rider's share of the passenger time; the seconds before a left seat is usable again.
  static inline const char16_t kLabel[] = u"Mount";
  static NameValue SeatName() { return NameValue("Seat"); }
  static constexpr uint8_t kMoveCurve = 2;
  static constexpr float kRiderTimeFactor = 0.5f;
  static constexpr float kReuseDelay = 0.5f;

  GameActorPartsC();

  PlacedComponent* SeatBase = nullptr;   // owned
  PlacedComponent* SeatPoint = nullptr;  // owned: where the rider sits
  PlacedComponent* ExitPoint = nullptr;  // owned: where the rider is moved from the seat point
  float MoveTime = 0.5f;                 // seconds of the first move
  float SeatTime = 1.0f;                 // seconds of the move onto the seat
  float PassengerTime = 1.5f;            // time factor of the passenger moves
  float AxisLimit = 20.0f;               // the axis total stays strictly within +-this
  float RiderOffset = 12.0f;             // the rider's placement ahead of the seat point
  float PassengerOffset = 50.0f;         // the passenger's placement beside it
  uint8_t Occupied = 0;
  float AxisTotal = 0.0f;  // cleared on each use
  uint8_t InputToSeat = 1;
  WeakObjectPtr<Actor> Rider;
  WeakObjectPtr<Actor> Passenger;

  void ActivateWithDelay(ObjectBase* instigator) override;
  void Mount(ObjectBase* rider, bool hideRider, bool keepInput);
  void SetRiderShown(bool hidden, bool takeInput);
  // The seat steps (called by name from the entry list, by the seat's input and by the character).
  void OnArrivalStart();
  void OnRiderSeated();
  void OnPassengerArrives(ObjectBase* passenger);
  void OnPassengerPlaced();
  void OnRideFinished();
  void ReleaseRider();
  void OnLeaveSeat();
  void OnEnterSeat();
  // The seat's control handlers: three axes, and the pressed action entering or leaving.
  // Whether the axis value was accepted (the total kept within the limit).
  bool AxisInput(int32_t axis, float value);
  void ForwardAxis(float value) { AxisInput(0, value); }
  void RightAxis(float value) { AxisInput(1, value); }
  void TurnAxis(float value) { AxisInput(2, value); }
  void SeatAction();
  void Tick(float deltaSeconds) override;

 protected:
  void OnStartPlay() override;

 private:
  ::PlayerControl* Control() const;
  void TakeInput();
  void GiveInputBack();
  void SetRiderInput(bool enabled);
  void SetMainPlayerState(int32_t value);
  void RefreshFlagLater();
  void RefreshFlagNow();
  ObjectBase* RiderIfMain() const;
};
