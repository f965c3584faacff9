#pragma once
// CustomMotionFigure: a character moved by the custom motion component. At its start of play it
// gathers the trail markers of its match class that carry its key, then flies at its own speed.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/characters/GameCharacter.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectPtr.h"

struct ClassRecord;

class CustomMotionFigure : public GameCharacter {
  GW_CLASS(CustomMotionFigure, GameCharacter)

 public:
  static constexpr const char* kDefaultFigureKey = "FigureTrail";  // our choice of the fixed name

  CustomMotionFigure();

  NameValue FigureKey{kDefaultFigureKey};
  ClassRecord* MatchClass = nullptr;  // a class record: lives as long as the program
  float Speed = 100.0f;
  DynamicArray<WeakObjectPtr<Actor>> Matches;
  WeakObjectPtr<Actor> CurrentMatch;

 protected:
  void OnStartPlay() override;
};
