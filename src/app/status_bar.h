// The main window's status bar: three panels of fixed width (the last takes the rest), or one
// simple panel across the whole bar while a hint is shown there. A panel is one line high: a
// text of several lines shows there as one, its lines joined by blanks.
#pragma once

#include <QFrame>
#include <QString>
#include <array>

class QLabel;
class QStackedLayout;

namespace mv {

class TStatusBar : public QFrame {
public:
    explicit TStatusBar(QWidget* parent = nullptr);

    static constexpr int PanelCount = 3;
    // The text as it was set, line breaks and all.
    QString PanelText(int panel) const;
    void SetPanelText(int panel, const QString& text);
    // The text as the panel shows it.
    QString ShownText(int panel) const;
    int PanelWidth(int panel) const;

    bool SimplePanel() const { return Simple; }
    void SetSimplePanel(bool simple);
    QString SimpleText() const;
    void SetSimpleText(const QString& text);

private:
    std::array<QLabel*, PanelCount> Panels{};
    std::array<QString, PanelCount> Texts;
    QLabel* SimpleLabel = nullptr;
    QWidget* PanelRow = nullptr;
    QStackedLayout* Stack = nullptr;
    bool Simple = false;
};

} // namespace mv
