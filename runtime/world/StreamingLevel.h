#pragma once
// StreamingLevel: a level that streams in and out beside the persistent level, or a sub-level
// instance of a level file placed at a transform. Owned by its world.
//
// Streaming in (World::StreamInLevel) loads the level after kStreamingLoadFrames world frames
// (at once when blocking); then its completions run, and its actors start play. The show bit
// (kStreamingFlagShow) makes the loaded level visible on the world frame after the bit is seen.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/math/Transform.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectRef.h"

class Level;

// Frames between a stream-in request and the loaded level. Ours: 2.
inline constexpr int32_t kStreamingLoadFrames = 2;

enum StreamingLevelFlag : uint32_t {
  kStreamingFlagRequested = 0x2,  // should be loaded
  kStreamingFlagShow = 0x40,      // should be visible once loaded
};

// What a stream-in runs when the level is in: the function of that name on the target (called
// without arguments), else the callable; nothing when the target is gone.
struct StreamingCompletion {
  WeakObjectRef target;
  NameValue functionName;
  int32_t link = 0;
  int32_t id = 0;
  std::function<void()> callback;
};

class StreamingLevel : public ObjectBase {
  GW_CLASS(StreamingLevel, ObjectBase)

 public:
  World* GetWorld() const override { return world_; }

  NameValue levelName;     // the level file's short name ("Cellar")
  std::u16string objectPath;  // "/Data/levels/Cellar.Cellar"
  Transform offset;        // where the level's actors are placed
  uint32_t flags = 0;      // StreamingLevelFlag bits
  bool isInstance = false;  // a sub-level instance (unique name, its own placement)
  float loadTime = 0.0f;   // world seconds the last load took (display only)

  Level* GetLoadedLevel() const { return loadedLevel_; }
  bool IsLoaded() const { return loadedLevel_ != nullptr; }
  bool IsPending() const { return framesLeft_ >= 0; }
  bool IsRequested() const { return (flags & kStreamingFlagRequested) != 0; }
  bool ShouldBeVisible() const { return (flags & kStreamingFlagShow) != 0; }
  bool IsVisible() const { return visible_; }
  // Load progress in percent: 100 loaded, 0 to 99 pending, -1 unknown (nothing requested).
  float GetLoadPercent() const;

 private:
  friend class World;
  World* world_ = nullptr;
  Level* loadedLevel_ = nullptr;
  int32_t framesLeft_ = -1;  // frames until the pending load; -1: nothing pending
  bool visible_ = false;
  uint64_t showSeenFrame_ = 0;  // the world frame the show bit was first seen on (0: not yet)
  double requestTime_ = 0.0;
  std::vector<StreamingCompletion> completions_;
};
