#include "platform/qt/help_window.h"

#include "platform/core/data_files.h"
#include "util/safe_file.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

namespace mv {

namespace {

// Reads "@<number>" at the start of a line; the number ends at a blank or the line's end.
bool TopicLine(const QString& line, int& context, QString& title) {
    if (!line.startsWith('@')) return false;
    int i = 1;
    while (i < line.size() && line[i].isDigit())
        ++i;
    if (i == 1 || i - 1 > 9) return false;
    if (i < line.size() && line[i] != ' ' && line[i] != '\t') return false;
    bool ok = false;
    context = line.mid(1, i - 1).toInt(&ok);
    if (!ok) return false;
    title = line.mid(i).trimmed();
    return true;
}

void TrimBlankLines(QStringList& lines) {
    while (!lines.isEmpty() && lines.front().trimmed().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.back().trimmed().isEmpty())
        lines.removeLast();
}

class HelpViewer : public QWidget {
public:
    explicit HelpViewer(QWidget* owner) : QWidget(owner, Qt::Window) {
        setAttribute(Qt::WA_DeleteOnClose, false);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        text_ = new QPlainTextEdit(this);
        text_->setReadOnly(true);
        text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        text_->setObjectName(QStringLiteral("helpText"));
        layout->addWidget(text_);
        resize(520, 380);
    }
    void Show(const HelpTopic& topic) {
        setWindowTitle(topic.title);
        text_->setPlainText(topic.text);
        setProperty("helpContextShown", topic.context);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape) {
            close();
            return;
        }
        QWidget::keyPressEvent(e);
    }

private:
    QPlainTextEdit* text_;
};

QPointer<HelpViewer> g_viewer;

class HelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() != Qt::Key_F1 || ke->modifiers() != Qt::NoModifier) return false;
        // In the help window F1 does nothing more.
        if (g_viewer && static_cast<QWidget*>(watched)->window() == g_viewer) return true;
        const QWidget* from = QApplication::activePopupWidget();
        if (!from) from = QApplication::focusWidget();
        if (!from) from = static_cast<QWidget*>(watched);
        ShowHelpTopic(HelpContextOf(from));
        return true;
    }
};

} // namespace

std::vector<HelpTopic> ParseHelpFile(const QByteArray& utf8) {
    std::vector<HelpTopic> topics;
    QStringList body;
    auto finish = [&] {
        if (topics.empty()) return;
        TrimBlankLines(body);
        topics.back().text = body.join('\n');
        body.clear();
    };
    QString text = QString::fromUtf8(utf8);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace('\r', '\n');
    for (const QString& line : text.split('\n')) {
        int context = 0;
        QString title;
        if (TopicLine(line, context, title)) {
            finish();
            topics.push_back({context, title, {}});
            continue;
        }
        if (!topics.empty()) body << line;
    }
    finish();
    return topics;
}

int HelpContextOf(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        bool ok = false;
        const int context = w->property("helpContext").toInt(&ok);
        if (ok && context > 0) return context;
        if (w->isWindow() && !w->parentWidget()) break;
    }
    return 0;
}

bool ShowHelpTopic(int context) {
    const auto bytes = ReadWholeFile(DataFileForReading(".hlp"));
    if (!bytes) return false;
    const std::vector<HelpTopic> topics =
        ParseHelpFile(QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size())));
    if (topics.empty()) return false;
    const HelpTopic* topic = &topics.front();
    for (const HelpTopic& t : topics) {
        if (t.context == context) {
            topic = &t;
            break;
        }
    }
    // The help window belongs to the window F1 was pressed in; under a modal window it must be
    // that window's child, or the modal window would keep the reader from scrolling it.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner) owner = QApplication::activeWindow();
    if (g_viewer && owner == g_viewer) owner = g_viewer->parentWidget();
    if (!g_viewer) {
        g_viewer = new HelpViewer(owner);
        if (!owner) {
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, g_viewer, &QObject::deleteLater);
        }
    } else if (owner && g_viewer->parentWidget() != owner) {
        g_viewer->setParent(owner, Qt::Window);
    }
    g_viewer->Show(*topic);
    g_viewer->show();
    g_viewer->raise();
    g_viewer->activateWindow();
    return true;
}

QWidget* HelpWindow() {
    return g_viewer;
}

void InstallHelpKey() {
    static QPointer<HelpKeyFilter> filter;
    if (filter || !qApp) return;
    filter = new HelpKeyFilter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace mv
