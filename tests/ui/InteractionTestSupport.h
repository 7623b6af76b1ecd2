#pragma once
// The fixture of the follow, drag and guide tests: the view stack's types with the binding
// layer, animation and the interaction components, both as types and as script faces.
#include "UiTestSupport.h"
#include "engine/anim/AnimTypes.h"
#include "luabind/BindingTypes.h"
#include "ui/InteractionTypes.h"

namespace ui_testing {

class InteractionFixture : public UiFixture {
protected:
    static void SetUpTestSuite() {
        UiFixture::SetUpTestSuite();
        CV::Lua::RegisterBindingTypes();
        CV::Lua::RegisterBindingLua();
        engine::anim::RegisterAnimLua();
        RegisterInteractionTypes();
        RegisterInteractionLua();
    }
};

}  // namespace ui_testing
