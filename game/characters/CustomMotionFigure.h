#pragma once
// CustomMotionFigure: a character that moves by steering instead of walking input. At the start
// of play it gathers the world's markers of its match class whose key is its own; its motion mode chooses what its
// CustomMotionComponent steers at: 0 idle, 1 follow the gathered matches one after the other,
// 2 chase the tracked actor while it is farther than TrackRange (always facing it), 3 stop.
#include <cstdint>
#include <vector>

#include "game/characters/GameCharacter.h"
#include "runtime/object/WeakObjectPtr.h"

class CustomMotionComponent;

class CustomMotionFigure : public GameCharacter {
  GW_CLASS(CustomMotionFigure, GameCharacter)
 public:
  CustomMotionFigure();

  // Ours: a match nearer than this is reached; the key the markers carry by default.
  static constexpr float kReachDistance = 50.0f;
  static NameValue DefaultFigureKey();

  static inline const ScriptEvent<void(uint8_t)> OnMotionModeSet{"OnMotionModeSet", {"Mode"}};
  static inline const ScriptEvent<void(uint8_t)> OnMotionModeTick{"OnMotionModeTick", {"Mode"}};

  NameValue FigureKey = DefaultFigureKey();
  ClassRecord* MatchClass = nullptr;
  float Speed = 100.0f;
  std::vector<WeakObjectPtr<Actor>> Matches;
  WeakObjectPtr<Actor> CurrentMatch;
  WeakObjectPtr<Actor> TrackedActor;
  float TrackRange = 100.0f;
  WeakObjectPtr<CustomMotionComponent> MotionComponentCache;
  uint8_t MotionMode = 0;
  uint8_t PreviousMotionMode = 0;
  // The mode the figure starts in once it has gathered its matches (ours: 1 with matches).
  uint8_t StartMotionMode = 1;

  CustomMotionComponent* GetMotionComponent();
  Actor* NextMatch();
  void SetMotionMode(uint8_t mode);
  void TickAlive(float deltaSeconds) override;
  void ResetControlOnDeath() override;

 protected:
  void OnStartPlay() override;

 private:
  void RunModeStep();
};
