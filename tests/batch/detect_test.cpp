// Detection of listed files: UTF-16LE by its high bytes, the engine's answer block by block, a
// UTF-8 file of Russian text, what is not a plain file, and a busy engine.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "batch/batch_detect.h"
#include "batch_fixture.h"

namespace mv::test {
namespace {

class Detect : public TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        engine = MakeEngine(ShippedDictionary());
    }
    FileDetection Of(const std::string& name, const std::string& bytes) {
        Write(File(name), bytes);
        Detector detector{*engine, options};
        return DetectFileEncoding(detector, File(name));
    }
    std::unique_ptr<Engine> engine;
    EngineOptions options;
};

std::string Utf16(const std::string& win) {
    std::string out;
    for (const char c : win) {
        const char16_t unit = Win1251ToUnicode(static_cast<unsigned char>(c));
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>(unit >> 8);
    }
    return out;
}

TEST_F(Detect, BlockIsUtf16WhenMoreThanAThirdOfItsPairsSaySo) {
    Detector detector{*engine, options};
    EXPECT_EQ(DetectBlock(detector, Utf16(SampleText())), kUtf16);
    EXPECT_EQ(DetectBlock(detector, std::string("h\0e\0l\0", 6)), kUtf16);    // 3 pairs of 3
    EXPECT_EQ(DetectBlock(detector, std::string("h\0e\0lo", 6)), kUndecided); // 2 of 3: not more
    EXPECT_EQ(DetectBlock(detector, "\x10\x04\x11\x04"), kUtf16);
    EXPECT_EQ(DetectBlock(detector, SampleText()), 0);
    EXPECT_EQ(DetectBlock(detector, Garble(*engine, SampleText(), "AB")), 1);
    EXPECT_EQ(DetectBlock(detector, ""), kUndecided);
}

TEST_F(Detect, FilesAndTheirLabels) {
    const std::string koi = Garble(*engine, SampleText(), "AB");
    const struct {
        const char* what;
        std::string bytes;
        int number;
        const char* label;
    } cases[] = {
        {"base encoding", SampleText(), 0, "WIN"},
        {"KOI", koi, 1, "KOI"},
        {"MAC", Garble(*engine, SampleText(), "AE"), 4, "MAC"},
        {"UTF-16LE with a mark", "\xFF\xFE" + Utf16(SampleText()), kUtf16, "Uni"},
        {"UTF-16LE without one", Utf16(SampleText()), kUtf16, "Uni"},
        {"empty", "", kUndecided, "- - -"},
        {"no words", "plain ASCII text\r\n", kUndecided, "- - -"},
        {"no encoding fits", W("ааб ввг ддж"), kNoneFits, "???"},
        {"UTF-8", Win1251ToUtf8(SampleText()), kNoneFits, "???"},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + Win1251ToUtf8(SampleText()), kNoneFits, "???"},
        // Short UTF-8 texts whose bytes also read as Russian in an 8-bit encoding (the base
        // encoding and DOS): recoded from it, they would be spoilt.
        {"UTF-8 read as WIN", "и", kNoneFits, "???"},
        {"UTF-8 read as DOS", "эх", kNoneFits, "???"},
        // The first block has no words: the next one decides.
        {"words after the first block", std::string(5000, 'a') + " " + koi, 1, "KOI"},
        // A character cut by the block boundary is still UTF-8.
        {"UTF-8 cut by a block", std::string(4095, 'a') + Win1251ToUtf8(SampleText()), kNoneFits,
         "???"},
        // Broken UTF-8 after the first block: judged as 8-bit text, its first block fits nothing.
        {"UTF-8 broken later", Win1251ToUtf8(SampleText()) + std::string(5000, ' ') + koi,
         kNoneFits, "???"},
    };
    for (const auto& c : cases) {
        const FileDetection d = Of("f", c.bytes);
        EXPECT_EQ(d.status, FileDetection::Status::Detected) << c.what;
        EXPECT_EQ(d.number, c.number) << c.what;
        EXPECT_EQ(d.label, c.label) << c.what;
        EXPECT_EQ(d.numberText, std::to_string(c.number)) << c.what;
        EXPECT_EQ(d.noneFits, c.number == kNoneFits) << c.what;
        EXPECT_EQ(d.size, c.bytes.size()) << c.what;
    }
}

TEST_F(Detect, OnlyPlainFilesAreRead) {
    ASSERT_EQ(::mkfifo(File("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(File("folder"));
    Detector detector{*engine, options};
    for (const char* name : {"fifo", "folder", "gone"})
        EXPECT_EQ(DetectFileEncoding(detector, File(name)).status,
                  FileDetection::Status::Unreadable)
            << name;
    EXPECT_EQ(DetectFileEncoding(detector, "/dev/zero").status, FileDetection::Status::Unreadable);
}

TEST_F(Detect, BusyEngineIsNoUndecidedFile) {
    Write(File("koi"), Garble(*engine, SampleText(), "AB"));
    Detector detector{*engine, options};
    int block = 0;
    FileDetection file;
    engine->Hooks.DecodeInsertions = [&](std::string&, const StatusFn&) {
        block = DetectBlock(detector, SampleText());
        file = DetectFileEncoding(detector, File("koi"));
    };
    std::string text = SampleText();
    engine->RecognizeText(text, options);
    EXPECT_EQ(block, kNotDetectedNow);
    EXPECT_EQ(file.status, FileDetection::Status::EngineBusy);
    EXPECT_NE(file.label, "- - -");
    // Asked again once the engine is free, the file is detected.
    EXPECT_EQ(DetectFileEncoding(detector, File("koi")).number, 1);
}

TEST_F(Detect, LabelsOfNumbers) {
    EXPECT_EQ(EncodingLabel(0, engine->Tables), "WIN");
    EXPECT_EQ(EncodingLabel(kUndecided, engine->Tables), "- - -");
    EXPECT_EQ(EncodingLabel(kUtf16, engine->Tables), "Uni");
    EXPECT_EQ(EncodingLabel(kNoneFits, engine->Tables), "???");
    // A number the list no longer has is no encoding.
    EXPECT_EQ(EncodingLabel(engine->Tables.ActiveCodingCount, engine->Tables), "???");
}

} // namespace
} // namespace mv::test
