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
    return provider ? provider() : &HeadlessLoginPanel::Default();
}

void ILoginPanel::SetProvider(Provider provider) { CurrentProvider() = std::move(provider); }

}  // namespace CV
