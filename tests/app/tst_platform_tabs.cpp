// The document tab bar: tabs wrap onto rows when multi-line is on, the selected row lies next to
// the page, one line scrolls with arrows, and only the user's selection fires currentChanged.
#include "platform/qt/multi_row_tabs.h"

#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionTab>
#include <QToolButton>
#include <QtTest>

using mv::MultiRowTabs;

namespace {

QStringList Names(int n) {
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QStringLiteral("document-%1.txt").arg(i);
    return out;
}

void Click(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton) {
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(at), w->mapToGlobal(QPointF(at)), b, b,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

} // namespace

class TestPlatformTabs : public QObject {
    Q_OBJECT
private slots:
    void emptyBarTakesNoRoom();
    void tabsWrapOntoRows();
    void selectedRowLiesNextToThePage();
    void oneLineScrollsWithArrows();
    void codeSelectionFiresNoChange();
    void removingKeepsASensibleSelection_data();
    void removingKeepsASensibleSelection();
    void rightButtonLeavesTheSelection();
    void captionsFitTheirTabs_data();
    void captionsFitTheirTabs();
    void oneLineShowsTheSelectedTab();
};

void TestPlatformTabs::emptyBarTakesNoRoom() {
    MultiRowTabs bar;
    bar.resize(300, 50);
    QCOMPARE(bar.count(), 0);
    QCOMPARE(bar.currentIndex(), -1);
    QCOMPARE(bar.height(), 0);
    QCOMPARE(bar.heightForWidth(300), 0);
    bar.setTabs({"a", "b"});
    QVERIFY(bar.height() > 0);
    bar.clear();
    QCOMPARE(bar.height(), 0);
    QCOMPARE(bar.currentIndex(), -1);
}

void TestPlatformTabs::tabsWrapOntoRows() {
    MultiRowTabs bar;
    bar.resize(250, 20);
    bar.setTabs(Names(7));
    QCOMPARE(bar.currentIndex(), 0);
    QVERIFY(bar.multiLine());
    QVERIFY(bar.rowCount() > 1);
    QCOMPARE(bar.height(), bar.heightForWidth(250));
    for (int i = 0; i < bar.count(); ++i) {
        const QRect r = bar.tabRect(i);
        QVERIFY(!r.isEmpty());
        QVERIFY(r.left() >= 0 && r.right() < 250);
        for (int j = 0; j < i; ++j)
            QVERIFY(!r.intersects(bar.tabRect(j)));
    }
    // Wider, fewer rows; one tab, one row.
    const int rows = bar.rowCount();
    bar.resize(2000, 20);
    QCOMPARE(bar.rowCount(), 1);
    bar.resize(250, 20);
    QCOMPARE(bar.rowCount(), rows);
    bar.setTabs({"x"});
    QCOMPARE(bar.rowCount(), 1);
}

void TestPlatformTabs::selectedRowLiesNextToThePage() {
    MultiRowTabs bar;
    bar.resize(250, 20);
    bar.setTabs(Names(7));
    bar.show();
    QSignalSpy current(&bar, &MultiRowTabs::currentChanged);
    const int bottom = bar.height();
    QCOMPARE(bar.tabRect(0).bottom() + 1, bottom);
    // Click a tab that is not on the bottom row: it becomes current and its row moves down.
    int other = -1;
    for (int i = 0; i < bar.count(); ++i) {
        if (bar.tabRect(i).bottom() + 1 != bottom) other = i;
    }
    QVERIFY(other > 0);
    Click(&bar, bar.tabRect(other).center());
    QCOMPARE(bar.currentIndex(), other);
    QCOMPARE(current.count(), 1);
    QCOMPARE(current[0][0].toInt(), other);
    QCOMPARE(bar.tabRect(other).bottom() + 1, bottom);
    // A click on the current tab changes nothing.
    Click(&bar, bar.tabRect(other).center());
    QCOMPARE(current.count(), 1);
}

void TestPlatformTabs::oneLineScrollsWithArrows() {
    MultiRowTabs bar;
    bar.resize(250, 20);
    bar.setTabs(Names(7));
    bar.setMultiLine(false);
    bar.show();
    QCOMPARE(bar.rowCount(), 1);
    QToolButton* right = nullptr;
    for (QToolButton* b : bar.findChildren<QToolButton*>()) {
        if (b->arrowType() == Qt::RightArrow) right = b;
    }
    QVERIFY(right && right->isVisible());
    QVERIFY(!bar.tabRect(0).isNull());
    right->click();
    QVERIFY(bar.tabRect(0).isNull()); // scrolled out
    QCOMPARE(bar.tabRect(1).left(), 0);
    QCOMPARE(bar.tabAt(QPoint(right->x() + 2, 5)), -1); // the arrows cover the tabs below them
    bar.setMultiLine(true);
    QVERIFY(!right->isVisible());
    QVERIFY(bar.rowCount() > 1);
}

void TestPlatformTabs::codeSelectionFiresNoChange() {
    MultiRowTabs bar;
    bar.resize(600, 20);
    QSignalSpy change(&bar, &MultiRowTabs::currentChanged);
    bar.setTabs(Names(3));
    bar.setCurrentIndex(2);
    QCOMPARE(bar.currentIndex(), 2);
    bar.setCurrentIndex(5); // out of range: ignored
    QCOMPARE(bar.currentIndex(), 2);
    bar.addTab("new");
    bar.setTabText(3, "renamed");
    QCOMPARE(bar.tabs(), (QStringList{Names(3) << "renamed"}));
    QCOMPARE(change.count(), 0);
}

void TestPlatformTabs::removingKeepsASensibleSelection_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("after");
    QTest::newRow("before the selected") << 2 << 0 << 1;
    QTest::newRow("after the selected") << 1 << 3 << 1;
    QTest::newRow("the selected, in the middle") << 1 << 1 << 1;
    QTest::newRow("the selected, last") << 3 << 3 << 2;
    QTest::newRow("out of range") << 1 << 9 << 1;
}

void TestPlatformTabs::removingKeepsASensibleSelection() {
    QFETCH(int, selected);
    QFETCH(int, removed);
    QFETCH(int, after);
    MultiRowTabs bar;
    bar.resize(600, 20);
    bar.setTabs(Names(4));
    bar.setCurrentIndex(selected);
    bar.removeTab(removed);
    QCOMPARE(bar.currentIndex(), after);
}

void TestPlatformTabs::rightButtonLeavesTheSelection() {
    MultiRowTabs bar;
    bar.resize(600, 20);
    bar.setTabs(Names(3));
    QSignalSpy change(&bar, &MultiRowTabs::currentChanged);
    Click(&bar, bar.tabRect(2).center(), Qt::RightButton);
    QCOMPARE(bar.currentIndex(), 0);
    QCOMPARE(change.count(), 0);
}

void TestPlatformTabs::captionsFitTheirTabs_data() {
    QTest::addColumn<bool>("multiLine");
    QTest::newRow("one line") << false;
    QTest::newRow("several lines") << true;
}

void TestPlatformTabs::captionsFitTheirTabs() {
    // A tab is as wide as the style needs to draw its whole caption: no file name is cut.
    QFETCH(bool, multiLine);
    MultiRowTabs bar;
    bar.resize(2000, 20);
    bar.setMultiLine(multiLine);
    bar.setTabs({QStringLiteral("second document.txt"), QStringLiteral("a.txt"),
                 QStringLiteral("W"), QStringLiteral("документ.txt")});
    for (int i = 0; i < bar.count(); ++i) {
        QStyleOptionTab opt;
        opt.initFrom(&bar);
        opt.rect = bar.tabRect(i);
        opt.text = bar.tabText(i);
        opt.shape = QTabBar::RoundedNorth;
        const QRect textRect = bar.style()->subElementRect(QStyle::SE_TabBarTabText, &opt, &bar);
        QVERIFY2(textRect.width() >= bar.fontMetrics().horizontalAdvance(bar.tabText(i)),
                 qPrintable(bar.tabText(i)));
    }
}

void TestPlatformTabs::oneLineShowsTheSelectedTab() {
    // A new document's tab is selected at the end of the row: in one line it is scrolled into
    // view, and back again when an earlier tab is selected.
    MultiRowTabs bar;
    bar.resize(250, 20);
    bar.setMultiLine(false);
    bar.setTabs(Names(7));
    bar.show();
    QToolButton* left = nullptr;
    for (QToolButton* b : bar.findChildren<QToolButton*>()) {
        if (b->arrowType() == Qt::LeftArrow) left = b;
    }
    QVERIFY(left && left->isVisible());
    bar.setCurrentIndex(6);
    QVERIFY(!bar.tabRect(6).isNull());
    QVERIFY(bar.tabRect(6).right() < left->x());
    QCOMPARE(bar.tabAt(bar.tabRect(6).center()), 6);
    bar.setCurrentIndex(0);
    QCOMPARE(bar.tabRect(0).left(), 0);
}

QTEST_MAIN(TestPlatformTabs)
#include "tst_platform_tabs.moc"
