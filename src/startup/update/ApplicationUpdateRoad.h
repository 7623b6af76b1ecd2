#pragma once
// The application-update road of the version check: the store page, or the package download
// (resumable, verified by MD5) and the hand-off to the package installer. After every
// hand-off it waits for the application to come back and offers the update again.
//
// Installed once at start-up with ApplicationUpdateRoad::Install().
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "startup/version/UpdateRoads.h"
#include "startup/version/VersionInfo.h"

namespace CV {

class ApplicationUpdateRoad final : public IApplicationUpdateRoad {
public:
    static constexpr int kByteToMil = 1048576;
    static constexpr int kAndroidPackageInstallerMinLevel = 23;
    static constexpr int kAndroidNLevel = 24;
    static constexpr const char* kFileProviderAuthority = "com.CV.Drovian.QuFileProvider";
    static constexpr const char* kPackageArchiveType = "application/vnd.android.package-archive";
    static constexpr const char* kInstallerActivity = "com.android.packageinstaller.PackageInstallerActivity";

    // What the road reads and sets of the version check that runs it.
    class IHost {
    public:
        virtual ~IHost() = default;
        virtual const VersionInfo& versionInfo() const = 0;
        // The download folder below the persistent data folder.
        virtual std::string downloadPath() const = 0;
        // Tries of one download before its error dialog; at least 1.
        virtual int retryTimes() const = 0;
        virtual void InvokeUpdateEnd(bool result) = 0;
        // Set after a hand-off; the check clears it when the application resumes.
        virtual bool waitForAppAwake() const = 0;
        virtual void set_waitForAppAwake(bool value) = 0;
    };

    // Makes this the road the version check takes.
    static void Install();

    engine::Routine UpdateApplication(VersionProcedure& procedure) override;
    // Finishes only when the offer is unusable (no address, no usable file name, a package
    // hash that is not 32 hexadecimal digits) and the user ignores it.
    engine::Routine UpdateApplication(IHost& host);
    // Finishes once `target` exists with the offered MD5.
    engine::Routine DownloadPackage(IHost& host, std::string url, std::filesystem::path target);
    // One download with its tries and error dialogs; finishes when the target is complete.
    engine::Routine DownloadPackageInternal(IHost& host, std::string url, std::filesystem::path target, float sizeMegabytes);
    static void InstallApplication(const std::filesystem::path& target);

    static int GetAndroidSdkLevel();
    static std::string GetAndroidPackageInstaller(int sdkLevel);

    // The package road's target: the download folder joined with the address's last
    // segment; empty when the offer cannot be downloaded safely.
    static std::filesystem::path PackageTarget(const IHost& host);
};

}  // namespace CV
