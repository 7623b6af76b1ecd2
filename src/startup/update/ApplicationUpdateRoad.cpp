/*
 * Leads the user through an application update, either by opening a store address or by
 * downloading a package, checking its MD5 and starting the Android installer. UpdateApplication
 * runs the whole round and repeats it each time the application comes back. DownloadPackage
 * decides by the hash alone whether the file is ready, while DownloadPackageInternal only fetches
 * it and may return without a good file. The routines share no state beyond the host and the file
 * on disk, and the host must outlive them.
 */
#include "startup/update/ApplicationUpdateRoad.h"

#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/device/Intents.h"
#include "engine/web/WebRequest.h"
#include "framework/utility/PathUtility.h"
#include "startup/content/BuiltinConfig.h"
#include "startup/update/ChunkedDownloadHandler.h"
#include "startup/update/PackageFileName.h"
#include "startup/update/VersionPackageHashCalculator.h"
#include "startup/version/VersionDialogs.h"
#include "startup/version/VersionProcedure.h"
#include "startup/version/VersionTxtKeys.h"

namespace CV {

namespace fs = std::filesystem;
using engine::Debug;
using engine::Format;
using engine::LogType;
using engine::device::Intent;
using engine::device::Intents;
using engine::web::Result;

// Awaiters are named locals throughout: GCC 12 destroys temporaries of a co_await
// expression twice.
namespace {

// The road's view of the version procedure.
class ProcedureHost final : public ApplicationUpdateRoad::IHost {
public:
    explicit ProcedureHost(VersionProcedure& procedure) : m_Procedure(procedure) {}
    const VersionInfo& versionInfo() const override { return m_Procedure.latestVersionInfo(); }
    std::string downloadPath() const override { return m_Procedure.m_DownloadPath; }
    int retryTimes() const override { return m_Procedure.retryTimes(); }
    void InvokeUpdateEnd(bool result) override { m_Procedure.InvokeUpdateEnd(result); }
    bool waitForAppAwake() const override { return m_Procedure.waitForAppAwake(); }
    void set_waitForAppAwake(bool value) override { m_Procedure.set_waitForAppAwake(value); }

private:
    VersionProcedure& m_Procedure;
};

// A download whose routine ends early (the owner went away) must not go on writing.
struct AbortUnlessDone {
    std::shared_ptr<engine::web::WebRequest> request;
    // Runs when a try ends and also when the routine is destroyed while waiting; a finished
    // request is left alone.
    ~AbortUnlessDone() {
        if (request && !request->isDone()) request->Abort();
    }
};

std::string Txt(const char* key) { return VersionTxtKeys::GetLocalizationTxt(key); }

float Megabytes(std::int64_t bytes) {
    // Divides as double, so a large byte count keeps its precision until the final rounding to
    // float.
    return static_cast<float>(static_cast<double>(bytes) / ApplicationUpdateRoad::kByteToMil);
}

std::string DownloadStatus(const std::string& tips, float done, float size) {
    // With the tips "Loading", 12.34 done and a size of 56.78 this gives "Loading(12.34M/56.78M)".
    return Format("{0}({1}M/{2}M)", tips, engine::ToFixed(done, 2), engine::ToFixed(size, 2));
}

// A store offer needs only an address. A package offer also needs a usable target path and a
// well-formed hash, because DownloadPackage returns only on a matching hash.
bool IsUsableOffer(const VersionInfo& info, const fs::path& target) {
    const std::string& url = info.GetAppUpdateUrl();
    if (url.empty()) return false;
    if (info.IsStoreUdpate()) return true;
    if (target.empty()) {
        Debug::LogFormat(LogType::Error, "package address {0} names no usable file", url);
        return false;
    }
    // A hash that can never match would send the user round the download for ever.
    if (!IsPackageHash(info.package_hash)) {
        Debug::LogFormat(LogType::Error, "package_hash \"{0}\" is not 32 hexadecimal digits; the package is refused",
                         info.package_hash);
        return false;
    }
    return true;
}

}  // namespace

void ApplicationUpdateRoad::Install() { UpdateRoads::SetApplication(std::make_shared<ApplicationUpdateRoad>()); }

engine::Routine ApplicationUpdateRoad::UpdateApplication(VersionProcedure& procedure) {
    // The host lives in this routine's frame and the inner routine holds a reference to it, so
    // this one has to stay suspended until the road has ended.
    ProcedureHost host(procedure);
    engine::Routine road = UpdateApplication(host);
    co_await road;
}

// Returns an empty path when the address gives no file name or SafeJoin refuses the result;
// IsUsableOffer turns that into a refusal.
fs::path ApplicationUpdateRoad::PackageTarget(const IHost& host) {
    auto name = PackageFileName(host.versionInfo().package_url);
    if (!name) return {};
    auto target = PathUtility::SafeJoin(PathUtility::GetPersistentDataPath(host.downloadPath()), {*name});
    return target ? *target : fs::path();
}

engine::Routine ApplicationUpdateRoad::UpdateApplication(IHost& host) {
    // A copy, so the offer stays the same across all the waits below even if the host's version
    // info changes.
    const VersionInfo info = host.versionInfo();
    const std::string url = info.GetAppUpdateUrl();
    const fs::path target = info.IsStoreUdpate() ? fs::path() : PackageTarget(host);
    const bool usable = IsUsableOffer(info, target);
    // For a usable offer the loop has no exit: a user who comes back without having installed is
    // asked again. A package already downloaded is then only hashed again, not fetched.
    for (;;) {
        if (!usable) {
            host.InvokeUpdateEnd(false);
            engine::Routine dialog = VersionDialogs::ShowUpdateAppUrlError();
            co_await dialog;
            co_return;
        }
        host.InvokeUpdateEnd(true);
        engine::Routine offer = VersionDialogs::ShowUpdateAppDialog();
        co_await offer;
        if (info.IsStoreUdpate()) {
            Intents::OpenURL(url);
        } else {
            engine::Routine download = DownloadPackage(host, url, target);
            co_await download;
            InstallApplication(target);
        }
        // Raised here and lowered elsewhere when the application resumes; until then the loop
        // stands still and shows no new dialog.
        host.set_waitForAppAwake(true);
        engine::WaitWhile untilResumed([&host] { return host.waitForAppAwake(); });
        co_await untilResumed;
    }
}

engine::Routine ApplicationUpdateRoad::DownloadPackage(IHost& host, std::string url, fs::path target) {
    const std::string expected = host.versionInfo().package_hash;
    const float size = Megabytes(host.versionInfo().package_size);
    // The one way out is a file with the expected hash. Each download therefore leads back to the
    // check at the top, whether it succeeded or gave up.
    for (;;) {
        std::error_code ec;
        // With an error code this does not throw; a path that cannot be examined counts as a
        // missing file and leads to a download.
        if (fs::exists(target, ec)) {
            VersionPackageHashCalculator calculator(target);
            engine::WaitWhile untilHashed([&calculator] { return calculator.keepWaiting(); });
            co_await untilHashed;
            if (calculator.succeeded() && SamePackageHash(calculator.result(), expected)) co_return;
            if (calculator.succeeded()) {
                Debug::LogFormat(LogType::Warning, "{0} has the MD5 {1}, the offer says {2}", target.string(),
                                 calculator.result(), expected);
            } else {
                Debug::LogFormat(LogType::Error, "cannot check {0}: {1}", target.string(), calculator.error());
            }
            calculator.Dispose();
            engine::Routine dialog = VersionDialogs::ShowHashWrongDialog();
            co_await dialog;
        }
        // Any connection other than a local network, no connection included, shows the size to the
        // user before the download starts.
        if (engine::Application::internetReachability() != engine::NetworkReachability::ReachableViaLocalAreaNetwork) {
            engine::Routine dialog = VersionDialogs::ShowWifiTipsDialog(size, false);
            co_await dialog;
        }
        fs::create_directories(target.parent_path(), ec);
        engine::Routine download = DownloadPackageInternal(host, url, target, size);
        co_await download;
    }
}

engine::Routine ApplicationUpdateRoad::DownloadPackageInternal(IHost& host, std::string url, fs::path target, float size) {
    const std::string tips = Txt(VersionTxtKeys::UPDATE_DOWNLOAD_TIPS);
    const std::int64_t packageSize = host.versionInfo().package_size;
    VersionProcedure::UpdateBottomBar(DownloadStatus(tips, 0.0f, size), 0.0f);
    for (;;) {
        Result result = Result::InProgress;
        long status = 0;
        std::string error;
        // At least one try is made: a setting of 0 or -1 still gives 1, so result is set before it
        // is judged below.
        const int tries = host.retryTimes() < 1 ? 1 : host.retryTimes();
        for (int i = 0; i < tries; ++i) {
            auto request = engine::web::WebRequest::Get(url, nullptr);
            // The handler and its size limit are put in place before the request is sent, so they
            // apply from the first byte.
            auto handler = ChunkedDownloadHandler::Attach(*request, target);
            // The reply's size caps the file; without one the build's cap does.
            if (packageSize > 0)
                handler->SetExpectedSize(packageSize);
            else
                handler->SetMaxSize(Corvane::Addressable::BuiltinConfig::Instance()->MaxDownloadBytes());
            // Declared after the handler and so destroyed before it: an unfinished request is
            // aborted while this try still holds its handler.
            AbortUnlessDone guard{request};
            request->SendWebRequest();
            // The condition also does the display work: each poll logs the progress and moves the
            // bar. With an unknown size of 0 the logged progress is 0 instead of a division by
            // zero.
            engine::WaitUntil untilDone([&] {
                float done = Megabytes(handler->downloadedLength());
                Debug::LogFormat(LogType::Log, "downloaded: {0}, total: {1}, progress: {2}", done, size,
                                 size > 0 ? done / size : 0.0f);
                VersionProcedure::UpdateBottomBar(DownloadStatus(tips, done, size), handler->GetProgress());
                return request->isDone();
            });
            co_await untilDone;
            // A 416 for a file that was already whole completes the handler on a failed request.
            if (handler->completed()) co_return;
            // A request can succeed while the handler did not complete the file. That counts as a
            // data error, so it gets a dialog below instead of passing as success.
            result = request->result() == Result::Success ? Result::DataProcessingError : request->result();
            status = request->responseCode();
            // The request's own message goes first; the handler's reason fills in when the request
            // reports none.
            error = request->error().empty() ? handler->failure() : request->error();
            Debug::LogFormat(LogType::Warning, "package download try {0} of {1} failed: {2} {3}", i + 1, tries, status, error);
        }
        engine::Routine dialog;
        if (result == Result::ProtocolError || result == Result::DataProcessingError) {
            dialog = VersionDialogs::ShowHttpErrorDialog(status, error);
        } else if (result == Result::ConnectionError) {
            dialog = VersionDialogs::ShowNetworkErrorDialog();
        } else {
            // Other results end without a dialog, and DownloadPackage then looks at the file and
            // decides how to go on.
            co_return;
        }
        co_await dialog;
    }
}

void ApplicationUpdateRoad::InstallApplication(const fs::path& target) {
    VersionProcedure::UpdateBottomBar(Txt(VersionTxtKeys::APP_INSTALL_TIPS), 1.0f);
    Intent intent;
    intent.action = std::string(Intent::kActionView);
    // SetFlags replaces all flags and AddFlags adds to them, so the read permission below must
    // come after this line.
    intent.SetFlags(Intent::kFlagActivityNewTask);
    const int level = GetAndroidSdkLevel();
    std::string uri;
    // From Android N on, passing a file URI to another application raises an exception. The
    // package is offered as a content URI, with leave for the installer to read it.
    if (level >= kAndroidNLevel) {
        uri = Intents::GetUriForFile(kFileProviderAuthority, target.string());
        intent.AddFlags(Intent::kFlagGrantReadUriPermission);
    } else {
        uri = Intents::UriFromFile(target.string());
        // Older systems take the file URI, and the installer is named outright, so no other
        // application is offered for the file.
        intent.SetClassName(GetAndroidPackageInstaller(level), kInstallerActivity);
    }
    // Data and type go in together, because on Android setting one of them alone clears the other.
    intent.SetDataAndType(std::move(uri), kPackageArchiveType);
    Intents::StartActivity(intent);
}

int ApplicationUpdateRoad::GetAndroidSdkLevel() { return Intents::SdkLevel(); }

// The installer's package name differs between Android levels. InstallApplication asks for it only
// below kAndroidNLevel, where the class is named explicitly.
std::string ApplicationUpdateRoad::GetAndroidPackageInstaller(int sdkLevel) {
    return sdkLevel < kAndroidPackageInstallerMinLevel ? "com.android.packageinstaller" : "com.google.android.packageinstaller";
}

}  // namespace CV
