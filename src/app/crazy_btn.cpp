#include "app/crazy_btn.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <vector>

#include "app/crazy_btn_accessible.h"

namespace {

// Every button in creation order: the order in which an owner's components are visited when a
// group is switched.
std::vector<TCrazyBtn*>& AllButtons() {
    static std::vector<TCrazyBtn*> buttons;
    return buttons;
}

} // namespace

TCrazyBtn::TCrazyBtn(QWidget* parent, QObject* owner) : QWidget(parent), owner_(owner) {
    mv::InstallCrazyBtnAccessible();
    AllButtons().push_back(this);
    resize(75, 25);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetDownColor(QColor(0x00, 0x00, 0x80)); // navy
    mv::DragManager::Instance().SetTarget(
        this,
        [this](QWidget*, QWidget* source, QPoint pos, mv::DragState state, bool& accept) {
            if (!OnDragOver) {
                accept = false;
                return;
            }
            OnDragOver(this, source, pos.x(), pos.y(), state, accept);
        },
        [this](QWidget*, QWidget* source, QPoint pos) {
            if (OnDragDrop) OnDragDrop(this, source, pos.x(), pos.y());
        });
}

TCrazyBtn::~TCrazyBtn() {
    mv::DragManager::Instance().RemoveTarget(this);
    auto& all = AllButtons();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

QObject* TCrazyBtn::Owner() const {
    if (owner_) return owner_;
    return const_cast<TCrazyBtn*>(this)->window();
}

QColor TCrazyBtn::TextColor() const {
    if (textColor_) return *textColor_;
    return parentWidget() ? parentWidget()->palette().color(QPalette::WindowText)
                          : palette().color(QPalette::WindowText);
}

QColor TCrazyBtn::Color() const {
    return color_ ? *color_ : palette().color(QPalette::Window);
}

void TCrazyBtn::SetColor(const QColor& c) {
    color_ = c;
    update();
}

void TCrazyBtn::SetCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    update();
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

void TCrazyBtn::SetBevelWidth(int w) {
    bevelWidth_ = std::clamp(w, 1, 16);
    update();
}

void TCrazyBtn::SetAlignment(Qt::Alignment a) {
    alignment_ = a & Qt::AlignHorizontal_Mask;
    update();
}

void TCrazyBtn::SetBevel(BevelKind kind) {
    if (outer_ == kind) return;
    outer_ = kind;
    update();
}

void TCrazyBtn::SetInnerBevel(BevelKind kind) {
    if (inner_ == kind) return;
    inner_ = kind;
    update();
}

void TCrazyBtn::SetTextColor(const QColor& c) {
    if (textColor_ && *textColor_ == c) return;
    textColor_ = c;
    update();
}

void TCrazyBtn::SetHiColor(const QColor& c) {
    if (c == hiColor_) return;
    hiColor_ = c;
    if (capture_) SetTextColor(c);
}

void TCrazyBtn::SetDownColor(const QColor& c) {
    if (c == downColor_) return;
    downColor_ = c;
    if (down_) SetTextColor(c);
}

void TCrazyBtn::SetFontColor(const QColor& c) {
    if (c == fontColor_) return;
    fontColor_ = c;
    if (!down_ && !capture_) SetTextColor(c);
}

void TCrazyBtn::SetRaised(bool raised) {
    if (raised == Raised()) return;
    IdleBevel = raised ? BevelKind::Raised : BevelKind::None;
    SetBevel(down_ ? BevelKind::Lowered : IdleBevel);
}

void TCrazyBtn::SetDown(bool down) {
    if (groupIndex_ == 0) down = false;
    if (down == down_) return;
    if (down) {
        QPointer<TCrazyBtn> self(this);
        if (OnClick) OnClick(this);
        if (self) Select();
        return;
    }
    down_ = false;
    SetBevel(IdleBevel);
    SetTextColor(fontColor_);
    NotifyDownChanged();
}

void TCrazyBtn::SetGroupIndex(int n) {
    groupIndex_ = n;
    if (n == 0) SetDown(false);
}

void TCrazyBtn::SetDragAccept(bool on) {
    if (on == dragAccept_) return;
    dragAccept_ = on;
    if (on) {
        SetTextColor(hiColor_);
        SetInnerBevel(BevelKind::Lowered);
        SetBevel(BevelKind::Raised);
    } else {
        SetTextColor(fontColor_);
        SetInnerBevel(BevelKind::None);
        SetBevel(IdleBevel);
    }
}

void TCrazyBtn::Select() {
    if (groupIndex_ == 0 || down_) return;
    QObject* owner = Owner();
    // A copy: a release may not change the list, but a handler elsewhere might create buttons.
    const std::vector<TCrazyBtn*> all = AllButtons();
    for (TCrazyBtn* b : all) {
        if (b->Owner() != owner || b->groupIndex_ != groupIndex_) continue;
        b->SetDown(false);
        b->hot_ = false;
    }
    SetBevel(BevelKind::Lowered);
    SetTextColor(downColor_);
    down_ = true;
    NotifyDownChanged();
    if (OnSelect) OnSelect(this);
}

void TCrazyBtn::Click() {
    if (groupIndex_ != 0) {
        SetDown(true);
    } else if (OnClick) {
        OnClick(this);
    }
}

void TCrazyBtn::NotifyDownChanged() {
    QAccessible::State changed;
    changed.checked = true;
    changed.pressed = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void TCrazyBtn::UpdateState(bool pressed, int x, int y) {
    mouseInside_ = x >= 0 && x < width() && y >= 0 && y < height();
    const bool hot = pressed || mouseInside_;
    if (!down_) {
        if (hot != hot_) SetTextColor(hot ? hiColor_ : fontColor_);
        if (mouseInside_) {
            SetBevel(pressed ? BevelKind::Lowered : BevelKind::Raised);
        } else {
            SetBevel(IdleBevel);
        }
    }
    if (pressed && canDrag_ && !mouseInside_) {
        StartDrag(x, y);
        hot_ = false;
    } else {
        SetCapture(hot);
        hot_ = hot;
    }
}

void TCrazyBtn::StartDrag(int x, int y) {
    // The press ends before the drag takes the mouse over: the button sees its release where the
    // mouse is now, outside, which brings back the idle look and fires no click.
    QPointer<TCrazyBtn> self(this);
    MouseUp(Qt::LeftButton, x, y);
    if (!self) return;
    if (OnStartDrag) OnStartDrag(this);
    if (!self) return;
    mv::DragManager::Instance().BeginDrag(
        this, mapToGlobal(QPoint(x, y)), QGuiApplication::keyboardModifiers(),
        [self](QWidget*, QWidget* target, QPoint pos) {
            if (self && self->OnEndDrag) self->OnEndDrag(self, target, pos.x(), pos.y());
        },
        dragCursor_);
}

void TCrazyBtn::MouseDown(Qt::MouseButton button, int x, int y) {
    if (button != Qt::LeftButton) return;
    QPointer<TCrazyBtn> self(this);
    if (groupIndex_ != 0) SetDown(true);
    if (!self) return;
    UpdateState(true, x, y);
    if (self && acceptFocus_) setFocus(Qt::MouseFocusReason);
}

void TCrazyBtn::MouseMove(bool leftHeld, int x, int y) {
    UpdateState(leftHeld, x, y);
}

void TCrazyBtn::MouseUp(Qt::MouseButton button, int x, int y) {
    if (button != Qt::LeftButton) return;
    UpdateState(false, x, y);
    if (mouseInside_ && OnClick && !down_) {
        SetBevel(IdleBevel);
        SetTextColor(fontColor_);
        hot_ = false;
        OnClick(this);
    }
}

void TCrazyBtn::mousePressEvent(QMouseEvent* e) {
    e->accept();
    const QPoint p = e->position().toPoint();
    MouseDown(e->button(), p.x(), p.y());
}

void TCrazyBtn::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second press of a double click is a press like any other.
    mousePressEvent(e);
}

void TCrazyBtn::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
    const QPoint p = e->position().toPoint();
    MouseMove(e->buttons() & Qt::LeftButton, p.x(), p.y());
}

void TCrazyBtn::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    const QPoint p = e->position().toPoint();
    MouseUp(e->button(), p.x(), p.y());
}

void TCrazyBtn::leaveEvent(QEvent* e) {
    // While the button holds the mouse it would see the first move outside; Qt reports that as
    // leaving, so the highlight goes the same way.
    if (capture_) UpdateState(false, -1, -1);
    QWidget::leaveEvent(e);
}

void TCrazyBtn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRect r = rect();
    p.fillRect(r, Color());
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    auto frame = [&](BevelKind kind) {
        if (kind == BevelKind::None) return;
        const QColor topLeft = kind == BevelKind::Raised ? light : dark;
        const QColor bottomRight = kind == BevelKind::Raised ? dark : light;
        for (int i = 0; i < bevelWidth_ && r.width() > 1 && r.height() > 1; ++i) {
            p.setPen(topLeft);
            p.drawLine(r.left(), r.top(), r.right(), r.top());
            p.drawLine(r.left(), r.top(), r.left(), r.bottom());
            p.setPen(bottomRight);
            p.drawLine(r.right(), r.top(), r.right(), r.bottom());
            p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
            r.adjust(1, 1, -1, -1);
        }
    };
    frame(outer_);
    frame(inner_);
    p.setFont(font());
    p.setPen(isEnabled() ? TextColor() : palette().color(QPalette::Disabled, QPalette::WindowText));
    p.drawText(r, int(alignment_) | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine,
               caption_);
}
