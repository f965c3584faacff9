#pragma once
// WorldAreaService: a world's register of areas, one record per object index, changed only
// through its command queue. Actors that stand for areas (a volume, a zone) submit add, update
// and remove commands; the service runs the queued commands at the end of each world frame, in
// submission order. Records are the submitter's own type (kept as std::any); Find<T> reads one
// back. Nothing else is done with them here.
#include <any>
#include <cstdint>
#include <map>
#include <vector>

#include "core/StdFunction.h"

class World;

class WorldAreaService {
 public:
  void Add(int32_t objectIndex, std::any record) { records_[objectIndex] = std::move(record); }
  // Replaces the record of that index (adds it when there is none).
  void Update(int32_t objectIndex, std::any record) { records_[objectIndex] = std::move(record); }
  void Remove(int32_t objectIndex) { records_.erase(objectIndex); }

  bool Contains(int32_t objectIndex) const { return records_.count(objectIndex) != 0; }
  int32_t Num() const { return static_cast<int32_t>(records_.size()); }
  template <class T>
  const T* Find(int32_t objectIndex) const {
    auto it = records_.find(objectIndex);
    return it == records_.end() ? nullptr : std::any_cast<T>(&it->second);
  }

  // Queues a command; it runs at the end of the world frame (commands queued by commands run on
  // the frame after).
  void SubmitServiceCommand(std::function<void(WorldAreaService&)> command) { queue_.push_back(std::move(command)); }
  void RunQueuedCommands() {
    std::vector<std::function<void(WorldAreaService&)>> commands;
    commands.swap(queue_);
    for (auto& command : commands)
      if (command) command(*this);
  }
  int32_t NumQueued() const { return static_cast<int32_t>(queue_.size()); }

 private:
  std::map<int32_t, std::any> records_;
  std::vector<std::function<void(WorldAreaService&)>> queue_;
};

// The world's area service (every world has one), or null without a world.
WorldAreaService* GetWorldAreaService(const World* world);
