/*
 * Sets a marker child's visibility by comparing the record book's last track value with numbered
 * option 3 and asking whether its last list differs from the first.
 */
#include "game/screens/SelectionMarker.h"

#include "game/central/CentralAccess.h"
#include "game/library/GameScriptLibrary.h"
#include "game/library/RecordBook.h"
#include "runtime/ui/Widget.h"

void RefreshSelectionMarker(Widget* widget, WeakObjectPtr<Widget>& marker) {
  if (!widget) return;
  if (!marker.Get()) marker = widget->FindChildByName(NameValue(kSelectionMarkerName));
  Widget* shownMarker = marker.Get();
  if (!shownMarker) return;
  RecordBook* book = GameScriptLibrary::GetRecordBookOf(widget);
  // The book test must stay first, because both later conditions use the pointer.
  const bool shown = book &&
                     GameScriptLibrary::GetTrackValueAtLastSlot(book) == NumberedOptions::Get(GetProgramSession(), 3) &&
                     book->LastListDiffersFromFirst();
  shownMarker->SetVisibility(shown ? 0 : 1);
}
