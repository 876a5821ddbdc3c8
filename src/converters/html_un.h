// HTML to text: the converter methods of `HtmlOptionsModel` (declared with the form's options in
// html_options.h) and the named character entities they decode.
#pragma once

#include <string>
#include <string_view>

#include "converters/html_options.h"

namespace mv {

// The byte of a named character entity ("quot", "amp", "lt", "gt", "ldquo", "rdquo" and the
// Latin-1 set); names compare with letter case; 0 for a name that is none.
unsigned char EntityToChar(const std::string& name);

// The Latin-1 entities "nbsp".."yuml": their ISO 8859-1 code 160..255 as the byte itself, not
// turned into Windows-1251; "nbsp" gives a blank. 0 for any other name.
unsigned char LatinEntityToChar(const std::string& name);

// Whether `HtmlOptionsModel::HtmlToText` would find a fragment in the text: an "<HTML>" tag in any
// letter case. One search for "<", so a text without HTML is looked at once and never copied.
bool HoldsHtml(std::string_view text);

} // namespace mv
