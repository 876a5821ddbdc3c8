// The owner-drawn grid on the accessibility bus: a table of cells, each named by the text its
// owner gives for it (what the cell shows), header cells as row and column headers.
#pragma once

namespace mv {

// Registers the interface with Qt's accessibility; the first grid made does it, once.
void InstallSymbolGridAccessible();

} // namespace mv
