#include "app/core/drag_recoding.h"

namespace mv {

std::string TakeDraggedRange(std::string& text, std::int32_t start, std::int32_t length) {
    if (length <= 0) return text;
    std::string part = text.substr(start, length);
    text.erase(start, length);
    return part;
}

std::int32_t PutDraggedRange(std::string& text, std::int32_t start, std::int32_t length,
                             const std::string& part) {
    if (length <= 0) {
        text = part;
        return 0;
    }
    text.insert(start, part);
    return static_cast<std::int32_t>(part.size());
}

char DragTableLetter(int position, bool lettersOnly) {
    return static_cast<char>((lettersOnly ? 'a' : 'A') + position);
}

void SetDragUndo(TFileData& document, const std::string& formerText, std::int32_t start,
                 std::int32_t length, std::int32_t newLength, bool buttonChanged,
                 char formerEncoding) {
    if (buttonChanged) {
        document.SetWholeUndo(formerText, start);
        document.UndoEncoding = formerEncoding;
    } else if (length > 0) {
        document.SetFragmentUndo(formerText.substr(start, length), start, newLength);
    } else {
        document.SetWholeUndo(formerText, start);
    }
}

} // namespace mv
