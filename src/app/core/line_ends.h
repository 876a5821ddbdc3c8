// Line ends between the program's texts, which end their lines with CR LF, and the desktop's,
// which end them with LF.
#pragma once

#include <string>

namespace mv {

// Every LF that no CR precedes gets one; CR LF pairs and lone CRs stay.
std::string ToCrLf(const std::string& text);

// Every CR LF pair becomes LF; lone CRs and LFs stay.
std::string FromCrLf(const std::string& text);

} // namespace mv
