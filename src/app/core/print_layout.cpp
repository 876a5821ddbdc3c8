#include "app/core/print_layout.h"

#include <algorithm>

namespace mv {

bool IsBlankLine(const std::string& line) {
    return line.find_first_not_of(' ') == std::string::npos;
}

void TrimTrailingBlankLines(std::vector<std::string>& lines) {
    while (!lines.empty() && IsBlankLine(lines.back()))
        lines.pop_back();
}

std::vector<std::string> SplitPrintLines(const std::string& text1251) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text1251.size()) {
        const char c = text1251[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.push_back(text1251.substr(start, i - start));
        i += (c == '\r' && i + 1 < text1251.size() && text1251[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    if (start < text1251.size()) lines.push_back(text1251.substr(start));
    return lines;
}

int LinesPerPage(const PageMetrics& page) {
    const int h = std::max(1, page.LineHeight);
    return std::max(1, page.Height / h - 4);
}

PrintPlan PlanPrint(const PageMetrics& page, std::size_t lineCount, int copies) {
    PrintPlan plan;
    plan.LinesPerPage = LinesPerPage(page);
    const std::size_t k = static_cast<std::size_t>(plan.LinesPerPage);
    plan.Pages = static_cast<int>((lineCount + k - 1) / k);
    plan.Copies = std::max(1, copies);
    return plan;
}

void PrintPages(PageSink& sink, const PageMetrics& page, const PrintPlan& plan,
                const std::vector<std::string>& lines, const std::string& name1251, bool collate) {
    if (plan.Pages <= 0) return;
    const int h = std::max(1, page.LineHeight);
    const int k = plan.LinesPerPage;
    // With a font too large for the margins, the lines still start on the page.
    const int lowest = std::max(0, page.Height - h);
    const long long total = static_cast<long long>(plan.Copies) * plan.Pages;
    for (long long i = 1; i <= total; ++i) {
        const long long number = collate ? (i - 1) % plan.Pages + 1 : (i - 1) / plan.Copies + 1;
        std::string header = name1251;
        if (plan.Pages > 1) header += " (" + std::to_string(number) + ")";
        sink.DrawText((page.Width - sink.TextWidth(header)) / 2, std::min(h, lowest), header);
        const std::size_t first = static_cast<std::size_t>(number - 1) * k;
        for (int row = 0; row < k && first + row < lines.size(); ++row) {
            const long long top = static_cast<long long>(row + 3) * h;
            sink.DrawText(page.Width / 10, static_cast<int>(std::min<long long>(top, lowest)),
                          lines[first + row]);
        }
        if (i < total) sink.NewPage();
    }
}

} // namespace mv
