#include "app/core/raw_preview.h"

namespace mv {

PreviewMeasure MeasurePreview(int editorWidth, int editorHeight, int sampleWidth,
                              int sampleHeight) {
    PreviewMeasure m;
    if (sampleWidth <= 0 || sampleHeight <= 0) return m;
    m.Columns = ((editorWidth - 4) * 10) / sampleWidth - 2;
    m.Rows = (editorHeight - 4) / sampleHeight - 1;
    return m;
}

std::string BufferPreview(std::string_view buffer, int columns, int rows) {
    std::string out;
    if (rows < 1 || columns < 1) return out;
    int passed = 0;
    int column = 0;
    size_t i = 0;
    while (i < buffer.size() && passed < rows) {
        const char c = buffer[i++];
        if (c == '\0') break;
        if (c == '\r' || c == '\n') {
            if (i < buffer.size() && (buffer[i] == '\r' || buffer[i] == '\n')) ++i;
            ++passed;
            if (passed < rows) out += "\r\n";
            column = 0;
            continue;
        }
        if (column < columns) {
            out += c;
            ++column;
        }
    }
    return out;
}

std::string TextPreview(std::string_view text, int columns, int rows) {
    std::string out;
    if (rows < 1) return out;
    if (columns > 1000) columns = 50;
    int passed = 0;
    int budget = columns;
    for (size_t i = 0; i < text.size() && passed < rows; ++i) {
        const char c = text[i];
        if (c == '\r')
            budget = columns;
        else if (c == '\n')
            ++passed;
        if (budget > 0) {
            out += c;
            if (c != '\r' && c != '\n') --budget;
        }
    }
    return out;
}

} // namespace mv
