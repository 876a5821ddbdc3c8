#include "encodings/tables.h"

#include <algorithm>

#include "encodings/cp1251.h"
#include "encodings/fixed_tables_data.h"

namespace mv {

namespace {

constexpr int kMaxLetters = 26;
// The step arrow: an em dash (Windows-1251 0x97) and '>'.
const std::string kArrow = "\x97>";

StepTable MakeIdentity() {
    StepTable table{};
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<uint8_t>(i);
    return table;
}

// Bank symbol to code; -1 for a symbol the encoding lacks. When one symbol sits in two cells the
// higher code wins.
std::array<int, 256> PositionMap(const TCoding& coding) {
    std::array<int, 256> pos;
    pos.fill(-1);
    for (int cell = 0; cell < 128; ++cell) {
        const int value = coding.CellValue(cell);
        if (value >= 0 && value < 256) pos[value] = 0x80 + cell;
    }
    return pos;
}

bool IsLetterSymbol(int k) {
    return k <= 0x40 || k == 0x50;
}

std::unique_ptr<StepTable> BuildPairTable(const std::array<int, 256>& from,
                                          const std::array<int, 256>& to, bool lettersOnly) {
    auto table = std::make_unique<StepTable>(IdentityStepTable());
    for (int k = 0; k < 256; ++k) {
        if (lettersOnly && !IsLetterSymbol(k)) continue;
        if (from[k] >= 0 && to[k] >= 0) (*table)[from[k]] = static_cast<uint8_t>(to[k]);
    }
    return table;
}

bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}

constexpr std::array<uint8_t, 128> MakeLetterFrequencyOrder() {
    std::array<uint8_t, 128> order{};
    std::size_t n = 0;
    for (int c = 0x80; c <= 0xBF; ++c)
        if (c != 0xA8 && c != 0xB8) order[n++] = static_cast<uint8_t>(c);
    order[n++] = 0xA8;
    // The letters from rare to frequent, so that the most frequent one wins a shared byte.
    constexpr uint8_t kLetters[65] = {
        0xDA, 0xB8, 0xD9, 0xDE, 0xC9, 0xD8, 0xC6, 0xD4, 0xFA, 0xDB, 0xD5, 0xDC, 0xDF,
        0xD6, 0xD7, 0xDD, 0xC1, 0xC3, 0xCB, 0xC4, 0xD3, 0xC7, 0xD0, 0xCA, 0xCC, 0xD1,
        0xC0, 0xC8, 0xC5, 0xCF, 0xCD, 0xF4, 0xD2, 0xF9, 0xFD, 0xCE, 0xC2, 0xF6, 0xF8,
        0xFE, 0xE6, 0xF5, 0xE9, 0xE3, 0xE7, 0xF7, 0xE1, 0xFF, 0xFC, 0xFB, 0xF3, 0xE4,
        0xEA, 0xEF, 0xEC, 0xEB, 0xE2, 0xF0, 0xF1, 0xED, 0xE8, 0xF2, 0xE0, 0xE5, 0xEE};
    for (uint8_t c : kLetters)
        order[n++] = c;
    return order;
}

} // namespace

const std::array<uint8_t, 128> LetterFrequencyOrder = MakeLetterFrequencyOrder();

const char* const FixedStepNames[26] = {
    "Win\x97>Koi",  "Win\x97>Dos", "Win\x97>Iso",  "Win\x97>Mac",  "Koi\x97>Win",   "Koi\x97>Dos",
    "Koi\x97>Iso",  "Koi\x97>Mac", "Dos\x97>Win",  "Dos\x97>Koi",  "Dos\x97>Iso",   "Dos\x97>Mac",
    "Iso\x97>Win",  "Iso\x97>Koi", "Iso\x97>Dos",  "Iso\x97>Mac",  "Mac\x97>Win",   "Mac\x97>Koi",
    "Mac\x97>Dos",  "Mac\x97>Iso", "1252\x97>437", "437\x97>1252", "1000\x97>1252", "1252\x97>1000",
    "1000\x97>437", "437\x97>1000"};

const StepTable& IdentityStepTable() {
    static const StepTable identity = MakeIdentity();
    return identity;
}

bool CodingGoesAfter(const TCoding& a, const TCoding& b) {
    if (a.Detect != b.Detect) return a.Detect < b.Detect;
    return a.Button < b.Button;
}

std::vector<const TCoding*> SortCodings(const CodingList& list) {
    std::vector<const TCoding*> sorted;
    sorted.reserve(list.size());
    for (const TCoding& coding : list)
        sorted.push_back(&coding);
    // Positions 1..n-1 only, so the base encoding at 0 never moves. The sort is stable, which
    // gives exactly the order of swapping neighbours while one must go after the other, but it
    // does not take quadratic time on a file with a great many entries.
    if (sorted.size() > 2)
        std::stable_sort(sorted.begin() + 1, sorted.end(), [](const TCoding* a, const TCoding* b) {
            return CodingGoesAfter(*b, *a);
        });
    return sorted;
}

int LetteredCodingCount(const CodingList& list) {
    const int active = static_cast<int>(std::count_if(
        list.begin(), list.end(), [](const TCoding& c) { return c.Detect != 0 || c.Button != 0; }));
    return std::min(active, kMaxLetters);
}

void ConversionTables::ApplyCodings(const CodingList& list) {
    const std::vector<const TCoding*> sorted = SortCodings(list);

    LowerShortNames.clear();
    UpperShortNames.clear();
    for (const TCoding* coding : sorted) {
        LowerShortNames.push_back(AnsiLowerCase(coding->ShortName));
        UpperShortNames.push_back(AnsiUpperCase(coding->ShortName));
    }

    // Only 26 letters exist: encodings past them count as inactive.
    const int detect = static_cast<int>(
        std::count_if(list.begin(), list.end(), [](const TCoding& c) { return c.Detect != 0; }));
    const int lettered = std::min(detect, kMaxLetters);
    LastDetectUpper = static_cast<char>('A' + lettered - 1);
    LastDetectLower = static_cast<char>('a' + lettered - 1);

    FreePairTables();
    const int n = LetteredCodingCount(list);
    ActiveCodingCount = n;
    FullTables.resize(static_cast<std::size_t>(n) * n);
    LettersOnlyTables.resize(static_cast<std::size_t>(n) * n);

    std::vector<std::array<int, 256>> positions;
    positions.reserve(n);
    for (int i = 0; i < n; ++i)
        positions.push_back(PositionMap(*sorted[i]));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            if (i == j) continue;
            const std::size_t slot = static_cast<std::size_t>(i) * n + j;
            FullTables[slot] = BuildPairTable(positions[i], positions[j], false);
            LettersOnlyTables[slot] = BuildPairTable(positions[i], positions[j], true);
        }
}

void ConversionTables::BuildFixedTables() {
    for (std::size_t t = 0; t < FixedTables.size(); ++t) {
        StepTable& table = FixedTables[t];
        for (int b = 0; b < 128; ++b)
            table[b] = static_cast<uint8_t>(b);
        for (int b = 0; b < 128; ++b)
            table[128 + b] = kFixedTableData[t][b];
    }
}

void ConversionTables::FreePairTables() {
    FullTables.clear();
    LettersOnlyTables.clear();
    ActiveCodingCount = 0;
}

const StepTable& ConversionTables::GetStepTable(char first, char second) const {
    const int n = ActiveCodingCount;
    auto pairTable = [&](const std::vector<std::unique_ptr<StepTable>>& tables, int from,
                         int to) -> const StepTable& {
        if (from < 0 || to < 0 || from >= n || to >= n || from == to) return IdentityStepTable();
        const std::size_t slot = static_cast<std::size_t>(from) * n + to;
        if (slot >= tables.size() || !tables[slot]) return IdentityStepTable();
        return *tables[slot];
    };
    if (IsUpper(first))
        return IsUpper(second) ? pairTable(FullTables, first - 'A', second - 'A')
                               : IdentityStepTable();
    if (IsLower(first))
        return IsLower(second) ? pairTable(LettersOnlyTables, first - 'a', second - 'a')
                               : IdentityStepTable();
    return IsUpper(second) ? FixedTables[second - 'A'] : IdentityStepTable();
}

void ConversionTables::TranslateBuffer(const uint8_t* source, uint8_t* destination, char first,
                                       char second) const {
    const StepTable& table = first == second ? IdentityStepTable() : GetStepTable(first, second);
    std::size_t i = 0;
    for (; source[i] != 0; ++i)
        destination[i] = table[source[i]];
    destination[i] = 0;
}

void ConversionTables::TranslateString(std::string& text, char first, char second) const {
    if (first == second) return;
    const StepTable& table = GetStepTable(first, second);
    for (char& c : text)
        c = static_cast<char>(table[static_cast<unsigned char>(c)]);
}

std::string ConversionTables::GetStepName(char first, char second) const {
    const int n = std::min<int>(ActiveCodingCount, static_cast<int>(UpperShortNames.size()));
    auto pairName = [&](const std::vector<std::string>& names, int from, int to) -> std::string {
        if (from < 0 || to < 0 || from >= n || to >= n ||
            static_cast<std::size_t>(std::max(from, to)) >= names.size())
            return {};
        return names[from] + kArrow + names[to];
    };
    if (IsUpper(first))
        return IsUpper(second) ? pairName(UpperShortNames, first - 'A', second - 'A')
                               : std::string{};
    if (IsLower(first))
        return IsLower(second) ? pairName(LowerShortNames, first - 'a', second - 'a')
                               : std::string{};
    return IsUpper(second) ? FixedStepNames[second - 'A'] : std::string{};
}

void ChainDecoder::ResetDecodeTable() {
    for (int i = 0; i < 256; ++i)
        DecodeTable[i] = static_cast<uint8_t>(i);
}

void ChainDecoder::InvertChain(const ConversionTables& tables, std::string_view chain) {
    for (int i = 0; i < 128; ++i)
        ChainBuffer[i] = static_cast<uint8_t>(0x80 + i);
    ChainBuffer[128] = 0;
    for (std::size_t i = 0; i + 1 < chain.size(); i += 2)
        tables.TranslateBuffer(ChainBuffer.data(), ChainBuffer.data(), chain[i], chain[i + 1]);
    for (int d = 0x80; d <= 0xFF; ++d)
        DecodeTable[d] = static_cast<uint8_t>(d);
    for (uint8_t c : LetterFrequencyOrder)
        DecodeTable[ChainBuffer[c - 0x80]] = c;
}

void ChainDecoder::DecodeWithChain(const ConversionTables& tables, std::string& text,
                                   std::string_view chain) {
    InvertChain(tables, chain);
    // Four bytes a round: a long text spends its time here, and the loop's own count and test
    // then weigh a quarter as much.
    const uint8_t* const table = DecodeTable.data();
    auto* p = reinterpret_cast<unsigned char*>(text.data());
    unsigned char* const end = p + text.size();
    for (; end - p >= 4; p += 4) {
        const uint8_t a = table[p[0]];
        const uint8_t b = table[p[1]];
        const uint8_t c = table[p[2]];
        const uint8_t d = table[p[3]];
        p[0] = a;
        p[1] = b;
        p[2] = c;
        p[3] = d;
    }
    for (; p != end; ++p)
        *p = table[*p];
}

} // namespace mv
