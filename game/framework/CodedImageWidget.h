#pragma once
// CodedImageWidget: one icon of the fixed icon atlas, chosen by a one-byte image code. The code's
// atlas cell (column, row) goes to two scalar parameters of the widget's own instance of the
// atlas material, and the widget draws that cell of the atlas texture. An action (key) code, when
// set, chooses the image code through the current input layout's code records. The atlas is
// looked up once per process. Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/central/CentralAccess.h"
#include "game/framework/FrameworkMaps.h"
#include "runtime/reflect/ScriptDelegate.h"
#include "runtime/ui/ImageWidget.h"

class MaterialVariant;
class TextureAsset;

// What an image provider answers: the image's size, draw kind, colour and resource (a texture or
// a material).
struct CodedImageRecord {
  WidgetVector2 ImageSize{32, 32};
  uint8_t DrawKind = 3;
  LinearColour Colour;
  WeakObjectPtr<ObjectBase> Resource;
};

class CodedImageWidget : public ImageWidget {
  GW_CLASS(CodedImageWidget, ImageWidget)

 public:
  // The atlas material's object path and its texture's (our choice of names).
  static inline const char16_t* const kAtlasPath = u"/Data/materials/IconAtlasMat";
  static inline const char16_t* const kAtlasTexturePath = u"/Data/textures/IconAtlas";
  static constexpr int32_t kAtlasColumns = 16;
  static constexpr int32_t kAtlasRows = 11;
  // The material parameters that carry the cell.
  static inline const char* const kColumnParameter = "CellColumn";
  static inline const char* const kRowParameter = "CellRow";
  // The four cell constants of the codes outside the table's rows (our choice: the free cells
  // at the start of row 3, and for the last pair the cell of code 0).
  static constexpr float CellConstA = 0.0f;
  static constexpr float CellConstB = 3.0f;
  static constexpr float CellConstC = 3.0f;
  static constexpr float CellConstD = 2.0f;

  CodedImageWidget();

  // The atlas (a material) and its texture, each looked up once per process; null when missing.
  static MaterialVariant* GetAtlas();
  static TextureAsset* GetAtlasTexture();
  // How many times the atlas lookup ran in this process (it runs once).
  static int32_t GetAtlasLookupCount();
  // Loads the material at a data path: a path without a full stop gains its last part
  // ("/A/B" -> "/A/B.B"); unsafe paths are refused (null).
  static MaterialVariant* FindAssetByPath(const WideText& path);

  // The widget's own instance of its material, made on first use; null without a material.
  MutableMaterial* GetDynamicMaterial();
  // Stores the code; a code with a cell writes the cell into the material.
  void SetImageCode(uint8_t code);
  // Stores the key code; a code other than 0 is applied with the current input layout.
  void SetKeyCode(uint8_t code);
  void SetActionCode(uint8_t code) { SetKeyCode(code); }
  // The image code of the layout's first record for ActionCode (the four fixed records follow
  // the layout's own); nothing without a hub or a record.
  void ApplyImageSet(int32_t layout);
  void OnLayoutChanged(int32_t layout) { ApplyImageSet(layout); }
  // Applies the action's image or the image code again.
  void RefreshWidget();
  // The property refresh: the image widget's own, then RefreshWidget.
  void BaseHandlerE() override;
  void SetColour(const LinearColour& colour) {
    Colour = colour;
    SetTint(colour);
  }

  // The layout's records followed by the four fixed ones; the image code (or, with alternative
  // input, the alternative code) of the first record for key. False when there is none.
  static bool PickImageCode(const DynamicArray<LayoutCodeRecord>& layout, uint8_t key, bool alternative, uint8_t& code);

  void BaseInitialize() override;
  // The set-up: with AutoApply and an action code, the action's image for the current layout,
  // re-applied whenever the hub announces a change of input device (bound once, weakly).
  void BaseHandlerA() override;
  void OnInputDeviceChanged(bool gamepad);
  // The providers are read again every frame, as the toolkit's bound attributes are.
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;
  // A press runs PressHandler (bound, alive and with the function) and answers its reply;
  // otherwise it is unhandled.
  InputReplyRecord BasePressHandler(const WidgetGeometry& geometry, const WidgetPointerEvent& event) override;
  // The provided image becomes the shown one: size, colour and resource.
  void OnImageProvided(const CodedImageRecord& record);
  // The colour and image the providers answer; false when a provider is unbound, gone or lacks
  // the function (the fixed colour and image stay).
  bool ProvideColour(LinearColour& out) const;
  bool ProvideImage(CodedImageRecord& out) const;
  void Paint(WidgetPaintContext& context) const override;

  ByteCellMap CodeCells;
  uint8_t ImageCode = 0;
  uint8_t ActionCode = 0;
  bool AutoApply = true;
  bool KeyShown = false;  // a label's marker: the key image is asked for
  LinearColour Colour;
  ScriptDelegate ImageProvider;
  ScriptDelegate ColourProvider;
  ScriptDelegate PressHandler;
  bool DeviceBindingAdded = false;
};
