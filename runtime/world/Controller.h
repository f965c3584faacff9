#pragma once
// Controller: the base of the player control and of the AI controllers. It takes one pawn at a
// time (Possess) and lets it go (Release), and keeps the control rotation, where the controlled
// character looks.
//
// Possess(pawn), in this order: a pawn already held by this controller changes nothing; else the
// controller lets its own pawn go (Release), the pawn's old controller lets it go, the pawn's
// OnControllerAssigned(this), the control rotation := the pawn's rotation, then OnPossess(pawn).
// Release: the pawn's OnControllerRemoved, then OnRelease(pawn). A pawn that ends play is let go.
#include "runtime/math/Rotation.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/world/Actor.h"

class Pawn;

class Controller : public Actor {
  GW_CLASS(Controller, Actor)

 public:
  Controller();

  // False for null, a pawn being destroyed or one of another world.
  bool Possess(Pawn* pawn);
  void Release();
  Pawn* GetPawn() const;

  const Rotation& GetControlRotation() const { return controlRotation_; }
  virtual void SetControlRotation(const Rotation& rotation) { controlRotation_ = rotation; }

  virtual bool IsPlayerControl() const { return false; }

 protected:
  virtual void OnPossess(Pawn* pawn) { (void)pawn; }
  virtual void OnRelease(Pawn* pawn) { (void)pawn; }
  void OnEndPlay(EndPlayReason reason) override;

 private:
  WeakObjectRef pawn_;
  Rotation controlRotation_;
};
