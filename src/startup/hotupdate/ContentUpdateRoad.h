#pragma once
// The content road of the version check: a hot update to the offered content version, or the
// completion of an unfinished full download of the "hotfix" bundles.
#include "startup/version/UpdateRoads.h"

namespace CV {

class ContentUpdateRoad final : public IContentUpdateRoad {
public:
    engine::Routine UpdateContent(VersionProcedure& procedure, ContentUpdateMode mode) override;
    // Sets this road as the version check's content road.
    static void Install();
};

}  // namespace CV
