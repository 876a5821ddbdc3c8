// The program's own flat push button. Its only looks are two bevels (outer and inner) and the
// colour of its caption: idle, highlighted under the mouse, pressed, down in a radio group, and
// the look of a drop target. Buttons sharing a non-zero GroupIndex among the components of one
// owner form a radio group. With CanDrag a drag starts the moment the pressed mouse leaves the
// button; the drag itself runs through the program's drag manager.
#pragma once

#include "platform/qt/drag_manager.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class TCrazyBtn : public QWidget {
    Q_OBJECT
public:
    enum class BevelKind { None, Lowered, Raised };

    using NotifyEvent = std::function<void(TCrazyBtn* sender)>;
    // accept comes in true; set it false to refuse. Positions in the button's coordinates.
    using DragOverEvent = std::function<void(TCrazyBtn* sender, QWidget* source, int x, int y,
                                             mv::DragState state, bool& accept)>;
    using DragDropEvent = std::function<void(TCrazyBtn* sender, QWidget* source, int x, int y)>;
    // target is null when the drag was refused or cancelled.
    using EndDragEvent = std::function<void(TCrazyBtn* sender, QWidget* target, int x, int y)>;

    // owner: the object whose buttons form the radio groups (the window); when none is given,
    // the button's top-level window at the time of a selection.
    explicit TCrazyBtn(QWidget* parent = nullptr, QObject* owner = nullptr);
    ~TCrazyBtn() override;

    // Makes a grouped button the down one of its group and fires OnSelect (no OnClick).
    void Select();
    // What a click with the mouse does, without the mouse (assistive technology's press): a
    // grouped button goes down (OnClick, then OnSelect), any other fires OnClick.
    void Click();

    bool Raised() const { return IdleBevel == BevelKind::Raised; }
    void SetRaised(bool raised);
    bool AcceptFocus() const { return acceptFocus_; }
    void SetAcceptFocus(bool on) { acceptFocus_ = on; }
    QColor HiColor() const { return hiColor_; }
    void SetHiColor(const QColor& c);
    QColor DownColor() const { return downColor_; }
    void SetDownColor(const QColor& c);
    QColor FontColor() const { return fontColor_; }
    void SetFontColor(const QColor& c);
    bool CanDrag() const { return canDrag_; }
    void SetCanDrag(bool on) { canDrag_ = on; }
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int n);
    bool Down() const { return down_; }
    void SetDown(bool down);
    bool DragAccept() const { return dragAccept_; }
    void SetDragAccept(bool on);

    // The caption; '&' marks the letter that is underlined ("&&" is an ampersand). It makes no
    // keyboard shortcut: the window's menu owns the keys.
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    // Background colour (the window's face colour until set).
    QColor Color() const;
    void SetColor(const QColor& c);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int w);
    Qt::Alignment Alignment() const { return alignment_; }
    void SetAlignment(Qt::Alignment a);
    Qt::CursorShape DragCursor() const { return dragCursor_; }
    void SetDragCursor(Qt::CursorShape c) { dragCursor_ = c; }
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }
    QObject* Owner() const;

    NotifyEvent OnClick;
    NotifyEvent OnSelect;
    NotifyEvent OnStartDrag;
    DragOverEvent OnDragOver;
    DragDropEvent OnDragDrop;
    EndDragEvent OnEndDrag;

    // The state behind the looks, for the window and for tests.
    BevelKind OuterBevel() const { return outer_; }
    BevelKind InnerBevel() const { return inner_; }
    // The caption's colour now; the parent's text colour until a state change sets one.
    QColor TextColor() const;
    bool Hot() const { return hot_; }
    bool MouseInside() const { return mouseInside_; }
    bool HasCapture() const { return capture_; }

    QSize sizeHint() const override { return {75, 25}; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

    void MouseDown(Qt::MouseButton button, int x, int y);
    void MouseMove(bool leftHeld, int x, int y);
    void MouseUp(Qt::MouseButton button, int x, int y);

private:
    void SetBevel(BevelKind kind);
    void SetInnerBevel(BevelKind kind);
    void SetTextColor(const QColor& c);
    void UpdateState(bool pressed, int x, int y);
    void SetCapture(bool on) { capture_ = on; }
    // Tells assistive technology that the button went down or up.
    void NotifyDownChanged();
    void StartDrag(int x, int y);

    BevelKind IdleBevel = BevelKind::Raised;
    bool acceptFocus_ = true;
    QColor hiColor_{Qt::red};
    QColor fontColor_{Qt::black};
    QColor downColor_;
    bool down_ = false;
    bool canDrag_ = false;
    int groupIndex_ = 0;
    bool hot_ = false;
    bool mouseInside_ = false;
    bool dragAccept_ = false;

    bool capture_ = false;
    BevelKind outer_ = BevelKind::Raised;
    BevelKind inner_ = BevelKind::None;
    std::optional<QColor> textColor_;
    QString caption_;
    std::optional<QColor> color_;
    int bevelWidth_ = 1;
    Qt::Alignment alignment_ = Qt::AlignCenter;
    Qt::CursorShape dragCursor_ = Qt::DragMoveCursor;
    int tag_ = 0;
    QPointer<QObject> owner_;
};
