// The docs sidebar's list: tree rows are made only near the view and kept while they stay there, a row can
// be brought into view, the keyboard order follows the list however rows were made, and a drag held at an
// edge scrolls the list until the pointer leaves the edge or the end is reached.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "desktop/widgets/docs/docs_row_list.h"
#include "tests/support/wait_scale.h"

namespace tallowen {
namespace {

// A row as the sidebar makes it: focusable, with a focusable button of its own.
QWidget* makeRow(const QString& id, int& made) {
    ++made;
    auto* row = new QWidget;
    row->setObjectName(id);
    row->setFocusPolicy(Qt::StrongFocus);
    auto* button = new QPushButton(QStringLiteral("*"), row);
    button->setObjectName(id + QStringLiteral("/star"));
    button->setFocusPolicy(Qt::StrongFocus);
    return row;
}

struct ListFixture {
    QWidget window;
    DocsRowList* list = new DocsRowList(&window);
    int made = 0;
    QString kept;

    explicit ListFixture(int rows) {
        window.resize(268, 400);
        list->setGeometry(0, 0, 268, 400);
        list->setRowFactory([this](const QString& id) { return makeRow(id, made); });
        list->setKeepRow([this](const QString& id) { return id == kept; });
        auto* caption = new QWidget;
        caption->setFixedHeight(20);
        list->addWidget(caption);
        for (int i = 0; i < rows; ++i) list->addRow(QStringLiteral("r%1").arg(i));
        window.show();
        list->finish();
    }
    int madeCount() const { return int(list->madeRows().size()); }
    void scrollTo(int value) { list->verticalScrollBar()->setValue(value); }
};

TEST(DocsRowList, MakesOnlyTheRowsNearTheViewAndKeepsThoseThatStay) {
    ListFixture f(2000);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.window));
    // 400 px show about 12 rows of 33 px; a margin of a few rows on each side.
    EXPECT_GT(f.madeCount(), 10);
    EXPECT_LT(f.madeCount(), 30);
    EXPECT_EQ(f.list->widget()->height(), 20 + 2000 * 33);
    QWidget* fifth = f.list->rowOf(QStringLiteral("r5"));
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(fifth->geometry(), f.list->rowRect(QStringLiteral("r5")));

    // Three rows down: the rows still near the view are the same widgets; only the new ones are made.
    const int before = f.made;
    f.scrollTo(3 * 33);
    EXPECT_EQ(f.list->rowOf(QStringLiteral("r5")), fifth);
    EXPECT_LE(f.made - before, 4);

    // Far down: the first rows go, except a kept one; the bottom rows are there.
    f.kept = QStringLiteral("r1");
    f.scrollTo(f.list->verticalScrollBar()->maximum());
    EXPECT_EQ(f.list->rowOf(QStringLiteral("r0")), nullptr);
    EXPECT_NE(f.list->rowOf(QStringLiteral("r1")), nullptr);
    EXPECT_NE(f.list->rowOf(QStringLiteral("r1999")), nullptr);
    EXPECT_LT(f.madeCount(), 31);

    // A new filling keeps the rows still listed, hands them their state and drops the others; one without
    // rows drops every row.
    QWidget* last = f.list->rowOf(QStringLiteral("r1999"));
    QStringList updated;
    f.list->setRowUpdate([&](const QString& id, QWidget*) { updated.append(id); });
    f.list->clear();
    EXPECT_TRUE(f.list->rowIds().isEmpty());
    f.list->addRow(QStringLiteral("r1"));
    for (int i = 1990; i < 2000; ++i) f.list->addRow(QStringLiteral("r%1").arg(i));
    const int made = f.made;
    f.list->finish();
    EXPECT_EQ(f.list->rowOf(QStringLiteral("r1999")), last);
    EXPECT_TRUE(updated.contains(QStringLiteral("r1999")));
    EXPECT_TRUE(updated.contains(QStringLiteral("r1")));
    EXPECT_EQ(f.list->rowOf(QStringLiteral("r1980")), nullptr);
    EXPECT_EQ(f.made, made);
    f.list->clear();
    f.list->finish();
    EXPECT_TRUE(f.list->madeRows().isEmpty());
}

TEST(DocsRowList, RevealScrollsJustEnoughAndTheKeyboardOrderFollowsTheList) {
    ListFixture f(500);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.window));
    QScrollBar* bar = f.list->verticalScrollBar();

    QWidget* far = f.list->revealRow(QStringLiteral("r300"));
    ASSERT_NE(far, nullptr);
    const QRect rect = f.list->rowRect(QStringLiteral("r300"));
    EXPECT_EQ(bar->value() + f.list->viewport()->height(), rect.bottom() + 1);  // at the bottom edge
    EXPECT_EQ(f.list->revealRow(QStringLiteral("nope")), nullptr);
    const int at = bar->value();
    EXPECT_EQ(f.list->revealRow(QStringLiteral("r295")), f.list->rowOf(QStringLiteral("r295")));
    EXPECT_EQ(bar->value(), at);  // already in view: no scroll

    // Rows made while scrolling up still come in list order: row, its button, the next row.
    f.scrollTo(at - 20 * 33);
    for (int i = 268; i < 280; ++i) {
        QWidget* row = f.list->rowOf(QStringLiteral("r%1").arg(i));
        QWidget* next = f.list->rowOf(QStringLiteral("r%1").arg(i + 1));
        ASSERT_NE(row, nullptr) << i;
        ASSERT_NE(next, nullptr) << i;
        EXPECT_EQ(row->nextInFocusChain()->objectName(), row->objectName() + QStringLiteral("/star")) << i;
        EXPECT_EQ(row->nextInFocusChain()->nextInFocusChain(), next) << i;
    }
}

TEST(DocsRowList, ADragAtAnEdgeScrollsUntilItLeavesTheEdgeOrTheEndIsReached) {
    ListFixture f(200);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.window));
    QScrollBar* bar = f.list->verticalScrollBar();
    QList<QPoint> followed;
    f.list->setAutoScrolled([&](QPoint at) { followed.append(at); });
    QWidget* view = f.list->viewport();
    const QPoint middle = view->mapToGlobal(QPoint(100, view->height() / 2));
    const QPoint bottom = view->mapToGlobal(QPoint(100, view->height() - 4));
    const QPoint top = view->mapToGlobal(QPoint(100, 4));

    // In the middle, at the top with nothing above, or level with the bottom edge but off to the side: no
    // timer.
    f.list->dragAt(middle);
    EXPECT_FALSE(f.list->autoScrolling());
    f.list->dragAt(top);
    EXPECT_FALSE(f.list->autoScrolling());
    f.list->dragAt(view->mapToGlobal(QPoint(view->width() + 40, view->height() - 4)));
    EXPECT_FALSE(f.list->autoScrolling());

    // At the bottom edge it scrolls down, and the drop target is looked up again after each step.
    f.list->dragAt(bottom);
    EXPECT_TRUE(f.list->autoScrolling());
    QTRY_VERIFY_WITH_TIMEOUT(bar->value() > 100, test::scaledMs(5000));
    ASSERT_FALSE(followed.isEmpty());
    EXPECT_EQ(followed.last(), bottom);
    // Back in the middle it stops.
    f.list->dragAt(middle);
    EXPECT_FALSE(f.list->autoScrolling());
    const int stopped = bar->value();
    QTest::qWait(test::scaledMs(60));  // a few of the scroll timer's steps, were it still running
    EXPECT_EQ(bar->value(), stopped);

    // Near the end it stops by itself at the end; rows there are made as it goes.
    f.scrollTo(bar->maximum() - 40);
    f.list->dragAt(bottom);
    QTRY_VERIFY_WITH_TIMEOUT(!f.list->autoScrolling(), test::scaledMs(5000));
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_NE(f.list->rowOf(QStringLiteral("r199")), nullptr);

    // Upwards from there; the end of the drag stops it.
    f.list->dragAt(top);
    EXPECT_TRUE(f.list->autoScrolling());
    QTRY_VERIFY_WITH_TIMEOUT(bar->value() < bar->maximum() - 50, test::scaledMs(5000));
    f.list->stopAutoScroll();
    EXPECT_FALSE(f.list->autoScrolling());
}

}  // namespace
}  // namespace tallowen
