// The key prompts' and layout widgets' reach into the session's record book and the key options
// screen.
#include "game/central/CentralAccess.h"

#include "game/central/BindingPresets.h"
#include "game/central/WorldHub.h"
#include "game/framework/OptionRow.h"
#include "game/framework/OptionSelector.h"
#include "game/library/RecordBook.h"
#include "game/screens/CapturingOptionsMenu.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/SelectionMarker.h"

// Rebinds the record held by keyCode to the key read from the item's Word1, then applies the
// changed layout. False means there was no book, the layout index was out of range or the rebind
// was refused, and in each case nothing is applied.
bool WorldHub::EvaluateRecordBookGroup(int32_t layout, uint8_t keyCode, const RecordBookItem& item) {
  RecordBook* book = GetRecordBook();
  if (!book || layout < 0 || layout >= book->Lists.Num()) return false;
  if (!BindingPresets::RebindRecord(*book, layout, keyCode, BindingPresets::KeyOfWord(item.Word1))) return false;
  // The changed layout takes effect at once.
  BindingPresets::ApplyRecordBookEntry(*book, layout);
  return true;
}

int32_t GetSessionRecordListCount(ObjectBase* context) {
  const RecordBook* book = GetSessionRecordBook(context);
  return book ? book->Lists.Num() : 0;
}

// The callback runs at most once and before this function returns. Its item lives in a local
// array, so a caller must copy what it wants to keep. With no book, an empty book or no matching
// record the callback is not called, and the caller gets no other sign of it.
void WithFirstSessionRecord(ObjectBase* context, int32_t index, uint8_t keyCode,
                            const std::function<void(const RecordBookItem&)>& use) {
  const RecordBook* book = GetSessionRecordBook(context);
  if (!book || book->Lists.IsEmpty()) return;
  DynamicArray<RecordBookItem> items;
  book->GetRecordList(items, index, keyCode, 0, 2);
  if (!items.IsEmpty() && use) use(items[0]);
}

bool EvaluateHubRecordBookGroup(ObjectBase* context, int32_t layout, uint8_t keyCode, const RecordBookItem& item) {
  WorldHub* hub = GetWorldHub(context);
  return hub && hub->EvaluateRecordBookGroup(layout, keyCode, item);
}

void StoreSessionRecordBookLastList(ObjectBase* context) {
  if (RecordBook* book = GetSessionRecordBook(context)) book->StoreLastList();
}

// The key options screen when it is the root menu's active screen.
static CapturingOptionsMenu* ActiveKeyOptionsScreen(ObjectBase* context) {
  ScreenManager* manager = GetScreenManager(context);
  return manager ? CastObject<CapturingOptionsMenu>(manager->GetRootMenuActiveScreen()) : nullptr;
}

// Does nothing unless the key options screen is the active one, so callers need not check which
// screen is open.
void RefreshRootMenuSelectionMarker(ObjectBase* context) {
  if (CapturingOptionsMenu* screen = ActiveKeyOptionsScreen(context))
    RefreshSelectionMarker(screen, screen->SelectionMarker);
}

// Walks from the active screen to its row and on to the row's selector; a null at any link gives
// false and no selector is changed. True says only that a selector was reached, as the index is
// handed on without a range check.
bool SetRootMenuLayoutSelector(ObjectBase* context, int32_t index) {
  CapturingOptionsMenu* screen = ActiveKeyOptionsScreen(context);
  OptionRow* row = screen ? screen->Option3Row.Get() : nullptr;
  OptionSelector* selector = row ? row->Selector.Get() : nullptr;
  if (!selector) return false;
  selector->SetIndex(index, true);
  return true;
}
