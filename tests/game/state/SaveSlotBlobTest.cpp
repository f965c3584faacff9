/*
 * Saves objects into slot files in a temporary folder, loads them back and compares both the
 * contents and the reported error. Some cases go through SaveObjectToSlot; others write raw or
 * damaged bytes straight to the slot's file and then call LoadObjectFromSlot. The save folder, the
 * save system's presence, the platform user service and the slot lock are shared by the whole
 * process, so a test that changes one has to put it back or leave that to the fixture's tear-down.
 */
#include "game/state/SaveSlotBlob.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/CriticalSection.h"
#include "runtime/reflect/TaggedSerializer.h"
#include "runtime/save/ByteArrayWriterArchive.h"
#include "runtime/save/PlatformUserService.h"
#include "runtime/save/SaveSystemHolder.h"
#include "tests/game/state/SaveSlotTestFolder.h"
#include "tests/game/state/SaveDataTestObjects.h"
#include "tests/support/SaveSlotHeader.h"

namespace {


class SaveSlotBlobTest : public SaveSlotTestFolder {};

TEST_F(SaveSlotBlobTest, AFullyPopulatedSaveDataComesBackMemberForMember) {
  GameSaveData& data = NewSaveData();
  FillEveryMember(data);
  ASSERT_TRUE(SaveObjectToSlot(nullptr, &data, data.SlotName, data.UserIndex, data.FormatValue));
  // Starting from an error value means that the None expected after the load was set by the load
  // itself.
  SaveSlotLoadError error = SaveSlotLoadError::CorruptBody;
  // The save passed user index 3 and this load passes 0, yet both reach the same file: without a
  // world the slot belongs to the platform's user, not to the index in the argument.
  GameSaveData* loaded = LoadObjectFromSlot(nullptr, data.SlotName, 0, CurrentSaveFormatValue, &error);
  ASSERT_NE(loaded, nullptr) << DescribeSaveSlotLoadError(error);
  EXPECT_EQ(error, SaveSlotLoadError::None);
  EXPECT_NE(loaded, &data);
  EXPECT_EQ(loaded->FormatDiffers, 0);
  EXPECT_TRUE(loaded->SameContentAs(data));
  EXPECT_EQ(loaded->Options, data.Options);
  EXPECT_EQ(loaded->MeterValues, data.MeterValues);
  EXPECT_EQ(loaded->KeyedProgress, data.KeyedProgress);
  EXPECT_EQ(loaded->TrackProgress, data.TrackProgress);
  EXPECT_EQ(loaded->KindTables, data.KindTables);
  EXPECT_EQ(loaded->Settings, data.Settings);
  EXPECT_EQ(loaded->SlotName, data.SlotName);
  EXPECT_EQ(loaded->UserIndex, data.UserIndex);
  // Fresh defaults round-trip too.
  GameSaveData& fresh = NewSaveData();
  ASSERT_TRUE(SaveObjectToSlot(nullptr, &fresh, u"Fresh", 0, fresh.FormatValue));
  GameSaveData* back = LoadObjectFromSlot(nullptr, u"Fresh", 0, CurrentSaveFormatValue);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->SameContentAs(fresh));
}

TEST_F(SaveSlotBlobTest, SlotsBelongToThePlatformsSignedInUser) {
  GameSaveData& data = NewSaveData();
  ASSERT_TRUE(SaveObjectToSlot(nullptr, &data, u"UserSlot", 0, data.FormatValue));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "UserSlot.0.sav"));
  // Without the platform's user service there is no user: the slot is the user -1 one.
  SetPlatformUserServicePresent(false);
  EXPECT_EQ(GetSaveUserIndex(nullptr), -1);
  // The lookup now goes to the file of user -1, which does not exist yet, so the save made for
  // user 0 is not found.
  EXPECT_EQ(LoadObjectFromSlot(nullptr, u"UserSlot", 0, CurrentSaveFormatValue), nullptr);
  ASSERT_TRUE(SaveObjectToSlot(nullptr, &data, u"UserSlot", 0, data.FormatValue));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "UserSlot.-1.sav"));
  // A service that is present but has no signed-in user gives the same index as no service at all.
  SetPlatformUserServicePresent(true, {.userSignedIn = false});
  EXPECT_EQ(GetSaveUserIndex(nullptr), -1);
  SetPlatformUserServicePresent(true);
  EXPECT_NE(LoadObjectFromSlot(nullptr, u"UserSlot", 0, CurrentSaveFormatValue), nullptr);
}

TEST_F(SaveSlotBlobTest, TheStoredBytesBeginWithTheMagicAndTheFormatValue) {
  GameSaveData& data = NewSaveData();
  ASSERT_TRUE(SaveObjectToSlot(nullptr, &data, data.SlotName, 0, data.FormatValue));
  const std::vector<uint8_t> bytes = ReadSlotFile(data.SlotName);
  ASSERT_GE(bytes.size(), 12u);
  // The first four bytes are the magic. The next four are the format value with its low byte
  // first: 0x11, 0x27, 0, 0 is 0x2711, or 10001.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8),
            (std::vector<uint8_t>{0x76, 0x61, 0x53, 0x47, 0x11, 0x27, 0x00, 0x00}));
  EXPECT_EQ(bytes[8], uint8_t(SaveBlobPackageVersion));
}

TEST_F(SaveSlotBlobTest, AnotherExpectedFormatMarksTheObjectAndKeepsTheStoredValue) {
  GameSaveData& data = NewSaveData();
  ASSERT_TRUE(SaveObjectToSlot(nullptr, &data, u"S", 0, 10001));
  GameSaveData* same = LoadObjectFromSlot(nullptr, u"S", 0, 10001);
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->FormatDiffers, 0);
  GameSaveData* other = LoadObjectFromSlot(nullptr, u"S", 0, 10002);
  ASSERT_NE(other, nullptr);
  // A different format does not fail the load. The object is returned with its mark set and with
  // the value from the file, so a caller has to look at FormatDiffers as well as at the pointer.
  EXPECT_EQ(other->FormatDiffers, 1);
  EXPECT_EQ(other->FormatValue, 10001);
  // The format value written is the caller's, whatever the object holds.
  ASSERT_TRUE(SaveObjectToSlot(nullptr, &data, u"S", 0, 2));
  GameSaveData* old = LoadObjectFromSlot(nullptr, u"S", 0, 10001);
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->FormatValue, 2);
  EXPECT_EQ(old->FormatDiffers, 1);
}

TEST_F(SaveSlotBlobTest, SlotsWithoutTheMagicAreRefused) {
  struct Case {
    std::vector<uint8_t> bytes;
    SaveSlotLoadError error;
  };
  // A file too short to hold four bytes counts as WrongMagic, as does the third case, which has
  // the magic bytes in reverse order. Once the magic matches, an image that stops is Truncated
  // instead, whether the format value is missing (4 bytes) or the header breaks off later (14
  // bytes).
  const Case cases[] = {
      {{}, SaveSlotLoadError::WrongMagic},
      {{0x76, 0x61, 0x53}, SaveSlotLoadError::WrongMagic},
      {{0x47, 0x53, 0x61, 0x76, 0x11, 0x27, 0, 0}, SaveSlotLoadError::WrongMagic},
      {{0x76, 0x61, 0x53, 0x47}, SaveSlotLoadError::Truncated},
      {{0x76, 0x61, 0x53, 0x47, 0x11, 0x27, 0, 0, 1, 0, 0, 0, 1, 0}, SaveSlotLoadError::Truncated},
  };
  for (const Case& c : cases) {
    WriteSlotFile(u"Raw", c.bytes);
    SaveSlotLoadError error = SaveSlotLoadError::None;
    EXPECT_EQ(LoadObjectFromSlot(nullptr, u"Raw", 0, CurrentSaveFormatValue, &error), nullptr);
    EXPECT_EQ(error, c.error) << c.bytes.size() << " bytes";
  }
}

TEST_F(SaveSlotBlobTest, MissingSystemNameOrSlotGiveNothing) {
  GameSaveData& data = NewSaveData();
  SaveSlotLoadError error = SaveSlotLoadError::None;
  EXPECT_FALSE(SaveObjectToSlot(nullptr, &data, u"", 0, 10001));
  EXPECT_FALSE(SaveObjectToSlot(nullptr, nullptr, u"S", 0, 10001));
  EXPECT_EQ(LoadObjectFromSlot(nullptr, u"", 0, 10001, &error), nullptr);
  EXPECT_EQ(error, SaveSlotLoadError::EmptySlotName);
  EXPECT_EQ(LoadObjectFromSlot(nullptr, u"Nobody", 0, 10001, &error), nullptr);
  EXPECT_EQ(error, SaveSlotLoadError::Missing);
  // A name holding a path separator is refused by both directions, and the load tells it apart
  // from a slot that is merely missing.
  EXPECT_FALSE(SaveObjectToSlot(nullptr, &data, u"../escape", 0, 10001));
  EXPECT_EQ(LoadObjectFromSlot(nullptr, u"a/b", 0, 10001, &error), nullptr);
  EXPECT_EQ(error, SaveSlotLoadError::RefusedSlotName);
  EXPECT_TRUE(SaveObjectToSlot(nullptr, &data, u"x", 0, 10001)); // one character is a name
  EXPECT_NE(LoadObjectFromSlot(nullptr, u"x", 0, 10001), nullptr);

  // Slot x was saved a moment ago and its file is still on disk, so the failures below come from
  // the absent save system alone.
  SaveSystemHolder::SetPresent(false);
  EXPECT_FALSE(SaveObjectToSlot(nullptr, &data, u"x", 0, 10001));
  EXPECT_EQ(LoadObjectFromSlot(nullptr, u"x", 0, 10001, &error), nullptr);
  EXPECT_EQ(error, SaveSlotLoadError::NoSaveSystem);
  SaveSystemHolder::SetPresent(true);
}

// A slot image with the save data's header and the given class name, then the body of data.
std::vector<uint8_t> ImageWithClassName(const WideText& className, GameSaveData& data) {
  // The body is that of the save data whatever className says, so two images built from the same
  // data differ only in the name in the header.
  std::vector<uint8_t> bytes;
  ByteArrayWriterArchive writer(bytes);
  WriteSaveSlotHeader(writer, 10001, className);
  SerializeTaggedObject(writer, &data);
  return bytes;
}

TEST_F(SaveSlotBlobTest, OnlyTheSaveDataClassIsAcceptedAndNothingElseIsMade) {
  GameSaveData& data = NewSaveData();
  for (const char16_t* name : {u"GameStateManager", u"Package", u"NoSuchClass", u""}) {
    ClassRecord* manager = GameStateManager::StaticClass();
    // Read before the load and compared after it: an unchanged counter is the sign that no manager
    // object was made on the way to the refusal. The same counter is checked for all four names.
    const int32_t madeBefore = manager->uniqueNameCounter;
    WriteSlotFile(u"Foreign", ImageWithClassName(name, data));
    SaveSlotLoadError error = SaveSlotLoadError::None;
    EXPECT_EQ(LoadObjectFromSlot(nullptr, u"Foreign", 0, 10001, &error), nullptr) << WideText(name).ToUtf8();
    EXPECT_EQ(error, SaveSlotLoadError::ForeignClass);
    EXPECT_EQ(manager->uniqueNameCounter, madeBefore);
  }
  WriteSlotFile(u"Own", ImageWithClassName(u"gamesavedata", data)); // class names ignore case
  EXPECT_NE(LoadObjectFromSlot(nullptr, u"Own", 0, 10001), nullptr);
}

TEST_F(SaveSlotBlobTest, ATruncatedSlotIsAFailedLoadWhereverItIsCut) {
  GameSaveData& data = NewSaveData();
  FillEveryMember(data);
  ASSERT_TRUE(SaveObjectToSlot(nullptr, &data, u"Whole", 0, 10001));
  const std::vector<uint8_t> whole = ReadSlotFile(u"Whole");
  // Every length through the header and the first members and the last ones; a prime stride in
  // between, so the cuts fall at every kind of place without reading the image 20,000 times.
  std::vector<size_t> lengths;
  // For an image of 20,000 bytes the lengths run 0, 1, 2 up to 400, then 417, 434 and so on, and
  // go back to single steps once fewer than 200 bytes remain. The last length is one byte short of
  // the whole, because the uncut image would load.
  for (size_t length = 0; length < whole.size(); length += (length < 400 || length + 200 > whole.size()) ? 1 : 17) {
    lengths.push_back(length);
  }
  for (size_t length : lengths) {
    WriteSlotFile(u"Cut", std::vector<uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(length)));
    SaveSlotLoadError error = SaveSlotLoadError::None;
    ASSERT_EQ(LoadObjectFromSlot(nullptr, u"Cut", 0, 10001, &error), nullptr) << length << " of " << whole.size();
    EXPECT_NE(error, SaveSlotLoadError::None);
  }
  CollectDestroyedObjects();
}

TEST_F(SaveSlotBlobTest, RandomCorruptionNeverCrashesAndNeverGivesAnotherClass) {
  GameSaveData& data = NewSaveData();
  FillEveryMember(data);
  ASSERT_TRUE(SaveObjectToSlot(nullptr, &data, u"Whole", 0, 10001));
  const std::vector<uint8_t> whole = ReadSlotFile(u"Whole");
  // The fixed seed gives the same sequence of numbers on every run, so a round that fails can be
  // repeated.
  std::mt19937 random(20261221);
  int refused = 0;
  for (int round = 0; round < 1500; ++round) {
    std::vector<uint8_t> bytes = whole;
    // Between one and eight changes are made. They may hit the same byte twice, and a random or
    // 0xFF write may store the value already there, so a round can leave the image as it was.
    const int flips = 1 + int(random() % 8);
    for (int f = 0; f < flips; ++f) {
      const size_t at = random() % bytes.size();
      switch (random() % 3) {
        case 0: bytes[at] ^= uint8_t(1u << (random() % 8)); break;
        case 1: bytes[at] = uint8_t(random()); break;
        default: bytes[at] = 0xFF; break;
      }
    }
    WriteSlotFile(u"Bad", bytes);
    GameSaveData* loaded = LoadObjectFromSlot(nullptr, u"Bad", 0, 10001);
    // Both outcomes are allowed, since damage inside a value can still leave a readable image.
    // Only the class of a loaded object is checked, not its contents.
    if (!loaded) {
      ++refused;
      continue;
    }
    EXPECT_TRUE(loaded->IsA<GameSaveData>());
    Destroy(loaded);
    // Refused rounds leave through the continue above, so this runs only when a round divisible by
    // 100 also loaded an object. The call after the loop deals with whatever is left.
    if (round % 100 == 0) CollectDestroyedObjects();
  }
  // At least one refusal shows that the changes reach parts of the image the loader checks;
  // without it the loop could pass on harmless changes alone.
  EXPECT_GT(refused, 0);
  CollectDestroyedObjects();
}

TEST_F(SaveSlotBlobTest, TwoThreadsLoadingAtOnceWaitForTheLock) {
  GameSaveData& data = NewSaveData();
  FillEveryMember(data);
  ASSERT_TRUE(SaveObjectToSlot(nullptr, &data, u"Shared", 0, 10001));
  std::atomic<int> finished{0};
  GameSaveData* results[2] = {nullptr, nullptr};
  CriticalSection& lock = GetSaveSlotLock();
  // The lock is taken before the threads start. Taken later, a loader could already have finished
  // and the check for zero below would fail.
  lock.Enter();
  std::thread loaders[2];
  for (int i = 0; i < 2; ++i) {
    // i is captured by value because the loop goes on changing it while the thread runs. Each
    // thread writes its own element of results, so only the shared counter has to be atomic.
    loaders[i] = std::thread([&, i] {
      results[i] = LoadObjectFromSlot(nullptr, u"Shared", 0, 10001);
      ++finished;
    });
  }
  // The pause gives both threads time to reach the lock. A slow start cannot fail the test,
  // because the counter is still 0 if a thread has not got that far.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(finished.load(), 0); // both wait while the lock is held
  lock.Leave();
  // Joining comes before results is read: it guarantees that both threads have finished writing
  // and that their writes are visible here.
  for (std::thread& t : loaders) t.join();
  EXPECT_EQ(finished.load(), 2);
  ASSERT_NE(results[0], nullptr);
  ASSERT_NE(results[1], nullptr);
  // Each load makes its own object, even when two threads read the same slot.
  EXPECT_NE(results[0], results[1]);
  EXPECT_TRUE(results[0]->SameContentAs(data));
  EXPECT_TRUE(results[1]->SameContentAs(data));
  // The lock is free again afterwards.
  ASSERT_TRUE(lock.TryEnter());
  lock.Leave();
}

TEST_F(SaveSlotBlobTest, BackUpKeepsTheSlotBytesAside) {
  EXPECT_FALSE(BackUpSaveSlot(nullptr, u"Nothing"));
  WriteSlotFile(u"Kept", {1, 2, 3});
  EXPECT_TRUE(BackUpSaveSlot(nullptr, u"Kept"));
  // The suffix is added to the whole file name, so with user 0 the copy is Kept.0.sav.bak.
  EXPECT_EQ(ReadFile(SlotFile(u"Kept").string() + ".bak"), (std::vector<uint8_t>{1, 2, 3}));
  WriteSlotFile(u"Kept", {4});
  EXPECT_TRUE(BackUpSaveSlot(nullptr, u"Kept"));
  // A second backup replaces the first instead of being added to it: the three old bytes are gone.
  EXPECT_EQ(ReadFile(SlotFile(u"Kept").string() + ".bak"), (std::vector<uint8_t>{4}));
}

} // namespace
