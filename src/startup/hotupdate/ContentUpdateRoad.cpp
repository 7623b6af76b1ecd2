/*
 * Runs one content update for the version check, built from the procedure's offered content
 * version and retry count, and awaits the routine that the mode selects.
 */
#include "startup/hotupdate/ContentUpdateRoad.h"

#include <memory>

#include "startup/hotupdate/ContentHotUpdate.h"
#include "startup/version/VersionProcedure.h"

namespace CV {

engine::Routine ContentUpdateRoad::UpdateContent(VersionProcedure& procedure, ContentUpdateMode mode) {
    // A local of this coroutine, so it outlives the routine awaited below.
    ContentHotUpdate update(procedure.latestVersionInfo().res_ver, procedure.m_RetryTimes);
    if (mode == ContentUpdateMode::HotUpdate) {
        co_await update.CheckResUpdate();
    } else {
        co_await update.DownloadAssets();
    }
}

void ContentUpdateRoad::Install() { UpdateRoads::SetContent(std::make_shared<ContentUpdateRoad>()); }

}  // namespace CV
