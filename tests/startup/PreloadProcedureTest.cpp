#include <gtest/gtest.h>

#include "startup/procedures/PreloadConfigs.h"
#include "startup/procedures/PreloadProcedure.h"
#include "support/LogCapture.h"

namespace CV {
namespace {

TEST(PreloadProcedure, ProgressCreepsByFourHundredthsAndHolds) {
    PreloadProcedure::ResetProgressForTests();
    EXPECT_FLOAT_EQ(PreloadProcedure::GetPreloadProgress(), 0.04f);
    EXPECT_FLOAT_EQ(PreloadProcedure::GetPreloadProgress(), 0.08f);
    for (int i = 0; i < 30; ++i) PreloadProcedure::GetPreloadProgress();
    EXPECT_FLOAT_EQ(PreloadProcedure::GetPreloadProgress(), 0.98f);
    EXPECT_FLOAT_EQ(PreloadProcedure::GetPreloadProgress(), 0.98f);
}

TEST(PreloadProcedure, LabelsGoToTheStoreAndCodeModulesNeedTheirInfo) {
    testing_support::LogCapture log;
    PreloadConfigs::Instance().Clear();
    PreloadProcedure procedure;
    procedure.m_Labels = {"lua", "htassembly", "empty"};
    std::unordered_map<std::string, std::string> lua = {{"main", "x = 1"}, {"game.util", "return {}"}};
    std::unordered_map<std::string, std::string> modules = {{"Game.dll", "bytes"}};
    procedure.ProcessPreloadObjects("lua", &lua);
    procedure.ProcessPreloadObjects("htassembly", &modules);  // no info asset: plain bytes in the store
    procedure.ProcessPreloadObjects("empty", nullptr);
    procedure.ProcessPreloadObjects("", &lua);
    EXPECT_TRUE(procedure.IsPreloadDone());
    EXPECT_EQ(PreloadConfigs::Instance().GetLuaData("game.util").value_or(""), "return {}");
    EXPECT_EQ(PreloadConfigs::Instance().GetConfig("htassembly", "Game.dll").value_or(""), "bytes");
    EXPECT_EQ(PreloadConfigs::Instance().GetConfigs("empty"), nullptr);
    PreloadConfigs::Instance().Clear();
}

}  // namespace
}  // namespace CV
