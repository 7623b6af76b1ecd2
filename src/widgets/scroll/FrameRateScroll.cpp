/*
 * Two drag handlers share one scheme: a drag raises the application's frame rate, and LateUpdate
 * lowers it once the drag has ended and the scroll velocity is practically zero. During the drag
 * each turn of direction restarts a time and position sample, from which the release velocity is
 * computed. ScrollRectEx is itself the scroll view, while ScrollDragEx drives a separate one. The
 * target frame rate is application-wide, so the last component to set it decides.
 */
#include "widgets/scroll/FrameRateScroll.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "engine/assets/PlayerPrefs.h"
#include "engine/assets/Serialized.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "widgets/scroll/ScrollRead.h"

namespace CV {

using engine::Time;
using engine::Vector2;
using engine::serialized::Read;

namespace {

// Compares the squared length, so the limit is a speed of 0.00001 units per second.
bool IsZero(const Vector2& v) { return v.sqrMagnitude() < 1e-10f; }

// A false isResetFrame means a drop is still owed; LateUpdate waits for that flag, and Drop sets
// it again.
void Boost(bool& isResetFrame, int rate) {
    isResetFrame = false;
    engine::Application::set_targetFrameRate(rate);
    engine::Debug::Log("SetHighFrameRate:设置帧率：60");
}

void Drop(bool& isResetFrame, int rate) {
    isResetFrame = true;
    engine::Application::set_targetFrameRate(rate);
    engine::Debug::Log("ResetFrameRate:设置帧率：帧率重置");
}

// The buffer fits the longest finite floats: 45 characters each with sign, 39 digits, point and 4
// decimals, plus 4 for brackets and separator and the terminator, 95 in all.
std::string Fixed4(const Vector2& v) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%.4f, %.4f)", v.x, v.y);
    return buffer;
}

std::string Fixed4(float f) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.4f", f);
    return buffer;
}

}  // namespace

bool ParseBoolText(std::string_view text) {
    // The cast matters because isspace is undefined for negative char values, which bytes of UTF-8
    // text can be.
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    // Checking the length first keeps the loop inside both strings. " TRUE " is trimmed to four
    // characters and passes; "1" and "yes" stop here.
    if (text.size() != 4) return false;
    for (std::size_t i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != "true"[i]) return false;
    return true;
}

bool IsFrameRateUnlocked() { return ParseBoolText(engine::PlayerPrefs::GetString("UnlockFPS", "false")); }

// ---- ScrollRectEx

int ScrollRectEx::lowFrameRate() const { return IsFrameRateUnlocked() ? highFrameRate() : m_lowFrameRate; }

void ScrollRectEx::SetLastInfo(Vector2 pos) {
    m_lastTime = Time::time();
    m_lastPos = pos;
}

void ScrollRectEx::SetHighFrameRate() { Boost(m_isResetFrame, m_highFrameRate); }
// The low rate is worked out at the moment of the drop, so a changed preference counts from the
// next one. With "UnlockFPS" true the drop sets the high rate, and only the flag changes.
void ScrollRectEx::ResetFrameRate() { Drop(m_isResetFrame, lowFrameRate()); }

void ScrollRectEx::OnBeginDrag(engine::ui::PointerEventData& eventData) {
    m_isDragging = true;
    // Gives the release a starting sample even if no turn is detected during the drag.
    SetLastInfo(eventData.position);
    SetHighFrameRate();
    ScrollRect::OnBeginDrag(eventData);
}

void ScrollRectEx::OnDrag(engine::ui::PointerEventData& eventData) {
    ScrollRect::OnDrag(eventData);
    CheckDirection(eventData);
}

// A zero delta on an axis leaves its remembered direction alone, so a pause is not a turn.
// Starting from None, the first movement on a watched axis counts as one.
void ScrollRectEx::CheckDirection(const engine::ui::PointerEventData& eventData) {
    const Vector2 d = eventData.delta;
    bool changed = false;
    if (horizontal()) {
        if (d.y > 0 && m_lastHorizontalForward != HorizontalForward::Up) {
            m_lastHorizontalForward = HorizontalForward::Up;
            engine::Debug::Log("ScrollRectEx 竖直方向改变 UP");
            changed = true;
        }
        if (d.y < 0 && m_lastHorizontalForward != HorizontalForward::Down) {
            m_lastHorizontalForward = HorizontalForward::Down;
            engine::Debug::Log("ScrollRectEx 竖直方向改变 Down");
            changed = true;
        }
    }
    if (vertical()) {
        if (d.x > 0 && m_lastVerticalForward != VerticalForward::Right) {
            m_lastVerticalForward = VerticalForward::Right;
            engine::Debug::Log("ScrollRectEx 水平方向改变 Right");
            changed = true;
        }
        if (d.x < 0 && m_lastVerticalForward != VerticalForward::Left) {
            m_lastVerticalForward = VerticalForward::Left;
            engine::Debug::Log("ScrollRectEx 水平方向改变 Left");
            changed = true;
        }
    }
    // Both axes may turn in the same event; the sample is restarted once for both.
    if (changed) SetLastInfo(eventData.position);
}

void ScrollRectEx::OnEndDrag(engine::ui::PointerEventData& eventData) {
    ScrollRect::OnEndDrag(eventData);
    m_lastHorizontalForward = HorizontalForward::None;
    m_lastVerticalForward = VerticalForward::None;
    const float t = Time::time() - m_lastTime;
    // Twice the average speed since the last turn, scaled by m_accRate: 100 units in 0.2 seconds
    // at rate 1 give 1000 units per second. With no time elapsed, the velocity left by the base
    // class stands. Setting it after the base handler keeps that handler from replacing it.
    if (t > 0) set_velocity((eventData.position - m_lastPos) * 2.0f * m_accRate / t);
    m_isDragging = false;
}

void ScrollRectEx::LateUpdate() {
    ScrollRect::LateUpdate();
    // The base class runs first, so the velocity tested is the one it leaves for this frame. The
    // flag limits this to one drop per raise instead of one every frame.
    if (!m_isDragging && !m_isResetFrame && IsZero(velocity())) ResetFrameRate();
}

void ScrollRectEx::OnDisable() {
    // Drops at once rather than waiting for the glide to end.
    ResetFrameRate();
    ScrollRect::OnDisable();
}

void ScrollRectEx::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    Widgets::ReadScrollRectFields(*this, data, resolver);
    Read(data, "isDynamicFrame", isDynamicFrame);
    Read(data, "m_accRate", m_accRate);
    Read(data, "m_highFrameRate", m_highFrameRate);
    Read(data, "m_lowFrameRate", m_lowFrameRate);
}

// ---- ScrollDragEx

int ScrollDragEx::lowFrameRate() const { return IsFrameRateUnlocked() ? highFrameRate() : m_lowFrameRate; }

void ScrollDragEx::SetHighFrameRate() { Boost(m_isResetFrame, m_highFrameRate); }
void ScrollDragEx::ResetFrameRate() { Drop(m_isResetFrame, lowFrameRate()); }

// A view already set, for instance by the template, is kept; otherwise the nearest one found from
// this object upwards is used. Start and OnEnable both call this, so an unsuccessful search gets
// another chance.
void ScrollDragEx::FindScrollView() {
    if (!m_scrollView) m_scrollView = engine::ObjRef<engine::ui::ScrollRect>(GetComponentInParent<engine::ui::ScrollRect>());
}

// Only vertical movement counts here. Deltas of 5, 3 and -2 after None restart the sample at 5 and
// at -2, but not at 3.
void ScrollDragEx::CheckDirection(const engine::ui::PointerEventData& eventData) {
    const Vector2 d = eventData.delta;
    bool changed = false;
    if (d.y > 0 && m_lastForward != Forward::Up) {
        m_lastForward = Forward::Up;
        engine::Debug::Log("ScrollDragEx 方向改变 UP");
        changed = true;
    }
    if (d.y < 0 && m_lastForward != Forward::Down) {
        m_lastForward = Forward::Down;
        engine::Debug::Log("ScrollDragEx 方向改变 Down");
        changed = true;
    }
    if (changed) {
        m_lastTime = Time::time();
        m_lastPos = engine::Vector3(eventData.position.x, eventData.position.y, 0);
    }
}

void ScrollDragEx::OnBeginDrag(engine::ui::PointerEventData& eventData) {
    CheckDirection(eventData);
    m_isDragging = true;
    SetHighFrameRate();
}

void ScrollDragEx::OnDrag(engine::ui::PointerEventData& eventData) { CheckDirection(eventData); }

void ScrollDragEx::OnEndDrag(engine::ui::PointerEventData& eventData) {
    // Makes the first vertical movement of the next drag count as a turn again.
    m_lastForward = Forward::None;
    const float t = Time::time() - m_lastTime;
    const Vector2 last(m_lastPos.x, m_lastPos.y);
    const Vector2 v = (eventData.position - last) * 2.0f / t * m_accRate;
    if (t > 0)
        if (engine::ui::ScrollRect* view = m_scrollView.Get()) view->set_velocity(v);
    engine::Debug::Log("OnEndDrag:lastPos:" + m_lastPos.ToString() + ",currPos:" + eventData.position.ToString() + ",v:" + Fixed4(v) +
                       ",t:" + Fixed4(t));
    m_isDragging = false;
}

void ScrollDragEx::LateUpdate() {
    engine::ui::ScrollRect* view = m_scrollView.Get();
    // The glide is the view's, so its velocity decides when the list has come to rest.
    if (!m_isDragging && !m_isResetFrame && view && IsZero(view->velocity())) ResetFrameRate();
}

void ScrollDragEx::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    engine::content::ReadEnabled(*this, data);
    resolver.Read(data, "m_scrollView", m_scrollView);
    Read(data, "m_highFrameRate", m_highFrameRate);
    Read(data, "m_lowFrameRate", m_lowFrameRate);
    Read(data, "m_accRate", m_accRate);
}

}  // namespace CV
