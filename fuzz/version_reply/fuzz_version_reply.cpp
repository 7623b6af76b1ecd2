// The version service's reply body, read with and without plain-http URLs allowed.
#include "startup/version/VersionReplyReader.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    CV::VersionReplyReader::Read(fuzz::Text(data, size), false);
    CV::VersionReplyReader::Read(fuzz::Text(data, size), true);
    return 0;
}
