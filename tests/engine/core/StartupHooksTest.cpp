/*
 * Checks that startup hooks run in registration order, once per application run, and that one that
 * throws does not hold back the next. Reset begins a new run but keeps the registered hooks.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/StartupHooks.h"
#include "support/LogCapture.h"

namespace {

using engine::StartupHooks;

TEST(StartupHooks, RunOnceInOrderEachGuarded) {
    testing_support::LogCapture log;
    StartupHooks::Reset();
    static std::vector<std::string> ran;  // the hooks stay registered after the test
    // Being static, the list would otherwise carry entries over when the test is repeated in one
    // process.
    ran.clear();
    StartupHooks::AfterFirstSceneLoad("test.first", [&] { ran.push_back("first"); });
    StartupHooks::AfterFirstSceneLoad("test.broken", [] { throw std::runtime_error("hook broke"); });
    StartupHooks::AfterFirstSceneLoad("test.second", [&] { ran.push_back("second"); });
    StartupHooks::AfterFirstSceneLoad("test.first", [&] { ran.push_back("first again"); });
    StartupHooks::RunAfterFirstSceneLoad();
    StartupHooks::RunAfterFirstSceneLoad();
    // The second hook named "test.first" is missing: a name already taken does not add another
    // hook.
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(StartupHooks::ranAfterFirstSceneLoad());
    EXPECT_TRUE(log.Contains("hook broke"));
    EXPECT_TRUE(log.Contains("test.broken"));
    // A new run of the application runs them again.
    StartupHooks::Reset();
    ran.clear();
    StartupHooks::AfterFirstSceneLoad("test.broken", [] {});
    StartupHooks::RunAfterFirstSceneLoad();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

}  // namespace
