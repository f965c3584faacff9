/*
 * Keeps the data of a map: labelled place marks and styled lists of actors. Marks only grow, and
 * old ones are flagged instead of removed, while the actor lists are dropped on a reset. Actors
 * are held weakly, so a reader has to expect entries that have gone null.
 */
#include "game/framework/TimedWidgetA.h"

#include <vector>

#include "runtime/object/ClassRecord.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/Actor.h"
#include "runtime/world/WorldQueries.h"

void TimedWidgetA::AddActorList(const DynamicArray<WeakObjectPtr<Actor>>& actors, const LinearColour& style) {
  ListEntries.Add(TimedActorList{actors, style});
}

// The first keyword found anywhere in the label wins: "Danger at Start" gets the Start style, and
// so does "Restart".
LinearColour TimedWidgetA::StyleOfLabel(const WideText& label) {
  for (const StyleKeyword& keyword : kStyleKeywords)
    if (FindWideTextNoCase(label.CStr(), keyword.Word)) return keyword.Style;
  return kPlainStyle;
}

// Earlier marks of the label are flagged before the new one is added, so at most the newest is
// unflagged: marking "A" three times leaves two flagged and one live.
void TimedWidgetA::MarkPlace(const WideText& label, WidgetVector2 place, float yaw) {
  for (TimedPlaceMark& mark : Marks)
    if (mark.Label == label) mark.Marked = 1;
  Marks.Add(TimedPlaceMark{label, place, yaw, StyleOfLabel(label), 0});
}

void TimedWidgetA::ResetEntries() {
  for (TimedPlaceMark& mark : Marks) mark.Marked = 1;
  MarkerScale = kDefaultMarkerScale;
  ViewRange = kDefaultViewRange;
  ListEntries.Empty();
}

bool TimedWidgetA::AddListedClass(ClassRecord* actorClass) {
  if (!actorClass || !ClassDerivesFrom(actorClass, Actor::StaticClass())) return false;
  std::vector<Actor*> found;
  // A class with no actors in the world still adds an empty list and answers true.
  CollectWorldActorsOfClass(this, actorClass, found);
  DynamicArray<WeakObjectPtr<Actor>> actors;
  for (Actor* actor : found) actors.Add(actor);
  AddActorList(actors, kPlainStyle);
  return true;
}

GW_DESCRIBE_CLASS(TimedWidgetA, d) {
  d.Member("Shown", &TimedWidgetA::Shown)
      .Member("MarkerScale", &TimedWidgetA::MarkerScale)
      .Member("ViewRange", &TimedWidgetA::ViewRange);
  d.Function("MarkPlace", &TimedWidgetA::MarkPlace, {"Label", "Place", "Yaw"})
      .Function("ResetEntries", &TimedWidgetA::ResetEntries);
}
