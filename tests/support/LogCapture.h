#pragma once
// Captures what reaches the platform logger while it lives, then restores the handler.
#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Debug.h"

namespace testing_support {

class LogCapture {
public:
    struct Line {
        engine::LogType type;
        std::string text;
    };

    LogCapture() : m_Sink(std::make_shared<Sink>()), m_Previous(engine::Debug::GetLogHandler()) {
        engine::Debug::SetLogHandler(m_Sink);
    }
    ~LogCapture() { engine::Debug::SetLogHandler(m_Previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines() const {
        std::lock_guard lock(m_Sink->mutex);
        return m_Sink->lines;
    }
    bool Contains(const std::string& part) const {
        auto all = lines();
        return std::any_of(all.begin(), all.end(), [&](const Line& l) { return l.text.find(part) != std::string::npos; });
    }
    std::size_t Count(const std::string& part) const {
        auto all = lines();
        return static_cast<std::size_t>(
            std::count_if(all.begin(), all.end(), [&](const Line& l) { return l.text.find(part) != std::string::npos; }));
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (auto& l : lines()) out.push_back(l.text);
        return out;
    }
    std::vector<std::string> Texts(engine::LogType type) const {
        std::vector<std::string> out;
        for (auto& l : lines())
            if (l.type == type) out.push_back(l.text);
        return out;
    }
    // A whole line of that type.
    bool Contains(engine::LogType type, const std::string& text) const {
        auto all = lines();
        return std::any_of(all.begin(), all.end(), [&](const Line& l) { return l.type == type && l.text == text; });
    }
    void Clear() {
        std::lock_guard lock(m_Sink->mutex);
        m_Sink->lines.clear();
    }

private:
    struct Sink : engine::ILogHandler {
        std::mutex mutex;
        std::vector<Line> lines;
        void LogMessage(engine::LogType type, std::string_view message) override {
            std::lock_guard lock(mutex);
            lines.push_back({type, std::string(message)});
        }
    };
    std::shared_ptr<Sink> m_Sink;
    std::shared_ptr<engine::ILogHandler> m_Previous;
};

}  // namespace testing_support
