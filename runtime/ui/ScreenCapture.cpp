/*
 * Composes a player's screen into a cairo image and writes it as a PNG at one chosen frame. At
 * engine start the switches fill a single shared request; the frame step compares its frame number
 * with that request and paints, and the exit handler reports a request that is still pending.
 * Painting runs from back to front, so the order of the calls decides what covers what. The
 * pending flag drops before the outcome is known, so a request is tried and reported at most once.
 */
#include "runtime/ui/ScreenCapture.h"

#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "core/TextEncoding.h"
#include "runtime/assets/ImageFile.h"
#include "runtime/platform/ExitRequest.h"
#include "runtime/modules/RuntimeEvents.h"
#include "runtime/log/Log.h"
#include "runtime/platform/CommandLine.h"
#include "runtime/platform/KnownSwitches.h"
#include "runtime/platform/QuoteForDisplay.h"
#include "runtime/ui/UiApplication.h"
#include "runtime/ui/WidgetPainter.h"
#include "runtime/ui/WorldWidgetPart.h"
#include "runtime/world/Actor.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/ViewingObject.h"
#include "runtime/world/World.h"

namespace {

const SwitchDeclaration gCaptureSwitch{"capture", SwitchForm::Value};
const SwitchDeclaration gCaptureFrameSwitch{"capture-frame", SwitchForm::Value};

struct CaptureRequest {
  std::string path;
  uint64_t frame = 1;
  bool pending = false;
  bool written = false;
};

// A function-local static is built on first use, so the request exists whichever start-up handler
// asks for it first.
CaptureRequest& Request() {
  static CaptureRequest request;
  return request;
}

void Fail(const std::string& message) {
  GW_LOG(LogRender, Error, "%s", message.c_str());
  ReportRunFailure();
}

// A run that ends before the chosen frame wrote nothing: say so.
void CheckCaptureAtExit() {
  CaptureRequest& request = Request();
  if (!request.pending) return;
  request.pending = false;
  Fail("-capture: the run ended before frame " + std::to_string(request.frame) + "; " + request.path + " was not written");
}

const RuntimeEventHandle gConfigureAtStart = AddRuntimeEventHandler(RuntimeEvent::EngineStarted, &ConfigureScreenCapture);
const RuntimeEventHandle gCheckAtExit = AddRuntimeEventHandler(RuntimeEvent::PreExit, &CheckCaptureAtExit);

}  // namespace

void PaintWorldWidgetParts(cairo_t* cr, int32_t playerIndex) {
  auto* control = CastObject<PlayerControl>(UiApplication::Get().GetPlayerControl(playerIndex));
  World* world = control ? control->GetWorld() : nullptr;
  const ViewingObject* viewing = control ? control->GetViewingObject() : nullptr;
  if (!world || !viewing) return;
  struct Placed {
    // The squared distance sorts in the same order as the distance and saves a square root.
    float distanceSquared;
    Vector2 at;
    Widget* widget;
    WidgetVector2 size;
  };
  std::vector<Placed> placed;
  const Vector3 eye = viewing->GetViewLocation();
  world->ForEachActor([&](Actor* actor) {
    if (!actor) return;
    for (ActorComponent* component : actor->GetComponents()) {
      auto* part = CastObject<WorldWidgetPart>(component);
      Widget* widget = part ? part->GetWidget() : nullptr;
      if (!widget || !part->IsVisible() || part->IsHiddenInGame()) continue;
      Vector2 at;
      if (!control->ProjectWorldToScreen(part->GetWorldLocation(), at)) continue;  // behind the view
      const Vector3 offset = part->GetWorldLocation() - eye;
      placed.push_back({Vector3::Dot(offset, offset), at, widget, part->DrawSize});
    }
  });
  // Farthest first, so that nearer widgets lie over farther ones; equal distances keep world order.
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.distanceSquared > b.distanceSquared; });
  for (const Placed& p : placed) {
    // The widget faces the screen at its draw size in pixels, centred on the projected point (our
    // choice: a label reads the same at any distance). Its layout is at the origin (the part's tick).
    cairo_save(cr);
    // A 200 by 50 widget projected to (640, 360) gets its origin at (540, 335), which puts its
    // centre on the point. The save and restore around it keep this shift from adding up over the
    // widgets.
    cairo_translate(cr, p.at.x - p.size.X * 0.5f, p.at.y - p.size.Y * 0.5f);
    PaintWidgetTree(cr, p.widget, LinearColour{});
    cairo_restore(cr);
  }
}

cairo_surface_t* PaintScreenImage(int32_t playerIndex) {
  UiApplication& app = UiApplication::Get();
  const WidgetVector2 size = app.GetScreenSize();
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(size.X), static_cast<int>(size.Y));
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgba(cr, kCaptureBackground[0], kCaptureBackground[1], kCaptureBackground[2], kCaptureBackground[3]);
  cairo_paint(cr);
  PaintWorldWidgetParts(cr, playerIndex);
  // FindScreen, unlike GetScreen, makes no screen for a player who has none; such a player's image
  // still gets the other layers.
  if (WidgetScreen* screen = app.FindScreen(playerIndex)) PaintScreen(cr, *screen);
  PaintDrawList(cr, app.GetOverlayDrawList(playerIndex));
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return surface;
}

bool CaptureScreenToPng(const std::string& pngPath, int32_t playerIndex, std::string& error) {
  cairo_surface_t* surface = PaintScreenImage(playerIndex);
  std::string problem;
  const bool written = WritePngSurface(surface, pngPath, problem);
  cairo_surface_destroy(surface);
  if (written) return true;
  error = "-capture: " + problem;
  return false;
}

void ConfigureScreenCapture() {
  CaptureRequest& request = Request();
  // Starting from a fresh request makes a repeated call forget the earlier path, frame and written
  // flag, even when the switch is absent.
  request = CaptureRequest();
  std::u16string value;
  if (!GetSwitchValue(GetRuntimeCommandLine(), u"capture", value)) return;
  request.path = Utf16ToUtf8(value);
  if (request.path.empty()) {
    Fail("-capture needs a file name: -capture=FILE.png");
    return;
  }
  if (GetSwitchValue(GetRuntimeCommandLine(), u"capture-frame", value)) {
    const std::string text = Utf16ToUtf8(value);
    char* end = nullptr;
    errno = 0;
    // strtoull itself accepts leading spaces and a sign and would wrap "-1" to a huge number,
    // hence the separate digit check. An overflow such as 18446744073709551616 shows only in
    // errno, which must be zeroed beforehand.
    const unsigned long long frame = std::strtoull(text.c_str(), &end, 10);
    // Digits only, as every numeric switch: no sign, space or prefix.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || *end != '\0' || errno != 0 ||
        frame == 0) {
      Fail("-capture-frame=" + QuoteForDisplay(value) + " is not a frame number (1 or more); nothing is captured");
      return;
    }
    request.frame = frame;
  }
  // Set last, so that each early return above leaves nothing to capture and nothing for the exit
  // check to report.
  request.pending = true;
}

void RunScreenCaptureStep(uint64_t frameNumber) {
  CaptureRequest& request = Request();
  // The match is exact: if the chosen number is not passed in, the request stays pending until the
  // exit check.
  if (!request.pending || frameNumber != request.frame) return;
  request.pending = false;
  std::string error;
  if (!CaptureScreenToPng(request.path, 0, error)) {
    Fail(error);
    return;
  }
  request.written = true;
  GW_LOG(LogRender, Display, "Captured frame %llu to %s", static_cast<unsigned long long>(frameNumber), request.path.c_str());
}

bool WasScreenCaptured() { return Request().written; }
