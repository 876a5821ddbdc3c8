// The converters wired in as the recognition's pre-passes: with them on, a text comes out as if
// each converter had been run on it by hand before a recognition without pre-passes.
#include <gtest/gtest.h>

#include "converters/html_un.h"
#include "converters/insertions.h"
#include "converters/quoted_printable.h"
#include "engine/converter_wiring.h"
#include "engine_fixture.h"
#include "util/hex_digit.h"

namespace mv::test {
namespace {

// Every byte of 0x80 and above as "=HH", with a soft line break after every 60 characters.
std::string QuotedPrintable(const std::string& text) {
    std::string out;
    std::size_t line = 0;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        std::string piece(1, c);
        if (b >= 0x80) {
            piece = "=";
            piece += TwoHexDigits(b);
        }
        if (line + piece.size() > 60) {
            out += "=\r\n";
            line = 0;
        }
        out += piece;
        line += piece.size();
    }
    return out;
}

class ConverterWiringTest : public ::testing::Test {
protected:
    TempFiles files;
    Recorded recorded;
    std::unique_ptr<Engine> engine =
        MakeEngine(files.Write("d.vcb", SampleDictionary()), &recorded);
    HtmlOptionsModel html;
    SchemeStoreModel lat{files.Dir() / "r.lat", files.Dir() / "w.lat"};
    EngineOptions options;
};

TEST_F(ConverterWiringTest, PrePassesGiveWhatTheConvertersGiveByHand) {
    WireConverters(*engine, html, lat, [] { return true; }, {});
    const std::string garbled = Garble(*engine, SampleText(), "AB");
    const std::string texts[] = {
        garbled,
        "Subject: 50% = half\r\n" + garbled,
        "<HTML><P>" + garbled + "<BR>&laquo;a&raquo;</HTML>",
        "<b>not a page</b> " + garbled,
        QuotedPrintable(garbled),
        "<html>" + QuotedPrintable(garbled) + "</html>",
    };
    for (const std::string& input : texts) {
        std::vector<std::string> words;
        const StatusFn add = [&](const std::string& w) { words.push_back(w); };
        std::string expected = input;
        DecodeInsertions(expected, true, add, {});
        expected = html.HtmlToText(expected, add);
        DecodeQuotedPrintable(expected, add);
        EngineOptions plain = options;
        plain.CheckBox7 = plain.AutoBox = plain.CheckBox3 = false;
        engine->ClearStatus();
        engine->RecognizeText(expected, plain);
        std::string expectedStatus;
        for (const std::string& w : words)
            expectedStatus += w + ", ";
        expectedStatus += recorded.status;

        std::string text = input;
        engine->ClearStatus();
        engine->RecognizeText(text, options);
        EXPECT_EQ(text, expected) << input;
        EXPECT_EQ(recorded.status, expectedStatus) << input;
    }
}

} // namespace
} // namespace mv::test
