#pragma once
// The screen capture: -capture=FILE.png with -capture-frame=N (default 1, counted from 1) writes
// what the first player's screen shows at the end of frame N: the world's widget parts, then the
// widgets in z-order, then the overlay's draw list, over an opaque background. A file that cannot be written, an unusable
// -capture-frame, and a run that ends before frame N are one error line each; the run goes on and
// its exit code is 1. Game thread only.
#include <cstdint>
#include <string>

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

// The background under the widgets (our choice: a dark blue-grey, so light texts read well).
inline constexpr float kCaptureBackground[4] = {0.08f, 0.09f, 0.12f, 1.0f};

// Paints each shown world widget part (visible, not hidden in game, with a widget) the player's
// control sees in front of its view, at the part's point projected through that control; parts
// behind the view are skipped. Nothing without a player control (UiApplication::SetPlayerControl).
void PaintWorldWidgetParts(cairo_t* cr, int32_t playerIndex);
// Paints the player's screen into a new image of the screen size; the caller destroys it.
cairo_surface_t* PaintScreenImage(int32_t playerIndex);
// Paints and writes it as a PNG; false with error set when the file cannot be written.
bool CaptureScreenToPng(const std::string& pngPath, int32_t playerIndex, std::string& error);

// Reads the two switches (the engine start does this; tests may call it again).
void ConfigureScreenCapture();
// The frame loop's step at the end of each frame: captures when frameNumber is the chosen frame.
void RunScreenCaptureStep(uint64_t frameNumber);
// Whether the configured capture has been written (false when none was asked for).
bool WasScreenCaptured();
