#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "converters/insertions.h"
#include "util/safe_file.h"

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
    const std::string chars = std::string(":").append(Pack6(coded, kBinHex));
    std::string out;
    for (std::size_t i = 0; i < chars.size(); i += 64)
        out.append(chars, i, 64).append("\r\n");
    out.resize(out.size() - 2);
    return out.append(":\r\n");
}

// The pass as it first was: every block is erased from the text and its decoded text inserted in
// its place, moving the rest of the text each time. Slow, but plainly right: the reference for
// the pass that builds its result in one go.
std::size_t OldRemovalStart(Decods& d, const std::string& text, std::size_t blockStart) {
    if (blockStart == 0) return 0;
    std::size_t removal = blockStart;
    std::size_t lineStart = mv::PrevLineStart(text, blockStart);
    std::string line = mv::ReadLine(text, lineStart);
    if (line.starts_with("--")) return removal;
    std::string head = line.substr(0, 6);
    std::transform(head.begin(), head.end(), head.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    if (head == "BEGIN ") {
        removal = lineStart;
        std::size_t pos = 5;
        while (pos < line.size() && line[pos] == ' ')
            ++pos;
        while (pos < line.size() && line[pos] != ' ')
            ++pos;
        d.SetInsertionName(mv::ReadHeaderValue(line, pos));
    } else {
        d.ParseHeaderLine(line);
    }
    for (int i = 0; i < 5 && lineStart > 0; ++i) {
        lineStart = mv::PrevLineStart(text, lineStart);
        line = mv::ReadLine(text, lineStart);
        if (line.empty()) continue;
        if (line.starts_with("--")) break;
        if (line.starts_with("Content-")) removal = lineStart;
        d.ParseHeaderLine(line);
    }
    return removal;
}

Outcome EraseAndInsert(std::string text, bool checkText) {
    static const char* const kWords[] = {"", "xx", "uu", "b64", "bh"};
    Outcome out;
    Decods d;
    auto nextLine = [&](std::size_t end) {
        if (end >= text.size()) return text.size();
        return end + 1 < text.size() && text[end + 1] == '\n' ? end + 2 : end + 1;
    };
    std::size_t pos = 0;
    while (pos + 1 < text.size()) {
        const std::size_t lineEnd = std::min(text.find('\r', pos), text.size());
        const std::string_view line = std::string_view(text).substr(pos, lineEnd - pos);
        int kind = 0;
        std::size_t length = 0;
        if (line.size() >= 50 && line.size() <= 80 &&
            std::all_of(line.begin(), line.end(), [](char c) { return c >= 0x21 && c <= 0x7A; }))
            for (int k = mv::kXXEncode; k <= mv::kBinHex; ++k)
                if (const std::size_t m = d.MeasureBlock(text, pos, k); m > length) {
                    length = m;
                    kind = k;
                }
        if (kind == 0) {
            pos = nextLine(lineEnd);
            continue;
        }
        d.SetInsertionName("");
        const std::size_t removal = OldRemovalStart(d, text, pos);
        const std::string block = text.substr(pos, length);
        text.erase(removal, pos + length - removal);
        pos = removal;
        d.SetAlphabet(kind);
        if (kind == mv::kBase64)
            d.DecodeBase64(block);
        else if (kind == mv::kBinHex)
            d.DecodeBinHex(block);
        else
            d.DecodeUUXX(block);
        out.status.push_back(kWords[kind]);
        if (mv::LooksLikeText(d.DecodedData(), checkText)) {
            const std::string inserted = "\r\n" + d.DecodedData() + "\r\n";
            text.insert(pos, inserted);
            pos += inserted.size();
        } else {
            out.files.push_back({d.DecodedData(), mv::SafeAttachmentName(d.InsertionName())});
        }
    }
    out.text = std::move(text);
    return out;
}

// A mail text of random pieces: plain, empty and odd lines, header lines, boundaries and begin
// lines, and blocks of every kind, some of them decoding to text that holds header lines itself.
// Base64 lines are chosen so that no other kind fits them.
class MailMaker {
public:
    explicit MailMaker(unsigned seed) : state_(seed) {}

    std::string Mail(int pieces) {
        std::string text;
        for (int i = 0; i < pieces; ++i)
            text += Piece();
        if (Next(4) == 0) text += "no line end at the end";
        return text;
    }

private:
    unsigned Next(unsigned n) {
        state_ = state_ * 1103515245u + 12345u;
        return (state_ >> 8) % n;
    }

    std::string Data(std::size_t n) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i)
            s.push_back(static_cast<char>(Next(256)));
        return s;
    }

    static bool OnlyBase64(const std::string& line) {
        Decods d;
        return d.MeasureBlock(line, 0, mv::kXXEncode) == 0 &&
               d.MeasureBlock(line, 0, mv::kUUEncode) == 0;
    }

    // Base64 lines of `data`, `perLine` bytes each.
    std::string Base64Lines(const std::string& data, std::size_t perLine) {
        std::string out;
        for (std::size_t i = 0; i < data.size(); i += perLine)
            out += Base64Line(data.substr(i, perLine)) + "\r\n";
        return out;
    }

    std::string Base64Block(bool textLike) {
        static const char* const kText[] = {
            "Content-Type: text/plain; name=inner.txt\r\nContent-Id: 1\r\n",
            "--inner\r\nbegin 644 inner.doc\r\n", "plain words of a letter that was sent twice ",
            "and more words here, then some more ", "\r\n\r\n"};
        for (;;) {
            std::string data;
            if (textLike)
                while (data.size() < 40 + Next(100))
                    data += kText[Next(5)];
            else
                data = Data(39 + Next(3) * 21 + Next(30));
            const std::size_t perLine = Next(2) == 0 ? 39 : 57;
            const std::string lines = Base64Lines(data, perLine);
            bool fine = true;
            for (std::size_t at = 0; at < lines.size(); at = lines.find('\n', at) + 1)
                fine = fine && OnlyBase64(lines.substr(at, lines.find('\r', at) - at));
            if (fine) return lines;
        }
    }

    std::string UUBlock(std::string_view alphabet, bool withEnd) {
        const std::string data = Data(45 + Next(60));
        std::string out;
        for (std::size_t i = 0; i < data.size(); i += 45) {
            const std::string part = data.substr(i, 45);
            std::string line = alphabet[part.size()] + Pack6(part, alphabet);
            // A line above a block that has no CR of its own runs on into the block, where a
            // name may stand.
            if (alphabet[1] == '!' && line.size() > 40 && Next(3) == 0)
                line.replace(5, 7, "NAME=Q" + std::to_string(Next(10)));
            out += line + "\r\n";
        }
        out += std::string(1, alphabet[0]) + "\r\n";
        if (withEnd) out += "end\r\n";
        return out;
    }

    std::string Piece() {
        static constexpr std::string_view kUU =
            "`!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_";
        static constexpr std::string_view kXX =
            "+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        switch (Next(16)) {
        case 0:
            return "Plain words of a letter.\r\n";
        case 1:
            return "\r\n";
        case 2:
            return std::vector<std::string>{"odd\nline\r\n", "lone\rreturn\r\n", "odd\n"}[Next(3)];
        case 3:
            return "Content-Type: application/octet-stream; name=n" + std::to_string(Next(9)) +
                   ".bin\r\n";
        case 4:
            return "Content-Disposition: attachment; filename=\"f.bin\"\r\n";
        case 5:
            return Next(2) == 0 ? "Content-Transfer-Encoding: base64\r\n" : "Content-Id: <x>\r\n";
        case 6:
            return "--boundary\r\n";
        case 7:
            return "begin 644 r" + std::to_string(Next(9)) + ".doc\r\n";
        case 8:
        case 9:
            return Base64Block(false);
        case 10:
        case 11:
            return Base64Block(true);
        case 12:
            return UUBlock(kUU, Next(2) == 0);
        case 13:
            return UUBlock(kXX, Next(2) == 0);
        case 14: {
            std::string data = Data(30 + Next(200));
            data.insert(Next(static_cast<unsigned>(data.size())), 1 + Next(300), 'a');
            const std::string name = Next(2) == 0 ? "" : "mac.bin";
            return BinHexBlock(RunLength(BinHexStream(name, data, data.size() - Next(20))));
        }
        default:
            return "A line with a word or two more.\r\n";
        }
    }

    unsigned state_;
};

TEST(Insertions, OnePassGivesWhatErasingAndInsertingGave) {
    for (unsigned seed = 1; seed <= 400; ++seed) {
        MailMaker maker(seed);
        const std::string mail = maker.Mail(5 + static_cast<int>(seed % 40));
        for (const bool checkText : {true, false}) {
            const Outcome expected = EraseAndInsert(mail, checkText);
            const Outcome got = Decode(mail, checkText);
            ASSERT_EQ(got.text, expected.text) << seed << " " << checkText;
            ASSERT_EQ(got.status, expected.status) << seed << " " << checkText;
            ASSERT_EQ(got.files.size(), expected.files.size()) << seed << " " << checkText;
            for (std::size_t i = 0; i < got.files.size(); ++i) {
                EXPECT_EQ(got.files[i].data, expected.files[i].data) << seed << " " << i;
                EXPECT_EQ(got.files[i].name, expected.files[i].name) << seed << " " << i;
            }
        }
    }
}

TEST(Insertions, TextWithoutBlocksIsNotCopied) {
    std::string text = "Plain words of a letter.\r\n" + Base64Line(Bytes(45)) + " x\r\n";
    const std::string before = text;
    const char* const data = text.data();
    mv::DecodeInsertions(text, true, {}, {});
    EXPECT_EQ(text, before);
    EXPECT_EQ(text.data(), data);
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
        const std::string text = std::string(":")
                                     .append(chars, 0, length - 1)
                                     .append("\r\n")
                                     .append(chars, length - 1)
                                     .append(":\r\n");
        EXPECT_EQ(Decode(text).status, found ? Words{"bh"} : Words{}) << length;
    }
}

TEST(Insertions, TextsThatHoldNoBlock) {
    const std::string line = Base64Line(Bytes(45));
    const std::string blank = line.substr(0, 30) + " " + line.substr(31);
    for (const std::string& text : std::vector<std::string>{
             std::string{},
             "short\r\nlines\r\n",
             blank + "\r\n",
             // LF alone ends no line
             std::string("x\n").append(line).append("\n").append(line).append("\ny\n"),
             // BinHex without CR LF after its ":"
             std::string(":").append(Pack6(Bytes(60), kBinHex)).append(":"),
         }) {
        const Outcome out = Decode(text);
        EXPECT_EQ(out.text, text);
        EXPECT_TRUE(out.status.empty());
        EXPECT_TRUE(out.files.empty());
    }
}

TEST(Insertions, HeaderLookUp) {
    const std::string block = Base64Line(Bytes(45)) + "\r\n";
    const std::string longest = std::string(998 - 12, 'y') + "\r\n"; // after "Content-Id: "
    const std::string longer = std::string(999, 'y') + "\r\n";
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
        // Mail allows a header line 998 characters; a longer line is body text and ends the
        // look-up.
        {"LongestHeaderLine", "Hi\r\nContent-Type: a; name=x.bin\r\nContent-Id: " + longest,
         "Hi\r\n", "x.bin"},
        {"LongerLineDirectlyAbove", "Hi\r\nContent-Type: a; name=x.bin\r\nContent-Id: y" + longest,
         "Hi\r\nContent-Type: a; name=x.bin\r\nContent-Id: y" + longest, ""},
        {"LongerLineFurtherUp",
         "Content-Type: a; name=far.bin\r\n" + longer + "Content-Type: b\r\n",
         "Content-Type: a; name=far.bin\r\n" + longer + "Content-Type: b\r\n", ""},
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

TEST(Insertions, BinHexCeilingHoldsForTheWholeText) {
    // Each block claims a data fork of 4 GB made of runs: words and long runs of blanks, so the
    // data looks like text and goes back into the text.
    std::string runs;
    for (int i = 0; i < 40; ++i)
        runs += "word \x90\xFF";
    const std::string bomb =
        BinHexBlock(BinHexStream("bomb.txt", "", 0xFFFFFFFFu).substr(0, 23) + runs);
    const std::string mail = "Three bombs\r\n" + bomb + bomb + "between\r\n" + bomb + "after\r\n";
    const std::string cut = "bh (cut: insertions over 5000 bytes)";
    for (const bool checkText : {true, false}) {
        Decods decoder(5000);
        for (int run = 0; run < 2; ++run) { // every text gets the whole ceiling anew
            std::string text = mail;
            Words status;
            std::size_t attached = 0;
            decoder.DecodeInsertions(
                text, checkText, [&](const std::string& w) { status.push_back(w); },
                [&](std::string data, std::string) { attached += data.size(); });
            // The lines around the blocks stay, each block put back between CR LF pairs; the
            // header of the first stream counts against the ceiling too.
            EXPECT_TRUE(text.starts_with("Three bombs\r\n")) << checkText;
            EXPECT_TRUE(text.ends_with("after\r\n")) << checkText;
            const std::size_t decoded = checkText ? text.size() - 29 - 3 * 4 : attached;
            EXPECT_LE(decoded + 23, 5000u) << checkText;
            EXPECT_GE(decoded + 23, 4900u) << checkText;
            EXPECT_EQ(status, (Words{cut, cut, cut})) << checkText;
            EXPECT_TRUE(decoder.BinHexCut());
        }
    }
    EXPECT_EQ(Decods().CutStatus(), "bh (cut: insertions over 256 MB)");
}

TEST(Insertions, BinHexCeilingCutsOnlyWhatItCuts) {
    const std::string data = Bytes(100) + std::string(900, 'z');
    const std::string whole = RunLength(BinHexStream("n", data, data.size()));
    struct Case {
        std::size_t ceiling;
        std::size_t dataKept;
        bool cut;
    };
    // The stream is 23 bytes of header, the fork, and four bytes of checksums never expanded.
    for (const Case c : {Case{2000, 1000, false}, Case{1023, 1000, false}, Case{1022, 999, true},
                         Case{500, 477, true}, Case{10, 0, true}}) {
        Decods decoder(c.ceiling);
        decoder.SetAlphabet(mv::kBinHex);
        decoder.DecodeBinHex(BinHexBlock(whole));
        EXPECT_EQ(decoder.DecodedData(), data.substr(0, c.dataKept)) << c.ceiling;
        EXPECT_EQ(decoder.BinHexCut(), c.cut) << c.ceiling;
    }
    // What one block used is gone for the next.
    Decods decoder(1500);
    decoder.SetAlphabet(mv::kBinHex);
    decoder.DecodeBinHex(BinHexBlock(whole));
    EXPECT_FALSE(decoder.BinHexCut());
    decoder.DecodeBinHex(BinHexBlock(whole));
    EXPECT_EQ(decoder.DecodedData(), data.substr(0, 1500 - 1023 - 23));
    EXPECT_TRUE(decoder.BinHexCut());
}

TEST(Insertions, TieGoesToTheKindThePartNames) {
    // "Zm9v..." is base64 for "foofoo..." and fits the xxencode rule too; "FAAA..." fits
    // base64 and uuencode.
    std::string fitsXX;
    std::string fitsUU;
    for (int i = 0; i < 13; ++i) {
        fitsXX += "Zm9v";
        fitsUU += "FAAA";
    }
    struct Case {
        const char* name;
        std::string above;
        std::string line;
        int kind;
    };
    const Case cases[] = {
        {"Base64OverXX", "Content-Transfer-Encoding: base64\r\n", fitsXX, mv::kBase64},
        {"Base64OverUU", "Content-Transfer-Encoding: base64\r\n", fitsUU, mv::kBase64},
        {"AnyCase", "content-transfer-encoding:   BASE64\r\n", fitsXX, mv::kBase64},
        {"FarUpInPart",
         "Content-Type: a; name=a.bin\r\nContent-Transfer-Encoding: base64\r\n1\r\n2\r\n\r\n3\r\n",
         fitsXX, mv::kBase64},
        {"UUOverBase64", "Content-Transfer-Encoding: x-uuencode\r\n\r\n", fitsUU, mv::kUUEncode},
        {"PlainUUName", "Content-Transfer-Encoding: uuencode\r\n", fitsUU, mv::kUUEncode},
        {"NamedKindNotTied", "Content-Transfer-Encoding: x-uuencode\r\n", fitsXX, mv::kXXEncode},
        {"NoHeaderLowerKind", "Content-Type: a\r\n", fitsXX, mv::kXXEncode},
        {"NoHeaderLowerKindUU", "", fitsUU, mv::kUUEncode},
        {"OtherEncoding", "Content-Transfer-Encoding: 7bit\r\n", fitsXX, mv::kXXEncode},
        {"HeaderOfPartAbove", "Content-Transfer-Encoding: base64\r\n\r\n--b\r\n\r\n", fitsXX,
         mv::kXXEncode},
        {"TooFarUp", "Content-Transfer-Encoding: base64\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n", fitsXX,
         mv::kXXEncode},
    };
    for (const Case& c : cases) {
        static const Words kWord[] = {{}, {"xx"}, {"uu"}, {"b64"}, {"bh"}};
        Decods reference;
        ASSERT_EQ(reference.MeasureBlock(c.line, 0, mv::kBase64), c.line.size()) << c.name;
        reference.SetAlphabet(c.kind);
        if (c.kind == mv::kBase64)
            reference.DecodeBase64(c.line);
        else
            reference.DecodeUUXX(c.line);
        const Outcome out = Decode(c.above + c.line + "\r\nThe end.\r\n", false);
        EXPECT_EQ(out.status, kWord[c.kind]) << c.name;
        ASSERT_EQ(out.files.size(), 1u) << c.name;
        EXPECT_EQ(out.files[0].data, reference.DecodedData()) << c.name;
    }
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

TEST(Insertions, ProposedAttachmentNameIsNeverHidden) {
    const std::pair<std::string, std::string> cases[] = {
        {"report.doc", "report.doc"},
        {".bashrc", "bashrc"},
        {"..profile", "profile"},
        {"../.ssh/.x", "x"},
        {"...", ""},
        {".", ""},
        {"a.b.", "a.b."},
        {"\x01.hidden", "hidden"},
    };
    for (const auto& [name, proposed] : cases)
        EXPECT_EQ(mv::ProposedAttachmentName(name), proposed) << name;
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
