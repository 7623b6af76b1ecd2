// The loading panel's face to the scripts: CV.LoginTool.
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "startup/loading/LoginPanelTypes.h"
#include "startup/loading/LoginTool.h"

namespace CV {

namespace {

// The quoted names are what scripts call, so changing one breaks scripts, while renaming the C++
// method behind it does not. FormatPreloadUrl is left out, so scripts get only the finished
// address.
void BindLoginTool(engine::lua::Env& env) {
    env.Class<LoginTool>("CV.LoginTool")
        .Function("ShowLoginPanel",
                  [](const std::string& userId, const std::string& resVersion) { LoginTool::ShowLoginPanel(userId, resVersion); })
        .Function("CloseLoginPanel", [] { LoginTool::CloseLoginPanel(); })
        .Function("UpdateLoginTips", [](const std::string& text) { LoginTool::UpdateLoginTips(text); })
        .Function("UpdateLoginGameTips", [](const std::string& text) { LoginTool::UpdateLoginGameTips(text); })
        .Function("UpdateLoginProgress", [](float progress) { LoginTool::UpdateLoginProgress(progress); })
        .Function("GetPreloadUrlString", [] { return LoginTool::GetPreloadUrlString(); });
}

}  // namespace

// Only hands over the function's address; the binding itself runs later, when BindLoginTool is
// called with an environment.
void RegisterLoginToolLua() { engine::lua::Binders::Add(&BindLoginTool); }

}  // namespace CV
