#include "converters/insertions.h"

#include <algorithm>
#include <cstdint>

#include "converters/lat_un.h"
#include "encodings/cp1251.h"

namespace mv {

namespace {

constexpr std::string_view kXXAlphabet =
    "+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// The blank that classic uuencode uses for 0 is left out: "`" stands for it, so a candidate
// line never holds a blank.
constexpr std::string_view kUUAlphabet =
    "`!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_";
constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kBinHexAlphabet =
    "!\"#$%&'()*+,-012345689@ABCDEFGHIJKLMNPQRSTUVXYZ[`abcdefhijklmpqr";

constexpr unsigned char kNoValue = 255;
constexpr unsigned char kPadValue = 128;

constexpr std::size_t kMinCandidateLine = 50;
constexpr std::size_t kMaxCandidateLine = 80;
// Lines above a block that may still be its header.
constexpr int kHeaderLookUp = 5;
// Longest name a file system takes.
constexpr std::size_t kMaxNameBytes = 255;

constexpr std::size_t npos = std::string_view::npos;

unsigned char Byte(char c) {
    return static_cast<unsigned char>(c);
}

bool StartsWithNoCase(std::string_view line, std::string_view prefix) {
    if (line.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (UpCaseChar(Byte(line[i])) != UpCaseChar(Byte(prefix[i]))) return false;
    return true;
}

bool EqualsNoCase(std::string_view line, std::string_view word) {
    return line.size() == word.size() && StartsWithNoCase(line, word);
}

// The CR that ends the line starting at `pos`, or the end of the text.
std::size_t LineEnd(std::string_view text, std::size_t pos) {
    const std::size_t cr = text.find('\r', pos);
    return cr == npos ? text.size() : cr;
}

// The start of the line after the one that ends at `end`: past CR LF, past a lone CR, or the end
// of the text.
std::size_t NextLineStart(std::string_view text, std::size_t end) {
    if (end >= text.size()) return text.size();
    return end + 1 < text.size() && text[end + 1] == '\n' ? end + 2 : end + 1;
}

bool IsCandidateLine(std::string_view line) {
    if (line.size() < kMinCandidateLine || line.size() > kMaxCandidateLine) return false;
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return Byte(c) >= 0x21 && Byte(c) <= 0x7A; });
}

bool IsPunctuation(unsigned char b) {
    return (b >= 0x21 && b <= 0x2F) || (b >= 0x3A && b <= 0x40) || (b >= 0x5B && b <= 0x60) ||
           (b >= 0x7B && b <= 0x7F);
}

bool IsWordSeparator(unsigned char b) {
    return b == 9 || b == 10 || b == 12 || b == 13 || b == 32;
}

std::size_t Utf8Length(unsigned char c) {
    const char16_t unit = Win1251ToUnicode(c);
    return unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
}

// Turns four six-bit values into bytes, keeping at most `limit` of the three.
void PutGroup(const unsigned char (&s)[4], std::size_t limit, std::string& out) {
    const unsigned char bytes[3] = {
        static_cast<unsigned char>(s[0] << 2 | s[1] >> 4),
        static_cast<unsigned char>((s[1] & 0x0F) << 4 | s[2] >> 2),
        static_cast<unsigned char>((s[2] & 0x03) << 6 | s[3]),
    };
    for (std::size_t i = 0; i < std::min<std::size_t>(limit, 3); ++i)
        out.push_back(static_cast<char>(bytes[i]));
}

// The bytes that a group cut short after `count` values still carries in full.
std::size_t BytesOfPartialGroup(std::size_t count) {
    return count <= 1 ? 0 : count - 1;
}

std::uint32_t BigEndian32(std::string_view s, std::size_t pos) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v = v << 8 | Byte(s[pos + i]);
    return v;
}

} // namespace

std::size_t PosNoCase(std::string_view key, std::string_view line, std::size_t start) {
    if (key.empty()) return npos;
    for (std::size_t pos = start; pos < line.size() && line.size() - pos >= key.size(); ++pos)
        if (StartsWithNoCase(line.substr(pos), key)) return pos;
    return npos;
}

std::string ReadHeaderValue(std::string_view line, std::size_t pos) {
    while (pos < line.size() && line[pos] == ' ')
        ++pos;
    if (pos >= line.size()) return {};
    if (line[pos] == '"') {
        const std::size_t close = line.find('"', pos + 1);
        return std::string(line.substr(pos + 1, close == npos ? npos : close - pos - 1));
    }
    const std::size_t blank = line.find(' ', pos);
    return std::string(line.substr(pos, blank == npos ? npos : blank - pos));
}

std::size_t PrevLineStart(std::string_view text, std::size_t pos) {
    pos = std::min(pos, text.size());
    // pos - 2 is the CR that ends the line above; that line starts after the LF before it.
    if (pos < 3) return 0;
    const std::size_t lf = text.rfind('\n', pos - 3);
    return lf == npos ? 0 : lf + 1;
}

std::string ReadLine(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return {};
    return std::string(text.substr(pos, LineEnd(text, pos) - pos));
}

bool LooksLikeText(std::string_view data, bool checkText) {
    if (!checkText) return false;
    long long balance = 0;
    long long wordLength = 0;
    int punctuation = 0;
    for (const char c : data) {
        const unsigned char b = Byte(c);
        if (IsWordSeparator(b)) {
            balance += wordLength > 9 || punctuation >= 2 ? -wordLength : wordLength;
            wordLength = 0;
            punctuation = 0;
            continue;
        }
        if (b < 0x20) return false;
        ++wordLength;
        if (IsPunctuation(b)) ++punctuation;
    }
    return balance >= 0;
}

std::string SafeAttachmentName(std::string_view name) {
    const std::size_t cut = name.find_last_of("/\\:");
    if (cut != npos) name.remove_prefix(cut + 1);
    std::string safe;
    std::size_t utf8Bytes = 0;
    for (const char c : name) {
        const unsigned char b = Byte(c);
        if (b < 0x20 || b == 0x7F) continue;
        utf8Bytes += Utf8Length(b);
        if (utf8Bytes > kMaxNameBytes) break;
        safe.push_back(c);
    }
    if (safe == "." || safe == "..") safe.clear();
    return safe;
}

Decods::Decods(std::size_t binHexStreamCeiling) : binHexStreamCeiling_(binHexStreamCeiling) {
    alphabetTable_.fill(kNoValue);
}

void Decods::SetAlphabet(int kind) {
    alphabetTable_.fill(kNoValue);
    alphabetKind_ = kind;
    std::string_view alphabet;
    switch (kind) {
    case kXXEncode:
        alphabet = kXXAlphabet;
        break;
    case kUUEncode:
        alphabet = kUUAlphabet;
        break;
    case kBase64:
        alphabet = kBase64Alphabet;
        alphabetTable_[Byte('=')] = kPadValue;
        break;
    case kBinHex:
        alphabet = kBinHexAlphabet;
        break;
    default:
        alphabetKind_ = 0;
        return;
    }
    for (std::size_t i = 0; i < alphabet.size(); ++i)
        alphabetTable_[Byte(alphabet[i])] = static_cast<unsigned char>(i);
}

bool Decods::LineFits(std::string_view line) const {
    if (line.empty()) return false;
    for (const char c : line)
        if (alphabetTable_[Byte(c)] == kNoValue) return false;
    if (alphabetKind_ == kBase64) {
        if (line.size() % 4 != 0) return false;
        const std::size_t pad = line.find('=');
        return pad == npos || pad >= line.size() - 2;
    }
    // The first character gives the number of bytes; the rest must carry them in groups of four.
    const std::size_t n = alphabetTable_[Byte(line[0])];
    const std::size_t groups = (n + 2) / 3;
    const std::size_t length = line.size() - 1;
    return n + groups <= length && length <= 4 * groups;
}

std::size_t Decods::MeasureBinHex(std::string_view text, std::size_t start) const {
    if (start >= text.size() || text[start] != ':') return 0;
    std::size_t pos = start + 1;
    while (pos < text.size() &&
           (text[pos] == '\r' || text[pos] == '\n' || alphabetTable_[Byte(text[pos])] != kNoValue))
        ++pos;
    if (text.size() - pos < 3 || text.substr(pos, 3) != ":\r\n") return 0;
    return pos + 3 - start;
}

std::size_t Decods::MeasureBlock(std::string_view text, std::size_t start, int kind) {
    SetAlphabet(kind);
    if (alphabetKind_ == 0 || start >= text.size()) return 0;
    if (kind == kBinHex) return MeasureBinHex(text, start);

    std::size_t end = start; // past the last line that belongs to the block
    std::size_t pos = start;
    while (pos < text.size()) {
        if (text[pos] == '\r') {
            // An empty line joins the block only when a fitting line follows it.
            pos = NextLineStart(text, pos);
            continue;
        }
        const std::size_t lineEnd = LineEnd(text, pos);
        const std::string_view line = text.substr(pos, lineEnd - pos);
        if (!LineFits(line)) break;
        pos = end = NextLineStart(text, lineEnd);
        if (kind == kBase64) {
            // Padding closes a base64 block: a second block after an empty line is a block of
            // its own and is decoded by itself.
            if (line.find('=') != npos) break;
            continue;
        }
        if (alphabetTable_[Byte(line[0])] == 0) {
            const std::size_t endLineEnd = LineEnd(text, pos);
            if (EqualsNoCase(text.substr(pos, endLineEnd - pos), "END") &&
                text.substr(endLineEnd).starts_with("\r\n")) {
                end = endLineEnd + 2;
                break;
            }
        }
    }
    return end - start;
}

void Decods::DecodeUUXX(std::string_view block) {
    decodedData_.clear();
    std::size_t pos = 0;
    while (pos < block.size()) {
        if (block[pos] == '\r') {
            pos = NextLineStart(block, pos);
            continue;
        }
        const std::size_t lineEnd = LineEnd(block, pos);
        const std::string_view line = block.substr(pos, lineEnd - pos);
        // Only a line that is END as a whole closes the data: a data line may well begin with
        // those letters.
        if (EqualsNoCase(line, "END")) return;
        const std::size_t n = alphabetTable_[Byte(line[0])];
        if (n == 0 || n > 63) return;
        std::size_t written = 0;
        for (std::size_t i = 1; written < n; i += 4) {
            unsigned char s[4] = {0, 0, 0, 0};
            for (std::size_t j = 0; j < 4; ++j) {
                if (i + j >= line.size()) break;
                s[j] = alphabetTable_[Byte(line[i + j])];
                if (s[j] > 63) return;
            }
            PutGroup(s, n - written, decodedData_);
            written += std::min<std::size_t>(n - written, 3);
        }
        pos = NextLineStart(block, lineEnd);
    }
}

std::string Decods::UnpackGroups(std::string_view chars) const {
    std::string out;
    unsigned char s[4] = {0, 0, 0, 0};
    std::size_t count = 0;
    for (const char c : chars) {
        if (c == '\r' || c == '\n') continue;
        const unsigned char v = alphabetTable_[Byte(c)];
        if (v > 63) break; // the pad, the closing ":" or a stray character ends the data
        s[count++] = v;
        if (count == 4) {
            PutGroup(s, 3, out);
            count = 0;
        }
    }
    if (count > 0) {
        std::fill(s + count, s + 4, 0);
        PutGroup(s, BytesOfPartialGroup(count), out);
    }
    return out;
}

void Decods::DecodeBase64(std::string_view block) {
    decodedData_ = UnpackGroups(block);
}

void Decods::DecodeBinHex(std::string_view block) {
    decodedData_.clear();
    if (block.starts_with(':')) block.remove_prefix(1);
    const std::string stream = UnpackGroups(block);

    // Run-length expansion. The header (name length, name, type, creator, flags, the fork
    // lengths) tells where the data fork ends; nothing past it is needed, and the ceiling keeps a
    // forged run count from growing the stream without end.
    constexpr unsigned char kRunMarker = 0x90;
    std::string expanded;
    std::size_t limit = binHexStreamCeiling_;
    bool headerRead = false;
    for (std::size_t i = 0; i < stream.size() && expanded.size() < limit; ++i) {
        const unsigned char b = Byte(stream[i]);
        if (b != kRunMarker) {
            expanded.push_back(static_cast<char>(b));
        } else if (i + 1 < stream.size()) {
            const unsigned char repeat = Byte(stream[++i]);
            if (repeat == 0)
                expanded.push_back(static_cast<char>(kRunMarker));
            else if (!expanded.empty())
                expanded.append(std::min<std::size_t>(repeat - 1u, limit - expanded.size()),
                                expanded.back());
        }
        // A marker with nothing before it, or with no count after it, is dropped.
        if (!headerRead && !expanded.empty()) {
            const std::size_t m = Byte(expanded[0]);
            if (expanded.size() >= m + 16) {
                const std::size_t forkEnd = m + 22 + std::size_t{BigEndian32(expanded, m + 12)};
                limit = std::min(limit, forkEnd);
                headerRead = true;
            }
        }
    }
    if (expanded.size() > limit) expanded.resize(limit);

    if (expanded.empty()) return;
    const std::size_t m = Byte(expanded[0]);
    if (insertionName_.empty() && m > 0 && expanded.size() >= 1 + m)
        insertionName_ = expanded.substr(1, m);
    if (headerRead && expanded.size() > m + 22) decodedData_ = expanded.substr(m + 22);
}

void Decods::ParseHeaderLine(std::string_view line) {
    if (!insertionName_.empty()) return;
    if (const std::size_t pos = PosNoCase("filename=", line, 0); pos != npos)
        insertionName_ = ReadHeaderValue(line, pos + 9);
    else if (const std::size_t at = PosNoCase("name=", line, 0); at != npos)
        insertionName_ = ReadHeaderValue(line, at + 5);
}

std::size_t Decods::RemovalStart(std::string_view text, std::size_t blockStart) {
    // Above the first line there is nothing; the text's own start is no header.
    if (blockStart == 0) return blockStart;
    std::size_t removal = blockStart;
    std::size_t lineStart = PrevLineStart(text, blockStart);
    std::string line = ReadLine(text, lineStart);
    // A MIME boundary belongs to the enclosing message, never to this block.
    if (line.starts_with("--")) return removal;
    if (StartsWithNoCase(line, "BEGIN ")) {
        removal = lineStart;
        // "begin <mode> <name>": pass the blanks and the mode, then read the name.
        std::size_t pos = 5;
        while (pos < line.size() && line[pos] == ' ')
            ++pos;
        while (pos < line.size() && line[pos] != ' ')
            ++pos;
        insertionName_ = ReadHeaderValue(line, pos);
    } else {
        ParseHeaderLine(line);
    }
    for (int i = 0; i < kHeaderLookUp && lineStart > 0; ++i) {
        lineStart = PrevLineStart(text, lineStart);
        line = ReadLine(text, lineStart);
        if (line.empty()) continue;
        if (line.starts_with("--")) break;
        if (line.starts_with("Content-")) removal = lineStart;
        ParseHeaderLine(line);
    }
    return removal;
}

void Decods::DecodeInsertions(std::string& text, bool checkText, const StatusFn& addStatus,
                              const AddFileBufferFn& addFileBuffer) {
    static constexpr std::string_view kStatusWords[] = {"", "xx", "uu", "b64", "bh"};
    std::size_t pos = 0;
    while (pos + 1 < text.size()) {
        const std::size_t lineEnd = LineEnd(text, pos);
        int kind = 0;
        std::size_t length = 0;
        if (IsCandidateLine(std::string_view(text).substr(pos, lineEnd - pos))) {
            for (int k = kXXEncode; k <= kBinHex; ++k) {
                const std::size_t measured = MeasureBlock(text, pos, k);
                if (measured > length) {
                    length = measured;
                    kind = k;
                }
            }
        }
        if (kind == 0) {
            pos = NextLineStart(text, lineEnd);
            continue;
        }

        insertionName_.clear();
        const std::size_t removal = RemovalStart(text, pos);
        const std::string block = text.substr(pos, length);
        text.erase(removal, pos + length - removal);
        pos = removal;

        SetAlphabet(kind);
        if (kind == kBase64)
            DecodeBase64(block);
        else if (kind == kBinHex)
            DecodeBinHex(block);
        else
            DecodeUUXX(block);
        if (addStatus) addStatus(std::string(kStatusWords[kind]));

        if (LooksLikeText(decodedData_, checkText)) {
            const std::string inserted = "\r\n" + decodedData_ + "\r\n";
            text.insert(pos, inserted);
            pos += inserted.size();
            decodedData_.clear();
        } else {
            std::string data = std::move(decodedData_);
            decodedData_.clear();
            if (addFileBuffer) addFileBuffer(std::move(data), SafeAttachmentName(insertionName_));
        }
    }
}

void DecodeInsertions(std::string& text, bool checkText, const StatusFn& addStatus,
                      const AddFileBufferFn& addFileBuffer) {
    Decods decoder;
    decoder.DecodeInsertions(text, checkText, addStatus, addFileBuffer);
}

} // namespace mv
