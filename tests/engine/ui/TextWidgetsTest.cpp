// Dropdowns, input fields and the text-mesh text, driven by pointer frames through the
// standalone input module and by the soft keyboard stand-in.
#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/content/GameObjectTemplate.h"
#include "engine/input/Input.h"
#include "engine/text/Font.h"
#include "engine/text/TextMesh.h"
#include "engine/ui/BaseInputModule.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextMeshDropdown.h"
#include "engine/ui/TextMeshInputField.h"
#include "engine/ui/TextMeshUI.h"
#include "engine/ui/UiComponentTypes.h"

namespace ui_test {
namespace {

using text::TextMeshUI;

// Sets up an event system with a standalone input module and a canvas, so a simulated mouse takes
// the whole path from input through raycast to widget. Each test then builds its widgets under
// canvas.
class TextWidgetsTest : public UIFixture {
protected:
    void SetUp() override {
        // Build looks components up by their type names, so the types must be registered before a
        // template is instantiated.
        RegisterUiComponentTypes();
        GameObject* systemGo = GameObject::Create("EventSystem");
        system = systemGo->AddComponent<EventSystem>();
        system->set_input(&input);
        systemGo->AddComponent<StandaloneInputModule>();
        canvas = MakeCanvas();
    }
    // The current keyboard is shared static state; one left open would carry over into the next
    // test.
    void TearDown() override { SoftKeyboard::CloseCurrent(); }

    // A parse error is recorded as a failure with its message and yields null, so callers have to
    // check the result before using it.
    GameObject* Build(const std::string& json) {
        std::string error;
        auto source = content::GameObjectTemplate::Parse(json, "Widgets", error);
        EXPECT_TRUE(source) << error;
        return source ? content::Instantiate(*source, canvas->transform()) : nullptr;
    }
    // Takes three frames: move, press, release. The module polls the mouse as frames advance, so a
    // press and release set within one frame would leave it nothing but a released button to see.
    void Click(Vector2 at) {
        engine::Input::SetMousePosition(at);
        Step();
        engine::Input::SetMouseButton(0, true);
        Step();
        engine::Input::SetMouseButton(0, false);
        Step();
    }
    // A field of each kind at the lower left, 200 x 40, with its label.
    template <typename Field, typename Label>
    Field* MakeField(const std::string& name, Vector2 pos) {
        // Anchors and pivot at the lower left make pos the field's lower left corner in the
        // canvas: at (100, 100) the field covers x 100 to 300 and y 100 to 140, and a click at
        // (150, 120) lands in it.
        GameObject* go = MakeRect(name, canvas, {0, 0}, {0, 0}, pos, {200, 40}, {0, 0});
        go->AddComponent<Image>();
        auto* field = go->AddComponent<Field>();
        GameObject* label = MakeRect(name + " Label", go, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        field->set_textComponent(label->AddComponent<Label>());
        return field;
    }

    // Both dropdowns from one template: a click opens the list, a click on an item picks it.
    template <typename D>
    void PickByClicks(GameObject* root, std::vector<int>& values) {
        auto* dropdown = root->GetComponent<D>();
        // A failed ASSERT returns from this helper only; the calling test carries on after it.
        ASSERT_TRUE(dropdown);
        // values is captured by reference and belongs to the caller, so it must outlive the
        // dropdown's use of this listener.
        dropdown->onValueChanged().Add([&values](int v) { values.push_back(v); });
        ASSERT_EQ(dropdown->optionCount(), 3);
        EXPECT_EQ(dropdown->captionText()->text(), "Alpha");

        // The dropdown covers x 100 to 300 and y 400 to 440, so this point lies inside it.
        Click({150, 420});
        ASSERT_TRUE(dropdown->IsExpanded());
        auto items = dropdown->items();
        ASSERT_EQ(items.size(), 3u);
        EXPECT_TRUE(items[0]->isOn()) << "the chosen option's toggle is on";
        EXPECT_FALSE(items[1]->isOn());
        // The label type is taken from itemText(), so the same code looks for the plain or the
        // text-mesh label depending on D.
        auto* label = items[1]->template GetComponentInChildren<std::remove_pointer_t<decltype(dropdown->itemText())>>();
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), "Beta");

        // The list hangs from y = 400 down to 250. The first item fills 360 to 400 and the second
        // 320 to 360, so 340 is the middle of the second.
        Click({150, 340});  // the second item, 40 below the first
        EXPECT_FALSE(dropdown->IsExpanded()) << "a pick closes the list";
        EXPECT_EQ(dropdown->value(), 1);
        EXPECT_EQ(dropdown->captionText()->text(), "Beta");
        EXPECT_EQ(values, std::vector<int>{1});

        Click({150, 420});
        ASSERT_TRUE(dropdown->IsExpanded());
        // This point is outside both the dropdown and its list, so the click must close the list
        // while the value stays at 1.
        Click({600, 100});  // the blocker behind the list
        EXPECT_FALSE(dropdown->IsExpanded()) << "a click beside the list closes it";
        EXPECT_EQ(values, std::vector<int>{1}) << "and picks nothing";
    }

    // The event system holds its address, so it lives in the fixture and not in SetUp.
    BaseInput input;
    EventSystem* system = nullptr;
    GameObject* canvas = nullptr;
};

// The dropdown at (100, 400) 200 x 40; its template below it, 200 x 150, with a 40 high item.
constexpr const char* kDropdown = R"({"name": "Dropdown", "components": [
    {"$type": "engine.ui.RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0], "m_AnchoredPosition": [100, 400],
     "m_SizeDelta": [200, 40], "m_Pivot": [0, 0]},
    {"$type": "engine.ui.Image"},
    {"$type": "%TYPE%", "m_Template": {"$ref": 3}, "m_CaptionText": {"$ref": 2}, "m_ItemText": {"$ref": 5},
     "m_Options": {"m_Options": [{"m_Text": "Alpha"}, {"m_Text": "Beta", "m_Color": [1, 0, 0, 1]}, {"m_Text": "Gamma"}]}}],
  "children": [
    {"name": "Label", "components": [{"$type": "engine.ui.RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1],
      "m_SizeDelta": [0, 0]}, {"$type": "%TEXT%", "$id": 2, "m_RaycastTarget": false}]},
    {"name": "Template", "active": false, "components": [
      {"$type": "engine.ui.RectTransform", "$id": 3, "m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0],
       "m_AnchoredPosition": [0, -150], "m_SizeDelta": [200, 150], "m_Pivot": [0, 0]},
      {"$type": "engine.ui.Image"}],
     "children": [
      {"name": "Item", "components": [
        {"$type": "engine.ui.RectTransform", "m_AnchorMin": [0, 1], "m_AnchorMax": [0, 1], "m_AnchoredPosition": [0, 0],
         "m_SizeDelta": [200, 40], "m_Pivot": [0, 1]},
        {"$type": "engine.ui.Image"}, {"$type": "engine.ui.Toggle"}],
       "children": [
        {"name": "Item Label", "components": [{"$type": "engine.ui.RectTransform", "m_AnchorMin": [0, 0],
          "m_AnchorMax": [1, 1], "m_SizeDelta": [0, 0]}, {"$type": "%TEXT%", "$id": 5, "m_RaycastTarget": false}]}]}]}]})";

// Fills the template's placeholders with the dropdown type and the text type, so both widget
// families are tested with the same layout.
std::string DropdownJson(const std::string& type, const std::string& text) {
    std::string json = kDropdown;
    // Every occurrence has to go, since the text placeholder stands in both the caption and the
    // item label. The search restarts at the beginning after each replacement, so a value that
    // contained its own placeholder would never finish.
    for (auto [key, value] : {std::pair<std::string, std::string>{"%TYPE%", type}, {"%TEXT%", text}})
        for (auto at = json.find(key); at != std::string::npos; at = json.find(key)) json.replace(at, key.size(), value);
    return json;
}

TEST_F(TextWidgetsTest, DropdownsArePickedByClicks) {
    std::vector<int> values;
    GameObject* ui = Build(DropdownJson("engine.ui.Dropdown", "engine.ui.Text"));
    ASSERT_TRUE(ui);
    PickByClicks<Dropdown>(ui, values);

    // The Step carries out the removal before the second dropdown is built at the same place;
    // otherwise both would lie under the same clicks.
    Object::Destroy(ui);
    Step();
    // PickByClicks compares the whole vector with {1}, so picks from the first run must not
    // remain.
    values.clear();
    GameObject* tm = Build(DropdownJson("engine.text.TextMeshDropdown", "engine.text.TextMeshUI"));
    ASSERT_TRUE(tm);
    PickByClicks<text::TextMeshDropdown>(tm, values);
    auto* dropdown = tm->GetComponent<text::TextMeshDropdown>();
    // Beta, the option picked, is the one with a colour in the template: (1, 0, 0, 1).
    EXPECT_EQ(dropdown->captionText()->color(), Color::red) << "a text-mesh option's colour tints the caption";

    Click({150, 420});
    ASSERT_TRUE(dropdown->IsExpanded());
    // These references turn false once their object is destroyed, which is what the checks after
    // the Step rely on; raw pointers couldn't tell.
    ObjRef<GameObject> list(dropdown->list());
    // The blocker is the canvas's last child, not a child of the dropdown, so destroying the
    // dropdown's tree doesn't reach it by itself.
    Transform* top = canvas->transform()->GetChild(canvas->transform()->childCount() - 1);
    ObjRef<GameObject> blocker(top->gameObject());
    EXPECT_EQ(blocker->name(), "Blocker");
    Object::Destroy(tm);
    Step();
    EXPECT_FALSE(list);
    EXPECT_FALSE(blocker) << "the blocker on the root canvas goes with its dropdown";
}

TEST_F(TextWidgetsTest, DropdownValueIsClampedAndOptionsEdited) {
    GameObject* go = MakeRect("Dropdown", canvas);
    auto* dropdown = go->AddComponent<Dropdown>();
    auto* caption = MakeRect("Label", go)->AddComponent<Text>();
    dropdown->set_captionText(caption);
    std::vector<int> values;
    // Added before the options, so the exact list checked below also shows that AddOptions raises
    // no event.
    dropdown->onValueChanged().Add([&values](int v) { values.push_back(v); });

    dropdown->AddOptions(std::vector<std::string>{"one", "two"});
    EXPECT_EQ(caption->text(), "one");
    // With two options 7 rests on index 1, then -3 rests on index 0. Both change the value, so
    // both notify.
    dropdown->set_value(7);
    dropdown->set_value(-3);
    EXPECT_EQ(values, (std::vector<int>{1, 0})) << "values past either end rest on the last or first option";
    // The caption follows even though listeners aren't told.
    dropdown->SetValueWithoutNotify(1);
    EXPECT_EQ(caption->text(), "two");
    EXPECT_EQ(values.size(), 2u);
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(caption->text(), "");

    // Without a template Show leaves the list closed and logs one message.
    dropdown->Show();
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(m_Player.log().Count("The dropdown template is not assigned"), 1u);
}

TEST_F(TextWidgetsTest, InputFieldTypedThroughTheKeyboard) {
    auto* field = MakeField<InputField, Text>("Name", {100, 100});
    // The limit of 4 is what cuts "hello" to "hell" and, further down, "abcdef" to "abcd".
    field->set_characterLimit(4);
    std::vector<std::string> changes, ends;
    field->onValueChanged().Add([&](std::string t) { changes.push_back(t); });
    field->onEndEdit().Add([&](std::string t) { ends.push_back(t); });

    Click({150, 120});
    EXPECT_EQ(system->currentSelectedGameObject(), field->gameObject());
    ASSERT_TRUE(field->isFocused());
    // The field's keyboard must be the shared current one, so text set on it here stands for the
    // user's typing.
    auto keyboard = SoftKeyboard::current();
    ASSERT_TRUE(keyboard);
    EXPECT_EQ(keyboard.get(), field->keyboard());

    // The field picks up keyboard text when a frame is stepped, so each text needs its own Step to
    // count as a separate change.
    keyboard->set_text("he");
    Step();
    keyboard->set_text("hello");
    Step();
    // A further frame with nothing typed: the cut text written back to the keyboard must not come
    // round again as a new change.
    Step();
    EXPECT_EQ(changes, (std::vector<std::string>{"he", "hell"})) << "one change per frame that changed, cut to the limit";
    EXPECT_EQ(keyboard->text(), "hell") << "the keyboard shows what the field keeps";
    EXPECT_EQ(field->textComponent()->text(), "hell");

    keyboard->set_text("help");
    // Text and status change in the same frame, so the field has to take the text before it acts
    // on the status, or "help" would be lost.
    keyboard->set_status(SoftKeyboard::Status::Done);
    Step();
    EXPECT_EQ(changes.back(), "help") << "the last text counts before the end";
    EXPECT_EQ(ends, std::vector<std::string>{"help"});
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(SoftKeyboard::visible());

    // After Done the field is still selected though no longer focused. The click on an empty spot
    // deselects it and must not report a second end.
    Click({600, 500});  // deselects: the edit already ended
    EXPECT_EQ(system->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(ends.size(), 1u);

    field->SetTextWithoutNotify("abcdef");
    EXPECT_EQ(field->text(), "abcd");
    // Still the three changes "he", "hell" and "help": setting text without notifying applies the
    // limit but raises nothing.
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(TextWidgetsTest, TextMeshInputFieldEndsOnDeselectAndLostFocus) {
    auto* first = MakeField<text::TextMeshInputField, TextMeshUI>("First", {100, 100});
    auto* second = MakeField<text::TextMeshInputField, TextMeshUI>("Second", {100, 300});
    std::vector<std::string> log;
    for (auto* f : {first, second}) {
        // Copied into the listeners by value because the variable ends with each turn of the loop,
        // while the listeners run later.
        const std::string name = f->gameObject()->name();
        f->onSelect().Add([&log, name](std::string t) { log.push_back(name + " select " + t); });
        f->onDeselect().Add([&log, name](std::string t) { log.push_back(name + " deselect " + t); });
        f->onEndEdit().Add([&log, name](std::string t) { log.push_back(name + " end " + t); });
    }
    first->SetTextWithoutNotify("x");
    Click({150, 120});
    SoftKeyboard::current()->set_text("xy");
    Step();
    // Clicking elsewhere ends the edit first and deselects second, and both events carry the typed
    // text.
    Click({600, 500});
    EXPECT_EQ(log, (std::vector<std::string>{"First select x", "First end xy", "First deselect xy"}));
    EXPECT_EQ(first->textComponent()->text(), "xy");

    log.clear();
    first->ActivateInputField();
    EXPECT_EQ(system->currentSelectedGameObject(), first->gameObject()) << "activating selects";
    // Activating the second field moves the selection at once, without a Step: the first ends and
    // deselects before the second is selected. The second holds no text, so its entries end in a
    // space.
    second->ActivateInputField();
    EXPECT_EQ(log, (std::vector<std::string>{"First select xy", "First end xy", "First deselect xy", "Second select "}));
    EXPECT_TRUE(second->isFocused());

    log.clear();
    auto secondKeyboard = SoftKeyboard::current();
    // Opening another keyboard changes the old one's status immediately, but the field notices
    // only in the next frame, hence the Step. It must then drop its own edit without closing the
    // keyboard it no longer owns. No deselect is logged, because the selection hasn't moved.
    auto other = SoftKeyboard::Open("elsewhere");
    EXPECT_EQ(secondKeyboard->status(), SoftKeyboard::Status::LostFocus);
    Step();
    EXPECT_EQ(log, std::vector<std::string>{"Second end "}) << "a keyboard taken by another opener ends the edit";
    EXPECT_FALSE(second->isFocused());
    EXPECT_TRUE(other->active()) << "and leaves the other keyboard open";

    second->ActivateInputField();
    // Checked without a Step: the keyboard must be closed by the time set_enabled returns.
    second->set_enabled(false);
    EXPECT_EQ(log.back(), "Second end ") << "disabling ends the edit";
    EXPECT_FALSE(SoftKeyboard::visible());
}

TEST_F(TextWidgetsTest, VertexGradientCornersInTheRecordedMesh) {
    GameObject* go = MakeRect("Title", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 50});
    auto* title = go->AddComponent<TextMeshUI>();
    title->set_fontSize(10);
    title->set_text("ab");
    // The text colour multiplies the gradient, so white at half alpha keeps the corner colours and
    // halves their alpha.
    title->set_color(Color(1, 1, 1, 0.5f));
    title->set_useVertexGradient(true);
    // Corners are given as top left, top right, bottom left, bottom right, which differs from the
    // vertex order in a quad. Blue, third here, is therefore expected at vertex 0.
    title->set_vertexGradient({Color::red, Color::green, Color::blue, Color::white});
    title->ForceRebuildMesh();
    const auto& verts = title->mesh().vertices;
    ASSERT_EQ(verts.size(), 8u) << "two glyph quads";
    // Quads run bottom left, top left, top right, bottom right.
    const Color32 expected[4] = {Color(0, 0, 1, 0.5f), Color(1, 0, 0, 0.5f), Color(0, 1, 0, 0.5f), Color(1, 1, 1, 0.5f)};
    for (std::size_t q = 0; q < 2; ++q)
        for (std::size_t k = 0; k < 4; ++k) {
            const Color32 c = verts[q * 4 + k].color;
            // Compared as ints so that a mismatch prints numbers and not characters.
            EXPECT_EQ(std::vector<int>({c.r, c.g, c.b, c.a}),
                      std::vector<int>({expected[k].r, expected[k].g, expected[k].b, expected[k].a}))
                << "quad " << q << " corner " << k;
        }
    EXPECT_FLOAT_EQ(verts[1].position.x, -5) << "centred in the rectangle: two glyphs of 5";
    EXPECT_FLOAT_EQ(title->preferredWidth(), 10);

    title->set_useVertexGradient(false);
    title->ForceRebuildMesh();
    // Vertex 0 was blue, with no red, under the gradient; full red now shows that the plain white
    // is used.
    EXPECT_EQ(title->mesh().vertices[0].color.b, 255);
    EXPECT_EQ(title->mesh().vertices[0].color.r, 255) << "without the gradient every corner takes the colour";

    // The world text shares the gradient.
    auto* world = GameObject::Create("Plate")->AddComponent<text::TextMesh>();
    world->set_fontSize(10);
    world->set_text("a");
    world->set_useVertexGradient(true);
    // A single colour fills all four corners, so any vertex will do for the check.
    world->set_vertexGradient(text::VertexGradient(Color::green));
    const auto worldVerts = world->vertices();
    ASSERT_EQ(worldVerts.size(), 4u);
    EXPECT_EQ(worldVerts[2].color.r, 0);
    EXPECT_EQ(worldVerts[2].color.g, 255);
}

}  // namespace
TEST_F(TextWidgetsTest, TextInfoDescribesCharactersLinksAndEditableVertices) {
    GameObject* go = MakeRect("Tip", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 50});
    auto* tip = go->AddComponent<TextMeshUI>();
    tip->set_fontSize(10);
    tip->set_text("a <link=\"shop\">b\u00E9</link>\nc");
    const text::TextInfo& info = tip->textInfo();
    // Tags don't count: a, space, b, é, the line break and c make six characters, and é is one
    // although it takes two bytes in UTF-8.
    ASSERT_EQ(info.characterCount, 6);
    EXPECT_EQ(info.lineCount, 2);
    struct Expect {
        char32_t ch;
        bool visible;
        int vertex;
        int line;
        int link;
    };
    // Only visible characters take vertices, four each, so the indices run 0, 4, 8, 12 and the
    // space and line break get -1. The line break still belongs to the line it ends, and -1 as a
    // link means outside any link.
    const Expect expected[] = {{U'a', true, 0, 0, -1}, {U' ', false, -1, 0, -1}, {U'b', true, 4, 0, 0},
                               {U'\u00E9', true, 8, 0, 0}, {U'\n', false, -1, 0, -1}, {U'c', true, 12, 1, -1}};
    for (int i = 0; i < 6; ++i) {
        const auto& c = info.characterInfo[static_cast<std::size_t>(i)];
        EXPECT_EQ(c.character, expected[i].ch) << i;
        EXPECT_EQ(c.isVisible, expected[i].visible) << i;
        EXPECT_EQ(c.vertexIndex, expected[i].vertex) << i;
        EXPECT_EQ(c.lineNumber, expected[i].line) << i;
        EXPECT_EQ(c.linkIndex, expected[i].link) << i;
        EXPECT_EQ(c.materialReferenceIndex, 0);
    }
    EXPECT_LT(info.characterInfo[5].baseLine, info.characterInfo[0].baseLine) << "the second line sits lower";
    ASSERT_EQ(info.linkInfo.size(), 1u);
    EXPECT_EQ(info.linkInfo[0].linkId, "shop");
    // The index counts entries in characterInfo, space included: a is 0, the space 1 and b 2. It
    // isn't an offset into the tagged string.
    EXPECT_EQ(info.linkInfo[0].linkTextfirstCharacterIndex, 2);
    EXPECT_EQ(info.linkInfo[0].linkTextLength, 2);
    ASSERT_EQ(info.meshInfo.size(), 1u);
    EXPECT_EQ(info.meshInfo[0].material, tip->fontSharedMaterial());
    // Four visible glyphs with four vertices each, all in one mesh because a single material is
    // used.
    ASSERT_EQ(info.meshInfo[0].vertices.size(), 16u);

    // An effect lifts the link's glyphs and hands them over; the layout is not redone.
    tip->ForceRebuildMesh();
    // Read after the forced rebuild, so both values come from a mesh built for the current text.
    const float before = tip->mesh().vertices[4].position.y, untouched = tip->mesh().vertices[0].position.y;
    const int parses = tip->parseCount();
    // Vertices 4 to 11 are the quads of b and é. The edit is made in the text info and reaches the
    // drawn mesh only through UpdateVertexData; the unchanged parse count shows that the text
    // wasn't parsed again.
    for (int v = 4; v < 12; ++v) tip->textInfo().meshInfo[0].vertices[static_cast<std::size_t>(v)].position.y += 3;
    tip->UpdateVertexData();
    EXPECT_FLOAT_EQ(tip->mesh().vertices[4].position.y, before + 3);
    EXPECT_FLOAT_EQ(tip->mesh().vertices[0].position.y, untouched);
    EXPECT_EQ(tip->parseCount(), parses);
    tip->set_text("x");
    // Asking for the info after a text change lays the text out anew without a Step, so edits
    // don't carry over: one glyph, four vertices.
    EXPECT_EQ(tip->textInfo().characterCount, 1) << "a new layout replaces the edited vertices";
    EXPECT_EQ(tip->textInfo().meshInfo[0].vertices.size(), 4u);
}

TEST_F(TextWidgetsTest, AnotherFontDrawsInAHiddenSubMeshMadeOutsideTheRebuild) {
    auto* own = Object::Create<text::Font>("SubMeshOwn", true, 16);
    // The name matters: the font tag in the text refers to the font by it.
    auto* other = Object::Create<text::Font>("SubMeshOther", true, 16);
    GameObject* go = MakeRect("Title", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 50});
    auto* title = go->AddComponent<TextMeshUI>();
    title->set_font(own);
    title->set_fontSize(10);
    title->set_text("ab<font=SubMeshOther>cde</font>");
    Step();  // the rebuild finds the second material; the child comes after it
    auto subs = title->subMeshes();
    ASSERT_EQ(subs.size(), 1u);
    text::TextMeshUISubMesh* sub = subs[0];
    EXPECT_EQ(sub->transform()->parent(), go->transform());
    EXPECT_TRUE(HasFlag(sub->gameObject()->hideFlags(), HideFlags::HideInHierarchy));
    EXPECT_FALSE(sub->raycastTarget());
    // The child was made after the previous frame's rebuild, so one more frame passes before its
    // mesh is checked.
    Step();
    EXPECT_EQ(title->mesh().vertices.size(), 2u * 4u) << "the text's own font keeps a and b";
    ASSERT_EQ(sub->mesh().vertices.size(), 3u * 4u);
    EXPECT_EQ(sub->material(), other->material());
    EXPECT_EQ(sub->mainTexture(), other->texture());
    // Same rectangle and pivot: the c follows the b in the parent's space.
    EXPECT_FLOAT_EQ(sub->mesh().vertices[0].position.x, title->mesh().vertices[4].position.x + 5);

    // The fonts swap places in the string, but the split stays the same: x goes to the child and y
    // to the text's own mesh.
    title->set_text("<font=SubMeshOther>x</font>y");
    Step();
    EXPECT_EQ(title->subMeshes().size(), 1u) << "the child is reused";
    EXPECT_EQ(sub->mesh().vertices.size(), 4u);
    // No glyph needs the second font now. The child stays in place with an empty mesh, so the sub
    // pointer taken earlier can still be read.
    title->set_text("plain");
    Step();
    EXPECT_TRUE(sub->mesh().vertices.empty()) << "a child past the materials in use draws nothing";
    EXPECT_EQ(title->mesh().vertices.size(), 5u * 4u);
    // The text goes first, so neither font is destroyed while something still draws with it.
    Object::DestroyImmediate(go);
    Object::DestroyImmediate(other);
    Object::DestroyImmediate(own);
}

}  // namespace ui_test
