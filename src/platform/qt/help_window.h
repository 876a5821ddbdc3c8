// F1 help: the topic of the focused control's help context, shown in a window of the program's
// own from the help file beside the program (morvenkal.hlp). The file is UTF-8 text; a line
// "@<number> <title>" starts a topic, and the lines up to the next such line are its text.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <vector>

class QWidget;

namespace mv {

struct HelpTopic {
    int context = 0;
    QString title;
    QString text;
};

// The topics of a help file, in file order. Text before the first topic line is ignored; blank
// lines at the ends of a topic's text are dropped. A line starting with '@' that is not
// "@<number>" followed by a blank or the line's end is text.
std::vector<HelpTopic> ParseHelpFile(const QByteArray& utf8);

// The help context of a widget: its "helpContext" property (an integer above 0), else its
// parent's, up to the window; 0 when none has one.
int HelpContextOf(const QWidget* widget);

// Shows the topic of the context (the first topic of the file when there is no such topic) in
// the help window. Returns false, showing nothing, when the file cannot be read or holds no
// topics.
bool ShowHelpTopic(int context);

// The help window, once it has been shown (for the window's own use and for tests).
QWidget* HelpWindow();

// Makes F1 anywhere in the program show the help of the focused control (of an open popup menu
// first). Installed once on the application.
void InstallHelpKey();

} // namespace mv
