/*
 * Holds the one open keyboard in a shared pointer, so callers keeping an older one can still read
 * its text and status.
 */
#include "engine/ui/SoftKeyboard.h"

namespace engine::ui {

namespace {
std::shared_ptr<SoftKeyboard>& Current() {
    static std::shared_ptr<SoftKeyboard> s_Current;
    return s_Current;
}
}  // namespace

std::shared_ptr<SoftKeyboard> SoftKeyboard::Open(const std::string& text) {
    // A keyboard already Done or Canceled keeps that result.
    if (auto& previous = Current(); previous && previous->m_Status == Status::Visible) previous->m_Status = Status::LostFocus;
    Current() = std::make_shared<SoftKeyboard>(text);
    return Current();
}

std::shared_ptr<SoftKeyboard> SoftKeyboard::current() { return Current(); }

void SoftKeyboard::CloseCurrent() { Current().reset(); }

bool SoftKeyboard::active() const { return Current().get() == this; }

void SoftKeyboard::set_active(bool v) {
    // A replaced keyboard must not close its successor.
    if (!v && active()) Current().reset();
}

}  // namespace engine::ui
