/*
 * Moves a DisplayText member between memory, plain text and an archive. Saving and loading run
 * through the same calls, flag word first and text second, so that order is the stored layout.
 */
#include "runtime/reflect/DisplayTextPropertyDescriptor.h"

#include "runtime/reflect/TaggedSerializer.h"

DisplayTextPropertyDescriptor* DisplayTextPropertyDescriptor::Construct(const DescriptorAllocation& memory,
                                                                        int32_t memberOffset, uint64_t memberFlags) {
  return Build<DisplayTextPropertyDescriptor>(memory, memberOffset, memberFlags);
}
// The assignment replaces the whole value, so flags set earlier go back to 0.
void DisplayTextPropertyDescriptor::SetFromText(void* value, const WideText& text) const {
  *static_cast<DisplayText*>(value) = DisplayText(text);
}
void DisplayTextPropertyDescriptor::ExportText(const void* value, WideText& out) const {
  out = static_cast<const DisplayText*>(value)->GetText();
}
bool DisplayTextPropertyDescriptor::SerializeValue(Archive& archive, void* value) const {
  auto* display = static_cast<DisplayText*>(value);
  uint32_t storedFlags = display->GetFlags();
  WideText text = archive.IsSaving() ? display->GetText() : WideText();
  archive.Serialize(storedFlags);
  archive.SerializeWideText(text);
  // After a failed read the member keeps its previous text and flags.
  if (archive.IsLoading() && !archive.HasError()) {
    *display = DisplayText(text);
    // Flags are set after the assignment, which would otherwise overwrite them with 0.
    display->SetFlags(storedFlags);
  }
  return !archive.HasError();
}
