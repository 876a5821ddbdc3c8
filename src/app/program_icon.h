// The program's icon, drawn rather than shipped as an image.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace mv {

QPixmap ProgramIconPixmap(int size);
QIcon ProgramIcon();

} // namespace mv
