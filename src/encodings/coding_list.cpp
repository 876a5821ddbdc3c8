#include "encodings/coding_list.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "encodings/char_bank.h"
#include "encodings/cp1251.h"
#include "encodings/texts.h"
#include "util/hex_digit.h"
#include "util/safe_file.h"

namespace mv {

namespace {

constexpr std::size_t kTableLength = 256;
constexpr std::size_t kTableLineLength = 64; // a quarter of the table on each line of the file
constexpr int kMaxShownErrors = 10;
const std::string kCrLf = "\r\n";

// Every message comes as a Russian and an English text, picked by the language byte.
constexpr TextPair kUntitled{"Кодировка без названия (№ "_ru, "Untitled encoding (#"};
constexpr TextPair kNoShortName{": Нет короткого имени"_ru, ": Missing short name"};
constexpr TextPair kEqualSymbols{": Одинаковые символы "_ru, ": Equal symbols "};
constexpr TextPair kAnd{" и "_ru, " and "};
constexpr TextPair kMissingLetters{": Не определены буквы: "_ru, ": Not defined letters: "};
constexpr TextPair kSameName{"Одинаковые названия у кодировок № "_ru,
                             "Encodings have the same name: # "};
constexpr TextPair kAndNumber{" и № "_ru, " and # "};
constexpr TextPair kSameShortName{"Одинаковые короткие названия у кодировок "_ru,
                                  "Encodings have the same short name: "};
constexpr TextPair kEqualEncodings{"Одинаковые кодировки: "_ru, "Equal encodings: "};
constexpr TextPair kErrorsHeader{
    "Найдены следующие ошибки, которые\r\nнадо исправить перед сохранением:\r\n"_ru,
    "Following errors have been found,\r\nYou have to correct them before saving:\r\n"};
constexpr TextPair kSaveQuestion{"Сохранить изменения в кодировках?"_ru,
                                 "Save changes in encoding descriptions?"};
constexpr TextPair kCantLoad{"Не могу загрузить файл с кодировками "_ru,
                             "Can't load file of encoding descriptions "};
constexpr TextPair kCantSave{"Не могу сохранить файл с кодировками "_ru,
                             "Can't save file with descriptions "};

// The base encoding's checks: without them a list saved with a base encoding that does not take
// part in recognition or has no button, or with no button at all, would have paste, load, copy
// and save work in the wrong encoding from the next start on.
constexpr TextPair kBaseWithoutDetect{
    ": первая, базовая кодировка должна участвовать в распознавании"_ru,
    ": the first, base encoding must take part in detection"};
constexpr TextPair kBaseWithoutButton{": первой, базовой кодировке нужна кнопка на панели"_ru,
                                      ": the first, base encoding needs a button on the panel"};
constexpr TextPair kNoButtons{"Нет ни одной кодировки с кнопкой на панели"_ru,
                              "No encoding has a button on the panel"};

// Messages name files in the program's own character set.
std::string PathText(const std::filesystem::path& path) {
    return Utf8ToWin1251(path.string());
}

class ErrorCollector {
public:
    explicit ErrorCollector(std::string& text) : text_(text) { text_.clear(); }
    // A message is given as its parts. Every message is counted; only the first ten are put
    // together, straight into the text, so that a list with thousands of problems, each naming
    // a long entry name, costs no more than the ten shown.
    template <class... Parts> void AddError(const Parts&... parts) {
        if (count_ < kMaxShownErrors) {
            text_ += kCrLf;
            (Append(parts), ...);
        }
        ++count_;
    }
    std::int64_t Count() const { return count_; }

private:
    void Append(std::string_view part) { text_ += part; }
    void Append(std::size_t number) { text_ += std::to_string(number); }
    std::string& text_;
    std::int64_t count_ = 0;
};

} // namespace

const char* const kNcdHeaderLines[3] = {";  Файл с описанием кодировок."_ru.data(),
                                        ";  Желательно не исправлять вручную."_ru.data(), ""};

TCoding::TCoding(std::string name) : Name(std::move(name)), Table(kTableLength, '?') {}

int TCoding::CellValue(int cell) const {
    if (cell < 0 || cell >= 128) return -1;
    const std::size_t at = static_cast<std::size_t>(cell) * 2;
    if (at + 1 >= Table.size()) return -1;
    // A cell is defined only by two hexadecimal digits, so no value outside 0..255 ever comes
    // out of it.
    return CellTextToBankIndex(Table[at], Table[at + 1]);
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return static_cast<unsigned char>(c) - 87;
}

namespace {

// The next line of the text from `at` on, without its line end; `at` moves past it. The text
// itself is never shortened, so reading a whole file costs one pass however many lines it has.
std::string_view ReadRawLine(std::string_view text, std::size_t& at) {
    const std::size_t cr = text.find('\r', at);
    if (cr == std::string_view::npos) {
        const std::string_view line = text.substr(at);
        at = text.size();
        return line;
    }
    const std::string_view line = text.substr(at, cr - at);
    // The CR and the character after it, which the writer makes an LF.
    at = std::min(text.size(), cr + 2);
    return line;
}

std::size_t LeadingBlanks(std::string_view line) {
    const std::size_t first = line.find_first_not_of(' ');
    return first == std::string_view::npos ? line.size() : first;
}

// The data-line reader: leading blanks go, and lines that are empty after that are skipped.
std::string ReadDataLine(std::string_view text, std::size_t& at) {
    while (true) {
        const std::string_view line = ReadRawLine(text, at);
        const std::size_t blanks = LeadingBlanks(line);
        if (blanks < line.size()) return std::string(line.substr(blanks));
        if (at >= text.size()) return {};
    }
}

// A table line is written as one blank and 64 characters, and a cell that is not defined may hold
// blanks too, at the start of the 64 or all through them. So leading blanks go only as far as
// the last 64 characters of the line, and a line of that many blanks is a line of cells, not an
// empty line. Shorter lines, which only a hand-edited file holds, lose all their leading blanks.
std::string ReadTableLine(std::string_view text, std::size_t& at) {
    while (true) {
        const std::string_view line = ReadRawLine(text, at);
        const std::size_t blanks = LeadingBlanks(line);
        if (line.size() >= kTableLineLength)
            return std::string(line.substr(std::min(blanks, line.size() - kTableLineLength)));
        if (blanks < line.size()) return std::string(line.substr(blanks));
        if (at >= text.size()) return {};
    }
}

} // namespace

std::string NextDataLine(std::string& rest) {
    std::size_t at = 0;
    std::string line = ReadDataLine(rest, at);
    rest.erase(0, at);
    return line;
}

CodingList ParseCodings(const std::string& text) {
    CodingList list;
    std::size_t at = 0;
    while (true) {
        const std::string nameLine = ReadDataLine(text, at);
        if (nameLine.empty()) break;
        TCoding coding(nameLine.substr(1));
        const std::string flags = ReadDataLine(text, at);
        auto flag = [&flags](std::size_t at) -> uint8_t {
            return at < flags.size() && flags[at] == '1' ? 1 : 0;
        };
        coding.Detect = flag(0);
        coding.Button = flag(1);
        coding.Editable = flag(2);
        coding.ShortName = flags.size() > 3 ? flags.substr(3) : std::string{};
        std::string table;
        for (int i = 0; i < 4; ++i)
            table += ReadTableLine(text, at);
        // A short table is filled up with undefined cells, so that writing the list always gives
        // four full table lines and the next reading stays in step; what stands past the 128th
        // cell is never read, and the writer would not keep it.
        table.resize(kTableLength, '?');
        coding.Table = std::move(table);
        list.push_back(std::move(coding));
    }
    return list;
}

std::string CodingsToText(const CodingList& list) {
    std::string text;
    for (const TCoding& coding : list) {
        text += ":" + coding.Name + kCrLf + kCrLf;
        text += ' ';
        text += coding.Detect ? '1' : '0';
        text += coding.Button ? '1' : '0';
        text += coding.Editable ? '1' : '0';
        text += coding.ShortName + kCrLf;
        // Always four full lines: a cell missing from a short table is written undefined, so
        // that no table line comes out empty and the reader stays in step with the entries.
        std::string table = coding.Table.substr(0, kTableLength);
        table.resize(kTableLength, '?');
        for (std::size_t line = 0; line < 4; ++line) {
            text += ' ';
            text.append(table, line * kTableLineLength, kTableLineLength);
            text += kCrLf;
        }
        text += kCrLf;
    }
    return text;
}

std::int64_t CollectCodingErrors(const CodingList& list, uint8_t language, std::string& errorText) {
    ErrorCollector errors(errorText);
    // Each name upper-cased once, not once for every pair of entries.
    std::vector<std::string> upperNames, upperShortNames;
    upperNames.reserve(list.size());
    upperShortNames.reserve(list.size());
    for (const TCoding& coding : list) {
        upperNames.push_back(AnsiUpperCase(coding.Name));
        upperShortNames.push_back(AnsiUpperCase(coding.ShortName));
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TCoding& coding = list[i];
        if (coding.Name.empty()) errors.AddError(kUntitled.In(language), i + 1, ")");
        if (coding.ShortName.empty()) errors.AddError(coding.Name, kNoShortName.In(language));

        std::array<int, 128> values{};
        for (int cell = 0; cell < 128; ++cell)
            values[cell] = coding.CellValue(cell);
        for (int a = 0; a < 128; ++a) {
            if (values[a] < 0) continue;
            for (int b = a + 1; b < 128; ++b)
                if (values[b] == values[a])
                    errors.AddError(coding.Name, kEqualSymbols.In(language), TwoHexDigits(0x80 + a),
                                    kAnd.In(language), TwoHexDigits(0x80 + b));
        }

        std::array<bool, 64> defined{};
        for (int value : values)
            if (value >= 0 && value < 64) defined[value] = true;
        std::string missing;
        for (int letter = 0; letter < 64; ++letter)
            if (!defined[letter]) missing += static_cast<char>(0xC0 + letter);
        if (!missing.empty()) errors.AddError(coding.Name, kMissingLetters.In(language), missing);

        for (std::size_t j = i + 1; j < list.size(); ++j) {
            const TCoding& other = list[j];
            if (upperNames[j] == upperNames[i])
                errors.AddError(kSameName.In(language), i, kAndNumber.In(language), j);
            if (upperShortNames[j] == upperShortNames[i])
                errors.AddError(kSameShortName.In(language), coding.Name, kAnd.In(language),
                                other.Name);
            if (other.Table == coding.Table)
                errors.AddError(kEqualEncodings.In(language), coding.Name, kAnd.In(language),
                                other.Name);
        }
    }
    if (!list.empty()) {
        const TCoding& base = list.front();
        if (!base.Detect) errors.AddError(base.Name, kBaseWithoutDetect.In(language));
        if (!base.Button) errors.AddError(base.Name, kBaseWithoutButton.In(language));
    }
    if (std::none_of(list.begin(), list.end(), [](const TCoding& c) { return c.Button != 0; }))
        errors.AddError(kNoButtons.In(language));
    return errors.Count();
}

void CodingStore::Load(const std::filesystem::path& readPath, const std::filesystem::path& savePath,
                       const MessageBoxFn& showMessage, FileReader read) {
    Path = savePath;
    std::vector<std::string> lines;
    const std::optional<std::string> bytes = read(readPath);
    saveRefused_ = !bytes && FileMayExist(readPath);
    if (bytes) {
        lines = SplitLines(*bytes);
    } else if (showMessage) {
        showMessage(kCantLoad.Str(Language) + PathText(readPath) + ".", MB_ERROR_OK);
    }
    std::string text;
    for (const std::string& line : lines)
        if (line.empty() || line[0] != ';') text += line + kCrLf;
    ParseCodings(text);
    SavedText = CodingsToText();
}

bool CodingStore::ValidateCodings(const MessageBoxFn& showMessage) const {
    std::string errorText;
    CollectCodingErrors(CodeList, Language, errorText);
    if (errorText.empty()) return true;
    if (showMessage) showMessage(kErrorsHeader.Str(Language) + errorText, MB_ERROR_OK);
    return false;
}

bool CodingStore::SaveFile(const std::string& text) const {
    if (saveRefused_) return false;
    std::string bytes;
    for (const char* header : kNcdHeaderLines)
        bytes += std::string(header) + kCrLf;
    for (const std::string& line : SplitLines(text))
        bytes += line + kCrLf;
    return WriteFileAtomically(Path, bytes, true);
}

CodingStore::CloseDecision CodingStore::FormCloseQuery(const MessageBoxFn& showMessage) {
    const std::string current = CodingsToText();
    if (current == SavedText) return {true, false};
    const int answer = showMessage
                           ? showMessage(kSaveQuestion.Str(Language), MB_QUESTION_YES_NO_CANCEL)
                           : static_cast<int>(ID_CANCEL);
    if (answer == ID_YES) {
        if (!ValidateCodings(showMessage)) return {false, false};
        SavedText = current;
        if (!SaveFile(current) && showMessage)
            showMessage(kCantSave.Str(Language) + PathText(Path) + ".", MB_ERROR_OK);
        return {true, true};
    }
    if (answer == ID_NO) {
        ParseCodings(SavedText);
        return {true, false, true};
    }
    // Cancel, or the box closed without an answer: the editor stays open with its changes.
    return {false, false};
}

} // namespace mv
