/*
 * Paints brush stamps onto a texture shown by the owner's skeletal meshes and lets drops run down
 * from them. PaintAtTrace turns trace hits into canvas points and queues them; TickComponent
 * stamps the queue, fills the gaps between points, moves the drops and empties the queue. The
 * canvas and the meshes that show it are set up once, on the first trace or paint tick. LastPoint
 * carries a stroke from one tick to the next.
 */
#include "game/state/TunedComponentC.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/base/ShowScreenMessage.h"
#include "runtime/object/Objects.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/platform/Random.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/render/RenderTarget.h"
#include "runtime/world/Actor.h"
#include "runtime/world/CollisionChannel.h"
#include "runtime/world/HitResult.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/SkeletalMeshComponent.h"

GW_DESCRIBE_CLASS(TunedComponentC, d) {
  d.Member("CanvasSize", &TunedComponentC::CanvasSize)
      .Member("BrushSizeMin", &TunedComponentC::BrushSizeMin)
      .Member("BrushSizeMax", &TunedComponentC::BrushSizeMax)
      .Member("DropChance", &TunedComponentC::DropChance)
      .Member("NoDrops", &TunedComponentC::NoDrops)
      .Member("NoDropsWhilePainting", &TunedComponentC::NoDropsWhilePainting)
      .Member("TogglePeriod", &TunedComponentC::TogglePeriod)
      .Member("BrushMaterials", &TunedComponentC::BrushMaterials);
  d.Function("PaintAtTrace", &TunedComponentC::PaintAtTrace, {"Start", "End", "NewStroke"})
      .Function("ClearCanvas", &TunedComponentC::ClearCanvas);
}

namespace {
// The fixed 23-character text before the owner's name.
constexpr const char16_t kNoBrushText[] = u"Canvas has no brushes: ";
constexpr uint32_t kMessageColour = 0xFFFF8000u;

float RandomRange(float low, float high) { return low + (high - low) * PlatformRandFraction(); }

// The origin doubles as the mark for no point, so a real point at exactly (0, 0) is also taken as
// none.
bool IsNone(const TunedComponentC::Point2& p) { return p.X == 0.0f && p.Y == 0.0f; }
}  // namespace

TunedComponentC::TunedComponentC() { componentTick.canEverTick = true; }

void TunedComponentC::OnStartPlay() {
  ActorComponent::OnStartPlay();
  PaintableParts.Empty();
  PaintPoints.Empty();
  Drops.Empty();
  for (int32_t i = 0; i < BrushMaterials.Num(); ++i) {
    auto* source = CastObject<MaterialVariant>(BrushMaterials[i].Get());
    // Each brush is replaced by its own mutable copy, because painting sets scalars on it and the
    // source material must not change. An entry that is no material variant becomes null, and
    // RandomBrush skips it.
    BrushMaterials[i] = source ? static_cast<ObjectBase*>(MaterialVariant::CreateMutable(source, this)) : nullptr;
  }
}

void TunedComponentC::ClearCanvas() {
  if (RenderTarget* canvas = Canvas.Get()) canvas->ClearRaster(canvas->ClearColour);
  PaintPoints.Empty();
  Drops.Empty();
}

void TunedComponentC::CollectPaintableParts() {
  if (Collected) return;
  Actor* owner = GetOwnerActor();
  // A canvas that is already set is kept, with its size and content.
  if (!Canvas) {
    auto* canvas = CreateObject<RenderTarget>(this);
    canvas->ClearColour = LinearColour{0, 0, 0, 0};
    canvas->InitSize(CanvasSize, CanvasSize);
    Canvas = canvas;
  }
  if (owner) {
    for (ActorComponent* component : owner->GetComponents()) {
      auto* part = CastObject<SkeletalMeshComponent>(component);
      if (!part) continue;
      for (int32_t slot = 0; slot < part->GetMaterialCount(); ++slot) {
        auto* material = CastObject<MaterialVariant>(part->GetMaterial(slot));
        // Only materials that have the canvas texture parameter take part; other slots keep their
        // material.
        if (!material || !material->HasNamedTexture(CanvasParameterName)) continue;
        MutableMaterial* instance = MaterialVariant::CreateMutable(material, part);
        instance->SetNamedTexture(CanvasParameterName, Canvas.Get());
        part->SetMaterial(slot, instance);
        // A mesh with several matching slots is listed only once.
        if (!PaintableParts.Contains(WeakObjectPtr<SkeletalMeshComponent>(part))) PaintableParts.Add(part);
      }
    }
  }
  // Set even if no mesh matched, so meshes or materials added later are not picked up.
  Collected = 1;
}

bool TunedComponentC::IsPaintableHit(const HitResult& hit) const {
  // Climbs the attachment chain, so a hit on something attached to a paintable mesh counts as a
  // hit on that mesh.
  for (auto* placed = CastObject<PlacedComponent>(hit.component.Get()); placed; placed = placed->GetAttachParent())
    for (int32_t i = 0; i < PaintableParts.Num(); ++i)
      if (PaintableParts[i].Get() == placed) return true;
  return false;
}

void TunedComponentC::PaintAtTrace(Vector3 start, Vector3 end, bool newStroke) {
  if (!Collected) CollectPaintableParts();
  // Forgetting the last point keeps a new stroke from being joined to the end of the one before.
  if (newStroke) LastPoint = Point2{};
  PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  if (!scene) return;
  TraceQueryParams params;
  // The texture coordinate lookup below works from the face that was hit, so the trace has to
  // report it.
  params.returnFaceInfo = true;
  std::vector<HitResult> hits;
  // All hits: paint passes through what it meets, each paintable face gets its stamp.
  ObjectQueryParams everyType;
  for (int type = 0; type < CollisionChannel_Count; ++type) everyType.AddObjectType(type);
  scene->LineTraceMultiByObjectType(hits, start, end, everyType, params);
  for (const HitResult& hit : hits) {
    float u = 0.0f, v = 0.0f;
    if (!IsPaintableHit(hit) || !FindHitTexCoord(hit, 0, u, v)) continue;
    // Texture coordinates become canvas pixels: on a canvas of 1024, u = 0.25 gives x = 256.
    PaintPoints.Add(Point2{u * static_cast<float>(CanvasSize), v * static_cast<float>(CanvasSize)});
  }
}

MaterialVariant* TunedComponentC::RandomBrush() const {
  std::vector<MaterialVariant*> brushes;
  for (int32_t i = 0; i < BrushMaterials.Num(); ++i)
    if (auto* brush = CastObject<MaterialVariant>(BrushMaterials[i].Get())) brushes.push_back(brush);
  // Leaves before the modulo below, which would divide by zero on an empty list.
  if (brushes.empty()) return nullptr;
  const size_t pick = static_cast<size_t>(PlatformRand()) % brushes.size();
  return brushes[pick];
}

void TunedComponentC::MaybeStartDrop(const Point2& p, float size, float a) {
  if (!DropsAllowed()) return;
  const float dx = p.X - LastDropStart.X, dy = p.Y - LastDropStart.Y;
  // DropSpacing is compared with the squared distance, so a value of 100 means 10 pixels. The
  // chance grows with a, and so with the frame time, which keeps the rate of new drops from
  // hanging on the frame rate.
  if (dx * dx + dy * dy <= DropSpacing || a * DropChance <= PlatformRandFraction()) return;
  // The two new-drop values fill the record's vertical velocity and its minimum ratio.
  Drops.Add(Drop{size, size, 0.0f, NewDropValueA, NewDropValueB, p.X, p.Y});
  LastDropStart = p;
}

void TunedComponentC::TickComponent(float deltaSeconds) {
  ActorComponent::TickComponent(deltaSeconds);
  // With nothing queued and no drops there is no drawing, and the toggle countdown below stands
  // still too.
  if (PaintPoints.IsEmpty() && Drops.IsEmpty()) return;
  const float dt = deltaSeconds;
  if (TogglePeriod > 0.0f) {
    if (ToggleCountdown <= 0.0f) {
      SpawningOn = SpawningOn ? 0 : 1;
      // Each phase lasts a fresh random time of up to TogglePeriod, so on and off spells differ in
      // length.
      ToggleCountdown = PlatformRandFraction() * TogglePeriod;
    } else {
      ToggleCountdown -= dt;
    }
  }
  // One brush, and below one size and one angle, serve all of this tick's stroke stamps.
  MaterialVariant* brush = RandomBrush();
  if (!brush) {
    Actor* owner = GetOwnerActor();
    WideText text{std::u16string_view(kNoBrushText)};
    if (owner) text += owner->GetName().ToString();
    ShowScreenMessage(kMessageColour, text);
    return;
  }
  if (!Collected) CollectPaintableParts();
  RenderTarget* canvas = Canvas.Get();
  if (!canvas) return;
  // Paired with EndDrawing below; a return added in between would leave the drawing open.
  canvas->BeginDrawing();
  const float s = RandomRange(BrushSizeMin, BrushSizeMax);
  const float angle = PlatformRandFraction() * kAngleRange;
  const float a = dt * kStampTimeFactor;
  const WidgetVector2 size{s, s}, pivot{0.5f, 0.5f};
  for (int32_t i = 0; i < PaintPoints.Num(); ++i) {
    const Point2 p = PaintPoints[i];
    brush->SetNamedScalar(NameValue(kStampParameter), 1.0f);
    // The stamp is placed by its corner, so half the size is taken off to centre it on the point.
    canvas->StampMaterial(brush, WidgetVector2{p.X - s / 2, p.Y - s / 2}, size, angle, pivot);
    MaybeStartDrop(p, s, a);
    // Each point is joined to the one before it: the stroke's last stamp for the first of them.
    if (IsNone(LastPoint)) {
      LastPoint = p;
      continue;
    }
    const Point2 last = LastPoint;
    const float gap = std::hypot(p.X - last.X, p.Y - last.Y);
    // The gap is filled with stamps half a brush apart; bounded by the canvas's diagonal.
    const int32_t n = std::min(static_cast<int32_t>(gap / (s / 2)), CanvasSize * 3);
    // For a gap of 100 and a brush of 20, n is 10 and the stamps fall at 0, 10 and so on up to 90.
    // The far end is left out because p has just been stamped.
    for (int32_t k = 0; k < n; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(n);
      const Point2 q{last.X + (p.X - last.X) * t, last.Y + (p.Y - last.Y) * t};
      brush->SetNamedScalar(NameValue(kGapParameter), 1.0f);
      canvas->StampMaterial(brush, WidgetVector2{q.X - s / 2, q.Y - s / 2}, size, angle, pivot);
      MaybeStartDrop(q, s, a);
    }
    LastPoint = p;
  }
  // With NoDropsWhilePainting set, drops stand still in a tick that has new points and go on in
  // the next one without.
  if (!NoDropsWhilePainting || PaintPoints.IsEmpty()) {
    // Makes as many random picks as there were drops, so in one tick a drop may move twice or not
    // at all, which makes the running uneven. The empty test guards the modulo once drops are
    // removed.
    for (int32_t k = Drops.Num() - 1; k >= 0 && !Drops.IsEmpty(); --k) {
      const int32_t index = PlatformRand() % Drops.Num();
      Drop& drop = Drops[index];
      drop.VelocityY += dt * Pull;
      const float ratio = drop.InitialSize > 0.0f ? drop.Size / drop.InitialSize : 0.0f;
      // The sideways push weakens as the drop shrinks, so an old drop runs straighter.
      drop.VelocityX += ratio * RandomRange(-Wobble, Wobble) * dt;
      drop.Size -= dt * ShrinkRate;
      const float speed = std::hypot(drop.VelocityX, drop.VelocityY);
      // Speed builds up over several picks until it passes a limit tied to the size; then the drop
      // jumps, leaves a stamp and starts again from rest.
      if (speed > drop.Size * SpeedLimitFactor) {
        if (speed > drop.Size && speed > 0.0f) {
          // Limits a jump to the drop's own size so that its trail has no holes: at size 8 a speed
          // of 10 is scaled by 0.8 to 8.
          drop.VelocityX *= drop.Size / speed;
          drop.VelocityY *= drop.Size / speed;
        }
        drop.X += drop.VelocityX;
        drop.Y += drop.VelocityY;
        brush->SetNamedScalar(NameValue(kFadeParameter), drop.InitialSize > 0.0f ? drop.Size / drop.InitialSize : 0.0f);
        canvas->StampMaterial(brush, WidgetVector2{drop.X, drop.Y}, WidgetVector2{drop.Size, drop.Size},
                              PlatformRandFraction() * kAngleRange, pivot);
        drop.VelocityX = drop.VelocityY = 0.0f;
      }
      const float after = drop.InitialSize > 0.0f ? drop.Size / drop.InitialSize : 0.0f;
      // The reference to the drop must not be used after this removal. The negated test also
      // removes a drop whose ratio is not a number.
      if (!(after > drop.MinimumRatio)) Drops.RemoveAt(index);
    }
    if (SpawningOn && !Drops.IsEmpty()) {
      // Taken as a copy, since adding to the list may move the storage that a reference would
      // point into.
      const Drop candidate = Drops[PlatformRand() % Drops.Num()];
      const float ratio = candidate.InitialSize > 0.0f ? candidate.Size / candidate.InitialSize : 0.0f;
      // Only a drop that has lost some of its size, but less than half, can split, and the chance
      // rises as it shrinks. At most one copy is added per tick.
      if (ratio > 0.5f && ratio < kSplitUpperRatio && (1.0f - ratio) * a > PlatformRandFraction() * kSplitFactor)
        Drops.Add(candidate);
    }
  }
  canvas->EndDrawing();
  if (!PaintPoints.IsEmpty()) LastPoint = PaintPoints.Last();
  // The queue is used up here, while LastPoint stays so that the next tick's first point joins on
  // to this stroke.
  PaintPoints.Empty();
}
