// The windows' design font: MS Sans Serif at 8 points (11 pixels), or the nearest narrow sans
// serif font the desktop has, so the captions fit the places the windows give them.
#pragma once

#include <QFont>

namespace mv {

QFont DesignFont();

} // namespace mv
