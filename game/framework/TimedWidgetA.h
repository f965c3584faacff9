#pragma once
// TimedWidgetA: the run's map of places and actor lists. The rules hand it lists of actors (each
// with a style) and mark labelled places as the run passes them; a place marked again under the
// same label marks its earlier entries as superseded; a reset marks every entry, restores the
// view values and drops the lists. A media list can hand it an actor class: the world's actors
// of that class become one more list. Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "game/framework/GameWidgetBase.h"
#include "runtime/math/LinearColour.h"

class Actor;

struct TimedActorList {
  DynamicArray<WeakObjectPtr<Actor>> Actors;
  LinearColour Style;
};

struct TimedPlaceMark {
  WideText Label;
  WidgetVector2 Place;
  float Yaw = 0.0f;
  LinearColour Style;
  uint8_t Marked = 0;  // set once superseded or reset
};

class TimedWidgetA : public GameWidgetBase {
  GW_CLASS(TimedWidgetA, GameWidgetBase)

 public:
  // The view values a reset restores (our choices: markers at 0.06 of the map's size, a view
  // two map units across).
  static constexpr float kDefaultMarkerScale = 0.06f;
  static constexpr float kDefaultViewRange = 2.0f;
  // The label keywords that pick a mark's style, searched in this order ignoring case (our
  // choices), and the style of a label with none of them and of a handed class's list.
  struct StyleKeyword {
    const char16_t* Word;
    LinearColour Style;
  };
  static constexpr StyleKeyword kStyleKeywords[] = {
      {u"Start", {0.3f, 1.0f, 0.3f, 1.0f}},
      {u"Return", {0.3f, 0.6f, 1.0f, 1.0f}},
      {u"Danger", {1.0f, 0.3f, 0.3f, 1.0f}},
  };
  static constexpr LinearColour kPlainStyle{1.0f, 1.0f, 1.0f, 1.0f};

  void AddActorList(const DynamicArray<WeakObjectPtr<Actor>>& actors, const LinearColour& style);
  void MarkPlace(const WideText& label, WidgetVector2 place, float yaw);
  void ResetEntries();
  // The world's actors of an actor class become one more list (plain style); any other class,
  // or null, adds nothing and answers false.
  bool AddListedClass(ClassRecord* actorClass);
  static LinearColour StyleOfLabel(const WideText& label);

  WeakObjectRef LinkedObject;
  uint8_t Shown = 0;
  float MarkerScale = kDefaultMarkerScale;
  float ViewRange = kDefaultViewRange;
  DynamicArray<TimedActorList> ListEntries;
  WeakObjectRef ListPanel;
  WeakObjectRef MarkerPanel;
  DynamicArray<TimedPlaceMark> Marks;
};
