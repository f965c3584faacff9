/*
 * Keeps a carousel in step with a selector that owns the current index. SetUp stores the category
 * and the selector, fills the visible slots and binds the handlers. From then on control runs in a
 * loop: a carousel button raises the selector's events, and the selector's stepped handler comes
 * back here to slide. Entries are read anew from the completion stats at each fill, so no list is
 * kept between steps.
 */
#include "game/screens/CategoryCarouselHost.h"

#include "game/base/NamedBindingList.h"
#include "game/central/CentralAccess.h"
#include "game/framework/CarouselWidget.h"
#include "game/framework/CountLabelText.h"
#include "game/framework/OptionSelector.h"
#include "game/framework/StateHost.h"
#include "game/framework/ValueDisplayWidget.h"
#include "game/library/CompletionStats.h"
#include "runtime/object/LazyObjectReference.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/TextureAsset.h"

CarouselWidget* CategoryCarouselHost::GetCarousel() {
  // Looked up by name on first use, and again if the weak pointer has lost its widget.
  if (!Carousel.Get()) Carousel = CastObject<CarouselWidget>(FindChildByName(NameValue(kCarouselName)));
  return Carousel.Get();
}

int32_t CategoryCarouselHost::NeighbourIndex(int32_t index, int32_t offset, int32_t count, bool wrap) {
  if (count <= 0) return -1;
  const int32_t at = index + offset;
  // With 5 entries, index 0 and offset -1, wrapping gives ((-1 % 5) + 5) % 5 = 4 and clamping
  // gives 0. Adding count is needed because % keeps the negative sign.
  if (wrap) return ((at % count) + count) % count;
  return at < 0 ? 0 : at >= count ? count - 1 : at;
}

void CategoryCarouselHost::FillSlot(uint8_t key, int32_t offset) {
  OptionSelector* selector = Selector.Get();
  CarouselWidget* carousel = GetCarousel();
  CompletionStats* stats = GetHubCompletionStats(GetWorldHub(this));
  if (!selector || !carousel || !stats) return;
  ValueDisplayWidget* slot = carousel->FindEntryByKey(key);
  if (!slot) return;
  DynamicArray<CompletionEntry> entries;
  stats->CopyCategoryEntries(entries, Category);
  const int32_t at = NeighbourIndex(selector->GetIndex(), offset, entries.Num(), selector->Wrap);
  // Negative only for a category without entries; the slot then keeps what it showed.
  if (at < 0) return;
  const CompletionEntry& entry = entries[at];
  slot->SetValueLabelText(CountLabelText(entry.Number));
  CompletionEntry& shown = entries[at];
  slot->SetValueImage(CastObject<TextureAsset>(ResolveLazyObjectReference(shown.Reference)));
  // A collected entry shows; one still locked stays out of the row.
  slot->SetVisibility(entry.Locked == 0 ? WidgetVisibility_Shown : WidgetVisibility_Collapsed);
}

void CategoryCarouselHost::SetUp(int32_t category, OptionSelector* selector) {
  if (!selector) return;
  StoredIndex = selector->GetIndex();
  Category = category;
  Selector = selector;
  // Keys 1, 2 and 3 give offsets -1, 0 and 1. FillSlot reads Category and Selector, so both must
  // be set by now.
  for (uint8_t key = 1; key <= 3; ++key) FillSlot(key, key - 2);
  if (CarouselWidget* carousel = GetCarousel())
    carousel->BindButtons(this, HandlerNameOf(u"CategoryCarouselHost::OnPreviousButton"),
                          HandlerNameOf(u"CategoryCarouselHost::OnNextButton"));
  // Old bindings of this object are taken off first, so a repeated set-up with the same selector
  // does not slide twice for one step.
  selector->SteppedHandlers.RemoveObject(this);
  selector->IndexChangedHandlers.RemoveObject(this);
  AddUniqueDynamicBinding(selector->SteppedHandlers, this, HandlerNameOf(u"CategoryCarouselHost::OnSelectorStepped"));
  AddUniqueDynamicBinding(selector->IndexChangedHandlers, this,
                          HandlerNameOf(u"CategoryCarouselHost::OnSelectorIndexChanged"));
  selector->ApplyDisplayMode(1);
}

void CategoryCarouselHost::Slide(int32_t direction) {
  CarouselWidget* carousel = GetCarousel();
  if (!carousel || (direction != -1 && direction != 1)) return;
  // The incoming slot is filled before the turn brings it into view. With the selector at index 4
  // of 10, a forward step puts entry 5 into slot 4.
  FillSlot(direction < 0 ? 0 : 4, direction);
  carousel->Slide(direction);
}

// The button does not slide by itself; the carousel turns when the selector reports the step to
// OnSelectorStepped.
void CategoryCarouselHost::OnPreviousButton() {
  if (OptionSelector* selector = Selector.Get()) {
    OptionSelector::PreviousEvent.Raise(selector);
    OptionSelector::ChangedEvent.Raise(selector);
  }
}

void CategoryCarouselHost::OnNextButton() {
  if (OptionSelector* selector = Selector.Get()) {
    OptionSelector::NextEvent.Raise(selector);
    OptionSelector::ChangedEvent.Raise(selector);
  }
}

GW_DESCRIBE_CLASS(CategoryCarouselHost, d) {
  d.Member("StoredIndex", &CategoryCarouselHost::StoredIndex).Member("Category", &CategoryCarouselHost::Category);
  d.Function("SetUp", &CategoryCarouselHost::SetUp, {"Category", "Selector"})
      .Function("OnSelectorStepped", &CategoryCarouselHost::OnSelectorStepped, {"Back"})
      .Function("OnSelectorIndexChanged", &CategoryCarouselHost::OnSelectorIndexChanged, {"Index"})
      .Function("OnPreviousButton", &CategoryCarouselHost::OnPreviousButton)
      .Function("OnNextButton", &CategoryCarouselHost::OnNextButton);
}
