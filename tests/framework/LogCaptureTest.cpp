/*
 * Floods a scoped log capture from four threads, then checks that no line was lost and that
 * closing the scope puts the earlier log handler back.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "support/LogCapture.h"

namespace testing_support {
namespace {

TEST(LogCaptureTest, CollectsLinesFromSeveralThreadsAndRestoresTheHandler) {
    auto previous = engine::Debug::GetLogHandler();
    {
        LogCapture capture;
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([t] {
                for (int i = 0; i < 100; ++i) engine::Debug::LogWarning("thread " + std::to_string(t));
            });
        for (auto& thread : threads) thread.join();
        // 4 threads times 100 warnings. The joins come first, since lines could otherwise still be
        // arriving.
        EXPECT_EQ(capture.Texts(engine::LogType::Warning).size(), 400u);
        EXPECT_TRUE(capture.Contains(engine::LogType::Warning, "thread 3"));
    }
    EXPECT_EQ(engine::Debug::GetLogHandler(), previous);
}

}  // namespace
}  // namespace testing_support
