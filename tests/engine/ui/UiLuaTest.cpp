// The scripts' face of the event records and of the text widgets, through the real binding
// layer.
#include <memory>
#include <string>

#include "UITestSupport.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/lua/MathBindings.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextMeshInputField.h"
#include "engine/ui/TextMeshUI.h"
#include "engine/ui/UiLua.h"

namespace ui_test {
namespace {

// Member initialisers run before the constructor body, so the EventSystem exists before anything
// is bound. On the way out env is destroyed before the base fixture's player.
class UiLuaTest : public UIFixture {
protected:
    // The bindings must be in place before a script runs: the chunks below build engine.Vector2
    // and engine.Color values and read a GameObject's name. ApplyAll comes last, after
    // RegisterUiLua has made its registrations.
    UiLuaTest() {
        lua::BindMath(env);
        env.Class<GameObject>("engine.GameObject").Property("name", [](const GameObject& g) { return g.name(); });
        RegisterUiLua();
        lua::Binders::ApplyAll(env);
    }
    // The keyboard is reached through a static current, not through the fixture, so one left open
    // by a script would still be there for the next test.
    ~UiLuaTest() override { SoftKeyboard::CloseCurrent(); }

    void Run(const std::string& chunk) { env.DoString(chunk, "test"); }
    template <typename T>
    T Global(const char* name) {
        return env.Global().Get<T>(name);
    }

    lua::Env env;
    EventSystem* system = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
};

// Follows one pointer record through its life: handed to Lua, changed there, handed over again,
// then owned by the script alone until it is collected.
TEST_F(UiLuaTest, EventRecordsReachLuaAndMayBeKept) {
    GameObject* target = GameObject::Create("Target");
    auto pointer = std::make_shared<PointerEventData>(system);
    pointer->position = {12, 34};
    pointer->button = PointerEventData::InputButton::Right;
    pointer->pointerCurrentRaycast.gameObject = ObjRef<GameObject>(target);
    pointer->pointerCurrentRaycast.screenPosition = {12, 34};
    pointer->pointerCurrentRaycast.depth = 3;
    pointer->hovered.emplace_back(target);
    auto axis = std::make_shared<AxisEventData>(system);
    axis->moveDir = MoveDirection::Down;

    // Storing e in the global kept is what holds the record after the handler returns; the other
    // globals carry plain values back for Global to read.
    Run(R"(
        function onPointer(e)
            kept = e
            x = e.position.x
            hit = e.pointerCurrentRaycast.gameObject.name
            depth = e.pointerCurrentRaycast.depth
            valid = e.pointerCurrentRaycast.isValid
            right = e.button == engine.ui.PointerEventData.InputButton.Right
            hovered = #e.hovered
            e:Use()
        end
        function onAxis(e) down = e.moveDir == engine.ui.MoveDirection.Down; axisUsed = e.used end)");
    auto onPointer = env.GetFunction<void(std::shared_ptr<PointerEventData>)>("onPointer");
    // The parameter is the base type on purpose. moveDir belongs to the axis record, so the script
    // can read it only if the binding looks up the record's real type.
    auto onAxis = env.GetFunction<void(std::shared_ptr<BaseEventData>)>("onAxis");
    onPointer(pointer);
    onAxis(axis);
    EXPECT_FLOAT_EQ(Global<float>("x"), 12);
    EXPECT_EQ(Global<std::string>("hit"), "Target");
    EXPECT_EQ(Global<int>("depth"), 3);
    EXPECT_TRUE(Global<bool>("right"));
    EXPECT_EQ(Global<int>("hovered"), 1);
    EXPECT_TRUE(pointer->used()) << "Use from Lua marks the record itself";
    EXPECT_TRUE(Global<bool>("down")) << "a record given as its base arrives as its own type";
    EXPECT_FALSE(Global<bool>("axisUsed"));

    onPointer(pointer);
    Run("same = rawequal(kept, kept)");
    EXPECT_TRUE(Global<bool>("same"));
    // first keeps the userdata of an earlier call, so the next comparison is between two separate
    // deliveries of the same record.
    Run("first = kept");
    onPointer(pointer);
    Run("same = rawequal(first, kept)");
    EXPECT_TRUE(Global<bool>("same")) << "one userdata per record";

    // A handler holds the record by reference; passed on as a pointer it is the same userdata.
    Run("function onRaw(e) raw = e end");
    auto onRaw = env.GetFunction<void(PointerEventData*)>("onRaw");
    onRaw(pointer.get());
    // raw is cleared here because any global still holding the userdata would keep the record
    // alive and spoil the expiry check at the end.
    Run("same = rawequal(raw, kept); raw = nil");
    EXPECT_TRUE(Global<bool>("same"));
    // This record lives on the stack with no owner. TryCall hands the refusal back as a result, so
    // its message can be examined.
    PointerEventData unowned(system);
    auto refused = onRaw.TryCall(&unowned);
    EXPECT_FALSE(refused.Ok()) << "a record no shared_ptr owns cannot reach Lua to dangle there";
    EXPECT_NE(refused.Error().find("not owned by a shared_ptr"), std::string::npos) << refused.Error();

    // The record outlives the module's hold on it while a script keeps it.
    std::weak_ptr<PointerEventData> weak = pointer;
    // Drops the test's own shared_ptr. The weak pointer does not count as an owner, so from here
    // it shows whether Lua still holds the record.
    pointer.reset();
    ASSERT_FALSE(weak.expired());
    Run("later = kept.position.y; kept.position = engine.Vector2(1, 2)");
    EXPECT_FLOAT_EQ(Global<float>("later"), 34);
    // Both globals name the same userdata, so both must be cleared before it can be collected. One
    // collection runs finalizers, and a second frees the memory of what was finalized.
    Run("kept = nil; first = nil; collectgarbage(); collectgarbage()");
    EXPECT_TRUE(weak.expired()) << "dropped by the script, the record goes";
}

// Drives a dropdown and an input field from one script, then checks the result from both sides:
// through the C++ getters and through globals the script filled.
TEST_F(UiLuaTest, WidgetsFromLua) {
    GameObject* canvas = MakeCanvas();
    auto* dropdown = MakeRect("Dropdown", canvas)->AddComponent<Dropdown>();
    dropdown->set_captionText(MakeRect("Caption", dropdown->gameObject())->AddComponent<Text>());
    auto* field = MakeRect("Field", canvas)->AddComponent<text::TextMeshInputField>();
    field->set_textComponent(MakeRect("Label", field->gameObject())->AddComponent<text::TextMeshUI>());
    env.Global().Set("dropdown", dropdown);
    env.Global().Set("field", field);

    // Dropdown values count from 0 while Lua lists count from 1, so value 2 and options[3] are
    // both "blue". The listener is added before the options, so the single entry expected in
    // picked also shows that AddOptions reports no change. The character limit is set before the
    // keyboard text, which is one character too long for it.
    Run(R"(
        picked = {}
        dropdown.onValueChanged:Add(function(v) picked[#picked + 1] = v end)
        dropdown:AddOptions({"red", "green"})
        dropdown:AddOptions({engine.ui.Dropdown.OptionData("blue")})
        dropdown.value = 2
        dropdown.value = 9
        count = #dropdown.options
        third = dropdown.options[3].text
        caption = dropdown.captionText.text

        edits = {}
        field.characterLimit = 3
        field.onValueChanged:Add(function(t) edits[#edits + 1] = t end)
        field.onSelect:Add(function(t) selected = t end)
        field:ActivateInputField()
        engine.ui.SoftKeyboard.current.text = "abcd"

        local label = field.textComponent
        label.vertexGradient = engine.text.VertexGradient(engine.Color(1, 0, 0, 1), engine.Color(0, 1, 0, 1),
                                                          engine.Color(0, 0, 1, 1), engine.Color(1, 1, 1, 1))
        label.useVertexGradient = true
        topRight = label.vertexGradient.topRight.g)");
    EXPECT_EQ(Global<int>("count"), 3);
    EXPECT_EQ(Global<std::string>("third"), "blue");
    EXPECT_EQ(Global<std::string>("caption"), "blue");
    EXPECT_EQ(dropdown->value(), 2);
    Run("n = #picked; last = picked[#picked]");
    EXPECT_EQ(Global<int>("n"), 1) << "9 rests on the last option, which is already chosen";
    EXPECT_EQ(Global<int>("last"), 2);

    EXPECT_TRUE(field->isFocused());
    // A frame passes so the field can take up the keyboard's text. "abcd" is cut to "abc" by the
    // limit of 3, and the cut text goes back to the keyboard, so the two agree.
    Step();
    EXPECT_EQ(field->text(), "abc");
    Run("edit = edits[1]; keyboardText = engine.ui.SoftKeyboard.current.text");
    EXPECT_EQ(Global<std::string>("edit"), "abc");
    EXPECT_EQ(Global<std::string>("keyboardText"), "abc");
    EXPECT_TRUE(field->textComponent()->useVertexGradient());
    // Green is 1 in the second and fourth colours and 0 in the first and third, so mistaking
    // topRight for either of those would give 0 here.
    EXPECT_FLOAT_EQ(Global<float>("topRight"), 1);

    // Closing the keyboard as done ends the edit; the field is checked for lost focus after the
    // next frame.
    Run("engine.ui.SoftKeyboard.current.status = engine.ui.SoftKeyboard.Status.Done");
    Step();
    EXPECT_FALSE(field->isFocused());
    // pcall returns false when the function raised an error, so a false bad means the assignment
    // was rejected.
    Run("bad = pcall(function() dropdown.value = 'x' end)");
    EXPECT_FALSE(Global<bool>("bad")) << "a wrong argument is a Lua error, not a crash";
}

}  // namespace
}  // namespace ui_test
