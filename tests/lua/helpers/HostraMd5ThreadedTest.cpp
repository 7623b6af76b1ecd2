// The image caches hash their URLs on worker threads: the hash keeps no shared state.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "lua/helpers/HostraExtension.h"

namespace {

TEST(HostraMd5ThreadedTest, WorkersHashAtOnceAndAgreeWithTheMainThread) {
    std::vector<std::string> texts;
    // Lengths run from 26 characters (i = 0) to 90 (i = 63), so the texts fall on both sides of
    // MD5's 64-byte block.
    for (int i = 0; i < 64; ++i) texts.push_back("https://cdn.example/pics/" + std::to_string(i) + std::string(i, 'x'));
    std::vector<std::string> expected;
    for (const auto& t : texts) expected.push_back(CV::HostraExtension::GetMd5Hash(t));

    constexpr int kWorkers = 4;
    // Sized before a thread starts and not resized after, so each worker appends to its own
    // element without a lock.
    std::vector<std::vector<std::string>> results(kWorkers);
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&, w] {
            for (int round = 0; round < 50; ++round)
                for (const auto& t : texts) results[w].push_back(CV::HostraExtension::GetMd5Hash(t));
        });
    for (auto& t : workers) t.join();
    // Read only after the joins. Result 64 is text 0 of the second round, hence the modulo.
    for (int w = 0; w < kWorkers; ++w)
        for (std::size_t i = 0; i < results[w].size(); ++i) ASSERT_EQ(results[w][i], expected[i % texts.size()]) << w;
}

}  // namespace
