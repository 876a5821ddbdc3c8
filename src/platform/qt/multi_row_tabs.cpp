#include "platform/qt/multi_row_tabs.h"

#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>

namespace mv {

MultiRowTabs::MultiRowTabs(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    left_ = new QToolButton(this);
    right_ = new QToolButton(this);
    left_->setArrowType(Qt::LeftArrow);
    right_->setArrowType(Qt::RightArrow);
    for (QToolButton* b : {left_, right_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->hide();
    }
    Relayout();
    connect(left_, &QToolButton::clicked, this, [this] {
        if (firstVisible_ > 0) --firstVisible_;
        Relayout();
    });
    connect(right_, &QToolButton::clicked, this, [this] {
        if (layout_.overflow && firstVisible_ + 1 < count()) ++firstVisible_;
        Relayout();
    });
}

QString MultiRowTabs::tabText(int index) const {
    return index >= 0 && index < count() ? tabs_[index] : QString();
}

void MultiRowTabs::setTabText(int index, const QString& text) {
    if (index < 0 || index >= count()) return;
    tabs_[index] = text;
    Relayout();
}

void MultiRowTabs::setTabs(const QStringList& texts) {
    tabs_ = texts;
    index_ = tabs_.isEmpty() ? -1 : 0;
    hover_ = -1;
    firstVisible_ = 0;
    Relayout();
}

void MultiRowTabs::addTab(const QString& text) {
    tabs_ << text;
    if (index_ < 0) index_ = 0;
    Relayout();
}

void MultiRowTabs::removeTab(int index) {
    if (index < 0 || index >= count()) return;
    tabs_.removeAt(index);
    if (tabs_.isEmpty()) {
        index_ = -1;
    } else if (index < index_ || index_ >= count()) {
        index_ = std::max(0, index_ - 1);
    }
    hover_ = -1;
    firstVisible_ = std::clamp(firstVisible_, 0, std::max(0, count() - 1));
    Relayout();
}

void MultiRowTabs::clear() {
    setTabs({});
}

void MultiRowTabs::setCurrentIndex(int index) {
    if (index < -1 || index >= count() || index == index_) return;
    index_ = index;
    EnsureSelectedVisible();
    Relayout();
}

void MultiRowTabs::EnsureSelectedVisible() {
    // In one line the selected tab is scrolled into view, from whichever side it lies.
    if (multiLine_ || index_ < 0) return;
    if (index_ < firstVisible_) {
        firstVisible_ = index_;
        return;
    }
    if (width() <= 0) return; // not laid out yet: nothing is known to lie out of view
    const int arrows = 2 * RowHeight();
    while (firstVisible_ < index_) {
        const Layout l = Compute(width());
        const int visibleRight = l.overflow ? width() - arrows : width();
        if (l.rects[index_].right() < visibleRight) break;
        ++firstVisible_;
    }
}

void MultiRowTabs::setMultiLine(bool on) {
    if (on == multiLine_) return;
    multiLine_ = on;
    firstVisible_ = 0;
    Relayout();
}

void MultiRowTabs::setHotTrack(bool on) {
    hotTrack_ = on;
    update();
}

int MultiRowTabs::RowHeight() const {
    return fontMetrics().height() + 6;
}

int MultiRowTabs::TabWidth(int index) const {
    // As the style lays a tab out, so that the whole caption fits between its margins.
    QStyleOptionTab opt;
    opt.initFrom(this);
    opt.text = tabs_[index];
    opt.shape = QTabBar::RoundedNorth;
    const int textWidth = fontMetrics().size(Qt::TextShowMnemonic, tabs_[index]).width();
    const int hspace = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &opt, this);
    const QSize contents(textWidth + hspace, RowHeight());
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &opt, contents, this).width();
}

MultiRowTabs::Layout MultiRowTabs::Compute(int width) const {
    Layout l;
    l.rects.resize(tabs_.size());
    if (tabs_.isEmpty()) return l;
    const int h = RowHeight();
    if (!multiLine_) {
        l.rows = 1;
        int x = 0;
        for (int i = 0; i < count(); ++i) {
            const int w = TabWidth(i);
            if (i < firstVisible_) {
                l.rects[i] = QRect();
                continue;
            }
            l.rects[i] = QRect(x, 0, w, h);
            x += w;
        }
        l.overflow = x > width || firstVisible_ > 0;
        return l;
    }
    // Fill rows from the left; a tab wider than the whole bar gets a row of its own.
    std::vector<std::vector<int>> rows(1);
    int x = 0;
    for (int i = 0; i < count(); ++i) {
        const int w = std::min(TabWidth(i), std::max(1, width));
        if (x > 0 && x + w > width) {
            rows.emplace_back();
            x = 0;
        }
        rows.back().push_back(i);
        x += w;
    }
    // The row of the selected tab goes next to the page, as the rows of a classic tab control
    // turn.
    int selectedRow = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (std::find(rows[r].begin(), rows[r].end(), index_) != rows[r].end()) {
            selectedRow = static_cast<int>(r);
        }
    }
    std::rotate(rows.begin(), rows.begin() + selectedRow + 1, rows.end());
    l.rows = static_cast<int>(rows.size());
    for (int r = 0; r < l.rows; ++r) {
        int cx = 0;
        const auto& row = rows[r];
        // Once tabs wrap, every row is stretched to the full width.
        int extra = 0;
        if (l.rows > 1) {
            int used = 0;
            for (int i : row)
                used += std::min(TabWidth(i), std::max(1, width));
            extra = std::max(0, width - used);
        }
        for (size_t k = 0; k < row.size(); ++k) {
            const int i = row[k];
            int w = std::min(TabWidth(i), std::max(1, width));
            if (extra > 0) {
                const int share = extra / static_cast<int>(row.size() - k);
                w += share;
                extra -= share;
            }
            l.rects[i] = QRect(cx, r * h, w, h);
            cx += w;
        }
    }
    return l;
}

const MultiRowTabs::Layout& MultiRowTabs::Current() const {
    if (layoutWidth_ != width()) {
        layout_ = Compute(width());
        layoutWidth_ = width();
    }
    return layout_;
}

int MultiRowTabs::rowCount() const {
    return Current().rows;
}

int MultiRowTabs::heightForWidth(int width) const {
    return Compute(width).rows * RowHeight();
}

QSize MultiRowTabs::sizeHint() const {
    const int w = width() > 0 ? width() : 200;
    return {w, heightForWidth(w)};
}

QSize MultiRowTabs::minimumSizeHint() const {
    return {0, heightForWidth(width())};
}

void MultiRowTabs::Relayout() {
    const int available = width();
    layout_ = Compute(available);
    layoutWidth_ = available;
    const bool arrows = !multiLine_ && layout_.overflow;
    const int h = RowHeight();
    if (arrows) {
        left_->setGeometry(available - 2 * h, 0, h, h);
        right_->setGeometry(available - h, 0, h, h);
        left_->setEnabled(firstVisible_ > 0);
        right_->setEnabled(firstVisible_ + 1 < count());
    }
    left_->setVisible(arrows);
    right_->setVisible(arrows);
    const int height = layout_.rows * h;
    if (height != this->height() || sizeHint().height() != height) updateGeometry();
    setFixedHeight(height);
    update();
}

QRect MultiRowTabs::tabRect(int index) const {
    const Layout& l = Current();
    if (index < 0 || index >= static_cast<int>(l.rects.size())) return {};
    return l.rects[index];
}

int MultiRowTabs::tabAt(const QPoint& pos) const {
    if (left_->isVisible() && pos.x() >= left_->x()) return -1;
    const Layout& l = Current();
    for (int i = 0; i < static_cast<int>(l.rects.size()); ++i) {
        if (l.rects[i].contains(pos)) return i;
    }
    return -1;
}

void MultiRowTabs::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Relayout();
}

void MultiRowTabs::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) Relayout();
}

void MultiRowTabs::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        e->ignore(); // the right button belongs to the window's popup menu
        return;
    }
    const int i = tabAt(e->position().toPoint());
    if (i < 0 || i == index_) return;
    index_ = i;
    EnsureSelectedVisible();
    Relayout();
    emit currentChanged(i);
}

void MultiRowTabs::mouseMoveEvent(QMouseEvent* e) {
    const int i = tabAt(e->position().toPoint());
    if (i != hover_) {
        hover_ = i;
        if (hotTrack_) update();
    }
}

void MultiRowTabs::leaveEvent(QEvent* e) {
    hover_ = -1;
    if (hotTrack_) update();
    QWidget::leaveEvent(e);
}

void MultiRowTabs::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    const int right = left_->isVisible() ? left_->x() : width();
    p.setClipRect(QRect(0, 0, right, height()));
    auto paintTab = [&](int i) {
        const QRect r = layout_.rects[i];
        if (r.isNull()) return;
        QStyleOptionTab opt;
        opt.initFrom(this);
        opt.rect = r;
        opt.text = tabs_[i];
        opt.shape = QTabBar::RoundedNorth;
        opt.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
        if (i == index_) opt.state |= QStyle::State_Selected;
        if (hotTrack_ && i == hover_) opt.state |= QStyle::State_MouseOver;
        opt.position = count() == 1 ? QStyleOptionTab::OnlyOneTab : QStyleOptionTab::Middle;
        p.drawControl(QStyle::CE_TabBarTab, opt);
    };
    for (int i = 0; i < count(); ++i) {
        if (i != index_) paintTab(i);
    }
    if (index_ >= 0) paintTab(index_); // the selected tab overlaps its neighbours
}

} // namespace mv
