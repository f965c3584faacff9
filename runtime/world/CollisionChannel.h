#pragma once
// Collision channels, object types and responses.
//
// A channel is what a query asks on; an object type is what a shape is. Both are numbers into
// one table of 64 entries, so a shape's response set answers "what do I do with a query on
// channel c" and "what do I do with a shape of object type t" alike. The numbers the game uses:
// channels 0, 2, 3, 4, 5, 9 and 33 (4 is the common visibility channel, 33 the far sight line),
// object types 1 (static geometry), 2 (moving things) and 16 (characters).
#include <array>
#include <cstdint>

enum CollisionChannel : uint8_t {
  CollisionChannel_Default = 0,
  CollisionChannel_StaticGeometry = 1,  // also the object type of level geometry
  CollisionChannel_Dynamic = 2,         // also the object type of moving things
  CollisionChannel_Camera = 3,
  CollisionChannel_Visibility = 4,
  CollisionChannel_Interaction = 5,
  CollisionChannel_Weapon = 9,
  CollisionChannel_Character = 16,      // the object type of characters
  CollisionChannel_FarSight = 33,
  CollisionChannel_Count = 64,
};

enum class CollisionResponse : uint8_t { Ignore = 0, Overlap = 1, Block = 2 };

// Which parts of collision a shape takes part in.
//   0 none, 1 queries only (traces, sweeps, overlaps), 2 bodies only (kept for data; acts as
//   none for queries), 3 queries and bodies.
enum class CollisionMode : uint8_t { None = 0, QueryOnly = 1, BodyOnly = 2, QueryAndBody = 3 };

inline bool ModeTakesQueries(CollisionMode mode) {
  return mode == CollisionMode::QueryOnly || mode == CollisionMode::QueryAndBody;
}

// One response per channel number; channels outside the table read as Ignore.
struct CollisionResponseSet {
  std::array<CollisionResponse, CollisionChannel_Count> responses{};

  static CollisionResponseSet All(CollisionResponse response) {
    CollisionResponseSet set;
    set.responses.fill(response);
    return set;
  }
  CollisionResponse Get(int channel) const {
    return channel >= 0 && channel < CollisionChannel_Count ? responses[channel] : CollisionResponse::Ignore;
  }
  void Set(int channel, CollisionResponse response) {
    if (channel >= 0 && channel < CollisionChannel_Count) responses[channel] = response;
  }
  void SetAll(CollisionResponse response) { responses.fill(response); }
  bool operator==(const CollisionResponseSet&) const = default;
};

// What two shapes do with each other: the weaker of the two responses.
inline CollisionResponse CombineResponses(CollisionResponse a, CollisionResponse b) { return a < b ? a : b; }
