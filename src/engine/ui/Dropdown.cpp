/*
 * Opens a dropdown's list as a copy of its template, with one item copy per option, and takes it
 * down again. A click or submit leads to Show, which builds the list first and a full-screen
 * blocker last; a toggled item goes through Set and then Hide. Whether the dropdown is open is
 * judged by m_List alone, which Show sets and DestroyList resets. The template itself stays
 * unfilled, so its parts serve as the map for finding their counterparts in each copy.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/content/GameObjectTemplate.h"
#include "engine/core/Debug.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InterfaceCast.h"

namespace engine::ui {

// Needs its own flag, a game object, and the consent of the canvas groups that apply to that
// object.
bool DropdownCore::IsInteractable() const {
    return m_Interactable && gameObject() && CanvasGroup::GetEffectiveInteractable(gameObject());
}

void DropdownCore::set_captionImage(Image* i) {
    m_CaptionImage = ObjRef<Image>(i);
    RefreshShownValue();
}

// With no options the upper bound is max(-1, 0) = 0, so the value becomes 0 and the range given to
// clamp stays valid.
void DropdownCore::ClampValue() { m_Value = std::clamp(m_Value, 0, std::max(optionCount() - 1, 0)); }

void DropdownCore::Set(int v, bool notify) {
    const int clamped = std::clamp(v, 0, std::max(optionCount() - 1, 0));
    // Choosing the current option again redraws nothing and raises no event. With three options, 7
    // becomes 2, which counts as no change if 2 is already chosen.
    if (clamped == m_Value) return;
    m_Value = clamped;
    RefreshShownValue();
    // Comes last, so listeners see the new value and caption.
    if (notify) m_OnValueChanged.Invoke(m_Value);
}

void DropdownCore::RefreshShownValue() { ShowCaption(optionCount() > 0 ? m_Value : -1); }

void DropdownCore::ShowImage(Image* image, Sprite* sprite) {
    if (!image) return;
    image->set_sprite(sprite);
    // An image without a sprite is turned off so that it does not draw as a plain rectangle.
    image->set_enabled(sprite != nullptr);
}

void DropdownCore::FillOptionImage(const GameObject& original, GameObject& copy, Sprite* sprite) const {
    ShowImage(PartIn(original, m_ItemImage.Get(), copy), sprite);
}

// Records the sibling index at each step up from the node, then walks the same indexes down the
// copy. The third child of the root's first child is recorded as 2, 0 and followed as 0, 2. The
// node being the root itself gives an empty path and returns the copy's root. Both trees need the
// same child order; an index the copy lacks gives null.
GameObject* DropdownCore::Follow(const GameObject& originalRoot, const GameObject* node, GameObject& copyRoot) {
    std::vector<int> path;
    for (const GameObject* at = node; at != &originalRoot; at = at->transform()->parent()->gameObject()) {
        if (!at || !at->transform()->parent()) return nullptr;  // not below the root
        path.push_back(at->transform()->GetSiblingIndex());
    }
    GameObject* at = &copyRoot;
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        if (*it >= at->transform()->childCount()) return nullptr;
        at = at->transform()->GetChild(*it)->gameObject();
    }
    return at;
}

// Toggles that have died are left out, so a position here need not match an option index.
std::vector<Toggle*> DropdownCore::items() const {
    std::vector<Toggle*> out;
    for (const auto& t : m_Items)
        if (Toggle* p = t.Get()) out.push_back(p);
    return out;
}

void DropdownCore::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    Show();
}

void DropdownCore::OnSubmit(BaseEventData&) { Show(); }
void DropdownCore::OnCancel(BaseEventData&) { Hide(); }

void DropdownCore::OnEnable() { RefreshShownValue(); }
// Calls DestroyList and not Hide, which would return early and leave the blocker behind if the
// list object were already gone.
void DropdownCore::OnDisable() { DestroyList(); }

GameObject* DropdownCore::MakeBlocker(Canvas& rootCanvas) {
    GameObject* blocker = GameObject::Create<RectTransform>("Blocker");
    blocker->set_layer(gameObject()->layer());
    blocker->transform()->SetParent(rootCanvas.transform(), false);
    // Anchors from 0 to 1 with a zero size delta make it cover the whole root canvas.
    InterfaceCast<RectTransform>(blocker->transform())->SetLayout(Vector2::zero, Vector2::one, Vector2::zero, Vector2::zero, {0.5f, 0.5f});
    auto* canvas = blocker->AddComponent<Canvas>();
    canvas->set_overrideSorting(true);
    canvas->set_sortingOrder(kBlockerSortingOrder);
    blocker->AddComponent<GraphicRaycaster>();
    // Fully transparent, but still a graphic that the raycaster can hit.
    blocker->AddComponent<Image>()->set_color(Color(0, 0, 0, 0));
    // Captures a reference and not a bare this, since the blocker lives under the root canvas and
    // may outlast the dropdown.
    blocker->AddComponent<Button>()->onClick().Add([self = ObjRef<DropdownCore>(this)] {
        if (DropdownCore* d = self.Get()) d->Hide();
    });
    return blocker;
}

void DropdownCore::Show() {
    // An open list makes this return, so a second click or submit does not build another.
    if (!IsActive() || !IsInteractable() || m_List) return;
    RectTransform* tmpl = m_Template.Get();
    if (!tmpl) {
        Debug::LogError("The dropdown template is not assigned. The template needs to be assigned and must have a child "
                        "GameObject with a Toggle component serving as the item.");
        return;
    }
    // The true includes inactive objects, as the template is normally inactive. The search also
    // covers the template's own object, which is refused below because the item has to be a child
    // that can be copied separately.
    Toggle* originalItem = tmpl->gameObject()->GetComponentInChildren<Toggle>(true);
    if (!originalItem || originalItem->gameObject() == tmpl->gameObject()) {
        Debug::LogError("The dropdown template is not valid. The template must have a child GameObject with a Toggle "
                        "component serving as the item.");
        return;
    }
    Canvas* parentCanvas = GetComponentInParent<Canvas>();
    Canvas* rootCanvas = parentCanvas ? parentCanvas->rootCanvas() : nullptr;
    if (!rootCanvas) {
        Debug::LogError("A dropdown opens its list only below a canvas.");
        return;
    }

    GameObject* list = content::Instantiate(*tmpl->gameObject(), tmpl->parent(), false);
    if (!list) return;
    list->set_name("Dropdown List");
    // Looked up before items are added, while the copy's child order still matches the template's.
    Toggle* proto = PartIn(*tmpl->gameObject(), originalItem, *list);
    if (!proto) {
        Debug::LogError("The dropdown template's item cannot be copied.");
        Object::Destroy(list);
        return;
    }
    list->SetActive(true);
    auto* listCanvas = list->GetComponent<Canvas>();
    // A template may bring its own canvas and raycaster; they are added just when absent.
    if (!listCanvas) listCanvas = list->AddComponent<Canvas>();
    listCanvas->set_overrideSorting(true);
    listCanvas->set_sortingOrder(kListSortingOrder);
    if (!list->GetComponent<GraphicRaycaster>()) list->AddComponent<GraphicRaycaster>();
    // From here on the dropdown counts as open.
    m_List = ObjRef<GameObject>(list);

    GameObject& protoGo = *proto->gameObject();
    auto* protoRect = InterfaceCast<RectTransform>(protoGo.transform());
    const float step = protoRect ? protoRect->rect().height() : 0.0f;
    m_Items.clear();
    for (int i = 0; i < optionCount(); ++i) {
        GameObject* item = content::Instantiate(protoGo, protoGo.transform()->parent(), false);
        if (!item) continue;
        item->SetActive(true);
        // The parts are located relative to the template's item, because the item text and image
        // references point into the template and not into this copy.
        FillItem(*originalItem->gameObject(), *item, i);
        item->set_name("Item " + std::to_string(i));
        auto* toggle = item->GetComponent<Toggle>();
        if (!toggle) continue;
        // Marking the current choice must not pass for a pick, so it is done silently and before
        // the listener is attached.
        toggle->SetIsOnWithoutNotify(i == m_Value);
        toggle->onValueChanged().Add([self = ObjRef<DropdownCore>(this), i](bool on) {
            if (DropdownCore* d = self.Get()) d->OnItemToggled(i, on);
        });
        // One item under the other, starting where the template's item stands.
        if (auto* r = InterfaceCast<RectTransform>(item->transform()); r && protoRect)
            r->set_anchoredPosition(protoRect->anchoredPosition() - Vector2(0, step * static_cast<float>(i)));
        m_Items.emplace_back(toggle);
    }
    // Option 0 has a copy of its own, so the prototype would otherwise show as an extra row on top
    // of it.
    protoGo.SetActive(false);
    // The items' container grows by the items past the first.
    if (auto* content = InterfaceCast<RectTransform>(protoGo.transform()->parent());
        content && content->gameObject() != list && optionCount() > 1) {
        // The container already has room for one item: five options 20 high add 4 * 20 = 80. An
        // item placed directly under the list's root leaves the list's size alone.
        content->set_sizeDelta(content->sizeDelta() + Vector2(0, step * static_cast<float>(optionCount() - 1)));
    }
    // Its sorting order is one below the list's, so clicks on items reach the list and clicks
    // elsewhere close it.
    m_Blocker = ObjRef<GameObject>(MakeBlocker(*rootCanvas));
}

void DropdownCore::OnItemToggled(int index, bool) {
    if (!m_List) return;
    Set(index, true);
    Hide();
}

void DropdownCore::DestroyList() {
    m_Items.clear();
    // Deactivated first, so nothing in them takes another event this frame.
    for (ObjRef<GameObject>* part : {&m_List, &m_Blocker}) {
        if (GameObject* go = part->Get()) {
            go->SetActive(false);
            Object::Destroy(go);
        }
        // Emptied at once, so IsExpanded turns false and Show can open a new list without waiting
        // for the old objects to go.
        part->Reset();
    }
}

void DropdownCore::Hide() {
    if (!m_List) return;
    DestroyList();
}

}  // namespace engine::ui
