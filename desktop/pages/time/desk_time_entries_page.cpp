/*
 * Shows logged time entries as a flat table or as groups that open and close, with totals,
 * filters, paging, edit, delete and CSV export. A single query value, m_query, holds the filters,
 * sort, grouping and page. Controls replace it with an edited copy and run the watcher, and
 * rebuild() then watches the providers keyed by that query and hands their values to widgets that
 * are built once and kept. Those widgets exist only after the first pass that has the saved
 * preferences or their error, because buildPage() reads the preferences from m_query. Deletes and
 * edits end in reload(), which invalidates the time entries data.
 */
#include "desktop/pages/time/desk_time_entries_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>

#include "core/state/clock_provider.h"
#include "core/state/state_watcher.h"
#include "core/widgets/tl_paint.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/chosen_sets.h"
#include "core/utils/date_texts.h"
#include "core/utils/errors.h"
#include "core/utils/routes.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_date_range_picker.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/tl_pill.h"
#include "features/tasks/presentation/widgets/task_badges.h"
#include "core/widgets/tl_pressable.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/time/time_entry_dialog.h"
#include "desktop/utils/desk_export.h"
#include "desktop/utils/desk_refresh_on.h"
#include "features/auth/application/auth_controller.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/tasks/application/project_updates.h"
#include "features/time/application/time_entries_providers.h"
#include "features/time/application/time_math.h"
#include "features/time/data/time_entries_api.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kDownload{0xf090};
constexpr TlIcon kEntriesCalendar{0xe935};
constexpr TlIcon kEntriesAdd{0xe145};
constexpr TlIcon kEdit{0xe3c9};
constexpr TlIcon kDelete{0xe872};
constexpr TlIcon kTimer{0xe425};
constexpr TlIcon kChevronDown{0xe5cf};
constexpr TlIcon kChevronRight{0xe5cc};

// Takes seconds. The tiles, the table's time column, the entry lines and the group headers all go
// through here, so the same amount reads the same wherever it stands.
QString durationText(int seconds) {
    return TimeMath::shortText(std::chrono::seconds(seconds));
}

QString dateLabel(const AppLocalizations& l10n, TimeEntriesDates dates) {
    switch (dates) {
        case TimeEntriesDates::today: return l10n.today();
        case TimeEntriesDates::yesterday: return l10n.deskYesterday();
        case TimeEntriesDates::thisWeek: return l10n.deskFrWeek();
        case TimeEntriesDates::lastWeek: return l10n.deskTeLastWeek();
        case TimeEntriesDates::noLoggedTime: return l10n.deskTeNoLogged();
        case TimeEntriesDates::custom: return l10n.deskTeCustom();
    }
    // The switch has no default, which lets a compiler warn about an enumerator without a case.
    // This line covers a value that none of the cases names.
    return l10n.deskFrWeek();
}

QString groupName(const AppLocalizations& l10n, TimeEntriesGroup group) {
    switch (group) {
        case TimeEntriesGroup::none: return l10n.deskTeGroupNone();
        case TimeEntriesGroup::member: return l10n.deskColMember();
        case TimeEntriesGroup::client: return l10n.deskColClient();
        case TimeEntriesGroup::project: return l10n.project();
    }
    return l10n.deskTeGroupNone();
}

// What an unlabelled group reads under each grouping.
QString unlabelled(const AppLocalizations& l10n, TimeEntriesGroup group) {
    // The default covers the client grouping and also none, for which rebuild() shows the flat
    // table and no group cards.
    switch (group) {
        case TimeEntriesGroup::member: return l10n.deskNoMember();
        case TimeEntriesGroup::project: return l10n.deskNoProject();
        default: return l10n.deskNoClient();
    }
}

// Turns the service's ISO text into a short month and day in the given locale. Missing text and
// text that can't be read both give "--", so a bad value never leaves an empty cell.
QString dayText(const std::optional<QString>& text, const QLocale& locale) {
    if (!text) return QStringLiteral("--");
    QDateTime at = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!at.isValid()) {
        // Second attempt: text that doesn't parse as a date and time is read as a calendar day
        // alone before giving up.
        const QDate day = QDate::fromString(*text, Qt::ISODate);
        if (!day.isValid()) return QStringLiteral("--");
        return formatDateSkeleton(day, "MMMd", locale);
    }
    return formatSkeleton(at, "MMMd", locale);
}

// The label is created without a parent. The layout it is added to hands it to a widget, which
// then owns it, so a label made here has to be placed in a layout.
TlLabel* entriesLabel(const QString& text, const TlTextStyle& style, TlColorRole role = nullptr) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style, role);
    return label;
}

// A bordered box: a summary tile or a group card.
class BorderBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlTheme::of(this).colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(c.border, 1));
        p.setBrush(c.surface);
        // A 1 px pen is centred on its path, so the rectangle is drawn half a pixel inside the
        // edge. For a box 100 px wide the path runs from 0.5 to 99.5 and the stroke fills whole
        // pixels; on the bare edge half of the line would be clipped.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

// The six summary tiles: one row where they fit at a readable width, else rows of three or of two,
// so a duration is never cut short.
class TileRow : public QWidget {
public:
    static constexpr int kMinTile = 130;
    static constexpr int kGap = 12;

    TileRow() {
        m_grid = new QGridLayout(this);
        m_grid->setContentsMargins(0, 0, 0, 0);
        m_grid->setSpacing(kGap);
    }
    // Setting m_columns to 0 forces a new arrangement. Without it, a tile that leaves the number
    // of columns unchanged, such as a third one in a row of two, would hit the early return in
    // arrange() and never enter the grid.
    void addTile(QWidget* tile) {
        m_tiles.append(tile);
        m_columns = 0;
        arrange(width());
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        arrange(width());
    }

private:
    void arrange(int width) {
        // n tiles need n minimum widths and n - 1 gaps: six need 6 * 130 + 5 * 12 = 840 px and
        // three need 3 * 130 + 2 * 12 = 414 px.
        const auto fits = [&](int n) { return n * kMinTile + (n - 1) * kGap <= width; };
        const int n = int(m_tiles.size());
        // With six tiles, a width of 900 gives one row of six, 600 gives two rows of three, and
        // 400 gives three rows of two. Two columns is the floor, however narrow the row gets.
        const int columns = fits(n) ? n : fits(3) ? 3 : 2;
        // A resize calls this for each new width, but the grid only has to change when the number
        // of columns does.
        if (columns == m_columns) return;
        m_columns = columns;
        // removeWidget() takes a tile out of the layout but leaves it a child of this row, so the
        // same tiles can be placed again in their new cells.
        for (QWidget* tile : m_tiles) m_grid->removeWidget(tile);
        // The grid remembers the stretch of columns that are no longer used. Going from six
        // columns to three, columns 3 to 5 must drop to 0, or they would go on taking half of the
        // width while empty.
        for (int c = 0; c < 6; ++c) m_grid->setColumnStretch(c, c < columns ? 1 : 0);
        // Tiles fill the grid row by row: with three columns, tile 4 lands in row 1, column 1.
        for (int i = 0; i < n; ++i) m_grid->addWidget(m_tiles[i], i / columns, i % columns);
    }

    QGridLayout* m_grid;
    QList<QWidget*> m_tiles;
    // The columns of the last arrangement, 0 before there is one. An empty row also works out to 0
    // columns, so a resize that comes before the first tile returns early.
    int m_columns = 0;
};

// A filled square with rounded corners in one colour. A radius of half the side makes it a circle,
// as with side 9 and radius 4.5 in the project column; side 10 with radius 3 in the group header
// stays a rounded square.
class Dot : public QWidget {
public:
    Dot(QColor color, int side, qreal radius) : m_color(std::move(color)), m_radius(radius) { setFixedSize(side, side); }
    void setColor(const QColor& color) {
        // A kept group card gets its colour again on each pass, so an unchanged one must not cause
        // a repaint.
        if (color == m_color) return;
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    }

private:
    QColor m_color;
    qreal m_radius;
};


// What a grouped entry line or card needs of the page: its texts, whether the person may change an entry,
// and the entry's actions.
struct GroupedHooks {
    // Asked again whenever a line gets its entry, so the buttons follow a change of the signed-in
    // user on the next pass.
    std::function<bool(const TimeEntryRow&)> canEdit;
    std::function<void(const TimeEntryRow&)> open;
    std::function<void(const TimeEntryRow&)> edit;
    // onlyEntry says that the entry is the only one on the shown page. The page needs it after a
    // delete to step back from a page that has become empty.
    std::function<void(const TimeEntryRow&, bool onlyEntry)> remove;
    // Receives the group's own key. Which groups are open is kept by the page and not by the card,
    // so a card only reports the press and waits for the next setGroup().
    std::function<void(const QString& groupKey)> toggle;
};

// One entry of an open group: the task (a link), the project or the member where the grouping does not say
// it, billable, the time and the person's actions on it.
class EntryLine : public QWidget {
public:
    // Builds the controls empty; setEntry() fills them and may do so many times. The grouping is
    // fixed for the line's life, since it decides here whether the project and member labels exist
    // at all. The one that the group header already names stays null.
    EntryLine(TimeEntriesGroup grouping, const GroupedHooks& hooks) : m_hooks(hooks) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(new TlDivider);
        auto* line = new QWidget;
        auto* cells = new QHBoxLayout(line);
        // The left inset of 38 matches the header's toggle size of 28 plus its spacing of 10, so
        // an entry starts below the header's avatar or dot.
        cells->setContentsMargins(38, 6, 0, 6);
        cells->setSpacing(10);
        m_open = new TlButton(QString(), TlButtonVariant::ghost);
        m_open->setCompact(true);
        connect(m_open, &QAbstractButton::clicked, this, [this] {
            // The slots read m_entry when pressed, so a kept line acts on the entry it was last
            // given. Before the first setEntry() there is nothing to act on.
            if (m_entry) m_hooks.open(*m_entry);
        });
        cells->addWidget(m_open, 3, Qt::AlignLeft);
        if (grouping != TimeEntriesGroup::project) {
            m_project = entriesLabel(QString(), tlTextRoles().body, &TlColors::text2);
            cells->addWidget(m_project, 2);
        }
        if (grouping != TimeEntriesGroup::member) {
            m_member = entriesLabel(QString(), tlTextRoles().body, &TlColors::text2);
            cells->addWidget(m_member, 2);
        }
        m_billable = entriesLabel(QString(), tlTextRoles().bodyEmphasis);
        // Billable, time and actions have fixed widths because each line has a layout of its own.
        // Without them the columns would shift from line to line with the length of the texts.
        m_billable->setFixedWidth(110);
        cells->addWidget(m_billable);
        m_time = entriesLabel(QString(), tlTextRoles().bodyStrong.withTabular());
        m_time->setFixedWidth(80);
        m_time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cells->addWidget(m_time);
        auto* actions = new QWidget;
        // Two buttons of 30 and a gap of 4 take 64 of these 68 px. The holder keeps its width when
        // both buttons are hidden, so the times of entries that can't be edited still line up with
        // the others.
        actions->setFixedWidth(68);
        auto* buttons = new QHBoxLayout(actions);
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setSpacing(4);
        m_edit = new TlIconButton(kEdit, QString(), 30);
        m_remove = new TlIconButton(kDelete, QString(), 30);
        m_remove->setIconColorRole(&TlColors::redText);
        buttons->addWidget(m_edit);
        buttons->addWidget(m_remove);
        buttons->addStretch(1);
        connect(m_edit, &QAbstractButton::clicked, this, [this] {
            if (m_entry) m_hooks.edit(*m_entry);
        });
        connect(m_remove, &QAbstractButton::clicked, this, [this] {
            if (m_entry) m_hooks.remove(*m_entry, m_only);
        });
        cells->addWidget(actions);
        column->addWidget(line);
    }
    // Runs for new and kept lines alike, so it must set everything that can differ between two
    // entries or two languages, including tooltips and accessible names.
    void setEntry(const AppLocalizations& l10n, const TimeEntryRow& entry, bool onlyEntry) {
        // A copy, so that the buttons don't depend on the list the entry came from.
        m_entry = entry;
        m_only = onlyEntry;
        m_open->setText(entry->taskName);
        if (m_project) m_project->setText(entry->projectName);
        if (m_member) m_member->setText(entry->userName.value_or(QString()));
        m_billable->setText(entry->billable ? l10n.billable() : l10n.nonBillable());
        m_billable->setStyleRole(&TlTextTheme::bodyEmphasis, entry->billable ? &TlColors::greenText : &TlColors::text2);
        m_time->setText(durationText(entry->seconds));
        // The buttons are hidden rather than left out, because the same line may be given an
        // entry, or a user, for which they have to show.
        const bool editable = m_hooks.canEdit(entry);
        m_edit->setVisible(editable);
        m_remove->setVisible(editable);
        m_edit->setToolTip(l10n.deskTeEdit());
        m_edit->setAccessibleName(l10n.deskTeEdit());
        m_remove->setToolTip(l10n.deskTeDelete());
        m_remove->setAccessibleName(l10n.deskTeDelete());
    }

private:
    GroupedHooks m_hooks;
    std::optional<TimeEntryRow> m_entry;
    bool m_only = false;
    TlButton* m_open;
    TlLabel* m_project = nullptr;
    TlLabel* m_member = nullptr;
    TlLabel* m_billable;
    TlLabel* m_time;
    TlIconButton* m_edit;
    TlIconButton* m_remove;
};

// One group of the grouped view: its header (the toggle, who or what, the counts and times) and, while
// open, its entries, kept by id.
class GroupCard : public BorderBox {
public:
    // The grouping chooses the header's mark for the card's whole life: an avatar for members, a
    // colour dot for clients and projects. The unused one stays null, and setGroup() checks for
    // that.
    GroupCard(TimeEntriesGroup grouping, const GroupedHooks& hooks) : m_grouping(grouping), m_hooks(hooks) {
        auto* inner = new QVBoxLayout(this);
        inner->setContentsMargins(12, 8, 12, 8);
        inner->setSpacing(0);
        auto* headerRow = new QWidget;
        auto* row = new QHBoxLayout(headerRow);
        row->setContentsMargins(0, 4, 0, 4);
        row->setSpacing(10);
        m_toggle = new TlIconButton(kChevronRight, QString(), 28);
        // m_key is read at the moment of the press, so the toggle names the group the card was
        // last given.
        connect(m_toggle, &QAbstractButton::clicked, this, [this] { m_hooks.toggle(m_key); });
        row->addWidget(m_toggle);
        if (grouping == TimeEntriesGroup::member) {
            m_avatar = new TlAvatar(QString(), 26);
            row->addWidget(m_avatar);
        } else {
            m_dot = new Dot(QColor(), 10, 3);
            row->addWidget(m_dot, 0, Qt::AlignVCenter);
        }
        m_label = entriesLabel(QString(), tlTextRoles().heading);
        row->addWidget(m_label, 1);
        m_count = entriesLabel(QString(), tlTextRoles().caption, &TlColors::text2);
        row->addWidget(m_count);
        m_billable = entriesLabel(QString(), tlTextRoles().captionEmphasis, &TlColors::greenText);
        row->addWidget(m_billable);
        m_nonBillable = entriesLabel(QString(), tlTextRoles().caption, &TlColors::text2);
        row->addWidget(m_nonBillable);
        m_subtotal = entriesLabel(QString(), tlTextRoles().heading.withTabular());
        row->addWidget(m_subtotal);
        inner->addWidget(headerRow);
        // The last callback dereferences m_l10n and reads m_onlyOne, so setGroup() has to set both
        // before it calls setValues(). Lines are matched by entry id, so an entry that is still
        // there after a reload keeps its line.
        m_lines = new TlKeyedList<TimeEntryRow, EntryLine>(
            inner, [](const TimeEntryRow& e) { return e->id; },
            [this](const TimeEntryRow&) { return new EntryLine(m_grouping, m_hooks); },
            [this](EntryLine* line, const TimeEntryRow& e) { line->setEntry(*m_l10n, e, m_onlyOne); }, 1);
    }
    // Hands the card the values of one pass. The expanded flag comes from the page's set of open
    // groups, and onlyOne is true when this group's single entry is all that the page shows.
    void setGroup(const AppLocalizations& l10n, const TimeEntryGroup& group, bool expanded, bool onlyOne) {
        m_key = group->key;
        // A missing label and an empty one are treated alike: both fall back to the grouping's
        // text for having no member, project or client.
        const QString label = group->label && !group->label->isEmpty() ? *group->label : unlabelled(l10n, m_grouping);
        m_toggle->setIcon(expanded ? kChevronDown : kChevronRight);
        m_toggle->setToolTip(label);
        m_toggle->setAccessibleName(label);
        if (m_avatar) {
            m_avatar->setName(label);
            if (group->avatarUrl) m_avatar->setImageUrl(*group->avatarUrl);
        }
        if (m_dot) m_dot->setColor(colorFromHex(group->color.value_or(QString())));
        m_label->setText(label);
        // The count and the three times are the group's own figures from the service. They are not
        // added up from the entries here, so a closed group shows them too.
        m_count->setText(l10n.deskTeEntries(group->entryCount));
        m_billable->setText(l10n.billable() + u' ' + durationText(group->billableTime));
        m_nonBillable->setText(l10n.nonBillable() + u' ' + durationText(group->nonBillableTime));
        m_subtotal->setText(durationText(group->subtotal));
        // These two must be in place before setValues() below, which calls back into the lines
        // while it runs.
        m_l10n = &l10n;
        m_onlyOne = onlyOne;
        // A closed group is given an empty list and so holds no entry lines. Opening it again
        // builds them from the group's entries, which are already at hand.
        m_lines->setValues(expanded ? group->entries : QList<TimeEntryRow>{});
    }

private:
    TimeEntriesGroup m_grouping;
    GroupedHooks m_hooks;
    QString m_key;
    const AppLocalizations* m_l10n = nullptr;  // while a pass hands the lines their entries
    bool m_onlyOne = false;
    TlIconButton* m_toggle;
    TlAvatar* m_avatar = nullptr;
    Dot* m_dot = nullptr;
    TlLabel* m_label;
    TlLabel* m_count;
    TlLabel* m_billable;
    TlLabel* m_nonBillable;
    TlLabel* m_subtotal;
    TlKeyedList<TimeEntryRow, EntryLine>* m_lines;
};

}  // namespace

// Deleting the only entry of page 3 leads to page 2, as page 3 would come back empty. Page 1 is
// the lowest page and stays 1, and a page with other entries left keeps its number.
int timeEntriesPageAfterDelete(int page, bool onlyEntry) {
    return onlyEntry && page > 1 ? page - 1 : page;
}

// Seconds in, seconds out: a total of 3600 with 1500 billable leaves 2100. Should the billable
// part be larger than the total, say 4000 of 3600, the result is 0 and not a negative duration.
int timeEntriesNonBillable(int total, int billable) {
    return std::max(0, total - billable);
}

// Sets up only a placeholder and the subscriptions. The real controls wait for rebuild(), since
// the grouping and the scope they start with come from the saved preferences.
DeskTimeEntriesPage::DeskTimeEntriesPage(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(24, 20, 24, 16);
    m_column->setSpacing(14);
    m_skeleton = new TlSkeletonList(8);
    m_column->addWidget(m_skeleton);
    m_column->addStretch(1);
    // Made before the text binding below, because that callback goes through m_watcher.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    // The rows carry the task's name, so a rename reported over the socket makes the loaded
    // entries stale.
    deskRefreshOn(this, container, {SocketEvent::taskNameChange}, [this] { reload(); });
    // Column labels, group cards and chip labels take their texts during a pass, so a change of
    // catalogue needs one.
    tlBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
}

DeskTimeEntriesPage::~DeskTimeEntriesPage() = default;

// The view that is up: the table, the grouped list or the state view. Null until buildPage() has
// run.
QWidget* DeskTimeEntriesPage::body() const {
    return m_stack ? m_stack->currentWidget() : nullptr;
}

// The way for filters, sort, view, grouping and scope to alter the query. It edits a copy, goes
// back to page 1, saves the preferences if asked and then runs a pass. The pager doesn't use it,
// because its page number would be overwritten.
void DeskTimeEntriesPage::change(const std::function<void(TimeEntriesQueryFields&)>& edit, bool savePreference) {
    m_query = m_query.copyWith([&](TimeEntriesQueryFields& f) {
        edit(f);
        // Set after the edit, so it wins over whatever the edit did. A different filter or order
        // gives a different list, in which the old page number may lie past the end.
        f.page = 1;
    });
    if (savePreference) {
        const auto api = m_container.read(timeEntriesApiProvider);
        // Runs on its own while the page goes on with its pass, so the view doesn't wait for the
        // save. Grouping and scope are sent together, read from the query that has just been
        // replaced, even when only one of them changed.
        launch("time", api->savePreferences(m_query->groupBy, m_query->scope));
    }
    m_watcher->rebuild();
}

// Doesn't touch the widgets. New values come in through the providers that rebuild() watches.
void DeskTimeEntriesPage::reload() {
    invalidateTimeEntries(m_container);
}

// Owners and admins may change any entry, others only their own. An entry without a user id counts
// as nobody's own, so only an owner or admin gets the buttons for it.
bool DeskTimeEntriesPage::canEdit(const TimeEntryRow& entry) const {
    const AsyncValue<std::optional<AuthUser>> auth = m_container.read(authControllerProvider);
    const auto* user = auth.valueOrNull();
    // Two separate cases: the pointer is null while there is no sign-in state to read, and the
    // optional behind it is empty when nobody is signed in. Both mean no.
    if (!user || !*user) return false;
    if ((**user)->owner || (**user)->isAdmin) return true;
    return entry->userId && *entry->userId == (**user)->id;
}

// Swaps the placeholder for the real page. rebuild() calls it once, guarded by m_content, after
// the saved grouping and scope have reached m_query.
void DeskTimeEntriesPage::buildPage() {
    // Deleting the skeleton also takes it out of the layout. The loop below then removes what is
    // left, the stretch from the constructor, which would otherwise compete with the content for
    // height.
    delete m_skeleton;
    m_skeleton = nullptr;
    while (QLayoutItem* item = m_column->takeAt(0)) delete item;
    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    m_column->addWidget(m_content, 1);
    // The order of these four calls is the order of the blocks from top to bottom.
    buildHeader(column);
    buildTiles(column);
    buildFilters(column);
    buildBody(column);
}

// The title with the export menu and Log time.
void DeskTimeEntriesPage::buildHeader(QVBoxLayout* column) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = entriesLabel(l10n.deskTimeEntries(), tlTextRoles().headline);
    // Gives the title the role of a heading for screen readers, which a plain label doesn't have.
    tlSetAccessibleRole(title, QAccessible::Heading);
    titles->addWidget(title);
    titles->addWidget(entriesLabel(l10n.deskTeSubtitle(), tlTextRoles().body, &TlColors::text2));
    header->addLayout(titles, 1);
    auto* exportChip = new DeskMenuChip(l10n.deskExport(), kDownload, false,
                                        {{.label = l10n.deskTeExportShown(), .onTap = [this] { exportCsv(false); }},
                                         {.label = l10n.deskTeExportAll(), .onTap = [this] { exportCsv(true); }}});
    header->addWidget(exportChip, 0, Qt::AlignVCenter);
    auto* logTime = new TlButton(l10n.deskTeLogTime(), TlButtonVariant::primary);
    logTime->setCompact(true);
    logTime->setLeadingIcon(kEntriesAdd);
    header->addWidget(logTime, 0, Qt::AlignVCenter);
    connect(logTime, &QAbstractButton::clicked, this,
            [this] { m_container.read(deskRouterProvider)->go(QStringLiteral("/home/log-time")); });
    // The header layout was filled while it had no parent. Adding it here is what gives its
    // widgets their parent, so it has to happen before the method ends.
    column->addLayout(header);
}

// Today's and this week's totals, billable and not.
void DeskTimeEntriesPage::buildTiles(QVBoxLayout* column) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* tiles = new TileRow;
    // The six positions mean the same in labels, in colors and in the values array of rebuild():
    // the day's total, billable and non-billable, then the week's. Changing the order in one place
    // calls for the same change in the others.
    const QList<QString> labels = {l10n.today(),    l10n.deskTodayBillable(), l10n.deskTodayNonBillable(),
                                   l10n.deskFrWeek(), l10n.deskWeekBillable(),  l10n.deskWeekNonBillable()};
    const TlColorRole colors[] = {&TlColors::primaryText, &TlColors::greenText, &TlColors::redText,
                                  &TlColors::primaryText, &TlColors::greenText, &TlColors::redText};
    // rebuild() writes to this list by index, 0 to 5, so it has to hold exactly the labels made
    // below.
    m_tileValues.clear();
    for (int i = 0; i < 6; ++i) {
        auto* tile = new BorderBox;
        auto* inner = new QVBoxLayout(tile);
        inner->setContentsMargins(14, 10, 14, 10);
        inner->setSpacing(4);
        auto* label = entriesLabel(labels[i], tlTextRoles().captionEmphasis, &TlColors::text2);
        label->setWrapping(true, 2);
        inner->addWidget(label);
        // Pushes the figure to the bottom of the tile, so the six figures stay on one line even
        // where a label wraps to its second row.
        inner->addStretch(1);
        // A dash and not a zero, since the totals aren't known until the summary arrives.
        auto* value = entriesLabel(QStringLiteral("—"), tlTextRoles().figureSmall, colors[i]);
        inner->addWidget(value);
        m_tileValues.append(value);
        tiles->addTile(tile);
    }
    column->addWidget(tiles);
}

// Creates the controls and connects them, mostly without content: options, chip labels, selections
// and visibility are given by updateFilters() on each pass.
void DeskTimeEntriesPage::buildFilters(QVBoxLayout* column) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* bar = new QWidget;
    auto* wrap = new TlWrapLayout(bar, 8, 8);
    wrap->setContentsMargins(0, 0, 0, 0);
    m_scope = new DeskSegmented({int(TimeEntriesScope::mine), int(TimeEntriesScope::all)}, int(m_query->scope),
                                [this](const QVariant& v) {
                                    // The catalogue is looked up inside the callback, so the text
                                    // follows the language in use when the control asks for it.
                                    const AppLocalizations& t = tlCatalogue(this);
                                    return v.toInt() == int(TimeEntriesScope::all) ? t.deskTeScopeAll() : t.deskTeScopeMine();
                                });
    connect(m_scope, &DeskSegmented::changed, this, [this](const QVariant& v) {
        // The true saves the scope as a preference. Of the controls made in this method, this is
        // the only one that does so directly; the grouping is saved from the menu made in
        // updateFilters().
        change([&](TimeEntriesQueryFields& f) { f.scope = TimeEntriesScope(v.toInt()); }, true);
    });
    wrap->addWidget(m_scope);
    m_search = new DeskSearchField(l10n.deskTeSearch(), m_query->search, 220);
    connect(m_search, &DeskSearchField::changed, this,
            [this](const QString& text) { change([&](TimeEntriesQueryFields& f) { f.search = text; }); });
    wrap->addWidget(m_search);
    // Starts with no label and no entries. updateFilters() sets both, as they depend on the chosen
    // dates.
    m_dates = new DeskMenuChip(QString(), kEntriesCalendar, false, {});
    wrap->addWidget(m_dates);
    m_projects = new DeskMultiFilter(l10n.deskProjects(), {}, {});
    m_people = new DeskMultiFilter(l10n.deskTePeople(), {}, {});
    m_clients = new DeskMultiFilter(l10n.deskTeClients(), {}, {});
    m_statuses = new DeskMultiFilter(l10n.deskColStatus(), {}, {});
    m_priorities = new DeskMultiFilter(l10n.priority(), {}, {});
    m_billable = new DeskMultiFilter(l10n.billable(), {}, {});
    // Connects a filter to one set of the query through a pointer to member, so six filters share
    // one handler. The field is captured by value because this helper's parameters are gone by the
    // time a filter changes.
    const auto setFilter = [this](DeskMultiFilter* filter, TextSet TimeEntriesQueryFields::*field) {
        connect(filter, &DeskMultiFilter::changed, this, [this, field](const QSet<QString>& ids) {
            // A QSet has no fixed order, so the ids are sorted before they are stored. The same
            // choice then gives the same query, whatever the order of the clicks.
            change([&](TimeEntriesQueryFields& f) { f.*field = sortedTextSet(ids); });
        });
    };
    setFilter(m_projects, &TimeEntriesQueryFields::projectIds);
    setFilter(m_people, &TimeEntriesQueryFields::personIds);
    setFilter(m_clients, &TimeEntriesQueryFields::clientIds);
    setFilter(m_statuses, &TimeEntriesQueryFields::statusNames);
    setFilter(m_priorities, &TimeEntriesQueryFields::priorityIds);
    setFilter(m_billable, &TimeEntriesQueryFields::billable);
    for (QWidget* filter : {static_cast<QWidget*>(m_projects), static_cast<QWidget*>(m_people),
                            static_cast<QWidget*>(m_clients), static_cast<QWidget*>(m_statuses),
                            static_cast<QWidget*>(m_priorities), static_cast<QWidget*>(m_billable)})
        wrap->addWidget(filter);
    m_group = new DeskMenuChip(QString(), TlIcon(), false, {});
    wrap->addWidget(m_group);
    m_view = new DeskSegmented({int(TimeEntriesView::flat), int(TimeEntriesView::task)}, int(m_query->view),
                               [this](const QVariant& v) {
                                   const AppLocalizations& t = tlCatalogue(this);
                                   return v.toInt() == int(TimeEntriesView::task) ? t.deskTeViewTask() : t.deskTeViewFlat();
                               });
    connect(m_view, &DeskSegmented::changed, this, [this](const QVariant& v) {
        // Unlike the scope, the view isn't saved, so it lasts only as long as the page.
        change([&](TimeEntriesQueryFields& f) { f.view = TimeEntriesView(v.toInt()); });
    });
    wrap->addWidget(m_view);
    column->addWidget(bar);
    column->addWidget(new TlDivider);
}

// The flat table, the grouped list or a state view in one place, and the pager.
void DeskTimeEntriesPage::buildBody(QVBoxLayout* column) {
    m_stack = new QStackedWidget;
    m_table = new TlDataTable<TimeEntryRow>;
    m_table->setRowKey([](const TimeEntryRow& row) { return row->id; });
    m_table->setSortEnabled(true);
    tlBindTexts(m_table, [this](const AppLocalizations& l10n) { m_table->setAccessibleName(l10n.deskTimeEntries()); });
    m_table->onOpen([this](const TimeEntryRow& row) {
        // Both ids become parts of a route, so a row opens its task only if each passes the check;
        // otherwise opening the row does nothing.
        if (Routes::isSafeId(row->projectId) && Routes::isSafeId(row->taskId))
            m_container.read(deskRouterProvider)->go(Routes::task(row->projectId, row->taskId));
    });
    connect(m_table, &TlDataTableBase::sortRequested, this, [this](const TlSort& sort) {
        // Translates column keys to the service's field names, for example "member" to
        // "user_name". The table's own rows aren't sorted here: the choice goes into the query.
        // showFlat() holds the reverse map, and a sortable column needs an entry in both.
        static const QHash<QString, QString> fields = {
            {"task", "task_name"},         {"member", "user_name"}, {"project", "project_name"},
            {"status", "status_name"},     {"priority", "priority_name"}, {"billable", "billable"},
            {"time", "time_spent"},        {"due", "due_date"},     {"logged", "created_at"}};
        // A column without a field, such as "description", leaves the query and the page number as
        // they are.
        if (!fields.contains(sort.key)) return;
        change([&](TimeEntriesQueryFields& f) {
            f.sortField = fields.value(sort.key);
            f.isAscending = sort.ascending;
        });
    });
    auto* grouped = new QScrollArea;
    grouped->setWidgetResizable(true);
    grouped->setFrameShape(QFrame::NoFrame);
    m_groupedHolder = grouped;
    auto* list = new QWidget;
    auto* groupColumn = new QVBoxLayout(list);
    groupColumn->setContentsMargins(0, 0, 0, 0);
    groupColumn->setSpacing(10);
    // Takes up the spare height, so that a few closed groups aren't stretched over the whole view.
    groupColumn->addStretch(1);
    grouped->setWidget(list);
    // The hooks are copied into each card and from there into each line, so they hold a guarded
    // pointer and do nothing once the page is gone.
    QPointer<DeskTimeEntriesPage> self(this);
    GroupedHooks hooks{
        .canEdit = [self](const TimeEntryRow& e) { return self && self->canEdit(e); },
        .open =
            [self](const TimeEntryRow& e) {
                if (self && Routes::isSafeId(e->projectId) && Routes::isSafeId(e->taskId))
                    self->m_container.read(deskRouterProvider)->go(Routes::task(e->projectId, e->taskId));
            },
        .edit = [self](const TimeEntryRow& e) { if (self) self->editEntry(e); },
        .remove = [self](const TimeEntryRow& e, bool onlyEntry) { if (self) self->deleteEntry(e, onlyEntry); },
        .toggle =
            [self](const QString& key) {
                if (!self) return;
                // remove() returns false when the key wasn't in the set, which means the group was
                // closed. So one press inserts the key and the next takes it out.
                if (!self->m_expanded.remove(key)) self->m_expanded.insert(key);
                // The query stays the same, so this pass works with the groups that are already
                // watched and only the open state differs.
                self->m_watcher->rebuild();
            },
    };
    // The grouping's number is put before the group's key, so key "a" under grouping 1 becomes
    // "1:a". With the key alone, a card built with a member's avatar could be kept for a client or
    // project group, which needs a dot.
    m_groups = new TlKeyedList<TimeEntryGroup, QWidget>(
        groupColumn, [this](const TimeEntryGroup& g) { return QStringLiteral("%1:%2").arg(int(m_query->groupBy)).arg(g->key); },
        [this, hooks](const TimeEntryGroup&) { return new GroupCard(m_query->groupBy, hooks); },
        [this](QWidget* card, const TimeEntryGroup& g) {
            // The cast holds because the callback above creates nothing but GroupCard. The list is
            // typed by QWidget since GroupCard is local to this source file.
            static_cast<GroupCard*>(card)->setGroup(tlCatalogue(this), g, m_expanded.contains(g->key), m_groupsOnlyOne);
        });
    m_state = new TlStatePart;
    m_stack->addWidget(m_table);
    m_stack->addWidget(m_groupedHolder);
    m_stack->addWidget(m_state);
    column->addWidget(m_stack, 1);
    // The page, size and total given here are only starting values. The pager gets the real ones
    // in rebuild() once a list has arrived.
    m_pager = new DeskPager(1, 20, 0, {10, 20, 50});
    connect(m_pager, &DeskPager::pageRequested, this, [this](int page) {
        // Sets the page directly, because change() would put it back to 1.
        m_query = m_query.copyWith([&](TimeEntriesQueryFields& f) { f.page = page; });
        m_watcher->rebuild();
    });
    connect(m_pager, &DeskPager::pageSizeRequested, this, [this](int size) {
        m_query = m_query.copyWith([&](TimeEntriesQueryFields& f) {
            f.size = size;
            // The same page number covers other rows at another size: page 4 starts at row 31 with
            // 10 rows a page, but at row 151 with 50. So a new size starts from the first page.
            f.page = 1;
        });
        m_watcher->rebuild();
    });
    column->addWidget(m_pager);
}

// One pass over the whole page: preferences first, then the tiles, the filters and the list. It
// runs again when a watched value changes and when a control asks for it, so everything here has
// to bear being repeated.
void DeskTimeEntriesPage::rebuild() {
    const AsyncValue<TimeEntriesContext> context = m_watcher->watch(timeEntriesContextProvider);
    if (!m_ready) {
        // Keeps the placeholder until the preferences are in. An error also lets the page go on,
        // with the query's own defaults, so a failed preference request doesn't block the entries.
        if (!context.hasValue() && !context.hasError()) return;
        // The saved values are applied once. Without this flag, each later pass would put the
        // person's new grouping or scope back to the saved one.
        m_ready = true;
        if (const TimeEntriesContext* saved = context.valueOrNull()) {
            m_query = m_query.copyWith([&](TimeEntriesQueryFields& f) {
                f.groupBy = saved->groupBy;
                // A saved wider scope counts only while the person still has the right to it;
                // otherwise the page starts with their own entries.
                f.scope = saved->hasExpandedScope ? saved->scope : TimeEntriesScope::mine;
            });
        }
    }
    const TimeEntriesContext* ctx = context.valueOrNull();
    // Read again on each pass, unlike the preferences above. No context, as after an error, counts
    // as not having the wider scope, which hides the scope switch and the people filter.
    m_expandedScope = ctx && ctx->hasExpandedScope;
    // Has to come after the query has its saved values, since buildFilters() reads the scope from
    // it, and before the code below, which uses the widgets.
    if (!m_content) buildPage();

    // Tiles.
    const AsyncValue<TimeEntriesSummary> summary = m_watcher->watch(timeEntriesSummaryProvider(m_query));
    const TimeEntriesSummary* s = summary.valueOrNull();
    // Same order as the labels in buildTiles(). The service gives totals and billable parts, and
    // the non-billable ones are worked out here.
    const int values[] = {s ? s->today : 0,
                          s ? s->todayBillable : 0,
                          s ? timeEntriesNonBillable(s->today, s->todayBillable) : 0,
                          s ? s->week : 0,
                          s ? s->weekBillable : 0,
                          s ? timeEntriesNonBillable(s->week, s->weekBillable) : 0};
    // While the summary is loading or has failed the tiles show a dash, which can't be mistaken
    // for a day without logged time.
    for (int i = 0; i < 6; ++i) m_tileValues[i]->setText(s ? durationText(values[i]) : QStringLiteral("—"));

    // Comes before the list's own states, so the filters stay current and usable while the entries
    // load or after they failed.
    updateFilters();

    // Until the shown form has data: its placeholder, or its error with a retry.
    const auto showState = [this](const auto& value, std::function<void()> retry) {
        // Without a list there is no total to page through.
        m_pager->hide();
        // An error wins over the placeholder. The retry is handed on to the state view, which
        // keeps it for its button.
        if (value.hasError()) m_state->showError(value.error(), std::move(retry));
        else m_state->showLoading(8);
        m_stack->setCurrentWidget(m_state);
    };
    // Only the provider of the shown form is watched in a pass, so a flat view doesn't ask for
    // groups, nor a grouped view for rows.
    if (m_query->groupBy == TimeEntriesGroup::none) {
        const AsyncValue<TimeEntriesPage> flat = m_watcher->watch(timeEntriesFlatProvider(m_query));
        if (const TimeEntriesPage* page = flat.valueOrNull()) {
            showFlat(*page);
            // The page and size come from the query and the total from the answer, so the pager
            // shows what was asked for together with what exists.
            m_pager->setValues(m_query->page, m_query->size, page->total);
            m_pager->show();
            return;
        }
        // Invalidates just the list for the query in use when the button is pressed. The summary
        // and the filters' lookups are left alone.
        showState(flat, [this] { m_container.invalidate(*timeEntriesFlatProvider(m_query)); });
    } else {
        const AsyncValue<TimeEntriesGroups> grouped = m_watcher->watch(timeEntriesGroupedProvider(m_query));
        if (const TimeEntriesGroups* groups = grouped.valueOrNull()) {
            showGrouped(*groups);
            m_pager->setValues(m_query->page, m_query->size, groups->total);
            m_pager->show();
            return;
        }
        showState(grouped, [this] { m_container.invalidate(*timeEntriesGroupedProvider(m_query)); });
    }
}

// Brings the controls in line with m_query, which is the one source of what is chosen. The lookup
// lists are watched here, so a list that arrives late fills its filter on the next pass and is
// simply empty until then.
void DeskTimeEntriesPage::updateFilters() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const bool ungrouped = m_query->groupBy == TimeEntriesGroup::none;
    m_scope->setVisible(m_expandedScope);
    m_scope->setSelected(int(m_query->scope));

    m_dates->setLabel(dateLabel(l10n, m_query->dates));
    QList<DeskChoice> presets;
    for (TimeEntriesDates dates : {TimeEntriesDates::today, TimeEntriesDates::yesterday, TimeEntriesDates::thisWeek,
                                   TimeEntriesDates::lastWeek, TimeEntriesDates::noLoggedTime, TimeEntriesDates::custom}) {
        // A preset goes straight into the query. The custom choice first opens the picker, so the
        // query stays as it was if the person cancels.
        presets.append({.label = dateLabel(l10n, dates), .selected = m_query->dates == dates, .onTap = [this, dates] {
                            if (dates == TimeEntriesDates::custom) pickCustomRange();
                            else change([&](TimeEntriesQueryFields& f) { f.dates = dates; });
                        }});
    }
    m_dates->setChildren(presets);

    QList<DeskFilterOption> projects;
    const AsyncValue<QList<TeamProjectLookup>> projectList = m_watcher->watch(calendarProjectsProvider);
    if (const auto* list = projectList.valueOrNull())
        for (const TeamProjectLookup& p : *list) projects.append({std::nullopt, p->id, p->name});
    m_projects->setOptions(projects);
    // Given after the options, so that the selection refers to the list just set.
    m_projects->setSelected(qSetOf(m_query->projectIds));

    QList<DeskFilterOption> people;
    // The list of people is asked for only with the wider scope; without it the filter is hidden
    // and the request would be wasted.
    if (m_expandedScope) {
        const AsyncValue<QList<NamedItem>> peopleList = m_watcher->watch(timeEntriesPeopleProvider);
        if (const auto* list = peopleList.valueOrNull())
            for (const NamedItem& p : *list) people.append({std::nullopt, p->id, p->name});
    }
    m_people->setOptions(people);
    m_people->setSelected(qSetOf(m_query->personIds));
    m_people->setVisible(m_expandedScope);

    QList<DeskFilterOption> clients;
    const AsyncValue<QList<NamedItem>> clientList = m_watcher->watch(timeEntriesClientsProvider);
    if (const auto* list = clientList.valueOrNull())
        for (const NamedItem& c : *list) clients.append({std::nullopt, c->id, c->name});
    m_clients->setOptions(clients);
    m_clients->setSelected(qSetOf(m_query->clientIds));
    // Hidden while the client list is loading, failed or empty, since a filter with no choices is
    // of no use.
    m_clients->setVisible(!clients.isEmpty());

    QList<DeskFilterOption> statuses;
    QList<DeskFilterOption> priorities;
    // Status, priority, billable and the view switch belong to the flat list. While grouped, their
    // lookups aren't watched and the controls are hidden below, but what was chosen stays in the
    // query and shows again when the grouping is removed.
    if (ungrouped) {
        const AsyncValue<QList<QString>> names = m_watcher->watch(timeEntriesStatusNamesProvider);
        if (const auto* list = names.valueOrNull())
            for (const QString& name : *list) statuses.append({std::nullopt, name, name});
        const AsyncValue<QList<PriorityOption>> options = m_watcher->watch(taskPrioritiesProvider);
        if (const auto* list = options.valueOrNull())
            for (const PriorityOption& p : *list)
                priorities.append({p->colorCode ? std::optional<QColor>(colorFromHex(*p->colorCode)) : std::nullopt, p->id, p->name});
    }
    m_statuses->setOptions(statuses);
    m_statuses->setSelected(qSetOf(m_query->statusNames));
    m_priorities->setOptions(priorities);
    m_priorities->setSelected(qSetOf(m_query->priorityIds));
    // Two fixed choices whose ids are the texts "true" and "false", the form in which they are
    // stored in the query.
    m_billable->setOptions({{std::nullopt, QStringLiteral("true"), l10n.billable()},
                            {std::nullopt, QStringLiteral("false"), l10n.nonBillable()}});
    m_billable->setSelected(qSetOf(m_query->billable));
    for (QWidget* w : {static_cast<QWidget*>(m_statuses), static_cast<QWidget*>(m_priorities),
                       static_cast<QWidget*>(m_billable), static_cast<QWidget*>(m_view)})
        w->setVisible(ungrouped);
    m_view->setSelected(int(m_query->view));

    m_group->setLabel(l10n.deskTeGroupBy() + QStringLiteral(": ") + groupName(l10n, m_query->groupBy));
    QList<DeskChoice> groups;
    for (TimeEntriesGroup group :
         {TimeEntriesGroup::none, TimeEntriesGroup::member, TimeEntriesGroup::client, TimeEntriesGroup::project}) {
        groups.append({.label = groupName(l10n, group), .selected = m_query->groupBy == group, .onTap = [this, group] {
                           // Saved as a preference, so the next visit opens with this grouping.
                           change([&](TimeEntriesQueryFields& f) { f.groupBy = group; }, true);
                       }});
    }
    m_group->setChildren(groups);
}

// Makes the cell with the edit and delete buttons for one row of the table. Without the right to
// change the entry it returns the bare holder, so the caller gets a widget either way.
QWidget* DeskTimeEntriesPage::actionsFor(const TimeEntryRow& entry, bool onlyEntry) {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    if (!canEdit(entry)) return holder;
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* edit = new TlIconButton(kEdit, l10n.deskTeEdit(), 30);
    auto* remove = new TlIconButton(kDelete, l10n.deskTeDelete(), 30);
    remove->setIconColorRole(&TlColors::redText);
    row->addWidget(edit);
    row->addWidget(remove);
    QPointer<DeskTimeEntriesPage> self(this);
    // The entry is captured by value, as the row it came from may be replaced before the press.
    // The holder is the context, so the connection ends with the cell.
    connect(edit, &QAbstractButton::clicked, holder, [self, entry] {
        if (self) self->editEntry(entry);
    });
    connect(remove, &QAbstractButton::clicked, holder, [self, entry, onlyEntry] {
        if (self) self->deleteEntry(entry, onlyEntry);
    });
    return holder;
}

// Sets up the columns anew on each pass, because labels, language, view and the only-row flag are
// built into them, then hands over the rows or shows the empty state.
void DeskTimeEntriesPage::showFlat(const TimeEntriesPage& page) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    // In the task view a row can stand for several members. So the member column shows avatars and
    // can't be sorted, and the columns for the moment logged and for the actions are left out.
    const bool taskView = m_query->view == TimeEntriesView::task;
    // True when deleting the row would empty the shown page, whatever the total over all pages is.
    const bool only = page.rows.size() == 1;
    // The task (the row's key), the states and the days are read whole: where the table is narrower than its
    // columns they give up the room their cells leave before the member, the project and the description are cut.
    QList<TlColumn<TimeEntryRow>> columns;
    columns.append({.key = "task", .label = l10n.deskColTask(), .text = [](const TimeEntryRow& r) { return r->taskName; },
                    .width = 280, .sortable = true, .resizable = true, .fit = TlColumnFit::keep, .snug = true});
    // The time logged stands beside the task it was logged on: the row's figure is never the part scrolled away.
    columns.append({.key = "time", .label = l10n.timeLogged(),
                    .text = [](const TimeEntryRow& r) { return durationText(r->seconds); },
                    .width = tlColumnWidthWithHeader(120, l10n.timeLogged(), true), .numeric = true,
                    .sortable = true, .resizable = true});
    columns.append({.key = "member", .label = l10n.deskColMember(),
                    .cell = [taskView](const TimeEntryRow& r, QWidget*) -> QWidget* {
                        auto* cell = new QWidget;
                        auto* row = new QHBoxLayout(cell);
                        row->setContentsMargins(0, 0, 0, 0);
                        row->setSpacing(6);
                        if (taskView) {
                            // At most three avatars: a task with five members shows the first
                            // three, one with two shows both.
                            for (int i = 0; i < std::min<int>(3, int(r->members.size())); ++i) {
                                auto* avatar = new TlAvatar(r->members[i]->name, 22);
                                if (r->members[i]->avatarUrl) avatar->setImageUrl(*r->members[i]->avatarUrl);
                                row->addWidget(avatar);
                            }
                        } else if (r->userName) {
                            auto* avatar = new TlAvatar(*r->userName, 22);
                            if (r->avatarUrl) avatar->setImageUrl(*r->avatarUrl);
                            row->addWidget(avatar);
                            row->addWidget(entriesLabel(*r->userName, tlTextRoles().body), 1);
                        }
                        // Fills the cell where no name label takes the spare width, so the avatars
                        // stay at the left.
                        if (taskView || !r->userName) row->addStretch(1);
                        return cell;
                    },
                    .width = 170, .sortable = !taskView, .resizable = true, .fit = TlColumnFit::narrow});
    columns.append({.key = "project", .label = l10n.project(),
                    .cell = [](const TimeEntryRow& r, QWidget*) -> QWidget* {
                        auto* cell = new QWidget;
                        auto* row = new QHBoxLayout(cell);
                        row->setContentsMargins(0, 0, 0, 0);
                        row->setSpacing(6);
                        row->addWidget(new Dot(colorFromHex(r->projectColor.value_or(QString())), 9, 4.5), 0, Qt::AlignVCenter);
                        row->addWidget(entriesLabel(r->projectName, tlTextRoles().body), 1);
                        return cell;
                    },
                    .width = 170, .sortable = true, .resizable = true, .fit = TlColumnFit::narrow});
    // The kit's pills: the status in its colour, the priority in its tone with the catalogue's name.
    columns.append({.key = "status", .label = l10n.status(),
                    .cell = [](const TimeEntryRow& r, QWidget* reuse) -> QWidget* {
                        // The cell handed in for reuse goes to the pill helper in both branches,
                        // so a row without a status shows "--" through the same kind of cell.
                        if (!r->statusName) return tlPillCell(reuse, QStringLiteral("--"));
                        return tlPillCell(reuse, *r->statusName, TlTone::gray,
                                          r->statusColor ? std::optional(colorFromHex(*r->statusColor)) : std::nullopt);
                    },
                    .width = 130, .sortable = true, .resizable = true, .snug = true});
    columns.append({.key = "priority", .label = l10n.priority(),
                    .cell = [this](const TimeEntryRow& r, QWidget* reuse) -> QWidget* {
                        if (!r->priorityName) return tlPillCell(reuse, QStringLiteral("--"));
                        // The name from the service picks both the catalogue's text and the tone.
                        // The catalogue is read when the cell is made.
                        return tlPillCell(reuse, priorityLabel(tlCatalogue(this), *r->priorityName),
                                          priorityToneOfName(*r->priorityName));
                    },
                    .width = 110, .sortable = true, .resizable = true, .snug = true});
    columns.append({.key = "billable", .label = l10n.billable(),
                    .cell = [yes = l10n.billable(), no = l10n.nonBillable()](const TimeEntryRow& r, QWidget*) -> QWidget* {
                        return entriesLabel(r->billable ? yes : no, tlTextRoles().bodyEmphasis,
                                      r->billable ? &TlColors::greenText : &TlColors::text2);
                    },
                    // A state column: at least as wide as its longer state and the cell's insets ("Nicht
                    // abrechenbar" was cut at 130).
                    .width = std::max(130.0, std::ceil(std::max(tlTextWidth(tlTextRoles().bodyEmphasis, l10n.billable()),
                                                                tlTextWidth(tlTextRoles().bodyEmphasis, l10n.nonBillable()))) +
                                                 2 * 10 + 2),
                    .sortable = true, .resizable = true, .snug = true});
    columns.append({.key = "description", .label = l10n.deskColDescription(),
                    .text = [](const TimeEntryRow& r) { return r->description.value_or(QString()); }, .width = 200,
                    .resizable = true});
    columns.append({.key = "due", .label = l10n.fieldDueDate(),
                    .text = [locale](const TimeEntryRow& r) { return dayText(r->dueDate, locale); },
                    .width = tlColumnWidthWithHeader(110, l10n.fieldDueDate(), true),
                    .sortable = true, .resizable = true, .fit = TlColumnFit::keep, .snug = true});
    // These two columns describe a single entry: the moment it was logged and the buttons to
    // change or delete it.
    if (!taskView) {
        columns.append({.key = "logged", .label = l10n.deskTeColLoggedOn(),
                        .text = [locale](const TimeEntryRow& r) { return dayText(r->createdAt, locale); },
                        .width = tlColumnWidthWithHeader(120, l10n.deskTeColLoggedOn(), true),
                        .sortable = true, .resizable = true, .fit = TlColumnFit::keep, .snug = true});
        QPointer<DeskTimeEntriesPage> self(this);
        columns.append({.key = "actions", .label = QString(),
                        .cell = [self, only](const TimeEntryRow& r, QWidget*) -> QWidget* {
                            // The table keeps this callback between passes, so it checks that the
                            // page still exists and otherwise gives an empty cell.
                            return self ? self->actionsFor(r, only) : new QWidget;
                        },
                        .width = 96, .minWidth = 96});
    }
    m_table->setColumns(columns);
    std::optional<TlSort> sort;
    if (m_query->sortField) {
        // The reverse of the map in buildBody(), so the header marks the column the query is
        // sorted by: "user_name" marks "member". A field without a column leaves no mark.
        static const QHash<QString, QString> keys = {
            {"task_name", "task"},         {"user_name", "member"}, {"project_name", "project"},
            {"status_name", "status"},     {"priority_name", "priority"}, {"billable", "billable"},
            {"time_spent", "time"},        {"due_date", "due"},     {"created_at", "logged"}};
        if (keys.contains(*m_query->sortField)) sort = TlSort{keys.value(*m_query->sortField), m_query->isAscending};
    }
    // Also called with no sort, which clears the mark of an earlier query.
    m_table->setSort(sort);
    // An empty list is a state of its own, apart from loading and failure. The pager still shows
    // afterwards, since rebuild() sets it after this method returns.
    if (page.rows.isEmpty()) {
        m_state->showEmpty(l10n.deskTeEmptyTitle(), {.message = l10n.deskTeEmptyBody(), .icon = kTimer, .compact = true});
        m_stack->setCurrentWidget(m_state);
        return;
    }
    m_state->clear();
    // The rows are in place before the table comes to the front, so the view doesn't switch to
    // older content first.
    m_table->setRows(page.rows);
    m_stack->setCurrentWidget(m_table);
}

// The groups are kept by their key (and the grouping, which decides their make-up): a reload or a toggle
// hands the kept cards their values, so the view keeps its scroll position and a toggle its focus.
void DeskTimeEntriesPage::showGrouped(const TimeEntriesGroups& groups) {
    const AppLocalizations& l10n = tlCatalogue(this);
    if (groups.groups.isEmpty()) {
        // Drops the cards of the previous answer, so they don't linger behind the empty state.
        m_groups->setValues({});
        m_state->showEmpty(l10n.deskTeEmptyTitle(), {.message = l10n.deskTeEmptyBody(), .icon = kTimer, .compact = true});
        m_stack->setCurrentWidget(m_state);
        return;
    }
    m_state->clear();
    // Both conditions are needed: two groups with one entry each still leave something on the page
    // after a delete, and so does one group with two entries. Entries of closed groups count too.
    m_groupsOnlyOne = groups.groups.size() == 1 && groups.groups.first()->entries.size() == 1;
    // Calls back into the cards, which read m_groupsOnlyOne, so the flag above has to be set
    // first.
    m_groups->setValues(groups.groups);
    m_stack->setCurrentWidget(m_groupedHolder);
}

// Asks for confirmation, deletes the entry through the service, steps back a page if the shown one
// has become empty, reloads and reports the result. A cancelled question or request ends without a
// message; another failure is shown and leaves the list as it is.
void DeskTimeEntriesPage::deleteEntry(const TimeEntryRow& entry, bool onlyEntry) {
    const AppLocalizations& l10n = tlCatalogue(this);
    QPointer<DeskTimeEntriesPage> self(this);
    const auto api = m_container.read(timeEntriesApiProvider);
    // A coroutine lambda without captures, on purpose: captures live in the lambda object, which
    // is gone once this method returns, while the coroutine is still waiting. Parameters are
    // copied into the coroutine's own frame and stay valid.
    auto work = [](QPointer<DeskTimeEntriesPage> self, std::shared_ptr<TimeEntriesApi> api, TimeEntryRow entry,
                   bool onlyEntry, QString confirmLabel, QString title, QString done) -> QCoro::Task<> {
        TlConfirmOptions options{.message = entry->taskName, .destructive = true};
        QWidget* asking = self.data();
        const bool confirmed = co_await showTlConfirm(asking, confirmLabel, title, std::move(options));
        // The page can be closed while the question is open, so the pointer is checked again after
        // each wait before it is used.
        if (!confirmed || !self) co_return;
        try {
            // The service object is held by a shared pointer of the coroutine's own, so the
            // request can finish even if the page goes away meanwhile.
            co_await api->deleteEntry(entry->id, entry->taskId);
        } catch (const CancelledException&) {
            co_return;
        } catch (...) {
            if (self) TlMessenger::of(self).error(std::current_exception());
            co_return;
        }
        if (!self) co_return;
        const int page = timeEntriesPageAfterDelete(self->m_query->page, onlyEntry);
        // The page number moves before the reload, so the reload is for a page that still has
        // entries. From page 3 with its only entry deleted, the query goes to page 2; on page 1
        // nothing changes and no extra pass runs.
        if (page != self->m_query->page) {
            self->m_query = self->m_query.copyWith([&](TimeEntriesQueryFields& f) { f.page = page; });
            self->m_watcher->rebuild();
        }
        self->reload();
        TlMessenger::of(self).success(done);
    };
    // The texts are passed as finished strings, so the coroutine doesn't need the catalogue after
    // a wait.
    launch("time", work(self, api, entry, onlyEntry, l10n.delete_(), l10n.deskTeDeleteConfirm(), l10n.deskTeDeleted()));
}

// The dialog gets a callback that reloads the list. It holds a guarded pointer, since the dialog
// may outlive the page.
void DeskTimeEntriesPage::editEntry(const TimeEntryRow& entry) {
    tlOpenDeskDialog(this, new TimeEntryDialog(m_container, entry, [page = QPointer(this)] {
                         if (page) page->reload();
                     }));
}

// Exports by the page's query; the flag, handed on to the service, tells the shown entries from
// all of them.
void DeskTimeEntriesPage::exportCsv(bool everything) {
    const auto api = m_container.read(timeEntriesApiProvider);
    // A copy taken at the press, so changing a filter while the export runs doesn't change what it
    // contains.
    const TimeEntriesQuery query = m_query;
    launch("time", deskExport(
                       this, [api, query, everything]() -> QCoro::Task<QByteArray> {
                           const CsvExport file = co_await api->exportCsv(query, everything);
                           co_return file.bytes;
                       },
                       QStringLiteral("time-entries"), DeskExportFlags{.csv = true, .emptyIsFile = true}));
}

// Opens a date range picker in a dialog. The result travels through the route: accepting closes it
// with two ISO dates, cancelling closes it with nothing, and the closed handler alone changes the
// query.
void DeskTimeEntriesPage::pickCustomRange() {
    const AppLocalizations& l10n = tlCatalogue(this);
    std::optional<QDate> start;
    std::optional<QDate> end;
    // A query without a custom range leaves both ends unset. An earlier range that is still in the
    // query is offered as the starting choice.
    if (m_query->from) start = QDate::fromString(*m_query->from, Qt::ISODate);
    if (m_query->to) end = QDate::fromString(*m_query->to, Qt::ISODate);
    auto* picker = new TlDateRangePicker(QDate(2000, 1, 1), QDate(2100, 1, 1), start, end);
    auto* dialog = new TlDialog(l10n.deskTeCustom(), {.content = picker});
    TlOverlayRoute* route = tlOpenDeskDialog(this, dialog);
    // The route is the context of these connections, so they can't fire into a route that no
    // longer exists.
    connect(picker, &TlDateRangePicker::accepted, route, [route](const QDate& from, const QDate& to) {
        route->close(QStringList{from.toString(Qt::ISODate), to.toString(Qt::ISODate)});
    });
    connect(picker, &TlDateRangePicker::cancelled, route, [route] { route->close(); });
    connect(route, &TlOverlayRoute::closed, this, [this](const QVariant& result) {
        const QStringList days = result.toStringList();
        // Closing without a result gives an empty list here, so cancelling leaves the dates filter
        // untouched.
        if (days.size() != 2) return;
        // The kind of dates and both ends change in one edit, so no pass runs with a custom choice
        // that has only half of its range.
        change([&](TimeEntriesQueryFields& f) {
            f.dates = TimeEntriesDates::custom;
            f.from = days.at(0);
            f.to = days.at(1);
        });
    });
    // Comes after the dialog is open, so the keyboard goes straight to the picker.
    picker->setFocus(Qt::OtherFocusReason);
}

}  // namespace tallowen

#include "moc_desk_time_entries_page.cpp"
