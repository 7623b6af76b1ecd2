// The preload list of remote files as the server sends it.
#include <string>

#include "startup/remote/RemotePreloadInfo.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    Corvane::Addressable::RemotePreloadInfo info;
    std::string error;
    Corvane::Addressable::RemotePreloadInfo::FromJson(fuzz::Text(data, size), info, error);
    return 0;
}
