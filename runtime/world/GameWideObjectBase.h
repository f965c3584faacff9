#pragma once
// GameWideObjectBase: the runtime's base of a world's game-wide object (the world's hub). The
// runtime makes one per world from the class the configuration names, keeps it in the world's
// game-wide slot and runs, in this order, Initialize, OnRuntimeStart and StartPlay; Shutdown ends
// it before the world goes. A derived class calls its Super's operations.
#include "core/WideText.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectRef.h"

class GameWideObjectBase : public ObjectBase {
  GW_CLASS(GameWideObjectBase, ObjectBase)

 public:
  // The world the object belongs to (set by the runtime before Initialize); null without one.
  World* GetWorld() const override;
  void SetOwningWorld(ObjectBase* world) { world_.Set(world); }

  // The map the world opened, its options text, and an error text the object may fill.
  virtual void Initialize(const WideText& mapName, const WideText& options, WideText& error);
  // Answers whether the runtime may go on with the world.
  virtual bool OnRuntimeStart();
  virtual void StartPlay();
  virtual void Shutdown();

  bool IsInitialized() const { return initialized_; }
  bool HasStartedPlay() const { return startedPlay_; }
  bool IsShutDown() const { return shutDown_; }

 private:
  WeakObjectRef world_;
  bool initialized_ = false;
  bool startedPlay_ = false;
  bool shutDown_ = false;
};

// The runtime's steps for a world's game-wide object. Start makes it from the class named in
// data/config/engine.ini ([Engine] GameWideClass, a GameWideObjectBase), inside the world, keeps it
// in the world's game-wide slot and runs Initialize and OnRuntimeStart; null without a class.
// StartPlay runs its start of play once the world has begun play; ShutDown its Shutdown.
GameWideObjectBase* StartGameWideObject(World* world, const WideText& mapName, const WideText& options);
void StartPlayOfGameWideObject(World* world);
void ShutDownGameWideObject(World* world);
