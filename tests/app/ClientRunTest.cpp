// The client as a user runs it: from the command line, on a content folder, to the end.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct ClientResult {
    // Stays -1 when the pipe could not be opened or the client was ended by a signal, so it
    // matches neither 0 nor 2.
    int exit = -1;
    std::string output;
};

ClientResult Client(const std::string& arguments) {
    ClientResult run;
    // The shell splits this string, so callers put paths in single quotes. 2>&1 folds the error
    // stream into output, where the tests look for messages.
    FILE* pipe = popen((std::string(CV_CLIENT_PATH) + " " + arguments + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    // Read to the end before pclose; closing the pipe early would break the client's later writes.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    int status = pclose(pipe);
    run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string LogText(const fs::path& data) {
    std::string all;
    // A missing Log folder makes the iterator throw, so a check that some text is absent cannot
    // pass merely because the folder was never made. Files come in no set order, so the tests look
    // for single lines, not sequences.
    for (auto& entry : fs::directory_iterator(data / "persistent" / "Log")) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        all += text.str();
    }
    return all;
}

TEST(ClientRun, SampleBootsToTheScriptsAndQuitsThroughThem) {
    testing_support::TempDir data;
    ClientResult run = Client("--content '" + std::string(CV_SAMPLE_CONTENT) + "' --data '" + data.path().string() +
                     "' --frames 1000 --dt 0.0166667");
    // Exit code 0 does not prove that the scripts ran: the run with the tampered bundle below also
    // expects 0. The log lines tell the two apart.
    EXPECT_EQ(run.exit, 0) << run.output;
    std::string log = LogText(data.path());
    EXPECT_NE(log.find("sample: main started"), std::string::npos) << log;
    // The scripts quit after their 120 frames, long before the frame budget.
    EXPECT_NE(log.find("sample: quitting after 120 frames"), std::string::npos) << log;
    EXPECT_EQ(log.find("wakeup error"), std::string::npos) << log;
}

TEST(ClientRun, SignedChunksThatWereTamperedDoNotStart) {
    testing_support::TempDir root;
    // A private copy, since the bundle is about to be changed. The sample folder itself holds a
    // content folder, hence the doubled name in the next path.
    fs::copy(CV_SAMPLE_CONTENT, root / "content", fs::copy_options::recursive);
    fs::path bundle = root / "content" / "content" / "lua.bundle";
    std::fstream file(bundle, std::ios::in | std::ios::out | std::ios::binary);
    // Overwrites the third byte from the end in place, so the file keeps its length. Closing the
    // file before the run flushes the change to disk.
    file.seekp(-3, std::ios::end);
    file.put('\x5a');
    file.close();
    ClientResult run = Client("--content '" + (root / "content").string() + "' --data '" + (root / "data").string() +
                     "' --frames 60 --dt 0.0166667");
    // The client is still expected to end normally; what must be absent is the scripts' start line
    // in the log.
    EXPECT_EQ(run.exit, 0) << run.output;
    EXPECT_EQ(LogText(root / "data").find("sample: main started"), std::string::npos);
}

TEST(ClientRun, MissingContentFolderExitsWithOneLine) {
    testing_support::TempDir data;
    ClientResult run = Client("--content /nonexistent/cvclient --data '" + data.path().string() + "'");
    EXPECT_EQ(run.exit, 2);
    EXPECT_NE(run.output.find("/nonexistent/cvclient"), std::string::npos);
    // A frame count that is not a number is refused with the same code as the missing folder.
    ClientResult bad = Client("--frames many");
    EXPECT_EQ(bad.exit, 2);
}

// The sample scripts set the scene time at their frame 10, the day-night time at 20 and the
// weather at 30; the record shows the look following them and the ocean under the camera.
TEST(ClientRun, RenderRecordFollowsTheEnvironmentTimes) {
    testing_support::TempDir root;
    const fs::path record = root / "record.jsonl";
    ClientResult run = Client("--content '" + std::string(CV_SAMPLE_CONTENT) + "' --data '" + (root / "data").string() +
                              "' --frames 60 --dt 0.025 --render-record '" + record.string() + "'");
    ASSERT_EQ(run.exit, 0) << run.output;
    std::ifstream in(record);
    std::vector<nlohmann::json> lines;
    for (std::string text; std::getline(in, text);) lines.push_back(nlohmann::json::parse(text));
    // One JSON line per frame. ASSERT, because the code below indexes lines and calls back() on
    // it.
    ASSERT_EQ(lines.size(), 60u);

    // Finds a global among those a frame wrote, null when the name is not there. The result points
    // into the line passed in, so lines must stay unchanged while it is used.
    auto written = [](const nlohmann::json& line, const std::string& name) -> const nlohmann::json* {
        for (const auto& g : line.at("globals"))
            if (g.at("name") == name) return &g.at("value");
        return nullptr;
    };
    // Indexes into lines, -1 until found; the first matching frame sets each one.
    int sceneTimeFrame = -1, dayNightFrame = -1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const nlohmann::json& line = lines[i];
        // The first write must already carry the scripts' value, so another value fails here. The
        // day-night check below instead passes over frames until one writes 1.5.
        if (const auto* v = written(line, "g_SceneTime"); v && sceneTimeFrame < 0) {
            EXPECT_EQ(*v, nlohmann::json::parse("[0.5, 0, 0, 0]"));
            ASSERT_NE(written(line, "_Vorel_FogColor"), nullptr);
            sceneTimeFrame = static_cast<int>(i);
        }
        if (const auto* v = written(line, "_DayNightTime"); v && dayNightFrame < 0 && *v == 1.5) {
            EXPECT_NE(written(line, "_ShallowColor"), nullptr) << "the ocean's look is computed at the new time";
            dayNightFrame = static_cast<int>(i);
        }
        // The ocean is drawn under every camera of every frame.
        for (const auto& camera : line.at("cameras")) {
            // One matching draw is enough, but each camera needs its own.
            bool ocean = false;
            for (const auto& draw : camera.at("drawList"))
                ocean = ocean || (draw.at("renderer") == "DrawMesh" && draw.at("mesh").at("name") == "WaterMesh");
            EXPECT_TRUE(ocean) << "frame " << line.at("frame") << " camera " << camera.at("name");
        }
    }
    // Without these two checks the loop could pass having matched neither global. The strict order
    // also puts dayNightFrame at 1 or later, so the line before it exists.
    ASSERT_GE(sceneTimeFrame, 0);
    ASSERT_GT(dayNightFrame, sceneTimeFrame);
    const nlohmann::json& before = lines[static_cast<std::size_t>(dayNightFrame) - 1];
    const nlohmann::json& night = lines[static_cast<std::size_t>(dayNightFrame)];
    // Compared with the frame just before, so the light must change in the same frame that writes
    // the new time.
    EXPECT_NE(before.at("lights").at(0).at("intensity"), night.at("lights").at(0).at("intensity"));
    EXPECT_NEAR(night.at("lights").at(0).at("intensity").get<double>(), 0.4, 1e-6);
    EXPECT_NEAR(night.at("ambient").at(2).get<double>(), 0.25, 1e-6);
    // Special weather at the scripts' frame 30 ends at its targets.
    const nlohmann::json& last = lines.back();
    // The last of the 60 frames lies about 30 after the weather was set, some 0.75 seconds at this
    // dt, and the targets must be reached by then.
    EXPECT_NEAR(last.at("ambient").at(2).get<double>(), 0.35, 1e-6);
    EXPECT_NEAR(last.at("lights").at(0).at("intensity").get<double>(), 0.5, 1e-6);
    EXPECT_FALSE(last.at("fog").get<bool>());
}

TEST(ClientRun, RenderRecordWritesAFrameLineShowingTheLoginPanel) {
    testing_support::TempDir root;
    const fs::path record = root / "record.jsonl";
    ClientResult run = Client("--content '" + std::string(CV_SAMPLE_CONTENT) + "' --data '" + (root / "data").string() +
                              "' --frames 40 --dt 0.025 --render-record '" + record.string() + "'");
    ASSERT_EQ(run.exit, 0) << run.output;
    std::ifstream in(record);
    std::string text;
    long long frame = 0;
    bool panel = false;
    int lines = 0;
    while (std::getline(in, text)) {
        nlohmann::json line = nlohmann::json::parse(text);
        ++lines;
        // Numbers must start above 0 and rise strictly; a gap between them would pass.
        EXPECT_GT(line.at("frame").get<long long>(), frame);
        frame = line.at("frame").get<long long>();
        EXPECT_TRUE(line.at("cameras").is_array());
        for (const auto& canvas : line.at("canvases")) {
            EXPECT_EQ(canvas.at("renderMode"), "ScreenSpaceOverlay");
            // The slashes make the panel match as a whole path part with something below it. One
            // such graphic in any frame is enough.
            for (const auto& graphic : canvas.at("graphics"))
                panel = panel || graphic.at("path").get<std::string>().find("/GameLoginPanel/") != std::string::npos;
        }
    }
    EXPECT_EQ(lines, 40);
    EXPECT_TRUE(panel) << "the login panel's graphics are in the record";

    // The folders above the record file do not exist, and the client is expected to refuse the
    // path, not to create them.
    ClientResult refused = Client("--content '" + std::string(CV_SAMPLE_CONTENT) + "' --data '" + (root / "data").string() +
                                  "' --frames 1 --render-record '" + (root / "missing" / "dir" / "r.jsonl").string() + "'");
    EXPECT_EQ(refused.exit, 2);
    EXPECT_NE(refused.output.find("cannot open the render record"), std::string::npos) << refused.output;
}

}  // namespace
