#include "platform/qt/desktop_shell.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>

#include "platform/core/desktop_registry.h"

namespace mv {

namespace {

std::string FirstMimeType(const std::string& fileName) {
    const QList<QMimeType> types =
        QMimeDatabase().mimeTypesForFileName(QString::fromUtf8(fileName));
    return types.isEmpty() ? std::string() : types.first().name().toStdString();
}

// Run as a program of its own, never through a shell, and not waited for without end.
bool RunUpdateMimeDatabase(const std::filesystem::path& folder) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QStringLiteral("update-mime-database"), {QFile::decodeName(folder.c_str())});
    if (!process.waitForStarted(5000)) return false;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

std::unique_ptr<ShellRegistry> MakeDesktopRegistry(const QPixmap& icon) {
    QByteArray png;
    QBuffer buffer(&png);
    if (!icon.isNull() && buffer.open(QIODevice::WriteOnly)) icon.save(&buffer, "PNG");
    return std::make_unique<DesktopRegistry>(
        QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString(), png.toStdString(),
        FirstMimeType, RunUpdateMimeDatabase, DesktopPlaces::FromEnvironment());
}

} // namespace mv
