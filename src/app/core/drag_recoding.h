// The drag recoding of the encoding bar apart from its buttons: a drag from one button onto
// another recodes the selected range of the text (the whole text when nothing is selected), and
// leaves one undo record for it.
#pragma once

#include <cstdint>
#include <string>

#include "app/core/file_data.h"

namespace mv {

// Takes the range a drag recodes out of the text: the selection, or the whole text when nothing
// is selected (the text stays as it is then).
std::string TakeDraggedRange(std::string& text, std::int32_t start, std::int32_t length);

// Puts the recoded part back where it was taken from, or makes it the whole text. Returns the
// length of the selection afterwards: the part's, or 0 for a whole text.
std::int32_t PutDraggedRange(std::string& text, std::int32_t start, std::int32_t length,
                             const std::string& part);

// The table letter of the button at that position in a drag: 'A' + position, or 'a' + position
// when only the letters are recoded (Shift held).
char DragTableLetter(int position, bool lettersOnly);

// The undo record of a drag recoding. When the drop pressed another button, the bytes of the
// whole text changed with it: undo brings back the former text and presses the former button
// again, so the bytes are what they were. Otherwise undo puts back the recoded selection, or the
// whole former text when nothing was selected.
void SetDragUndo(TFileData& document, const std::string& formerText, std::int32_t start,
                 std::int32_t length, std::int32_t newLength, bool buttonChanged,
                 char formerEncoding);

} // namespace mv
