#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/content/Operations.h"
#include "support/TestPlayer.h"

namespace {

using namespace engine::content;

class ContentHandleTest : public ::testing::Test {
protected:
    ContentHandleTest() { Content::Shutdown(); }
    ~ContentHandleTest() override { Content::Shutdown(); }
    testing_support::TestPlayer m_Player;
};

TEST_F(ContentHandleTest, CompletedIsNeverDeliveredInsideTheSubscribingCall) {
    auto& rm = Content::GetResourceManager();
    auto done = rm.CreateCompletedOperation(std::any(std::int64_t{42}), true).Convert<std::int64_t>();
    ASSERT_TRUE(done.IsDone());
    int calls = 0;
    done.Completed([&](AsyncOperationHandle<std::int64_t> h) {
        ++calls;
        EXPECT_EQ(h.Result(), 42);
    });
    EXPECT_EQ(calls, 0);
    m_Player.Step();
    EXPECT_EQ(calls, 1);

    // A pending operation delivers when it completes, later in the frame loop.
    std::shared_ptr<LambdaOperation> pending;
    auto later = rm.StartOperation(std::make_shared<LambdaOperation>([](LambdaOperation&) {}));
    int laterCalls = 0;
    later.Completed([&](AsyncOperationHandle<>) { ++laterCalls; });
    EXPECT_EQ(laterCalls, 0);
    later.InternalOp()->Complete(std::any{}, true, nullptr);
    EXPECT_EQ(laterCalls, 1);
    done.Release();
    later.Release();
}

TEST_F(ContentHandleTest, StaleHandlesAreHarmless) {
    auto& rm = Content::GetResourceManager();
    auto h = rm.CreateCompletedOperation(std::any(std::string("x")), true).Convert<std::string>();
    auto copy = h;
    h.Acquire();
    EXPECT_EQ(h.ReferenceCount(), 2);
    h.Release();
    EXPECT_TRUE(copy.IsValid());
    h.Release();
    EXPECT_FALSE(copy.IsValid());
    EXPECT_FALSE(copy.IsDone());
    EXPECT_EQ(copy.Status(), AsyncOperationStatus::None);
    EXPECT_EQ(copy.Result(), "");
    int calls = 0;
    copy.Completed([&](AsyncOperationHandle<std::string>) { ++calls; });
    copy.Release();
    copy.Acquire();
    m_Player.Step();
    EXPECT_EQ(calls, 0);
}

TEST_F(ContentHandleTest, WaitForCompletionHasADeadline) {
    auto& rm = Content::GetResourceManager();
    auto never = rm.StartOperation(std::make_shared<LambdaOperation>([](LambdaOperation&) {}, "NeverOperation"));
    EXPECT_FALSE(never.WaitForCompletion(0.05));
    EXPECT_TRUE(m_Player.log().Contains("NeverOperation did not complete within"));
    EXPECT_FALSE(never.IsDone());
    never.Release();
}

TEST_F(ContentHandleTest, GroupsAndChainsCarryFailures) {
    auto& rm = Content::GetResourceManager();
    auto ok = rm.CreateCompletedOperation(std::any(1), true);
    auto bad = rm.CreateFailedOperation(std::any{}, "broken");
    auto strict = rm.CreateGroupOperation({ok, bad}, false);
    EXPECT_EQ(strict.Status(), AsyncOperationStatus::Failed);
    bool nextRan = false;
    auto chain = rm.CreateChainOperation(strict, [&](const AsyncOperationHandle<>&) {
        nextRan = true;
        return rm.CreateCompletedOperation(std::any{}, true);
    });
    EXPECT_EQ(chain.Status(), AsyncOperationStatus::Failed);
    EXPECT_FALSE(nextRan);
    chain.Release();
    EXPECT_FALSE(ok.IsValid());
    EXPECT_FALSE(bad.IsValid());
}

}  // namespace
