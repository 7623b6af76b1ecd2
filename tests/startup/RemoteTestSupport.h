#pragma once
// Fixture pieces for the remote-download tests: a fresh queue, providers and preload state per
// test, remote content switched on, and waits that step the frame loop until workers report.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ContentServer.h"
#include "ContentTestSupport.h"
#include "startup/content/AddressableManager.h"
#include "startup/remote/HttpWebRequestQueue.h"
#include "startup/remote/PreloadProcessor.h"

namespace startup_testing {

class RemoteFixture : public ContentFixture {
protected:
    RemoteFixture() {
        Corvane::Addressable::HttpWebRequestQueue::Reset();
        Corvane::Addressable::PreloadProcessor::Instance().Reset();
        Corvane::Addressable::AddressableManager::UseRemoteAsset = true;
    }
    ~RemoteFixture() override {
        m_Server.Release();
        Corvane::Addressable::HttpWebRequestQueue::Reset();
        Corvane::Addressable::PreloadProcessor::Instance().Reset();
    }

    // Worker threads report through the main-thread queue: frames are stepped until done, a
    // bounded number of times.
    template <typename Done>
    bool WaitFor(Done done) {
        return StepUntil(done, 20000);
    }

    static std::filesystem::path RemoteAbs(const std::string& name) {
        return engine::Application::persistentDataPath() / "remoteabs" / name;
    }
    static std::string ReadAll(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static bool Exists(const std::filesystem::path& path) {
        std::error_code ec;
        return std::filesystem::exists(path, ec);
    }

    ContentServer m_Server;
};

}  // namespace startup_testing
