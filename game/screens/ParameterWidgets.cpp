/*
 * Both setters are plain stores: an argument goes unchanged into its own field, without a range
 * check, and a later call overwrites everything the earlier one set. The describe blocks expose
 * the fields and the setters by name. The argument names listed there follow the order of the C++
 * parameters, so a change to a signature has to be made in both places.
 */
#include "game/screens/ParameterWidgets.h"

#include "runtime/reflect/Describe.h"

void ParameterWidgetA::SetParameters(float first, float second, uint64_t value, int32_t firstInt, int32_t secondInt,
                                     float third, float fourth, float fifth) {
  FirstFloat = first;
  SecondFloat = second;
  Value = value;
  FirstInt = firstInt;
  SecondInt = secondInt;
  ThirdFloat = third;
  FourthFloat = fourth;
  FifthFloat = fifth;
  // Set last, once the other fields hold their new values. The setter never puts it back to 0, so
  // it stays 1 through later calls.
  Applied = 1;
}

// No applied mark is kept here, so a call that passes zeros leaves the same state as no call.
void ParameterWidgetB::SetParameters(uint64_t firstValue, uint8_t firstByte, uint64_t secondValue, float floatValue,
                                     uint8_t secondByte, uint64_t thirdValue) {
  FirstValue = firstValue;
  FirstByte = firstByte;
  SecondValue = secondValue;
  FloatValue = floatValue;
  SecondByte = secondByte;
  ThirdValue = thirdValue;
}

GW_DESCRIBE_CLASS(ParameterWidgetA, d) {
  d.Member("FirstFloat", &ParameterWidgetA::FirstFloat)
      .Member("SecondFloat", &ParameterWidgetA::SecondFloat)
      .Member("Value", &ParameterWidgetA::Value)
      .Member("FirstInt", &ParameterWidgetA::FirstInt)
      .Member("SecondInt", &ParameterWidgetA::SecondInt)
      .Member("ThirdFloat", &ParameterWidgetA::ThirdFloat)
      .Member("FourthFloat", &ParameterWidgetA::FourthFloat)
      .Member("FifthFloat", &ParameterWidgetA::FifthFloat)
      .Member("Applied", &ParameterWidgetA::Applied);
  d.Function("SetParameters", &ParameterWidgetA::SetParameters,
             {"First", "Second", "Value", "FirstInt", "SecondInt", "Third", "Fourth", "Fifth"});
}

GW_DESCRIBE_CLASS(ParameterWidgetB, d) {
  d.Member("FirstValue", &ParameterWidgetB::FirstValue)
      .Member("FirstByte", &ParameterWidgetB::FirstByte)
      .Member("SecondValue", &ParameterWidgetB::SecondValue)
      .Member("FloatValue", &ParameterWidgetB::FloatValue)
      .Member("SecondByte", &ParameterWidgetB::SecondByte)
      .Member("ThirdValue", &ParameterWidgetB::ThirdValue);
  d.Function("SetParameters", &ParameterWidgetB::SetParameters,
             {"FirstValue", "FirstByte", "SecondValue", "Float", "SecondByte", "ThirdValue"});
}
