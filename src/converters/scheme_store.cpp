#include "converters/scheme_store.h"

#include <algorithm>
#include <system_error>

#include "converters/lat_un.h"
#include "encodings/cp1251.h"
#include "util/safe_file.h"

namespace mv {

namespace {

constexpr unsigned kWarningIcon = 0x30;

bool BeginsWith(const std::string& line, char c) {
    return !line.empty() && line[0] == c;
}

std::string TrimLeadingBlanks(const std::string& line) {
    const size_t first = line.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : line.substr(first);
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += lines[i];
    }
    return text;
}

} // namespace

bool SchemeNameLess(std::string_view a, std::string_view b) {
    const std::string la = AnsiLowerCase(a);
    const std::string lb = AnsiLowerCase(b);
    auto unsignedLess = [](std::string_view x, std::string_view y) {
        return std::lexicographical_compare(
            x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
                return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
            });
    };
    if (la != lb) return unsignedLess(la, lb);
    return unsignedLess(a, b);
}

SchemeStoreModel::SchemeStoreModel(std::filesystem::path readPath, std::filesystem::path writePath)
    : readPath_(std::move(readPath)), writePath_(std::move(writePath)) {}

int SchemeStoreModel::ShowMessage(const std::string& text, unsigned flags) const {
    return messageBox_ ? messageBox_(text, flags) : ID_NONE;
}

void SchemeStoreModel::ShowHint() const {
    if (latHint_) latHint_(std::string(lat_texts::HintPrefix.In(language_)) + schComboText_ + ")");
}

std::string SchemeStoreModel::PathText(const std::filesystem::path& path) const {
    return Utf8ToWin1251(path.string());
}

void SchemeStoreModel::Transliterate(std::string& text, bool toLatin) {
    LoadSchemes();
    TransliterateText(text, toLatin, ConvText(), autoCor_, checkBox1_);
}

void SchemeStoreModel::LoadSchemes() {
    if (schemeLines_) return;
    schemeLines_.emplace();
    const std::optional<std::string> data = ReadWholeFile(readPath_);
    if (!data) {
        // A read that failed on a file that is there must not lead to a save that replaces the
        // file with an empty store.
        saveRefused_ = FileMayExist(readPath_);
        ShowMessage(std::string(lat_texts::LoadFailure.In(language_)) + PathText(readPath_),
                    MB_ERROR_OK);
        return;
    }
    *schemeLines_ = SplitLines(*data);

    bool autoSection = false;
    for (const std::string& line : *schemeLines_) {
        if (line.empty()) continue;
        if (autoSection) {
            autoCor_.push_back(line);
        } else if (BeginsWith(line, ':')) {
            // A name is the rest of its line, even one beginning with "@": only an "@" line of
            // its own opens the auto-replacement section, as the writer and the look-ups see it.
            AddItem(line.substr(1));
        } else if (BeginsWith(line, '@')) {
            autoSection = true;
        }
    }
    if (!schComboItems_.empty()) SelectScheme(currentScheme_);
}

void SchemeStoreModel::GetSchemeNames(std::vector<std::string>& names) {
    LoadSchemes();
    names.insert(names.end(), schComboItems_.begin(), schComboItems_.end());
}

std::vector<std::string> SchemeStoreModel::GetSchemeNames() {
    std::vector<std::string> names;
    GetSchemeNames(names);
    return names;
}

void SchemeStoreModel::SelectScheme(const std::string& name) {
    if (schComboText_ == name) return;
    schComboText_ = name;
    SchComboClick();
}

long SchemeStoreModel::FindSchemeLine(const std::string& name) const {
    if (!schemeLines_) return -1;
    const std::vector<std::string>& lines = *schemeLines_;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (BeginsWith(lines[i], '@')) break; // the auto-replacement lines are no schemes
        if (BeginsWith(lines[i], ':') && lines[i].compare(1, std::string::npos, name) == 0)
            return static_cast<long>(i);
    }
    return -1;
}

long SchemeStoreModel::FindItemNoCase(const std::string& name) const {
    const std::string lower = AnsiLowerCase(name);
    for (size_t i = 0; i < schComboItems_.size(); ++i)
        if (AnsiLowerCase(schComboItems_[i]) == lower) return static_cast<long>(i);
    return -1;
}

void SchemeStoreModel::AddItem(std::string name) {
    const auto at = std::upper_bound(
        schComboItems_.begin(), schComboItems_.end(), name,
        [](const std::string& a, const std::string& b) { return SchemeNameLess(a, b); });
    schComboItems_.insert(at, std::move(name));
}

void SchemeStoreModel::SchComboClick() {
    conv_.clear();
    const long start = FindSchemeLine(schComboText_);
    if (start >= 0) {
        const std::vector<std::string>& lines = *schemeLines_;
        for (size_t i = static_cast<size_t>(start) + 1; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            if (BeginsWith(line, ':') || BeginsWith(line, '@')) break;
            std::string text = TrimLeadingBlanks(line);
            if (!text.empty()) conv_.push_back(std::move(text));
        }
    }
    convModified_ = false;
    currentScheme_ = schComboText_;
    ShowHint();
}

void SchemeStoreModel::SchComboChange() {
    ShowHint();
}

void SchemeStoreModel::DeleteSchemeBlock(const std::string& name) {
    const long start = FindSchemeLine(name);
    if (start < 0) return;
    std::vector<std::string>& lines = *schemeLines_;
    size_t end = static_cast<size_t>(start) + 1;
    while (end < lines.size() && !BeginsWith(lines[end], ':') && !BeginsWith(lines[end], '@'))
        ++end;
    lines.erase(lines.begin() + start, lines.begin() + static_cast<long>(end));
}

bool SchemeStoreModel::SaveBtnClick() {
    // Saving from a store that was never read would replace the file with this one scheme.
    LoadSchemes();
    const std::string name = schComboText_;
    if (name.empty()) {
        ShowMessage(std::string(lat_texts::EmptyName.In(language_)), kWarningIcon);
        return false;
    }
    if (convModified_ || FindItemNoCase(name) < 0) {
        if (FindItemNoCase(name) < 0) AddItem(name);
        DeleteSchemeBlock(name);
        std::vector<std::string>& lines = *schemeLines_;
        const auto at = std::find_if(lines.begin(), lines.end(),
                                     [](const std::string& l) { return BeginsWith(l, '@'); });
        std::vector<std::string> block;
        block.push_back(":" + name);
        for (const std::string& line : conv_) {
            const std::string text = TrimLeadingBlanks(line);
            if (text.empty() || text[0] == ';') continue;
            block.push_back(" " + text);
        }
        block.emplace_back();
        lines.insert(at, block.begin(), block.end());
    }
    WriteBack();
    return true;
}

void SchemeStoreModel::WriteBack() {
    std::vector<std::string>& lines = *schemeLines_;
    if (autoCorModified_) {
        const auto at = std::find_if(lines.begin(), lines.end(),
                                     [](const std::string& l) { return BeginsWith(l, '@'); });
        lines.erase(at, lines.end());
        lines.emplace_back(kAutoSectionHeader);
        lines.insert(lines.end(), autoCor_.begin(), autoCor_.end());
    }
    std::string data;
    for (const std::string& line : lines) {
        data += line;
        data += "\r\n";
    }
    if (!saveRefused_ && WriteFileAtomically(writePath_, data)) {
        convModified_ = false;
        autoCorModified_ = false;
        savedAutoCor_ = AutoCorText();
    } else {
        // The edits stay marked as not saved, so that closing the editor still asks about them
        // and a later save can write them.
        ShowMessage(std::string(lat_texts::SaveFailure.In(language_)) + PathText(writePath_),
                    MB_ERROR_OK);
    }
    currentScheme_ = schComboText_;
}

void SchemeStoreModel::DelBtnClick() {
    LoadSchemes();
    const std::string name = schComboText_;
    const std::string question = std::string(lat_texts::DeleteQuestion.In(language_)) + name + "?";
    if (ShowMessage(question, MB_QUESTION_OK_CANCEL) != ID_OK) return;
    DeleteSchemeBlock(name);
    if (const long item = FindItemNoCase(name); item >= 0)
        schComboItems_.erase(schComboItems_.begin() + item);
    schComboText_ = schComboItems_.empty() ? std::string() : schComboItems_.front();
    SchComboClick();
    WriteBack();
}

bool SchemeStoreModel::FormCloseQuery() {
    if (!convModified_ && !autoCorModified_) return true;
    const int answer =
        ShowMessage(std::string(lat_texts::SaveQuestion.In(language_)), MB_QUESTION_YES_NO_CANCEL);
    if (answer == ID_YES) {
        // The editor stays open while anything is left unsaved: an empty name, or a file that
        // could not be written.
        SaveBtnClick();
        return !schComboText_.empty() && !convModified_ && !autoCorModified_;
    }
    // No and Cancel both drop the edits; only No lets the window close.
    SchComboClick();
    SetAutoCorText(savedAutoCor_);
    autoCorModified_ = false;
    return answer == ID_NO;
}

void SchemeStoreModel::FormShow() {
    LoadSchemes();
    convModified_ = false;
    autoCorModified_ = false;
    savedAutoCor_ = AutoCorText();
}

void SchemeStoreModel::SetLanguage(uint8_t language) {
    if (language == language_) return;
    language_ = language;
}

std::string SchemeStoreModel::ConvText() const {
    return JoinLines(conv_);
}

void SchemeStoreModel::SetConvText(std::string_view text) {
    conv_ = SplitLines(text);
    convModified_ = true;
}

std::string SchemeStoreModel::AutoCorText() const {
    return JoinLines(autoCor_);
}

void SchemeStoreModel::SetAutoCorText(std::string_view text) {
    autoCor_ = SplitLines(text);
    autoCorModified_ = true;
}

} // namespace mv
