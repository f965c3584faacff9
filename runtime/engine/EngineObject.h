#pragma once
// The engine object: created by the frame loop from the class named in data/config/engine.ini
// ([Engine] EngineClass), initialised, started, ticked once per frame, then pre-exited and
// exited. All per-frame game work runs inside Tick, which ticks the world of every world context.
// Start makes the game world (the first context) when there is none, makes its one local player,
// loads the default map into it when one is configured (the shipped game leaves that to its hub,
// which travels to its first level) and begins its play; PreExit ends the play of every world.
// PreExit and Exit may be called twice (a run that ends during pre-initialisation exits there and
// again in the shutdown): the second call does nothing. A derived class calls its Super's operations first.
#include <string>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "runtime/engine/FrameTiming.h"
#include "runtime/engine/WorldContext.h"
#include "runtime/object/ObjectBase.h"

class WorkerTickRule;
class ViewportObject;
struct ParameterDevice;

class EngineObject : public ObjectBase {
  GW_CLASS(EngineObject, ObjectBase)

 public:
  EngineObject();
  ~EngineObject() override;

  // Sets the frame limits from the switches (-frames, -seconds) into the loop, whose timing has
  // just been reset.
  virtual void Init(FrameLoopTiming* loop);
  virtual void Start();
  virtual void Exit();
  virtual void PreExit();
  virtual void Tick(float deltaSeconds, bool idle);
  // After the worlds ticked: the first local player's overlay and view go to the widget toolkit,
  // which draws that player's screen through them.
  void ShowPlayerScreen();
  // The worker query: whether this engine lets the frame run a worker task at all.
  virtual bool AllowsWorkerTick() const { return true; }

  // The pre-tick steps: the first takes the frame's delta seconds, the second sees it.
  virtual void UpdateTime();
  virtual void PreTick(double deltaSeconds) { (void)deltaSeconds; }
  virtual void PostTick() {}

  // The on-screen message operation: key -1 adds a new line, display time in seconds, colour,
  // text, newest on top, text scale (two floats). This program draws no messages: it does nothing.
  virtual void AddOnScreenMessage(int32_t key, float seconds, uint32_t colour, const WideText& text, bool newestOnTop,
                                  const float* textScale) {
    (void)key, (void)seconds, (void)colour, (void)text, (void)newestOnTop, (void)textScale;
  }

  // The program-wide session object, kept across worlds: made by Init from the class named in
  // data/config/engine.ini ([Engine] SessionClass) when it derives from UserOptionsBase, which
  // then reads the options an earlier run stored; null without one.
  ObjectBase* GetSessionObject() const { return sessionObject_.Get(); }
  void SetSessionObject(ObjectBase* session) { sessionObject_.Set(session); }
  // The viewport object of the game's viewport: made by Init from the class named in
  // data/config/engine.ini ([Engine] ViewportClass), and shown the game world's hub by Start;
  // null until one is made or set.
  ViewportObject* GetViewportObject() const;
  void SetViewportObject(ViewportObject* viewport);
  // The device of named float parameters (one per engine).
  ParameterDevice* GetParameterDevice() const { return parameterDevice_; }
  // The engine's float setting (a display value mirrored by the user options).
  float GetFloatSetting() const { return floatSetting_; }
  void SetFloatSetting(float value) { floatSetting_ = value; }
  // The world of a context object (any object; see WorldQueries.h), or null, quietly. The mode
  // is the callers' and changes nothing here.
  World* GetWorldFromContext(const ObjectBase* context, int32_t mode = 1) const;
  // The world of the first world context (the game world), or null.
  World* GetGameWorld() const;
  // engine.ini [Engine] DefaultMap; empty when not set.
  std::u16string GetDefaultMapName() const;

  WorkerTickRule* GetWorkerTickRule() const { return workerTickRule_; }
  DynamicArray<WorldContext>& GetWorldContexts() { return worldContexts_; }
  const DynamicArray<WorldContext>& GetWorldContexts() const { return worldContexts_; }

  bool IsInitialised() const { return initialised_; }
  bool IsStarted() const { return started_; }
  bool HasExited() const { return exited_; }
  bool HasPreExited() const { return preExited_; }
  uint64_t GetTickCount() const { return tickCount_; }

 private:
  void CreateSessionObject();
  // Reads the user options an earlier run stored into the session object, and applies them.
  void LoadSessionOptions();
  // The viewport object from [Engine] ViewportClass (a ViewportObject class), once.
  void CreateViewportObject();

  WorkerTickRule* workerTickRule_ = nullptr;  // owned default sub-object
  WeakObjectRef sessionObject_;
  WeakObjectRef viewportObject_;
  ParameterDevice* parameterDevice_ = nullptr;
  float floatSetting_ = 1.0f;
  DynamicArray<WorldContext> worldContexts_;
  bool initialised_ = false;
  bool started_ = false;
  bool preExited_ = false;
  bool exited_ = false;
  uint64_t tickCount_ = 0;
};

// The process's engine object, or null.
EngineObject* GetEngineObject();
void SetEngineObject(EngineObject* engine);

// Idle frames are blocked while any IdleBlocker lives (work that needs every frame at full rate).
class IdleBlocker {
 public:
  IdleBlocker();
  ~IdleBlocker();
  IdleBlocker(const IdleBlocker&) = delete;
  IdleBlocker& operator=(const IdleBlocker&) = delete;
};
bool IsIdleBlocked();

// The platform's gate of on-screen messages: while it answers false, messages are not handed on.
// Open by default; tests close it.
bool AreScreenMessagesEnabled();
void SetScreenMessagesEnabled(bool enabled);
