/*
 * Checks that event calls stored in a JSON template reach component methods once the template is
 * instantiated. The fixture registers component types and named methods, Build parses and
 * instantiates the JSON, and the tests then fire widget events. Handlers writes down what it
 * receives, so the order and arguments of the calls can be compared with a plain list of strings.
 */
#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/content/ComponentTypes.h"
#include "engine/content/GameObjectTemplate.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiComponentTypes.h"
#include "engine/ui/Widgets.h"

namespace ui_test {
namespace {

// Its methods cover three shapes of stored call: one with no value, one taking the event's own
// bool, and one taking a string kept in the template.
class Handlers final : public Behaviour {
public:
    const char* GetTypeName() const override { return "test.Handlers"; }
    std::vector<std::string> seen;
    void OnClicked() { seen.push_back("clicked"); }
    void OnToggled(bool on) { seen.push_back(on ? "on" : "off"); }
    void Dispatch(std::string name) { seen.push_back("dispatch " + name); }
};

class WidgetEventTemplateTest : public UIFixture {
protected:
    // Templates refer to types and methods by name, so these registrations must come before Build.
    // OnMissing is deliberately not among them.
    WidgetEventTemplateTest() {
        RegisterUiComponentTypes();
        content::ComponentTypes::Register<Handlers>("test.Handlers");
        PersistentMethods::Register<Handlers>("OnClicked", &Handlers::OnClicked);
        PersistentMethods::Register<Handlers>("OnToggled", &Handlers::OnToggled);
        PersistentMethods::Register<Handlers>("Dispatch", &Handlers::Dispatch);
    }
    // A parse failure is recorded without stopping the test and yields null, so callers assert on
    // the result before using it.
    GameObject* Build(const char* json) {
        std::string error;
        auto source = content::GameObjectTemplate::Parse(json, "Dialog", error);
        EXPECT_TRUE(source) << error;
        return source ? content::Instantiate(*source) : nullptr;
    }
};

TEST_F(WidgetEventTemplateTest, ButtonAndToggleEventsBoundInATemplate) {
    // The root's Handlers carries "$id" 4, and the children's "$ref" 4 targets point back to it.
    // The toggle's second call names an unregistered method; it is skipped while the call before
    // it still works.
    GameObject* root = Build(R"({"name": "Dialog", "components": [{"$type": "test.Handlers", "$id": 4}],
      "children": [
        {"name": "Ok", "components": [{"$type": "engine.ui.RectTransform"},
          {"$type": "engine.ui.Button", "m_OnClick": {"m_PersistentCalls": [
            {"m_Target": {"$ref": 4}, "m_MethodName": "OnClicked"},
            {"m_Target": {"$ref": 4}, "m_MethodName": "Dispatch", "m_Arguments": {"m_StringArgument": "ON_OK"}}]}}]},
        {"name": "Sound", "components": [{"$type": "engine.ui.RectTransform"},
          {"$type": "engine.ui.Toggle", "m_OnValueChanged": {"m_PersistentCalls": [
            {"m_Target": {"$ref": 4}, "m_MethodName": "OnToggled"},
            {"m_Target": {"$ref": 4}, "m_MethodName": "OnMissing"}]}}]}]})");
    ASSERT_TRUE(root);
    auto* handlers = root->GetComponent<Handlers>();
    GameObject* ok = root->transform()->GetChild(0)->gameObject();
    auto* toggle = root->transform()->GetChild(1)->gameObject()->GetComponent<Toggle>();
    ASSERT_TRUE(handlers && toggle);

    int listener = 0;
    // By the time this listener runs, seen already holds "clicked" and "dispatch ON_OK", which
    // makes the expected size 2.
    ok->GetComponent<Button>()->onClick().Add([&] {
        ++listener;
        EXPECT_EQ(handlers->seen.size(), 2u) << "stored calls run first";
    });
    PointerEventData click(nullptr);
    ExecuteEvents::Execute<IPointerClickHandler>(ok, click);
    // Only a change is reported, so the toggle must start off for these two lines to give "on" and
    // then "off".
    toggle->set_isOn(true);
    toggle->set_isOn(false);
    EXPECT_EQ(handlers->seen, (std::vector<std::string>{"clicked", "dispatch ON_OK", "on", "off"}));
    EXPECT_EQ(listener, 1);
    // The toggle changed twice but the message is logged once, so the skip is not reported again
    // each time the event fires.
    EXPECT_EQ(m_Player.log().Count("Template Dialog: stored event call OnMissing skipped"), 1u);
}

TEST_F(WidgetEventTemplateTest, ScrollAndSliderEventsReadTheirStoredCalls) {
    GameObject* root = Build(R"({"name": "Dialog", "components": [{"$type": "test.Handlers", "$id": 4}],
      "children": [
        {"name": "Slider", "components": [{"$type": "engine.ui.RectTransform"},
          {"$type": "engine.ui.Slider", "m_OnValueChanged": {"m_PersistentCalls": [{"m_Target": {"$ref": 4}, "m_MethodName": "OnClicked"}]}}]},
        {"name": "Scroll", "components": [{"$type": "engine.ui.RectTransform"},
          {"$type": "engine.ui.ScrollRect", "m_OnValueChanged": {"m_PersistentCalls": [{"m_Target": {"$ref": 4}, "m_MethodName": "OnClicked"}]}}]}]})");
    ASSERT_TRUE(root);
    auto* slider = root->transform()->GetChild(0)->gameObject()->GetComponent<Slider>();
    auto* scroll = root->transform()->GetChild(1)->gameObject()->GetComponent<ScrollRect>();
    ASSERT_TRUE(slider && scroll);
    EXPECT_EQ(slider->onValueChanged().GetPersistentEventCount(), 1u);
    EXPECT_EQ(scroll->onValueChanged().GetPersistentEventCount(), 1u);
    // The float event calls OnClicked, which takes nothing. The scroll view's call is only counted
    // and never fired, so seen ends with a single entry.
    slider->set_value(0.5f);
    EXPECT_EQ(root->GetComponent<Handlers>()->seen, (std::vector<std::string>{"clicked"})) << "a method without values binds any event";
}

}  // namespace
}  // namespace ui_test
