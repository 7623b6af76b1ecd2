// Recycling lists against their plain references, in one run:
// - a frame of a fixed-size vertical list of 100,000 entries scrolled by one viewport per
//   frame (20 visible) against a frame of the same scroll view whose content is an engine
//   vertical layout group holding just 20 rows, scrolled alike;
// - a per-item layout pass over 10,000 entries against a plain loop that computes the same
//   rectangles from the same sizes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiComponentTypes.h"
#include "engine/content/ComponentTypes.h"
#include "ui/wrap/UIWrapDataContent.h"
#include "ui/wrap/UIWrapVerticalLayoutGroup.h"

namespace {

using namespace engine;
using engine::ui::RectTransform;

// Times whole player frames of scrolled lists, and single layout passes, on scenes built around
// one ScrollView helper. SizedItem reports the float it is asked about as its preferred size on
// both axes, and SizedContent ties that item type to the wrapping container. The frame benchmarks
// move the content by hand before each RunFrame, while the layout pair works from the same
// LayoutSizes. main registers the component types before the library starts any benchmark.
class SizedItem final : public CV::UIWrapItem<float> {
public:
    const char* GetTypeName() const override { return "bench.SizedItem"; }
    // Takes nothing over from the source, so the data and index of the copy stay as they are until
    // SetData is called.
    void CopyFrom(const SizedItem&, const content::CloneMap&) {}
    void SetData(const float& data, int index) override {
        m_Data = data;
        m_Index = index;
    }
    // Answers from the argument and not from m_Data, so a size can be asked for an entry that this
    // item does not hold.
    float GetPreferredWidth(const float& data) override { return data; }
    float GetPreferredHeight(const float& data) override { return data; }

private:
    float m_Data = 0;
    int m_Index = 0;
};

// Adds nothing to the template; it gives this instantiation a class name to pass to AddComponent.
class SizedContent final : public CV::UIWrapDataContent<float, SizedItem> {};

// Shares its name with the engine's rectangle type, which is why BM_PlainLayoutLoop writes
// engine::Rect in full.
RectTransform* Rect(GameObject* go) { return dynamic_cast<RectTransform*>(go->transform()); }

GameObject* MakeRect(const char* name, GameObject* parent, Vector2 anchor, Vector2 size, Vector2 pivot) {
    GameObject* go = GameObject::Create<RectTransform>(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    // The same point serves as both anchors, so the size passed in does not stretch with the
    // parent.
    Rect(go)->SetLayout(anchor, anchor, {0, 0}, size, pivot);
    return go;
}

// A 200 x 1000 viewport with a content hanging from its top.
struct ScrollView {
    GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
    GameObject* viewport = nullptr;
    GameObject* content = nullptr;
    explicit ScrollView(float contentHeight) {
        canvas->AddComponent<ui::Canvas>();
        viewport = MakeRect("Viewport", canvas, {0.5f, 0.5f}, {200, 1000}, {0.5f, 0.5f});
        // Anchor and pivot are both the top left corner, so the y of anchoredPosition tells how
        // far the content has been scrolled up.
        content = MakeRect("Content", viewport, {0, 1}, {200, contentHeight}, {0, 1});
        auto* scroll = viewport->AddComponent<ui::ScrollRect>();
        scroll->set_content(Rect(content));
        scroll->set_horizontal(false);
        scroll->set_movementType(ui::ScrollRect::MovementType::Unrestricted);
    }
};

constexpr int kEntries = 100000;
// The list is 100,000 * 50 = 5,000,000 units tall. That is below 2^24, so a float still holds
// every multiple of 1000 on the way exactly.
constexpr float kRow = 50;

void BM_FixedSizeListFrame(benchmark::State& state) {
    Player player;
    ScrollView view(kEntries * kRow);
    auto* group = view.content->AddComponent<CV::UIWrapVerticalLayoutGroup>();
    group->set_optimize(true);
    // Agrees with the item's height and with every data value set below, so the fixed size is also
    // the size the items report.
    group->set_size(kRow);
    auto* content = view.content->AddComponent<SizedContent>();
    GameObject* item = MakeRect("Item", view.content, {0.5f, 0.5f}, {200, kRow}, {0.5f, 0.5f});
    // The template is itself a child of the content, and being inactive keeps it from counting as
    // one more visible row.
    item->SetActive(false);
    item->AddComponent<ui::CanvasGroup>();
    content->set_uiWrapItem(item->AddComponent<SizedItem>());
    content->set_data(std::vector<float>(kEntries, kRow));
    // Runs one frame before timing, so the first build of the list is not measured.
    player.RunFrame(1.0 / 60);
    float y = 0;
    for (auto _ : state) {
        // One step is 20 rows of 50, so no row visible in the last frame is still visible in this
        // one.
        y += 1000;
        // The largest offset used is 4,998,000; the next step would be 4,999,000 and goes back to
        // 0. One lap is 4,999 frames, and the viewport stays inside the list throughout.
        if (y > kEntries * kRow - 2000) y = 0;
        Rect(view.content)->set_anchoredPosition({0, y});
        player.RunFrame(1.0 / 60);
    }
    player.Shutdown();
}
BENCHMARK(BM_FixedSizeListFrame);

void BM_TwentyRowLayoutGroupFrame(benchmark::State& state) {
    Player player;
    ScrollView view(20 * kRow);
    view.content->AddComponent<ui::VerticalLayoutGroup>();
    for (int i = 0; i < 20; ++i) {
        GameObject* row = MakeRect("Row", view.content, {0.5f, 0.5f}, {200, kRow}, {0.5f, 0.5f});
        // Matches the CanvasGroup on the recycled item, so the rows on both sides carry that
        // component.
        row->AddComponent<ui::CanvasGroup>();
    }
    player.RunFrame(1.0 / 60);
    float y = 0;
    for (auto _ : state) {
        // The 20 rows are exactly as tall as the viewport, so 1000 moves them wholly out of it and
        // 0 brings them back. This lies outside the normal scroll range, hence the unrestricted
        // movement type.
        y = y == 0 ? 1000.0f : 0.0f;
        Rect(view.content)->set_anchoredPosition({0, y});
        player.RunFrame(1.0 / 60);
    }
    player.Shutdown();
}
BENCHMARK(BM_TwentyRowLayoutGroupFrame);

constexpr int kLayoutEntries = 10000;

std::vector<float> LayoutSizes() {
    std::vector<float> sizes(kLayoutEntries);
    // Sizes run from 20 to 50 in steps of 5 and then repeat: entry 6 gets 50 and entry 7 gets 20
    // again.
    for (int i = 0; i < kLayoutEntries; ++i) sizes[static_cast<std::size_t>(i)] = 20.0f + static_cast<float>(i % 7) * 5.0f;
    return sizes;
}

void BM_PerItemLayoutPass(benchmark::State& state) {
    Player player;
    ScrollView view(1000);
    auto* group = view.content->AddComponent<CV::UIWrapVerticalLayoutGroup>();
    // The plain loop hard-codes this spacing and the content width of 200, so a change here must
    // be made there too.
    group->set_spacing(2);
    group->set_childForceExpandHeight(false);
    auto* content = view.content->AddComponent<SizedContent>();
    GameObject* item = MakeRect("Item", view.content, {0.5f, 0.5f}, {200, kRow}, {0.5f, 0.5f});
    item->SetActive(false);
    content->set_uiWrapItem(item->AddComponent<SizedItem>());
    content->set_data(LayoutSizes());
    for (auto _ : state) {
        // Rebuilds within the call, so the loop runs no player frame and the time holds the layout
        // work alone.
        ui::LayoutRebuilder::ForceRebuildLayoutImmediate(Rect(view.content));
        benchmark::DoNotOptimize(group->childArray().data());
    }
    player.Shutdown();
}
BENCHMARK(BM_PerItemLayoutPass);

// The same rectangles: totals on both axes, then the stack along y and the width across.
void BM_PlainLayoutLoop(benchmark::State& state) {
    const std::vector<float> sizes = LayoutSizes();
    std::vector<engine::Rect> rects(sizes.size());
    const float width = 200, spacing = 2;
    for (auto _ : state) {
        float totalWidth = 0, totalHeight = 0;
        for (float s : sizes) {
            totalWidth = std::max(totalWidth, s);
            // Adds a gap after the last entry as well. The totals go only to DoNotOptimize and do
            // not affect the rectangles.
            totalHeight += s + spacing;
        }
        benchmark::DoNotOptimize(totalWidth);
        benchmark::DoNotOptimize(totalHeight);
        float pos = 0;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            // The upper bound is never below width, so the result is 200 for every entry; the
            // clamp is there for its cost.
            const float w = std::clamp(width, 0.0f, std::max(width, sizes[i]));
            // Rectangles hang down from y = 0, with y as the lower edge. Sizes 20 and 25 give y =
            // -20 and then -22 - 25 = -47.
            rects[i] = engine::Rect(0, -pos - sizes[i], w, sizes[i]);
            pos += sizes[i] + spacing;
        }
        benchmark::DoNotOptimize(rects.data());
    }
}
BENCHMARK(BM_PlainLayoutLoop);

}  // namespace

int main(int argc, char** argv) {
    engine::ui::RegisterUiComponentTypes();
    // The name must equal the string SizedItem::GetTypeName returns.
    engine::content::ComponentTypes::Register<SizedItem>("bench.SizedItem");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
