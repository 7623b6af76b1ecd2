#pragma once
// The dialogs of the version check and the update roads. Each shows its texts on the loading
// panel and ends once its confirm button ran; a cancel button never ends it.
#include <cstdint>
#include <string>

#include "engine/core/Routine.h"

namespace CV {

class VersionDialogs {
public:
    // Without a panel the dialog cannot be answered: it is logged and the routine goes on after
    // this many seconds, as if confirmed, so a retry loop does not spin.
    static constexpr double kNoPanelDelaySeconds = 3.0;

    // A download off Wi-Fi of `sizeMegabytes`; with events it reports popup, agree and refuse.
    // Cancel quits the application.
    static engine::Routine ShowWifiTipsDialog(float sizeMegabytes, bool withEvents);
    static engine::Routine ShowHashWrongDialog();
    // Cancel quits the application.
    static engine::Routine ShowUpdateAppDialog();
    static engine::Routine ShowUpdateAppUrlError();
    // `error` is shown escaped and capped (it may come from the server).
    static engine::Routine ShowHttpErrorDialog(std::int64_t code, std::string error);
    static engine::Routine ShowNetworkErrorDialog();
    static engine::Routine ShowUpdateCheckErrorDialog();
    static engine::Routine ShowDownloadErrorDialog();
};

}  // namespace CV
