#pragma once
// Two widgets whose script hands them their parameters in one call; the setters store them and do
// nothing else (ParameterWidgetA also marks them applied). The widgets' own drawing reads them.
#include <cstdint>

#include "game/framework/GameWidgetBase.h"

class ParameterWidgetA : public GameWidgetBase {
  GW_CLASS(ParameterWidgetA, GameWidgetBase)

 public:
  void SetParameters(float first, float second, uint64_t value, int32_t firstInt, int32_t secondInt, float third,
                     float fourth, float fifth);

  float FirstFloat = 0.0f;
  float SecondFloat = 0.0f;
  uint64_t Value = 0;
  int32_t FirstInt = 0;
  int32_t SecondInt = 0;
  float ThirdFloat = 0.0f;
  float FourthFloat = 0.0f;
  float FifthFloat = 0.0f;
  uint8_t Applied = 0;
};

class ParameterWidgetB : public GameWidgetBase {
  GW_CLASS(ParameterWidgetB, GameWidgetBase)

 public:
  void SetParameters(uint64_t firstValue, uint8_t firstByte, uint64_t secondValue, float floatValue, uint8_t secondByte,
                     uint64_t thirdValue);

  uint64_t FirstValue = 0;
  uint8_t FirstByte = 0;
  uint64_t SecondValue = 0;
  float FloatValue = 0.0f;
  uint8_t SecondByte = 0;
  uint64_t ThirdValue = 0;
};
