// `brimly sim` reads the house ads' settings from ads.json in its data folder: a good file
// costs nothing, a bad one one error line that names it, and the game plays on either way.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Programs.h"
#include "SimTables.h"

namespace {

namespace fs = std::filesystem;

class SimAdsSettings : public Brimly::Programs::ProgramTest {
  protected:
    Brimly::Programs::Outcome Sim(const std::string& adsJson) {
        const fs::path data = dir_ / "data";
        fs::create_directories(data);
        std::ofstream(data / "ads.json", std::ios::binary) << adsJson;
        const fs::path table =
            Write("table.json", Brimly::SimTables::FreeLevel({{1, 1, 1}, {1}, {}}));
        return Run("brimly",
                   "sim --seed 1 --levels " + table.string() + " --data-dir " + data.string(),
                   "state\n");
    }
};

}  // namespace

TEST_F(SimAdsSettings, AGoodFileIsReadWithoutAWord) {
    const auto run = Sim(R"({"video": {"available": false}, "interstitial": {"failRate": 1}})");
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.err.empty()) << run.err[0];
    ASSERT_EQ(run.out.size(), 1u);
}

TEST_F(SimAdsSettings, ABrokenFileIsOneLineAndTheGameGoesOn) {
    const auto run = Sim("{\"video\": ");
    EXPECT_EQ(run.code, 0);
    ASSERT_EQ(run.err.size(), 1u);
    EXPECT_EQ(run.err[0].rfind("error: ads: ", 0), 0u) << run.err[0];
    EXPECT_NE(run.err[0].find("ads.json"), std::string::npos) << run.err[0];
    ASSERT_EQ(run.out.size(), 1u);
    EXPECT_NE(run.out[0].find("\"level\""), std::string::npos) << run.out[0];
}
