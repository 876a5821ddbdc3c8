// A row of document tabs that wraps onto several rows when multi-line is on, as the classic tab
// control did ("one line of tabs" off); with multi-line off the tabs stay in one row and arrows
// scroll them. The row holding the selected tab lies next to the page, at the bottom. The bar
// takes no room while it has no tabs.
#pragma once

#include <QStringList>
#include <QWidget>

#include <vector>

class QToolButton;

namespace mv {

class MultiRowTabs : public QWidget {
    Q_OBJECT
public:
    explicit MultiRowTabs(QWidget* parent = nullptr);

    int count() const { return static_cast<int>(tabs_.size()); }
    QString tabText(int index) const;
    void setTabText(int index, const QString& text);
    // Replaces all tabs; the selection goes to the first tab (none when the list is empty).
    void setTabs(const QStringList& texts);
    QStringList tabs() const { return tabs_; }
    void addTab(const QString& text);
    void removeTab(int index);
    void clear();

    // The selected tab, -1 when there are none. Setting it from code fires no currentChanged.
    int currentIndex() const { return index_; }
    void setCurrentIndex(int index);

    bool multiLine() const { return multiLine_; }
    void setMultiLine(bool on);
    bool hotTrack() const { return hotTrack_; }
    void setHotTrack(bool on);

    int rowCount() const;
    int tabAt(const QPoint& pos) const;
    QRect tabRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    // The user selected another tab (never fired for a selection made from code).
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    struct Layout {
        std::vector<QRect> rects; // one per tab, in widget coordinates
        int rows = 0;
        bool overflow = false; // single line only: tabs past the right edge
    };
    Layout Compute(int width) const;
    int TabWidth(int index) const;
    int RowHeight() const;
    void Relayout();
    void EnsureSelectedVisible();
    // The layout for the current width; a hidden bar gets no resize events, so it is checked.
    const Layout& Current() const;

    QStringList tabs_;
    int index_ = -1;
    int hover_ = -1;
    int firstVisible_ = 0; // single line: the first tab shown
    bool multiLine_ = true;
    bool hotTrack_ = true;
    mutable Layout layout_;
    mutable int layoutWidth_ = -1;
    QToolButton* left_ = nullptr;
    QToolButton* right_ = nullptr;
};

} // namespace mv
