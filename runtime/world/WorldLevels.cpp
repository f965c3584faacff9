// World: levels from files, streaming levels, sub-level instances and travel.
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/TextEncoding.h"
#include "runtime/assets/DataFileRead.h"
#include "runtime/assets/JsonValue.h"
#include "runtime/log/Checks.h"
#include "runtime/log/Log.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/world/Actor.h"
#include "runtime/world/Level.h"
#include "runtime/world/LevelFile.h"
#include "runtime/world/LevelRemovedNotices.h"
#include "runtime/world/StreamingLevel.h"
#include "runtime/world/World.h"

namespace {

// Logs only the entries at index from and later, so a caller's list that already held two problems
// gets just the new ones logged.
void ReportProblems(const std::vector<std::string>& problems, size_t from) {
  for (size_t i = from; i < problems.size(); ++i) GW_LOG(LogWorld, Error, "%s", problems[i].c_str());
}

// A target that was set but has since gone silences the whole completion, its callback included. A
// live target with a function name takes only that route, even when the function is not found. A
// live target without a name falls through to the callback.
void RunCompletion(const StreamingCompletion& completion) {
  if (!completion.target.IsEmpty()) {
    ObjectBase* target = completion.target.Get();
    if (!target) return;  // the waiting object is gone
    if (!completion.functionName.IsNone()) {
      if (const FunctionDescriptor* function = FindFunctionByName(target, completion.functionName)) {
        // At least one byte is reserved, so a function without parameters still gets a non-null,
        // zeroed buffer.
        std::vector<uint8_t> parameters(static_cast<size_t>(std::max(function->parametersSize, 1)), 0);
        ProcessEvent(target, function, parameters.data());
      }
      return;
    }
  }
  if (completion.callback) completion.callback();
}

}  // namespace

StreamingLevel::StreamingLevel() { world_ = CastObject<World>(GetOwner()); }

Level* StreamingLevel::GetLoadedLevel() const { return loadedLevel_.Get(); }

float StreamingLevel::GetLoadPercent() const {
  if (loadedLevel_) return 100.0f;
  if (framesLeft_ < 0) return -1.0f;
  // Dividing by one more than the frame count keeps the value under 100 until the level is really
  // in. If the count were 4, framesLeft_ of 4, 2 and 0 would give 0, 40 and 80.
  return 100.0f * static_cast<float>(kStreamingLoadFrames - framesLeft_) / static_cast<float>(kStreamingLoadFrames + 1);
}

Level* World::LoadLevelObject(const std::u16string& objectPath, NameValue levelObjectName, const Transform& offset,
                              std::vector<std::string>& problems, int32_t& spawned) {
  // Set first, so that each early return reports -1 and not a count of zero actors.
  spawned = -1;
  std::u16string resolvedPath, shortName;
  std::filesystem::path file;
  if (!ResolveLevelName(objectPath, resolvedPath, file, shortName)) {
    problems.push_back(Utf16ToUtf8(objectPath) + ": is not a level path");
    return nullptr;
  }
  // The file is read before a level object is made, so an unreadable file leaves no empty level in
  // levels_.
  const JsonValue root = ReadLevelFile(file, problems);
  if (root.IsDiscarded()) return nullptr;
  // A None name means loading into the persistent level; any other name makes a new level under
  // this world.
  Level* level = persistentLevel_;
  if (!levelObjectName.IsNone()) {
    level = CreateObject<Level>(this, levelObjectName);
    if (!level) {
      problems.push_back(Utf16ToUtf8(objectPath) + ": a level named " + levelObjectName.ToNarrowString() + " exists");
      return nullptr;
    }
    level->world_ = this;
    levels_.push_back(level);
  }
  // A depth and not a flag, so the end of a load nested in another does not end the outer one's
  // hold on start of play.
  ++loadingDepth_;
  spawned = SpawnLevelActors(*this, *level, root, file.string(), offset, problems);
  --loadingDepth_;
  // Only the persistent level's streaming list is read; a list in a streamed level's file is
  // ignored. A bad entry is reported and skipped, and the rest still load.
  if (level == persistentLevel_) {
    if (const JsonValue* it = root.Find("streaming"); it && it->IsArray())
      for (size_t i = 0; i < it->Items().size(); ++i) {
        const JsonValue& entry = it->Items()[i];
        const std::string where = file.string() + ": streaming " + std::to_string(i);
        const JsonValue* name = entry.Find("name");
        const JsonValue* path = entry.Find("level");
        if (!name || !name->IsString() || !path || !path->IsString()) {
          problems.push_back(where + ": field 'name': a streaming level needs a name and a level");
          continue;
        }
        const Transform placement = ReadEntryTransform(entry, where, problems);
        if (!AddStreamingLevel(NameValue(Utf8ToUtf16(name->AsString())), Utf8ToUtf16(path->AsString()),
                               placement))
          problems.push_back(where + ": field 'name': names a streaming level twice");
      }
  }
  return level;
}

void World::StartPlayOfLevel(Level& level) {
  if (!begunPlay_) return;
  // Works on a copy because starting play can spawn or destroy actors and so change the level's
  // list. The pending-kill test leaves out those destroyed by an actor earlier in the loop.
  const std::vector<Actor*> actors = level.actors_;
  for (Actor* actor : actors)
    if (actor && !actor->IsPendingKill()) actor->DispatchStartPlay();
}

int32_t World::LoadMap(std::u16string_view nameOrPath, std::vector<std::string>* problems) {
  std::vector<std::string> local;
  std::vector<std::string>& found = problems ? *problems : local;
  // Remembers where this load's problems begin in a list the caller may already have filled.
  const size_t from = found.size();
  std::u16string objectPath, shortName;
  std::filesystem::path file;
  int32_t spawned = -1;
  if (ResolveLevelName(nameOrPath, objectPath, file, shortName)) {
    if (LoadLevelObject(objectPath, NameValue(), Transform(), found, spawned)) {
      // The name changes only after the load succeeded, so a failed one keeps the old name.
      mapName_ = shortName;
      StartPlayOfLevel(*persistentLevel_);
    }
  } else {
    found.push_back(Utf16ToUtf8(nameOrPath) + ": is not a level name");
  }
  ReportProblems(found, from);
  return spawned;
}

std::u16string World::GetMapName(bool stripPrefix) const { return stripPrefix ? mapName_ : levelNamePrefix + mapName_; }

// Only records the request. An empty name counts as no travel, so it also cancels an earlier
// request.
void World::RequestTravel(std::u16string_view nameOrPath, std::u16string_view options) {
  pendingTravel_ = std::u16string(nameOrPath);
  travelOptions_ = std::u16string(options);
}

// Two passes: every actor ends play with the given reason while the others are still in the lists,
// and only then are they removed. Removing directly would end play with the reason Destroyed. Both
// passes use a copy, since removal edits the level's list, and test again for actors destroyed by
// another's end of play.
void World::DropLevelActors(Level& level, EndPlayReason reason) {
  const std::vector<Actor*> actors = level.actors_;
  for (Actor* actor : actors)
    if (actor && !actor->IsPendingKill()) actor->DispatchEndPlay(reason);
  for (Actor* actor : actors)
    if (actor && !actor->IsPendingKill()) RemoveActor(actor);
}

// The persistent level is never removed, and null is accepted, so callers can pass the level of a
// record that is not loaded. The notice goes out when the actors are gone and the level is off the
// list, but before it is marked for destruction.
void World::RemoveLevel(Level* level) {
  if (!level || level == persistentLevel_) return;
  DropLevelActors(*level, EndPlayReason::RemovedFromWorld);
  std::erase(levels_, level);
  LevelRemovedNotices().Broadcast(level, this);
  ::Destroy(level);
}

bool World::ProcessPendingTravel() {
  if (pendingTravel_.empty()) return false;
  // The request is taken out before any actor ends play, so a travel requested during the teardown
  // stays pending for the next call. The explicit clear is needed because a moved-from string has
  // no guaranteed content.
  const std::u16string target = std::move(pendingTravel_);
  pendingTravel_.clear();
  std::u16string objectPath, shortName;
  // The target is checked before anything is torn down, so a missing level costs the running one
  // nothing.
  if (!ResolveExistingLevel(target, objectPath, shortName)) {
    // Something in place of the level file (a pipe, device or folder) is named as unread, not
    // as missing; the reader refuses it without blocking.
    std::filesystem::path file;
    std::error_code error;
    std::string bytes, problem;
    // symlink_status looks at the entry itself, so a link to nowhere counts as present and gets
    // the reader's own message. The error argument keeps the query from throwing.
    const bool present = ResolveLevelName(target, objectPath, file, shortName) &&
                         std::filesystem::exists(std::filesystem::symlink_status(file, error));
    if (present && !ReadDataFile(file, DataFileKind::Json, bytes, problem)) {
      GW_LOG(LogWorld, Error, "travel to %s: %s; the world stays on %s", Utf16ToUtf8(target).c_str(), problem.c_str(),
             Utf16ToUtf8(mapName_).c_str());
    } else {
      GW_LOG(LogWorld, Error, "travel to %s: no such level; the world stays on %s", Utf16ToUtf8(target).c_str(),
             Utf16ToUtf8(mapName_).c_str());
    }
    return false;
  }
  // All levels are emptied here with LevelTransition first; the RemoveLevel calls below then skip
  // these actors instead of ending play as RemovedFromWorld.
  for (Level* level : levels_) DropLevelActors(*level, EndPlayReason::LevelTransition);
  for (StreamingLevel* streaming : streamingLevels_) {
    RemoveLevel(streaming->loadedLevel_.Get());
    ::Destroy(streaming);
  }
  streamingLevels_.clear();
  timers_.ClearAllTimers();
  pendingActions_.Clear();
  // A pause or slow motion asked for before leaving must not carry into the new level.
  paused_ = false;
  timeScale_ = 1.0f;
  // Clears the entries of the destroyed actors before the new level's actors are added to the same
  // lists.
  TidyLists();
  const int32_t spawned = LoadMap(objectPath);
  RestorePlayerControls();
  GW_LOG(LogWorld, Display, "level %s: %d actor(s)", Utf16ToUtf8(mapName_).c_str(), spawned);
  return spawned >= 0;
}

// Only the name is resolved here, not whether the file exists; a missing file shows up when the
// level is streamed in.
StreamingLevel* World::AddStreamingLevel(NameValue name, std::u16string_view levelNameOrPath, const Transform& offset) {
  if (name.IsNone() || FindStreamingLevel(name)) return nullptr;
  std::u16string objectPath, shortName;
  std::filesystem::path file;
  if (!ResolveLevelName(levelNameOrPath, objectPath, file, shortName)) return nullptr;
  auto* streaming = CreateObject<StreamingLevel>(this, name);
  if (!streaming) return nullptr;
  streaming->world_ = this;
  streaming->levelName = NameValue(shortName);
  streaming->objectPath = objectPath;
  streaming->transform = offset;
  streamingLevels_.push_back(streaming);
  return streaming;
}

StreamingLevel* World::FindStreamingLevel(NameValue name) const {
  // A record answers to its object name, its level's short name and its unique name, and the first
  // in list order wins. A record East for level Cave is found as either, so adding another record
  // named Cave is refused.
  for (StreamingLevel* streaming : streamingLevels_)
    if (streaming->GetName() == name || streaming->levelName == name || streaming->uniqueName_ == name) return streaming;
  return nullptr;
}

bool World::StreamInLevel(StreamingLevel* level, bool makeVisibleAfterLoad, bool blockOnLoad,
                          const StreamingCompletion& completion) {
  if (!level) return false;
  GW_ENSURE(level->world_ == this, false, "streaming level %s belongs to another world",
            level->GetName().ToNarrowString().c_str());
  level->flags |= kStreamingFlagRequested;
  if (makeVisibleAfterLoad) level->flags |= kStreamingFlagShow;
  // Every request queues its completion, also while a load is already counting down; that
  // countdown is not restarted.
  level->completions_.push_back(completion);
  if (!level->loadedLevel_ && level->framesLeft_ < 0) {
    level->framesLeft_ = blockOnLoad ? 0 : kStreamingLoadFrames;
    level->requestTime_ = timeSeconds_;
  } else if (level->loadedLevel_) {
    level->framesLeft_ = 0;  // completes on the next frame
  }
  // Runs the load inside this call when the countdown was set to 0 above. The update covers the
  // whole list, so other levels that are counting down advance a step too.
  if (blockOnLoad) UpdateStreaming();
  return true;
}

// Also cancels a load still counting down: framesLeft_ goes back to -1 and waiting completions are
// dropped without being run.
bool World::StreamOutLevel(StreamingLevel* level) {
  if (!level) return false;
  GW_ENSURE(level->world_ == this, false, "streaming level %s belongs to another world",
            level->GetName().ToNarrowString().c_str());
  RemoveLevel(level->loadedLevel_.Get());
  level->loadedLevel_ = nullptr;
  level->flags &= ~(kStreamingFlagRequested | kStreamingFlagShow);
  level->framesLeft_ = -1;
  level->visible_ = false;
  level->showSeenFrame_ = 0;
  level->completions_.clear();
  return true;
}

bool World::RemoveStreamingLevel(StreamingLevel* level) {
  if (!StreamOutLevel(level)) return false;
  std::erase(streamingLevels_, level);
  ::Destroy(level);
  return true;
}

void World::UpdateStreaming() {
  // Indexed, with the size read anew each turn, because completions and handlers may add streaming
  // levels and reallocate the list.
  for (size_t i = 0; i < streamingLevels_.size(); ++i) {
    StreamingLevel* streaming = streamingLevels_[i];
    // The load comes on the update after the countdown reaches 0: a start value of 2 goes to 1,
    // then 0, and the third update loads.
    if (streaming->framesLeft_ > 0) {
      --streaming->framesLeft_;
    } else if (streaming->framesLeft_ == 0) {
      // Back to idle before any callback runs, so a completion can request this level again and
      // have that served by a later update. A failed load is not retried without a new request.
      streaming->framesLeft_ = -1;
      if (!streaming->loadedLevel_) {
        std::vector<std::string> problems;
        int32_t spawned = 0;
        streaming->loadedLevel_ =
            LoadLevelObject(streaming->objectPath, NameValue(streaming->GetName().ToString() + u"_Level"), streaming->transform,
                            problems, spawned);
        ReportProblems(problems, 0);
        // Measured on the scaled world clock, so a blocking load gives 0 and paused time does not
        // count.
        streaming->loadTime = static_cast<float>(timeSeconds_ - streaming->requestTime_);
        // Play starts before the completions, so they find the level's actors already playing.
        if (streaming->loadedLevel_) StartPlayOfLevel(*streaming->loadedLevel_.Get());
      }
      std::vector<StreamingCompletion> completions;
      // Swapped out, so completions added by these wait for a later update. They run after a
      // failed load too, unlike the loaded broadcast below.
      completions.swap(streaming->completions_);
      for (const StreamingCompletion& completion : completions) RunCompletion(completion);
      if (streaming->loadedLevel_) {
        uint8_t noParameters[8] = {};
        const ScriptMulticastDelegate loaded = streaming->onLevelLoaded;  // a handler may rebind
        loaded.Broadcast(noParameters);
      }
    }
    // A level turns visible one frame or more after it was first seen loaded and wanted: seen in
    // frame 10, it is visible from frame 11. Zero in showSeenFrame_ means not seen yet, and losing
    // the wish to show starts the wait over.
    if (streaming->loadedLevel_ && streaming->ShouldBeVisible() && !streaming->visible_) {
      if (streaming->showSeenFrame_ == 0) streaming->showSeenFrame_ = frameNumber_;
      else if (frameNumber_ > streaming->showSeenFrame_) streaming->visible_ = true;
    } else if (!streaming->ShouldBeVisible()) {
      streaming->visible_ = false;
      streaming->showSeenFrame_ = 0;
    }
  }
}

StreamingLevel* World::CreateLevelInstance(std::u16string_view levelNameOrPath, const Transform& transform,
                                           NameValue instanceName) {
  std::u16string objectPath, shortName;
  if (!ResolveExistingLevel(levelNameOrPath, objectPath, shortName)) return nullptr;
  NameValue name = instanceName;
  // A taken or None name is replaced by a generated one, such as Cave_Instance_3. The counter is
  // shared by all levels and only grows, and the loop skips numbers already in use.
  while (name.IsNone() || FindStreamingLevel(name))
    name = NameValue(shortName + u"_Instance_" + Utf8ToUtf16(std::to_string(nextInstance_++)));
  StreamingLevel* instance = AddStreamingLevel(name, objectPath, transform);
  if (!instance) return nullptr;
  instance->isInstance = true;
  // The blocking load makes loadedLevel_ meaningful right away; if it is still null, the new
  // record is taken out again.
  StreamInLevel(instance, true, true, StreamingCompletion());
  if (!instance->loadedLevel_) {
    std::erase(streamingLevels_, instance);
    ::Destroy(instance);
    return nullptr;
  }
  return instance;
}

bool World::AddSubLevelInstance(StreamingLevel* instance) {
  if (!instance || instance->GetOwner() != this ||
      std::find(streamingLevels_.begin(), streamingLevels_.end(), instance) != streamingLevels_.end())
    return false;
  std::u16string objectPath, shortName;
  // The level is checked before the instance is touched, so a refusal leaves it as the caller made
  // it.
  if (!ResolveExistingLevel(instance->levelName.ToString(), objectPath, shortName)) return false;
  instance->world_ = this;
  instance->isInstance = true;
  instance->objectPath = objectPath;
  instance->levelName = NameValue(shortName);
  streamingLevels_.push_back(instance);
  return StreamInLevel(instance, false, false, StreamingCompletion());
}

bool World::HasLevelInstanceOf(std::u16string_view levelNameOrPath) const {
  std::u16string objectPath, shortName;
  std::filesystem::path file;
  if (!ResolveLevelName(levelNameOrPath, objectPath, file, shortName)) return false;
  // Compares resolved paths, so a short name and a full path to the same level match. Ordinary
  // streaming levels and instances still loading do not count.
  return std::any_of(streamingLevels_.begin(), streamingLevels_.end(), [&](const StreamingLevel* s) {
    return s->isInstance && s->loadedLevel_ && s->objectPath == objectPath;
  });
}
