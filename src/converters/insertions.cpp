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
// The longest header line that mail allows; a longer line above a block is body text, and
// reading it again for every block below it would make the scan quadratic.
constexpr std::size_t kMaxHeaderLine = 998;
// Longest name a file system takes.
constexpr std::size_t kMaxNameBytes = 255;

constexpr std::size_t npos = std::string_view::npos;

unsigned char Byte(char c) {
    return static_cast<unsigned char>(c);
}

// UpCaseChar of every byte, looked up rather than called: the name search runs it on every
// character of the header lines.
const std::array<unsigned char, 256>& UpperCase() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (std::size_t c = 0; c < t.size(); ++c)
            t[c] = UpCaseChar(static_cast<unsigned char>(c));
        return t;
    }();
    return table;
}

bool StartsWithNoCase(std::string_view line, std::string_view prefix) {
    if (line.size() < prefix.size()) return false;
    const std::array<unsigned char, 256>& upper = UpperCase();
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (upper[Byte(line[i])] != upper[Byte(prefix[i])]) return false;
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

// Turns four six-bit values into bytes, handing at most `limit` of the three to `put`; false
// when `put` wants no more.
template <class Put> bool PutGroup(const unsigned char (&s)[4], std::size_t limit, Put& put) {
    const unsigned char bytes[3] = {
        static_cast<unsigned char>(s[0] << 2 | s[1] >> 4),
        static_cast<unsigned char>((s[1] & 0x0F) << 4 | s[2] >> 2),
        static_cast<unsigned char>((s[2] & 0x03) << 6 | s[3]),
    };
    for (std::size_t i = 0; i < std::min<std::size_t>(limit, 3); ++i)
        if (!put(bytes[i])) return false;
    return true;
}

// The bytes that a group cut short after `count` values still carries in full.
std::size_t BytesOfPartialGroup(std::size_t count) {
    return count <= 1 ? 0 : count - 1;
}

// Six-bit values in groups of four across line ends, up to the first character outside the
// alphabet, handed to `put` byte by byte until it returns false.
template <class Put>
void UnpackGroups(const std::array<unsigned char, 256>& table, std::string_view chars, Put put) {
    unsigned char s[4] = {0, 0, 0, 0};
    std::size_t count = 0;
    for (const char c : chars) {
        if (c == '\r' || c == '\n') continue;
        const unsigned char v = table[Byte(c)];
        if (v > 63) break; // the pad, the closing ":" or a stray character ends the data
        s[count++] = v;
        if (count == 4) {
            if (!PutGroup(s, 3, put)) return;
            count = 0;
        }
    }
    if (count > 0) {
        std::fill(s + count, s + 4, 0);
        PutGroup(s, BytesOfPartialGroup(count), put);
    }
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

std::string ProposedAttachmentName(std::string_view name) {
    std::string safe = SafeAttachmentName(name);
    safe.erase(0, safe.find_first_not_of('.'));
    return safe;
}

Decods::Decods(std::size_t binHexStreamCeiling)
    : binHexStreamCeiling_(binHexStreamCeiling), binHexAllowance_(binHexStreamCeiling) {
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
    auto append = [this](unsigned char b) {
        decodedData_.push_back(static_cast<char>(b));
        return true;
    };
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
            PutGroup(s, n - written, append);
            written += std::min<std::size_t>(n - written, 3);
        }
        pos = NextLineStart(block, lineEnd);
    }
}

void Decods::DecodeBase64(std::string_view block) {
    decodedData_.clear();
    UnpackGroups(alphabetTable_, block, [this](unsigned char b) {
        decodedData_.push_back(static_cast<char>(b));
        return true;
    });
}

void Decods::DecodeBinHex(std::string_view block) {
    decodedData_.clear();
    binHexCut_ = false;
    if (block.starts_with(':')) block.remove_prefix(1);

    // The six-bit groups are run-length expanded as they are unpacked, so the packed stream is
    // never held as a whole. The header (name length, name, type, creator, flags, the fork
    // lengths) tells where the data fork ends; nothing past it is needed. What is left of the
    // text's allowance for expanded streams keeps forged run counts from growing the text without
    // end, over all its blocks together.
    constexpr unsigned char kRunMarker = 0x90;
    std::string& expanded = decodedData_;
    const std::size_t allowance = binHexAllowance_;
    std::size_t limit = allowance;
    std::size_t forkEnd = npos; // unknown until the header is read
    bool headerRead = false;
    bool afterMarker = false;
    // Once the allowance is used up, the rest of the stream is only read to learn whether it
    // would have written more: then the block was cut.
    auto wouldWrite = [&](unsigned char b) {
        if (afterMarker) {
            afterMarker = false;
            if (b == 0 || !expanded.empty()) binHexCut_ = true;
        } else if (b == kRunMarker) {
            afterMarker = true;
        } else {
            binHexCut_ = true;
        }
        return !binHexCut_;
    };
    auto expand = [&](unsigned char b) {
        if (expanded.size() >= limit) return forkEnd > allowance && wouldWrite(b);
        if (afterMarker) {
            afterMarker = false;
            if (b == 0) {
                expanded.push_back(static_cast<char>(kRunMarker));
            } else if (!expanded.empty()) {
                // A marker with nothing before it repeats nothing.
                const std::size_t room = limit - expanded.size();
                if (b - 1u > room && forkEnd > allowance) binHexCut_ = true;
                expanded.append(std::min<std::size_t>(b - 1u, room), expanded.back());
            }
        } else if (b == kRunMarker) {
            afterMarker = true; // a marker with no count after it is dropped
        } else {
            expanded.push_back(static_cast<char>(b));
        }
        if (!headerRead && !expanded.empty()) {
            const std::size_t m = Byte(expanded[0]);
            if (expanded.size() >= m + 16) {
                forkEnd = m + 22 + std::size_t{BigEndian32(expanded, m + 12)};
                limit = std::min(limit, forkEnd);
                headerRead = true;
                // A run cut before the header was complete may have covered the whole fork.
                if (forkEnd <= allowance) binHexCut_ = false;
            }
        }
        return !binHexCut_;
    };
    UnpackGroups(alphabetTable_, block, expand);
    if (expanded.size() > limit) expanded.resize(limit);
    binHexAllowance_ -= expanded.size();

    if (expanded.empty()) return;
    const std::size_t m = Byte(expanded[0]);
    if (insertionName_.empty() && m > 0 && expanded.size() >= 1 + m)
        insertionName_ = expanded.substr(1, m);
    // The data fork stays where it is, moved down over the header.
    if (headerRead && expanded.size() > m + 22)
        expanded.erase(0, m + 22);
    else
        expanded.clear();
}

void Decods::ParseHeaderLine(std::string_view line) {
    if (!insertionName_.empty()) return;
    if (const std::size_t pos = PosNoCase("filename=", line, 0); pos != npos)
        insertionName_ = ReadHeaderValue(line, pos + 9);
    else if (const std::size_t at = PosNoCase("name=", line, 0); at != npos)
        insertionName_ = ReadHeaderValue(line, at + 5);
}

namespace {

// The text of a line above a block. `above` is the text before the block, `below` the text from
// the block on: a line above that holds no CR runs on into the block up to its first CR.
std::string LineAbove(std::string_view above, std::string_view below, std::size_t lineStart) {
    const std::size_t cr = above.find('\r', lineStart);
    if (cr != npos) return std::string(above.substr(lineStart, cr - lineStart));
    std::string line(above.substr(lineStart));
    line += below.substr(0, LineEnd(below, 0));
    return line;
}

// PrevLineStart within the header lines: npos when the line above the one that starts at `pos`
// is longer than a header line may be.
std::size_t HeaderLineStart(std::string_view above, std::size_t pos) {
    if (pos < 3) return 0;
    // The line with its CR LF may take kMaxHeaderLine + 2 characters, so the LF before it stands
    // at pos - 3 - kMaxHeaderLine at the earliest.
    const std::size_t last = pos - 3;
    const std::size_t first = last > kMaxHeaderLine ? last - kMaxHeaderLine : 0;
    const std::size_t lf = above.substr(first, last - first + 1).rfind('\n');
    if (lf != npos) return first + lf + 1;
    return first == 0 ? 0 : npos;
}

// Hands the header lines of a block to `visit` (line start, line, whether it is the line directly
// above), nearest first: the line directly above and up to five further lines, empty ones passed
// over but counted, up to a MIME boundary, which belongs to the enclosing message, or up to a
// line too long for a header.
template <class Visit>
void ForEachHeaderLine(std::string_view above, std::string_view below, Visit visit) {
    // Above the first line there is nothing; the text's own start is no header.
    if (above.empty()) return;
    std::size_t lineStart = HeaderLineStart(above, above.size());
    if (lineStart == npos) return;
    std::string line = LineAbove(above, below, lineStart);
    if (line.starts_with("--")) return;
    visit(lineStart, std::string_view(line), true);
    for (int i = 0; i < kHeaderLookUp && lineStart > 0; ++i) {
        lineStart = HeaderLineStart(above, lineStart);
        if (lineStart == npos) break;
        line = LineAbove(above, below, lineStart);
        if (line.empty()) continue;
        if (line.starts_with("--")) break;
        visit(lineStart, std::string_view(line), false);
    }
}

// The insertion kind that the Content-Transfer-Encoding header of the block's MIME part names,
// the nearest such header counting; 0 when there is none or it names no kind of ours.
int HeaderKind(std::string_view above, std::string_view below) {
    constexpr std::string_view kKey = "Content-Transfer-Encoding:";
    int kind = -1;
    ForEachHeaderLine(above, below, [&](std::size_t, std::string_view line, bool) {
        if (kind >= 0 || !StartsWithNoCase(line, kKey)) return;
        const std::string value = ReadHeaderValue(line, kKey.size());
        kind = EqualsNoCase(value, "base64")                                          ? kBase64
               : EqualsNoCase(value, "x-uuencode") || EqualsNoCase(value, "uuencode") ? kUUEncode
                                                                                      : 0;
    });
    return std::max(kind, 0);
}

} // namespace

std::size_t Decods::RemovalStart(std::string_view above, std::string_view below) {
    std::size_t removal = above.size();
    ForEachHeaderLine(above, below, [&](std::size_t lineStart, std::string_view line, bool first) {
        if (first && StartsWithNoCase(line, "BEGIN ")) {
            removal = lineStart;
            // "begin <mode> <name>": pass the blanks and the mode, then read the name.
            std::size_t pos = 5;
            while (pos < line.size() && line[pos] == ' ')
                ++pos;
            while (pos < line.size() && line[pos] != ' ')
                ++pos;
            insertionName_ = ReadHeaderValue(line, pos);
            return;
        }
        if (!first && line.starts_with("Content-")) removal = lineStart;
        ParseHeaderLine(line);
    });
    return removal;
}

std::string Decods::CutStatus() const {
    const std::size_t mb = binHexStreamCeiling_ >> 20;
    const std::string bound = mb > 0 && mb << 20 == binHexStreamCeiling_
                                  ? std::to_string(mb) + " MB"
                                  : std::to_string(binHexStreamCeiling_) + " bytes";
    return "bh (cut: insertions over " + bound + ")";
}

void Decods::DecodeInsertions(std::string& text, bool checkText, const StatusFn& addStatus,
                              const AddFileBufferFn& addFileBuffer) {
    static constexpr std::string_view kStatusWords[] = {"", "xx", "uu", "b64", "bh"};
    binHexAllowance_ = binHexStreamCeiling_;
    // The result is built from the first block on: the text before each block is copied once,
    // the block and its header lines are left out, decoded text goes in after them. A text
    // without blocks is not copied at all.
    const std::string_view source(text);
    std::string result;
    std::size_t copied = 0; // the source before this position is in `result`
    std::size_t pos = 0;
    while (pos + 1 < source.size()) {
        const std::size_t lineEnd = LineEnd(source, pos);
        int kind = 0;
        std::size_t length = 0;
        unsigned tied = 0; // the kinds that measured `length`, one bit each
        if (IsCandidateLine(source.substr(pos, lineEnd - pos))) {
            for (int k = kXXEncode; k <= kBinHex; ++k) {
                const std::size_t measured = MeasureBlock(source, pos, k);
                if (measured > length) {
                    length = measured;
                    kind = k;
                    tied = 0;
                }
                if (measured > 0 && measured == length) tied |= 1u << k;
            }
        }
        if (kind == 0) {
            pos = NextLineStart(source, lineEnd);
            continue;
        }

        if (copied == 0) result.reserve(source.size());
        result.append(source.substr(copied, pos - copied));
        const std::string_view below = source.substr(pos);
        // A block that fits more than one kind equally well is what its MIME part says it is.
        if (tied != 1u << kind)
            if (const int named = HeaderKind(result, below); named != 0 && (tied >> named & 1u))
                kind = named;

        insertionName_.clear();
        result.resize(RemovalStart(result, below));
        const std::string_view block = below.substr(0, length);
        copied = pos = pos + length;

        SetAlphabet(kind);
        if (kind == kBase64)
            DecodeBase64(block);
        else if (kind == kBinHex)
            DecodeBinHex(block);
        else
            DecodeUUXX(block);
        if (addStatus)
            addStatus(kind == kBinHex && binHexCut_ ? CutStatus()
                                                    : std::string(kStatusWords[kind]));

        if (LooksLikeText(decodedData_, checkText)) {
            result += "\r\n";
            result += decodedData_;
            result += "\r\n";
            decodedData_ = std::string(); // a large expanded stream is not kept for the next block
        } else {
            std::string data = std::move(decodedData_);
            decodedData_.clear();
            if (addFileBuffer) addFileBuffer(std::move(data), SafeAttachmentName(insertionName_));
        }
    }
    if (copied == 0) return;
    result.append(source.substr(copied));
    text = std::move(result);
}

void DecodeInsertions(std::string& text, bool checkText, const StatusFn& addStatus,
                      const AddFileBufferFn& addFileBuffer) {
    Decods decoder;
    decoder.DecodeInsertions(text, checkText, addStatus, addFileBuffer);
}

} // namespace mv
