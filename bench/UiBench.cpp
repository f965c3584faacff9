// The widget toolkit's per-frame work: layout and tick of a screen of 1,000 widgets (a canvas of
// 40 list panels of 24 rows, each a text and a bar), and a capture of that screen at 1280 x 720.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "runtime/assets/AssetRegistry.h"
#include "runtime/object/Objects.h"
#include "runtime/ui/ScreenCapture.h"
#include "runtime/ui/CanvasPanel.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/ListPanel.h"
#include "runtime/ui/ProgressBarWidget.h"
#include "runtime/ui/StackPanel.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/ui/UiApplication.h"

namespace {

// 1 canvas + 40 lists + 40 x 24 rows; rows alternate texts and bars: 1,001 widgets.
Widget* BuildThousandWidgets() {
  auto* canvas = static_cast<CanvasPanel*>(CreateWidgetOfClass(CanvasPanel::StaticClass(), 0, nullptr, nullptr));
  for (int column = 0; column < 40; ++column) {
    auto* list = static_cast<ListPanel*>(CreateWidgetOfClass(ListPanel::StaticClass(), 0, nullptr, nullptr));
    auto* slot = static_cast<FreePlacementSlot*>(canvas->AddChild(list));
    slot->SetPosition({static_cast<float>(column % 10) * 128, static_cast<float>(column / 10) * 180});
    slot->SetAutoSize(true);
    for (int row = 0; row < 24; ++row) {
      if (row % 2 == 0) {
        auto* text = static_cast<TextWidget*>(CreateWidgetOfClass(TextWidget::StaticClass(), 0, nullptr, nullptr));
        text->SetText(DisplayText(WideText::FromUtf8("Item " + std::to_string(column * 24 + row))));
        text->SetFontSize(10);
        list->AddChild(text);
      } else {
        auto* bar = static_cast<ProgressBarWidget*>(CreateWidgetOfClass(ProgressBarWidget::StaticClass(), 0, nullptr, nullptr));
        bar->BarSize = {100, 3};
        bar->SetPercent(static_cast<float>(row) / 24);
        list->AddChild(bar);
      }
    }
  }
  canvas->AddToScreen(0);
  return canvas;
}

void DestroyTree(Widget* root) {
  root->ForEachDescendant([](Widget* w) { Destroy(w); });
  Destroy(root);
  UiApplication::Shutdown();
  CollectDestroyedObjects();
}

void BM_LayoutAndTickThousandWidgets(benchmark::State& state) {
  Widget* root = BuildThousandWidgets();
  UiApplication& app = UiApplication::Get();
  for (auto _ : state) app.UpdateFrame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * 1001);
  DestroyTree(root);
}
BENCHMARK(BM_LayoutAndTickThousandWidgets)->Unit(benchmark::kMicrosecond);

void BM_CaptureScreen1280x720(benchmark::State& state) {
  Widget* root = BuildThousandWidgets();
  UiApplication::Get().UpdateFrame(1.0f / 60);
  for (auto _ : state) {
    cairo_surface_t* image = PaintScreenImage(0);
    benchmark::DoNotOptimize(image);
    cairo_surface_destroy(image);
  }
  DestroyTree(root);
}
BENCHMARK(BM_CaptureScreen1280x720)->Unit(benchmark::kMillisecond);

void BM_CaptureScreenToPng1280x720(benchmark::State& state) {
  Widget* root = BuildThousandWidgets();
  UiApplication::Get().UpdateFrame(1.0f / 60);
  // A folder of its own, so runs side by side never write (or follow a link at) one shared path.
  std::error_code ignored;
  std::string folder = (std::filesystem::temp_directory_path(ignored) / "gw_bench_capture_XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    DestroyTree(root);
    state.SkipWithError("no temporary folder for the capture");
    return;
  }
  const std::string path = folder + "/capture.png";
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(CaptureScreenToPng(path, 0, error));
  DestroyTree(root);
  std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_CaptureScreenToPng1280x720)->Unit(benchmark::kMillisecond);

// Making the shipped test screen (a data-defined class of 12 widgets) and freeing it again.
void BM_CreateDataDefinedScreen(benchmark::State& state) {
  ClassRecord* cls = LoadClassByPath(WideText(u"/Data/ui/CaptureTestScreen.CaptureTestScreen"), Widget::StaticClass());
  if (!cls) {
    state.SkipWithError("the test screen's class does not load");
    return;
  }
  for (auto _ : state) {
    Widget* screen = CreateWidgetOfClass(cls, 0, nullptr, nullptr);
    Destroy(screen);
    CollectDestroyedObjects();
  }
  UiApplication::Shutdown();
}
BENCHMARK(BM_CreateDataDefinedScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
