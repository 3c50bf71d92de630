// Menu chips, the multi filter, the compact segmented control, the search pause, the pager, and
// files dropped from the desktop.
#include <QHBoxLayout>
#include <QMimeData>
#include <QScreen>
#include <QWheelEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "core/utils/errors.h"
#include "core/widgets/tl_clock.h"
#include "core/widgets/tl_file_drop.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_popover.h"
#include "tests/core/widgets/kit_fixture.h"
#include "tests/support/fake_clock.h"

namespace tallowen {
namespace {

// Puts a hand-driven clock on the window, so that pauses measured by its widgets pass only when a
// test advances it.
class FilterTest : public test::KitTest {
protected:
    void SetUp() override {
        // The base comes first, because the theme and the window used below are made there.
        KitTest::SetUp();
        theme->setReduceMotion(true);
        tlSetClock(window.get(), &clock);
    }
    test::FakeClock clock;
};

TEST_F(FilterTest, MenuChipOpensClosesAndChooses) {
    QStringList chosen;
    auto* chip = add(new DeskMenuChip("This week", TlIcons::calendarToday, true,
                                      {DeskChoice{"Today", false, [&] { chosen.append("today"); }},
                                       DeskChoice{"This week", true, [&] { chosen.append("week"); }}}));
    show();
    EXPECT_EQ(chip->height(), 32);
    click(chip);
    ASSERT_NE(chip->menu(), nullptr);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(chip)->state().expanded);
    TlMenu* menu = chip->menu();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(menu);
    // The menu's entries are its accessible children, in list order, and the chosen one is
    // announced as checked.
    ASSERT_EQ(a->childCount(), 2);
    EXPECT_EQ(a->child(1)->text(QAccessible::Name), "This week");
    EXPECT_TRUE(a->child(1)->state().checked);
    // Home moves from the ticked second entry to the first, so Return has to choose "today".
    QTest::keyClick(menu, Qt::Key_Home);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_EQ(chosen, QStringList{"today"});
    // The closed menu is removed by a deferred delete. Sending those events by hand carries it out
    // now, so the chip's pointer can be checked without returning to an outer event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(chip->menu(), nullptr);  // a choice closes the menu
    chip->openMenu();
    QTest::keyClick(chip->menu(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(chip->menu(), nullptr);
    // Escape closes the menu without choosing: the list still holds only "today".
    EXPECT_EQ(chosen.size(), 1);
}

// A menu with more entries than the window has room for stays inside it on the side with more room and
// scrolls: the keys keep the current entry in view, the wheel moves the list (a long menu used to run
// off the top of the screen, its first entries out of reach).
TEST_F(FilterTest, MenuTallerThanTheRoomStaysInsideAndScrolls) {
    QList<DeskChoice> entries;
    // Starts at -1, so that a click which hits nothing cannot be taken for entry 0.
    int chosen = -1;
    for (int i = 0; i < 40; ++i)
        entries.append(DeskChoice{QStringLiteral("Entry %1").arg(i), false, [&chosen, i] { chosen = i; }});
    // The stretch pushes the chip to the bottom of the window, where the space below it is too
    // small for a long menu and the larger side is above.
    column->addStretch(1);
    auto* chip = add(new DeskMenuChip("Columns", TlIcons::calendarToday, false, entries));
    show();
    chip->openMenu();
    TlMenu* menu = chip->menu();
    ASSERT_NE(menu, nullptr);
    // Both rectangles are in screen coordinates, since the menu need not be a child placed inside
    // the window.
    const QRect room(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QRect shown(menu->mapToGlobal(QPoint(0, 0)), menu->size());
    QRect screen = room;
    // The menu may also use the free area of its screen, so the limit is the rectangle that
    // encloses both the window and that area.
    if (menu->screen()) screen = screen.united(menu->screen()->availableGeometry());
    EXPECT_TRUE(screen.contains(shown));
    // Lower than it would like to be: without this the list would fit and the scrolling checks
    // below would prove nothing.
    EXPECT_LT(menu->height(), menu->sizeHint().height());
    EXPECT_EQ(menu->scrollOffset(), 0);
    EXPECT_TRUE(menu->rect().contains(menu->entryRect(0)));
    QTest::keyClick(menu, Qt::Key_End);
    EXPECT_GT(menu->scrollOffset(), 0);
    // entryRect already takes the scroll offset into account, so lying inside the menu's own
    // rectangle means the entry is in view.
    EXPECT_TRUE(menu->rect().contains(menu->entryRect(39)));
    QTest::keyClick(menu, Qt::Key_Home);
    EXPECT_EQ(menu->scrollOffset(), 0);
    const QPointF at(10, 10);
    // A wheel notch is 120 units, so -240 is two notches down. The offset of 72 below makes that
    // 36 pixels a notch.
    QWheelEvent down(at, menu->mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(menu, &down);
    EXPECT_EQ(menu->scrollOffset(), 72);
    // A click lands on the entry drawn under the pointer.
    const QRect third = menu->entryRect(3);
    // The rectangle was read after the wheel had moved the list by 72, so the hit test has to add
    // the same offset to arrive at entry 3.
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, third.center());
    EXPECT_EQ(chosen, 3);
}

TEST_F(FilterTest, MultiFilterCountsAndReportsCompleteSets) {
    const QList<DeskFilterOption> options = {{QColor(0x12, 0xB7, 0x6A), "done", "Done"},
                                             {std::nullopt, "open", "Open"},
                                             {std::nullopt, "late", "Late"},
                                             {std::nullopt, "x", "X"},
                                             {std::nullopt, "y", "Y"}};
    auto* filter = add(new DeskMultiFilter("Status", {"done", "late"}, options));
    QList<QSet<QString>> reports;
    // The handler gives the reported set back through setSelected, as the owner of the filter
    // would, so each later report starts from the one before.
    QObject::connect(filter, &DeskMultiFilter::changed, [&](const QSet<QString>& ids) {
        reports.append(ids);
        filter->setSelected(ids);
    });
    show();
    // The label carries the number of ticked options and drops it when none is left, as checked
    // further down.
    EXPECT_EQ(filter->text(), QString("Status \u00B7 2"));
    EXPECT_TRUE(filter->isActive());
    filter->openMenu();
    TlMenu* menu = filter->menu();
    menu->activate(0);  // untick "done"; the menu stays open
    EXPECT_EQ(filter->menu(), menu);
    menu->activate(2);  // untick "late"
    // Each report is the complete set, not the change: {done, late} without "done" gives {late},
    // and without "late" the empty set.
    EXPECT_EQ(reports, (QList<QSet<QString>>{{"late"}, {}}));
    EXPECT_EQ(filter->text(), "Status");
    EXPECT_FALSE(filter->isActive());
    // The open menu has to redraw its ticks after setSelected, since it is the same menu object
    // throughout.
    EXPECT_FALSE(menu->entries().at(0).selected);
    menu->activate(1);
    EXPECT_EQ(reports.last(), QSet<QString>{"open"});
    filter->closeMenu();
}

// An option's square in a palette colour is read when the menu paints, so it follows a change of theme (open or
// opened again); a colour of the service's stays as it came. Priority squares kept the light theme's red in dark.
TEST_F(FilterTest, OptionSquaresFollowAChangeOfTheme) {
    theme->setMode(TlThemeMode::light);
    const QColor own(0x12, 0xB7, 0x6A);
    // The first option names a member of the palette, looked up when painting; the second brings a
    // finished colour that no theme may change.
    auto* filter = add(new DeskMultiFilter("Priority", {}, {{std::nullopt, "crit", "Critical", &TlColors::text2},
                                                            {own, "done", "Done"}}));
    show();
    filter->openMenu();
    TlMenu* menu = filter->menu();
    ASSERT_NE(menu, nullptr);
    // Paints the menu afresh on each call and reads one pixel inside the entry's square, 44 pixels
    // from its left edge and half way down. A grab kept from earlier would hide a change of theme.
    const auto square = [menu](int index) {
        const QRect r = menu->entryRect(index);
        return menu->grab().toImage().pixelColor(r.left() + 44, r.center().y());
    };
    // Compared with the fixed light palette and not with the current theme, so a theme that did
    // not switch would be noticed too.
    EXPECT_EQ(square(0), TlColors::light().text2);
    EXPECT_EQ(square(1), own);
    // Changed while the menu is open, then checked again after closing and opening, because a
    // colour could be stored at either point.
    theme->setMode(TlThemeMode::dark);
    EXPECT_EQ(square(0), TlColors::dark().text2);
    EXPECT_EQ(square(1), own);
    filter->closeMenu();
    filter->openMenu();
    EXPECT_EQ(square(0), TlColors::dark().text2);
    filter->closeMenu();

    // A popover entry's square likewise (the task menus' priorities).
    auto* item = add(new TlPopoverItem(TlIcon(), "High", [] {}));
    // The theme is still dark from the steps above. The item keeps the reference to the palette
    // entry, and swatch() answers with the colour of the present mode.
    item->setSwatch(&TlColors::text2);
    EXPECT_EQ(item->swatch(), TlColors::dark().text2);
    theme->setMode(TlThemeMode::light);
    EXPECT_EQ(item->swatch(), TlColors::light().text2);
    // A plain colour replaces the palette reference, so the change to dark below leaves it alone.
    item->setSwatch(own);
    theme->setMode(TlThemeMode::dark);
    EXPECT_EQ(item->swatch(), own);
}

TEST_F(FilterTest, SegmentedReportsEveryTapAndItsSelection) {
    // The values and their labels are separate: the function turns "week" into the text shown,
    // while reports and setSelected use the value.
    auto* segmented = add(new DeskSegmented({"day", "week", "month"}, "week",
                                            [](const QVariant& v) { return v.toString().toUpper(); }));
    QVariantList taps;
    QObject::connect(segmented, &DeskSegmented::changed, [&](const QVariant& v) { taps.append(v); });
    show();
    const auto segments = segmented->segments();
    ASSERT_EQ(segments.size(), 3);
    click(segments[1]);  // the selected one still reports
    segments[2]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(segments[2], Qt::Key_Space);
    // Both taps are reported, the one on the selected segment included, each with the segment's
    // value.
    EXPECT_EQ(taps, (QVariantList{"week", "month"}));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(segments[1]);
    EXPECT_EQ(a->role(), QAccessible::RadioButton);
    // Still "week" although "month" was just reported: the control only announces a tap, and the
    // selection moves when setSelected is called.
    EXPECT_TRUE(a->state().checked);
    segmented->setSelected("month");
    EXPECT_FALSE(a->state().checked);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(segments[2])->state().checked);
}

// A row short of room narrows the segments' padding before it cuts a label (the inbox's Albanian "Të gjitha"
// with its count beside "Projektet" and "Klientët"); a label that must still be cut shows whole in its tooltip.
TEST_F(FilterTest, SegmentedGivesUpPaddingBeforeItCutsALabel) {
    // Each case gives a width and the labels expected to be cut there. At 330 and 298 all three
    // are whole; at 240 the two that carry a count are cut, while "Projektet" still fits.
    const struct {
        int room;
        QStringList cut;
    } cases[] = {
        {330, {}},
        {298, {}},
        {240, {QString::fromUtf8("Të gjitha"), QString::fromUtf8("Klientët")}},
    };
    for (const auto& c : cases) {
        // Adds the width to a failure message, which would not otherwise tell the cases apart.
        SCOPED_TRACE(c.room);
        auto* holder = add(new QWidget);
        holder->setFixedWidth(c.room);
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        auto* segmented = new DeskSegmented({0, 1, 2}, 0, [](const QVariant& v) {
            return QStringList{QString::fromUtf8("Të gjitha"), QStringLiteral("Projektet"), QString::fromUtf8("Klientët")}
                .at(v.toInt());
        });
        // The counts take room beside the first and the last label, which makes these two the
        // first to run short.
        segmented->setCount(0, 120);
        segmented->setCount(2, 120);
        row->addWidget(segmented);
        show();
        // The layout has to hand out the widths before the segments can tell whether their labels
        // fit.
        QCoreApplication::processEvents();
        QStringList cut;
        // A tooltip is set only where a label is cut, so the tooltips list exactly the cut labels.
        for (QAbstractButton* segment : segmented->segments())
            if (!segment->toolTip().isEmpty()) cut << segment->toolTip();
        EXPECT_EQ(cut, c.cut);
        // Takes this row out of the column, so the next width is tested without it.
        delete holder;
    }
}

TEST_F(FilterTest, SearchReportsOnceAfterThePause) {
    auto* search = add(new DeskSearchField("Search", "", 220));
    QStringList reports;
    QObject::connect(search, &DeskSearchField::changed, [&](const QString& t) { reports.append(t); });
    show();
    search->lineEdit()->setFocus();
    QTest::keyClick(search->lineEdit(), Qt::Key_A);
    // Every key starts the pause of 300 ms again. A comes at 0, B at 120 and C at 419; at 718 the
    // last pause has run for 299 ms and nothing is reported, and one more millisecond brings the
    // single report "abc".
    clock.advance(120);
    QTest::keyClick(search->lineEdit(), Qt::Key_B);
    clock.advance(299);
    QTest::keyClick(search->lineEdit(), Qt::Key_C);
    clock.advance(299);
    EXPECT_TRUE(reports.isEmpty());
    clock.advance(1);
    EXPECT_EQ(reports, QStringList{"abc"});
    // Escape empties the field (reported after the pause); an empty field leaves Escape alone.
    QTest::keyClick(search->lineEdit(), Qt::Key_Escape);
    EXPECT_TRUE(search->text().isEmpty());
    clock.advance(300);
    EXPECT_EQ(reports.last(), "");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // A new key event counts as accepted. Clearing that first means that it can end up accepted
    // only if a widget really takes the key.
    escape.ignore();
    QApplication::sendEvent(search->lineEdit(), &escape);
    EXPECT_FALSE(escape.isAccepted());
    // Gone within the pause: nothing is reported.
    QTest::keyClicks(search->lineEdit(), "late");
    // Deleted while the pause for "late" is running. The clock then moves well past 300 ms, and
    // the reports stay at two, "abc" and the cleared text.
    delete search;
    clock.advance(1000);
    EXPECT_EQ(reports.size(), 2);
    // No timer may stay registered with the clock, since it would fire for a field that no longer
    // exists.
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(FilterTest, IdleSearchFieldIsNotRepainted) {
    auto* search = add(new DeskSearchField("Search", "", 220));
    show();
    settle();
    // Counting starts after the window has settled, so the first paints are left out. The line
    // edit has its own counter because it can repaint without its frame, for instance for a
    // blinking cursor.
    test::PaintCounter frame(search), edit(search->lineEdit());
    // Left alone, the field and its line edit are painted at most a frame or two more (the window's first
    // frame may still be on its way), however long the event loop turns.
    for (int turn = 0; turn < 200; ++turn) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_LE(frame.count, 2);
    EXPECT_LE(edit.count, 2);
}

TEST_F(FilterTest, PagerShowsItsRangeAndAsksForPages) {
    // One state of the pager with the text and the two button states it must lead to.
    struct Case {
        int page, size;
        qint64 total;
        QString range;
        bool previous, next;
    };
    // With 20 a page, page 5 of 95 starts at 4 * 20 + 1 = 81 and ends at 95 instead of 100. Page 9
    // does not exist and shows the range of the last page, with only the way back open. An empty
    // list reads 0–0 and opens neither button.
    const QList<Case> cases = {
        {1, 20, 0, "0–0 of 0", false, false},
        {5, 20, 95, "81–95 of 95", true, false},
        {9, 20, 95, "81–95 of 95", true, false},
        {2, 20, 95, "21–40 of 95", true, true},
    };
    auto* pager = add(new DeskPager(1, 20, 0, {10, 20, 50, 100}));
    QList<int> pages;
    QObject::connect(pager, &DeskPager::pageRequested, [&](int p) { pages.append(p); });
    show();
    EXPECT_EQ(pager->height(), 44);
    for (const Case& c : cases) {
        pager->setValues(c.page, c.size, c.total);
        EXPECT_EQ(pager->rangeText(), c.range);
        EXPECT_EQ(pager->previousButton()->isEnabled(), c.previous) << c.range.toStdString();
        EXPECT_EQ(pager->nextButton()->isEnabled(), c.next) << c.range.toStdString();
    }
    EXPECT_TRUE(pages.isEmpty());  // a page beyond the last is shown, never corrected by itself
    // The last case left the pager on page 2. Both clicks count from there, to 1 and to 3, because
    // the pager only asks and stays where it is until setValues is called.
    click(pager->previousButton());
    click(pager->nextButton());
    EXPECT_EQ(pages, (QList<int>{1, 3}));
    QList<int> sizes;
    QObject::connect(pager, &DeskPager::pageSizeRequested, [&](int s) { sizes.append(s); });
    pager->sizeChip()->openMenu();
    // Entry 2 of the sizes 10, 20, 50 and 100, counted from 0.
    pager->sizeChip()->menu()->activate(2);
    EXPECT_EQ(sizes, QList<int>{50});
    EXPECT_EQ(pager->previousButton()->toolTip(), "Previous page");
}

// Sends drag and drop events directly to a plain target widget, since a real drag needs the
// desktop. The target lies in the content of a notice host, through which the outcome is shown.
class FileDropTest : public FilterTest {
protected:
    void SetUp() override {
        FilterTest::SetUp();
        content = new QWidget;
        host = add(new TlNoticeHost(content));
        target = new QWidget(content);
        // Large enough to hold the point (20, 20), which the events below give in the target's own
        // coordinates.
        target->setGeometry(10, 10, 300, 80);
        show();
    }
    // The caller owns the returned data and keeps it alive while an event refers to it; the events
    // take no ownership.
    QMimeData* mime(const QStringList& paths) {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QString& p : paths) urls.append(QUrl::fromLocalFile(p));
        data->setUrls(urls);
        return data;
    }
    void dragEnter(QMimeData* data) {
        QDragEnterEvent e(QPoint(20, 20), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }
    // A drop follows an enter, as in a real drag, so the target sees the files first and can
    // refuse them there.
    void dropFiles(QMimeData* data) {
        dragEnter(data);
        QDropEvent e(QPointF(20, 20), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }
    // Creates a real file of one byte, because telling files from folders takes something on disk
    // to look at.
    QString file(const QString& name) {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("x");
        return path;
    }

    QTemporaryDir dir;
    QWidget* content = nullptr;
    TlNoticeHost* host = nullptr;
    QWidget* target = nullptr;
    // One list for each upload call, so its size counts the calls and not the files.
    QList<QStringList> uploads;
    // Null lets uploads succeed; when set, each upload throws it after its files have been noted.
    std::exception_ptr failure;
    TaskFileDrop::Uploader uploader() {
        // Reads the fixture's members when it is called, so a test may change the failure after
        // attaching. The task and the files come by value and live in the coroutine itself.
        return [this](TlTaskRef task, QStringList files) -> QCoro::Task<> {
            EXPECT_EQ(task.taskId, "t1");
            uploads.append(files);
            if (failure) std::rethrow_exception(failure);
            co_return;
        };
    }
};

TEST_F(FileDropTest, FilesAreUploadedAndReported) {
    TaskFileDrop::attach(target, {"p1", "t1"}, true, uploader());
    std::unique_ptr<QMimeData> one(mime({file("a.txt")}));
    dropFiles(one.get());
    // Gives the upload task and its notice the chance to finish before the results are read.
    QCoreApplication::processEvents();
    ASSERT_EQ(uploads.size(), 1);
    EXPECT_EQ(host->noticeText(), "File added");
    EXPECT_EQ(host->noticeKind(), TlNoticeKind::info);

    QDir(dir.path()).mkdir("folder");
    // A folder among the files, to show that it is left out without stopping the others.
    std::unique_ptr<QMimeData> three(mime({file("b.txt"), dir.filePath("folder"), file("c.txt"), file("d.txt")}));
    dropFiles(three.get());
    QCoreApplication::processEvents();
    ASSERT_EQ(uploads.size(), 2);
    EXPECT_EQ(uploads[1].size(), 3);  // the folder is skipped, the order kept
    EXPECT_TRUE(uploads[1][0].endsWith("b.txt"));
    EXPECT_TRUE(uploads[1][2].endsWith("d.txt"));
    EXPECT_EQ(host->noticeText(), "3 files added");
}

TEST_F(FileDropTest, OnlyFoldersOrADisabledTargetDoNothing) {
    TaskFileDrop* drop = TaskFileDrop::attach(target, {"p1", "t1"}, true, uploader());
    QDir(dir.path()).mkdir("only");
    std::unique_ptr<QMimeData> folder(mime({dir.filePath("only")}));
    dropFiles(folder.get());
    QCoreApplication::processEvents();
    EXPECT_TRUE(uploads.isEmpty());
    // With nothing left to upload there is also nothing to announce.
    EXPECT_FALSE(host->hasNotice());

    // Attaching again to the same target changes the existing drop instead of adding another, so
    // the pointer from the first call still shows its state.
    TaskFileDrop::attach(target, {"p1", "t1"}, false, uploader());
    std::unique_ptr<QMimeData> files(mime({file("a.txt")}));
    // The enter is sent alone first, so the missing highlight is checked before a drop could have
    // removed it.
    dragEnter(files.get());
    EXPECT_FALSE(drop->isDragging());
    EXPECT_FALSE(drop->overlay()->isVisible());
    dropFiles(files.get());
    QCoreApplication::processEvents();
    EXPECT_TRUE(uploads.isEmpty());
}

TEST_F(FileDropTest, HoveringShowsTheHighlightAndLeavingRemovesIt) {
    TaskFileDrop* drop = TaskFileDrop::attach(target, {"p1", "t1"}, true, uploader());
    std::unique_ptr<QMimeData> files(mime({file("a.txt")}));
    dragEnter(files.get());
    EXPECT_TRUE(drop->isDragging());
    EXPECT_TRUE(drop->overlay()->isVisible());
    // The overlay covers the whole target, in the target's own coordinates.
    EXPECT_EQ(drop->overlay()->geometry(), target->rect());
    EXPECT_EQ(drop->overlay()->accessibleName(), "Drop to attach to this task");
    QDragLeaveEvent leave;
    QApplication::sendEvent(target, &leave);
    EXPECT_FALSE(drop->isDragging());
    EXPECT_FALSE(drop->overlay()->isVisible());
    // Leaving ends the drag without a drop, so nothing may have been sent.
    EXPECT_TRUE(uploads.isEmpty());
}

TEST_F(FileDropTest, AFailedUploadShowsItsErrorOnly) {
    // The error's code is what the user's message is made from; the code itself must not appear in
    // the notice.
    failure = std::make_exception_ptr(RequestException(std::nullopt, QStringLiteral("FILE_TOO_LARGE")));
    TaskFileDrop::attach(target, {"p1", "t1"}, true, uploader());
    std::unique_ptr<QMimeData> files(mime({file("big.bin"), file("small.txt")}));
    dropFiles(files.get());
    QCoreApplication::processEvents();
    EXPECT_EQ(host->noticeKind(), TlNoticeKind::error);
    // Two files were dropped in one upload, and its failure leaves only the error, with no notice
    // about added files.
    EXPECT_EQ(host->noticeText(), "This file is too large to upload.");
    // The view closing meanwhile still lets the notice through the window's host.
    failure = nullptr;
    // The drop attached to the old target goes with it, so the second half starts with a fresh
    // target and a fresh attachment.
    delete target;
    target = new QWidget(content);
    TaskFileDrop::attach(target, {"p1", "t1"}, true, uploader());
    std::unique_ptr<QMimeData> more(mime({file("later.txt")}));
    dropFiles(more.get());
    // Deleted before events are handled, while the upload's notice may still be due. The notice
    // must therefore reach the host without going through the target.
    delete target;
    // Cleared so that the fixture keeps no pointer to the deleted widget.
    target = nullptr;
    QCoreApplication::processEvents();
    EXPECT_EQ(host->noticeText(), "File added");
}

}  // namespace
}  // namespace tallowen
