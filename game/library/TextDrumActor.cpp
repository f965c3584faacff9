/*
 * Turns a ring of text faces and writes the next text onto a face when it passes through a fixed
 * box. The constructor hangs the faces on the spin part but the read box on the root, so the faces
 * move through a box that does not turn with them. Tick turns the drum first and then tests the
 * new face positions, with LastFace and NextText carrying the progress from frame to frame.
 */
#include "game/library/TextDrumActor.h"

#include <string>

#include "game/library/RotationCachePart.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/PlainRoot.h"
#include "runtime/world/TextPart.h"

namespace {

// Compares along the world axes, with points on the border counted as inside.
bool InsideBox(const Vector3& point, const Vector3& centre, const Vector3& extent) {
  return point.x >= centre.x - extent.x && point.x <= centre.x + extent.x && point.y >= centre.y - extent.y &&
         point.y <= centre.y + extent.y && point.z >= centre.z - extent.z && point.z <= centre.z + extent.z;
}

}  // namespace

TextDrumActor::TextDrumActor() {
  primaryTick.canEverTick = true;
  auto* root = CreateDefaultSubobject<PlainRoot>(NameValue("Root"));
  AssignRootComponent(root);
  // The spin part only ever turns one way: it keeps its angles wrapped.
  SpinPart = CreateDefaultSubobject<RotationCachePart>(NameValue("Spin"));
  SpinPart->AttachInConstructor(root);
  // The faces stand around the axis, a quarter turn apart.
  const Vector3 places[kFaceCount] = {{kFaceRadius, 0.0f, 0.0f},
                                      {0.0f, kFaceRadius, 0.0f},
                                      {-kFaceRadius, 0.0f, 0.0f},
                                      {0.0f, -kFaceRadius, 0.0f}};
  for (int32_t i = 0; i < kFaceCount; ++i) {
    auto* face = CreateDefaultSubobject<TextPart>(NameValue(("Face" + std::to_string(i)).c_str()));
    face->AttachInConstructor(SpinPart);
    face->SetRelativeLocation(places[i]);
    DrumFaces.Add(face);
  }
  ReadBox = CreateDefaultSubobject<BoxVolume>(NameValue("ReadBox"));
  ReadBox->AttachInConstructor(root);
  ReadBox->SetRelativeLocation(places[0]);
  ReadBox->SetBoxExtent(Vector3(kReadBoxExtent));
}

void TextDrumActor::Tick(float deltaSeconds) {
  Super::Tick(deltaSeconds);
  // At 90 degrees per second a frame of 0.1 seconds turns the drum 9 degrees, and a new face
  // reaches the box about once a second.
  if (SpinPart) SpinPart->AddRelativeRotation(Rotation(0.0f, deltaSeconds * kSpinDegreesPerSecond, 0.0f));
  if (!ReadBox) return;
  const Vector3 centre = ReadBox->GetWorldLocation();
  const Vector3 extent = ReadBox->GetScaledBoxExtent();
  for (const WeakObjectPtr<TextPart>& each : DrumFaces) {
    TextPart* face = each.Get();
    if (!face || !InsideBox(face->GetWorldLocation(), centre, extent)) continue;
    // A face stays inside for many frames, at unit scale from about 17 degrees before the box's
    // centre to 17 after; without the LastFace test it would use up a text in each of them.
    if (DrumTexts.Num() == 0 || face == LastFace.Get()) continue;
    // A NextText outside the list (data may set it) starts over as well.
    if (NextText < 0 || NextText >= DrumTexts.Num()) NextText = 0;
    face->SetText(DisplayText(DrumTexts[NextText]));
    // May end one past the list: with 3 texts the index goes 0, 1, 2, then 3, which the next write
    // turns back to 0.
    ++NextText;
    LastFace = face;
  }
}

GW_DESCRIBE_CLASS(TextDrumActor, d) {
  d.Member("DrumTexts", &TextDrumActor::DrumTexts).Member("NextText", &TextDrumActor::NextText);
}
