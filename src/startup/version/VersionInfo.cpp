#include "startup/version/VersionInfo.h"

#include "engine/core/Format.h"

namespace CV {

std::string VersionInfo::ToString() const {
    return engine::Format(
        "VersionInfo: app_ver: {0}, res_ver: {1}, is_app_store: {2}, store_url: {3}, package_url: {4}, package_size: {5}, "
        "package_hash: {6}, review: {7}, quality: {8}, ip: {9}",
        app_ver, res_ver, is_app_store, store_url, package_url, package_size, package_hash, review, quality, ip);
}

}  // namespace CV
