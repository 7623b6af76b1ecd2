/*
 * Gives the web request tests their common ground: a fixture with a local server and a scratch
 * directory, file helpers, and a way to wait for results that arrive through the main-thread
 * queue. Completions are delivered only when that queue is drained, so a test that merely slept
 * would never see one.
 */
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include "TestServer.h"
#include "engine/core/MainThread.h"
#include "engine/web/WebRequest.h"

namespace engine::web::testing {

// Steps the main-thread queue until the condition holds; the transfer itself runs on the
// worker, so between steps the test only yields the processor.
inline bool DrainUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(15)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        MainThread::Drain();
        // Tested before the deadline, so a condition met by the last drain still counts.
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class WebTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Callbacks are checked against this thread, so it is marked before a test sends anything.
        MainThread::MarkCurrent();
        // The process id and test name keep test processes that run at the same time apart.
        m_Dir = std::filesystem::temp_directory_path() /
                ("cv_web_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
    }
    void TearDown() override {
        server.ReleaseStalls();
        MainThread::Drain();
        std::filesystem::remove_all(m_Dir);
    }

    // Sends and steps the main thread until the completion arrived.
    std::shared_ptr<WebRequest> Run(std::shared_ptr<WebRequest> request) {
        auto op = request->SendWebRequest();
        // On a timeout this records a failure but still returns the request, so the caller's
        // checks run as well.
        EXPECT_TRUE(DrainUntil([&] { return op->isDone(); })) << request->url;
        return request;
    }

    const std::filesystem::path& dir() const { return m_Dir; }

    TestServer server;

private:
    std::filesystem::path m_Dir;
};

}  // namespace engine::web::testing
