// The conversion tables: the encoding letters, the short names by letter, the full and
// letters-only step tables for every ordered pair of active encodings and the 26 fixed tables;
// and the chain-step routines that apply them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "encodings/coding_list.h"

namespace mv {

using StepTable = std::array<uint8_t, 256>;

// The identity step (what a step between equal letters, or one naming no table, does).
const StepTable& IdentityStepTable();

// True when a must come after b in the sorted order.
bool CodingGoesAfter(const TCoding& a, const TCoding& b);

// The list in sorted order (entry 0 first, then Detect before not, then Button before not, list
// order otherwise). Pointers into `list`.
std::vector<const TCoding*> SortCodings(const CodingList& list);

// How many encodings of the list have a letter (take part in recognition or have a button): the
// first ones of the sorted order, 26 at the most.
int LetteredCodingCount(const CodingList& list);

// The 26 display names of the fixed steps, index = letter - 'A'.
extern const char* const FixedStepNames[26];

class ConversionTables {
public:
    std::vector<std::string> LowerShortNames; // by sorted position, every entry
    std::vector<std::string> UpperShortNames;
    char LastDetectUpper = '@';
    char LastDetectLower = '`';
    int ActiveCodingCount = 0;
    // Slot from * N + to; diagonal slots empty.
    std::vector<std::unique_ptr<StepTable>> FullTables;
    std::vector<std::unique_ptr<StepTable>> LettersOnlyTables;
    std::array<StepTable, 26> FixedTables{};

    ConversionTables() { BuildFixedTables(); }

    // The table half of TCharForm.ApplyCodings: sorts, names, letters and the pair tables. Only the
    // first 26 active encodings get letters; further ones count as inactive.
    void ApplyCodings(const CodingList& list);
    void BuildFixedTables();
    void FreePairTables();

    // The step table of (first, second). A letter that names no table (empty list, past N, equal
    // letters, a fixed letter outside 'A'..'Z') gives the identity.
    const StepTable& GetStepTable(char first, char second) const;

    // Translates the NUL-terminated source into destination (which may be the source) and writes a
    // NUL after the last byte.
    void TranslateBuffer(const uint8_t* source, uint8_t* destination, char first,
                         char second) const;
    // Translates every byte of the text (NUL bytes included) in place.
    void TranslateString(std::string& text, char first, char second) const;

    // "WIN—>KOI" (em dash 0x97 and '>'), "win—>koi", or the fixed name; empty for a letter that
    // names nothing.
    std::string GetStepName(char first, char second) const;
};

// The order in which a composed chain is inverted: later codes win.
extern const std::array<uint8_t, 128> LetterFrequencyOrder;

// The engine's decode table and chain buffer with the routine that undoes a chain.
struct ChainDecoder {
    std::array<uint8_t, 256> DecodeTable{};
    std::array<uint8_t, 129> ChainBuffer{};

    ChainDecoder() { ResetDecodeTable(); }
    void ResetDecodeTable();
    // Composes the chain into ChainBuffer and rebuilds the upper half of DecodeTable as its
    // inverse (an odd last character is ignored).
    void InvertChain(const ConversionTables& tables, std::string_view chain);
    // Decodes the text with the inverse of the chain.
    void DecodeWithChain(const ConversionTables& tables, std::string& text, std::string_view chain);
};

} // namespace mv
