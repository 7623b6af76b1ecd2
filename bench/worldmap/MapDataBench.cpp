// Loading and indexing a full-size map asset against RapidJSON parsing the same bytes into a
// document; and the decoration streaming step, still and with the window moving, for time
// and allocations per frame once warm.
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <fstream>
#include <span>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>

#include "engine/content/Assets.h"
#include "engine/content/BundleWriter.h"
#include "engine/content/Content.h"
#include "engine/content/ContentCatalogData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "support/AllocationCounter.h"
#include "worldmap/Worldmap_lua.h"
#include "worldmap/landmap/AOIController.h"
#include "worldmap/landmap/MapData.h"
#include "worldmap/landmap/MapHelper.h"
#include "worldmap/landmap/TileRenderer.h"

using namespace CV::LandMap;

namespace {

// 1,200 inner tiles plus one edge tile on each side. The JSON header in MapBytes spells the same
// 1202 as text, so the two must change together.
constexpr int kMapSide = 1202;
constexpr int kTileRecords = 300'000;
// Has to stay half of kTileRecords: record r with an even r names instance r / 2, so records 0 to
// 299,998 name instances 0 to 149,999 once each.
constexpr int kInstances = 150'000;
constexpr int kTemplates = 16;

// CPU time of the calling thread alone. Work done on other threads does not show up in figures
// taken from it.
double CpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// 300,000 tile records spread over the map; every other one carries one of 150,000
// decorations, each of one of 16 templates.
const std::string& MapBytes() {
    // Built on the first call and kept until the program ends, so both benchmarks share one text
    // and spans over it stay valid.
    static const std::string bytes = [] {
        std::string s = R"({"$type": "CV.LandMap.MapData", "m_MapId": 1, "m_MapSize": [1202, 1202], "m_AOIGridSize": [20, 20],)"
                        R"( "m_EdgeSize": [1, 1], "m_LBOffset": [1, 1], "m_TerrainAOIOffset": [0, 0], "m_EdgeTileType": 0,)"
                        R"( "m_DefaultTileType": 1, "m_InstanceDatas": [)";
        s.reserve(40'000'000);
        // Spreads the records evenly over the inner 1200 x 1200 tiles, one every 4.8 cells,
        // rounded down. Record 1 gives cell 4 and tile (5, 1); record 250 gives cell 1200 and tile
        // (1, 2); the last, 299,999, gives (1196, 1200). The edge is never hit. The product
        // reaches about 4.3e11, which is why it is computed in long long.
        auto tileOf = [](int record) {
            const long long cell = static_cast<long long>(record) * (kMapSide - 2) * (kMapSide - 2) / kTileRecords;
            return engine::Vector2Int(1 + static_cast<int>(cell % (kMapSide - 2)), 1 + static_cast<int>(cell / (kMapSide - 2)));
        };
        for (int i = 0; i < kInstances; ++i) {
            // Instance i stands on the tile of record 2i, the record that lists it further down.
            // Instance 1 takes record 2, cell 9, tile (10, 1); the ".5" appended to the
            // coordinates puts it at 10.5 and 1.5, the middle of that tile.
            const engine::Vector2Int t = tileOf(i * 2);
            s += (i ? "," : "");
            s += R"({"InstanceId": )" + std::to_string(i) + R"(, "Type": 0, "Guid": "Deco/T)" + std::to_string(i % kTemplates) +
                 R"(", "MatrixR0": [1, 0, 0, )" + std::to_string(t.x) + R"(.5], "MatrixR1": [0, 1, 0, 0], "MatrixR2": [0, 0, 1, )" +
                 std::to_string(t.y) + ".5]}";
        }
        s += R"(], "m_TileDatas": [)";
        for (int r = 0; r < kTileRecords; ++r) {
            const engine::Vector2Int t = tileOf(r);
            s += (r ? "," : "");
            // Types run through 2, 3 and 4, so no record repeats the map's default type 1 or its
            // edge type 0.
            s += R"({"Id": )" + std::to_string(MapHelper::BuildTileId(t)) + R"(, "Type": )" + std::to_string(2 + r % 3);
            if (r % 2 == 0) s += R"(, "InstanceIds": [)" + std::to_string(r / 2) + "]";
            s += "}";
        }
        s += "]}";
        return s;
    }();
    return bytes;
}

// A view without a copy: the string has to outlive the span, which the static text of MapBytes
// does.
std::span<const std::byte> Bytes(const std::string& s) { return std::as_bytes(std::span(s.data(), s.size())); }

// Both in one loop, alternating, so a loaded machine slows them alike; ratio = ours / RapidJSON.
void BM_LoadAndIndexMapAgainstRapidJson(benchmark::State& state) {
    // Done before the loop so that registration is not part of any timed section.
    CV::RegisterWorldmapLua();
    const std::string& bytes = MapBytes();
    double rapidNs = 0, oursNs = 0;
    for (auto _ : state) {
        // Only the parses and the indexing are timed: freeing a document or an asset, and
        // clearing the previous index (a first load finds nothing to clear), are not.
        auto doc = std::make_unique<rapidjson::Document>();
        const double t0 = CpuNs();
        // This form of Parse leaves its input unchanged, so the same bytes serve the second parse
        // and the next iterations.
        doc->Parse(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(doc->IsObject());
        const double t1 = CpuNs();
        // Freed between the two timed sections, so the document does not take up memory while the
        // asset is loaded.
        doc.reset();
        AOIDataManager::ResetIndex();
        std::string error;
        const double t2 = CpuNs();
        auto asset = engine::content::ReadAsset("Map/World", "json", Bytes(bytes), error);
        // A failed read gives a null asset, and dynamic_cast of null is null again, so a read
        // error, another asset type and another object type all end in the one check below.
        auto* data = dynamic_cast<engine::content::DataAsset*>(asset.get());
        const MapData* map = data ? data->objectAs<MapData>() : nullptr;
        if (!map) {
            state.SkipWithError(error.c_str());
            break;
        }
        // The manager is a temporary, yet the index it builds stays behind; that is why ResetIndex
        // is called on the class, before each load and once after the loop.
        AOIDataManager().Init(*map);
        const double t3 = CpuNs();
        asset.reset();
        rapidNs += t1 - t0;
        oursNs += t3 - t2;
        state.SetIterationTime((t3 - t2) * 1e-9);
    }
    AOIDataManager::ResetIndex();
    const double n = static_cast<double>(state.iterations());
    state.counters["rapidjson_ms"] = rapidNs / n / 1e6;
    state.counters["load_index_ms"] = oursNs / n / 1e6;
    state.counters["ratio"] = oursNs / rapidNs;
    state.counters["bytes_mb"] = static_cast<double>(bytes.size()) / 1e6;
}
// With manual time the library sees only the load and index part, in seconds; the RapidJSON
// figures appear only in the counters.
BENCHMARK(BM_LoadAndIndexMapAgainstRapidJson)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A player with folders of its own and the decoration templates in a bundle.
class StreamingWorld {
public:
    // Order matters here: the folders are set before contentPath is read, the directory exists
    // before the bundle is written, and the catalog is added before the controller starts.
    StreamingWorld() {
        m_Root = std::filesystem::temp_directory_path() / ("cv_mapbench_" + std::to_string(::getpid()));
        engine::Time::Reset();
        engine::Application::SetFolders(m_Root / "app", m_Root / "data");
        std::filesystem::create_directories(engine::Application::contentPath());
        // Content and the map index are process-wide, so whatever an earlier benchmark left in
        // them is cleared first.
        engine::content::Content::Shutdown();
        AOIDataManager::ResetIndex();
        engine::content::BundleWriter writer("deco");
        std::string error;
        nlohmann::json catalog = {{"m_LocatorId", "Deco"},
                                  {"bundles", {{{"key", "deco.bundle"}, {"internalId", "{ContentPath}/deco.bundle"},
                                                {"provider", "engine.content.AssetBundleProvider"}}}},
                                  {"assets", nlohmann::json::array()}};
        for (int i = 0; i < kTemplates; ++i) {
            // The same names that MapBytes writes as "Guid", Deco/T0 to Deco/T15. A decoration
            // whose name is not in the catalog would have no template to load.
            const std::string name = "Deco/T" + std::to_string(i);
            writer.Add(name, "template", R"({"name": ")" + name + "\"}", error);
            catalog["assets"].push_back({{"keys", {name}}, {"type", "template"}, {"bundle", "deco.bundle"},
                                         {"provider", "engine.content.BundledAssetProvider"}});
        }
        std::vector<std::byte> bundle;
        writer.Build(bundle, error);
        // The temporary stream closes at the end of the statement, so the bundle is complete on
        // disk before anything opens it.
        std::ofstream(engine::Application::contentPath() / "deco.bundle", std::ios::binary)
            .write(reinterpret_cast<const char*>(bundle.data()), static_cast<std::streamsize>(bundle.size()));
        engine::content::ContentCatalogData data;
        data.Read(catalog);
        engine::content::Content::AddResourceLocator(data.CreateLocator());

        CV::RegisterWorldmapLua();
        auto asset = engine::content::ReadAsset("Map/World", "json", Bytes(MapBytes()), error);
        m_Asset = std::dynamic_pointer_cast<engine::content::DataAsset>(asset);
        m_ContentRoot = engine::GameObject::Create("Content");
        m_Controller.Init(*m_Asset->objectAs<MapData>(), m_ContentRoot->transform());
    }
    // Takes things down from the user to the used: the controller first, then the player, the
    // content system and the index, and the folder last. The error_code overload keeps a failed
    // removal from throwing out of the destructor.
    ~StreamingWorld() {
        m_Controller.Release();
        m_Player.Shutdown();
        engine::content::Content::Shutdown();
        AOIDataManager::ResetIndex();
        std::error_code ec;
        std::filesystem::remove_all(m_Root, ec);
    }

    // Turns a tile into a cell counted from the map's middle, with the tile's y on the z axis.
    // Half of 1202 is 601, so tile (600, 600) becomes (-1, 0, -1).
    void Look(int tileX, int tileY) { m_Controller.OnViewportCellChanged(engine::Vector3Int(tileX - kMapSide / 2, 0, tileY - kMapSide / 2)); }
    void Frame() {
        m_Controller.Update();
        m_Player.RunFrame(1.0 / 60);
    }
    // The two halves of Frame, apart, so that the benchmark can read the allocation counter
    // between them.
    void Update() { m_Controller.Update(); }
    void RunFrame() { m_Player.RunFrame(1.0 / 60); }
    int Spawned() const { return m_ContentRoot->transform()->childCount(); }

private:
    std::filesystem::path m_Root;
    engine::Player m_Player;
    std::shared_ptr<engine::content::DataAsset> m_Asset;
    engine::GameObject* m_ContentRoot = nullptr;
    // Declared last and so destroyed first, while the asset whose MapData it was started with is
    // still alive.
    AOIController m_Controller;
};

// range(0): 0 keeps the window still, 1 moves it one grid over and back every frame, 2 does
// the same with no load or unload budget, which leaves the window's own bookkeeping.
void BM_StreamingFrame(benchmark::State& state) {
    const bool moving = state.range(0) >= 1;
    StreamingWorld world;
    // The window moves between x and x + 20, and 20 tiles is one step of the map's
    // "m_AOIGridSize".
    const int x = 600, y = 600;
    world.Look(x, y);
    world.Look(x + 20, y);
    for (int i = 0; i < 400; ++i) world.Frame();  // both windows loaded, tables and pools warm
    world.Look(x, y);
    for (int i = 0; i < 400; ++i) world.Frame();
    // Repeats the timed loop's pattern beforehand. It ends with i = 19 at x, and the timed loop
    // starts at x + 20, so its first frame is a real move as well.
    for (int i = 0; i < 20; ++i) {
        if (moving) world.Look(i % 2 ? x : x + 20, y);
        world.Frame();
    }
    // The budgets are static and shared by all cases, so they are saved here and put back after
    // the loop.
    const int loads = TileRenderer::PER_FRAME_LOAD_COUNT, unloads = TileRenderer::PER_FRAME_UNLOAD_COUNT;
    // Set to zero only after the warm-up; earlier, the frames above would have had no budget to
    // load the windows with.
    if (state.range(0) == 2) TileRenderer::PER_FRAME_LOAD_COUNT = TileRenderer::PER_FRAME_UNLOAD_COUNT = 0;
    // Allocations of the map's own step (window move and streaming step) apart from those of
    // the rest of the frame (template completions, spawns, the engine's frame).
    std::size_t mapAllocations = 0, frameAllocations = 0;
    double ns = 0;
    long frames = 0;
    for (auto _ : state) {
        const double t0 = CpuNs();
        const std::size_t a0 = bench::AllocationCount();
        if (moving) world.Look(frames % 2 ? x : x + 20, y);
        world.Update();
        const std::size_t a1 = bench::AllocationCount();
        world.RunFrame();
        const std::size_t a2 = bench::AllocationCount();
        ns += CpuNs() - t0;
        mapAllocations += a1 - a0;
        frameAllocations += a2 - a1;
        ++frames;
    }
    TileRenderer::PER_FRAME_LOAD_COUNT = loads;
    TileRenderer::PER_FRAME_UNLOAD_COUNT = unloads;
    state.counters["map_allocs_per_frame"] = static_cast<double>(mapAllocations) / static_cast<double>(frames);
    state.counters["other_allocs_per_frame"] = static_cast<double>(frameAllocations) / static_cast<double>(frames);
    state.counters["us_per_frame"] = ns / static_cast<double>(frames) / 1e3;
    state.counters["decorations"] = world.Spawned();
}
// A fixed count runs the function once per argument, so the 820 warm-up frames are not repeated
// while the library looks for a count.
BENCHMARK(BM_StreamingFrame)->Arg(0)->Arg(1)->Arg(2)->Iterations(2000);

}  // namespace

