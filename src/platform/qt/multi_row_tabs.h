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

class MultiRowTabBar : public QWidget {
    Q_OBJECT
public:
    explicit MultiRowTabBar(QWidget* parent = nullptr);

    int Count() const { return static_cast<int>(tabs_.size()); }
    QString TabText(int index) const;
    void SetTabText(int index, const QString& text);
    // Replaces all tabs; the selection goes to the first tab (none when the list is empty).
    void SetTabs(const QStringList& texts);
    QStringList Tabs() const { return tabs_; }
    void AddTab(const QString& text);
    void RemoveTab(int index);
    void Clear();

    // The selected tab, -1 when there are none. Setting it from code fires no Change.
    int TabIndex() const { return index_; }
    void SetTabIndex(int index);

    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool on);
    bool HotTrack() const { return hotTrack_; }
    void SetHotTrack(bool on);

    int RowCount() const;
    int TabAt(const QPoint& pos) const;
    QRect TabRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    // The user selected another tab.
    void Change();
    void CurrentChanged(int index);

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
