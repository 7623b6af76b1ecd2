#include "startup/version/UpdateRoads.h"

#include "engine/core/Debug.h"

namespace CV {

namespace {

class MissingApplicationRoad final : public IApplicationUpdateRoad {
public:
    engine::Routine UpdateApplication(VersionProcedure&) override {
        engine::Debug::LogWarning("application update offered, but no application update road is installed");
        co_return;
    }
};

class MissingContentRoad final : public IContentUpdateRoad {
public:
    engine::Routine UpdateContent(VersionProcedure&, ContentUpdateMode mode) override {
        engine::Debug::LogFormat(engine::LogType::Warning, "content update ({0}) needed, but no content update road is installed",
                                 mode == ContentUpdateMode::HotUpdate ? "hot update" : "complete download");
        co_return;
    }
};

std::shared_ptr<IApplicationUpdateRoad> s_Application;
std::shared_ptr<IContentUpdateRoad> s_Content;

}  // namespace

std::shared_ptr<IApplicationUpdateRoad> UpdateRoads::Application() {
    if (s_Application) return s_Application;
    static auto s_Missing = std::make_shared<MissingApplicationRoad>();
    return s_Missing;
}

std::shared_ptr<IContentUpdateRoad> UpdateRoads::Content() {
    if (s_Content) return s_Content;
    static auto s_Missing = std::make_shared<MissingContentRoad>();
    return s_Missing;
}

void UpdateRoads::SetApplication(std::shared_ptr<IApplicationUpdateRoad> road) { s_Application = std::move(road); }
void UpdateRoads::SetContent(std::shared_ptr<IContentUpdateRoad> road) { s_Content = std::move(road); }

}  // namespace CV
