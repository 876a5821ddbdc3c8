// The HTML options form's state and the HTML to text converter that reads it.
//
// `HtmlOptionsModel` is the state behind the HTML options window `THtmlForm`
// (app/dialogs/html_form.h): it holds everything the converter reads (the window writes every
// change of its controls into these fields at once, the settings store `GetOptions` and the two
// edit texts) and carries the converter's methods, which read the options when they need them.
// All text is Windows-1251 bytes.
#pragma once

#include <functional>
#include <string>

#include "util/callbacks.h"

namespace mv {

class HtmlOptionsModel {
public:
    // Insert: "заголовок" (keep the document title), "скрипты" (show SCRIPT elements),
    // "комментарии" (show COMMENT elements).
    bool CheckBox1 = false;
    bool CheckBox2 = false;
    bool CheckBox3 = false;
    // "Параграф как пустая строка": a P tag writes an extra empty line.
    bool ParaBox = true;
    // "Гориз. линии как — — — — —": a horizontal rule becomes a line of hyphens.
    bool CheckBox5 = true;
    // "Перенос слов на": wrap at the line width; off, at 300 characters.
    bool CheckBox6 = true;

    // Bullet style 1..5 of items outside numbered lists (the checked one of RadioButton1..5) and
    // numbering style 1..6 of numbered items (RadioButton6..11).
    int BulletStyle = 1;
    int NumberStyle = 1;

    // The user's bullet text (bullet style 5).
    std::string Edit1;
    // The line width as decimal text; 0, empty or not a number means `DefaultLineWidth`. The
    // settings put their stored text here, which is empty when nothing was stored.
    std::string Edit2 = "60";

    // How the default width is measured: the drawn width in pixels of a text in the editor's
    // font, and the editor's width in pixels. The window fills both; while either is missing the
    // default width is 60.
    std::function<int(const std::string& text)> EditorTextWidth;
    std::function<int()> EditorWidth;

    // The 17 flags "0"/"1": the six check boxes, then the five bullet and the six numbering radio
    // buttons. A fresh form gives "00011110000100000".
    std::string GetOptions() const;
    // Applies the first 17 characters of a string of at least 17 (a shorter one changes nothing):
    // each check box is checked exactly for "1"; a radio position with "1" checks its button, the
    // last "1" of a group wins, and a group without "1" keeps its style.
    void SetOptions(const std::string& options);

    // Every "<HTML>".."</HTML>" fragment (the closing tag may be missing) becomes plain lines
    // between CR LF and CR LF; the text around the fragments stays. Adds "html" through
    // `addStatus` once when a fragment was found.
    std::string HtmlToText(const std::string& text, const StatusFn& addStatus) const;
    // One fragment, from its "<HTML>" to its "</HTML>" or the text's end, as lines that each end
    // with CR LF.
    std::string ConvertFragment(const std::string& fragment) const;
    // The number of "W"s that fill the editor's width, minus 5 (may be below 2 for a narrow
    // editor; the converter raises the width it uses to 2).
    int DefaultLineWidth() const;
};

} // namespace mv
