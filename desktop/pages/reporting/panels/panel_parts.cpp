/*
 * Builds the report panels from small factory functions and a few widget classes, keeping what is
 * on screen where it can when new data comes. ReportOverview makes its rows on the first
 * setFigures call; later calls send the figures through ReportStatList to the ReportStatLine
 * widgets already there and replace only the doughnut boxes. The table columns and cells turn
 * missing values into kReportNoValue, with reportDayFormat doing so for dates it can't read.
 * ReportArchivedBox writes user input to the shared includeArchivedProvider, while the tick it
 * shows is moved through setChecked. The functions that take callbacks tie them to the life of an
 * owner or page widget, so that they don't run after it is gone.
 */
#include "desktop/pages/reporting/panels/panel_parts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/widgets/tl_children.h"
#include "core/network/app_exception_text.h"
#include "core/state/state.h"
#include "core/theme/tl_theme.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/desk_doughnut.h"
#include "core/widgets/desk_report_cards.h"
#include "core/widgets/tl_answer.h"
#include "core/widgets/tl_check.h"
#include "core/widgets/tl_glyph.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_discard.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_tab_bar.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/navigation/desk_router.h"
#include "features/reporting/application/report_filters.h"
#include "features/reporting/presentation/desk_report_duration.h"
#include "features/tasks/presentation/panel/desk_task_panel.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {

// The label has no parent yet, so the caller must put it into a widget's layout, which then takes
// ownership.
TlLabel* lineText(const QString& text, const TlTextStyle& style, TlColorRole role) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style, role);
    return label;
}


}  // namespace

ReportDotMark::ReportDotMark(const QColor& color, int size, QWidget* parent) : QWidget(parent), m_color(color) {
    setFixedSize(size, size);
}

// Leaves m_color unset: a non-null m_role is what makes paintEvent ask the theme instead.
ReportDotMark::ReportDotMark(TlColorRole role, int size, QWidget* parent) : QWidget(parent), m_role(role) {
    setFixedSize(size, size);
}

// A missing text and one that gives an invalid colour end the same way, on the theme role. A
// readable colour is fixed for the life of the dot.
ReportDotMark* ReportDotMark::ofService(const std::optional<QString>& hex, int size, QWidget* parent) {
    const QColor color = colorFromHex(hex.value_or(QString()), QColor());
    return color.isValid() ? new ReportDotMark(color, size, parent)
                           : new ReportDotMark(&TlColors::noColour, size, parent);
}

void ReportDotMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The role is a pointer to a member of the theme's colours and is resolved at each paint, so a
    // role dot takes a changed theme with its next repaint. A null role means the fixed colour.
    painter.setBrush(m_role ? TlTheme::of(this).colors().*m_role : m_color);
    painter.drawEllipse(QRectF(rect()));
}

QWidget* reportBox(QWidget* child) {
    return new DeskAntCard(std::nullopt, child, QMargins(20, 16, 20, 16));
}

ReportStatLine::ReportStatLine(const ReportStat& stat, QWidget* parent) : TlButtonBase(1.0, parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(0);
    // The handler reads m_stat when the click comes, not when it is connected, so one connection
    // serves every figure that setStat later puts on this line.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_stat.onTap) m_stat.onTap();
    });
    setStat(stat);
}

// Compares what is drawn and rebuilds the row only when that differs. The first call always
// builds, because m_label is still null.
void ReportStatLine::setStat(const ReportStat& stat) {
    // This must run before m_stat is replaced, since acts() reads the old figure. Functions can't
    // be compared, so only whether there is an action counts: going from "12" to "13", or gaining
    // an action, rebuilds the row.
    const bool same = m_label && stat.value == m_stat.value && stat.label == m_stat.label &&
                      stat.icon.codepoint == m_stat.icon.codepoint && stat.color == m_stat.color &&
                      bool(stat.onTap) == acts();
    // Stored even when nothing visible changed: the new onTap may carry other captured values, and
    // the next click must run that one.
    m_stat = stat;
    if (same) return;
    // The line's parts are a glyph and texts, none of them focusable: they are made again.
    auto* row = static_cast<QHBoxLayout*>(layout());
    // The old label leaves the row here, so m_label must not be used again until it is assigned
    // below. From here on acts() speaks of the new figure.
    tlClearLayout(row);
    row->addWidget(new TlGlyph(stat.icon, 22, stat.color, 0));
    row->addSpacing(12);
    auto* value = lineText(stat.value, tlTextRoles().section.withTabular(), &TlColors::text);
    row->addWidget(value);
    row->addSpacing(6);
    m_label = lineText(stat.label, tlTextRoles().lead.withHeight(1.3),
                       acts() ? &TlColors::text : &TlColors::text2);
    // The label's own text width is ignored, so a long label can't force the panel wider; it gets
    // what the icon and value leave over.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_label, 1);
    for (QWidget* part : {static_cast<QWidget*>(value), static_cast<QWidget*>(m_label)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    setText(stat.value + u' ' + stat.label);
    setAccessibleName(text());
    // A figure to read, not a disabled control: no focus, no press, and not announced as unavailable.
    setFocusPolicy(acts() ? Qt::TabFocus : Qt::NoFocus);
    setCursor(acts() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ReportStatLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    // Hover and press ink is for lines that act; a plain figure must not look clickable.
    if (acts()) tlPaintInk(painter, this, shape, inkState());
    if (tlShowsFocusMark(this)) tlPaintFocusMark(painter, this, shape);
}

ReportStatList::ReportStatList(const QList<ReportStat>& items, QWidget* parent) : QWidget(parent) {
    auto* column = new QWidget;
    auto* lines = new QVBoxLayout(column);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    lines->addStretch(1);
    m_lines = new TlKeyedChildren(lines, 0);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(reportBox(column));
    setItems(items);
}

// Matches lines to figures by position, so the order of the items matters: a figure that moves
// from place 0 to place 1 is shown by another line, and the focus stays with the place, not with
// the figure.
void ReportStatList::setItems(const QList<ReportStat>& items) {
    QStringList keys;
    for (qsizetype i = 0; i < items.size(); ++i) keys.append(QString::number(i));
    m_lines->sync(
        keys, [&](qsizetype i) -> QWidget* { return new ReportStatLine(items.at(i)); },
        [&](QWidget* line, qsizetype i) { static_cast<ReportStatLine*>(line)->setStat(items.at(i)); });
}

QList<ReportStatLine*> ReportStatList::lines() const {
    // The casts here and in setItems hold because the factory given to sync makes nothing but
    // ReportStatLine widgets.
    QList<ReportStatLine*> lines;
    for (QWidget* line : m_lines->widgets()) lines.append(static_cast<ReportStatLine*>(line));
    return lines;
}

ReportOverview::ReportOverview(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
}

// Must be called once before anything shows, as the constructor only prepares an empty column. A
// null m_figures marks that first call.
void ReportOverview::setFigures(const QList<ReportStat>& figures, const std::array<Donut, 3>& donuts) {
    if (!m_figures) {
        m_figures = new ReportStatList(figures);
        // The loop variable is a reference, so each new holder is written into m_donuts. The
        // holders stay in their rows for good and only their contents are exchanged, which leaves
        // the rows' layout alone.
        for (QWidget*& slot : m_donuts) {
            slot = new QWidget;
            auto* holder = new QVBoxLayout(slot);
            holder->setContentsMargins(0, 0, 0, 0);
        }
        auto* column = static_cast<QVBoxLayout*>(layout());
        column->addWidget(reportPair(m_figures, m_donuts[0]));
        column->addWidget(reportPair(m_donuts[1], m_donuts[2]));
    } else {
        m_figures->setItems(figures);
    }
    for (std::size_t i = 0; i < donuts.size(); ++i) {
        QLayout* holder = m_donuts[i]->layout();
        // The old box has to go before the new one is added, or both would stand in the holder.
        tlClearLayout(holder);
        holder->addWidget(new ReportDonutBox(donuts[i].title, donuts[i].total, donuts[i].slices));
    }
}

// The total is shown as given and is not summed from the slices, so the caller must keep the two
// in step.
ReportDonutBox::ReportDonutBox(const QString& title, int total, const QList<ReportSlice>& slices, QWidget* parent)
    : QWidget(parent) {
    const AppLocalizations& l10n = tlCatalogue(this);
    QList<DeskDoughnutSlice> parts;
    QStringList announced;
    // Adds one part per slice in the same order; the legend loop below relies on parts[i]
    // belonging to slices[i].
    for (const ReportSlice& slice : slices) {
        const QString label = reportSliceName(l10n, slice->name);
        parts.append({colorFromHex(slice->color.value_or(QString()), TlContext::tl(this).noColour), label,
                      double(slice->count)});
        announced.append(label + u' ' + QString::number(slice->count));
    }
    auto* body = new QWidget;
    auto* wrap = new TlWrapLayout(body, 24, 16);
    m_chart = new DeskDoughnut(parts, 180, 0.5);
    // A drawn chart has no text of its own, so its figures are announced as a list, such as "Done
    // 3, Doing 2" for two slices.
    m_chart->setAccessibleName(announced.join(QStringLiteral(", ")));
    wrap->addWidget(m_chart);

    auto* legend = new QWidget;
    auto* entries = new QVBoxLayout(legend);
    entries->setContentsMargins(0, 0, 0, 0);
    entries->setSpacing(12);
    const QString all = l10n.allTasksChoice() + QStringLiteral(" (") + QString::number(total) + u')';
    m_legend.append(all);
    entries->addWidget(lineText(all, tlTextRoles().leadEmphasis, &TlColors::text));
    // The legend is as wide as its longest entry, so no entry is cut while the box has room.
    const QFontMetrics metrics(tlTextRoles().lead.font());
    int widest = metrics.horizontalAdvance(all);
    for (int i = 0; i < slices.size(); ++i) {
        const QString text = parts[i].label + QStringLiteral(" (") + QString::number(slices[i]->count) + u')';
        m_legend.append(text);
        entries->addWidget(new DeskChartLegendItem(parts[i].color, text));
        // Each slice entry counts 14 px more than its text. If the longest text is 120 px wide,
        // widest becomes 134 and the legend's minimum width 142.
        widest = std::max(widest, metrics.horizontalAdvance(text) + 14);
    }
    legend->setMinimumWidth(widest + 8);
    wrap->addWidget(legend);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* centred = new QWidget;
    auto* centre = new QHBoxLayout(centred);
    centre->setContentsMargins(0, 0, 0, 0);
    // Equal stretches on both sides keep the chart and legend in the middle of a wide card.
    centre->addStretch(1);
    centre->addWidget(body);
    centre->addStretch(1);
    outer->addWidget(new DeskAntCard(title, centred, QMargins(20, 16, 20, 16)));
}

QStringList ReportDonutBox::legendTexts() const {
    return m_legend;
}

// Replaces the size policy of both boxes. Ignored widths with equal stretch make the halves equal
// whatever the contents ask for: a row 816 px wide gives (816 - 16) / 2 = 400 px to each.
QWidget* reportPair(QWidget* left, QWidget* right) {
    auto* pair = new QWidget;
    auto* row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    for (QWidget* box : {left, right}) {
        box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        row->addWidget(box, 1);
    }
    return pair;
}

// The returned function holds a copy of the locale, so it may outlive the context but keeps the
// language it was made with. The skeleton is held as a bare pointer and must live as long as the
// function, as a string literal does.
ReportDayFormat reportDayFormat(const QObject* context, const char* skeleton) {
    const QLocale locale = tlLocale(context);
    return [locale, skeleton](const std::optional<QString>& text) -> QString {
        const QString value = text.value_or(QString()).trimmed();
        // The day as written: the date part of a date and time is not moved into another zone.
        QDate day = QDate::fromString(value.left(10), Qt::ISODate);
        // A longer text must read as a date and time throughout, not just begin with a date.
        // "2024-03-05T23:30:00Z" gives 5 March in every zone, while "2024-03-05 soon" loses its
        // day and shows as no value.
        if (value.size() > 10) {
            const QDateTime time = QDateTime::fromString(value, Qt::ISODateWithMs);
            if (!time.isValid() && !QDateTime::fromString(value, Qt::ISODate).isValid()) day = QDate();
        }
        if (!day.isValid()) return kReportNoValue;
        return formatDateSkeleton(day, skeleton, locale);
    };
}

QString reportSliceName(const AppLocalizations& l10n, const QString& name) {
    // Matching ignores case, so "Done" and "DONE" get the same label. A name that isn't listed
    // goes back with its original case.
    const QString key = name.toLower();
    if (key == u"todo") return l10n.deskRoColTodo();
    if (key == u"doing") return l10n.deskHwDoing();
    if (key == u"done") return l10n.done();
    if (key == u"low") return l10n.deskRpdLow();
    if (key == u"medium") return l10n.deskRpdMedium();
    if (key == u"high") return l10n.deskRpdHigh();
    if (key == u"critical") return l10n.deskRpdCritical();
    if (key == u"completed") return l10n.completedTasks();
    if (key == u"upcoming") return l10n.groupUpcoming();
    if (key == u"overdue") return l10n.deskOverdue();
    if (key == u"no due date") return l10n.noDueDate();
    return name;
}

QWidget* reportDot(const std::optional<QString>& name, const std::optional<QString>& color,
                   const ReportDotStyle& style) {
    // Without a name the colour is ignored too, so no dot stands beside the dashes.
    if (!name) return reportText(kReportNoValue, &TlColors::text3);
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(style.gap);
    row->addWidget(ReportDotMark::ofService(color, style.dot), 0, Qt::AlignVCenter);
    row->addWidget(reportText(*name, &TlColors::text, tlTextRoles().body.withWeight(style.weight)), 1);
    // Covers the dot and the text inside as well, so a click anywhere in the cell reaches the row
    // beneath.
    holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    holder->setAccessibleName(*name);
    return holder;
}

TlLabel* reportText(const QString& text, TlColorRole role, const std::optional<TlTextStyle>& style) {
    auto* label = lineText(text, style.value_or(tlTextRoles().body), role);
    // The column decides the width, not the text, so a long value can't widen its column.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

TlLabel* reportText(const QString& text, TlColorRole role, int weight) {
    return reportText(text, role, tlTextRoles().body.withWeight(weight));
}

// The overdue test comes before the today test, so -1 reads as 1 day overdue even when isToday is
// set. The sign is dropped because the wording already says overdue.
QWidget* reportDaysLeft(const AppLocalizations& l10n, std::optional<int> daysLeft, bool isOverdue, bool isToday) {
    if (!daysLeft) return reportText(kReportNoValue, &TlColors::text3);
    // Days before today are days overdue, also where the service does not flag them so ("-1 days" before).
    if (isOverdue || *daysLeft < 0) return reportText(l10n.deskRoDaysOverdue(std::abs(*daysLeft)), &TlColors::redText);
    return reportText(l10n.deskRoDaysLeft(isToday ? 0 : *daysLeft));
}

// Labels are read once and the cell functions capture only copies, so the columns may outlive the
// context but must be made again for another language.
QList<TlColumn<MemberTaskRow>> memberTaskColumns(const QObject* context, bool withProject) {
    const AppLocalizations& l10n = tlCatalogue(context);
    const ReportDayFormat day = reportDayFormat(context);
    const auto orDashes = [](const std::optional<QString>& text) { return text.value_or(kReportNoValue); };
    QList<TlColumn<MemberTaskRow>> columns;
    // The task is the only column not marked movable.
    columns.append({.key = QStringLiteral("task"), .label = l10n.deskColTask(),
                    .text = [](const MemberTaskRow& r) { return r->name; }, .width = 220, .resizable = true});
    if (withProject) {
        columns.append({.key = QStringLiteral("project"), .label = l10n.project(),
                        .text = [orDashes](const MemberTaskRow& r) { return orDashes(r->projectName); },
                        .width = 150, .resizable = true, .movable = true});
    }
    columns.append({.key = QStringLiteral("status"), .label = l10n.deskColStatus(),
                    .cell = [](const MemberTaskRow& r, QWidget*) { return reportDot(r->statusName, r->statusColor); },
                    .width = 120, .resizable = true, .movable = true});
    columns.append({.key = QStringLiteral("priority"), .label = l10n.priority(),
                    .cell = [](const MemberTaskRow& r, QWidget*) { return reportDot(r->priorityName, r->priorityColor); },
                    .width = 110, .resizable = true, .movable = true});
    columns.append({.key = QStringLiteral("due"), .label = l10n.deskColDueDate(),
                    .text = [day](const MemberTaskRow& r) { return day(r->due); }, .width = 120, .resizable = true,
                    .movable = true});
    columns.append({.key = QStringLiteral("completed"), .label = l10n.deskColCompletedDate(),
                    .text = [day](const MemberTaskRow& r) { return day(r->completed); }, .width = 130,
                    .resizable = true, .movable = true});
    columns.append({.key = QStringLiteral("overdue"), .label = l10n.deskRtColDaysOverdue(),
                    .cell = [](const MemberTaskRow& r, QWidget*) -> QWidget* {
                        // Red starts at 1, so a task with 0 days overdue keeps the normal text
                        // colour.
                        auto* label = static_cast<TlLabel*>(
                            reportText(QString::number(r->daysOverdue), r->daysOverdue >= 1 ? &TlColors::redText : &TlColors::text));
                        label->setTabular(true);
                        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                        return label;
                    },
                    .width = 110, .numeric = true, .resizable = true, .movable = true});
    columns.append({.key = QStringLiteral("estimated"), .label = l10n.anTrColEstimated(),
                    .text = [orDashes](const MemberTaskRow& r) { return orDashes(r->estimated); }, .width = 100,
                    .resizable = true, .movable = true});
    columns.append({.key = QStringLiteral("logged"), .label = l10n.deskRpdColLogged(),
                    .text = [orDashes](const MemberTaskRow& r) { return orDashes(r->logged); }, .width = 110,
                    .resizable = true, .movable = true});
    columns.append({.key = QStringLiteral("overlogged"), .label = l10n.deskRtColOverlogged(),
                    .text = [orDashes](const MemberTaskRow& r) { return orDashes(r->overlogged); }, .width = 110,
                    .resizable = true, .movable = true});
    return columns;
}

ReportArchivedBox::ReportArchivedBox(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 6, 2);
    row->setSpacing(8);
    // The switch is read once for the first tick; this class doesn't follow it afterwards, so
    // later changes must come in through setChecked.
    m_box = new TlCheckBox(container.read(includeArchivedProvider));
    // The inner box takes neither pointer nor focus. All input lands on this widget, which makes
    // box and label one Tab stop and lets mouseReleaseEvent tell them apart.
    m_box->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_box->setFocusPolicy(Qt::NoFocus);
    m_label = lineText(QString(), tlTextRoles().body, &TlColors::text);
    row->addWidget(m_box);
    row->addWidget(m_label);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // The label must exist before this call, because the function writes to it.
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_label->setText(l10n.deskRoIncludeArchived());
        setAccessibleName(l10n.deskRoIncludeArchived());
    });
}

// Moves the shown tick without writing the shared switch.
void ReportArchivedBox::setChecked(bool checked) {
    m_box->setChecked(checked);
}

bool ReportArchivedBox::isChecked() const {
    return m_box->isChecked();
}

void ReportArchivedBox::accessibleState(QAccessible::State& state) const {
    state.checkable = true;
    state.checked = m_box->isChecked();
}

void ReportArchivedBox::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged off the widget before the release changes nothing.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    // The box sets the switch to its new value; the label inverts the switch as it stands.
    if (m_box->geometry().adjusted(-4, -4, 4, 4).contains(event->position().toPoint())) {
        m_container.notifier(includeArchivedProvider).set(!m_box->isChecked());
    } else {
        m_container.notifier(includeArchivedProvider).toggle();
    }
}

void ReportArchivedBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_container.notifier(includeArchivedProvider).set(!m_box->isChecked());
        // Returning without ignoring the event consumes the key, so Return doesn't go on to a
        // parent widget.
        return;
    }
    QWidget::keyPressEvent(event);
}

void ReportArchivedBox::paintEvent(QPaintEvent*) {
    if (!tlShowsFocusMark(this)) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    tlPaintFocusMark(painter, this, shape);
}

QScrollArea* reportScroll(QWidget* content) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content is resized with the viewport, so its width must fit there; whatever can't shrink
    // is cut off with no bar to reach it.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    if (content) tlSetScrollContent(scroll, content);
    return scroll;
}

// Deletes at once rather than later, so it must not be called from a signal of a widget in the
// column. A spacer has no widget, and deleting null does nothing.
void reportClear(QLayout* column) {
    while (QLayoutItem* item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

QString reportAsked(const AppLocalizations& l10n, const QString& search, const MembersReportQuery& period, int page) {
    return tlAsked({tlAskedSearch(l10n, search), DeskReportDuration::labelFor(l10n, period->duration, period->from, period->to),
                    page > 0 ? tlAskedPage(l10n, page) : QString()});
}

namespace {

// The retry of a shown error view: the newest one given, when the same failure is shown again.
class ReportRetry : public QObject {
public:
    using QObject::QObject;
    std::function<void()> retry;
};

}  // namespace

// Names each state by a key made of the error text or the row count, such as "loading:5", and uses
// it to tell a repeat from a change. Two errors with the same message count as the same state.
void reportShowPending(TlStateLayout* stack, QObject* owner, const std::exception_ptr& error, int rows,
                       std::function<void()> retry) {
    // The same failure or the same placeholder again keeps its view, so a focused Try again keeps the focus.
    const QString key = error ? QStringLiteral("error:") + errorMessage(tlCatalogue(stack->parentWidget()), error)
                              : QStringLiteral("loading:%1").arg(rows);
    // The key alone isn't enough: after the content has been shown, the stack may still hold the
    // old key, so the state view must also be the current widget.
    if (stack->stateKey() == key && stack->currentWidget() == stack->stateView()) {
        const QList<ReportRetry*> held = tlChildrenOfType<ReportRetry>(stack->stateView(), Qt::FindDirectChildrenOnly);
        // The kept view gets the newest retry, since the old one may have captured values that no
        // longer apply. A loading view has no holder, and its retry is dropped.
        if (!held.isEmpty()) held.first()->retry = std::move(retry);
        return;
    }
    if (error) {
        auto* view = new TlErrorState(error, true);
        // The holder is a child of the view and goes with it. The connection reaches it through a
        // guarded pointer and has the owner as context, so it ends when either is gone.
        auto* held = new ReportRetry(view);
        held->retry = std::move(retry);
        QObject::connect(view, &TlErrorState::retry, owner, [held = QPointer<ReportRetry>(held)] {
            if (held && held->retry) held->retry();
        });
        stack->showState(view, key);
    } else {
        stack->showState(new TlSkeletonList(rows), key);
    }
}

// The close callback is connected with the page as context, so it isn't called once the page is
// gone.
DeskSidePanel* reportSidePanel(QWidget* page, QWidget* panel, std::function<void()> closed) {
    auto* side = new DeskSidePanel(panel, 860, page);
    side->closeButton()->hide();
    QObject::connect(side, &DeskSidePanel::closeRequested, page, std::move(closed));
    side->show();
    // Checked after show(), so focus that opening has already put inside the side panel is left
    // where it is.
    if (QWidget* focus = QApplication::focusWidget(); !focus || !side->isAncestorOf(focus))
        panel->setFocus(Qt::OtherFocusReason);
    return side;
}

QWidget* reportTabArea(QVBoxLayout* column, TlTabBar* tabs) {
    tabs->setCompact(true);
    column->addWidget(tabs);
    auto* area = new QWidget;
    // The layout starts empty; the caller adds the shown tab's view through the returned area's
    // layout.
    auto* tabColumn = new QVBoxLayout(area);
    tabColumn->setContentsMargins(0, 4, 0, 0);
    column->addWidget(area, 1);
    return area;
}

DeskTaskPanel* reportTaskPanel(QWidget* owner, Container& container, const QString& projectId,
                               const QString& taskId, std::function<void()> closed,
                               std::function<void(const QString&)> open) {
    // The callbacks may be called after the owner has been deleted, so each checks this guarded
    // pointer first.
    QPointer<QWidget> alive = owner;
    auto* panel = new DeskTaskPanel(
        container, projectId, taskId, {}, [](const TaskKey&) {}, std::nullopt,
        [alive, closed = std::move(closed)] {
            if (alive) closed();
        },
        [alive, open = std::move(open)](const QString& id) {
            if (alive) open(id);
        });
    // The container is captured by reference and must outlive the owner, whose end cuts this
    // connection.
    QObject::connect(panel, &DeskTaskPanel::navigateRequested, owner, [&container](const QString& location) {
        container.read(deskRouterProvider)->go(location);
    });
    return panel;
}

}  // namespace tallowen

#include "moc_panel_parts.cpp"
