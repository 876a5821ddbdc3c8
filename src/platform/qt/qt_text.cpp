#include "platform/qt/qt_text.h"

#include "encodings/cp1251.h"

#include <QFile>

namespace mv {

QString FromAnsi(std::string_view text1251) {
    const std::u16string u = Win1251ToUtf16(text1251);
    return QString::fromStdU16String(u);
}

std::string ToAnsi(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (const QChar c : text) {
        out.push_back(static_cast<char>(UnicodeToWin1251(c.unicode())));
    }
    return out;
}

QString FromNativePath(const std::string& path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string ToNativePath(const QString& path) {
    const QByteArray b = QFile::encodeName(path);
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

} // namespace mv
