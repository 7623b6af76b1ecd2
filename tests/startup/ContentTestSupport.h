#pragma once
// Fixture pieces for the asset-layer tests: a fresh content system per test, bundles written
// with the bundle writer, catalogs as JSON, and a bounded frame stepper.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/BundleCache.h"
#include "engine/content/BundleWriter.h"
#include "engine/content/Content.h"
#include "engine/content/WebRequestQueue.h"
#include "startup/content/AddressableManager.h"
#include "startup/content/AssetRequestQueue.h"
#include "startup/content/BuiltinConfig.h"
#include "support/TestPlayer.h"

namespace startup_testing {

class ContentFixture : public ::testing::Test {
protected:
    ContentFixture() {
        engine::content::Content::Shutdown();
        Corvane::Addressable::AddressableManager::Reset();
        Corvane::Addressable::AssetRequestQueue::Reset();
        Corvane::Addressable::AssetRequestQueue::SetProcessorCount(4);
    }
    ~ContentFixture() override {
        engine::content::Content::Shutdown();
        Corvane::Addressable::AddressableManager::Reset();
        Corvane::Addressable::AssetRequestQueue::Reset();
        Corvane::Addressable::BuiltinConfig::ResetInstance();
    }

    // Steps frames until done() or the frame budget runs out; without a budget, until a
    // wall-clock deadline (network work on a loaded machine takes what it takes).
    template <typename Done>
    bool StepUntil(Done done, int frames = -1) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int i = 0; !done(); ++i) {
            if (frames >= 0 ? i >= frames : std::chrono::steady_clock::now() > deadline) break;
            m_Player.Step();
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    static std::string BuildBundle(const std::string& name, const std::vector<std::tuple<std::string, std::string, std::string>>& assets) {
        engine::content::BundleWriter writer(name);
        std::string error;
        for (const auto& [asset, type, bytes] : assets) EXPECT_TRUE(writer.Add(asset, type, std::string_view(bytes), error)) << error;
        std::vector<std::byte> out;
        EXPECT_TRUE(writer.Build(out, error)) << error;
        return {reinterpret_cast<const char*>(out.data()), out.size()};
    }

    testing_support::TestPlayer m_Player{1.0 / 60};
};

inline std::string FakePng(int width, int height) {
    std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\x0dIHDR", 8);
    for (int v : {width, height})
        for (int shift : {24, 16, 8, 0}) png += static_cast<char>((v >> shift) & 0xff);
    png += std::string(5, '\0');
    return png;
}

}  // namespace startup_testing
