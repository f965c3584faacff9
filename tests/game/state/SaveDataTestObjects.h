#pragma once
// Save data objects for tests: made through the object system and freed after each test.
#include <gtest/gtest.h>

#include "game/state/GameSaveData.h"
#include "runtime/object/Objects.h"

inline GameSaveData& NewSaveData() { return *CreateObject<GameSaveData>(); }

// A fresh object with every member of source copied.
inline GameSaveData& CopyOfSaveData(const GameSaveData& source) {
  GameSaveData& copy = NewSaveData();
  copy.CopyContentFrom(source);
  return copy;
}

inline bool IsFreshSaveData(const GameSaveData& data) { return data.SameContentAs(NewSaveData()); }

// Frees the objects a test made in the temporary package.
class SaveObjectsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (ObjectBase* object : made_) Destroy(object);
    CollectDestroyedObjects();
  }
  template <class T>
  T& Make() {
    T* object = CreateObject<T>();
    made_.push_back(object);
    return *object;
  }

 private:
  std::vector<ObjectBase*> made_;
};
