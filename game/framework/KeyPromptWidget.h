#pragma once
// KeyPromptWidget: the picture of one input key in the player's input layout, through its coded
// image child.
#include <cstdint>

#include "game/framework/GameWidgetBase.h"

class CodedImageWidget;
struct RecordBookItem;

class KeyPromptWidget : public GameWidgetBase {
  GW_CLASS(KeyPromptWidget, GameWidgetBase)

 public:
  static inline const char* const kImageName = "KeyImage";  // our choice

  // The image child's key code becomes this widget's.
  void ApplyKey();
  CodedImageWidget* GetImageChild();
  // The session's layout (option 3) gives this widget's key the key the record names, the image
  // follows, and the key options screen's layout marker is refreshed when that screen is up.
  void ApplyRecordGroup(const RecordBookItem& record);
  // The first record of this key in the record book's list of that index is applied, then the
  // book's current list is stored.
  void SelectRecordList(int32_t index);
  void StoreLastList();
  void OnTreeInitialized() override;

  uint8_t KeyCode = 0;
  WeakObjectPtr<CodedImageWidget> ImageChild;
};
