#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "converters/insertions.h"
#include "platform/core/safe_file.h"

namespace {

using mv::Decods;
using namespace std::string_literals;

std::string Fixture(const std::string& name) {
    std::optional<std::string> data =
        mv::ReadWholeFile(std::string(MORVENKAL_TEST_DATA_DIR) + "/converters/insertions/" + name);
    EXPECT_TRUE(data) << name;
    return data.value_or("");
}

struct Attachment {
    std::string data;
    std::string name;
};

struct Outcome {
    std::string text;
    std::vector<std::string> status;
    std::vector<Attachment> files;
};

Outcome Decode(std::string text, bool checkText = true) {
    Outcome out;
    mv::DecodeInsertions(
        text, checkText, [&](const std::string& w) { out.status.push_back(w); },
        [&](std::string data, std::string name) {
            out.files.push_back({std::move(data), std::move(name)});
        });
    out.text = std::move(text);
    return out;
}

using Words = std::vector<std::string>;

// Six-bit packing shared by the small encoders below; lines of `lineLength` characters.
std::string Pack6(std::string_view data, std::string_view alphabet) {
    std::string out;
    for (std::size_t i = 0; i < data.size(); i += 3) {
        std::uint32_t v = 0;
        const std::size_t n = std::min<std::size_t>(3, data.size() - i);
        for (std::size_t j = 0; j < 3; ++j)
            v = v << 8 | (j < n ? static_cast<unsigned char>(data[i + j]) : 0u);
        for (std::size_t j = 0; j < n + 1; ++j)
            out.push_back(alphabet[(v >> (18 - 6 * j)) & 0x3F]);
    }
    return out;
}

constexpr std::string_view kBase64 =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kBinHex =
    "!\"#$%&'()*+,-012345689@ABCDEFGHIJKLMNPQRSTUVXYZ[`abcdefhijklmpqr";

// One padded base64 line for `data`.
std::string Base64Line(std::string_view data) {
    std::string line = Pack6(data, kBase64);
    while (line.size() % 4 != 0)
        line.push_back('=');
    return line;
}

std::string Bytes(std::size_t n, unsigned seed = 7) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s.push_back(static_cast<char>((i * 91 + seed) % 256));
    return s;
}

// BinHex 4.0 with its run-length coding: a run of three or more equal bytes becomes the byte,
// the marker 0x90 and the count; the marker itself as data is 0x90 0x00.
std::string RunLength(std::string_view data) {
    std::string out;
    auto put = [&](char c) {
        out.push_back(c);
        if (static_cast<unsigned char>(c) == 0x90) out.push_back('\0');
    };
    for (std::size_t i = 0; i < data.size();) {
        std::size_t run = 1;
        while (i + run < data.size() && data[i + run] == data[i] && run < 255)
            ++run;
        put(data[i]);
        if (run >= 3) {
            out.push_back('\x90');
            out.push_back(static_cast<char>(run));
        } else if (run == 2) {
            put(data[i]);
        }
        i += run;
    }
    return out;
}

std::string BigEndian(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// The expanded stream: header, data fork, its checksum, an empty resource fork and its checksum
// (the checksums are zero: the decoder does not read them).
std::string BinHexStream(const std::string& name, const std::string& data,
                         std::uint32_t claimedLength) {
    std::string s(1, static_cast<char>(name.size()));
    s += name;
    s += '\0';
    s += "TEXTttxt";
    s += std::string(2, '\0');
    s += BigEndian(claimedLength);
    s += BigEndian(0);
    s += std::string(2, '\0');
    s += data;
    s += std::string(4, '\0');
    return s;
}

// ":" + the six-bit text of an already run-length coded stream + ":" CR LF, 64 characters a line.
std::string BinHexBlock(std::string_view coded) {
    const std::string chars = ":" + Pack6(coded, kBinHex);
    std::string out;
    for (std::size_t i = 0; i < chars.size(); i += 64)
        out += chars.substr(i, 64) + "\r\n";
    out.insert(out.size() - 2, ":");
    return out;
}

TEST(Insertions, EncodedFileBecomesAttachment) {
    for (const auto& [fixture, word] :
         {std::pair{"report_uu.txt", "uu"}, {"report_xx.txt", "xx"}}) {
        const Outcome out = Decode(Fixture(fixture));
        EXPECT_EQ(out.text, "Hello,\r\n\r\nthe report is below.\r\n\r\n\r\nBye\r\n") << fixture;
        EXPECT_EQ(out.status, Words{word}) << fixture;
        ASSERT_EQ(out.files.size(), 1u) << fixture;
        EXPECT_EQ(out.files[0].name, "report.doc") << fixture;
        EXPECT_EQ(out.files[0].data, Fixture("report.doc")) << fixture;
    }
}

TEST(Insertions, DataLineBeginningWithEndIsData) {
    const std::string text = Fixture("end_data_uu.txt");
    const Outcome out = Decode(text);
    EXPECT_EQ(out.text, "");
    ASSERT_EQ(out.files.size(), 1u);
    EXPECT_EQ(out.files[0].name, "end_data.bin");
    EXPECT_EQ(out.files[0].data, Fixture("end_data.bin"));
}

TEST(Insertions, MimePartWithZip) {
    const std::string text = Fixture("mime_zip.txt");
    const Outcome out = Decode(text);
    const std::size_t partStart = text.find("Content-Type: application/zip");
    ASSERT_NE(partStart, std::string::npos);
    // The boundary above stays, and so does the empty line between the block and the last one.
    EXPECT_EQ(out.text, text.substr(0, partStart) + "\r\n--XYZ--\r\n");
    EXPECT_EQ(out.status, Words{"b64"});
    ASSERT_EQ(out.files.size(), 1u);
    // The line nearest the block names the file first.
    EXPECT_EQ(out.files[0].name, "a.zip");
    EXPECT_EQ(out.files[0].data, Fixture("a.zip"));
}

TEST(Insertions, TextLikeBase64GoesBackIntoText) {
    const std::string english =
        "The quick brown fox jumps over the lazy dog. Pack my box with five dozen jugs.";
    const Outcome on = Decode(Fixture("english_b64.txt"), true);
    EXPECT_EQ(on.text, "Before\r\n\r\n\r\n" + english + "\r\nAfter\r\n");
    EXPECT_EQ(on.status, Words{"b64"});
    EXPECT_TRUE(on.files.empty());

    const Outcome off = Decode(Fixture("english_b64.txt"), false);
    EXPECT_EQ(off.text, "Before\r\n\r\nAfter\r\n");
    EXPECT_EQ(off.status, Words{"b64"});
    ASSERT_EQ(off.files.size(), 1u);
    EXPECT_EQ(off.files[0].data, english);
    EXPECT_EQ(off.files[0].name, "");
}

TEST(Insertions, TwoBase64BlocksPartedByEmptyLine) {
    // Padding ends the first block, so the second is decoded by itself.
    const Outcome padded = Decode(Fixture("two_b64_padded.txt"));
    EXPECT_EQ(padded.text,
              "\r\nFirst part: one line of plain words that is long enough.\r\n"
              "\r\n\r\nSecond part: another line of plain words, long enough too.\r\n");
    EXPECT_EQ(padded.status, (Words{"b64", "b64"}));

    // Without padding the two join into one piece of data.
    const Outcome joined = Decode(Fixture("two_b64_unpadded.txt"));
    EXPECT_EQ(joined.text, "\r\nFirst part: one line of plain words that is long enough.."
                           "Second part: other plain words, all of them long enough..\r\n");
    EXPECT_EQ(joined.status, Words{"b64"});
}

TEST(Insertions, CandidateLineLength) {
    struct Case {
        std::size_t bytes; // base64 line of 4 * bytes / 3 characters
        bool found;
    };
    for (const Case c : {Case{36, false}, Case{39, true}, Case{60, true}, Case{63, false}}) {
        const std::string data = Bytes(c.bytes);
        const std::string text = "x\r\n" + Base64Line(data) + "\r\ny\r\n";
        const Outcome out = Decode(text);
        EXPECT_EQ(out.files.size(), c.found ? 1u : 0u) << c.bytes;
        EXPECT_EQ(out.text, c.found ? "x\r\ny\r\n" : text) << c.bytes;
    }
    // Standard uuencode lines of 49 characters start nothing, of 53 they do.
    for (const auto& [line, found] : std::vector<std::pair<std::string, bool>>{
             {"D!V*]&'/.*83?.I7P2Z8!7+<2;<@C?MDTC^I%H/M6L0QGPAUX", false},
             {"E!V*]&'/.*83?.I7P2Z8!7+<2;<@C?MDTC^I%H/M6L0QGPAUXTP``", true}}) {
        const std::string text = line + "\r\n`\r\nend\r\n";
        EXPECT_EQ(Decode(text).status, found ? Words{"uu"} : Words{}) << line.size();
    }
    // A BinHex first line may have any length: the exact bounds.
    const std::string chars = Pack6(Bytes(120), kBinHex);
    for (const auto& [length, found] : std::vector<std::pair<std::size_t, bool>>{
             {49, false}, {50, true}, {80, true}, {81, false}}) {
        const std::string text =
            ":" + chars.substr(0, length - 1) + "\r\n" + chars.substr(length - 1) + ":\r\n";
        EXPECT_EQ(Decode(text).status, found ? Words{"bh"} : Words{}) << length;
    }
}

TEST(Insertions, TextsThatHoldNoBlock) {
    const std::string line = Base64Line(Bytes(45));
    const std::string blank = line.substr(0, 30) + " " + line.substr(31);
    for (const std::string& text : std::vector<std::string>{
             std::string{}, "short\r\nlines\r\n", blank + "\r\n",
             "x\n" + line + "\n" + line + "\ny\n",  // LF alone ends no line
             ":" + Pack6(Bytes(60), kBinHex) + ":", // BinHex without CR LF after its ":"
         }) {
        const Outcome out = Decode(text);
        EXPECT_EQ(out.text, text);
        EXPECT_TRUE(out.status.empty());
        EXPECT_TRUE(out.files.empty());
    }
}

TEST(Insertions, HeaderLookUp) {
    const std::string block = Base64Line(Bytes(45)) + "\r\n";
    struct Case {
        const char* name;
        std::string above;
        std::string kept;
        std::string fileName;
    };
    const Case cases[] = {
        {"ContentLineDirectlyAboveStays", "Hi\r\nContent-Type: a; name=x.bin\r\n",
         "Hi\r\nContent-Type: a; name=x.bin\r\n", "x.bin"},
        {"SecondContentLineTakesBoth",
         "Hi\r\nContent-Type: a; name=\"x y.bin\"\r\nContent-Transfer-Encoding: base64\r\n",
         "Hi\r\n", "x y.bin"},
        {"BoundaryEndsLookUp", "Content-Type: a; name=z.bin\r\n--b\r\n\r\n",
         "Content-Type: a; name=z.bin\r\n--b\r\n\r\n", ""},
        {"BoundaryDirectlyAbove", "Content-Type: a; name=z.bin\r\n--b\r\n",
         "Content-Type: a; name=z.bin\r\n--b\r\n", ""},
        {"OnlyFiveLinesUp",
         "Content-Type: a; name=far.bin\r\n1\r\n2\r\n3\r\n4\r\nContent-Type: b\r\n5\r\n",
         "Content-Type: a; name=far.bin\r\n1\r\n2\r\n3\r\n4\r\n", ""},
        {"EmptyLinesCount", "Content-Type: a\r\n\r\n\r\n\r\n\r\n\r\n\r\n",
         "Content-Type: a\r\n\r\n\r\n\r\n\r\n\r\n\r\n", ""},
        {"ContentLineFirstInText", "Content-Type: a; name=x.bin\r\n",
         "Content-Type: a; name=x.bin\r\n", "x.bin"},
        {"FifthLineUpReached", "Hi\r\nContent-Type: a\r\n\r\n\r\n\r\n\r\n\r\n", "Hi\r\n", ""},
        {"ContentCaseMatters", "content-type: a\r\nCONTENT-X: b\r\nx\r\n",
         "content-type: a\r\nCONTENT-X: b\r\nx\r\n", ""},
        {"FilenameBeforeName", "Content-Disposition: a; filename=f.bin; name=n.bin\r\n\r\n", "",
         "f.bin;"},
        {"BeginLine", "mail\r\nbegin 644   report.doc\r\n", "mail\r\n", "report.doc"},
        {"BeginLineOfAPath", "begin 600 ../../etc/passwd\r\n", "", "passwd"},
        {"TextStart", "", "", ""},
    };
    for (const Case& c : cases) {
        const Outcome out = Decode(c.above + block + "The end.\r\n", false);
        EXPECT_EQ(out.text, c.kept + "The end.\r\n") << c.name;
        ASSERT_EQ(out.files.size(), 1u) << c.name;
        EXPECT_EQ(out.files[0].name, c.fileName) << c.name;
        EXPECT_EQ(out.files[0].data, Bytes(45)) << c.name;
    }
}

TEST(Insertions, BinHexFile) {
    std::string data = Bytes(300);
    data.insert(100, 1000, '\0'); // a long run
    data.insert(50, 7, '\x90');   // a run of the marker byte itself
    data.insert(20, 1, '\x90');   // and the marker alone
    const std::string coded = RunLength(BinHexStream("pic.bin", data, data.size()));
    const std::string text =
        "(This file must be converted with BinHex 4.0)\r\n\r\n" + BinHexBlock(coded) + "after\r\n";
    const Outcome out = Decode(text);
    EXPECT_EQ(out.text, "(This file must be converted with BinHex 4.0)\r\n\r\nafter\r\n");
    EXPECT_EQ(out.status, Words{"bh"});
    ASSERT_EQ(out.files.size(), 1u);
    EXPECT_EQ(out.files[0].name, "pic.bin");
    EXPECT_EQ(out.files[0].data, data);
}

// Decodes a run-length coded BinHex stream directly.
std::pair<std::string, std::string> BinHex(std::string_view coded, Decods decoder = Decods()) {
    decoder.SetAlphabet(mv::kBinHex);
    decoder.DecodeBinHex(BinHexBlock(coded));
    return {decoder.DecodedData(), decoder.InsertionName()};
}

TEST(Insertions, BinHexStreamsThatLie) {
    const std::string header = BinHexStream("n", "", 0).substr(0, 23);
    // The claimed data length is cut to the bytes present.
    EXPECT_EQ(BinHex(RunLength(BinHexStream("n", "abc", 1000))),
              std::pair(std::string("abc") + std::string(4, '\0'), std::string("n")));
    // A run longer than the claimed data stops at it.
    EXPECT_EQ(BinHex(BinHexStream("n", "x\x90\xFF", 10)),
              std::pair(std::string(10, 'x'), std::string("n")));
    // A name running past the stream gives no name and no data.
    EXPECT_EQ(BinHex("\xC8"
                     "ab"),
              std::pair(std::string(), std::string()));
    // A header cut short gives the name but no data.
    EXPECT_EQ(BinHex(header.substr(0, 10)), std::pair(std::string(), std::string("n")));
    // A run marker before any byte and one at the end are dropped.
    EXPECT_EQ(BinHex("\x90\x05" + header.substr(0, 20) + "\x90"),
              std::pair(std::string(), std::string("n")));
    EXPECT_EQ(BinHex(std::string("\x90\x05", 2) + BinHexStream("n", "zz", 2) + "\x90"),
              std::pair(std::string("zz"), std::string("n")));
    // The ceiling holds whatever the header claims.
    const std::string big = BinHexStream("n", "", 0xFFFFFFFFu).substr(0, 23) + "y\x90\xFFy\x90\xFF";
    EXPECT_EQ(BinHex(big, Decods(100)).first, std::string(100 - 23, 'y'));
    EXPECT_EQ(BinHex(big).first, std::string(510, 'y'));
}

TEST(Insertions, BinHexKeepsKnownName) {
    Decods decoder;
    decoder.SetInsertionName("from header.bin");
    decoder.SetAlphabet(mv::kBinHex);
    decoder.DecodeBinHex(BinHexBlock(RunLength(BinHexStream("inner", "d", 1))));
    EXPECT_EQ(decoder.InsertionName(), "from header.bin");
    EXPECT_EQ(decoder.DecodedData(), "d");
}

TEST(Insertions, MeasureBlock) {
    Decods d;
    const std::string uuLine = "E!V*]&'/.*83?.I7P2Z8!7+<2;<@C?MDTC^I%H/M6L0QGPAUXTP``";
    // An END line belongs only when the whole line is END, after a line of length 0.
    const std::string uu = uuLine + "\r\n`\r\nEnD\r\nnext\r\n";
    EXPECT_EQ(d.MeasureBlock(uu, 0, mv::kUUEncode), uu.size() - 6);
    const std::string noEnd = uuLine + "\r\n`\r\nENDING\r\n";
    EXPECT_EQ(d.MeasureBlock(noEnd, 0, mv::kUUEncode), uuLine.size() + 5);
    // An empty line belongs only when a fitting line follows it.
    const std::string b64 = Base64Line(Bytes(45));
    EXPECT_EQ(d.MeasureBlock(b64 + "\r\n\r\n" + b64 + "\r\n\r\nx", 0, mv::kBase64),
              2 * b64.size() + 6);
    // "=" only in the last two places of a line.
    std::string badPad = b64;
    badPad[10] = '=';
    EXPECT_EQ(d.MeasureBlock(badPad, 0, mv::kBase64), 0u);
    EXPECT_EQ(d.MeasureBlock(b64, 0, mv::kBase64), b64.size()); // last line without CR LF
    EXPECT_EQ(d.MeasureBlock(b64, b64.size() + 5, mv::kBase64), 0u);
    EXPECT_EQ(d.MeasureBlock(b64, 0, 0), 0u);
    // A uuencode line is no base64 block and the other way round.
    EXPECT_EQ(d.MeasureBlock(uuLine, 0, mv::kBase64), 0u);
    EXPECT_EQ(d.MeasureBlock(b64, 0, mv::kUUEncode), 0u);
}

TEST(Insertions, AlphabetTable) {
    struct Case {
        int kind;
        unsigned char c;
        int value;
    };
    const Case cases[] = {
        {mv::kUUEncode, '`', 0},   {mv::kUUEncode, '!', 1},  {mv::kUUEncode, '_', 63},
        {mv::kUUEncode, ' ', 255}, {mv::kXXEncode, '+', 0},  {mv::kXXEncode, 'h', 45},
        {mv::kXXEncode, 'z', 63},  {mv::kBase64, '/', 63},   {mv::kBase64, '=', 128},
        {mv::kBinHex, '!', 0},     {mv::kBinHex, 'r', 63},   {mv::kBinHex, '7', 255},
        {mv::kBinHex, '=', 255},   {mv::kBinHex, 0xC0, 255}, {0, 'A', 255},
    };
    Decods d;
    for (const Case& c : cases) {
        d.SetAlphabet(c.kind);
        EXPECT_EQ(d.AlphabetValue(c.c), c.value) << c.kind << " " << c.c;
    }
}

TEST(Insertions, DecodersStopQuietly) {
    Decods d;
    d.SetAlphabet(mv::kBase64);
    d.DecodeBase64("QUJD\r\nREVG");
    EXPECT_EQ(d.DecodedData(), "ABCDEF");
    d.DecodeBase64("QUJDRA==QUJD");
    EXPECT_EQ(d.DecodedData(), "ABCD");
    d.DecodeBase64("QUJDR");
    EXPECT_EQ(d.DecodedData(), "ABC");
    d.DecodeBase64("");
    EXPECT_EQ(d.DecodedSize(), 0u);

    d.SetAlphabet(mv::kUUEncode);
    d.DecodeUUXX("#04)#\r\n\r\n\"1$0\r\n`\r\n#04)#\r\n");
    EXPECT_EQ(d.DecodedData(), "ABCDD");
    d.DecodeUUXX("#04)#\r\nend\r\n#04)#\r\n");
    EXPECT_EQ(d.DecodedData(), "ABC");
    d.DecodeUUXX("#0 )#\r\n"); // a blank is outside the alphabet
    EXPECT_EQ(d.DecodedData(), "");
    d.DecodeUUXX("_04)#"); // claims 63 bytes, carries 3
    EXPECT_EQ(d.DecodedSize(), 63u);
}

TEST(Insertions, LooksLikeText) {
    struct Case {
        std::string data;
        bool text;
    };
    const Case cases[] = {
        {"", true},
        {"plain words here ", true},
        {"tab\tform\fline\r\nend", true},
        {"nul\0byte "s, false},
        {"bell\x07 ", false},
        {"\xCF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0 ", true},
        {"averyverylongword a b c ", false}, // 17 against 3
        {"abcdefghij abcdefghi ", false},    // 10 against 9
        {"abcdefghi abcdefghi ", true},
        {"a,b. x ", false}, // two punctuation marks
        {"a,b x ", true},
        {"x averyverylongwordwithoutend", true}, // the last word is not scored
        {"{|}~\x7F ok ", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mv::LooksLikeText(c.data, true), c.text) << c.data;
        EXPECT_FALSE(mv::LooksLikeText(c.data, false)) << c.data;
    }
}

TEST(Insertions, LineHelpers) {
    const std::string text = "one\r\n\r\nthree\r\nfour";
    EXPECT_EQ(mv::PrevLineStart(text, 0), 0u);
    EXPECT_EQ(mv::PrevLineStart(text, 5), 0u);
    EXPECT_EQ(mv::PrevLineStart(text, 7), 5u); // the empty line starts at its CR
    EXPECT_EQ(mv::PrevLineStart(text, 14), 7u);
    EXPECT_EQ(mv::ReadLine(text, 0), "one");
    EXPECT_EQ(mv::ReadLine(text, 5), "");
    EXPECT_EQ(mv::ReadLine(text, 14), "four");
    EXPECT_EQ(mv::ReadLine(text, 99), "");

    EXPECT_EQ(mv::PosNoCase("name=", "Content-Type: x; NAME=a", 0), 17u);
    EXPECT_EQ(mv::PosNoCase("name=", "name=a name=b", 1), 7u);
    EXPECT_EQ(mv::PosNoCase("name=", "nam", 0), std::string_view::npos);
    EXPECT_EQ(mv::PosNoCase("name=", "name=", 9), std::string_view::npos);

    EXPECT_EQ(mv::ReadHeaderValue("x=  \"a b.zip\" rest", 2), "a b.zip");
    EXPECT_EQ(mv::ReadHeaderValue("x=\"open", 2), "open");
    EXPECT_EQ(mv::ReadHeaderValue("x=a.zip rest", 2), "a.zip");
    EXPECT_EQ(mv::ReadHeaderValue("x=   ", 2), "");
    EXPECT_EQ(mv::ReadHeaderValue("x=", 7), "");

    Decods d;
    d.ParseHeaderLine("Content-Type: application/zip; Name=\"n.zip\"");
    EXPECT_EQ(d.InsertionName(), "n.zip");
    d.ParseHeaderLine("Content-Disposition: attachment; filename=f.zip");
    EXPECT_EQ(d.InsertionName(), "n.zip"); // the first name found stays
}

TEST(Insertions, SafeAttachmentName) {
    const std::string cyrillic(200, '\xE0'); // two bytes each in UTF-8
    const std::string dashes(100, '\x97');   // the em dash takes three
    const std::pair<std::string, std::string> cases[] = {
        {"report.doc", "report.doc"},
        {"../../etc/passwd", "passwd"},
        {"C:\\Windows\\evil.exe", "evil.exe"},
        {"c:autoexec.bat", "autoexec.bat"},
        {"dir/", ""},
        {".", ""},
        {"..", ""},
        {"a/..", ""},
        {".\x01.", ""},
        {"tab\tand\x7F"
         "del",
         "tabanddel"},
        {std::string(300, 'a'), std::string(255, 'a')},
        {cyrillic, std::string(127, '\xE0')},
        {dashes, std::string(85, '\x97')},
        {"...", "..."},
    };
    for (const auto& [name, safe] : cases)
        EXPECT_EQ(mv::SafeAttachmentName(name), safe) << name;
}

TEST(Insertions, UnsafeNamesReachTheWindowBare) {
    const std::string block = Base64Line(Bytes(45)) + "\r\n";
    const Outcome out = Decode(
        "Content-Type: a\r\nContent-Disposition: a; filename=\"..\\..\\x\r\ny.exe\"\r\n" + block,
        false);
    ASSERT_EQ(out.files.size(), 1u);
    EXPECT_EQ(out.files[0].name, "x");
}

} // namespace
