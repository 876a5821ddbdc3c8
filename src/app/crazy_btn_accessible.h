// The flat button on the accessibility bus: a push button, or a radio button while it is one of a
// group, named by its caption and described by its hint, with a press action that does what a
// click does.
#pragma once

namespace mv {

// Registers the interface with Qt's accessibility; the first button made does it, once.
void InstallCrazyBtnAccessible();

} // namespace mv
