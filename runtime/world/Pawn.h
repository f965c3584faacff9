#pragma once
// Pawn: an actor a controller can take (Controller::Possess). The runtime character class
// derives from it. Overrides of the two hooks call the base where their own steps need it: the
// base of OnControllerAssigned records the controller and, for a player control, asks the pawn
// to fill its input component (SetUpPlayerInput); the base of OnControllerRemoved takes that
// component off the control and forgets the controller.
#include "runtime/math/Rotation.h"
#include "runtime/math/Transform.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/world/Actor.h"

class Controller;
class InputComponent;

class Pawn : public Actor {
  GW_CLASS(Pawn, Actor)

 public:
  // Our choice: eyes 64 units above the actor's location.
  static constexpr float kDefaultEyeHeight = 64.0f;

  Controller* GetController() const;
  bool IsControlled() const { return GetController() != nullptr; }
  bool IsPlayerControlled() const;

  // The controller's control rotation while controlled; the actor's own rotation otherwise.
  virtual Rotation GetViewRotation() const;
  // Where the view looks from: the eye point and the view rotation. Characters override it.
  virtual Transform GetViewPointTransform() const;
  Vector3 GetEyeLocation() const { return GetLocation() + Vector3(0.0f, 0.0f, eyeHeight); }
  float eyeHeight = kDefaultEyeHeight;
  // While a player's control holds the pawn, its body takes the control rotation's yaw every
  // movement step (a character's movement component applies it); computer controllers turn their
  // pawns themselves.
  bool useControllerYaw = false;

  // This frame's value of an axis in the input of the player controlling the pawn; 0 unbound or
  // without a player.
  float ReadInputAxis(NameValue axis) const;

  // The component the pawn's own bindings live in while a player controls it (made on first need).
  InputComponent* GetPawnInputComponent() const { return inputComponent_; }

  // --- Default controller (auto-possession)
  // Whether a default controller takes the pawn when it starts play with none: 0 never; 1
  // (placed in a level), 2 (spawned) and 3 (both) all do, as the runtime does not tell placed
  // pawns from spawned ones.
  uint8_t autoPossessAi = 0;
  // The class the default controller is made of (null: the runtime's AI controller).
  ClassRecord* aiControllerClass = nullptr;
  // Makes a default controller beside the pawn and lets it possess the pawn; null when the pawn
  // is controlled or being destroyed, or no maker is installed. The AI layer installs the maker.
  Controller* SpawnDefaultController();
  using DefaultControllerMaker = Controller* (*)(Pawn& pawn);
  static void SetDefaultControllerMaker(DefaultControllerMaker maker);

  // --- Hooks (the controller calls them around possession)
  virtual void OnControllerAssigned(Controller* controller);
  virtual void OnControllerRemoved();
  // Fills the pawn's input component with its bindings (nothing in the base).
  virtual void SetUpPlayerInput(InputComponent* input) { (void)input; }

 protected:
  void OnStartPlay() override;
  void OnEndPlay(EndPlayReason reason) override;

 private:
  friend class Controller;
  WeakObjectRef controller_;
  InputComponent* inputComponent_ = nullptr;  // owned component, made on first input setup
};
