/*
 * Checks the life of operation handles from the shared resource manager: when completion callbacks
 * run, what a handle answers once its last reference is gone, how a timed wait ends, and how
 * failure travels through groups and chains. The last test plants files in the bundle cache folder
 * and checks which ones survive content start-up. Deferred callbacks arrive when the test player
 * is stepped.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/content/BundleCache.h"

#include "engine/content/Content.h"
#include "engine/content/Operations.h"
#include "engine/content/RuntimeSettings.h"
#include "support/TestPlayer.h"

namespace {

using namespace engine::content;

class ContentHandleTest : public ::testing::Test {
protected:
    // m_Player is built before this body runs and destroyed after the destructor's body, so both
    // shutdowns happen with a player in place. They keep one test's static content state from
    // reaching the next.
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
    // The operation was done before the subscription, yet its callback waits for the next Step.
    EXPECT_EQ(calls, 0);
    m_Player.Step();
    EXPECT_EQ(calls, 1);

    // A pending operation delivers when it completes, later in the frame loop.
    std::shared_ptr<LambdaOperation> pending;
    // The body does nothing, so the operation stays pending until Complete is called by hand,
    // which runs the callback at once without a Step.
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
    // Copying a handle takes no reference: h, its copy and one Acquire give a count of 2, not 3.
    // Two Releases therefore end the operation for both handles.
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
    // Subscribing through a stale handle drops the callback, and the later Acquire does not revive
    // the operation.
    copy.Completed([&](AsyncOperationHandle<std::string>) { ++calls; });
    copy.Release();
    copy.Acquire();
    m_Player.Step();
    EXPECT_EQ(calls, 0);
}

TEST_F(ContentHandleTest, WaitForCompletionHasADeadline) {
    auto& rm = Content::GetResourceManager();
    auto never = rm.StartOperation(std::make_shared<LambdaOperation>([](LambdaOperation&) {}, "NeverOperation"));
    // Running out of time returns false and logs the operation's name, but leaves it pending, so
    // it still has to be released.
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
    // The chain holds the group and the group holds its members, so this one Release also ends ok
    // and bad.
    chain.Release();
    EXPECT_FALSE(ok.IsValid());
    EXPECT_FALSE(bad.IsValid());
}

}  // namespace

namespace {

// A process id that no process holds now: a child that has already ended.
long EndedProcessId() {
    pid_t child = ::fork();
    // _exit skips the exit handlers and stream flushing that the child inherited from the test
    // process.
    if (child == 0) ::_exit(0);
    // Until it is waited for, an ended child keeps its process id as a zombie.
    int status = 0;
    ::waitpid(child, &status, 0);
    return static_cast<long>(child);
}

TEST_F(ContentHandleTest, StartingSweepsPartialDownloadsOfEndedProcesses) {
    const long ended = EndedProcessId();
    const long self = static_cast<long>(::getpid());
    const auto entry = *BundleCache::EntryPath("ui", "0123456789abcdef0123456789abcdef");
    const auto folder = entry.parent_path();
    auto part = [&](long pid, const char* rest) { return folder / ("data.bundle." + std::to_string(pid) + rest); };
    struct Case {
        std::filesystem::path file;
        bool kept;
    };
    // Only a file with the right base name, a numeric suffix and the id of an ended process may
    // go, which leaves the first two rows.
    const Case cases[] = {
        {part(ended, "-0.part"), false},
        {part(ended, "-17.part"), false},
        {part(self, "-3.part"), true},   // this process may still be writing it
        {part(1, "-0.part"), true},      // a running process that is not ours
        {part(ended, "-x.part"), true},  // not a name a download writes
        {folder / ("other.bundle." + std::to_string(ended) + "-0.part"), true},
        {entry, true},
    };
    for (const auto& c : cases) testing_support::TestPlayer::WriteFile(c.file, "bytes");

    // Existence is checked with no Step in between, so the sweep must finish inside this call.
    auto init = Content::InitializeAsync(RuntimeSettings{}, false);
    for (const auto& c : cases) EXPECT_EQ(std::filesystem::exists(c.file), c.kept) << c.file.filename();
    init.Release();
}

}  // namespace
