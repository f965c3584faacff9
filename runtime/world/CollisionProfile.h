#pragma once
// Collision profiles: named presets of a shape's mode, object type and responses, set from code
// (RegisterCollisionProfile) or from data (LoadCollisionProfilesFromJson). Names compare without
// case, like every NameValue. The built-in profiles (names ours):
//   "NoCollision"      mode 0
//   "BlockAll"         queries and bodies, type 1, blocks everything
//   "BlockAllDynamic"  queries and bodies, type 2, blocks everything
//   "OverlapAll"       queries only, type 2, overlaps everything
//   "Trigger"          queries only, type 2, overlaps everything (a trigger zone)
//   "Character"        queries and bodies, type 16, blocks everything
// Game thread only.
#include <string>
#include <string_view>

#include "runtime/object/NameValue.h"
#include "runtime/world/CollisionChannel.h"

struct CollisionProfile {
  NameValue name;
  CollisionMode mode = CollisionMode::QueryAndBody;
  uint8_t objectType = CollisionChannel_StaticGeometry;
  CollisionResponseSet responses = CollisionResponseSet::All(CollisionResponse::Block);
};

// The profile of that name, or null.
const CollisionProfile* FindCollisionProfile(NameValue name);
// Adds the profile, or replaces the one of the same name. A profile without a name is refused.
bool RegisterCollisionProfile(const CollisionProfile& profile);

// Reads profiles from JSON text and registers them:
//   {"profiles": [{"name": "Glass", "mode": 1, "objectType": 2, "default": 2,
//                  "responses": {"4": 0, "33": 1}}]}
// "mode", "objectType" and "default" (the response of every channel not listed) may be left out
// (3, 1 and 2). Answers false, with error filled and nothing registered, on malformed text, a
// missing name or a number out of range.
bool LoadCollisionProfilesFromJson(std::string_view text, std::string* error = nullptr);
