#include "platform/qt/drag_manager.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace mv {

DragManager& DragManager::Instance() {
    // Lives as long as the process, so a button destroyed after the application still finds it.
    static DragManager instance;
    return instance;
}

DragManager::Target* DragManager::Find(QWidget* w) {
    for (Target& t : targets_) {
        if (t.widget == w) return &t;
    }
    return nullptr;
}

void DragManager::SetTarget(QWidget* target, DragOverFn dragOver, DragDropFn dragDrop) {
    if (!target) return;
    std::erase_if(targets_, [](const Target& t) { return t.widget.isNull(); });
    if (Target* t = Find(target)) {
        t->dragOver = std::move(dragOver);
        t->dragDrop = std::move(dragDrop);
        return;
    }
    targets_.push_back({target, std::move(dragOver), std::move(dragDrop)});
}

void DragManager::RemoveTarget(QWidget* target) {
    std::erase_if(targets_,
                  [target](const Target& t) { return t.widget.isNull() || t.widget == target; });
}

DragManager::Target* DragManager::TargetAt(QPoint globalPos) {
    // The deepest enabled, visible target under the mouse, so a target lying on another one
    // wins; a target in a window that another window covers at that point is not under it.
    const QWidget* topWindow = QApplication::topLevelAt(globalPos);
    Target* best = nullptr;
    for (Target& t : targets_) {
        QWidget* w = t.widget;
        if (!w || !w->isVisible() || !w->isEnabled()) continue;
        if (!w->rect().contains(w->mapFromGlobal(globalPos))) continue;
        if (topWindow && w->window() != topWindow) continue;
        if (!best || best->widget->isAncestorOf(w)) best = &t;
    }
    return best;
}

bool DragManager::AskTarget(Target& t, QPoint globalPos, DragState state) {
    bool accept = false;
    if (t.dragOver) {
        accept = true;
        QWidget* w = t.widget;
        t.dragOver(w, source_, w->mapFromGlobal(globalPos), state, accept);
    }
    return accept;
}

void DragManager::ShowCursor() {
    const QCursor c(accepted_ && target_ ? cursor_ : Qt::ForbiddenCursor);
    if (cursorSet_) {
        QGuiApplication::changeOverrideCursor(c);
    } else {
        QGuiApplication::setOverrideCursor(c);
        cursorSet_ = true;
    }
}

bool DragManager::BeginDrag(QWidget* source, QPoint globalPos, Qt::KeyboardModifiers modifiers,
                            EndDragFn endDrag, Qt::CursorShape cursor) {
    if (source_ || !source) return false;
    source_ = source;
    target_ = nullptr;
    accepted_ = false;
    endDrag_ = std::move(endDrag);
    cursor_ = cursor;
    modifiers_ = modifiers;
    lastPos_ = globalPos;
    qApp->installEventFilter(this);
    ShowCursor();
    MoveTo(globalPos, modifiers);
    return true;
}

void DragManager::MoveTo(QPoint globalPos, Qt::KeyboardModifiers modifiers) {
    if (!source_) return;
    modifiers_ = modifiers;
    lastPos_ = globalPos;
    Target* t = TargetAt(globalPos);
    QWidget* w = t ? t->widget.data() : nullptr;
    if (w != target_) {
        if (Target* old = Find(target_)) AskTarget(*old, globalPos, DragState::Leave);
        target_ = w;
        // A handler may have ended the drag or dropped the target.
        if (!source_) return;
        t = TargetAt(globalPos);
        accepted_ = t && t->widget == target_ && AskTarget(*t, globalPos, DragState::Enter);
    } else if (t) {
        accepted_ = AskTarget(*t, globalPos, DragState::Move);
    } else {
        accepted_ = false;
    }
    if (source_) ShowCursor();
}

void DragManager::Drop(QPoint globalPos, Qt::KeyboardModifiers modifiers) {
    if (!source_) return;
    if (globalPos != lastPos_) MoveTo(globalPos, modifiers);
    modifiers_ = modifiers;
    Finish(true, globalPos);
}

void DragManager::Cancel() {
    if (source_) Finish(false, lastPos_);
}

void DragManager::Finish(bool drop, QPoint globalPos) {
    // The drag is over before any handler runs, so a handler may start the next one or show a
    // message box without this drag still holding the mouse.
    QPointer<QWidget> source = source_;
    QPointer<QWidget> target = target_;
    const bool accepted = drop && target && accepted_;
    EndDragFn endDrag = std::move(endDrag_);
    source_ = nullptr;
    target_ = nullptr;
    accepted_ = false;
    endDrag_ = {};
    qApp->removeEventFilter(this);
    if (cursorSet_) {
        QGuiApplication::restoreOverrideCursor();
        cursorSet_ = false;
    }
    QPoint targetPos;
    if (target) {
        targetPos = target->mapFromGlobal(globalPos);
        if (Target* t = Find(target)) {
            bool ignored = true;
            if (t->dragOver) t->dragOver(target, source, targetPos, DragState::Leave, ignored);
        }
        if (accepted && target) {
            if (Target* t = Find(target); t && t->dragDrop) t->dragDrop(target, source, targetPos);
        }
    }
    if (endDrag && source) {
        endDrag(source, accepted ? target.data() : nullptr, accepted ? targetPos : QPoint());
    }
}

bool DragManager::eventFilter(QObject* watched, QEvent* event) {
    if (!source_) return QObject::eventFilter(watched, event);
    // Input is taken where it reaches a widget, after the window has done its own bookkeeping of
    // pressed buttons, so the next click after the drag goes where it should.
    if (!watched->isWidgetType() && event->type() != QEvent::ApplicationDeactivate) {
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        MoveTo(me->globalPosition().toPoint(), me->modifiers());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton) Drop(me->globalPosition().toPoint(), me->modifiers());
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress && ke->key() == Qt::Key_Escape) {
            Cancel();
            return true;
        }
        modifiers_ = ke->modifiers();
        break;
    }
    case QEvent::ApplicationDeactivate:
        Cancel();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace mv
