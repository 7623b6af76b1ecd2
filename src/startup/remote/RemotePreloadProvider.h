#pragma once
// The remote content of a preload label (one ending with "_1"): a file list fetched from the
// preload endpoint, and its files downloaded into "remoteabs".
#include <memory>
#include <string>

#include "startup/remote/RemoteBaseProvider.h"
#include "startup/remote/RemotePreloadInfo.h"
#include "startup/remote/RemotePreloadWebRequest.h"

namespace Corvane::Addressable {

class RemotePreloadProvider : public RemoteBaseProvider {
public:
    using RemoteBaseProvider::RemoteBaseProvider;

    // "url;timeout-seconds".
    void SetParamsString(const std::string& param) override;
    std::string GetFeatureString() override;
    void CheckDownloadSizeAsync(Callback callback) override;
    void DownloadAssetAsync(Callback callback) override;

    void PreloadWebRequestCallback(RemotePreloadWebRequest& request);
    void CalcuTotalBytes();

    const std::string& Url() const { return m_Url; }
    int Timeout() const { return m_Timeout; }
    const RemotePreloadInfo& Info() const { return m_Info; }

private:
    static std::string JoinUrl(const std::string& prefix, const std::string& name);

    std::shared_ptr<RemotePreloadWebRequest> m_WebRequest;
    std::string m_Url;
    int m_Timeout = 0;
    RemotePreloadInfo m_Info;
};

}  // namespace Corvane::Addressable
