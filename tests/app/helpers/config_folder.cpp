#include "helpers/config_folder.h"

#include <QDir>
#include <QFile>

namespace mvtest {

bool UseConfigFolder(const QString& folder, bool withDictionary) {
    qputenv("XDG_CONFIG_HOME", folder.toLocal8Bit());
    // The desktop entry, the icon and the file associations the window writes at its first show
    // and close go here too, never into the user's own.
    qputenv("XDG_DATA_HOME", (folder + QStringLiteral("/share")).toLocal8Bit());
    const QString data = folder + QStringLiteral("/morvenkal/");
    bool ok = QDir().mkpath(data);
    for (const char* name : {"morvenkal.ncd", "morvenkal.lat"}) {
        QFile::remove(data + QLatin1String(name));
        ok = QFile::copy(QStringLiteral(MORVENKAL_BINARY_DIR "/") + QLatin1String(name),
                         data + QLatin1String(name)) &&
             ok;
    }
    if (withDictionary)
        ok = QFile::link(QStringLiteral(MORVENKAL_BINARY_DIR "/morvenkal.vcb"),
                         data + QStringLiteral("morvenkal.vcb")) &&
             ok;
    return ok;
}

} // namespace mvtest
