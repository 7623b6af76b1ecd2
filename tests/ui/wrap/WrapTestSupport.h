/*
 * Builds a fresh scene for each test and lets it observe a recycling list from outside. The
 * constructor makes the canvas, viewport and content object; a test then calls MakeList, moves the
 * content with Scroll and runs either Layout or Step. Only Step advances frames, so what Shown
 * returns is current after a Step. Items write their hook calls through a static pointer into the
 * fixture's log, which ties them to the one fixture alive at the time.
 */
#pragma once
// A canvas with a 200 x 300 viewport whose content hangs from its top-left corner, a
// recycling list group on the content, and a content over float entries whose items report
// the entry as their preferred width and height and record every hook.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/ComponentTypes.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponentTypes.h"
#include "support/TestPlayer.h"
#include "ui/wrap/UIWrapDataContent.h"
#include "ui/wrap/UIWrapGridLayoutGroup.h"
#include "ui/wrap/UIWrapHorizontalLayoutGroup.h"
#include "ui/wrap/UIWrapVerticalLayoutGroup.h"

namespace wrap_testing {

using namespace engine;
using engine::ui::RectTransform;

struct HookLog {
    std::vector<std::string> lines;
    void Add(const std::string& line) { lines.push_back(line); }
    // Joins with commas, as in "set0#1,show#1"; an empty log gives an empty string.
    std::string Joined() const {
        std::string out;
        for (const auto& l : lines) out += (out.empty() ? "" : ",") + l;
        return out;
    }
};

// The list makes its items itself, so tests control and observe them through static members, which
// the fixture resets for each test.
class RecordingItem : public CV::UIWrapItem<float> {
public:
    static constexpr const char* kTypeName = "test.RecordingItem";
    const char* GetTypeName() const override { return kTypeName; }
    // Not owned. It points into the running fixture and is null outside one, so every hook checks
    // it.
    static inline HookLog* s_Log = nullptr;
    static inline int s_Created = 0;
    static inline bool s_ThrowOnShow = false;

    RecordingItem() { ++s_Created; }
    // This initialiser runs before the constructor body raises the counter, so the first item
    // after a reset has serial 0 and the second has 1.
    int serial = s_Created;

    void SetData(const float& data, int index) override {
        m_Index = index;
        if (s_Log) s_Log->Add("set" + std::to_string(index) + "#" + std::to_string(serial));
        (void)data;
    }
    void Show() override {
        // The base call and the log line come before the throw, so a failing hook still leaves the
        // item shown and the call recorded.
        UIWrapItem<>::Show();
        if (s_Log) s_Log->Add("show#" + std::to_string(serial));
        if (s_ThrowOnShow) throw std::runtime_error("show hook failed");
    }
    void Hide() override {
        UIWrapItem<>::Hide();
        if (s_Log) s_Log->Add("hide#" + std::to_string(serial));
    }
    float GetPreferredWidth(const float& data) override { return data; }
    float GetPreferredHeight(const float& data) override { return data; }
    // Copies nothing, so a copy keeps its own serial and index.
    void CopyFrom(const RecordingItem&, const content::CloneMap&) {}
    int index() const { return m_Index; }

private:
    // Stays -1 until the first SetData.
    int m_Index = -1;
};

class FloatContent final : public CV::UIWrapDataContent<float, RecordingItem> {
public:
    static constexpr const char* kTypeName = "test.FloatContent";
    const char* GetTypeName() const override { return kTypeName; }
};

class WrapFixture : public ::testing::Test {
protected:
    WrapFixture() {
        Screen::SetResolution(800, 600);
        engine::ui::RegisterUiComponentTypes();
        // The item type is registered before the counter is reset, so nothing made during
        // registration can shift the serials.
        content::ComponentTypes::Register<RecordingItem>(RecordingItem::kTypeName);
        RecordingItem::s_Log = &log;
        RecordingItem::s_Created = 0;
        RecordingItem::s_ThrowOnShow = false;
        canvas = GameObject::Create<RectTransform>("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        viewport = MakeRect("Viewport", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 300}, {0.5f, 0.5f});
        // Anchors and pivot are all at the top left, so the anchored y is exactly the distance
        // scrolled down.
        contentGo = MakeRect("Content", viewport, {0, 1}, {0, 1}, {200, 1000}, {0, 1});
    }
    ~WrapFixture() override {
        // Members are destroyed in reverse order, the log before the player. Without this, an item
        // hidden while the player shuts down would write into a dead log.
        RecordingItem::s_Log = nullptr;
        Screen::SetResolution(1080, 1920);
    }

    static RectTransform* Rect(GameObject* go) { return dynamic_cast<RectTransform*>(go->transform()); }
    GameObject* MakeRect(const std::string& name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 size, Vector2 pivot) {
        GameObject* go = GameObject::Create<RectTransform>(name);
        go->transform()->SetParent(parent->transform(), false);
        Rect(go)->SetLayout(anchorMin, anchorMax, {0, 0}, size, pivot);
        return go;
    }

    // The group, then the content with an item template (an inactive child) and data.
    template <typename G>
    G* MakeList(const std::vector<float>& data, Vector2 itemSize = {200, 50}) {
        auto* g = contentGo->AddComponent<G>();
        group = g;
        content = contentGo->AddComponent<FloatContent>();
        itemTemplate = MakeRect("Item", contentGo, {0.5f, 0.5f}, {0.5f, 0.5f}, itemSize, {0.5f, 0.5f});
        itemTemplate->AddComponent<engine::ui::CanvasGroup>();
        itemTemplate->AddComponent<RecordingItem>();
        itemTemplate->SetActive(false);
        content->set_uiWrapItem(itemTemplate->GetComponent<RecordingItem>());
        content->set_data(data);
        return g;
    }

    // Runs the layout pass on the content now (sizes and rectangles, no visibility).
    void Layout() { engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(Rect(contentGo)); }
    // Sets an absolute position, not a step from the current one, and keeps x.
    void Scroll(float y) { Rect(contentGo)->set_anchoredPosition({Rect(contentGo)->anchoredPosition().x, y}); }
    void ScrollX(float x) { Rect(contentGo)->set_anchoredPosition({x, Rect(contentGo)->anchoredPosition().y}); }
    void Step(int frames = 1) { m_Player.Step(frames); }

    // Needs a content, so MakeList must have run.
    std::vector<int> Shown() const {
        std::vector<int> out;
        content->GetVisibleIndexes(out);
        return out;
    }
    // Both ends are included; a last below first gives an empty list.
    static std::vector<int> Range(int first, int last) {
        std::vector<int> out;
        for (int i = first; i <= last; ++i) out.push_back(i);
        return out;
    }
    static std::vector<float> Sizes(int count, float size) { return std::vector<float>(static_cast<std::size_t>(count), size); }

    testing_support::TestPlayer m_Player{1.0 / 60};
    HookLog log;
    GameObject* canvas = nullptr;
    GameObject* viewport = nullptr;
    GameObject* contentGo = nullptr;
    GameObject* itemTemplate = nullptr;
    CV::UIWrapLayoutGroup* group = nullptr;
    FloatContent* content = nullptr;
};

}  // namespace wrap_testing
