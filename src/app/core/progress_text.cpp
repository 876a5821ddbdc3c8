#include "app/core/progress_text.h"

namespace mv {

std::string WrapBestResultSample(std::string_view sample, int usableWidth,
                                 const TextWidthFn& width) {
    std::string text;
    std::string line;
    int lineWidth = 0;
    while (!sample.empty()) {
        const size_t blank = sample.find(' ');
        const size_t length = blank == std::string_view::npos ? sample.size() : blank + 1;
        std::string piece(sample.substr(0, length));
        sample.remove_prefix(length);
        const int pieceWidth = width(piece);
        if (lineWidth + pieceWidth > usableWidth) {
            text += "\r\n" + line;
            line.clear();
            lineWidth = 0;
        }
        line += piece;
        lineWidth += pieceWidth;
    }
    text += "\r\n" + line;
    return text;
}

} // namespace mv
