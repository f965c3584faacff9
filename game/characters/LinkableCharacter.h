#pragma once
// LinkableCharacter: a character a player-side character can hold as its linked object through a
// charge. The charge lets it go when it ends (completed) or is cancelled; its death counts in its
// own column of the level's progress and in a keyed meter of its own.
#include "game/characters/GameCharacter.h"

class LinkableCharacter : public GameCharacter {
  GW_CLASS(LinkableCharacter, GameCharacter)

 public:
  // The link's end, with whether it was cancelled; script gives it its effect (LinkReleased).
  static inline const ScriptEvent<void(bool)> LinkReleased{"LinkReleased", {"Cancelled"}};
  virtual void ReleaseLink(bool cancelled) { LinkReleased.Raise(this, cancelled); }
  // The keyed meter every counted death of one adds 1.0 to (ours: "LinkableDeaths").
  static NameValue DeathMeterName();
};

bool IsLinkableCharacter(const ObjectBase* object);
