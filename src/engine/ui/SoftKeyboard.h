#pragma once
// The device's on-screen keyboard as the engine sees it: a text and a status. Opening one
// takes the focus from the keyboard opened before (its status becomes LostFocus). The host
// (or a test) types by setting the open keyboard's text and ends the editing by setting its
// status; an input field reads both once per frame. Main thread only.
#include <memory>
#include <string>

namespace engine::ui {

class SoftKeyboard {
public:
    enum class Status { Visible = 0, Done = 1, Canceled = 2, LostFocus = 3 };

    static std::shared_ptr<SoftKeyboard> Open(const std::string& text);
    // The keyboard that is open now, or null.
    static std::shared_ptr<SoftKeyboard> current();
    static bool visible() { return current() != nullptr; }
    // Closes the open keyboard, if any (host teardown, tests).
    static void CloseCurrent();

    const std::string& text() const { return m_Text; }
    void set_text(std::string text) { m_Text = std::move(text); }
    Status status() const { return m_Status; }
    void set_status(Status s) { m_Status = s; }
    // False once closed or replaced by another keyboard.
    bool active() const;
    // Closing keeps the status; a closed keyboard cannot be opened again.
    void set_active(bool v);

    explicit SoftKeyboard(std::string text) : m_Text(std::move(text)) {}

private:
    std::string m_Text;
    Status m_Status = Status::Visible;
};

}  // namespace engine::ui
