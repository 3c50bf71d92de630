/*
 * Shows the to-dos of one period and sends the member's changes to that period's notifier. A
 * StateWatcher calls rebuild, which reads the period's async value and picks a list, an empty
 * state, an error or a skeleton; setContent puts the choice into the panel. For a list, showRows
 * turns the to-dos into keyed parts, so existing row widgets are updated rather than replaced. The
 * period and the open month are held by the page, and changing either one asks the watcher for a
 * rebuild. Ticks, renames and deletions start in a row or its menu and go through run, while add
 * handles its own outcome to manage the field.
 */
#include "desktop/pages/todo/desk_todo_page.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/calendar.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_glyph.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_run_write.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_tab_order.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/widgets/task_cells.h"
#include "features/todo/application/todo_controllers.h"
#include "features/todo/application/todo_grouping.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {

constexpr TlIcon kCircleOutline{0xe836};
constexpr int kRolloverMs = 60 * 1000;

// Gives the page's labels a common line height of 1.3; the colour is passed as a role rather than
// a fixed colour.
TlLabel* todoText(const QString& text, const TlTextStyle& style, TlColorRole role) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style.withHeight(1.3), role);
    return label;
}

// "Created 3 Dec 2026 · Finished 5 Dec 2026", or empty without dates.
QString todoDates(const AppLocalizations& l10n, const Todo& todo, const QLocale& locale) {
    QStringList parts;
    const auto day = [&](const QDateTime& at) { return formatSkeleton(at.toLocalTime(), "yMMMd", locale); };
    if (todo->createdAt) parts << l10n.deskTodoCreated(day(*todo->createdAt));
    if (todo->done) {
        // The last update stands in for the finishing time, and the creation time for a missing
        // update. A done to-do created on 3 December without an update therefore shows 3 December
        // for both; with neither date the finished part is left out.
        const std::optional<QDateTime>& finished = todo->updatedAt ? todo->updatedAt : todo->createdAt;
        if (finished) parts << l10n.deskTodoFinished(day(*finished));
    }
    return parts.join(QStringLiteral(" · "));
}

// One to-do: the tick, the name, the dates and the actions button; a right click opens the actions too. The
// row stays while its to-do is listed and is handed the to-do's new values (setTodo).
class TodoRow : public QWidget {
public:
    // The row does not change a to-do itself. It passes its current m_todo to the callbacks at the
    // moment of the click, so the same connections stay right after setTodo has brought new
    // values.
    TodoRow(std::function<void(const Todo&)> tick, std::function<void(const Todo&, QWidget*, std::optional<QPoint>)> actions)
        : m_tick(std::move(tick)), m_actions(std::move(actions)) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 8, 8);
        row->setSpacing(10);
        m_box = new TlIconButton(kCircleOutline, QString(), 32);
        m_box->setIconSize(22);
        connect(m_box, &TlIconButton::clicked, this, [this] { m_tick(m_todo); });
        row->addWidget(m_box, 0, Qt::AlignTop);

        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->setContentsMargins(0, 5, 0, 0);
        m_name = todoText(QString(), tlTextRoles().heading, &TlColors::text);
        m_name->setWrapping(true, 2);
        // The Ignored policy keeps a long name from demanding its full width; the label takes what
        // the row has left and wraps to at most two lines.
        m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(m_name);
        m_dates = todoText(QString(), tlTextRoles().caption, &TlColors::text3);
        texts->addWidget(m_dates);
        row->addLayout(texts, 1);

        m_more = new TlIconButton(TlIcons::moreHoriz, QString(), 32);
        m_more->setIconColorRole(&TlColors::text3);
        // No position means the button was used; the right click passes one. openActions relies on
        // this difference to decide what happens to a menu that is already open.
        connect(m_more, &TlIconButton::clicked, this, [this] { m_actions(m_todo, m_more, std::nullopt); });
        row->addWidget(m_more, 0, Qt::AlignTop);
    }

    // Sets everything that depends on the to-do or the language, in both directions, because the
    // same widget may go from open to done and back.
    void setTodo(const Todo& todo, const AppLocalizations& l10n, const QLocale& locale) {
        m_todo = todo;
        setObjectName(QStringLiteral("todo:") + todo->id);
        m_box->setIcon(todo->done ? TlIcons::checkCircle : kCircleOutline);
        // The name tells what a press will do, not the present state: a done to-do offers to be
        // marked open.
        m_box->setAccessibleName(todo->done ? l10n.deskTodoMarkOpen() : l10n.deskTodoMarkDone());
        m_box->setToolTip(m_box->accessibleName());
        m_box->setIconColorRole(todo->done ? &TlColors::primary : &TlColors::text3);
        m_box->setAccessibleDescription(todo->name);
        m_name->setFixedStyle((todo->done ? tlTextRoles().lead.withHeight(1.3) : tlTextRoles().heading),
                              todo->done ? &TlColors::text3 : &TlColors::text);
        // The strike-out is applied to the font the label has once its style is chosen, so this
        // step stays after setFixedStyle. It is written for open to-dos too, which removes the
        // line when one is reopened.
        QFont font = m_name->font();
        font.setStrikeOut(todo->done);
        m_name->setFont(font);
        m_name->setText(todo->name);
        const QString dates = todoDates(l10n, todo, locale);
        m_dates->setText(dates);
        // Without any date the label is hidden, so it takes no height under the name.
        m_dates->setVisible(!dates.isEmpty());
        m_more->setAccessibleName(l10n.deskTodoActions());
        m_more->setToolTip(l10n.deskTodoActions());
        m_more->setAccessibleDescription(todo->name);
    }

protected:
    // The menu opens at the pointer, but the actions button is still passed as its anchor.
    void contextMenuEvent(QContextMenuEvent* event) override { m_actions(m_todo, m_more, event->globalPos()); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(QRectF(12, height() - 1, width() - 24, 1), TlContext::tl(this).divider);
    }

private:
    std::function<void(const Todo&)> m_tick;
    std::function<void(const Todo&, QWidget*, std::optional<QPoint>)> m_actions;
    Todo m_todo;
    TlIconButton* m_box = nullptr;
    TlLabel* m_name = nullptr;
    TlLabel* m_dates = nullptr;
    TlIconButton* m_more = nullptr;
};

// "Week 14: 30 Mar – 5 Apr" over a line.
class TodoWeekHeader : public QWidget {
public:
    // The Monday is fixed for the widget's life and is also part of its key in showRows, so
    // another week gets another header. The texts come separately through setTexts and can change
    // with the language.
    explicit TodoWeekHeader(QDate monday) : m_monday(monday) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 14, 12, 6);
        m_label = todoText(QString(), tlTextRoles().captionStrong, &TlColors::text3);
        column->addWidget(m_label);
    }
    void setTexts(const AppLocalizations& l10n, const QLocale& locale) {
        // Six days after the Monday is the Sunday that closes the week, even when it falls in the
        // next month.
        m_label->setText(l10n.deskTodoWeekRange(isoWeekNumber(m_monday), formatDateSkeleton(m_monday, "MMMd", locale),
                                                formatDateSkeleton(m_monday.addDays(6), "MMMd", locale)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(QRectF(12, height() - 1, width() - 24, 1), TlContext::tl(this).divider);
    }

private:
    QDate m_monday;
    TlLabel* m_label = nullptr;
};

// A month of the year view: a bar that opens or closes its weeks.
class TodoMonthHeader : public QWidget, public TlAccessibleControl {
public:
    // The month never changes after construction; setState supplies the count, the language and
    // whether it is open. The header does not flip its own state on a click but calls toggle and
    // waits to be told.
    TodoMonthHeader(QDate month, std::function<void()> toggle) : m_month(month), m_toggle(std::move(toggle)) {
        setObjectName(QStringLiteral("month:") + month.toString(Qt::ISODate));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(44);
        auto* row = new QHBoxLayout(this);
        // The left margin of 40 leaves room for the chevron, which paintEvent draws from 14 to 32.
        row->setContentsMargins(40, 6, 14, 6);
        m_title = todoText(QString(), tlTextRoles().heading, &TlColors::text);
        // The labels let the mouse through, so a click on the text reaches the bar like a click
        // beside it.
        m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(m_title);
        row->addStretch(1);
        m_count = todoText(QString(), tlTextRoles().captionEmphasis, &TlColors::text3);
        m_count->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(m_count);
        tlSetAccessibleRole(this, QAccessible::Button);
    }
    void setState(const AppLocalizations& l10n, int count, bool expanded, const QLocale& locale) {
        m_name = formatDateSkeleton(m_month, "yMMMM", locale);
        m_title->setText(m_name);
        m_count->setText(l10n.deskTodoCount(count));
        // The chevron is painted by this widget and not by a label, so a change of state needs its
        // own repaint.
        if (expanded != m_expanded) {
            m_expanded = expanded;
            update();
        }
    }
    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleNameText() const override { return m_name; }
    // Reports both expanded and collapsed, always as opposites, so assistive tools can announce
    // the bar as something that opens.
    void accessibleState(QAccessible::State& state) const override {
        state.expandable = true;
        state.expanded = m_expanded;
        state.collapsed = !m_expanded;
    }
    QStringList accessibleActions() const override { return {QAccessibleActionInterface::pressAction()}; }
    void doAccessibleAction(const QString& name) override {
        // The press action, the mouse and the keyboard all end in the same callback.
        if (name == QAccessibleActionInterface::pressAction()) m_toggle();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(rect());
        p.fillPath(tlRoundedPath(r.adjusted(4, 3, -4, -3), 8), c.surface2);
        (m_expanded ? TlIcons::expandMore : TlIcons::chevronRight).paint(p, QRectF(14, r.center().y() - 9, 18, 18), 18, c.text2);
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, tlRoundedPath(r.adjusted(4, 3, -4, -3), 8));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Acts on release and only inside the bar, so a press can be abandoned by dragging away
        // before letting go.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) m_toggle();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            m_toggle();
            return;
        }
        // Keys the bar does not use go on to the base class, which leaves them to the parent
        // widgets.
        QWidget::keyPressEvent(event);
    }

private:
    QDate m_month;
    QString m_name;
    bool m_expanded = false;
    std::function<void()> m_toggle;
    TlLabel* m_title = nullptr;
    TlLabel* m_count = nullptr;
};

// The rounded, bordered surface that holds the list.
class TodoPanel : public QWidget {
public:
    TodoPanel() {
        auto* column = new QVBoxLayout(this);
        // One pixel on each side keeps the content from covering the border painted below.
        column->setContentsMargins(1, 1, 1, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset centres the one-pixel pen within the edge pixels. In a panel 200
        // wide the path runs from 0.5 to 199.5 and the stroke covers 0 to 200, with nothing cut
        // off.
        const QPainterPath shape = tlRoundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14);
        p.fillPath(shape, c.surface);
        p.setPen(QPen(c.border, 1));
        p.drawPath(shape);
    }
};

}  // namespace

DeskTodoPage::DeskTodoPage(Container& container, QWidget* parent) : QWidget(parent), m_container(container) {
    const QDate today = localToday(*container.read(clockProvider));
    // The year view starts with the current month open. It is stored as the first of the month
    // because showRows compares it with the group's date as a whole.
    m_expanded = QDate(today.year(), today.month(), 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    m_title = todoText(QString(), tlTextRoles().headline, &TlColors::text);
    tlSetAccessibleRole(m_title, QAccessible::Heading);
    m_subtitle = todoText(QString(), tlTextRoles().body, &TlColors::text3);
    m_subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(m_title, 0, Qt::AlignVCenter);
    header->addWidget(m_subtitle, 1, Qt::AlignVCenter);
    column->addLayout(header);
    auto* headerRow = static_cast<QHBoxLayout*>(header);

    auto* addRow = new QHBoxLayout;
    addRow->setSpacing(8);
    addRow->addWidget(new TlGlyph(TlIcons::add, 20, &TlColors::text3));
    m_field = new TlTextField(QString());
    m_field->setInputAction(TlInputAction::done);
    m_field->lineEdit()->setMaxLength(100);
    addRow->addWidget(m_field, 1);
    column->addLayout(addRow);
    m_note = todoText(QString(), tlTextRoles().micro, &TlColors::text3);
    m_note->setContentsMargins(28, 0, 0, 0);
    m_note->hide();
    column->addWidget(m_note);
    connect(m_field, &TlTextField::submitted, this, [this] { add(); });
    // The hint to press Enter is visible while there is text. A successful add empties the field
    // and so hides the hint as well.
    connect(m_field->lineEdit(), &QLineEdit::textChanged, this,
            [this](const QString& text) { m_note->setVisible(!text.isEmpty()); });

    m_panel = new TodoPanel;
    column->addWidget(m_panel, 1);

    // The period control is thrown away and made again to give it labels in the current language.
    // It takes its selection from m_period, so the member's choice survives, and the tab chain is
    // rebuilt because it held the old control.
    const auto makePeriods = [this, headerRow] {
        delete m_periods;
        m_periods = new DeskSegmented(
            {int(TodoPeriod::today), int(TodoPeriod::week), int(TodoPeriod::month), int(TodoPeriod::year)}, int(m_period),
            [this](const QVariant& v) {
                const AppLocalizations& l10n = tlCatalogue(this);
                switch (TodoPeriod(v.toInt())) {
                    case TodoPeriod::today: return l10n.today();
                    case TodoPeriod::week: return l10n.deskFrWeek();
                    case TodoPeriod::month: return l10n.deskFrMonth();
                    case TodoPeriod::year: return l10n.deskTodoYear();
                }
                return QString();
            });
        connect(m_periods, &DeskSegmented::changed, this, [this](const QVariant& v) { setPeriod(TodoPeriod(v.toInt())); });
        headerRow->addWidget(m_periods, 0, Qt::AlignVCenter);
        chainTabStops();
    };
    makePeriods();

    // The watcher has to exist before the texts are bound, because the binding's callback calls
    // rebuild on it.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this, makePeriods](const AppLocalizations& l10n) {
        m_title->setText(l10n.deskTodoList());
        m_subtitle->setText(l10n.deskTodoSubtitle());
        m_field->setHint(l10n.addTodoHint());
        m_field->lineEdit()->setAccessibleName(l10n.addTodoHint());
        m_note->setText(l10n.deskTodoPressEnter());
        makePeriods();
        // Rows, headers and state views take their texts when they are built or updated, so a new
        // language needs a rebuild as well.
        m_watcher->rebuild();
    });

    // Every minute the period loads again with a range from the clock, so it follows the change of day.
    m_rollover = container.read(clockProvider)->repeating(kRolloverMs, [this] {
        // m_period is read at each tick, so it is the period now on screen that is renewed, not
        // the one at construction.
        m_container.invalidate(*todoPeriodProvider(m_period));
    });
}

DeskTodoPage::~DeskTodoPage() = default;

TlMenu* DeskTodoPage::actionsMenu() const {
    return m_menu.data();
}

// The period is stored first because rebuild reads it. Setting the control too keeps it in step
// when the call does not come from the control itself.
void DeskTodoPage::setPeriod(TodoPeriod period) {
    m_period = period;
    m_periods->setSelected(int(period));
    m_watcher->rebuild();
}

void DeskTodoPage::toggleMonth(QDate month) {
    // At most one month is open. With March open, toggling April closes March and opens April;
    // toggling April again leaves none open.
    m_expanded = m_expanded == month ? std::nullopt : std::optional(month);
    m_watcher->rebuild();
}

// Swaps what the panel shows and takes charge of the widget being replaced. The list is kept and
// hidden, while a state view is discarded. Passing the list that is already shown changes nothing
// here, focus included.
void DeskTodoPage::setContent(QWidget* content) {
    if (m_content == content) return;
    // The remembered key describes rows on screen, so it is dropped on a swap; otherwise rebuild
    // could take the rows for current.
    m_rowsKey.reset();
    // The rows stay made while a state view stands in for them; a state view is made for its turn.
    QWidget* focused = QApplication::focusWidget();
    // This is worked out before the old content is hidden, since hiding a widget that holds the
    // focus takes it away.
    const bool focusInside = m_content && focused && m_content->isAncestorOf(focused);
    if (m_content && m_content == m_rows) m_rows->hide();
    else if (m_content) m_content->deleteLater();
    m_content = content;
    // showRows has already put the list into the panel's layout when it made it, so only the state
    // views are added here.
    if (content != m_rows) m_panel->layout()->addWidget(content);
    content->show();
    chainTabStops();
    // If the focus was in the replaced content it moves into the new one, and to the entry field
    // when nothing there takes it. Focus elsewhere is left alone.
    if (focusInside && !tlRefocus(content, 0)) m_field->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void DeskTodoPage::chainTabStops() {
    // Reading order: the periods at the top right, the field under them, then the list.
    tlChainTabStops(nullptr, {m_periods, m_field, m_content});
}

// The value is tested before the error, so a list that is available is shown even if an error is
// held with it. The skeleton is for the case where there is neither.
void DeskTodoPage::rebuild() {
    const auto member = todoPeriodProvider(m_period);
    const AsyncValue<QList<Todo>> value = m_watcher->watch(*member);
    m_periodValue = member;
    const AppLocalizations& l10n = tlCatalogue(this);
    if (value.hasValue() && !value.value().isEmpty()) {
        // The minute's renewal mostly brings the same list: the rows on screen stay as they are then.
        const RowsKey key{value.value(), m_period, m_expanded,
                          localToday(*m_container.read(clockProvider)), l10n.localeName()};
        // Today's date belongs to the key, so after midnight the rows are laid out again even if
        // the same to-dos come back. The open month and the language are in it for the same
        // reason: they change the rows without changing the list.
        if (m_content && m_content == m_rows && m_rowsKey == key) return;
        showRows(value.value());
        setContent(m_rows);
        // Set after setContent, which clears the key when it swaps the list in. Set earlier, it
        // would be lost after a skeleton and the next renewal would rebuild the rows for nothing.
        m_rowsKey = key;
    } else if (value.hasValue()) {
        setContent(new TlEmptyState(l10n.emptyTodoTitle(), {.message = l10n.deskTodoEmptyPeriod(), .icon = TlIcons::checklist}));
    } else if (value.hasError()) {
        auto* error = new TlErrorState(value.error(), true);
        // Retry invalidates the period shown when it is pressed; the watcher then rebuilds from
        // the new load.
        connect(error, &TlErrorState::retry, this, [this] { m_container.invalidate(*todoPeriodProvider(m_period)); });
        setContent(error);
    } else {
        setContent(new TlSkeletonList(6));
    }
}

// Describes the whole list as keyed parts for the current period and lets setParts match them with
// the widgets already there. The scroll area is made on the first call and reused afterwards.
void DeskTodoPage::showRows(const QList<Todo>& todos) {
    if (!m_rows) {
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setFocusPolicy(Qt::NoFocus);  // a container: Tab goes to the rows, which it scrolls into view
        scroll->viewport()->setAutoFillBackground(false);
        auto* list = new QWidget;
        list->setAutoFillBackground(false);
        auto* column = new QVBoxLayout(list);
        column->setContentsMargins(0, 4, 0, 8);
        column->setSpacing(0);
        // The stretch takes up spare height, so a short list is not spread over the panel.
        column->addStretch(1);
        scroll->setWidget(list);
        m_rowParts = new TlKeyedChildren(column);
        m_rows = scroll;
        m_panel->layout()->addWidget(scroll);
    }
    const QLocale locale = tlLocale(this);
    const QDateTime now = m_container.read(clockProvider)->now();

    // Each row, header and month keeps its widget while it is listed, so the focus stays on the control
    // that had it and the list keeps its place when a to-do is ticked, renamed or a month opens.
    QList<TlKeyedPart> parts;
    const auto addRow = [&](const Todo& todo) {
        parts.append({QStringLiteral("todo:") + todo->id,
                      [this] {
                          // The row's callbacks hold the page but no to-do. The row passes its
                          // latest one, so a reused widget never acts on old values.
                          return new TodoRow([this](const Todo& t) { toggle(t); },
                                             [this](const Todo& t, QWidget* anchor, std::optional<QPoint> at) {
                                                 openActions(t, anchor, at);
                                             });
                      },
                      [this, todo, locale](QWidget* w) { static_cast<TodoRow*>(w)->setTodo(todo, tlCatalogue(this), locale); }});
    };
    // Serves both the month view and the open month of the year view. As only one month can be
    // open, a week that runs across two months is not added once under each with the same key.
    const auto addWeeks = [&](const QList<Todo>& some) {
        for (const auto& week : todoIsoWeeks(some)) {
            const QDate monday = week.first;
            parts.append({QStringLiteral("week:") + monday.toString(Qt::ISODate), [monday] { return new TodoWeekHeader(monday); },
                          [this, locale](QWidget* w) { static_cast<TodoWeekHeader*>(w)->setTexts(tlCatalogue(this), locale); }});
            for (const Todo& todo : week.second) addRow(todo);
        }
    };
    switch (m_period) {
        case TodoPeriod::today:
            for (const Todo& todo : todos) addRow(todo);
            break;
        case TodoPeriod::week:
            // The order of the week view depends on the current time, while the today view keeps
            // the order in which the list arrives.
            for (const Todo& todo : todoWeekOrder(todos, now)) addRow(todo);
            break;
        case TodoPeriod::month:
            addWeeks(todos);
            break;
        case TodoPeriod::year:
            for (const auto& group : todoMonths(todos)) {
                const QDate month = group.first;
                const int count = int(group.second.size());
                // With no month open the optional is empty and equals no date, so all months are
                // closed.
                const bool expanded = m_expanded == month;
                parts.append({QStringLiteral("month:") + month.toString(Qt::ISODate),
                              [this, month] { return new TodoMonthHeader(month, [this, month] { toggleMonth(month); }); },
                              [this, count, expanded, locale](QWidget* w) {
                                  static_cast<TodoMonthHeader*>(w)->setState(tlCatalogue(this), count, expanded, locale);
                              }});
                // A closed month still gets its header with the count, but no widgets for its
                // weeks and to-dos.
                if (expanded) addWeeks(group.second);
            }
            break;
    }
    m_rowParts->setParts(parts);
}

// For writes that need no follow-up on the page; add calls runWrite directly because it must
// release its field on success and on failure.
template <class Work>
void DeskTodoPage::run(Work work) {
    runWrite(this, std::move(work));
}

void DeskTodoPage::add() {
    const QString text = m_field->text().trimmed();
    // Text of spaces alone counts as empty. The busy flag stops a second submit from adding the
    // same to-do twice while the first is under way.
    if (text.isEmpty() || m_busy) return;
    m_busy = true;
    m_field->setEnabled(false);
    const auto finish = [this](bool added) {
        // The text is cleared only after success, so a failed add leaves it there to be sent
        // again.
        if (added) m_field->setText(QString());
        m_busy = false;
        // The field is enabled before it is focused, because a disabled widget cannot take the
        // focus.
        m_field->setEnabled(true);
        m_field->lineEdit()->setFocus();
    };
    runWrite(
        this, m_container.notifier(*todoPeriodProvider(m_period)).add(text), [finish] { finish(true); },
        [finish] { finish(false); });
}

void DeskTodoPage::toggle(const Todo& todo) {
    run(m_container.notifier(*todoPeriodProvider(m_period)).toggle(todo));
}

void DeskTodoPage::rename(const Todo& todo) {
    const AppLocalizations& l10n = tlCatalogue(this);
    runFor(this, showTlTextDialog(this, l10n.save(), l10n.rename(), {.initial = todo->name}),
           [this, todo](std::optional<QString> name) {
               // A cancelled dialog, a blank name and an unchanged one send nothing. Renaming "Buy
               // milk" to "Buy milk " is unchanged, since the comparison is made after trimming.
               if (!name || name->trimmed().isEmpty() || name->trimmed() == todo->name) return;
               run(m_container.notifier(*todoPeriodProvider(m_period)).rename(todo, name->trimmed()));
           });
}

void DeskTodoPage::remove(const Todo& todo) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto ask = showTlConfirm(this, l10n.delete_(), l10n.deskTodoDeleteTitle(todo->name),
                             {.message = l10n.deskTodoDeleteBody(), .icon = TlIcons::deleteIcon, .destructive = true});
    // The to-do is copied into the callback, because the answer arrives after this call, and the
    // caller's reference, has ended.
    runFor(this, std::move(ask), [this, todo](bool confirmed) {
        if (confirmed) run(m_container.notifier(*todoPeriodProvider(m_period)).remove(todo));
    });
}

void DeskTodoPage::openActions(const Todo& todo, QWidget* anchor, std::optional<QPoint> globalPos) {
    if (m_menu) {
        // A right click closes an open menu and goes on to open a new one at the pointer, possibly
        // for another row.
        m_menu->close();
        if (!globalPos) return;  // the button closes its own open menu
    }
    const AppLocalizations& l10n = tlCatalogue(this);
    // The entries carry their own copy of the to-do, so a rebuild of the list while the menu is
    // open does not change what they act on.
    const QList<DeskChoice> entries{
        DeskChoice{todo->done ? l10n.deskTodoMarkOpen() : l10n.deskTodoMarkDone(), false, [this, todo] { toggle(todo); }},
        DeskChoice{l10n.rename(), false, [this, todo] { rename(todo); }},
        DeskChoice{l10n.delete_(), false, [this, todo] { remove(todo); }},
    };
    m_menu = openTaskMenu(entries, anchor, globalPos);
}

}  // namespace tallowen

#include "moc_desk_todo_page.cpp"
