#include "desktop/pages/planner/desk_planner_workload_page.h"

#include <QApplication>
#include <QDrag>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/calendar.h"
#include "core/utils/clock.h"
#include "core/utils/date_texts.h"
#include "core/utils/number_texts.h"
#include "core/utils/routes.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_chart_motion.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_tab_order.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/planner/planner_add_task_dialog.h"
#include "features/auth/application/auth_controller.h"
#include "features/planner/application/planner_live_updates.h"
#include "features/planner/application/planner_task_move.h"
#include "features/planner/data/planner_api.h"
#include "features/projects/application/project_list_state.h"
#include "features/tasks/data/task_socket.h"
#include "core/widgets/tl_date_sheet.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr int kLeadWidth = 220;
constexpr int kSummaryWidth = 110;
constexpr int kHeaderHeight = 44;
constexpr int kRowHeight = 78;
constexpr TlIcon kWorkloadSpeed{0xe9e4};
constexpr TlIcon kWorkloadOpen{0xe89e};
constexpr TlIcon kWorkloadEvent{0xe878};
constexpr TlIcon kWorkloadPerson{0xe7fd};
const char* const kWorkloadMime = "application/x-tallowen-workload-entry";
const QList<double> kEstimateChoices{0.5, 1, 2, 3, 4, 6, 8};

struct WorkloadTone {
    QColor background;
    QColor foreground;
};

WorkloadTone workloadTone(const TlColors& c, std::optional<double> percent) {
    if (!percent) return {c.surface2, c.text};
    switch (workloadLevel(*percent)) {
        case WorkloadLevel::over: return {c.redSoft, c.redText};
        case WorkloadLevel::near: return {c.amberSoft, c.amberText};
        case WorkloadLevel::available: return {c.greenSoft, c.greenText};
    }
    return {c.surface2, c.text};
}

QColor workloadMeterColor(const TlColors& c, double percent) {
    switch (workloadLevel(percent)) {
        case WorkloadLevel::over: return c.red;
        case WorkloadLevel::near: return c.amber;
        case WorkloadLevel::available: return c.green;
    }
    return c.green;
}

// A draggable task of a cell; Return or Space opens its menu, which holds the twins of the drags.
class WorkloadChip : public QWidget {
public:
    WorkloadChip(DeskPlannerWorkloadPage* page, WorkloadEntry entry, QWidget* parent) : QWidget(parent), m_page(page) {
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(17);
        setCursor(Qt::OpenHandCursor);
        setEntry(std::move(entry));
    }

    const WorkloadEntry& entry() const { return m_entry; }
    // A reload hands the kept chip its task again (a rename, new hours).
    void setEntry(WorkloadEntry entry) {
        m_entry = std::move(entry);
        setToolTip(m_entry.task.name + u'\n' + tlCatalogue(this).deskSchDragHint());
        setAccessibleName(m_entry.task.name);
        setAccessibleDescription(tlCatalogue(this).deskSchDragHint());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_dragging) p.setOpacity(0.4);
        const QRectF r = QRectF(rect());
        const QPainterPath shape = tlRoundedPath(r, 4);
        p.fillPath(shape, c.surface);
        p.save();
        p.setClipPath(shape);
        p.fillRect(QRectF(0, 0, 3, r.height()), colorFromHex(m_entry.task.projectColor.value_or(QString())));
        p.restore();
        tlDrawTextLine(p, r.adjusted(8, 0, -5, 0), tlTextRoles().microStrong.withHeight(1.2), m_entry.task.name,
                       Qt::AlignLeft, c.text);
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, shape);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) m_pressAt = event->position().toPoint();
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!(event->buttons() & Qt::LeftButton) || !m_pressAt) return;
        if ((event->position().toPoint() - *m_pressAt).manhattanLength() < QApplication::startDragDistance()) return;
        startDrag(*m_pressAt);
        m_pressAt.reset();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A click without a drag belongs to the cell: it opens the cell's menu.
        if (m_pressAt && event->button() == Qt::LeftButton) {
            m_pressAt.reset();
            if (auto* cell = dynamic_cast<WorkloadCell*>(parentWidget())) cell->openMenu();
        }
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
            m_page->openChipMenu(this, m_entry);
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    void startDrag(const QPoint& hotSpot) {
        QPixmap face(QSize(160, height()) * devicePixelRatioF());
        face.setDevicePixelRatio(devicePixelRatioF());
        face.fill(Qt::transparent);
        {
            const TlColors& c = TlContext::tl(this);
            QPainter p(&face);
            p.setRenderHint(QPainter::Antialiasing);
            const QRectF r(0, 0, 160, height());
            const QPainterPath shape = tlRoundedPath(r, 4);
            p.fillPath(shape, c.surface);
            p.setPen(QPen(c.border, 1));
            p.drawPath(shape);
            p.fillRect(QRectF(0, 0, 3, r.height()), colorFromHex(m_entry.task.projectColor.value_or(QString())));
            tlDrawTextLine(p, r.adjusted(8, 0, -5, 0), tlTextRoles().microStrong.withHeight(1.2), m_entry.task.name,
                           Qt::AlignLeft, c.text);
        }
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        mime->setData(QString::fromLatin1(kWorkloadMime), m_entry.task.id.toUtf8());
        drag->setMimeData(mime);
        drag->setPixmap(face);
        drag->setHotSpot(QPoint(std::min(hotSpot.x(), 159), hotSpot.y()));
        m_page->setDragging(m_entry);
        m_dragging = true;
        update();
        const QPointer<WorkloadChip> self(this);
        drag->exec(Qt::MoveAction);
        if (!self) return;
        m_dragging = false;
        m_page->setDragging(std::nullopt);
        update();
    }

    DeskPlannerWorkloadPage* m_page;
    WorkloadEntry m_entry;
    std::optional<QPoint> m_pressAt;
    bool m_dragging = false;
};

// The utilisation of a member over the span: the rounded percent and a bar in the load colour.
class WorkloadMeter : public QWidget {
public:
    WorkloadMeter(double percent, QWidget* parent)
        : QWidget(parent), m_percent(percent), m_fill(new TlChartValue(this, std::clamp(percent / 100.0, 0.0, 1.0))) {
        setAccessibleName(text());
        setMinimumWidth(kSummaryWidth);
        connect(m_fill, &TlChartValue::changed, this, [this] { update(); });
    }
    void setPercent(double percent) {
        m_percent = percent;
        m_fill->setValue(std::clamp(percent / 100.0, 0.0, 1.0));
        setAccessibleName(text());
        update();
    }
    QString text() const { return QString::number(std::llround(m_percent)) + u'%'; }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        const QColor tone = workloadMeterColor(c, m_percent);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal top = height() / 2.0 - 14;
        tlDrawTextLine(p, QRectF(8, top, width() - 16, 18), tlTextRoles().bodyStrong.withTabular().withHeight(1.2), text(), Qt::AlignLeft,
                       tone);
        const QRectF bar(8, top + 22, 70, 5);
        p.fillPath(tlRoundedPath(bar, 3), c.muted);
        const qreal fill = std::clamp(m_fill->current(), 0.0, 1.0);
        if (fill > 0) p.fillPath(tlRoundedPath(QRectF(bar.topLeft(), QSizeF(bar.width() * fill, bar.height())), 3), tone);
    }

private:
    double m_percent;
    TlChartValue* m_fill;  // the bar grows to its share over 1 s with the chart entrance
};

// The header and lead cells.
class WorkloadLead : public QWidget {
public:
    // A project's row shows its colour, a member's row the avatar (the row's key holds which).
    WorkloadLead(const WorkloadRow& row, QWidget* parent) : QWidget(parent) {
        setFixedWidth(kLeadWidth);
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(16, 0, 8, 0);
        line->setSpacing(10);
        if (row.color) {
            m_square = new QWidget;
            m_square->setFixedSize(12, 12);
            m_square->installEventFilter(this);
            line->addWidget(m_square);
        } else {
            m_avatar = new TlAvatar(row.name, 30);
            line->addWidget(m_avatar);
        }
        m_name = new TlLabel;
        m_name->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text);
        m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(m_name, 1);
        setRow(row);
    }
    void setRow(const WorkloadRow& row) {
        m_name->setText(row.name);
        if (m_square) {
            m_square->setProperty("tone", colorFromHex(row.color.value_or(QString())));
            m_square->update();
        }
        if (m_avatar) {
            m_avatar->setName(row.name);
            const QString url = row.avatar.value_or(QString());
            if (url != m_avatarUrl) {
                m_avatarUrl = url;
                m_avatar->setImageUrl(url);
            }
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_square && event->type() == QEvent::Paint) {
            QPainter p(m_square);
            p.setRenderHint(QPainter::Antialiasing);
            p.fillPath(tlRoundedPath(QRectF(m_square->rect()), 3), m_square->property("tone").value<QColor>());
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    QWidget* m_square = nullptr;
    TlAvatar* m_avatar = nullptr;
    QString m_avatarUrl;
    TlLabel* m_name = nullptr;
};

// One table row with a border below.
class WorkloadLine : public QWidget {
public:
    WorkloadLine(int height, QWidget* parent = nullptr) : QWidget(parent) { setFixedHeight(height); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(QRect(0, height() - 1, width(), 1), TlContext::tl(this).border);
    }
};

// Gives the columns of a line (children kept by key) an equal share of its width.
void shareWidth(QHBoxLayout* line, const TlKeyedChildren& columns) {
    for (QWidget* w : columns.widgets()) line->setStretchFactor(w, 1);
}

}  // namespace

// A row of the table: the lead, one cell per period kept by its place in the range (a step to the next
// period hands the cells their new days), and the utilisation or the planned hours.
class WorkloadRowLine : public WorkloadLine {
public:
    WorkloadRowLine(const WorkloadRow& row, bool byMembers) : WorkloadLine(kRowHeight) {
        m_line = new QHBoxLayout(this);
        m_line->setContentsMargins(0, 0, 0, 1);
        m_line->setSpacing(0);
        m_lead = new WorkloadLead(row, this);
        m_line->addWidget(m_lead);
        if (byMembers) {
            m_meter = new WorkloadMeter(0, this);
            m_line->addWidget(m_meter);
        } else {
            m_total = new TlLabel;
            m_total->setFixedStyle(tlTextRoles().bodyStrong.withTabular().withHeight(1.2), &TlColors::text);
            m_total->setFixedWidth(kSummaryWidth);
            m_total->setContentsMargins(8, 0, 0, 0);
            m_line->addWidget(m_total);
        }
        m_cells = new TlKeyedChildren(m_line, 1);
    }

    void setRow(const WorkloadRow& row) { m_lead->setRow(row); }
    void setCells(const QStringList& keys, const std::function<WorkloadCell::Config(qsizetype)>& configOf,
                  DeskPlannerWorkloadPage* page) {
        m_cells->sync(
            keys,
            [&](qsizetype) -> QWidget* {
                auto* cell = new WorkloadCell(page);  // handed its period by the update
                cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
                return cell;
            },
            [&](QWidget* cell, qsizetype i) { static_cast<WorkloadCell*>(cell)->setConfig(configOf(i)); });
        shareWidth(m_line, *m_cells);
    }
    void setSummary(double percent, const QString& hours) {
        if (m_meter) m_meter->setPercent(percent);
        if (m_total) m_total->setText(hours);
    }
    QList<WorkloadCell*> cells() const {
        QList<WorkloadCell*> out;
        for (QWidget* w : m_cells->widgets()) out.append(static_cast<WorkloadCell*>(w));
        return out;
    }

private:
    QHBoxLayout* m_line;
    WorkloadLead* m_lead;
    WorkloadMeter* m_meter = nullptr;
    TlLabel* m_total = nullptr;
    TlKeyedChildren* m_cells;
};

// ---- cells ----

WorkloadCell::WorkloadCell(DeskPlannerWorkloadPage* page, Config config, QWidget* parent) : QWidget(parent), m_page(page) {
    setFocusPolicy(Qt::StrongFocus);
    setConfig(std::move(config));
}

WorkloadCell::WorkloadCell(DeskPlannerWorkloadPage* page) : WorkloadCell(page, Config{}) {}

void WorkloadCell::setConfig(Config config) {
    m_config = std::move(config);
    m_booked = WorkloadTable::sum(m_config.entries);
    setAcceptDrops(m_config.firstDate.has_value());
    const AppLocalizations& l10n = tlCatalogue(m_page);
    const QLocale locale = tlLocale(m_page);
    QString name = m_config.rowName;
    if (m_config.firstDate) name += QStringLiteral(", ") + formatDateSkeleton(*m_config.firstDate, "MMMEd", locale);
    if (!m_config.entries.isEmpty()) {
        name += QStringLiteral(", ") + l10n.deskSchHours(patternNumber(m_booked, QStringLiteral("0.#"), locale)) +
                QStringLiteral(", ") + l10n.deskWlTasks(int(m_config.entries.size()));
    }
    setAccessibleName(name);
    // The first two tasks of an expanded cell as chips, kept by task: a focused chip stays through a reload.
    QHash<QString, WorkloadChip*> before;
    for (QWidget* w : std::as_const(m_chips)) {
        auto* chip = static_cast<WorkloadChip*>(w);
        before.insert(chip->entry().task.id, chip);
    }
    QList<QWidget*> chips;
    const qsizetype shown = m_config.expanded ? std::min<qsizetype>(2, m_config.entries.size()) : 0;
    for (qsizetype i = 0; i < shown; ++i) {
        const WorkloadEntry& entry = m_config.entries.at(i);
        WorkloadChip* chip = before.take(entry.task.id);
        if (chip) {
            chip->setEntry(entry);
        } else {
            chip = new WorkloadChip(m_page, entry, this);
            chip->show();
        }
        chips.append(chip);
    }
    QWidget* focus = QApplication::focusWidget();
    for (WorkloadChip* gone : std::as_const(before)) {
        if (gone == focus) setFocus(Qt::OtherFocusReason);  // the cell that held it takes the focus
        gone->hide();
        gone->deleteLater();
    }
    m_chips = chips;
    // Tab goes from the cell through its chips, then on to the next cell.
    QWidget* previous = this;
    for (QWidget* chip : std::as_const(m_chips)) {
        QWidget::setTabOrder(previous, chip);
        previous = chip;
    }
    placeChips();
    update();
}

std::optional<double> WorkloadCell::loadPercent() const {
    return workloadLoadPercent(m_booked, m_config.capacity);
}

bool WorkloadCell::accepts(const WorkloadEntry& entry) const {
    return m_config.firstDate && !m_config.entries.contains(entry);
}

QRectF WorkloadCell::panelRect() const {
    return QRectF(rect()).adjusted(6, 6, -6, -6);
}

void WorkloadCell::resizeEvent(QResizeEvent*) {
    placeChips();
}

void WorkloadCell::placeChips() {
    const QRectF panel = panelRect();
    int top = int(panel.top()) + 26;
    for (QWidget* chip : m_chips) {
        chip->setGeometry(int(panel.left()) + 6, top, std::max(0, int(panel.width()) - 12), 17);
        top += 19;
    }
}

void WorkloadCell::paintEvent(QPaintEvent*) {
    const TlColors& c = TlContext::tl(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF panel = panelRect();
    const QPainterPath shape = tlRoundedPath(panel, 8);
    if (!m_config.entries.isEmpty()) {
        const WorkloadTone tone = workloadTone(c, loadPercent());
        p.fillPath(shape, tone.background);
        const AppLocalizations& l10n = tlCatalogue(this);
        const QString hours = l10n.deskSchHours(patternNumber(m_booked, QStringLiteral("0.#"), tlLocale(this)));
        const QString count = l10n.deskWlTasks(int(m_config.entries.size()));
        if (m_config.expanded) {
            const TlTextStyle hoursStyle = tlTextRoles().captionStrong.withTabular().withHeight(1.2);
            const qreal w = tlTextWidth(hoursStyle, hours);
            tlDrawTextLine(p, QRectF(panel.left() + 8, panel.top() + 4, w + 1, 18), hoursStyle, hours, Qt::AlignLeft,
                           tone.foreground);
            // The count beside the hours only when it fits whole: a narrow day reads "2 Auf…" otherwise, and
            // its tasks are listed under it (the count stays in the cell's description).
            const TlTextStyle countStyle = tlTextRoles().micro.withHeight(1.2);
            const qreal countRoom = panel.width() - w - 22;
            if (tlTextWidth(countStyle, count) <= countRoom)
                tlDrawTextLine(p, QRectF(panel.left() + 14 + w, panel.top() + 4, countRoom, 18), countStyle, count,
                               Qt::AlignLeft, c.text3);
        } else {
            const qreal mid = panel.center().y();
            tlDrawTextLine(p, QRectF(panel.left() + 4, mid - 18, panel.width() - 8, 18), tlTextRoles().bodyStrong.withTabular().withHeight(1.2),
                           hours, Qt::AlignHCenter, tone.foreground);
            tlDrawTextLine(p, QRectF(panel.left() + 4, mid + 1, panel.width() - 8, 16), tlTextRoles().micro.withHeight(1.2),
                           count, Qt::AlignHCenter, c.text3);
        }
    }
    if (m_hover) {
        p.setPen(QPen(c.primary, 2));
        p.drawPath(tlRoundedPath(QRectF(rect()).adjusted(1, 1, -1, -1), 8));
    }
    if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, tlRoundedPath(QRectF(rect()).adjusted(2, 2, -2, -2), 8));
}

void WorkloadCell::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (!m_config.entries.isEmpty()) {
        if (panelRect().contains(event->position())) openMenu();
    } else if (m_config.addTask) {
        m_config.addTask();
    }
}

void WorkloadCell::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (m_config.addTask) m_config.addTask();
            else if (!m_config.entries.isEmpty()) openMenu();
            return;
        case Qt::Key_Space:
            if (!m_config.entries.isEmpty()) openMenu();
            else if (m_config.addTask) m_config.addTask();
            return;
        default: QWidget::keyPressEvent(event);
    }
}

void WorkloadCell::openMenu() {
    if (TlPopover::openFor(this)) {
        TlPopover::openFor(this)->close();
        return;
    }
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale = tlLocale(this);
    auto* menu = new TlPopoverMenu(240);
    const QPointer<DeskPlannerWorkloadPage> page(m_page);
    for (const WorkloadEntry& entry : m_config.entries) {
        const QString label = entry.task.name + QStringLiteral(" · ") +
                              l10n.deskSchHours(patternNumber(entry.hours, QStringLiteral("0.#"), locale));
        TlPopoverItem* item = menu->addSubmenu(TlIcon{}, label, [page, entry] {
            auto* sub = new TlPopoverMenu(200);
            if (!page) return static_cast<QWidget*>(sub);
            const AppLocalizations& t = tlCatalogue(page);
            sub->addItem(kWorkloadOpen, t.deskFilesOpenTask(), [page, entry] {
                if (page) page->openTask(entry.task);
            });
            sub->addItem(kWorkloadEvent, t.deskWlMoveDay(), [page, entry] {
                if (page) page->move(entry);
            });
            return static_cast<QWidget*>(sub);
        });
        item->setSwatch(colorFromHex(entry.task.projectColor.value_or(QString())));
    }
    if (m_config.addTask) {
        if (!m_config.entries.isEmpty()) menu->addDivider();
        menu->addItem(TlIcons::add, l10n.pvhNewTask(), m_config.addTask);
    }
    TlPopover::open(this, menu);
}

void WorkloadCell::dragEnterEvent(QDragEnterEvent* event) {
    const auto& entry = m_page->dragging();
    if (!event->mimeData()->hasFormat(QString::fromLatin1(kWorkloadMime)) || !entry || !accepts(*entry)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    m_hover = true;
    update();
}

void WorkloadCell::dragMoveEvent(QDragMoveEvent* event) {
    if (m_hover) event->acceptProposedAction();
    else event->ignore();
}

void WorkloadCell::dragLeaveEvent(QDragLeaveEvent*) {
    m_hover = false;
    update();
}

void WorkloadCell::dropEvent(QDropEvent* event) {
    m_hover = false;
    update();
    const auto entry = m_page->dragging();
    if (!entry || !accepts(*entry) || !m_config.firstDate) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    launch("planner", m_page->drop(*entry, m_config.rowId, m_config.rowName, *m_config.firstDate));
}

// ---- the page ----

DeskPlannerWorkloadPage::DeskPlannerWorkloadPage(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container) {
    m_anchor = workloadAnchorFor(m_range, today());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 0);
    column->setSpacing(0);

    auto* title = new TlLabel;
    title->setStyleRole(&TlTextTheme::headline, &TlColors::text);
    tlSetAccessibleRole(title, QAccessible::Heading);
    auto* subtitle = new TlLabel;
    subtitle->setStyleRole(&TlTextTheme::body, &TlColors::text3);
    column->addWidget(title);
    column->addSpacing(2);
    column->addWidget(subtitle);
    column->addSpacing(14);

    m_controls = new QWidget;
    new TlWrapLayout(m_controls, 8, 8);
    column->addWidget(m_controls);
    column->addSpacing(14);
    auto* divider = new WorkloadLine(1);
    column->addWidget(divider);

    m_content = new QWidget;
    auto* content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    column->addWidget(m_content, 1);

    tlBindTexts(this, [this, title, subtitle](const AppLocalizations& l10n) {
        title->setText(l10n.deskWlTitle());
        subtitle->setText(l10n.deskWlSubtitle());
        rebuildControls();
        if (m_watcher) m_watcher->rebuild();
    });
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

DeskPlannerWorkloadPage::~DeskPlannerWorkloadPage() {
    delete m_watcher;
    m_watcher = nullptr;
}

QDate DeskPlannerWorkloadPage::today() const {
    return localToday(*m_container.read(clockProvider));
}

QString DeskPlannerWorkloadPage::hoursText(double hours) const {
    return tlCatalogue(this).deskSchHours(patternNumber(hours, QStringLiteral("0.#"), tlLocale(this)));
}

void DeskPlannerWorkloadPage::setGroup(WorkloadGroup group) {
    if (m_group == group) return;
    m_group = group;
    m_rowFilter.clear();
    m_levelFilter.clear();
    rebuildControls();
    m_watcher->rebuild();
}

void DeskPlannerWorkloadPage::setRange(WorkloadRange range) {
    m_range = range;
    m_anchor = workloadAnchorFor(range, today());
    rebuildControls();
    m_watcher->rebuild();
}

void DeskPlannerWorkloadPage::setAnchor(QDate anchor) {
    m_anchor = anchor;
    m_watcher->rebuild();
}

void DeskPlannerWorkloadPage::shift(int direction) {
    setAnchor(workloadShift(m_range, m_anchor, direction));
}

void DeskPlannerWorkloadPage::setRowFilter(const QSet<QString>& ids) {
    m_rowFilter = ids;
    m_watcher->rebuild();
}

void DeskPlannerWorkloadPage::setLevelFilter(const QSet<QString>& levels) {
    m_levelFilter = levels;
    m_watcher->rebuild();
}

void DeskPlannerWorkloadPage::setStatusFilter(const QSet<QString>& ids) {
    m_statusFilter = ids;
    m_watcher->rebuild();
}

void DeskPlannerWorkloadPage::setPriorityFilter(const QSet<QString>& ids) {
    m_priorityFilter = ids;
    m_watcher->rebuild();
}

QList<WorkloadCell*> DeskPlannerWorkloadPage::cells() const {
    QList<WorkloadCell*> out;
    if (!m_tableView || m_tableView->isHidden() || !m_rowList) return out;
    for (QWidget* row : m_rowList->widgets()) out.append(static_cast<WorkloadRowLine*>(row)->cells());
    return out;
}

QString DeskPlannerWorkloadPage::periodText() const {
    const QLocale locale = tlLocale(this);
    const QDate first = !m_columns.isEmpty() && !m_columns.first().dates.isEmpty() ? m_columns.first().dates.first() : m_anchor;
    const QDate last = !m_columns.isEmpty() && !m_columns.last().dates.isEmpty() ? m_columns.last().dates.last() : m_anchor;
    if (m_range == WorkloadRange::day) return formatDateSkeleton(first, "MMMMEEEEd", locale);
    return formatDateSkeleton(first, "MMMd", locale) + QStringLiteral(" – ") + formatDateSkeleton(last, "yMMMd", locale);
}

namespace {

// Hands a kept segmented control its choice and its segments' texts.
void showSegments(DeskSegmented* control, const QVariant& selected, const QStringList& labels) {
    control->setSelected(selected);
    const QList<QAbstractButton*> segments = control->segments();
    for (int i = 0; i < segments.size() && i < labels.size(); ++i) segments.at(i)->setText(labels.at(i));
}

// Hands a kept filter chip its title and what the page filters by.
void showFilter(DeskMultiFilter* chip, const QString& title, const QSet<QString>& selected) {
    chip->setTitle(title);
    if (chip->selected() != selected) chip->setSelected(selected);
}

// The rows filter's options: the members, or the projects passing the status and priority filters.
QList<DeskFilterOption> workloadRowOptions(WorkloadGroup group, const AsyncValue<QList<PlannerMember>>& members,
                                           const QList<TimelineProject>& projects) {
    QList<DeskFilterOption> rowOptions;
    if (group == WorkloadGroup::members) {
        if (members.hasValue()) {
            for (const PlannerMember& m : members.value()) rowOptions.append({std::nullopt, m.id, m.name});
        }
    } else {
        for (const TimelineProject& p : projects) rowOptions.append({std::nullopt, p.id, p.name});
    }
    return rowOptions;
}

// A filter's options from the projects' statuses or priorities, each in its colour.
template <class Lookup>
QList<DeskFilterOption> lookupOptions(const AsyncValue<QList<Lookup>>& lookups) {
    QList<DeskFilterOption> options;
    if (lookups.hasValue()) {
        for (const Lookup& s : lookups.value()) {
            options.append({colorFromHex(s->colorCode.value_or(QString())), s->id, s->name});
        }
    }
    return options;
}

}  // namespace

// The controls are kept by what they are: a change of grouping, range or language hands them their texts
// and values, so the segment or button just pressed keeps the focus; only the utilisation filter comes and
// goes with the grouping by members.
void DeskPlannerWorkloadPage::rebuildControls() {
    const AppLocalizations& l10n = tlCatalogue(this);
    if (!m_controlParts) m_controlParts = new TlKeyedChildren(m_controls->layout());
    QList<TlKeyedPart> parts = periodControls(l10n);
    parts.append(filterControls(l10n));
    m_controlParts->setParts(parts);
    m_period = static_cast<TlLabel*>(m_controlParts->child(QStringLiteral("period")));
    m_estimateChip = static_cast<DeskMenuChip*>(m_controlParts->child(QStringLiteral("estimate")));
    m_rowFilterChip = static_cast<DeskMultiFilter*>(m_controlParts->child(QStringLiteral("rows")));
    m_statusChip = static_cast<DeskMultiFilter*>(m_controlParts->child(QStringLiteral("status")));
    m_priorityChip = static_cast<DeskMultiFilter*>(m_controlParts->child(QStringLiteral("priority")));
}

// The grouping, the range and the steps through the periods, then the period shown.
QList<TlKeyedPart> DeskPlannerWorkloadPage::periodControls(const AppLocalizations& l10n) {
    return {
        {QStringLiteral("grouping"),
         [this] {
             auto* grouping = new DeskSegmented({int(WorkloadGroup::members), int(WorkloadGroup::projects)}, int(m_group),
                                                [this](const QVariant& v) {
                                                    const AppLocalizations& t = tlCatalogue(this);
                                                    return WorkloadGroup(v.toInt()) == WorkloadGroup::members ? t.anFilterMembers()
                                                                                                              : t.deskProjects();
                                                });
             connect(grouping, &DeskSegmented::changed, this, [this](const QVariant& v) {
                 QMetaObject::invokeMethod(this, [this, g = WorkloadGroup(v.toInt())] { setGroup(g); }, Qt::QueuedConnection);
             });
             return grouping;
         },
         [this, &l10n](QWidget* w) {
             showSegments(static_cast<DeskSegmented*>(w), int(m_group), {l10n.anFilterMembers(), l10n.deskProjects()});
         }},
        {QStringLiteral("range"),
         [this] {
             auto* range = new DeskSegmented({int(WorkloadRange::day), int(WorkloadRange::week), int(WorkloadRange::month)},
                                             int(m_range), [this](const QVariant& v) {
                                                 const AppLocalizations& t = tlCatalogue(this);
                                                 switch (WorkloadRange(v.toInt())) {
                                                     case WorkloadRange::day: return t.deskWlRangeDay();
                                                     case WorkloadRange::week: return t.deskWlRangeWeek();
                                                     case WorkloadRange::month: return t.deskWlRangeMonth();
                                                 }
                                                 return QString();
                                             });
             connect(range, &DeskSegmented::changed, this, [this](const QVariant& v) {
                 QMetaObject::invokeMethod(this, [this, r = WorkloadRange(v.toInt())] { setRange(r); }, Qt::QueuedConnection);
             });
             return range;
         },
         [this, &l10n](QWidget* w) {
             showSegments(static_cast<DeskSegmented*>(w), int(m_range),
                       {l10n.deskWlRangeDay(), l10n.deskWlRangeWeek(), l10n.deskWlRangeMonth()});
         }},
        {QStringLiteral("previous"),
         [this] {
             auto* previous = new TlIconButton(TlIcons::chevronLeft, QString(), 32);
             connect(previous, &TlIconButton::clicked, this, [this] { shift(-1); });
             return previous;
         },
         [&l10n](QWidget* w) {
             w->setToolTip(l10n.deskPrevious());
             w->setAccessibleName(l10n.deskPrevious());
         }},
        {QStringLiteral("today"),
         [this] {
             auto* todayButton = new TlButton(QString(), TlButtonVariant::secondary);
             todayButton->setCompact(true);
             todayButton->setMinimumButtonHeight(32);
             // Only the period moves: the controls stay.
             connect(todayButton, &TlButton::clicked, this, [this] { setAnchor(workloadAnchorFor(m_range, today())); });
             return todayButton;
         },
         [&l10n](QWidget* w) { static_cast<TlButton*>(w)->setText(l10n.today()); }},
        {QStringLiteral("next"),
         [this] {
             auto* next = new TlIconButton(TlIcons::chevronRight, QString(), 32);
             connect(next, &TlIconButton::clicked, this, [this] { shift(1); });
             return next;
         },
         [&l10n](QWidget* w) {
             w->setToolTip(l10n.deskNext());
             w->setAccessibleName(l10n.deskNext());
         }},
        {QStringLiteral("period"),
         [] {
             auto* period = new TlLabel;
             period->setStyleRole(&TlTextTheme::heading, &TlColors::text);
             period->setMinimumHeight(32);
             return period;
         }},
    };
}

// The default estimate, then the filters: the rows, the projects' status and priority, and (grouping by
// members) the utilisation.
QList<TlKeyedPart> DeskPlannerWorkloadPage::filterControls(const AppLocalizations& l10n) {
    QList<TlKeyedPart> parts{
        {QStringLiteral("estimate"), [] { return new DeskMenuChip(QString(), TlIcons::timer, false, {}); },
         [&l10n](QWidget* w) { w->setToolTip(l10n.deskWlDefaultEstimateTip()); }},
        {QStringLiteral("rows"),
         [this] {
             auto* chip = new DeskMultiFilter(QString(), m_rowFilter, {});
             connect(chip, &DeskMultiFilter::changed, this, [this](const QSet<QString>& s) { setRowFilter(s); });
             return chip;
         },
         [this, &l10n](QWidget* w) {
             showFilter(static_cast<DeskMultiFilter*>(w), m_group == WorkloadGroup::members ? l10n.anFilterMembers() : l10n.deskProjects(),
                        m_rowFilter);
         }},
        {QStringLiteral("status"),
         [this] {
             auto* chip = new DeskMultiFilter(QString(), m_statusFilter, {});
             connect(chip, &DeskMultiFilter::changed, this, [this](const QSet<QString>& s) { setStatusFilter(s); });
             return chip;
         },
         [this, &l10n](QWidget* w) { showFilter(static_cast<DeskMultiFilter*>(w), l10n.status(), m_statusFilter); }},
        {QStringLiteral("priority"),
         [this] {
             auto* chip = new DeskMultiFilter(QString(), m_priorityFilter, {});
             connect(chip, &DeskMultiFilter::changed, this, [this](const QSet<QString>& s) { setPriorityFilter(s); });
             return chip;
         },
         [this, &l10n](QWidget* w) { showFilter(static_cast<DeskMultiFilter*>(w), l10n.priority(), m_priorityFilter); }},
    };
    if (m_group == WorkloadGroup::members) {
        parts.append({QStringLiteral("levels"),
                      [this] {
                          auto* levels = new DeskMultiFilter(QString(), m_levelFilter, {});
                          connect(levels, &DeskMultiFilter::changed, this, [this](const QSet<QString>& s) { setLevelFilter(s); });
                          return levels;
                      },
                      [this, &l10n](QWidget* w) {
                          auto* levels = static_cast<DeskMultiFilter*>(w);
                          showFilter(levels, l10n.deskWlUtilization(), m_levelFilter);
                          levels->setOptions(
                              {{std::nullopt, QStringLiteral("available"), l10n.deskWlUtilAvailable(), &TlColors::green},
                               {std::nullopt, QStringLiteral("near"), l10n.deskWlUtilNear(), &TlColors::amber},
                               {std::nullopt, QStringLiteral("over"), l10n.deskWlUtilOver(), &TlColors::red}});
                      }});
    }
    return parts;
}

// The loading, failed or empty view stands in the table's place; the table waits hidden with its rows.
void DeskPlannerWorkloadPage::setStateView(QWidget* view) {
    if (m_stateView == view) return;
    if (m_stateView) {
        m_stateView->hide();
        m_stateView->deleteLater();
    }
    m_stateView = view;
    if (view) {
        if (m_tableView) m_tableView->hide();
        m_content->layout()->addWidget(view);
    }
}

void DeskPlannerWorkloadPage::markTasksStale() {
    m_container.invalidateFamily(&plannerTasksProvider);
}

void DeskPlannerWorkloadPage::rebuild() {
    if (!m_period) rebuildControls();
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale = tlLocale(this);
    m_watcher->watch(plannerLiveUpdatesProvider);
    const AsyncValue<PlannerSettings> settingsValue = m_watcher->watch(plannerSettingsProvider);
    const PlannerSettings settings = settingsValue.hasValue() ? settingsValue.value() : PlannerSettings{};
    const AsyncValue<QList<PlannerMember>> members = m_watcher->watch(plannerMembersProvider);
    const AsyncValue<QList<TimelineProject>> projects = m_watcher->watch(plannerProjectsProvider);
    const AsyncValue<QList<ProjectStatus>> statuses = m_watcher->watch(projectStatusesProvider);
    const AsyncValue<QList<ProjectLookup>> priorities = m_watcher->watch(projectPrioritiesProvider);
    m_defaultEstimate = m_watcher->watch(plannerDefaultEstimateProvider);

    m_columns = workloadColumns(m_range, m_anchor, settings.workingDays, locale);
    QList<QDate> allDates;
    for (const WorkloadColumn& c : m_columns) allDates.append(c.dates);
    std::optional<AsyncValue<QList<PlannerTask>>> tasks;
    std::optional<PlannerCapacity> capacity;
    if (!allDates.isEmpty()) {
        const PlannerQuery query{workloadYmd(allDates.first()), workloadYmd(allDates.last()), {}, {}};
        tasks = m_watcher->watch(plannerTasksProvider(query));
        const AsyncValue<PlannerCapacity> cap = m_watcher->watch(plannerCapacityProvider(query));
        if (cap.hasValue()) capacity = cap.value();
    }

    // Controls that follow the data.
    m_period->setText(periodText());
    showEstimates(l10n);
    const QList<TimelineProject> allProjects = projects.hasValue() ? projects.value() : QList<TimelineProject>();
    const bool projectFilters = !m_statusFilter.isEmpty() || !m_priorityFilter.isEmpty();
    QSet<QString> passing;
    QList<TimelineProject> passingProjects;
    for (const TimelineProject& p : allProjects) {
        if (!m_statusFilter.isEmpty() && !(p.statusId && m_statusFilter.contains(*p.statusId))) continue;
        if (!m_priorityFilter.isEmpty() && !(p.priorityId && m_priorityFilter.contains(*p.priorityId))) continue;
        passing.insert(p.id);
        passingProjects.append(p);
    }
    m_rowFilterChip->setOptions(workloadRowOptions(m_group, members, passingProjects));
    m_statusChip->setOptions(lookupOptions(statuses));
    m_priorityChip->setOptions(lookupOptions(priorities));

    // The state of the body.
    if (showDataState(members, projects, tasks)) return;
    const QList<PlannerTask> loaded = tasks ? tasks->value() : QList<PlannerTask>();
    m_table = std::make_unique<WorkloadTable>(
        m_group, allDates,
        workloadEntries(loaded, projectFilters ? std::optional(passing) : std::nullopt, m_defaultEstimate, allDates,
                        settings.workingDays),
        settings, capacity);

    fillRows(members.hasValue() ? members.value() : QList<PlannerMember>(), passingProjects);
    if (m_rows.isEmpty()) {
        if (!qobject_cast<TlEmptyState*>(m_stateView)) {
            setStateView(new TlEmptyState(l10n.deskSchEmptyTitle(),
                                          {.message = l10n.deskSchEmptyBody(), .icon = kWorkloadSpeed, .compact = true}));
        }
        return;
    }
    buildTable();
}

// The failed or loading view in place of the table while the rows' source or the tasks are not there:
// whether one shows.
bool DeskPlannerWorkloadPage::showDataState(const AsyncValue<QList<PlannerMember>>& members,
                                            const AsyncValue<QList<TimelineProject>>& projects,
                                            const std::optional<AsyncValue<QList<PlannerTask>>>& tasks) {
    const bool byMembers = m_group == WorkloadGroup::members;
    const bool sourceFailed = byMembers ? (members.hasError() && !members.hasValue())
                                        : (projects.hasError() && !projects.hasValue());
    const bool tasksFailed = tasks && tasks->hasError() && !tasks->hasValue();
    if (sourceFailed || tasksFailed) {
        m_table.reset();
        const std::exception_ptr error = sourceFailed ? (byMembers ? members.error() : projects.error()) : tasks->error();
        if (!qobject_cast<TlErrorState*>(m_stateView)) {
            auto* view = new TlErrorState(error, true);
            connect(view, &TlErrorState::retry, this, [this] {
                m_container.invalidate(plannerMembersProvider);
                m_container.invalidate(plannerProjectsProvider);
                markTasksStale();
            });
            setStateView(view);
        }
        return true;
    }
    const bool sourceLoading = byMembers ? !members.hasValue() : !projects.hasValue();
    if (sourceLoading || (tasks && !tasks->hasValue())) {
        m_table.reset();
        if (!qobject_cast<TlSkeletonList*>(m_stateView)) setStateView(new TlSkeletonList(8));
        return true;
    }
    return false;
}

// The choices of the default estimate, the current one ticked.
void DeskPlannerWorkloadPage::showEstimates(const AppLocalizations& l10n) {
    QList<DeskChoice> estimates;
    for (double h : kEstimateChoices) {
        estimates.append({hoursText(h), h == m_defaultEstimate, [this, h] {
                              launch("planner", m_container.notifier(plannerDefaultEstimateProvider).set(h));
                          }});
    }
    m_estimateChip->setChildren(estimates);
    m_estimateChip->setLabel(l10n.deskWlDefaultEstimate(hoursText(m_defaultEstimate)));
}

// The rows the filters let through: members (also by their utilisation) or the projects passing.
void DeskPlannerWorkloadPage::fillRows(const QList<PlannerMember>& members, const QList<TimelineProject>& projects) {
    const bool byMembers = m_group == WorkloadGroup::members;
    m_rows.clear();
    if (byMembers) {
        for (const PlannerMember& m : members) {
            if (!m_rowFilter.isEmpty() && !m_rowFilter.contains(m.id)) continue;
            if (!m_levelFilter.isEmpty() &&
                !m_levelFilter.contains(workloadLevelKey(workloadLevel(m_table->utilPercent(m.id))))) {
                continue;
            }
            m_rows.append({m.avatarUrl.value_or(QString()), std::nullopt, m.id, m.name});
        }
    } else {
        for (const TimelineProject& p : projects) {
            if (!m_rowFilter.isEmpty() && !m_rowFilter.contains(p.id)) continue;
            m_rows.append({std::nullopt, p.color.value_or(QString()), p.id, p.name});
        }
    }
}

// The table is made once: its header and its rows, kept by what they show, are handed each new answer, so a
// focused cell or chip, an open menu and the scroll stay through a reload or someone else's change.
void DeskPlannerWorkloadPage::makeTable() {
    m_tableView = new QWidget;
    auto* column = new QVBoxLayout(m_tableView);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new WorkloadLine(kHeaderHeight);
    m_headLine = new QHBoxLayout(header);
    m_headLine->setContentsMargins(0, 0, 0, 1);
    m_headLine->setSpacing(0);
    auto* lead = new QWidget;
    lead->setFixedWidth(kLeadWidth);
    m_headLine->addWidget(lead);
    m_summaryHead = new TlLabel;
    m_summaryHead->setFixedStyle(tlTextRoles().captionStrong.withHeight(1.2), &TlColors::text3);
    m_summaryHead->setFixedWidth(kSummaryWidth);
    m_summaryHead->setContentsMargins(8, 0, 0, 0);
    m_headLine->addWidget(m_summaryHead);
    m_headParts = new TlKeyedChildren(m_headLine, 1);
    column->addWidget(header);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Not a Tab stop of its own: Tab goes to its cells, which it scrolls into view.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* body = new QWidget;
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addStretch(1);
    // A member's row and a project's row differ in make-up: the grouping is part of the key.
    m_rowList = new TlKeyedList<WorkloadRow, WorkloadRowLine>(
        rows, [this](const WorkloadRow& row) {
            return (m_group == WorkloadGroup::members ? QStringLiteral("m:") : QStringLiteral("p:")) + row.id;
        },
        [this](const WorkloadRow& row) { return new WorkloadRowLine(row, m_group == WorkloadGroup::members); },
        [this](WorkloadRowLine* line, const WorkloadRow& row) { showRow(line, row); });
    scroll->setWidget(body);
    body->setAutoFillBackground(false);  // setWidget turned it on
    column->addWidget(scroll, 1);
    m_content->layout()->addWidget(m_tableView);
    // The header keeps its columns over the cells while the body shows its scroll bar.
    QScrollBar* bar = scroll->verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, header, [this, bar](int, int max) {
        m_headLine->setContentsMargins(0, 0, max > 0 ? bar->sizeHint().width() : 0, 1);
    });
}

void DeskPlannerWorkloadPage::buildTable() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const bool byMembers = m_group == WorkloadGroup::members;
    if (m_stateView) {
        m_stateView->hide();
        m_stateView->deleteLater();
        m_stateView = nullptr;
    }
    if (!m_tableView) makeTable();
    m_tableView->show();
    // The column heads, one per period, by its place in the range.
    const TlTextStyle headStyle = tlTextRoles().captionStrong.withHeight(1.2);
    m_headParts->sync(
        cellKeys(),
        [headStyle](qsizetype) -> QWidget* {
            auto* label = new TlLabel;
            label->setFixedStyle(headStyle, &TlColors::text3);
            label->setAlignment(Qt::AlignCenter);
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            return label;
        },
        [this](QWidget* label, qsizetype i) { static_cast<TlLabel*>(label)->setText(m_columns.at(i).label); });
    shareWidth(m_headLine, *m_headParts);
    m_summaryHead->setText(byMembers ? l10n.deskWlColUtil() : l10n.deskWlColLoad());
    m_rowList->setValues(m_rows);
}

// The cells' keys: the range and the period's place in it.
QStringList DeskPlannerWorkloadPage::cellKeys() const {
    QStringList keys;
    for (qsizetype i = 0; i < m_columns.size(); ++i) keys.append(QString::number(int(m_range)) + u':' + QString::number(i));
    return keys;
}

void DeskPlannerWorkloadPage::showRow(WorkloadRowLine* line, const WorkloadRow& row) {
    const bool byMembers = m_group == WorkloadGroup::members;
    line->setRow(row);
    const QPointer<DeskPlannerWorkloadPage> self(this);
    line->setCells(
        cellKeys(),
        [&](qsizetype i) {
            const WorkloadColumn& c = m_columns.at(i);
            WorkloadCell::Config config;
            config.entries = m_table->entriesFor(row.id, c.dates);
            if (byMembers) config.capacity = m_table->capacityOf(row.id, c.dates);
            if (m_range != WorkloadRange::month && !c.dates.isEmpty()) config.firstDate = c.dates.first();
            config.rowId = row.id;
            config.rowName = row.name;
            config.expanded = m_range != WorkloadRange::month;
            if (byMembers && config.firstDate) {
                config.addTask = [self, day = *config.firstDate, id = row.id] {
                    if (self) self->addTask(day, id);
                };
            }
            return config;
        },
        this);
    QList<QDate> all;
    for (const WorkloadColumn& c : m_columns) all.append(c.dates);
    line->setSummary(byMembers ? m_table->utilPercent(row.id) : 0, hoursText(WorkloadTable::sum(m_table->entriesFor(row.id, all))));
}

void DeskPlannerWorkloadPage::openTask(const PlannerTask& task) {
    if (!Routes::isSafeId(task.projectId) || !Routes::isSafeId(task.id)) return;
    m_container.read(deskRouterProvider)->go(Routes::task(task.projectId, task.id));
}

void DeskPlannerWorkloadPage::addTask(QDate day, QString memberId) {
    const QPointer<DeskPlannerWorkloadPage> self(this);
    showPlannerAddTask(this, m_container, day, std::move(memberId), [self] {
        if (self) self->markTasksStale();
    });
}

QCoro::Task<> DeskPlannerWorkloadPage::drop(WorkloadEntry entry, QString rowId, QString rowName, QDate date) {
    const bool byMembers = m_group == WorkloadGroup::members;
    const QString key = byMembers ? entry.memberId : entry.task.projectId;
    const bool rowChanges = key != rowId;
    const bool dayChanges = entry.day != workloadYmd(date);
    if (!rowChanges && !dayChanges) co_return;
    const AppLocalizations& l10n = tlCatalogue(this);
    if (!byMembers && rowChanges) {
        TlMessenger::of(this).show(l10n.deskWlNoProjectMove(), {.kind = TlNoticeKind::error});
        co_return;
    }
    std::optional<std::pair<QString, QString>> dates;
    if (dayChanges) {
        dates = workloadDropDates(entry.task, entry.day, date);
        if (!dates) co_return;
    }
    std::optional<std::pair<QString, QString>> member;
    if (rowChanges) member = std::pair(entry.memberId, rowId);
    const QString notice = rowChanges ? l10n.deskSchMovedTo(entry.task.name, rowName)
                                      : l10n.deskSchMovedToDay(entry.task.name, formatDateSkeleton(date, "MMMd", tlLocale(this)));
    co_await runMove(this, std::move(entry), dates, member, notice);
}

void DeskPlannerWorkloadPage::move(const WorkloadEntry& entry) {
    const std::optional<QString> current = entry.task.start ? entry.task.start : entry.task.end;
    QDate initial = current ? QDate::fromString(*current, Qt::ISODate) : QDate();
    if (!initial.isValid()) initial = today();
    const QDateTime now = m_container.read(clockProvider)->now();
    const QPointer<DeskPlannerWorkloadPage> self(this);
    runFor(this, showDateSheet(this, QDateTime(initial, QTime(0, 0)), now, tlCatalogue(this).deskWlMoveDay()),
           [self, entry](const std::optional<DateSheetResult>& result) {
               if (!self || !result || !result->date) return;
               const QDate day = result->date->date();
               const auto dates = workloadDropDates(entry.task, entry.day, day);
               if (!dates) return;
               launch("planner", runMove(self, entry, dates, std::nullopt, tlCatalogue(self).deskWlMoved()));
           });
}

QCoro::Task<> DeskPlannerWorkloadPage::runMove(QPointer<DeskPlannerWorkloadPage> self, WorkloadEntry entry,
                                               std::optional<std::pair<QString, QString>> dates,
                                               std::optional<std::pair<QString, QString>> member, QString notice) {
    if (!self) co_return;
    Container& container = self->m_container;
    const TlMessenger messenger = TlMessenger::of(self);
    const auto l10n = tlCatalogueHandle(self);
    const PlannerTaskMove mover(container.read(plannerApiProvider), container.read(taskSocketProvider),
                                container.read(currentUserProvider));
    PlannerUndo undo;
    try {
        undo = co_await mover.apply(entry.task, dates, member);
    } catch (const CancelledException&) {
        throw;
    } catch (const AppException& error) {
        messenger.error(error);
        co_return;
    }
    container.invalidateFamily(&plannerTasksProvider);
    Container* where = &container;
    messenger.show(notice, {.kind = TlNoticeKind::success, .actionLabel = l10n->undo(), .onAction = [undo, where, messenger] {
                                launch("planner", [](PlannerUndo run, Container* c, TlMessenger m) -> QCoro::Task<> {
                                    try {
                                        co_await run();
                                    } catch (const CancelledException&) {
                                        throw;
                                    } catch (const AppException& error) {
                                        m.error(error);
                                        co_return;
                                    }
                                    c->invalidateFamily(&plannerTasksProvider);
                                }(undo, where, messenger));
                            }});
}

void DeskPlannerWorkloadPage::openChipMenu(QWidget* anchor, const WorkloadEntry& entry) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* menu = new TlPopoverMenu(220);
    const QPointer<DeskPlannerWorkloadPage> self(this);
    menu->addItem(kWorkloadOpen, l10n.deskFilesOpenTask(), [self, entry] {
        if (self) self->openTask(entry.task);
    });
    menu->addItem(kWorkloadEvent, l10n.deskWlMoveDay(), [self, entry] {
        if (self) self->move(entry);
    });
    if (m_group == WorkloadGroup::members) {
        const QList<WorkloadRow> rows = m_rows;
        menu->addSubmenu(kWorkloadPerson, l10n.deskAssignTo(), [self, entry, rows] {
            auto* sub = new TlPopoverMenu(200);
            for (const WorkloadRow& row : rows) {
                if (row.id == entry.memberId) continue;
                sub->addItem(TlIcon{}, row.name, [self, entry, row] {
                    if (!self) return;
                    const QDate day = QDate::fromString(entry.day, Qt::ISODate);
                    launch("planner", self->drop(entry, row.id, row.name, day));
                });
            }
            return static_cast<QWidget*>(sub);
        });
    }
    TlPopover::open(anchor, menu);
}

}  // namespace tallowen

#include "moc_desk_planner_workload_page.cpp"
