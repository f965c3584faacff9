/*
 * Turns one-byte codes into cells of a 16 by 11 atlas and draws the chosen cell. The constructor
 * fills the code table, which SetImageCode needs before it can place a code. A key code travels
 * from SetKeyCode through ApplyImageSet and PickImageCode to SetImageCode, which writes column and
 * row into the material; Paint reads them back from there, so the material parameters are the link
 * between choosing and drawing. Start-up, layout changes and device changes all re-enter at
 * ApplyImageSet, while Tick lets the providers override image and tint.
 */
#include "game/framework/CodedImageWidget.h"

#include "game/base/NamedBindingList.h"

#include <cairo.h>

#include "core/EventList.h"
#include "game/framework/NameBoundCallable.h"
#include "game/framework/WidgetInputHandlers.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/render/TextureAsset.h"
#include "runtime/ui/WidgetPainter.h"

namespace {
int32_t gAtlasLookups = 0;

// The four records every layout ends with: {key, alternative image code, spare, image code}.
constexpr LayoutCodeRecord kFixedRecords[] = {
    {0x2a, 0x31, 0x0c, 0x58}, {0x2b, 0x30, 0x0b, 0x5a}, {0x2c, 0x32, 0x0d, 0x5b}, {0x2d, 0x33, 0x0e, 0x59}};

// Both column bounds are included and the code rises with the column, so only the difference is
// passed. For row 5 the difference is 61: column 0 holds code 61 and column 15 holds code 76.
void AddRun(ByteCellMap& cells, int row, int firstColumn, int lastColumn, int codeMinusColumn) {
  for (int column = firstColumn; column <= lastColumn; ++column)
    cells.Add(static_cast<uint8_t>(codeMinusColumn + column), FloatCell{float(column), float(row)});
}

// For cells whose codes do not rise with the column. Several codes may name one column and then
// share a picture, as 44 and 45 do in row 3.
void AddCells(ByteCellMap& cells, int row, std::initializer_list<std::pair<int, int>> codesToColumns) {
  for (const auto& [code, column] : codesToColumns)
    cells.Add(static_cast<uint8_t>(code), FloatCell{float(column), float(row)});
}

// Rows with both runs and loose codes are filled by several calls. The difference given to AddRun
// is not always the first code: row 7 starts at column 2 with 102, so its first code is 104.
void FillCodeCells(ByteCellMap& cells) {
  AddRun(cells, 0, 0, 5, 0);
  AddCells(cells, 1, {{30, 4}, {32, 5}, {31, 6}, {33, 7}, {10, 9}, {11, 10}, {13, 11}, {12, 12}, {14, 13}, {15, 14}, {16, 15}});
  AddCells(cells, 2, {{8, 0}, {6, 1}, {7, 2}, {9, 3}, {36, 4}, {37, 5}, {38, 6}, {39, 7}, {148, 8}, {150, 9}, {152, 9},
                      {149, 10}, {151, 11}});
  AddCells(cells, 3, {{18, 3}, {44, 12}, {45, 12}, {46, 13}, {50, 14}, {51, 15}});
  AddCells(cells, 4, {{48, 0}, {49, 1}, {47, 2}, {53, 3}, {52, 4}, {42, 5}, {43, 6}, {40, 7}, {41, 8}, {54, 9}, {55, 10},
                      {56, 11}, {57, 12}, {58, 13}, {59, 14}, {60, 15}});
  AddRun(cells, 5, 0, 15, 61);
  AddRun(cells, 6, 0, 9, 77);
  AddCells(cells, 6, {{17, 10}, {88, 11}, {89, 12}, {90, 13}, {91, 14}, {87, 15}});
  AddRun(cells, 7, 2, 11, 102);
  AddCells(cells, 7, {{121, 12}, {122, 13}, {124, 14}, {123, 15}});
  AddRun(cells, 8, 0, 9, 94);
  AddCells(cells, 8, {{120, 10}, {115, 11}, {117, 12}, {118, 13}, {125, 14}, {116, 15}});
  AddCells(cells, 9, {{119, 0}, {114, 1}});
  AddRun(cells, 9, 2, 13, 134);
  AddCells(cells, 9, {{155, 14}, {92, 15}});
  AddCells(cells, 10, {{127, 0}, {126, 1}, {93, 2}, {134, 3}});
  AddRun(cells, 10, 4, 9, 124);
  AddCells(cells, 10, {{153, 10}, {154, 11}});
  using C = CodedImageWidget;
  // These codes have no cell of their own in the rows above and share one per group: 20 to 25 use
  // column 0 of row 3, 27 to 29 column 1, 19 and 34 column 2. Codes 26 and 35 use column 0 of row
  // 0.
  for (int code = 20; code <= 25; ++code) cells.Add(static_cast<uint8_t>(code), FloatCell{0.0f, C::CellConstB});
  for (int code : {27, 28, 29}) cells.Add(static_cast<uint8_t>(code), FloatCell{1.0f, C::CellConstB});
  for (int code : {19, 34}) cells.Add(static_cast<uint8_t>(code), FloatCell{C::CellConstD, C::CellConstC});
  for (int code : {26, 35}) cells.Add(static_cast<uint8_t>(code), FloatCell{C::CellConstA, C::CellConstA});
}
}  // namespace

CodedImageWidget::CodedImageWidget() {
  ImageSize = {32, 32};
  Material = GetAtlas();
  Texture = GetAtlasTexture();
  FillCodeCells(CodeCells);
}

// The cast makes an object of another class come back as null, just like a failed load.
MaterialVariant* CodedImageWidget::FindAssetByPath(const WideText& path) {
  return CastObject<MaterialVariant>(LoadDataObjectByPath(path, MaterialVariant::StaticClass()));
}

MaterialVariant* CodedImageWidget::GetAtlas() {
  // Once per process, missing or not: a missing atlas is reported by the loader once.
  // Held weakly: an atlas freed later reads as none, never as the next object at its address.
  static const WeakObjectPtr<MaterialVariant> atlas = [] {
    ++gAtlasLookups;
    return WeakObjectPtr<MaterialVariant>(FindAssetByPath(WideText(kAtlasPath)));
  }();
  return atlas.Get();
}

// The lookup result is kept for the whole process, so a texture that failed to load the first time
// is not tried again.
TextureAsset* CodedImageWidget::GetAtlasTexture() {
  static const WeakObjectPtr<TextureAsset> texture =
      CastObject<TextureAsset>(LoadDataObjectByPath(WideText(kAtlasTexturePath), TextureAsset::StaticClass()));
  return texture.Get();
}

int32_t CodedImageWidget::GetAtlasLookupCount() { return gAtlasLookups; }

MutableMaterial* CodedImageWidget::GetDynamicMaterial() { return GetMutableMaterial(); }

// The cell is written even when the code is unchanged, because RefreshWidget passes the stored
// code to restore the material's parameters. A code without a cell is still stored, but the
// picture stays on the previous cell. Code 62, for example, writes column 1 and row 5.
void CodedImageWidget::SetImageCode(uint8_t code) {
  if (ImageCode != code) ImageCode = code;
  const FloatCell* cell = CodeCells.Find(code);
  if (!cell) return;
  if (MutableMaterial* material = GetDynamicMaterial()) {
    material->SetNamedScalar(NameValue(kColumnParameter), cell->First);
    material->SetNamedScalar(NameValue(kRowParameter), cell->Second);
  }
}

// Code 0 means no action: it is stored, and the image shown so far stays.
void CodedImageWidget::SetKeyCode(uint8_t code) {
  if (ActionCode != code) ActionCode = code;
  if (code != 0) ApplyImageSet(GetSessionOption3(GetProgramSession()));
}

// The layout's own records are searched first, so they override a fixed record with the same key.
// Key 0x2a without a layout record gives 0x58 (88), which is column 11 of row 6; with alternative
// input it gives 0x31 (49), column 1 of row 4. When nothing matches, code is left untouched.
bool CodedImageWidget::PickImageCode(const DynamicArray<LayoutCodeRecord>& layout, uint8_t key, bool alternative,
                                     uint8_t& code) {
  auto pick = [&](const LayoutCodeRecord& record) {
    if (record.KeyCode != key) return false;
    code = alternative ? record.AlternativeCode : record.ImageCode;
    return true;
  };
  for (const LayoutCodeRecord& record : layout)
    if (pick(record)) return true;
  for (const LayoutCodeRecord& record : kFixedRecords)
    if (pick(record)) return true;
  return false;
}

// Works from the stored ActionCode, so that must be set before the call. If the hub has no answer
// or no record matches, the present image code is kept.
void CodedImageWidget::ApplyImageSet(int32_t layout) {
  DynamicArray<LayoutCodeRecord> records;
  bool alternative = false;
  if (!GetHubLayoutCodes(layout, records, alternative)) return;
  uint8_t code = 0;
  if (PickImageCode(records, ActionCode, alternative, code)) SetImageCode(code);
}

// The object is held weakly and may be gone, so it is checked before its function is looked up,
// and the function before it is called. On false, out is untouched; RefreshWidget relies on this
// to keep its preset colour.
bool CodedImageWidget::ProvideColour(LinearColour& out) const {
  ObjectBase* object = ColourProvider.object.Get();
  if (!object || ColourProvider.functionName.IsNone() || !FindFunctionByName(object, ColourProvider.functionName))
    return false;
  out = NameBoundCallable<LinearColour>(object, ColourProvider.functionName).Execute();
  return true;
}

bool CodedImageWidget::ProvideImage(CodedImageRecord& out) const {
  ObjectBase* object = ImageProvider.object.Get();
  if (!object || ImageProvider.functionName.IsNone() || !FindFunctionByName(object, ImageProvider.functionName))
    return false;
  out = NameBoundCallable<CodedImageRecord>(object, ImageProvider.functionName).Execute();
  return true;
}

// The resource may be a texture or a material, and only the matching one is replaced. A null
// resource or one of another class leaves both as they were, while size and tint still change.
void CodedImageWidget::OnImageProvided(const CodedImageRecord& record) {
  SetImageSize(record.ImageSize);
  SetTint(record.Colour);
  ObjectBase* resource = record.Resource.Get();
  if (auto* texture = CastObject<TextureAsset>(resource)) SetTexture(texture);
  if (auto* material = CastObject<MaterialVariant>(resource)) SetMaterial(material);
}

// The image comes first because its record also sets the tint; a bound colour provider then has
// the last word.
void CodedImageWidget::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  ImageWidget::Tick(geometry, deltaSeconds);
  CodedImageRecord image;
  if (ProvideImage(image)) OnImageProvided(image);
  LinearColour colour;
  if (ProvideColour(colour)) SetTint(colour);
}

InputReplyRecord CodedImageWidget::BasePressHandler(const WidgetGeometry& geometry, const WidgetPointerEvent& event) {
  ObjectBase* object = PressHandler.object.Get();
  if (object && !PressHandler.functionName.IsNone() && FindFunctionByName(object, PressHandler.functionName))
    return ExecuteInputDelegate(PressHandler, geometry, event);
  return InputReplyRecord{};
}

// Without AutoApply or an action code this returns before any binding is made, so a key code set
// later is not followed until this handler runs again. Repeated runs are allowed for: the layout
// binding is added uniquely, and the device binding is guarded by a flag.
void CodedImageWidget::BaseHandlerA() {
  ImageWidget::BaseHandlerA();
  if (!AutoApply || ActionCode == 0) return;
  ApplyImageSet(GetSessionOption3(GetProgramSession()));
  // A new layout option on the player's control shows that layout's image (bound by name once).
  if (NamedBindingList* layouts = GetControlOptionChangedHandlers(GetLocalPlayerControl(this)))
    AddUniqueDynamicBinding(*layouts, this, HandlerNameOf(u"CodedImageWidget::OnLayoutChanged"));
  if (DeviceBindingAdded) return;
  if (EventList<bool>* changed = GetHubInputDeviceChangedEvent(this)) {
    AddWeakMember(*changed, this, &CodedImageWidget::OnInputDeviceChanged);
    // Set only once the event was found, so a run without a hub leaves the next run free to try
    // again.
    DeviceBindingAdded = true;
  }
}

// The flag is not needed: ApplyImageSet asks the hub itself whether the alternative codes apply.
void CodedImageWidget::OnInputDeviceChanged(bool gamepad) {
  (void)gamepad;
  if (ProgramContext* session = GetProgramSession()) ApplyImageSet(GetSessionOption3(session));
}

// The colour starts as the fixed Colour, which therefore stands when no provider answers. An
// action code takes precedence over the stored image code; without one, the stored code is written
// to the material again.
void CodedImageWidget::RefreshWidget() {
  LinearColour colour = Colour;
  ProvideColour(colour);
  SetTint(colour);
  CodedImageRecord image;
  if (ProvideImage(image)) OnImageProvided(image);
  if (ActionCode != 0) {
    ApplyImageSet(GetSessionOption3(GetProgramSession()));
  } else {
    SetImageCode(ImageCode);
  }
}

void CodedImageWidget::BaseHandlerE() {
  ImageWidget::BaseHandlerE();
  RefreshWidget();
}

void CodedImageWidget::BaseInitialize() {
  ImageWidget::BaseInitialize();
  if (AutoApply) RefreshWidget();
}

// Scales the whole atlas so that one cell fills the widget, then shifts it so that the wanted cell
// lies at the widget's origin. With a 512 by 352 atlas a cell is 32 by 32; a 64 by 64 widget
// scales by 2, and column 11, row 6 shifts the source by -352 and -192. Without a surface or an
// area, the base class paints instead.
void CodedImageWidget::Paint(WidgetPaintContext& context) const {
  cairo_surface_t* image = Texture ? Texture->GetImageSurface() : nullptr;
  const WidgetGeometry& g = GetCachedGeometry();
  if (!image || g.Size.X <= 0 || g.Size.Y <= 0) {
    ImageWidget::Paint(context);
    return;
  }
  const double cellW = cairo_image_surface_get_width(image) / double(kAtlasColumns);
  const double cellH = cairo_image_surface_get_height(image) / double(kAtlasRows);
  // A surface reporting no width or height would otherwise make the scale below divide by 0.
  if (cellW <= 0 || cellH <= 0) return;
  const double column = GetMaterialScalar(Material.Get(), NameValue(kColumnParameter));
  const double row = GetMaterialScalar(Material.Get(), NameValue(kRowParameter));
  const LinearColour colour = Tint.Times(context.Tint);
  cairo_t* cr = context.Cairo;
  cairo_save(cr);
  // The clip keeps the neighbouring cells out of sight, since the paint call covers everything
  // inside it. Save and restore give the caller back its own clip and transform.
  cairo_rectangle(cr, g.Position.X, g.Position.Y, g.Size.X, g.Size.Y);
  cairo_clip(cr);
  cairo_translate(cr, g.Position.X, g.Position.Y);
  cairo_scale(cr, g.Size.X / cellW, g.Size.Y / cellH);
  cairo_set_source_surface(cr, image, -column * cellW, -row * cellH);
  // Only the alpha of the combined tint takes part; the atlas keeps its own red, green and blue.
  cairo_paint_with_alpha(cr, colour.A);
  cairo_restore(cr);
}

GW_DESCRIBE_STRUCT(CodedImageRecord, d) {
  d.Member("ImageSize", &CodedImageRecord::ImageSize).Member("DrawKind", &CodedImageRecord::DrawKind);
  d.Member("Colour", &CodedImageRecord::Colour).Member("Resource", &CodedImageRecord::Resource);
}

GW_DESCRIBE_CLASS(CodedImageWidget, d) {
  d.Member("ImageProvider", &CodedImageWidget::ImageProvider)
      .Member("ColourProvider", &CodedImageWidget::ColourProvider)
      .Member("PressHandler", &CodedImageWidget::PressHandler);
  d.Member("ImageCode", &CodedImageWidget::ImageCode)
      .Member("ActionCode", &CodedImageWidget::ActionCode)
      .Member("AutoApply", &CodedImageWidget::AutoApply)
      .Member("Colour", &CodedImageWidget::Colour);
  // BaseHandlerA binds OnLayoutChanged by name, so its name there and here must stay the same.
  d.Function("SetImageCode", &CodedImageWidget::SetImageCode, {"Code"})
      .Function("SetKeyCode", &CodedImageWidget::SetKeyCode, {"Code"})
      .Function("ApplyImageSet", &CodedImageWidget::ApplyImageSet, {"Layout"})
      .Function("OnLayoutChanged", &CodedImageWidget::OnLayoutChanged, {"Layout"});
}
