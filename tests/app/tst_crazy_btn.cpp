// The flat button: its looks in every state (the state behind them and the pixels), the order of
// its events, radio groups by owner, the drag that starts when the pressed mouse leaves it, and
// the drag manager's sequence of enter, move, leave, drop and end.
#include "app/crazy_btn.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QMouseEvent>
#include <QtTest>

#include <memory>

using Bevel = TCrazyBtn::BevelKind;
using mv::DragState;

namespace {

void Send(QWidget* w, QEvent::Type type, int x, int y, Qt::MouseButton button,
          Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPointF local(x, y);
    QMouseEvent e(type, local, w->mapToGlobal(local), button, buttons, mods);
    QCoreApplication::sendEvent(w, &e);
}
void Press(QWidget* w, int x, int y, Qt::MouseButton b = Qt::LeftButton) {
    Send(w, QEvent::MouseButtonPress, x, y, b, b);
}
void Move(QWidget* w, int x, int y, bool leftHeld) {
    Send(w, QEvent::MouseMove, x, y, Qt::NoButton, leftHeld ? Qt::LeftButton : Qt::NoButton);
}
void Release(QWidget* w, int x, int y, Qt::MouseButton b = Qt::LeftButton,
             Qt::KeyboardModifiers mods = Qt::NoModifier) {
    Send(w, QEvent::MouseButtonRelease, x, y, b, Qt::NoButton, mods);
}

struct Look {
    Bevel outer;
    Bevel inner;
    QColor text;
};

QString BevelName(Bevel k) {
    return k == Bevel::None ? "none" : k == Bevel::Lowered ? "lowered" : "raised";
}
QString Describe(Bevel outer, Bevel inner, const QColor& text) {
    return QString("%1/%2/%3").arg(BevelName(outer), BevelName(inner), text.name());
}
QString Describe(const TCrazyBtn& b) {
    return Describe(b.OuterBevel(), b.InnerBevel(), b.TextColor());
}
QString Describe(const Look& l) {
    return Describe(l.outer, l.inner, l.text);
}

// Text is antialiased: a stroke's core pixels come close to its colour without always matching.
bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 40 && std::abs(qGreen(a) - qGreen(b)) <= 40 &&
           std::abs(qBlue(a) - qBlue(b)) <= 40;
}

// How many pixels of the button's picture come close to the colour.
int CountNear(TCrazyBtn* b, QRgb c) {
    const QImage img = b->grab().toImage();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += Near(img.pixel(x, y), c);
    return n;
}

const QColor kRed(Qt::red), kBlack(Qt::black), kNavy(0, 0, 0x80);

// A window holding buttons that log their events into one list.
struct Bench {
    QWidget window;
    QStringList log;
    std::vector<TCrazyBtn*> buttons;

    Bench() {
        window.resize(400, 100);
        window.show();
    }
    TCrazyBtn* Add(const QString& name, int group = 0, QWidget* parent = nullptr,
                   QObject* owner = nullptr) {
        auto* b = new TCrazyBtn(parent ? parent : &window, owner ? owner : &window);
        b->setObjectName(name);
        b->move(10 + 80 * int(buttons.size() % 4), 10);
        b->SetGroupIndex(group);
        b->OnClick = [this](TCrazyBtn* s) { log << "click " + s->objectName(); };
        b->OnSelect = [this](TCrazyBtn* s) { log << "select " + s->objectName(); };
        b->show();
        buttons.push_back(b);
        return b;
    }
};

} // namespace

class TestCrazyBtn : public QObject {
    Q_OBJECT
private slots:
    void initialState();
    void flatButtonLooksThroughAPress();
    void releaseOutsideFiresNothing();
    void otherMouseButtonsDoNothing();
    void noClickHandlerKeepsTheHoverLook();
    void groupedPressOrder();
    void downFromCodeAndGroupIndexZero();
    void groupsAreKeptPerOwner();
    void raisedFalseOnDownButton();
    void colourSettersInMatchingStates();
    void dropTargetLook();
    void acceptFocus();
    void pixels();
    void captionMakesNoShortcut();
    void realMouseClick();
    void dragStartsAtTheEdge();
    void noDragWithoutCanDrag();
    void dragSequence();
    void dragRefusedAndCancelled();
    void dragThroughTheWindowSystem();
    void pressActionAsAClick();
};

void TestCrazyBtn::initialState() {
    QWidget parent;
    QPalette pal = parent.palette();
    pal.setColor(QPalette::WindowText, QColor(1, 2, 3));
    parent.setPalette(pal);
    TCrazyBtn b(&parent);
    QCOMPARE(b.size(), QSize(75, 25));
    QVERIFY(b.Raised());
    QVERIFY(b.AcceptFocus());
    QCOMPARE(b.HiColor(), kRed);
    QCOMPARE(b.FontColor(), kBlack);
    QCOMPARE(b.DownColor(), kNavy);
    QVERIFY(!b.Down());
    QCOMPARE(b.GroupIndex(), 0);
    QVERIFY(!b.CanDrag());
    QVERIFY(!b.DragAccept());
    QVERIFY(!b.Hot());
    QCOMPARE(b.OuterBevel(), Bevel::Raised);
    QCOMPARE(b.InnerBevel(), Bevel::None);
    // The parent's text colour until a state change sets one.
    QCOMPARE(b.TextColor(), QColor(1, 2, 3));
    QCOMPARE(b.Owner(), &parent);
}

void TestCrazyBtn::flatButtonLooksThroughAPress() {
    Bench bench;
    TCrazyBtn* b = bench.Add("b");
    b->SetRaised(false);
    b->SetFontColor(Qt::darkGreen);
    const QColor green(Qt::darkGreen);
    struct Step {
        const char* what;
        std::function<void()> act;
        Look look;
    };
    const std::vector<Step> steps = {
        {"idle", [] {}, {Bevel::None, Bevel::None, green}},
        {"hover", [&] { Move(b, 10, 10, false); }, {Bevel::Raised, Bevel::None, kRed}},
        {"press", [&] { Press(b, 10, 10); }, {Bevel::Lowered, Bevel::None, kRed}},
        {"pressed off", [&] { Move(b, 80, 10, true); }, {Bevel::None, Bevel::None, kRed}},
        {"pressed back", [&] { Move(b, 74, 24, true); }, {Bevel::Lowered, Bevel::None, kRed}},
        {"release inside", [&] { Release(b, 74, 24); }, {Bevel::None, Bevel::None, green}},
        {"next move", [&] { Move(b, 70, 20, false); }, {Bevel::Raised, Bevel::None, kRed}},
        {"leave",
         [&] {
             QEvent e(QEvent::Leave);
             QCoreApplication::sendEvent(b, &e);
         },
         {Bevel::None, Bevel::None, green}},
    };
    for (const Step& s : steps) {
        s.act();
        QVERIFY2(Describe(*b) == Describe(s.look),
                 qPrintable(QString("%1: %2").arg(s.what, Describe(*b))));
    }
    QCOMPARE(bench.log, QStringList{"click b"});
    QVERIFY(!b->HasCapture());
}

void TestCrazyBtn::releaseOutsideFiresNothing() {
    Bench bench;
    TCrazyBtn* b = bench.Add("b");
    Press(b, 5, 5);
    QVERIFY(b->Hot());
    Move(b, -1, 5, true);
    Release(b, -1, 5);
    QVERIFY(bench.log.isEmpty());
    QCOMPARE(Describe(*b), Describe(Look{Bevel::Raised, Bevel::None, kBlack}));
    QVERIFY(!b->HasCapture());
    QVERIFY(!b->Hot());
}

void TestCrazyBtn::otherMouseButtonsDoNothing() {
    Bench bench;
    TCrazyBtn* b = bench.Add("b");
    TCrazyBtn* g = bench.Add("g", 1);
    for (Qt::MouseButton mb : {Qt::RightButton, Qt::MiddleButton}) {
        for (TCrazyBtn* x : {b, g}) {
            const QString before = Describe(*x);
            Press(x, 5, 5, mb);
            Release(x, 5, 5, mb);
            QCOMPARE(Describe(*x), before);
            QVERIFY(!x->Down());
        }
    }
    QVERIFY(bench.log.isEmpty());
}

void TestCrazyBtn::noClickHandlerKeepsTheHoverLook() {
    Bench bench;
    TCrazyBtn* b = bench.Add("b");
    b->OnClick = nullptr;
    Press(b, 5, 5);
    Release(b, 5, 5);
    QCOMPARE(Describe(*b), Describe(Look{Bevel::Raised, Bevel::None, kRed}));
    QVERIFY(b->Hot());
}

void TestCrazyBtn::groupedPressOrder() {
    Bench bench;
    TCrazyBtn* a = bench.Add("a", 1);
    TCrazyBtn* b = bench.Add("b", 1);
    a->Select();
    QCOMPARE(bench.log, QStringList{"select a"}); // Select fires no click
    bench.log.clear();
    a->OnClick = nullptr;
    // The release of the previously down button shows between the click and the select.
    b->OnClick = [&](TCrazyBtn*) { bench.log << QString("click b, a down %1").arg(a->Down()); };
    b->OnSelect = [&](TCrazyBtn*) { bench.log << QString("select b, a down %1").arg(a->Down()); };
    Press(b, 5, 5);
    Release(b, 5, 5);
    QCOMPARE(bench.log, (QStringList{"click b, a down 1", "select b, a down 0"}));
    QVERIFY(b->Down());
    QCOMPARE(Describe(*b), Describe(Look{Bevel::Lowered, Bevel::None, kNavy}));
    QCOMPARE(Describe(*a), Describe(Look{Bevel::Raised, Bevel::None, kBlack}));
    bench.log.clear();
    Press(b, 5, 5);
    Move(b, 6, 6, true);
    Release(b, 5, 5);
    QVERIFY(bench.log.isEmpty()); // no toggling off, no event
    QVERIFY(b->Down());
    QCOMPARE(Describe(*b), Describe(Look{Bevel::Lowered, Bevel::None, kNavy}));
    // Down from code gives the same order as a press.
    bench.log.clear();
    a->OnClick = [&](TCrazyBtn*) { bench.log << "click a"; };
    a->SetDown(true);
    QCOMPARE(bench.log, (QStringList{"click a", "select a"}));
}

void TestCrazyBtn::downFromCodeAndGroupIndexZero() {
    Bench bench;
    TCrazyBtn* plain = bench.Add("plain");
    plain->SetDown(true);
    QVERIFY(!plain->Down());
    plain->Select();
    QVERIFY(!plain->Down());
    QVERIFY(bench.log.isEmpty());
    TCrazyBtn* g = bench.Add("g", 2);
    g->Select();
    bench.log.clear();
    g->SetGroupIndex(0);
    QVERIFY(!g->Down());
    QVERIFY(bench.log.isEmpty());
    QCOMPARE(Describe(*g), Describe(Look{Bevel::Raised, Bevel::None, kBlack}));
    g->SetDown(false); // already up: nothing
    QVERIFY(bench.log.isEmpty());
}

void TestCrazyBtn::groupsAreKeptPerOwner() {
    Bench bench;
    QWidget otherParent(&bench.window);
    QObject otherOwner;
    TCrazyBtn* a = bench.Add("a", 1);
    TCrazyBtn* b = bench.Add("b", 1, &otherParent); // same owner, other parent: same group
    TCrazyBtn* c = bench.Add("c", 2);
    TCrazyBtn* d = bench.Add("d", 1, nullptr, &otherOwner);
    a->Select();
    c->Select();
    d->Select();
    b->Select();
    QVERIFY(!a->Down());
    QVERIFY(b->Down());
    QVERIFY(c->Down());
    QVERIFY(d->Down());
}

void TestCrazyBtn::raisedFalseOnDownButton() {
    Bench bench;
    TCrazyBtn* a = bench.Add("a", 1);
    TCrazyBtn* b = bench.Add("b", 1);
    a->Select();
    a->SetRaised(false);
    QCOMPARE(a->OuterBevel(), Bevel::Lowered);
    b->Select();
    QCOMPARE(a->OuterBevel(), Bevel::None);
    a->SetRaised(true);
    QCOMPARE(a->OuterBevel(), Bevel::Raised);
}

void TestCrazyBtn::colourSettersInMatchingStates() {
    Bench bench;
    TCrazyBtn* b = bench.Add("b", 1);
    const QColor c1(10, 20, 30), c2(40, 50, 60), c3(70, 80, 90);
    // Idle: the font colour shows at once, the others wait.
    b->SetFontColor(c1);
    b->SetHiColor(c2);
    b->SetDownColor(c3);
    QCOMPARE(b->TextColor(), c1);
    // Hover: the highlight colour shows at once; a new font colour waits.
    Move(b, 5, 5, false);
    QCOMPARE(b->TextColor(), c2);
    b->SetHiColor(Qt::magenta);
    QCOMPARE(b->TextColor(), QColor(Qt::magenta));
    b->SetFontColor(Qt::cyan);
    QCOMPARE(b->TextColor(), QColor(Qt::magenta));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(b, &leave);
    QCOMPARE(b->TextColor(), QColor(Qt::cyan));
    // Down: the down colour shows at once, the others wait.
    b->Select();
    QCOMPARE(b->TextColor(), c3);
    b->SetDownColor(Qt::yellow);
    QCOMPARE(b->TextColor(), QColor(Qt::yellow));
    b->SetFontColor(Qt::blue);
    b->SetHiColor(Qt::green);
    QCOMPARE(b->TextColor(), QColor(Qt::yellow));
}

void TestCrazyBtn::dropTargetLook() {
    Bench bench;
    TCrazyBtn* b = bench.Add("b", 1);
    b->SetRaised(false);
    b->SetDragAccept(true);
    QCOMPARE(Describe(*b), Describe(Look{Bevel::Raised, Bevel::Lowered, kRed}));
    b->SetDragAccept(false);
    QCOMPARE(Describe(*b), Describe(Look{Bevel::None, Bevel::None, kBlack}));
    // On a down button too the look goes back to the idle bevel.
    b->Select();
    b->SetDragAccept(true);
    b->SetDragAccept(false);
    QCOMPARE(Describe(*b), Describe(Look{Bevel::None, Bevel::None, kBlack}));
}

void TestCrazyBtn::acceptFocus() {
    Bench bench;
    auto* edit = new QWidget(&bench.window);
    edit->setFocusPolicy(Qt::StrongFocus);
    edit->show();
    bench.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&bench.window));
    edit->setFocus();
    TCrazyBtn* quiet = bench.Add("quiet");
    quiet->SetAcceptFocus(false);
    Press(quiet, 5, 5);
    Release(quiet, 5, 5);
    QCOMPARE(QApplication::focusWidget(), edit);
    TCrazyBtn* taker = bench.Add("taker");
    Press(taker, 5, 5);
    Release(taker, 5, 5);
    QCOMPARE(QApplication::focusWidget(), taker);
}

void TestCrazyBtn::pixels() {
    Bench bench;
    TCrazyBtn* b = bench.Add("b", 1);
    b->SetCaption("WWW");
    b->SetColor(QColor(200, 200, 200));
    const QRgb light = b->palette().color(QPalette::Light).rgb();
    const QRgb dark = b->palette().color(QPalette::Dark).rgb();
    const QRgb face = qRgb(200, 200, 200);
    auto at = [&](int x, int y) { return b->grab().toImage().pixelColor(x, y).rgb(); };
    auto countOf = [&](const QColor& c) { return CountNear(b, c.rgb()); };
    // Raised: light at the top left, dark at the bottom right.
    QCOMPARE(at(0, 0), light);
    QCOMPARE(at(74, 24), dark);
    QCOMPARE(at(1, 1), face);
    // The caption is drawn in the text colour.
    b->SetFontColor(Qt::blue);
    QVERIFY(countOf(QColor(Qt::blue)) > 5);
    // Down: lowered, caption in the down colour.
    b->Select();
    QCOMPARE(at(0, 0), dark);
    QCOMPARE(at(74, 24), light);
    QVERIFY(countOf(kNavy) > 5);
    QCOMPARE(countOf(QColor(Qt::blue)), 0);
    // Flat when idle and not raised.
    TCrazyBtn* f = bench.Add("f");
    f->SetColor(QColor(200, 200, 200));
    f->SetRaised(false);
    QCOMPARE(f->grab().toImage().pixel(0, 0), face);
    // Drop target: raised outside, lowered inside.
    f->SetDragAccept(true);
    const QImage img = f->grab().toImage();
    QCOMPARE(img.pixel(0, 0), light);
    QCOMPARE(img.pixel(1, 1), dark);
    QCOMPARE(img.pixel(73, 23), light);
}

void TestCrazyBtn::captionMakesNoShortcut() {
    Bench bench;
    TCrazyBtn* b = bench.Add("b");
    b->SetCaption("&Paste");
    QVERIFY(QTest::qWaitForWindowExposed(&bench.window));
    QTest::keyClick(&bench.window, Qt::Key_P, Qt::AltModifier);
    QVERIFY(bench.log.isEmpty());
    // The underline is drawn: a row of text-coloured pixels under the first letter only.
    b->SetFontColor(Qt::blue);
    TCrazyBtn* plain = bench.Add("plain");
    plain->SetCaption("Paste");
    plain->SetFontColor(Qt::blue);
    auto blue = [](TCrazyBtn* x) { return CountNear(x, qRgb(0, 0, 255)); };
    QVERIFY(blue(b) > blue(plain));
}

void TestCrazyBtn::realMouseClick() {
    Bench bench;
    TCrazyBtn* b = bench.Add("b");
    QVERIFY(QTest::qWaitForWindowExposed(&bench.window));
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    QCOMPARE(bench.log, QStringList{"click b"});
}

void TestCrazyBtn::dragStartsAtTheEdge() {
    Bench bench;
    TCrazyBtn* grouped = bench.Add("grouped", 1);
    TCrazyBtn* plain = bench.Add("plain");
    for (TCrazyBtn* b : {grouped, plain}) {
        b->SetCanDrag(true);
        b->OnStartDrag = [&](TCrazyBtn* s) { bench.log << "start " + s->objectName(); };
        b->OnEndDrag = [&](TCrazyBtn* s, QWidget* t, int, int) {
            bench.log << "end " + s->objectName() + (t ? " on target" : " nowhere");
        };
    }
    grouped->Select();
    bench.log.clear();
    for (TCrazyBtn* b : {grouped, plain}) {
        Press(b, 10, 10);
        Move(b, 74, 10, true); // still inside: no drag
        QVERIFY(!mv::DragManager::Instance().Dragging());
        Move(b, 75, 10, true); // one pixel past the edge
        QVERIFY(mv::DragManager::Instance().Dragging());
        QCOMPARE(mv::DragManager::Instance().Source(), b);
        if (b == grouped) {
            QCOMPARE(Describe(*b), Describe(Look{Bevel::Lowered, Bevel::None, kNavy}));
        } else {
            QCOMPARE(Describe(*b), Describe(Look{Bevel::Raised, Bevel::None, kBlack}));
        }
        QVERIFY(!b->Hot());
        QVERIFY(!b->HasCapture());
        Release(b, 200, 80); // over no target
        QVERIFY(!mv::DragManager::Instance().Dragging());
    }
    QCOMPARE(bench.log, (QStringList{"start grouped", "end grouped nowhere", "start plain",
                                     "end plain nowhere"}));
}

void TestCrazyBtn::noDragWithoutCanDrag() {
    Bench bench;
    TCrazyBtn* b = bench.Add("b");
    bool started = false;
    b->OnStartDrag = [&](TCrazyBtn*) { started = true; };
    Press(b, 10, 10);
    Move(b, 100, 10, true);
    QVERIFY(!mv::DragManager::Instance().Dragging());
    QVERIFY(!started);
    QVERIFY(b->HasCapture());
    QCOMPARE(Describe(*b), Describe(Look{Bevel::Raised, Bevel::None, kRed}));
    Release(b, 100, 10);
    QVERIFY(!b->HasCapture());
}

void TestCrazyBtn::dragSequence() {
    Bench bench;
    TCrazyBtn* src = bench.Add("src");
    TCrazyBtn* t1 = bench.Add("t1");
    TCrazyBtn* t2 = bench.Add("t2");
    src->SetCanDrag(true);
    QStringList& log = bench.log;
    auto stateName = [](DragState s) {
        return s == DragState::Enter ? "enter" : s == DragState::Move ? "move" : "leave";
    };
    for (TCrazyBtn* t : {t1, t2}) {
        t->OnDragOver = [&, stateName](TCrazyBtn* s, QWidget* source, int x, int y, DragState st,
                                       bool& accept) {
            log << QString("%1 %2 %3,%4 from %5")
                       .arg(s->objectName(), stateName(st))
                       .arg(x)
                       .arg(y)
                       .arg(source->objectName());
            accept = s == t2;
            if (st == DragState::Enter) s->SetDragAccept(accept);
            if (st == DragState::Leave) s->SetDragAccept(false);
        };
        t->OnDragDrop = [&](TCrazyBtn* s, QWidget*, int x, int y) {
            const bool shift = mv::DragManager::Instance().Modifiers() & Qt::ShiftModifier;
            log << QString("drop %1 %2,%3 shift %4").arg(s->objectName()).arg(x).arg(y).arg(shift);
        };
    }
    src->OnEndDrag = [&](TCrazyBtn*, QWidget* target, int x, int y) {
        log << QString("end %1 %2,%3").arg(target ? target->objectName() : "none").arg(x).arg(y);
    };
    // src at x 10, t1 at 90, t2 at 170 (window coordinates).
    Press(src, 10, 10);
    Move(src, 85, 12, true); // past src's edge, onto t1 at (5, 12)
    QVERIFY(!mv::DragManager::Instance().Accepted());
    QCOMPARE(t1->InnerBevel(), Bevel::None);
    Move(src, 86, 12, true);  // moving on t1
    Move(src, 165, 12, true); // onto t2
    QVERIFY(mv::DragManager::Instance().Accepted());
    QCOMPARE(t2->InnerBevel(), Bevel::Lowered);
    Move(src, 166, 13, true);
    Release(src, 166, 13, Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(log, (QStringList{"t1 enter 5,12 from src", "t1 move 6,12 from src",
                               "t1 leave 85,12 from src", "t2 enter 5,12 from src",
                               "t2 move 6,13 from src", "t2 leave 6,13 from src",
                               "drop t2 6,13 shift 1", "end t2 6,13"}));
    QCOMPARE(t2->InnerBevel(), Bevel::None);
    QVERIFY(!mv::DragManager::Instance().Dragging());
    // The release went to the drag, not to the button.
    QVERIFY(!log.contains("click src"));
}

void TestCrazyBtn::dragRefusedAndCancelled() {
    Bench bench;
    TCrazyBtn* src = bench.Add("src");
    TCrazyBtn* t1 = bench.Add("t1");
    src->SetCanDrag(true);
    QStringList& log = bench.log;
    t1->OnDragOver = [&](TCrazyBtn*, QWidget*, int, int, DragState st, bool& accept) {
        accept = false;
        log << (st == DragState::Leave ? "leave" : "over");
    };
    t1->OnDragDrop = [&](TCrazyBtn*, QWidget*, int, int) { log << "drop"; };
    src->OnEndDrag = [&](TCrazyBtn*, QWidget* target, int, int) {
        log << (target ? "end on target" : "end none");
    };
    // Refused: a leave, no drop, the end without a target.
    Press(src, 10, 10);
    Move(src, 95, 10, true);
    Release(src, 95, 10);
    QCOMPARE(log, (QStringList{"over", "leave", "end none"}));
    // Esc cancels even an accepted drag.
    log.clear();
    t1->OnDragOver = [&](TCrazyBtn*, QWidget*, int, int, DragState st, bool&) {
        log << (st == DragState::Leave ? "leave" : "over");
    };
    Press(src, 10, 10);
    Move(src, 95, 10, true);
    QVERIFY(mv::DragManager::Instance().Accepted());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&bench.window, &esc);
    QVERIFY(!mv::DragManager::Instance().Dragging());
    QCOMPARE(log, (QStringList{"over", "leave", "end none"}));
    // A target without a drag-over handler never accepts; a destroyed target is forgotten.
    log.clear();
    t1->OnDragOver = nullptr;
    Press(src, 10, 10);
    Move(src, 95, 10, true);
    QVERIFY(!mv::DragManager::Instance().Accepted());
    // A disabled target is no target.
    Release(src, 95, 10);
    log.clear();
    t1->OnDragOver = [&](TCrazyBtn*, QWidget*, int, int, DragState, bool&) { log << "over"; };
    t1->setEnabled(false);
    Press(src, 10, 10);
    Move(src, 95, 10, true);
    QVERIFY(mv::DragManager::Instance().Dragging());
    QVERIFY(!mv::DragManager::Instance().CurrentTarget());
    t1->setEnabled(true);
    delete t1;
    bench.buttons.pop_back();
    Move(src, 96, 10, true);
    Release(src, 96, 10);
    QCOMPARE(log, QStringList{"end none"});
}

void TestCrazyBtn::dragThroughTheWindowSystem() {
    // The same drag with the mouse going through the window, as a person's mouse does.
    Bench bench;
    TCrazyBtn* src = bench.Add("src");
    TCrazyBtn* target = bench.Add("target");
    src->SetCanDrag(true);
    QVERIFY(QTest::qWaitForWindowExposed(&bench.window));
    QWindow* win = bench.window.windowHandle();
    QStringList& log = bench.log;
    target->OnDragOver = [&](TCrazyBtn*, QWidget*, int, int, DragState st, bool&) {
        log << (st == DragState::Enter ? "enter" : st == DragState::Move ? "move" : "leave");
    };
    target->OnDragDrop = [&](TCrazyBtn*, QWidget* source, int, int) {
        log << "drop from " + source->objectName();
    };
    QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QTest::mouseMove(win, QPoint(95, 20)); // onto the target
    QVERIFY(mv::DragManager::Instance().Dragging());
    QTest::mouseMove(win, QPoint(100, 22));
    QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, QPoint(100, 22));
    QVERIFY(!mv::DragManager::Instance().Dragging());
    QCOMPARE(log, (QStringList{"enter", "move", "leave", "drop from src"}));
    // The next click goes where it should.
    QTest::mouseClick(win, Qt::LeftButton, Qt::NoModifier, QPoint(100, 22));
    QCOMPARE(log.last(), QString("click target"));
}

QTEST_MAIN(TestCrazyBtn)
// Assistive technology's press gives the events of a mouse click, in the same order, and nothing
// on a disabled button or on the group's down one.
void TestCrazyBtn::pressActionAsAClick() {
    Bench bench;
    TCrazyBtn* plain = bench.Add("plain");
    TCrazyBtn* a = bench.Add("a", 1);
    TCrazyBtn* b = bench.Add("b", 1);
    plain->SetCaption(QStringLiteral("&Save && go"));
    plain->setToolTip(QStringLiteral("Saves"));
    a->Select();
    bench.log.clear();
    auto press = [](TCrazyBtn* button) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        QVERIFY(accessible && accessible->actionInterface());
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(plain);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Save & go"));
    QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("Saves"));
    press(plain);
    QCOMPARE(bench.log, QStringList{"click plain"});
    QCOMPARE(Describe(*plain), Describe(Look{Bevel::Raised, Bevel::None, kBlack}));
    bench.log.clear();
    press(b);
    QCOMPARE(bench.log, (QStringList{"click b", "select b"}));
    QVERIFY(b->Down() && !a->Down());
    QVERIFY(QAccessible::queryAccessibleInterface(b)->state().checked);
    QVERIFY(!QAccessible::queryAccessibleInterface(a)->state().checked);
    bench.log.clear();
    press(b);
    plain->setEnabled(false);
    QVERIFY(!accessible->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
    QVERIFY(accessible->state().disabled);
    press(plain);
    QVERIFY(bench.log.isEmpty());
}

#include "tst_crazy_btn.moc"
