// Detection block after block with one engine gives what a fresh engine scoring every word in
// text order gives: the kept buffers, the distinct-word slots and the dictionary answers kept
// from one block to the next change no result.
#include <filesystem>
#include <random>

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace mv::test {
namespace {

// Blocks of many kinds: the samples and the sample text through every chain of one or two steps
// among the five encodings, cut at many lengths, halves of two encodings joined, random bytes.
std::vector<std::string> Blocks(const Engine& engine) {
    std::vector<std::string> texts;
    const auto dir = std::filesystem::path(MORVENKAL_TEST_DATA_DIR) / "engine" / "samples";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (size_t at = 0; at < text.size(); at += 4096)
            texts.push_back(text.substr(at, 4096));
    }
    const std::string letters = "ABCDE";
    for (const std::string& base : {SampleText(), QuotedText(), DenselyQuotedText()})
        for (const char a : letters)
            for (const char b : letters) {
                const std::string chain = {'A', a, a, b};
                const std::string text = Garble(engine, base, chain);
                for (size_t cut : {size_t{3}, size_t{20}, size_t{60}, size_t{150}, text.size()})
                    texts.push_back(text.substr(0, cut));
                texts.push_back(text.substr(text.size() / 2) + Garble(engine, base, "AB"));
            }
    // Words that count by how often they occur: one readable word many times among garbage.
    std::mt19937 random(20240611);
    for (const int repeats : {5, 20, 60}) {
        std::string text;
        for (int i = 0; i < repeats; ++i)
            text += W("мороз и день ");
        for (int i = 0; i < 12; ++i) {
            for (int k = 0; k < 5; ++k)
                text += static_cast<char>(0x80 + random() % 128);
            text += ' ';
        }
        for (const char a : letters)
            texts.push_back(Garble(engine, text, std::string{'A', a}));
    }
    for (int i = 0; i < 40; ++i) {
        std::string bytes(static_cast<size_t>(random() % 2000), ' ');
        for (char& c : bytes)
            c = static_cast<char>(random() % 3 == 0 ? ' ' : 0x80 + random() % 128);
        texts.push_back(bytes);
    }
    texts.push_back("plain ASCII text");
    texts.push_back("");
    return texts;
}

// Every word scored in text order and the dictionary asked each time: no distinct words, no
// answers kept.
std::unique_ptr<Engine> PlainEngine(const std::filesystem::path& dictionary) {
    auto engine = MakeEngine(dictionary);
    engine->EarlyExit = false;
    return engine;
}

TEST(DetectEquivalence, OneEngineForManyBlocksAnswersAsFreshOnes) {
    TempFiles files;
    // A dictionary without the words of the blocks.
    const auto small = files.Write("small.vcb", W("ъъъ\nыыы\n"));
    const auto kept = MakeEngine(ShippedDictionary());
    const auto plain = PlainEngine(ShippedDictionary());
    const std::vector<std::string> blocks = Blocks(*kept);
    ComposedTable work{};
    EngineOptions options;
    int detected = 0;
    for (const int track : {2, 0, 3, 4}) {
        options.Track = track;
        options.CheckBox5 = track != 4; // the word limit off once
        for (const std::string& block : blocks) {
            const int expected =
                plain->DetectEncoding(block, options, IdentityComposedTable(), work);
            EXPECT_EQ(kept->DetectEncoding(block, options, IdentityComposedTable(), work), expected)
                << track << " " << Win1251ToUtf8(block.substr(0, 40));
            if (expected >= 0) ++detected;
        }
    }
    EXPECT_GT(detected, 100); // the blocks are not all undecided

    // Another dictionary loaded into the same engine: its answers, not the old one's (at a
    // strictness that asks for dictionary words).
    options = EngineOptions{};
    options.Track = 3;
    kept->DictionaryPath = small;
    kept->LoadDictionary();
    const auto plainSmall = PlainEngine(small);
    for (const std::string& block : blocks)
        EXPECT_EQ(kept->DetectEncoding(block, options, IdentityComposedTable(), work),
                  plainSmall->DetectEncoding(block, options, IdentityComposedTable(), work))
            << Win1251ToUtf8(block.substr(0, 40));
}

} // namespace
} // namespace mv::test
