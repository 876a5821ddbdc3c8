// The transliteration scheme store: the lines of the .lat file, the scheme names, the current
// scheme's text and the auto-replacement lines, as the scheme editor window shows and edits them.
//
// The .lat file, Windows-1251 with CR LF:
//   any lines before the first ":" line  attributions, kept as they are
//   ":" + name                           opens the block of a scheme
//   " " + scheme text line               the scheme's text (the blank lets a line begin with ":")
//   "@ ..."                              opens the auto-replacement section, to the end of file
// The file is read once, on first need; every save writes it whole, through a temporary file.
//
// `SchemeStoreModel` is the model of the scheme editor window `TLatForm` (app/dialogs/lat_form.h):
// the window mirrors `SchCombo`, `Conv`, `AutoCor` and `CheckBox1` into it (the Set... calls below
// mark a memo as modified, as a user's edit does) and calls the handlers; messages and the LAT
// button's hint go out through callbacks. All texts are Windows-1251.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "encodings/texts.h"
#include "util/callbacks.h"

namespace mv {

namespace lat_texts {
// Messages; the first two are followed by the file's path, the delete question by the name + "?".
inline constexpr TextPair LoadFailure{"Не удается загрузить файл со схемами транслитерации: "_ru,
                                      "Can't load file with LAT transliteration schemes: "};
inline constexpr TextPair SaveFailure{"Не удается сохранить файл со схемами транслитерации: "_ru,
                                      "Can't save file with transliteration schemes: "};
inline constexpr TextPair EmptyName{"Введите название схемы."_ru, "Enter transliteration name."};
inline constexpr TextPair DeleteQuestion{"Удалить схему "_ru, "Delete scheme "};
inline constexpr TextPair SaveQuestion{"Сохранить исправления?"_ru, "Save changes?"};
// The LAT button's hint: prefix + the scheme box's text + ")".
inline constexpr TextPair HintPrefix{"Латинская транскрипция ("_ru, "Transliteration ("};
} // namespace lat_texts

// The header line of the auto-replacement section, the same in both languages.
inline constexpr std::string_view kAutoSectionHeader = "@ Автозамена:"_ru;
// The current scheme of a fresh start.
inline constexpr std::string_view kDefaultLatScheme = "Универсальная"_ru;

// Receives the LAT button's new hint.
using LatHintFn = std::function<void(const std::string& hint)>;

// True when `a` sorts before `b` in the scheme box: Windows-1251 code order of the lower-cased
// names, the exact bytes deciding between names that differ only in letter case.
bool SchemeNameLess(std::string_view a, std::string_view b);

class SchemeStoreModel {
public:
    // `readPath`: the .lat file to load (mv::DataFileForReading(".lat")); `writePath`: where saves
    // go (mv::DataFileForWriting(".lat")).
    SchemeStoreModel(std::filesystem::path readPath, std::filesystem::path writePath);

    void SetMessageBox(MessageBoxFn fn) { messageBox_ = std::move(fn); }
    void SetLatHint(LatHintFn fn) { latHint_ = std::move(fn); }

    // --- The calls of the recognition fallback and the LAT button ---

    // Converts the whole text in place with the current scheme (the text of `Conv` now), the
    // auto-replacement lines and `CheckBox1`: Cyrillic to Latin when `toLatin`, else Latin to
    // Cyrillic. Loads the file first when it is not loaded yet.
    void Transliterate(std::string& text, bool toLatin);
    // Reads the .lat file once; nothing when it was loaded or tried already (a failed load shows
    // the load-failure message and is not retried). A successful load selects `CurrentScheme`.
    void LoadSchemes();
    // Loads the file if needed and appends the scheme names in the box's order.
    void GetSchemeNames(std::vector<std::string>& names);
    std::vector<std::string> GetSchemeNames();
    // Makes `name` the box's text and the current scheme unless the box holds it already (exact
    // comparison); a name without a block gives an empty scheme text. It does not load the file:
    // callers load it first (LoadSchemes or GetSchemeNames).
    void SelectScheme(const std::string& name);

    // --- The editor's handlers ---

    // The box's text becomes the current scheme: `Conv` gets its block's lines, unmodified; the
    // hint is updated. Unsaved edits of `Conv` are dropped.
    void SchComboClick();
    // The box's text was typed: only the hint follows it.
    void SchComboChange();
    // Saves the box's text as a scheme name (its block rewritten before the "@" line when `Conv`
    // was modified or the name is new), rewrites the auto-replacement section when `AutoCor` was
    // modified and writes the file. Returns false, after the empty-name warning, when the box's
    // text is empty: the window then puts the focus on the box.
    bool SaveBtnClick();
    // Asks, then deletes the scheme named by the box's text and writes the file.
    void DelBtnClick();
    // The close question of the editor; true when the window may close. A Yes whose save fails
    // keeps the window open with the edits still marked.
    bool FormCloseQuery();
    // The editor is about to show: loads the file if needed, marks both memos unmodified and
    // remembers the auto-replacement text.
    void FormShow();
    // Removes the block of the scheme `name` (exact) from the file lines; nothing when there is
    // none.
    void DeleteSchemeBlock(const std::string& name);
    // The editor's language byte (0 Russian, 1 English); the window re-captions itself when it
    // changes.
    void SetLanguage(uint8_t language);
    uint8_t Language() const { return language_; }

    // --- The controls' state ---

    const std::string& SchComboText() const { return schComboText_; }
    void SetSchComboText(std::string text) { schComboText_ = std::move(text); }
    const std::vector<std::string>& SchComboItems() const { return schComboItems_; }

    const std::vector<std::string>& ConvLines() const { return conv_; }
    std::string ConvText() const;            // the lines joined with CR LF
    void SetConvText(std::string_view text); // an edit: marks `Conv` as modified
    bool ConvModified() const { return convModified_; }
    void SetConvModified(bool modified) { convModified_ = modified; }

    const std::vector<std::string>& AutoCorLines() const { return autoCor_; }
    std::string AutoCorText() const;
    void SetAutoCorText(std::string_view text); // an edit: marks `AutoCor` as modified
    bool AutoCorModified() const { return autoCorModified_; }
    void SetAutoCorModified(bool modified) { autoCorModified_ = modified; }

    // The "add the standard scheme" switch (stored by the settings as LatAddUniversal).
    bool CheckBox1Checked() const { return checkBox1_; }
    void SetCheckBox1Checked(bool checked) { checkBox1_ = checked; }

    // The current scheme's name (stored by the settings as LatScheme; set before the first load).
    const std::string& CurrentScheme() const { return currentScheme_; }
    void SetCurrentScheme(std::string name) { currentScheme_ = std::move(name); }

    const std::string& SavedAutoCor() const { return savedAutoCor_; }
    // Every line of the file; empty until the file is loaded.
    const std::optional<std::vector<std::string>>& SchemeLines() const { return schemeLines_; }
    const std::filesystem::path& ReadPath() const { return readPath_; }
    const std::filesystem::path& WritePath() const { return writePath_; }

private:
    int ShowMessage(const std::string& text, unsigned flags) const;
    void ShowHint() const;
    std::string PathText(const std::filesystem::path& path) const;
    // The line number of ":" + name among the scheme blocks (never in the auto-replacement
    // section), or -1.
    long FindSchemeLine(const std::string& name) const;
    // The first box item equal to `name` without regard to letter case, or -1.
    long FindItemNoCase(const std::string& name) const;
    void AddItem(std::string name);
    // Steps shared by saving and deleting: the auto-replacement section, the file itself, the
    // memos' flags once it is written, and the current scheme.
    void WriteBack();

    std::filesystem::path readPath_;
    std::filesystem::path writePath_;
    MessageBoxFn messageBox_;
    LatHintFn latHint_;

    std::optional<std::vector<std::string>> schemeLines_;
    // A file that exists but could not be read is never overwritten from the empty store.
    bool saveRefused_ = false;

    std::string schComboText_;
    std::vector<std::string> schComboItems_;
    std::vector<std::string> conv_;
    bool convModified_ = false;
    std::vector<std::string> autoCor_;
    bool autoCorModified_ = false;
    bool checkBox1_ = true;
    std::string currentScheme_{kDefaultLatScheme};
    std::string savedAutoCor_;
    uint8_t language_ = 0;
};

} // namespace mv
