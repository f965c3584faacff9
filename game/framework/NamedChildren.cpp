/*
 * Finds a named row or image material on first use and keeps it in the caller's weak reference,
 * searching again once that reference reads null. A row found this way also gets its owner's
 * handlers attached.
 */
#include "game/framework/NamedChildren.h"

#include "game/base/NamedBindingList.h"
#include "game/framework/OptionRow.h"
#include "game/framework/OptionSelector.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/ui/ImageWidget.h"

OptionRow* GetCachedChildWithHandlers(Widget* owner, WeakObjectPtr<OptionRow>& member, const char* name,
                                      const ObjectBase* handlerOwner, const RowHandlerNames& handlers) {
  // Ends the call before any binding, so a handlerOwner first passed while the row is already held
  // adds nothing.
  if (OptionRow* held = member.Get()) return held;
  OptionRow* row = CachedNamedChild(owner, member, name);
  if (!row || !handlerOwner) return row;
  // Adding is by unique binding, so a row lost and found again does not collect the same handler
  // twice.
  auto add = [handlerOwner](NamedBindingList& list, NameValue handler) {
    if (!handler.IsNone()) AddUniqueDynamicBinding(list, handlerOwner, handler);
  };
  if (row->Kind == 3) {
    if (OptionSelector* selector = row->Selector.Get()) {
      add(selector->ConfirmedHandlers, handlers.committed);
      add(selector->IndexChangedHandlers, handlers.indexChanged);
    }
  } else if (row->Kind == 2) {
    if (OptionValueWidget* value = row->ValueWidget.Get()) add(value->ValueChangedHandlers, handlers.valueChanged);
  }
  return row;
}

MutableMaterial* CachedNamedMaterial(Widget* owner, WeakObjectRef& cache, const char* imageName) {
  if (auto* held = cache.GetAs<MutableMaterial>()) return held;
  ImageWidget* image = ResolveNamedChild<ImageWidget>(owner, NameValue(imageName));
  MutableMaterial* material = image ? image->GetMutableMaterial() : nullptr;
  // A null result is stored too, which makes the next call search again.
  cache = WeakObjectRef(material);
  return material;
}
