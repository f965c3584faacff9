#pragma once
// CatalogUnlockSummary: what the progress catalogue tells of its latest unlock: that entry's
// picture and how many entries are unlocked.
#include <cstdint>

#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectPtr.h"

struct CatalogUnlockSummary {
  WeakObjectPtr<ObjectBase> Texture;
  uint8_t Count = 0;
};
