// The dictionary of known word forms: loaded once from the .vcb file into one text buffer with a
// sorted array of entries into it, and searched by a binary search that allocates nothing.
#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>

#include "encodings/cp1251.h"
#include "encodings/texts.h"
#include "engine/engine.h"
#include "util/safe_file.h"

namespace mv {

namespace {

std::array<uint8_t, 256> MakeLowerTable() {
    std::array<uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = AnsiLowerChar(static_cast<unsigned char>(c));
    return table;
}

// The lines of a text as views into it: CR LF, LF or CR end a line, a last line without an end
// counts.
std::vector<std::string_view> ViewLines(std::string_view text) {
    std::vector<std::string_view> lines;
    lines.reserve(text.size() / 8 + 1);
    size_t start = 0;
    if (text.find('\r') == std::string_view::npos) {
        // The usual file: LF line ends only, found by the library's fast search.
        for (size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
    } else {
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c != '\r' && c != '\n') continue;
            lines.push_back(text.substr(start, i - start));
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

constexpr std::array<bool, 256> MakeDictChars() {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = c == '*' || (c >= 'a' && c <= 'z') || c == 0xB8 || c >= 0xE0;
    return table;
}

constexpr std::array<bool, 256> kDictChars = MakeDictChars();

} // namespace

bool IsDictChar(uint8_t c) {
    return kDictChars[c];
}

namespace {

bool EntryLess(const char* a, const char* b) {
    return std::strcmp(a, b) < 0;
}

} // namespace

void Engine::LoadDictionary() {
    DictLoadTried = true;
    DetectMemoValid = false; // its answers were the old dictionary's
    try {
        std::optional<std::string> data = ReadWholeFile(DictionaryPath);
        if (!data) throw std::runtime_error("unreadable");
        std::string& raw = *data;
        if (const size_t nul = raw.find('\0'); nul != std::string::npos) raw.resize(nul);
        // Lower-casing byte by byte before sorting gives the same order as sorting by the
        // lower-case forms: lines that differ only in case become equal anyway.
        static const std::array<uint8_t, 256> lower = MakeLowerTable();
        for (char& c : raw)
            c = static_cast<char>(lower[static_cast<uint8_t>(c)]);

        std::vector<std::string_view> lines = ViewLines(raw);
        // A shipped dictionary is sorted already; checking costs one pass.
        if (!std::is_sorted(lines.begin(), lines.end())) std::sort(lines.begin(), lines.end());
        size_t first = 0;
        while (first < lines.size() && lines[first].empty())
            ++first;
        while (lines.size() - first >= 2 && lines[first].front() == ';')
            ++first;

        size_t total = 0;
        for (size_t i = first; i < lines.size(); ++i)
            total += lines[i].size() + 2;
        DictText.clear();
        DictText.reserve(total);
        for (size_t i = first; i < lines.size(); ++i) {
            DictText.append(lines[i]);
            DictText.append("\r\n");
        }
        const size_t lineCount = lines.size() - first;

        // Cut the entries out in place: one run of dictionary characters per scan.
        DictEntries.clear();
        DictEntries.reserve(lineCount);
        char* text = DictText.data();
        const size_t size = DictText.size();
        size_t pos = 0;
        bool prefixEntries = false;
        for (size_t scan = 0; scan < lineCount; ++scan) {
            while (pos < size && !kDictChars[static_cast<uint8_t>(text[pos])])
                ++pos;
            if (pos >= size) break;
            DictEntries.push_back(text + pos);
            const size_t start = pos;
            while (pos < size && kDictChars[static_cast<uint8_t>(text[pos])])
                ++pos;
            prefixEntries =
                prefixEntries || std::memchr(text + start + 1, '*', pos - start - 1) != nullptr;
            if (pos >= size) break; // cannot happen: every line ends in CR LF
            text[pos++] = '\0';
        }
        // A line with two runs or a stray comment line may leave an entry out of order, which
        // would blind the binary search; a well-formed file is already in order.
        if (!std::is_sorted(DictEntries.begin(), DictEntries.end(), EntryLess))
            std::sort(DictEntries.begin(), DictEntries.end(), EntryLess);
        DictCount = static_cast<int32_t>(DictEntries.size());
        BuildDictIndex(prefixEntries);
        DictStep = 1;
        while (2 * static_cast<int64_t>(DictStep) <= DictCount)
            DictStep *= 2;
    } catch (const std::exception&) {
        DictText.clear();
        DictText.shrink_to_fit();
        DictEntries.clear();
        DictEntries.shrink_to_fit();
        DictCount = 0;
        DictStep = 0;
        DictIndex = {};
        DictThirdStart = {};
        DictThirdBytes = {};
        DictionaryUsable = false;
        static constexpr TextPair kLoadFailure{"Ошибка загрузки словаря: "_ru,
                                               "Can't load dictionary file: "};
        const std::string message = kLoadFailure.Str(GetLanguage());
        std::error_code error;
        std::filesystem::path full = std::filesystem::absolute(DictionaryPath, error);
        if (error) full = DictionaryPath;
        if (Callbacks.ShowMessageBox)
            Callbacks.ShowMessageBox(message + Utf8ToWin1251(full.string()), MB_ERROR_OK);
    }
}

void Engine::BuildDictIndex(bool prefixEntries) {
    // Without prefix entries the binary search answers exactly whether the word, its letters
    // folded by bit 0x20, is one of the entries. The same answer comes faster from a search of
    // only the entries that share the word's first two bytes, which lie side by side.
    DictIndex = {};
    DictThirdStart = {};
    DictThirdBytes = {};
    if (prefixEntries) return;
    DictIndex.assign(65537, 0);
    uint32_t next = 0;
    for (uint32_t i = 0; i < DictEntries.size(); ++i) {
        const auto* entry = reinterpret_cast<const uint8_t*>(DictEntries[i]);
        const uint32_t key = static_cast<uint32_t>(entry[0]) << 8 | (entry[0] ? entry[1] : 0);
        for (; next <= key; ++next)
            DictIndex[next] = i;
    }
    for (; next <= 65536; ++next)
        DictIndex[next] = static_cast<uint32_t>(DictEntries.size());
    // The entries of two bytes lie in the order of their third bytes: one pass over each gives
    // its bounds. Only the few pairs that begin entries have them.
    DictThirdStart.assign(65536, kNoThirdBytes);
    for (uint32_t bucket = 0; bucket < 65536; ++bucket) {
        const uint32_t end = DictIndex[bucket + 1];
        uint32_t i = DictIndex[bucket];
        if (i == end) continue;
        DictThirdStart[bucket] = static_cast<uint32_t>(DictThirdBytes.size());
        for (uint32_t third = 0; third < 256; ++third) {
            for (; i < end; ++i) {
                const auto* entry = reinterpret_cast<const uint8_t*>(DictEntries[i]);
                if ((entry[1] != 0 ? entry[2] : 0) >= third) break;
            }
            DictThirdBytes.push_back(i);
        }
        DictThirdBytes.push_back(end);
    }
}

bool Engine::InDictionaryIndexed(const uint8_t* word) const {
    if (DictIndex.empty()) return InDictionary(word);
    std::array<char, 64> key;
    size_t length = 0;
    for (; word[length] != ' '; ++length) {
        if (length + 1 == key.size()) return InDictionary(word);
        key[length] = static_cast<char>(word[length] | 0x20);
    }
    key[length] = '\0';
    if (length < 2) return InDictionary(word);
    const uint32_t bucket =
        static_cast<uint32_t>(static_cast<uint8_t>(key[0])) << 8 | static_cast<uint8_t>(key[1]);
    const uint32_t third = DictThirdStart[bucket];
    if (third == kNoThirdBytes) return false;
    const uint32_t* const bounds = DictThirdBytes.data() + third + static_cast<uint8_t>(key[2]);
    uint32_t low = bounds[0];
    uint32_t high = bounds[1];
    // A word of two bytes: the entries whose third byte is 0 are the word itself.
    if (length == 2) return low < high;
    // Every entry left begins with the word's first three bytes: the comparison starts after
    // them, byte by byte as strcmp orders (unsigned). The entries left to search lie, in order,
    // between one below the word and one above it; as many bytes as both share with the word,
    // every entry between them shares too, and those bytes are not compared again.
    const auto* rest = reinterpret_cast<const uint8_t*>(key.data()) + 3;
    size_t sharedBelow = 0;
    size_t sharedAbove = 0;
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        const auto* entry = reinterpret_cast<const uint8_t*>(DictEntries[middle]) + 3;
        size_t i = std::min(sharedBelow, sharedAbove);
        while (entry[i] == rest[i] && rest[i] != 0)
            ++i;
        if (entry[i] == rest[i]) return true;
        if (entry[i] < rest[i]) {
            low = middle + 1;
            sharedBelow = i;
        } else {
            high = middle;
            sharedAbove = i;
        }
    }
    return false;
}

uint32_t WordMemo::Hash(const uint8_t* bytes, size_t length) {
    uint32_t hash = kHashStart;
    for (size_t i = 0; i < length; ++i)
        hash = HashStep(hash, bytes[i]);
    return hash;
}

void WordMemo::Reset(size_t slots) {
    if (Slots.size() < slots) Slots.resize(slots);
    SlotCount = slots;
    if (++Stamp == 0) {
        // After 2^32 resets the numbers come round again: only now is every slot emptied.
        for (Slot& slot : Slots)
            slot.Stamp = 0;
        Stamp = 1;
    }
}

int WordMemo::Find(const uint8_t* bytes, size_t length, uint32_t hash) const {
    if (SlotCount == 0 || length == 0 || length > kMaxLength) return -1;
    const Slot& slot = Slots[SlotOf(hash)];
    if (slot.Stamp != Stamp || slot.Length != length ||
        std::memcmp(slot.Bytes.data(), bytes, length) != 0)
        return -1;
    return slot.Answer ? 1 : 0;
}

void WordMemo::Store(const uint8_t* bytes, size_t length, uint32_t hash, bool answer) {
    if (SlotCount == 0 || length == 0 || length > kMaxLength) return;
    Slot& slot = Slots[SlotOf(hash)];
    slot.Stamp = Stamp;
    slot.Length = static_cast<uint8_t>(length);
    std::memcpy(slot.Bytes.data(), bytes, length);
    slot.Answer = answer;
}

bool Engine::InDictionary(const uint8_t* word) const {
    if (DictCount == 0 || DictStep == 0) return false;
    int32_t step = DictStep;
    int32_t index = step - 1;
    while (step > 0) {
        index = std::clamp(index, 0, DictCount - 1);
        const auto* entry = reinterpret_cast<const uint8_t*>(DictEntries[index]);
        bool greater;
        const uint8_t w0 = word[0] | 0x20;
        if (w0 != entry[0]) {
            greater = w0 > entry[0];
        } else {
            size_t i = 1;
            while (entry[i] != 0 && entry[i] == (word[i] | 0x20))
                ++i;
            if (entry[i] == 0 && word[i] == ' ') return true;
            if (entry[i] == '*') return true;
            greater = (word[i] | 0x20) > entry[i];
        }
        step /= 2;
        index = greater ? index + step : index - step;
    }
    return false;
}

} // namespace mv
