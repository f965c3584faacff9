#pragma once
// StreamingLevel: a level that streams in and out beside the persistent level, or a sub-level
// instance of a level file placed at a transform. Owned by its world.
//
// Game code may make an instance itself: CreateObject<StreamingLevel>(world), fill levelName
// (a level name or path), the unique name, the transform and the flags, then hand it to
// World::AddSubLevelInstance, which streams it in (onLevelLoaded is raised once it is in).
//
// Streaming in (World::StreamInLevel) loads the level after kStreamingLoadFrames world frames
// (at once when blocking); then its completions run, and its actors start play. The show bit
// (kStreamingFlagShow) makes the loaded level visible on the world frame after the bit is seen.
#include <cstdint>
#include <string>
#include <vector>

#include "core/StdFunction.h"
#include "runtime/math/Transform.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/reflect/ScriptMulticastDelegate.h"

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

  StreamingLevel();

  NameValue levelName;     // the level file's short name ("Cellar")
  std::u16string objectPath;  // "/Data/levels/Cellar.Cellar"
  Transform transform;     // where the level's actors are placed
  uint32_t flags = 0;      // flag word A: StreamingLevelFlag bits
  uint32_t flagsB = 0;     // flag word B (kept, not read here)
  int32_t instanceNumber = -1;  // the play instance it belongs to (kept, not read here)
  bool isInstance = false;  // a sub-level instance (unique name, its own placement)
  float loadTime = 0.0f;   // world seconds the last load took (display only)
  ScriptMulticastDelegate onLevelLoaded;  // raised (no parameters) each time its level is in

  // The name FindStreamingLevel finds it by besides its object name and level name.
  void SetUniqueName(NameValue name) { uniqueName_ = name; }
  NameValue GetUniqueName() const { return uniqueName_; }

  Level* GetLoadedLevel() const;
  bool IsLoaded() const { return GetLoadedLevel() != nullptr; }
  bool IsPending() const { return framesLeft_ >= 0; }
  bool IsRequested() const { return (flags & kStreamingFlagRequested) != 0; }
  bool ShouldBeVisible() const { return (flags & kStreamingFlagShow) != 0; }
  bool IsVisible() const { return visible_; }
  // Load progress in percent: 100 loaded, 0 to 99 pending, -1 unknown (nothing requested).
  float GetLoadPercent() const;

 private:
  friend class World;
  World* world_ = nullptr;  // the owner
  WeakObjectPtr<Level> loadedLevel_;  // a level the world removed reads null
  int32_t framesLeft_ = -1;  // frames until the pending load; -1: nothing pending
  bool visible_ = false;
  uint64_t showSeenFrame_ = 0;  // the world frame the show bit was first seen on (0: not yet)
  double requestTime_ = 0.0;
  NameValue uniqueName_;
  std::vector<StreamingCompletion> completions_;
};
