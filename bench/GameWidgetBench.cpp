// The game widget base's per-frame cost and binding by name: 1,000 game widgets ticking on one
// screen, 200 of which shrink a text that overflows its box every frame; and 1,000 handlers bound
// by name to one list, then one broadcast of it.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/base/NamedBindingList.h"
#include "game/framework/GameWidgetBase.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/CanvasPanel.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/PanelSlot.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/ui/UiApplication.h"

namespace {

class BenchHandler : public ObjectBase {
  GW_CLASS(BenchHandler, ObjectBase)
 public:
  int32_t calls = 0;
  void OnPing() { ++calls; }
};

}  // namespace

GW_DESCRIBE_CLASS(BenchHandler, d) { d.Function("OnPing", &BenchHandler::OnPing); }

namespace {

template <class T>
T* Make() {
  return static_cast<T*>(CreateWidgetOfClass(T::StaticClass(), 0, nullptr, nullptr));
}

void BM_TickThousandGameWidgetsTwoHundredShrinking(benchmark::State& state) {
  constexpr int kWidgets = 1000;
  constexpr int kShrinking = 200;
  auto* screen = Make<CanvasPanel>();
  std::vector<GameWidgetBase*> widgets;
  std::vector<TextWidget*> texts;
  for (int i = 0; i < kWidgets; ++i) {
    // A game widget whose root canvas holds a placed box with one text in it.
    auto* widget = Make<GameWidgetBase>();
    auto* root = Make<CanvasPanel>();
    auto* box = Make<CanvasPanel>();
    auto* text = Make<TextWidget>();
    text->SetText(DisplayText(WideText(u"Overflowing text")));
    box->AddChild(text);
    auto* boxSlot = static_cast<FreePlacementSlot*>(root->AddChild(box));
    boxSlot->SetSize(i < kShrinking ? WidgetVector2{8, 8} : WidgetVector2{400, 100});
    widget->SetRootWidget(root);
    widget->BaseInitialize();
    auto* slot = static_cast<FreePlacementSlot*>(screen->AddChild(widget));
    slot->SetPosition({static_cast<float>(i % 40) * 32, static_cast<float>(i / 40) * 28});
    widgets.push_back(widget);
    texts.push_back(text);
  }
  screen->AddToScreen(0);
  UiApplication& app = UiApplication::Get();
  app.UpdateFrame(1.0f / 60);  // every widget settles
  for (auto _ : state) {
    // The overflowing ones start over, so each frame shrinks them again.
    for (int i = 0; i < kShrinking; ++i) {
      texts[i]->SetFontSize(40);
      widgets[i]->FitWidth = 1;
    }
    app.UpdateFrame(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations() * kWidgets);
  int shrunk = 0;
  for (TextWidget* text : texts) shrunk += text->FontSize == 39 ? 1 : 0;
  state.counters["shrunk_last_frame"] = shrunk;  // 200 when the step ran
  screen->ForEachDescendant([](Widget* w) { Destroy(w); });
  Destroy(screen);
  UiApplication::Shutdown();
  CollectDestroyedObjects();
}
BENCHMARK(BM_TickThousandGameWidgetsTwoHundredShrinking)->Unit(benchmark::kMicrosecond);

void BM_BindThousandHandlersByNameThenBroadcast(benchmark::State& state) {
  constexpr int kHandlers = 1000;
  std::vector<BenchHandler*> handlers;
  for (int i = 0; i < kHandlers; ++i) handlers.push_back(CreateObject<BenchHandler>(nullptr, NameValue()));
  const NameValue name = HandlerNameOf(u"BenchHandler::OnPing");
  for (auto _ : state) {
    NamedBindingList list;
    for (BenchHandler* handler : handlers) AddUniqueDynamicBinding(list, handler, name);
    BroadcastNamedBindings(list, nullptr);
    benchmark::DoNotOptimize(list.Num());
  }
  state.SetItemsProcessed(state.iterations() * kHandlers);
  for (BenchHandler* handler : handlers) Destroy(handler);
  CollectDestroyedObjects();
}
BENCHMARK(BM_BindThousandHandlersByNameThenBroadcast)->Unit(benchmark::kMicrosecond);

}  // namespace
