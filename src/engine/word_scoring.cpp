// Word extraction and candidate scoring: how Russian the words of a candidate decoding look.
#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "engine/engine.h"

namespace mv {

const std::array<int32_t, 5> kPlausiblePercents = {90, 80, 90, 95, 100};
const std::array<int32_t, 5> kDictPercents = {0, 0, 0, 50, 70};

const std::array<uint32_t, 32> InitialPairs = {
    0x207FFFDE, 0xD80949B1, 0x9DEFFDFF, 0xC0097935, 0xD80979E5, 0x4333BEFE, 0x4009717F, 0xC809793D,
    0x432FFCFE, 0x00004020, 0x700F6925, 0xD808416B, 0xEBAB69A9, 0xE8094121, 0x83F7BEDF, 0xF9AF6921,
    0xF80C4175, 0xEDFFFDFF, 0xDA0BDD25, 0xC3F7BEFE, 0x080D4921, 0x00097925, 0x08084125, 0x100D5925,
    0x100DFD25, 0x00080121, 0x00000000, 0x00000000, 0x00000000, 0x0137FEDE, 0x0097B4DE, 0x03A7BF9E};

const std::array<uint32_t, 32> GeneralPairs = {
    0xE3FFFFFF, 0xDF2FFDB3, 0x9FEFFDFF, 0xC08B7D35, 0xDDEFFDFF, 0xC3FFFFFF, 0x40897D7F, 0xDCC97D7F,
    0xC3F7FFFF, 0x01867C3C, 0x714F7DFF, 0xD88E7D7D, 0xFBABFDAF, 0xFBFF65BF, 0xE3FFFFFF, 0xF9AFED29,
    0xF9FFFDFF, 0xFDFFFDFF, 0xDA9FFDFF, 0xC3F7BEFF, 0x081D5921, 0x202F7D35, 0x08485525, 0x118D7D25,
    0x500DFD25, 0x10082121, 0x80000020, 0x81AFBFFE, 0xC1D634BE, 0x0137FEDE, 0x4297B4DE, 0xC3EFBFFE};

uint8_t NormalizeLetter(uint8_t c) {
    if (c == 0xA8 || c == 0xB8) return 0xE5;
    if (c >= 0xC0 && c <= 0xDF) return static_cast<uint8_t>(c + 0x20);
    return c;
}

int GetLetterCase(uint8_t c) {
    if ((c >= 0xC0 && c <= 0xDF) || c == 0xA8) return 2;
    if (c >= 0xE0 || c == 0xB8) return 1;
    return 0;
}

uint8_t SeparatorStrength(uint8_t c, uint8_t gapSoFar) {
    switch (c) {
    case 0x0D:
        return (gapSoFar & 1) ? 16 : 1;
    case '.':
    case '!':
    case '?':
        return 8;
    case '"':
    case '-':
    case ':':
        return 4;
    case '(':
    case ')':
    case ',':
    case ';':
        return 2;
    default:
        return 0;
    }
}

namespace {

enum LetterKind : uint8_t { kNoLetter = 0, kVowel, kConsonant, kSign };

// Everything the word rules ask of one byte, looked up once.
struct LetterInfo {
    uint8_t Kind = kNoLetter;
    uint8_t Case = 0;
    uint8_t Index = 0; // NormalizeLetter(c) - 0xE0 for letters
};

std::array<LetterInfo, 256> MakeLetterInfo() {
    std::array<LetterInfo, 256> info{};
    static constexpr uint8_t vowels[] = {0xC0, 0xC5, 0xC8, 0xCE, 0xD3, 0xDB, 0xDD,
                                         0xDE, 0xDF, 0xA8, 0xE0, 0xE5, 0xE8, 0xEE,
                                         0xF3, 0xFB, 0xFD, 0xFE, 0xFF, 0xB8};
    for (int c = 0xC0; c <= 0xFF; ++c)
        info[c].Kind = kConsonant;
    for (uint8_t c : vowels)
        info[c].Kind = kVowel;
    for (uint8_t c : {0xDA, 0xDC, 0xFA, 0xFC})
        info[c].Kind = kSign;
    for (int c = 0; c < 256; ++c) {
        const auto b = static_cast<uint8_t>(c);
        info[c].Case = static_cast<uint8_t>(GetLetterCase(b));
        if (info[c].Kind != kNoLetter)
            info[c].Index = static_cast<uint8_t>(NormalizeLetter(b) - 0xE0);
    }
    return info;
}

const std::array<LetterInfo, 256> kLetterInfo = MakeLetterInfo();

// True for the bytes that are no letter, one byte each for the tightest loop.
std::array<bool, 256> MakeNoLetters() {
    std::array<bool, 256> table{};
    for (size_t c = 0; c < 256; ++c)
        table[c] = kLetterInfo[c].Kind == kNoLetter;
    return table;
}

const std::array<bool, 256> kNotALetter = MakeNoLetters();

// Typographic quotes glued to a word: « and „ open a quotation, », “ and … close one. A word is
// judged without them, so a readable text in quotes stays readable. Windows-1251 has its other
// signs at 0x80..0xBF too, where CP866 and Mac Cyrillic keep their capitals and CP866 its а..п:
// a wrong chain turns such letters into those signs, and taking them off as well would let chains
// that are wrong only in capitals or in word ends pass.
constexpr bool IsOpeningQuote(uint8_t c) {
    return c == 0xAB || c == 0x84;
}
constexpr bool IsClosingQuote(uint8_t c) {
    return c == 0xBB || c == 0x93 || c == 0x85;
}

// The text as it stands is judged as a reader sees it (`AsRead`): a no-break space glued to a word
// ("Раздел" and 0xA0 before "2.4", as web pages and word processors leave it) is no part of the
// word, and a word that reads well once its quotes and such spaces are off counts with all its
// bytes, so that a readable text is as good as its letters. A candidate decoded through a chain
// is judged without that: there the byte 0xA0 can be a misread CP866 "а", and taking it off
// would let wrong chains pass.
constexpr uint8_t kNoBreakSpace = 0xA0;

template <bool AsRead> constexpr bool OpensWord(uint8_t c) {
    return IsOpeningQuote(c) || (AsRead && c == kNoBreakSpace);
}
template <bool AsRead> constexpr bool ClosesWord(uint8_t c) {
    return IsClosingQuote(c) || (AsRead && c == kNoBreakSpace);
}

// The bytes that make every word they stand in implausible wherever they stand: no letter and no
// sign that could be taken off.
template <bool AsRead> std::array<bool, 256> MakeWordSpoilers() {
    std::array<bool, 256> table{};
    for (size_t c = 0; c < 256; ++c) {
        const auto b = static_cast<uint8_t>(c);
        table[c] = kNotALetter[c] && !OpensWord<AsRead>(b) && !ClosesWord<AsRead>(b);
    }
    return table;
}

const std::array<bool, 256> kSpoilsWord = MakeWordSpoilers<false>();
const std::array<bool, 256> kSpoilsWordAsRead = MakeWordSpoilers<true>();

template <bool AsRead> const std::array<bool, 256>& WordSpoilers() {
    return AsRead ? kSpoilsWordAsRead : kSpoilsWord;
}

// The part of a word decoded through `decode` that is judged: without the opening signs at its
// start and the closing ones at its end. Gives its length and sets `start` to its first byte.
template <bool AsRead>
inline size_t TrimQuotes(const uint8_t* word, size_t length, const uint8_t* decode, size_t& start) {
    size_t first = 0;
    while (first < length && OpensWord<AsRead>(decode[word[first]]))
        ++first;
    size_t end = length;
    while (end > first && ClosesWord<AsRead>(decode[word[end - 1]]))
        --end;
    start = first;
    return end - first;
}

// A word is kept when it has two bytes or more and no byte three times in a row.
bool PassesWordTest(const uint8_t* word, size_t length) {
    if (length < 2) return false;
    for (size_t i = 2; i < length; ++i)
        if (word[i] == word[i - 1] && word[i] == word[i - 2]) return false;
    return true;
}

// The first room of the table of distinct words, in slots: enough for any text under the word
// limit, and a long text's table grows as its distinct words come.
constexpr size_t kMinWordSlots = 64;
constexpr size_t kMaxFirstWordSlots = 4096;

int64_t PercentOf(int32_t percent, int32_t count) {
    return static_cast<int64_t>(percent) * count / 100;
}

} // namespace

namespace {

// The letter pass as a table: a state is a vowel run (0..3) and a consonant run (0..4), and
// every letter kind leads to the next state or to kRunFail.
constexpr uint8_t kRunFail = 20;

constexpr std::array<std::array<uint8_t, 4>, 21> MakeRunStates() {
    std::array<std::array<uint8_t, 4>, 21> next{};
    for (int vowels = 0; vowels < 4; ++vowels)
        for (int consonants = 0; consonants < 5; ++consonants) {
            auto& row = next[static_cast<size_t>(vowels * 5 + consonants)];
            row[kNoLetter] = kRunFail;
            row[kVowel] = vowels + 1 == 4 ? kRunFail : static_cast<uint8_t>((vowels + 1) * 5);
            row[kConsonant] = consonants + 1 == 5 ? kRunFail : static_cast<uint8_t>(consonants + 1);
            row[kSign] = consonants == 0 ? kRunFail : static_cast<uint8_t>(vowels * 5 + consonants);
        }
    next[kRunFail] = {kRunFail, kRunFail, kRunFail, kRunFail};
    return next;
}

constexpr std::array<std::array<uint8_t, 4>, 21> kRunStates = MakeRunStates();

// True when the first two letters of a word already break a rule.
inline bool InitialLettersFail(const LetterInfo& first, const LetterInfo& second) {
    const uint8_t state = kRunStates[kRunStates[0][first.Kind]][second.Kind];
    return (state == kRunFail) | !(FirstLetterMask >> first.Index & 1u) |
           (second.Case > first.Case) | !(InitialPairs[first.Index] >> second.Index & 1u);
}

// The letter runs as above, with whether a vowel has come yet: state + kVowelSeen once it has.
// Every failure leads to kRunFail.
constexpr uint8_t kVowelSeen = 21;

constexpr std::array<std::array<uint8_t, 4>, 2 * kVowelSeen> MakeRunVowelStates() {
    std::array<std::array<uint8_t, 4>, 2 * kVowelSeen> next{};
    for (int seen = 0; seen < 2; ++seen)
        for (int state = 0; state < kVowelSeen; ++state)
            for (int kind = 0; kind < 4; ++kind) {
                const uint8_t to =
                    kRunStates[static_cast<size_t>(state)][static_cast<size_t>(kind)];
                const bool vowel = seen == 1 || kind == kVowel;
                next[static_cast<size_t>(seen * kVowelSeen + state)][static_cast<size_t>(kind)] =
                    to == kRunFail ? kRunFail : static_cast<uint8_t>(to + (vowel ? kVowelSeen : 0));
            }
    return next;
}

constexpr std::array<std::array<uint8_t, 4>, 2 * kVowelSeen> kRunVowelStates = MakeRunVowelStates();

// The same by the decoded byte itself, so that a letter costs one lookup.
using ByteStates = std::array<std::array<uint8_t, 256>, 2 * kVowelSeen>;

ByteStates MakeRunByteStates() {
    ByteStates next{};
    for (size_t state = 0; state < next.size(); ++state)
        for (size_t c = 0; c < 256; ++c)
            next[state][c] = kRunVowelStates[state][kLetterInfo[c].Kind];
    return next;
}

const ByteStates kRunByteStates = MakeRunByteStates();

// Bit (a << 8 | b) is set when the decoded byte b may follow a from the third letter of a word on:
// the same case and a pair the language allows. Whether both are letters the runs tell.
std::array<uint64_t, 1024> MakeLetterPairBits() {
    std::array<uint64_t, 1024> bits{};
    for (uint32_t pair = 0; pair < 65536; ++pair) {
        const LetterInfo& a = kLetterInfo[pair >> 8];
        const LetterInfo& b = kLetterInfo[pair & 0xFF];
        if (a.Case == b.Case && (GeneralPairs[a.Index] >> b.Index & 1u))
            bits[pair >> 6] |= uint64_t{1} << (pair & 63);
    }
    return bits;
}

const std::array<uint64_t, 1024> kLetterPairBits = MakeLetterPairBits();

inline bool PairBit(const std::array<uint64_t, 1024>& bits, uint32_t pair) {
    return (bits[pair >> 6] >> (pair & 63) & 1u) != 0;
}

// The word rules from the third letter on, for a word whose first two letters pass them. Every
// letter after the second must have the second one's case; since each one is checked against the
// letter before it, the same case as that one is the same thing.
inline bool PlausibleTail(const uint8_t* word, size_t length, const uint8_t* decode) {
    const uint8_t second = decode[word[1]];
    uint8_t state = kRunByteStates[kRunByteStates[0][decode[word[0]]]][second];
    uint32_t previous = static_cast<uint32_t>(second) << 8; // kept shifted, ready for the pair
    for (const uint8_t *p = word + 2, *const end = word + length; p < end; ++p) {
        const uint8_t c = decode[*p];
        state = kRunByteStates[state][c];
        if ((state == kRunFail) | !PairBit(kLetterPairBits, previous | c)) return false;
        previous = static_cast<uint32_t>(c) << 8;
    }
    return state >= kVowelSeen;
}

// The four word rules in one pass over the letters of the word decoded through `decode`. The rules
// only ever reject, so testing them side by side, stopping at the first failure, gives the same
// answer as testing them in turn; and a word that fails early is never decoded further. Each
// letter's tests are folded into one condition, so the loop branches only where the word fails.
inline bool PlausibleWord(const uint8_t* word, size_t length, const uint8_t* decode) {
    if (length < 2) return false;
    if (InitialLettersFail(kLetterInfo[decode[word[0]]], kLetterInfo[decode[word[1]]]))
        return false;
    return PlausibleTail(word, length, decode);
}

// Bit (a << 8 | b) is set when a word may begin with the decoded bytes a, b: most words of a
// wrong candidate fail right there, and one lookup tells.
std::array<uint64_t, 1024> MakeInitialPairBits() {
    std::array<uint64_t, 1024> bits{};
    for (uint32_t pair = 0; pair < 65536; ++pair)
        if (!InitialLettersFail(kLetterInfo[pair >> 8], kLetterInfo[pair & 0xFF]))
            bits[pair >> 6] |= uint64_t{1} << (pair & 63);
    return bits;
}

const std::array<uint64_t, 1024> kInitialPairBits = MakeInitialPairBits();

// The same, also set for every pair that begins with an opening sign: the one lookup then lets
// through the few words that may still be plausible once the sign is off.
template <bool AsRead> std::array<uint64_t, 1024> MakeWordStartBits() {
    std::array<uint64_t, 1024> bits = kInitialPairBits;
    for (uint32_t pair = 0; pair < 65536; ++pair)
        if (OpensWord<AsRead>(static_cast<uint8_t>(pair >> 8)))
            bits[pair >> 6] |= uint64_t{1} << (pair & 63);
    return bits;
}

const std::array<uint64_t, 1024> kWordStartBits = MakeWordStartBits<false>();
const std::array<uint64_t, 1024> kWordStartBitsAsRead = MakeWordStartBits<true>();

template <bool AsRead> const std::array<uint64_t, 1024>& WordStartBits() {
    return AsRead ? kWordStartBitsAsRead : kWordStartBits;
}

// The letters a word judged without its signs counts with: all its bytes when it is judged as
// read, else what is left once they are off.
template <bool AsRead> constexpr size_t CountedLetters(size_t length, size_t kept) {
    return AsRead ? length : kept;
}

// The letters a word with signs at its start or end earns `count` times over, when what is left
// once they are off is plausible; 0 when not. Out of line, since few words have such signs.
template <bool AsRead>
[[gnu::noinline]] int32_t QuotedWordLetters(const uint8_t* word, size_t length, int32_t count,
                                            const uint8_t* decode) {
    size_t start;
    const size_t kept = TrimQuotes<AsRead>(word, length, decode, start);
    if (kept < 2) return 0;
    const uint8_t* const judged = word + start;
    const uint32_t pair = static_cast<uint32_t>(decode[judged[0]]) << 8 | decode[judged[1]];
    if (!PairBit(kInitialPairBits, pair) || !PlausibleTail(judged, kept, decode)) return 0;
    return static_cast<int32_t>(CountedLetters<AsRead>(length, kept)) * count;
}

// The position of every code in the inversion order, from 1; 0 for no code.
std::array<uint8_t, 256> MakeRanks() {
    std::array<uint8_t, 256> rank{};
    for (size_t i = 0; i < LetterFrequencyOrder.size(); ++i)
        rank[LetterFrequencyOrder[i]] = static_cast<uint8_t>(i + 1);
    return rank;
}

const std::array<uint8_t, 256> kRank = MakeRanks();

// What byte y decodes to: the latest code in the inversion order that the chain below the last
// step (`inverse`) sends to one of the n codes at `p` that the last step sends to y, or y itself
// when there is none. Moves `p` past the codes.
inline uint8_t DecodeThrough(const uint8_t*& p, uint8_t y, const uint8_t* inverse) {
    const uint8_t n = *p++;
    if (n == 1) {
        const uint8_t c = inverse[*p++];
        return c != 0 ? c : y;
    }
    // Rank and code packed in one number: the latest code is the largest. A plain loop over the
    // few codes: the vectorized form the compiler would make of it costs more than it saves.
    uint16_t best = 0;
    const uint8_t* const last = p + n;
    while (p != last) {
        const uint8_t c = inverse[*p++];
        best = std::max(best, static_cast<uint16_t>(kRank[c] << 8 | c));
        if (best >> 8 == LetterFrequencyOrder.size()) break; // the latest code of all
    }
    p = last;
    return best != 0 ? static_cast<uint8_t>(best) : y;
}

} // namespace

bool IsPlausibleWord(const uint8_t* word) {
    size_t length = 0;
    while (word[length] != ' ')
        ++length;
    return PlausibleWord(word, length, IdentityStepTable().data());
}

const std::vector<uint8_t>& Engine::PrepareWords(std::string_view text) {
    // Grown word by word: with the word limit a huge text needs room for a hundred words only.
    WordBuffer.clear();
    WordSample.clear();
    // Room for the words of a short text at once; a long one's grows as its words come.
    constexpr size_t kFirstRoom = 4096;
    WordBuffer.reserve(std::min(text.size() + 2, kFirstRoom));
    WordCount = 0;
    LetterCount = 0;
    const bool wordLimit = ExpressMode || (Options.CheckBox5 && !FragmentMode);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    size_t start = 0;
    size_t length = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && bytes[i] >= 0x80) {
            if (length++ == 0) start = i;
            continue;
        }
        if (length == 0) continue;
        if (PassesWordTest(bytes + start, length)) {
            // The counts of letters are 32-bit: words past 2^31 - 1 letters are not judged,
            // and in fragment mode the rest of the text goes with the last word judged.
            if (length > static_cast<size_t>(INT32_MAX - LetterCount)) break;
            LetterCount += static_cast<int32_t>(length);
            ++WordCount;
            WordBuffer.insert(WordBuffer.end(), bytes + start, bytes + start + length);
            WordBuffer.push_back(' ');
            if (WordCount <= 199) {
                WordSample.append(text.substr(start, length));
                WordSample.push_back(' ');
            }
        }
        length = 0;
        if (wordLimit && WordCount == 100) break;
    }
    WordBuffer.push_back(0);
    WordBuffer.push_back(0);

    const int level = std::clamp(Options.Track, 0, 4);
    PlausiblePercent = kPlausiblePercents[level];
    PlausibleThreshold = static_cast<int32_t>(PercentOf(PlausiblePercent, LetterCount));
    if (DictionaryUsable) {
        DictPercent = kDictPercents[level];
        DictThreshold = static_cast<int32_t>(PercentOf(DictPercent, LetterCount));
    } else {
        DictPercent = 0;
        DictThreshold = 0;
    }

    if (FragmentMode) {
        BuildFragmentArrays(text);
    } else {
        BestDigits.clear();
        CurrentDigits.clear();
    }
    WordScratch.assign(static_cast<size_t>(WordCount) + static_cast<size_t>(LetterCount) + 2, 0);
    BuildScoringOrder();
    SearchPrepared = false;
    DictMemo.Reset(0); // the search makes it afresh
    return WordBuffer;
}

void Engine::BuildScoringOrder() {
    ScoringOrder.clear();
    WordBytes.clear();
    std::array<bool, 256>& seen = IsWordByte;
    seen.fill(false);
    const auto* base = reinterpret_cast<const char*>(WordBuffer.data());
    // The distinct words are found through WordSlots, which is grown (and filled again) as they
    // come; the batch list judges many short blocks, which then need no allocation.
    // Room for every word from the start, up to a limit, so that a short text is never rehashed.
    size_t slotMask = std::clamp<size_t>(std::bit_ceil(2 * static_cast<size_t>(WordCount)),
                                         kMinWordSlots, kMaxFirstWordSlots) -
                      1;
    WordSlots.assign(slotMask + 1, -1);
    const auto slotOfHash = [&](uint32_t hash) -> size_t { return (hash ^ hash >> 15) & slotMask; };
    const auto slotOf = [&](uint32_t offset, uint32_t length) -> size_t {
        return slotOfHash(WordMemo::Hash(WordBuffer.data() + offset, length));
    };
    const auto freeSlot = [&](size_t slot) {
        while (WordSlots[slot] >= 0)
            slot = (slot + 1) & slotMask;
        return slot;
    };
    if (FragmentMode)
        WordIds.assign(static_cast<size_t>(WordCount), 0);
    else
        WordIds.clear();
    // The words are at most 2^31 - 1 letters with a blank each: WordBuffer stays below 4 GiB.
    uint32_t offset = 0;
    for (int32_t j = 0; j < WordCount; ++j) {
        uint32_t length = 0;
        uint32_t hash = WordMemo::kHashStart;
        for (uint8_t b; (b = WordBuffer[offset + length]) != ' '; ++length) {
            hash = WordMemo::HashStep(hash, b);
            if (!seen[b]) {
                seen[b] = true;
                WordBytes.push_back(b);
            }
        }
        size_t slot = slotOfHash(hash);
        int32_t id = -1;
        for (; WordSlots[slot] >= 0; slot = (slot + 1) & slotMask) {
            ScoredWord& w = ScoringOrder[static_cast<size_t>(WordSlots[slot])];
            if (static_cast<uint32_t>(w.Length) == length &&
                std::memcmp(base + w.Offset, base + offset, length) == 0) {
                id = WordSlots[slot];
                ++w.Count;
                break;
            }
        }
        if (id < 0) {
            id = static_cast<int32_t>(ScoringOrder.size());
            ScoringOrder.push_back({offset, static_cast<int32_t>(length), 1, 0});
            WordSlots[slot] = id;
            if (ScoringOrder.size() * 2 > slotMask + 1) {
                slotMask = slotMask * 2 + 1;
                WordSlots.assign(slotMask + 1, -1);
                for (size_t i = 0; i < ScoringOrder.size(); ++i) {
                    const ScoredWord& w = ScoringOrder[i];
                    WordSlots[freeSlot(slotOf(w.Offset, static_cast<uint32_t>(w.Length)))] =
                        static_cast<int32_t>(i);
                }
            }
        }
        if (FragmentMode) WordIds[static_cast<size_t>(j)] = id;
        offset += length + 1;
    }
    DistinctWordCount = static_cast<int32_t>(ScoringOrder.size());
    if (WordSlots.size() > 4096) WordSlots = {}; // a long text's slots are not kept
    HeavyBytes = WordBytes;
    // The letters of the words that each byte occurs in.
    ByteWeights.fill(0);
    std::array<size_t, 256> lastWord{}; // which distinct word last counted the byte, from 1
    for (size_t i = 0; i < ScoringOrder.size(); ++i) {
        const ScoredWord& w = ScoringOrder[i];
        for (int32_t k = 0; k < w.Length; ++k) {
            const uint8_t b = WordBuffer[w.Offset + k];
            if (lastWord[b] != i + 1) {
                lastWord[b] = i + 1;
                ByteWeights[b] += w.Length * w.Count;
            }
        }
    }
    // Heaviest first, bytes of one weight in the order they first occur: a total order, which
    // a sort that needs no buffer gives as well as a stable one.
    std::array<uint8_t, 256> firstSeen{};
    for (size_t i = 0; i < WordBytes.size(); ++i)
        firstSeen[WordBytes[i]] = static_cast<uint8_t>(i);
    std::sort(HeavyBytes.begin(), HeavyBytes.end(), [&](uint8_t a, uint8_t b) {
        return ByteWeights[a] != ByteWeights[b] ? ByteWeights[a] > ByteWeights[b]
                                                : firstSeen[a] < firstSeen[b];
    });
    HeavyWeights.clear();
    HeavySlack = -1; // counted again at the next candidate
    for (const uint8_t b : HeavyBytes)
        HeavyWeights.push_back(ByteWeights[b]);
    for (ScoredWord& w : ScoringOrder)
        w.Letters = w.Length * w.Count;
    // The most letters first, words of as many letters in the order they first occur, which is
    // the order of their places in WordBuffer.
    std::sort(ScoringOrder.begin(), ScoringOrder.end(),
              [](const ScoredWord& a, const ScoredWord& b) {
                  return a.Letters != b.Letters ? a.Letters > b.Letters : a.Offset < b.Offset;
              });
}

void Engine::BuildFragmentArrays(std::string_view text) {
    const auto count = static_cast<size_t>(WordCount);
    BestDigits.assign(count, '0');
    CurrentDigits.assign(count, '0');
    WordEnds.assign(count + 1, 0);
    WordFragments.assign(count + 1, 0);
    WordLengths.assign(count + 1, 0);
    WordSeparators.assign(count + 1, 0);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const size_t n = text.size();
    // Positions count from 1, as the cut points do.
    size_t k = 1;
    size_t pos = 1;
    while (k <= count && pos <= n) {
        for (; pos <= n && bytes[pos - 1] < 0x80; ++pos) {
            const uint8_t s = SeparatorStrength(bytes[pos - 1], WordSeparators[k]);
            if (s > 0) {
                if (s > WordSeparators[k]) WordEnds[k - 1] = static_cast<int64_t>(pos);
                WordSeparators[k] |= s;
            }
        }
        const size_t start = pos;
        while (pos <= n && bytes[pos - 1] >= 0x80)
            ++pos;
        const size_t length = pos - start;
        if (length > 0 && PassesWordTest(bytes + start - 1, length)) {
            WordEnds[k] = static_cast<int64_t>(pos);
            WordLengths[k] = static_cast<int64_t>(length);
            ++k;
            if (k <= count) WordSeparators[k] = 0;
        }
    }
    WordEnds[0] = 1;
    WordEnds[count] = static_cast<int64_t>(n + 1);
    ParagraphEnds.clear();
    ParagraphOpenWords.clear();
    for (size_t w = 1, first = 1; w <= count; ++w)
        if (w == count || WordSeparators[w + 1] >= 16) {
            ParagraphEnds.push_back(static_cast<int32_t>(w));
            ParagraphOpenWords.push_back(static_cast<int32_t>(w + 1 - first));
            first = w + 1;
        }
}

void Engine::UpdateProgressLabel(std::string_view chain) {
    if (!Recognizing || !LabelRefreshDue) return;
    std::string_view rest = chain.substr(0, chain.size() >= 2 ? chain.size() - 2 : 0);
    if (rest == LastShownChain) return;
    std::string label;
    for (size_t i = 0, step = 1; i + 1 < rest.size(); i += 2, ++step) {
        label += Tables.GetStepName(rest[i], rest[i + 1]);
        label += step == 4 ? "\r\n" : "   ";
    }
    if (Callbacks.ProgressLabel) Callbacks.ProgressLabel(label);
    LastShownChain.assign(rest);
    LabelRefreshDue = false;
}

bool Engine::TestCandidate(const uint8_t* composed, std::string_view chain) {
    // Invert the composed chain: later codes of the frequency order win.
    uint8_t* decode = Decoder.DecodeTable.data();
    for (int c = 0x80; c < 0x100; ++c)
        decode[c] = static_cast<uint8_t>(c);
    for (uint8_t c : LetterFrequencyOrder)
        decode[composed[c - 0x80]] = c;
    return ScoreCandidate(chain);
}

bool Engine::ScoreWordsInOrder(int32_t& total, int32_t& dict, bool asRead) {
    const uint8_t* decode = Decoder.DecodeTable.data();
    const uint8_t* word = WordBuffer.data();
    uint8_t* scratch = WordScratch.data();
    int32_t remaining = LetterCount;
    int implausibleRun = 0;
    const bool earlyExit = EarlyExit && !FragmentMode;

    for (int32_t j = 1; j <= WordCount; ++j) {
        // A long text: the window stays live, and a stop ends the candidate unregistered.
        if ((j & 4095) == 0 && PumpIfDue()) return false;
        int32_t length = 0;
        if (FragmentMode && WordFragments[j] != 0) {
            while (word[length] != ' ')
                ++length;
            word += length + 1;
            CurrentDigits[j - 1] = '0';
            continue;
        }
        while (word[length] != ' ') {
            scratch[length] = decode[word[length]];
            ++length;
        }
        word += length + 1;

        // The quotes are taken off the decoded word; the blank after what is left ends it for
        // the dictionary.
        const uint8_t* const identity = IdentityStepTable().data();
        size_t start = 0;
        const auto whole = static_cast<size_t>(length);
        const size_t kept = asRead ? TrimQuotes<true>(scratch, whole, identity, start)
                                   : TrimQuotes<false>(scratch, whole, identity, start);
        uint8_t* const judged = scratch + start;
        judged[kept] = ' ';
        const auto letters = static_cast<int32_t>(asRead ? CountedLetters<true>(whole, kept)
                                                         : CountedLetters<false>(whole, kept));
        const bool plausible = PlausibleWord(judged, kept, identity);
        if (ExpressMode) {
            if (plausible) {
                total += letters;
                implausibleRun = 0;
            } else if (++implausibleRun == 3) {
                return false;
            }
        } else {
            char digit = '0';
            if (plausible) {
                total += letters;
                digit = '1';
                if (InDictionary(judged)) {
                    dict += letters;
                    digit = '3';
                }
                if (kLetterInfo[judged[1]].Case == 1) ++digit;
            }
            if (FragmentMode) CurrentDigits[j - 1] = digit;
        }
        if (earlyExit) {
            remaining -= length;
            if (Hopeless(total, dict, remaining)) return false;
        }
    }
    return true;
}

bool Engine::CannotMatter(int32_t maxTotal, int32_t maxDict) const {
    if (GuardRefuses(maxDict) && !FragmentMode) return true;
    const bool canPass = maxTotal >= PlausibleThreshold && maxDict >= DictThreshold;
    const bool canRegister = maxTotal >= BestTotal && maxDict >= BestDict &&
                             (maxTotal > BestTotal || maxDict > BestDict);
    return !canPass && !canRegister;
}

bool Engine::Hopeless(int32_t total, int32_t dict, int32_t remaining) const {
    return CannotMatter(total + remaining, ExpressMode ? dict : dict + remaining);
}

bool Engine::InDictionaryMemo(const uint8_t* word, size_t length, uint32_t hash) {
    const int known = DictMemo.Find(word, length, hash);
    if (known >= 0) return known != 0;
    const bool found = InDictionaryIndexed(word);
    DictMemo.Store(word, length, hash, found);
    return found;
}

template <bool AsRead>
inline bool Engine::ScoreDistinctWords(int32_t& total, int32_t& dict,
                                       const std::vector<uint8_t>* lastStep) {
    // Outside fragment and express mode only the two sums count. So every distinct word is judged
    // once, weighted by how often it occurs, heaviest first, and the dictionary is asked only once
    // the plausible letters show that the candidate could still pass or become the best.
    uint8_t* const decode = Decoder.DecodeTable.data();
    const uint8_t* const base = WordBuffer.data();
    uint8_t* const scratch = WordScratch.data();
    int32_t remaining = LetterCount;
    // While the dictionary is not asked, both counts can reach at most total + remaining; the
    // candidate matters only while that reaches `needed`.
    const int32_t needPass = std::max(PlausibleThreshold, DictThreshold);
    const int32_t needBest = BestTotal == BestDict ? BestTotal + 1 : std::max(BestTotal, BestDict);
    // A candidate that the dictionary guard refuses matters no more than one that can do neither:
    // it needs more dictionary letters than the guard's, all of them in plausible words.
    const int32_t needed = std::max(std::min(needPass, needBest), DictGuard + 1);
    const int32_t slack = LetterCount - needed; // letters the candidate may lose
    if (slack < 0) return false;
    // A byte that decodes to no letter spoils every word it occurs in, unless it is a sign that
    // may be taken off: one heavy enough settles the candidate before any word is judged. The bytes
    // come heaviest first; given the last step, they are decoded here as well, so a candidate
    // settled by a heavy byte decodes no more.
    const int32_t* weight = HeavyWeights.data();
    if (lastStep != nullptr) {
        // How many bytes are heavier than the slack changes only with the best candidate.
        if (slack != HeavySlack) {
            HeavySlack = slack;
            HeavyCount =
                static_cast<size_t>(std::partition_point(HeavyWeights.begin(), HeavyWeights.end(),
                                                         [slack](int32_t w) { return w > slack; }) -
                                    HeavyWeights.begin());
        }
        const uint8_t* const inverse = NodeInverse.data();
        const uint8_t* p = lastStep->data();
        const uint8_t* const end = p + lastStep->size();
        for (size_t heavy = HeavyCount; heavy != 0; --heavy) {
            const uint8_t y = *p++;
            const uint8_t d = DecodeThrough(p, y, inverse);
            decode[y] = d;
            if (WordSpoilers<AsRead>()[d]) return false;
        }
        while (p != end) {
            const uint8_t y = *p++;
            decode[y] = DecodeThrough(p, y, inverse);
        }
    } else {
        for (const uint8_t y : HeavyBytes) {
            if (*weight++ <= slack) break;
            if (WordSpoilers<AsRead>()[decode[y]]) return false;
        }
    }
    ScoredWord* const words = ScoringOrder.data();
    const size_t wordCount = ScoringOrder.size();
    // The letters a word earns: plausible once its quotes are taken off, it counts by what is
    // left (or whole, judged as read). A word that passes as it is has no sign to take off.
    auto plausibleLetters = [&](const ScoredWord& w) -> int32_t {
        const uint8_t* const word = base + w.Offset;
        const uint8_t first = decode[word[0]];
        const uint32_t pair = static_cast<uint32_t>(first) << 8 | decode[word[1]];
        if (!PairBit(WordStartBits<AsRead>(), pair)) return 0;
        const auto length = static_cast<size_t>(w.Length);
        if (!OpensWord<AsRead>(first)) {
            if (PlausibleTail(word, length, decode)) return w.Letters;
            if (!ClosesWord<AsRead>(decode[word[length - 1]])) return 0;
        }
        return QuotedWordLetters<AsRead>(word, length, w.Count, decode);
    };
    int32_t sum = 0; // a local, so that no store in the loop can make the compiler reload it
    for (size_t i = 0; i < wordCount; ++i) {
        if (((i + 1) & 4095) == 0 && PumpIfDue()) return false;
        sum += plausibleLetters(words[i]);
        // Quotes taken off never count, so the words still to come add at most their letters.
        remaining -= words[i].Letters;
        if (sum + remaining < needed) {
            // The word that settled it moves halfway to the front, so that the words that most
            // often rule candidates out come to be judged first. Only the sums count here, so
            // the order changes no result.
            if (i > 0) std::swap(words[i], words[i / 2]);
            return false;
        }
    }
    total = sum;
    // Few candidates come this far: their plausible words are found again rather than noted in
    // the loop above.
    int32_t unlooked = total;
    for (size_t i = 0; i < wordCount; ++i) {
        if (((i + 1) & 4095) == 0 && PumpIfDue()) return false;
        const ScoredWord& w = words[i];
        const int32_t letters = plausibleLetters(w);
        if (letters == 0) continue;
        size_t start;
        const size_t length =
            TrimQuotes<AsRead>(base + w.Offset, static_cast<size_t>(w.Length), decode, start);
        const uint8_t* const word = base + w.Offset + start;
        uint32_t hash = WordMemo::kHashStart;
        for (size_t k = 0; k < length; ++k) {
            const uint8_t c = decode[word[k]];
            scratch[k] = c;
            hash = WordMemo::HashStep(hash, c);
        }
        scratch[length] = ' ';
        if (InDictionaryMemo(scratch, length, hash)) dict += letters;
        unlooked -= letters;
        if (CannotMatter(total, dict + unlooked)) return false;
    }
    return true;
}

bool Engine::ScoreCandidate(std::string_view chain, const std::vector<uint8_t>* lastStep) {
    return ScoreCandidateInline(chain, lastStep);
}

inline bool Engine::ScoreCandidateInline(std::string_view chain,
                                         const std::vector<uint8_t>* lastStep) {
    ++CandidateCount;
    if (Recognizing && LabelRefreshDue) UpdateProgressLabel(chain);

    int32_t total = 0;
    int32_t dict = 0;
    const bool distinct = EarlyExit && !FragmentMode && !ExpressMode;
    // The empty chain is the text as it stands.
    const bool asRead = lastStep == nullptr && chain.empty();
    if (lastStep != nullptr && !distinct) {
        // Scored word by word in text order: every byte of the words is decoded first.
        uint8_t* const decode = Decoder.DecodeTable.data();
        const uint8_t* const inverse = NodeInverse.data();
        const uint8_t* p = lastStep->data();
        for (const uint8_t* const end = p + lastStep->size(); p != end;) {
            const uint8_t y = *p++;
            decode[y] = DecodeThrough(p, y, inverse);
        }
    }
    const bool scored = !distinct ? ScoreWordsInOrder(total, dict, asRead)
                        : asRead  ? ScoreDistinctWords<true>(total, dict, lastStep)
                                  : ScoreDistinctWords<false>(total, dict, lastStep);
    if (!scored) return false;
    return SettleCandidate(total, dict, chain);
}

void Engine::DropLoneWords(std::string& digits) const {
    // A lone plausible word among implausible ones is taken for chance. Its neighbours are the
    // words of its own paragraph only: a paragraph that reads well must not lose its first or
    // last word because the paragraph beside it is garbled another way.
    int32_t first = 1;
    for (const int32_t last : ParagraphEnds) {
        DropLoneWords(digits, first, last);
        first = last + 1;
    }
}

void Engine::DropLoneWords(std::string& digits, int32_t first, int32_t last) {
    char* const d = digits.data() - 1; // d[j] is the digit of word j
    for (int32_t j = first + 1; j < last; ++j)
        if (d[j] != '0' && d[j - 1] == '0' && d[j + 1] == '0') d[j] = '0';
}

bool Engine::SettleCandidate(int32_t total, int32_t dict, std::string_view chain) {
    bool improves = false;
    if (FragmentMode) {
        DropLoneWords(CurrentDigits);
        for (int32_t j = 1; j < WordCount && !improves; ++j)
            improves = WordFragments[j] == 0 && WordFragments[j + 1] == 0 &&
                       CurrentDigits[j - 1] > BestDigits[j - 1] && CurrentDigits[j] > BestDigits[j];
    }
    // Refused by the dictionary guard, a candidate neither passes nor, outside fragment mode,
    // becomes the best: it would decode the text after an exhausted search. In fragment mode
    // what it reads well still counts.
    const bool refused = GuardRefuses(dict);
    if (improves || ((!refused || FragmentMode) && total >= BestTotal && dict >= BestDict &&
                     (total > BestTotal || dict > BestDict))) {
        if (PumpIfDue()) return false; // stopped: the registration would only delay the stop
        try {
            AddCandidate(total, dict, chain);
        } catch (const std::exception&) {
            // Memory ran out while keeping the candidate: it is simply not kept, and whether it
            // passes does not depend on that.
        }
    }
    if (refused || total < PlausibleThreshold || dict < DictThreshold) return false;
    PassedChain.assign(chain);
    PassedTotal = total;
    PassedDict = dict;
    return true;
}

// The last steps of the search live beside the scoring, so that scoring a candidate is no call.
bool Engine::SearchLastSteps() {
    // The last steps below one chain: only the two letters of the last step change from one
    // candidate to the next, and each step decodes through the inverse of the chain below it.
    const size_t n = SearchChain.size();
    const char excluded =
        n >= 2 && SearchChain[n - 2] == '1' ? FixedInverse(SearchChain[n - 1]) : 0;
    SearchChain.append(2, '1');
    char* const last = SearchChain.data() + n;
    bool found = false;
    // A step's list is made when it is first taken; once all are, the loop asks no more.
    const bool allMade = LastStepCodesMade;
    for (const LastStep& step : LastSteps) {
        if (found || !SearchRunning) break;
        if (step.First == '1' && step.Second == excluded) continue;
        last[0] = step.First;
        last[1] = step.Second;
        if (!allMade && StepCodesMade[step.Slot] == 0)
            MakeStepCodes(step.Slot, step.First, step.Second);
        found = ScoreCandidateInline(SearchChain, step.Codes);
    }
    if (!allMade)
        LastStepCodesMade = std::all_of(LastSteps.begin(), LastSteps.end(), [&](const LastStep& s) {
            return StepCodesMade[s.Slot] != 0;
        });
    SearchChain.resize(n);
    return found;
}

} // namespace mv
