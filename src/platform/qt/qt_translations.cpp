#include "platform/qt/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace mv {

void UseQtTranslations(std::uint8_t language) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    // Owned by the application, so it goes with it; the pointer notices.
    static QPointer<QTranslator> russian;
    if (russian) QCoreApplication::removeTranslator(russian);
    if (language == 1) return;
    if (!russian) {
        auto* translator = new QTranslator(application);
        if (!translator->load(QStringLiteral("qtbase_ru"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            delete translator;
            return;
        }
        russian = translator;
    }
    QCoreApplication::installTranslator(russian);
}

} // namespace mv
