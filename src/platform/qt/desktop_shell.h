// The desktop the program registers its file types with: the freedesktop registry of
// platform/core, asking Qt's MIME database for a type's MIME type and update-mime-database for a
// fresh database.
#pragma once

#include <QPixmap>
#include <memory>

#include "platform/core/shell_registry.h"

namespace mv {

// For the running executable, with the icon written beside our desktop entry.
std::unique_ptr<ShellRegistry> MakeDesktopRegistry(const QPixmap& icon);

} // namespace mv
