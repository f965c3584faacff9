#pragma once
// HeldItemInfo: what an item the player can hold tells the rules object: its item class (1 to 4),
// its held value (the item counts as held while it is above 0), its count and its charge. Item
// actors carry it beside their object class; the rules object reads it from its HeldItem.
#include <cstdint>

class ObjectBase;

class HeldItemInfo {
 public:
  virtual ~HeldItemInfo() = default;
  virtual int32_t GetItemClass() const = 0;
  virtual int32_t GetHeldValue() const = 0;
  virtual int32_t GetHeldCount() const = 0;
  // Used over total charge, 0 to 1.
  virtual float GetUsedChargeFraction() const = 0;
};

// The object's held-item face, or null (null object, or an object that is no item).
HeldItemInfo* AsHeldItem(ObjectBase* object);
