// The printed text's pages: lines split and trimmed, lines per page and the page count from the
// page and line heights, and every page of every copy drawn through a sink that knows nothing of
// printers, so the layout can be followed without one.
#pragma once

#include <string>
#include <vector>

namespace mv {

// Where the pages go: a text at a point (its top, not its baseline) and a page break. The layout
// asks the sink how wide a text comes out, for the centred header.
class PageSink {
public:
    virtual ~PageSink() = default;
    virtual int TextWidth(const std::string& text1251) = 0;
    virtual void DrawText(int left, int top, const std::string& text1251) = 0;
    virtual void NewPage() = 0;
};

// A line is blank when it is empty or holds only spaces (a tab is not blank).
bool IsBlankLine(const std::string& line);
// Deletes blank lines from the end until the last line is not blank or none is left.
void TrimTrailingBlankLines(std::vector<std::string>& lines);
// The text's lines: CR LF, LF and a lone CR each end one; a text that ends with a line end has no
// empty line after it.
std::vector<std::string> SplitPrintLines(const std::string& text1251);

struct PageMetrics {
    int Width = 0; // the page in the printer's pixels
    int Height = 0;
    int LineHeight = 1; // the text height of a line in the printer font
};

struct PrintPlan {
    int LinesPerPage = 1;
    int Pages = 0;  // 0: nothing to print, no job
    int Copies = 1; // the copies the program draws itself
};

// Three lines of top margin and one at the bottom; a font too large for that still prints one
// line a page.
int LinesPerPage(const PageMetrics& page);
// The copies asked for: 0 means one.
PrintPlan PlanPrint(const PageMetrics& page, std::size_t lineCount, int copies);

// Draws every page: collated copies come out 1, 2, ..., P, 1, 2, ...; uncollated, each page C
// times in a row. The header is the name, with the page number when there is more than one page.
void PrintPages(PageSink& sink, const PageMetrics& page, const PrintPlan& plan,
                const std::vector<std::string>& lines, const std::string& name1251, bool collate);

} // namespace mv
