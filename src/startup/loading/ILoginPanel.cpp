/*
 * Routes static calls to whichever panel the provider returns, or to the headless panel while no
 * provider is set.
 */
#include "startup/loading/ILoginPanel.h"

#include "startup/loading/HeadlessLoginPanel.h"

namespace CV {

namespace {
ILoginPanel::Provider& CurrentProvider() {
    static ILoginPanel::Provider s_Provider;
    return s_Provider;
}
}  // namespace

ILoginPanel* ILoginPanel::Instance() {
    auto& provider = CurrentProvider();
    // A provider that returns null is not replaced by the headless panel, so callers must check
    // the result.
    return provider ? provider() : &HeadlessLoginPanel::Default();
}

void ILoginPanel::SetProvider(Provider provider) { CurrentProvider() = std::move(provider); }

void ILoginPanel::ShowTips(const std::string& text) {
    if (ILoginPanel* panel = Instance()) panel->UpdateTips(text);
}

void ILoginPanel::ShowProgress(float progress) {
    if (ILoginPanel* panel = Instance()) panel->UpdateProgress(progress);
}

}  // namespace CV
