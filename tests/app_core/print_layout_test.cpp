// The printed pages through a recording sink: lines split and trimmed, the page count, the
// headers, the order of the copies, the places of the texts and a font too large for the page.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/print_layout.h"

namespace mv {
namespace {

// Checks printing without a printer: RecordingSink keeps every drawn text with its place, page by
// page, and the tests compare the record. Splitting a text into lines and trimming the blank ones
// at its end are tested on their own. For the pages, PlanPrint first works out lines per page,
// pages and copies, and PrintPages then draws by that plan. Both must be given the same page
// metrics and the same lines, since the plan holds only counts.
struct DrawnText {
    int Left;
    int Top;
    std::string Text;
    bool operator==(const DrawnText&) const = default;
};

// Every text is 10 pixels a character wide.
class RecordingSink : public PageSink {
public:
    // The fixed width lets the centred header's place be worked out by hand.
    int TextWidth(const std::string& text) override { return 10 * static_cast<int>(text.size()); }
    void DrawText(int left, int top, const std::string& text) override {
        Pages.back().push_back({left, top, text});
    }
    void NewPage() override { Pages.emplace_back(); }

    // One page is open from the start, as the first text is drawn without a call of NewPage. A
    // call too many would show up as an extra empty page.
    std::vector<std::vector<DrawnText>> Pages{1};
    std::vector<std::string> Headers() const {
        std::vector<std::string> headers;
        // The header is the first text drawn on a page. The marker tells a page with nothing on it
        // from one whose header is an empty text, which one of the cases has.
        for (const auto& page : Pages)
            headers.push_back(page.empty() ? "<empty>" : page.front().Text);
        return headers;
    }
};

// A page of 1000 × 100 pixels with lines 10 high: 6 lines a page.
constexpr PageMetrics kPage{1000, 100, 10};

std::vector<std::string> Numbered(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back("line " + std::to_string(i));
    return lines;
}

TEST(TrimTrailingBlankLinesOf, DropsOnlySpacesAndEmptyLinesAtTheEnd) {
    struct Case {
        std::vector<std::string> Lines;
        std::vector<std::string> Left;
    };
    // Only the end is trimmed, so the empty line between "a" and "b" stays. A tab is not counted
    // as blank, and the line holding one stops the trimming.
    const Case cases[] = {
        {{}, {}},
        {{"", "  ", ""}, {}},
        {{"a", "   ", ""}, {"a"}},
        {{"a", "", "b", " "}, {"a", "", "b"}},
        {{"a", "\t"}, {"a", "\t"}},
        {{" a ", "  "}, {" a "}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = c.Lines;
        TrimTrailingBlankLines(lines);
        EXPECT_EQ(lines, c.Left) << c.Lines.size();
    }
}

TEST(SplitPrintLinesOf, EndsLinesAtEveryKindOfLineEnd) {
    struct Case {
        std::string Text;
        std::vector<std::string> Lines;
    };
    // CR LF is one line end, but LF CR is two and leaves an empty line between them. A line end at
    // the very end of the text opens no further line, so "a" with CR LF gives one line and CR LF
    // alone gives one empty line.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\r\n", {""}},
        {"a\n\rb", {"a", "", "b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitPrintLines(c.Text), c.Lines) << c.Text;
}

TEST(PlanPrintOf, CountsPagesAndCopies) {
    struct Case {
        PageMetrics Page;
        std::size_t Lines;
        int Copies;
        PrintPlan Plan;
    };
    // Four line heights of the page are kept free: 100 / 10 - 4 = 6 lines. Pages are rounded up,
    // so 7 lines take 2. A height of 49 leaves 4 - 4 = 0, which is raised to 1, and 0 copies are
    // raised to 1 as well. A line height of 0 counts as 1, giving 100 - 4 = 96.
    const Case cases[] = {
        {kPage, 0, 1, {6, 0, 1}},          {kPage, 6, 1, {6, 1, 1}},
        {kPage, 7, 1, {6, 2, 1}},          {kPage, 18, 2, {6, 3, 2}},
        {kPage, 5, 0, {6, 1, 1}},          {{1000, 49, 10}, 3, 1, {1, 3, 1}},
        {{1000, 30, 40}, 2, 1, {1, 2, 1}}, {{1000, 100, 0}, 10, 1, {96, 1, 1}},
    };
    for (const Case& c : cases) {
        const PrintPlan plan = PlanPrint(c.Page, c.Lines, c.Copies);
        EXPECT_EQ(plan.LinesPerPage, c.Plan.LinesPerPage) << c.Lines << " " << c.Page.Height;
        EXPECT_EQ(plan.Pages, c.Plan.Pages) << c.Lines << " " << c.Page.Height;
        EXPECT_EQ(plan.Copies, c.Plan.Copies) << c.Lines << " " << c.Page.Height;
    }
}

TEST(PrintPagesOf, HeadersAndOrderOfCopies) {
    struct Case {
        int Lines;
        int Copies;
        bool Collate;
        std::string Name;
        std::vector<std::string> Headers;
    };
    // The page number appears only when the text itself takes more than one page; three copies of
    // a single page stay unnumbered. 18 lines make 3 pages, and two copies come out as 1 2 3 1 2 3
    // when collated and as 1 1 2 2 3 3 when not.
    const Case cases[] = {
        {6, 1, true, "a.txt", {"a.txt"}},
        {7, 1, true, "a.txt", {"a.txt (1)", "a.txt (2)"}},
        {18, 2, true, "t", {"t (1)", "t (2)", "t (3)", "t (1)", "t (2)", "t (3)"}},
        {18, 2, false, "t", {"t (1)", "t (1)", "t (2)", "t (2)", "t (3)", "t (3)"}},
        {3, 3, false, "<Clipboard>", {"<Clipboard>", "<Clipboard>", "<Clipboard>"}},
        {1, 1, true, "", {""}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = Numbered(c.Lines);
        const PrintPlan plan = PlanPrint(kPage, lines.size(), c.Copies);
        RecordingSink sink;
        PrintPages(sink, kPage, plan, lines, c.Name, c.Collate);
        EXPECT_EQ(sink.Headers(), c.Headers) << c.Lines << " " << c.Copies << " " << c.Collate;
    }
}

TEST(PrintPagesOf, PlacesHeaderAndLines) {
    const std::vector<std::string> lines{"one", "", "\tthree  "};
    RecordingSink sink;
    // The header "name" is 40 pixels wide, so centring puts it at (1000 - 40) / 2 = 480.
    PrintPages(sink, kPage, PlanPrint(kPage, lines.size(), 1), lines, "name", true);
    ASSERT_EQ(sink.Pages.size(), 1u);
    // The header centred one line from the top; the lines from the fourth line, a tenth of the
    // width in, as they are.
    const std::vector<DrawnText> expected{
        {480, 10, "name"}, {100, 30, "one"}, {100, 40, ""}, {100, 50, "\tthree  "}};
    EXPECT_EQ(sink.Pages[0], expected);

    // The second page goes on where the first stopped.
    RecordingSink two;
    const std::vector<std::string> seven = Numbered(7);
    PrintPages(two, kPage, PlanPrint(kPage, seven.size(), 1), seven, "n", true);
    ASSERT_EQ(two.Pages.size(), 2u);
    // Seven texts are the header and six lines, the last of them at 30 + 5 * 10 = 80.
    ASSERT_EQ(two.Pages[0].size(), 7u);
    EXPECT_EQ(two.Pages[0].back(), (DrawnText{100, 80, "line 6"}));
    const std::vector<DrawnText> second{{475, 10, "n (2)"}, {100, 30, "line 7"}};
    EXPECT_EQ(two.Pages[1], second);
}

TEST(PrintPagesOf, NothingToPrintDrawsNothing) {
    RecordingSink sink;
    // With no lines the plan has 0 pages, so even three copies draw no header and start no new
    // page.
    PrintPages(sink, kPage, PlanPrint(kPage, 0, 3), {}, "name", true);
    ASSERT_EQ(sink.Pages.size(), 1u);
    EXPECT_TRUE(sink.Pages[0].empty());
}

TEST(PrintPagesOf, FontTooLargeForThePagePrintsOneLineAPage) {
    // The first page has room for four lines, all taken by the free space; on the second a single
    // line is higher than the page.
    for (const PageMetrics page : {PageMetrics{1000, 49, 10}, PageMetrics{1000, 30, 40}}) {
        const std::vector<std::string> lines = Numbered(3);
        const PrintPlan plan = PlanPrint(page, lines.size(), 1);
        RecordingSink sink;
        PrintPages(sink, page, plan, lines, "n", true);
        ASSERT_EQ(sink.Pages.size(), 3u) << page.Height;
        for (std::size_t i = 0; i < 3; ++i) {
            // This has to stop the test on failure, because the next line reads the second text.
            ASSERT_EQ(sink.Pages[i].size(), 2u) << page.Height;
            EXPECT_EQ(sink.Pages[i][1].Text, lines[i]);
            // Each text's top is on the page.
            for (const DrawnText& text : sink.Pages[i]) {
                // At a line height of 40 the usual header place is already 40, below a page 30
                // high, so the places must be pulled back onto the page.
                EXPECT_GE(text.Top, 0) << page.Height;
                EXPECT_LT(text.Top, page.Height) << page.Height;
            }
        }
    }
}

} // namespace
} // namespace mv
