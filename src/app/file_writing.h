// Writing a whole file in one piece: the bytes go to a temporary file beside the target that is
// committed over it only once complete, so a failure leaves any old file exactly as it was.
#pragma once

#include <string>
#include <string_view>

namespace mv {

// True when the file now holds exactly the bytes. The path is native (the file system's bytes).
bool WriteWholeFile(const std::string& nativePath, std::string_view bytes);

} // namespace mv
