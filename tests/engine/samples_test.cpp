// The garbled samples in tests/data/engine/samples, each named after the chain that garbled
// original.txt: every one is recognized and decoded back to the original.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "util/safe_file.h"

namespace mv::test {
namespace {

const std::filesystem::path kSamples =
    std::filesystem::path(MORVENKAL_TEST_DATA_DIR) / "engine" / "samples";

std::vector<std::string> SampleChains() {
    std::vector<std::string> chains;
    for (const auto& entry : std::filesystem::directory_iterator(kSamples))
        if (entry.path().extension() == ".txt" && entry.path().stem() != "original")
            chains.push_back(entry.path().stem().string());
    std::sort(chains.begin(), chains.end());
    return chains;
}

class GarbledSample : public ::testing::TestWithParam<std::string> {};

TEST_P(GarbledSample, DecodesBackToTheOriginal) {
    const std::string chain = GetParam();
    const std::optional<std::string> original = ReadWholeFile(kSamples / "original.txt");
    const std::optional<std::string> garbled = ReadWholeFile(kSamples / (chain + ".txt"));
    ASSERT_TRUE(original && garbled);
    TempFiles files;
    const auto dictionary = std::filesystem::exists(ShippedDictionary())
                                ? ShippedDictionary()
                                : files.Write("d.vcb", SampleDictionary());
    Recorded recorded;
    auto engine = MakeEngine(dictionary, &recorded);
    // The sample really is the original garbled by its chain.
    ASSERT_EQ(Garble(*engine, *original, chain), *garbled);

    EngineOptions options;
    options.CheckBox16 = true;
    options.DepthTrack = 3;
    std::string text = *garbled;
    engine->RecognizeText(text, options);
    EXPECT_EQ(text, *original);
    EXPECT_TRUE(engine->Passed);
    EXPECT_TRUE(recorded.messages.empty());
    // The chain found garbles the original the same way (it may be a shorter equivalent).
    EXPECT_EQ(Garble(*engine, *original, engine->BestChain), *garbled) << engine->BestChain;
    EXPECT_EQ(recorded.progressShown, engine->BestChain.size() > 2 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Samples, GarbledSample, ::testing::ValuesIn(SampleChains()),
                         [](const auto& info) { return "chain_" + info.param; });

} // namespace
} // namespace mv::test
