#pragma once
// HeldItemInfo: what an item the player can hold tells the rules object: its item class (1 to 4),
// its held value (the item counts as held while it is above 0), its count and its charge; and, as
// the item holder, its event and its toggle event. Item actors carry it beside their object
// class; the rules object reads it from its HeldItem.
#include <cstdint>

class ObjectBase;
struct NamedBindingList;

class HeldItemInfo {
 public:
  virtual ~HeldItemInfo() = default;
  virtual int32_t GetItemClass() const = 0;
  virtual int32_t GetHeldValue() const = 0;
  virtual int32_t GetHeldCount() const = 0;
  // Used over total charge, 0 to 1.
  virtual float GetUsedChargeFraction() const = 0;
  // The holder's event, which the rules object binds; null for an item without one.
  virtual NamedBindingList* GetHolderEvent() { return nullptr; }
  // The toggle event (raised only while the holder is armed) and the holder's component flag.
  virtual void RaiseToggleEvent(bool on) { (void)on; }
  virtual void SetComponentFlag(bool on) { (void)on; }
  // The toggle count goes down by one and the toggle event is raised (armed or not) with on.
  virtual void DecrementAndRaiseToggleEvent(bool on) { (void)on; }
};

// The object's held-item face, or null (null object, or an object that is no item).
HeldItemInfo* AsHeldItem(ObjectBase* object);
