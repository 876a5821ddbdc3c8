// Dragging between the program's own controls, inside the process: a source starts a drag, the
// registered targets under the mouse are told of its entering, moving and leaving and answer
// whether they accept it, a leave is reported to the target just before the drop, and the source
// hears the end with the target that took the drop (none when it was refused or cancelled).
//
// Qt's system drag would hand the mouse to the window system, where a test cannot drive it and
// Shift cannot be read at the drop; this one runs on the program's own mouse events.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace mv {

enum class DragState { Enter, Move, Leave };

class DragManager : public QObject {
    Q_OBJECT
public:
    // `accept` comes in true; a handler sets it false to refuse. Positions are in the target's
    // client coordinates.
    using DragOverFn = std::function<void(QWidget* target, QWidget* source, QPoint pos,
                                          DragState state, bool& accept)>;
    using DragDropFn = std::function<void(QWidget* target, QWidget* source, QPoint pos)>;
    // target is null when nothing took the drop; pos is then (0, 0).
    using EndDragFn = std::function<void(QWidget* source, QWidget* target, QPoint pos)>;

    static DragManager& Instance();

    // Makes a widget a drop target (again: replaces its handlers). A target without a drag-over
    // handler never accepts. Targets are forgotten when they are destroyed.
    void SetTarget(QWidget* target, DragOverFn dragOver, DragDropFn dragDrop);
    void RemoveTarget(QWidget* target);

    // Starts a drag from the source at the mouse's global position: the target under it gets its
    // Enter at once. Returns false when a drag is already running.
    bool BeginDrag(QWidget* source, QPoint globalPos, Qt::KeyboardModifiers modifiers,
                   EndDragFn endDrag = {}, Qt::CursorShape cursor = Qt::DragMoveCursor);

    // The mouse moved (normally fed from the mouse events; tests may call it directly).
    void MoveTo(QPoint globalPos, Qt::KeyboardModifiers modifiers);
    // The mouse button was released: Leave to the target, the drop when it accepted, the end.
    void Drop(QPoint globalPos, Qt::KeyboardModifiers modifiers);
    // Esc or the program losing the focus: Leave to the target and the end without a target.
    void Cancel();

    bool Dragging() const { return source_ != nullptr; }
    QWidget* Source() const { return source_; }
    QWidget* CurrentTarget() const { return target_; }
    bool Accepted() const { return target_ && accepted_; }
    // The keyboard modifiers as of the last mouse or key event of the drag; a drop handler reads
    // Shift from here.
    Qt::KeyboardModifiers Modifiers() const { return modifiers_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DragManager() = default;
    struct Target {
        QPointer<QWidget> widget;
        DragOverFn dragOver;
        DragDropFn dragDrop;
    };
    Target* TargetAt(QPoint globalPos);
    Target* Find(QWidget* w);
    bool AskTarget(Target& t, QPoint globalPos, DragState state);
    void Finish(bool drop, QPoint globalPos);
    void ShowCursor();

    std::vector<Target> targets_;
    QPointer<QWidget> source_;
    QPointer<QWidget> target_;
    EndDragFn endDrag_;
    Qt::CursorShape cursor_ = Qt::DragMoveCursor;
    bool accepted_ = false;
    bool cursorSet_ = false;
    QPoint lastPos_;
    Qt::KeyboardModifiers modifiers_;
};

} // namespace mv
