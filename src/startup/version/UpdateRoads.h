#pragma once
// Where the version check hands over when it finds an update. Each road is one frame-stepped
// routine behind an interface, set once at start-up; until a road is set, a default logs that
// the road is missing and finishes at once.
#include <memory>

#include "engine/core/Routine.h"

namespace CV {

class VersionProcedure;

// Leads the user to the newer application (store page or package download and install).
class IApplicationUpdateRoad {
public:
    virtual ~IApplicationUpdateRoad() = default;
    // Finishes only when the update cannot be made and the user goes on without it.
    virtual engine::Routine UpdateApplication(VersionProcedure& procedure) = 0;
};

enum class ContentUpdateMode {
    // A newer content version is offered: catalogs, the "hotfix" downloads, the reload.
    HotUpdate = 0,
    // The last full download of "hotfix" for this application version never finished.
    CompleteDownload = 1,
};

class IContentUpdateRoad {
public:
    virtual ~IContentUpdateRoad() = default;
    virtual engine::Routine UpdateContent(VersionProcedure& procedure, ContentUpdateMode mode) = 0;
};

class UpdateRoads {
public:
    // The road set, or the default; the caller keeps the pointer while the routine runs.
    static std::shared_ptr<IApplicationUpdateRoad> Application();
    static std::shared_ptr<IContentUpdateRoad> Content();
    // Null restores the default.
    static void SetApplication(std::shared_ptr<IApplicationUpdateRoad> road);
    static void SetContent(std::shared_ptr<IContentUpdateRoad> road);
};

}  // namespace CV
