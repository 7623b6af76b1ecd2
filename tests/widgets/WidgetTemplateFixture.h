#pragma once
// A UI fixture whose tests build object trees from template text with the widgets registered.
#include <string>

#include "engine/content/ComponentTypes.h"
#include "engine/content/GameObjectTemplate.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UITestSupport.h"
#include "engine/ui/UiComponentTypes.h"
#include "widgets/WidgetTypes.h"

namespace widgets_test {

class WidgetTemplateFixture : public ui_test::UIFixture {
protected:
    static void SetUpTestSuite() {
        engine::ui::RegisterUiComponentTypes();
        engine::render::RegisterRenderTypes();
        CV::Widgets::RegisterWidgetTypes();
    }
    engine::GameObject* Build(const char* json) {
        std::string error;
        auto source = engine::content::GameObjectTemplate::Parse(json, "Panel", error);
        EXPECT_TRUE(source) << error;
        return source ? engine::content::Instantiate(*source) : nullptr;
    }
};

}  // namespace widgets_test
