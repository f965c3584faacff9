// The wrap panel's measure and arrangement of 2,000 children, and an option selector sizing its
// frame to the widest of 500 options (display mode 2).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/framework/OptionSelector.h"
#include "game/screens/WrapPanel.h"
#include "runtime/object/Objects.h"
#include "runtime/ui/CanvasPanel.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/ui/UiApplication.h"

namespace {

// Times two layout steps on widgets built by hand, with no screen around them. The boxes report a
// fixed size whatever scale they are given, so the panel's own work dominates its case. The
// selector case needs the UI application up before its first widget is made and shut down after
// the last one is collected.
class BenchBox : public NativeWidget {
 public:
  explicit BenchBox(WidgetVector2 size) : size_(size) {}
  WidgetVector2 MeasureDesiredSize(float) override { return size_; }

 private:
  WidgetVector2 size_;
};

void BM_WrapPanelMeasureAndArrange2000(benchmark::State& state) {
  WrapPanel panel;
  panel.WrapWidth.Set(1280);
  panel.SetSpacing(4, 2);
  for (int i = 0; i < 2000; ++i) {
    // Widths run from 20 to 56 and heights from 16 to 24, so neighbours differ: box 8 is 26 wide
    // and 24 high.
    SharedHolder<NativeWidget> box(MakeShared<BenchBox>(WidgetVector2{20.0f + (i % 7) * 6.0f, 16.0f + (i % 3) * 4.0f}));
    box->CacheDesiredSize(1);
    panel.AppendSlot().Content = box;
  }
  ArrangedChildren arranged;
  arranged.reserve(2000);
  for (auto _ : state) {
    benchmark::DoNotOptimize(panel.CacheDesiredSize(1));
    // Emptied on each pass so that entries do not pile up across iterations.
    arranged.clear();
    panel.PlaceChildren(WidgetGeometry::Make({0, 0}, {1280, 720}, 1), arranged);
    benchmark::DoNotOptimize(arranged.data());
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_WrapPanelMeasureAndArrange2000);

void BM_SelectorFitsTheWidestOf500Options(benchmark::State& state) {
  UiApplication::Get();
  auto* selector = CastObject<OptionSelector>(CreateWidgetOfClass(OptionSelector::StaticClass(), 0, nullptr, nullptr));
  auto* box = CastObject<CanvasPanel>(CreateWidgetOfClass(CanvasPanel::StaticClass(), 0, nullptr, nullptr));
  auto* text = CastObject<TextWidget>(CreateWidgetOfClass(TextWidget::StaticClass(), 0, nullptr, nullptr));
  box->AddChild(text);
  // The selector is given its box and text directly, and the text already sits inside that box.
  selector->SizeBox = box;
  selector->ValueTextChild = text;
  DynamicArray<DisplayText> options;
  // The numbers run from 0 to 18463, so the texts vary between one and five digits.
  for (int i = 0; i < 500; ++i) options.Add(DisplayText(WideText::FromUtf8("Option number " + std::to_string(i * 37))));
  selector->Options = options;
  for (auto _ : state) {
    selector->ApplyDisplayMode(2);
    benchmark::DoNotOptimize(selector->DisplayMode);
  }
  state.SetItemsProcessed(state.iterations() * 500);
  Destroy(text);
  Destroy(box);
  Destroy(selector);
  CollectDestroyedObjects();
  UiApplication::Shutdown();
}
BENCHMARK(BM_SelectorFitsTheWidestOf500Options);

}  // namespace
