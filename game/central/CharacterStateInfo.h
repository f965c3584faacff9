#pragma once
// CharacterStateInfo: what the rules object of play reads of the player's character: whether it
// is disabled. Character classes carry it beside their object class.
class ObjectBase;

class CharacterStateInfo {
 public:
  virtual ~CharacterStateInfo() = default;
  virtual bool IsCharacterDisabled() const = 0;
};

// Whether the object is a character that is disabled (false for null and for other objects).
bool IsGameCharacterDisabled(ObjectBase* character);
