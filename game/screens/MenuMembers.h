#pragma once
// Two small widgets the menus are built from:
//   LabelledWidgetA    a labelled row holder: its row is reached by a cached getter, and a menu
//                      that holds one takes that row into its entry list;
//   SliderValueWidget  the value child of a slider row: its SetValueEvent moves the slider to a
//                      value the menu read from the options.
// Game thread only.
#include <cstdint>

#include "core/WideText.h"
#include "game/framework/GameWidgetBase.h"
#include "game/framework/OptionRow.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/DisplayText.h"
#include "runtime/reflect/ScriptEvent.h"

class GameWidgetBaseTwo;

class LabelledWidgetA : public GameWidgetBase {
  GW_CLASS(LabelledWidgetA, GameWidgetBase)

 public:
  static inline const char* const kRowName = "Row";             // our choice
  static inline const char16_t* const kFixedTag = u"Labels";    // six characters, our choice

  // The cached row getter: a found row is kept, a missing one is searched again next time.
  OptionRow* GetCachedRow();

  WeakObjectPtr<OptionRow> Row;
  int32_t LeadOffset = -20;
  WideText Tag{kFixedTag};
  DisplayText Caption;
  int32_t TrailOffset = 20;
  uint8_t SpareByte = 0;
};

// The binding step's extra step of a menu holding a LabelledWidgetA: the holder's row joins the
// menu's entry list unless it is there already. Answers the row (null without holder or row).
OptionRow* AddLabelledRowToEntries(GameWidgetBaseTwo* menu, LabelledWidgetA* holder);

class SliderValueWidget : public OptionValueWidget {
  GW_CLASS(SliderValueWidget, OptionValueWidget)

 public:
  static inline const ScriptEvent<void(float)> SetValueEvent{"SetValueEvent", {"Value"}};

  // The event's native handling: the slider shows the value. The value-changed handlers are not
  // told: the value comes from the option they would write, so a refresh neither writes the
  // options back nor sounds a slider's change sound.
  void OnSetValue(float value) { Value = value; }
};

// Raises SetValueEvent on the row's value child when that is a SliderValueWidget; nothing else.
void RaiseSliderValue(OptionRow* row, float value);
