// The raw preview: the first screenful of a garbled text exactly as it came in, shown while the
// text is being recognized.
#pragma once

#include <string>
#include <string_view>

namespace mv {

struct PreviewMeasure {
    int Columns = 0;
    int Rows = 0;
};

// How many columns and rows fit in an editor of the given size, measured with the width and
// height of the text "0000000000" in the editor's font.
PreviewMeasure MeasurePreview(int editorWidth, int editorHeight, int sampleWidth, int sampleHeight);

// A loaded buffer: line ends (CR or LF, with one following CR or LF swallowed) become CR LF,
// each line is cut at `columns`, and at most `rows` lines are taken.
std::string BufferPreview(std::string_view buffer, int columns, int rows);

// A pasted text: characters are kept while the budget of the line lasts (a CR renews it), and the
// walk ends after `rows` LF characters. More than 1000 columns count as 50.
std::string TextPreview(std::string_view text, int columns, int rows);

} // namespace mv
