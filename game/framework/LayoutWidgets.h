#pragma once
// The widgets of the input layout choice. LayoutIconsWidget shows the key pictures of one layout:
// its icons are the coded images of its tree (collected when the tree is set up), and SetLayout
// draws them all in the layout of that index. LayoutOptionWidget commits the record book's current
// list as the layout in use: through the key options screen's layout selector when that screen is
// up (so the screen follows), else straight into option 3. Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/framework/GameWidgetBase.h"
#include "runtime/object/WeakObjectPtr.h"

class CodedImageWidget;

class LayoutIconsWidget : public GameWidgetBase {
  GW_CLASS(LayoutIconsWidget, GameWidgetBase)

 public:
  // The on-screen message for a layout the record book does not have (our text, 24 characters).
  static constexpr char16_t kNoLayoutText[] = u"No such key layout index";
  static_assert(sizeof(kNoLayoutText) / sizeof(char16_t) == 25);

  void OnTreeInitialized() override;
  // Stores the index; for an index outside the book's lists only the message, else every icon
  // takes the layout.
  void SetLayout(int32_t index);

  int32_t LayoutIndex = 0;
  DynamicArray<WeakObjectPtr<CodedImageWidget>> Icons;
};

class LayoutOptionWidget : public GameWidgetBase {
  GW_CLASS(LayoutOptionWidget, GameWidgetBase)

 public:
  // The script side hears of a commit made with notice.
  static inline const ScriptEvent<void()> LayoutCommittedEvent{"LayoutCommittedEvent"};

  // The layout is the book's last list (its count minus one).
  void CommitLayout();
  void CommitAndNotify();
};
