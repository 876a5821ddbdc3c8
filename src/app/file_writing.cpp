#include "app/file_writing.h"

#include <QSaveFile>

#include "platform/qt/qt_text.h"

namespace mv {

bool WriteWholeFile(const std::string& nativePath, std::string_view bytes) {
    QSaveFile file(FromNativePath(nativePath));
    // Without the fallback a folder we may not create files in fails cleanly instead of
    // truncating the old file and writing over it in place.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) return false;
    qint64 written = 0;
    const auto total = static_cast<qint64>(bytes.size());
    while (written < total) {
        const qint64 n = file.write(bytes.data() + written, total - written);
        if (n <= 0) {
            file.cancelWriting();
            return false;
        }
        written += n;
    }
    return file.commit();
}

} // namespace mv
