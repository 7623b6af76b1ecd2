/*
 * Exposes C++ events to Lua and checks both directions: Lua adds and removes listeners, C++
 * invokes the event, and the Lua globals written by the listeners show what ran. The fixture and
 * Lua hold the same Slider, so an Invoke on the C++ side reaches listeners that a chunk added.
 */
#include <memory>

#include "LuaFixture.h"
#include "engine/core/PersistentEvent.h"
#include "support/LogCapture.h"

namespace CV {

struct Slider {
    engine::PersistentEvent<float>& onValueChanged() { return m_OnValueChanged; }
    engine::PersistentEvent<> m_OnClick;

private:
    engine::PersistentEvent<float> m_OnValueChanged;
};

}  // namespace CV

namespace engine::lua::testing {
namespace {

class PersistentEventLuaTest : public LuaFixture {
protected:
    PersistentEventLuaTest() {
        // One event is bound through an accessor method and the other through a data member, so
        // both forms of Event are exercised.
        env.Class<CV::Slider>("CV.Slider")
            .Event("onValueChanged", &CV::Slider::onValueChanged)
            .Event("onClick", &CV::Slider::m_OnClick);
        // The default member initializer has run before this body, so the pointer already holds an
        // object.
        env.Global().Set("slider", slider);
    }
    std::shared_ptr<CV::Slider> slider = std::make_shared<CV::Slider>();
};

TEST_F(PersistentEventLuaTest, LuaListenersAddedAndRemovedByFunction) {
    Run(R"(
        seen = {}
        onValue = function(v) seen[#seen + 1] = v end
        slider.onValueChanged:Add(onValue)
        slider.onClick:Add(function() seen[#seen + 1] = 'click' end)
    )");
    slider->onValueChanged().Invoke(0.5f);
    slider->m_OnClick.Invoke();
    EXPECT_TRUE(Eval<bool>("slider.onValueChanged:Remove(onValue)"));
    // Removing the same function twice gives false the second time, because no listener matches
    // any more.
    EXPECT_FALSE(Eval<bool>("slider.onValueChanged:Remove(onValue)"));
    slider->onValueChanged().Invoke(1.0f);
    // The entries are 0.5 and 'click'; the Invoke with 1.0 came after the removal and adds
    // nothing.
    EXPECT_EQ(Eval<int>("#seen"), 2);
    EXPECT_EQ(Eval<double>("seen[1]"), 0.5);
    EXPECT_EQ(Eval<std::string>("seen[2]"), "click");
    EXPECT_EQ(slider->onValueChanged().listenerCount(), 0u);
}

TEST_F(PersistentEventLuaTest, AFailingLuaListenerIsLoggedAndTheNextRuns) {
    testing_support::LogCapture log;
    Run(R"(
        after = 0
        slider.onClick:Add(function() error('listener broke') end)
        slider.onClick:Add(function() after = after + 1 end)
    )");
    slider->m_OnClick.Invoke();
    EXPECT_EQ(Eval<int>("after"), 1);
    EXPECT_TRUE(log.Contains("listener broke"));
}

}  // namespace
}  // namespace engine::lua::testing
