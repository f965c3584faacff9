#pragma once
// CategoryCarouselHost: shows a category's entries around a selector's index on its carousel.
// Set-up fills the carousel's slots 1 to 3 with the entries before, at and after the index (by
// the selector's wrap or clamp rule) and follows the selector: a step slides the entry beyond
// the new index into slot 0 or 4 and turns the carousel. An entry's slot shows while the entry is
// collected. Game thread only.
#include <cstdint>

#include "game/framework/GameWidgetBase.h"
#include "game/library/CompletionEntry.h"

class CarouselWidget;
class OptionSelector;

class CategoryCarouselHost : public GameWidgetBase {
  GW_CLASS(CategoryCarouselHost, GameWidgetBase)

 public:
  static inline const char* const kCarouselName = "Carousel";  // our choice

  void SetUp(int32_t category, OptionSelector* selector);
  // -1 brings the entry before the selector's index into slot 0 and turns right; +1 the entry
  // after it into slot 4 and turns left.
  void Slide(int32_t direction);
  // The selector's stepped handler (true: a step back) and index-changed handler.
  void OnSelectorStepped(bool back) { Slide(back ? -1 : 1); }
  void OnSelectorIndexChanged(int32_t index) { StoredIndex = index; }
  // The carousel's buttons: the selector's previous or next event, then its changed event.
  void OnPreviousButton();
  void OnNextButton();
  CarouselWidget* GetCarousel();
  // The entry index offset steps from index over count entries: wrapped, or clamped to the
  // first and last; -1 without entries.
  static int32_t NeighbourIndex(int32_t index, int32_t offset, int32_t count, bool wrap);

  int32_t StoredIndex = 0;
  int32_t Category = 0;
  WeakObjectPtr<OptionSelector> Selector;
  WeakObjectPtr<CarouselWidget> Carousel;

 private:
  void FillSlot(uint8_t key, int32_t offset);
};
