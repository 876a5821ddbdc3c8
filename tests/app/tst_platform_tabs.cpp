// The document tab bar: tabs wrap onto rows when multi-line is on, the selected row lies next to
// the page, one line scrolls with arrows, and only the user's selection fires Change.
#include "platform/qt/multi_row_tabs.h"

#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using mv::MultiRowTabBar;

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
};

void TestPlatformTabs::emptyBarTakesNoRoom() {
    MultiRowTabBar bar;
    bar.resize(300, 50);
    QCOMPARE(bar.Count(), 0);
    QCOMPARE(bar.TabIndex(), -1);
    QCOMPARE(bar.height(), 0);
    QCOMPARE(bar.heightForWidth(300), 0);
    bar.SetTabs({"a", "b"});
    QVERIFY(bar.height() > 0);
    bar.Clear();
    QCOMPARE(bar.height(), 0);
    QCOMPARE(bar.TabIndex(), -1);
}

void TestPlatformTabs::tabsWrapOntoRows() {
    MultiRowTabBar bar;
    bar.resize(250, 20);
    bar.SetTabs(Names(7));
    QCOMPARE(bar.TabIndex(), 0);
    QVERIFY(bar.MultiLine());
    QVERIFY(bar.RowCount() > 1);
    QCOMPARE(bar.height(), bar.heightForWidth(250));
    for (int i = 0; i < bar.Count(); ++i) {
        const QRect r = bar.TabRect(i);
        QVERIFY(!r.isEmpty());
        QVERIFY(r.left() >= 0 && r.right() < 250);
        for (int j = 0; j < i; ++j)
            QVERIFY(!r.intersects(bar.TabRect(j)));
    }
    // Wider, fewer rows; one tab, one row.
    const int rows = bar.RowCount();
    bar.resize(2000, 20);
    QCOMPARE(bar.RowCount(), 1);
    bar.resize(250, 20);
    QCOMPARE(bar.RowCount(), rows);
    bar.SetTabs({"x"});
    QCOMPARE(bar.RowCount(), 1);
}

void TestPlatformTabs::selectedRowLiesNextToThePage() {
    MultiRowTabBar bar;
    bar.resize(250, 20);
    bar.SetTabs(Names(7));
    bar.show();
    QSignalSpy change(&bar, &MultiRowTabBar::Change);
    QSignalSpy current(&bar, &MultiRowTabBar::CurrentChanged);
    const int bottom = bar.height();
    QCOMPARE(bar.TabRect(0).bottom() + 1, bottom);
    // Click a tab that is not on the bottom row: it becomes current and its row moves down.
    int other = -1;
    for (int i = 0; i < bar.Count(); ++i) {
        if (bar.TabRect(i).bottom() + 1 != bottom) other = i;
    }
    QVERIFY(other > 0);
    Click(&bar, bar.TabRect(other).center());
    QCOMPARE(bar.TabIndex(), other);
    QCOMPARE(change.count(), 1);
    QCOMPARE(current.count(), 1);
    QCOMPARE(current[0][0].toInt(), other);
    QCOMPARE(bar.TabRect(other).bottom() + 1, bottom);
    // A click on the current tab changes nothing.
    Click(&bar, bar.TabRect(other).center());
    QCOMPARE(change.count(), 1);
}

void TestPlatformTabs::oneLineScrollsWithArrows() {
    MultiRowTabBar bar;
    bar.resize(250, 20);
    bar.SetTabs(Names(7));
    bar.SetMultiLine(false);
    bar.show();
    QCOMPARE(bar.RowCount(), 1);
    QToolButton* right = nullptr;
    for (QToolButton* b : bar.findChildren<QToolButton*>()) {
        if (b->arrowType() == Qt::RightArrow) right = b;
    }
    QVERIFY(right && right->isVisible());
    QVERIFY(!bar.TabRect(0).isNull());
    right->click();
    QVERIFY(bar.TabRect(0).isNull()); // scrolled out
    QCOMPARE(bar.TabRect(1).left(), 0);
    QCOMPARE(bar.TabAt(QPoint(right->x() + 2, 5)), -1); // the arrows cover the tabs below them
    bar.SetMultiLine(true);
    QVERIFY(!right->isVisible());
    QVERIFY(bar.RowCount() > 1);
}

void TestPlatformTabs::codeSelectionFiresNoChange() {
    MultiRowTabBar bar;
    bar.resize(600, 20);
    QSignalSpy change(&bar, &MultiRowTabBar::Change);
    bar.SetTabs(Names(3));
    bar.SetTabIndex(2);
    QCOMPARE(bar.TabIndex(), 2);
    bar.SetTabIndex(5); // out of range: ignored
    QCOMPARE(bar.TabIndex(), 2);
    bar.AddTab("new");
    bar.SetTabText(3, "renamed");
    QCOMPARE(bar.Tabs(), (QStringList{Names(3) << "renamed"}));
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
    MultiRowTabBar bar;
    bar.resize(600, 20);
    bar.SetTabs(Names(4));
    bar.SetTabIndex(selected);
    bar.RemoveTab(removed);
    QCOMPARE(bar.TabIndex(), after);
}

void TestPlatformTabs::rightButtonLeavesTheSelection() {
    MultiRowTabBar bar;
    bar.resize(600, 20);
    bar.SetTabs(Names(3));
    QSignalSpy change(&bar, &MultiRowTabBar::Change);
    Click(&bar, bar.TabRect(2).center(), Qt::RightButton);
    QCOMPARE(bar.TabIndex(), 0);
    QCOMPARE(change.count(), 0);
}

QTEST_MAIN(TestPlatformTabs)
#include "tst_platform_tabs.moc"
