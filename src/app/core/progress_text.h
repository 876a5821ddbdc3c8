// The best result's word sample wrapped to the details memo, apart from the widgets.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace mv {

// The width of a piece of Windows-1251 text in the memo's font, in pixels.
using TextWidthFn = std::function<int(const std::string& piece)>;

// The sample cut after each blank and laid into lines no wider than usableWidth (a piece that
// would pass it starts the next line); every line is preceded by CR LF, so behind the header's own
// CR LF a blank line separates the two.
std::string WrapBestResultSample(std::string_view sample, int usableWidth,
                                 const TextWidthFn& width);

} // namespace mv
