/*
 * Runs a project's releases through a table, a form for creating and editing, a picker for work to
 * add, and a detail dialog. The table and the detail watch the shared release and item providers
 * and rebuild when these change; the form and the picker take their input once and hand back a
 * result by closing. Writes end by invalidating the providers through the container rather than
 * through the widget that started them, so the lists are read again even if that dialog is gone.
 * In the detail, m_writing lets one write run at a time, and m_closing stops rebuilds once the
 * dialog is on its way out.
 */
#include "desktop/pages/project/releases/desk_releases.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QKeyEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <cmath>

#include "core/state/clock_provider.h"
#include "core/state/container.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/calendar.h"
#include "core/utils/date_texts.h"
#include "core/utils/errors.h"
#include "core/utils/number_texts.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_chart_motion.h"
#include "core/widgets/tl_check.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_tab_order.h"
#include "core/widgets/tl_text_area.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/project/planning_form.h"
#include "desktop/widgets/task_dialog_frame.h"
#include "features/projects/application/project_actions.h"
#include "features/tasks/application/project_updates.h"
#include "core/widgets/tl_date_sheet.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {

namespace icon {
constexpr TlIcon rocket{0xeb9b};
}  // namespace icon

TlLabel* releaseText(const QString& text, const TlTextStyle& style, TlColorRole role) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style, role);
    // Without a width of its own the text gives way to its neighbours. Callers that need the
    // natural width set Preferred or Fixed afterwards.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

QDate releaseToday(Container& container) {
    // The day comes from the clock provider and not from the system directly, so it follows
    // whatever clock the container holds.
    return localToday(*container.read(clockProvider));
}

// The progress cell: a bar that fills to the percentage with the chart entrance, then the number.
class ReleaseProgressCell : public QWidget {
public:
    // The percentage is kept twice: m_percent is the number printed, m_value the moving one behind
    // the bar.
    explicit ReleaseProgressCell(int percent, QWidget* parent = nullptr) : QWidget(parent), m_percent(percent) {
        m_value = new TlChartValue(this, percent);
        // Each step of the entrance repaints the cell.
        connect(m_value, &TlChartValue::changed, this, [this] { update(); });
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The track takes 100 and the gap 8, which leaves 52 for the number.
    QSize sizeHint() const override { return QSize(160, 20); }
    void setPercent(int percent) {
        m_percent = percent;
        m_value->setValue(percent);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Centres the bar, which is 6 high: in a cell of 20 it runs from 7 to 13.
        const qreal top = height() / 2.0 - 3;
        const QRectF track(0, top, 100, 6);
        p.fillPath(tlRoundedPath(track, 3), c.muted);
        // A current value of 45 becomes 0.45 and fills 45 of the 100 pixels. The clamp keeps
        // values outside 0 to 100 within the track.
        const qreal shown = std::clamp(m_value->current() / 100.0, 0.0, 1.0);
        if (shown > 0) p.fillPath(tlRoundedPath(QRectF(0, top, 100 * shown, 6), 3), c.green);
        // Prints m_percent, so the final number stands from the first frame while the bar is still
        // growing.
        tlDrawTextLine(p, QRectF(108, 0, width() - 108, height()), tlTextRoles().captionEmphasis.withTabular(),
                       QString::number(m_percent) + u'%', Qt::AlignLeft, c.text2);
    }

private:
    int m_percent;
    TlChartValue* m_value;
};

// A row that acts as one button: a click, Return or Space runs it; the focus mark shows around it.
class ReleaseClickRow : public QWidget, public TlAccessibleControl {
public:
    ReleaseClickRow() {
        tlEnsureAccessibility();
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint on entering and leaving, which the underMouse() test in paintEvent
        // depends on.
        setAttribute(Qt::WA_Hover);
    }
    // May be left empty; click and key both test it before the call.
    std::function<void()> onClick;
    // Set for rows that stand for a tick, null for plain ones. It decides whether assistive
    // technology reads a check box or a button.
    TlCheckBox* checkBox = nullptr;
    QAccessible::Role accessibleRole() const override {
        return checkBox ? QAccessible::CheckBox : QAccessible::Button;
    }
    void accessibleState(QAccessible::State& state) const override {
        if (!checkBox) return;
        state.checkable = true;
        state.checked = checkBox->isChecked();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Pulled in by one pixel on each side, so the rounded shape keeps off the widget's edge.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (underMouse()) p.fillPath(tlRoundedPath(r, 8), TlContext::tl(this).surface2);
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, tlRoundedPath(r, 8));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Acts on release and only inside the row, so pressing and then dragging away cancels.
        // Nothing follows the call, because onClick may close the dialog this row lives in.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick) onClick();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) &&
            onClick) {
            onClick();
            return;
        }
        // Other keys, and these three while onClick is empty, go on to the default handling and
        // from there to the parents.
        QWidget::keyPressEvent(event);
    }
};

QWidget* releaseRow(std::initializer_list<QWidget*> widgets, int spacing = 10) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* w : widgets) {
        // A null entry stands for a stretch: {pill, nullptr} keeps the pill at its natural width
        // on the left.
        if (w) layout->addWidget(w);
        else layout->addStretch(1);
    }
    return row;
}

// A release saved by its form: the release, and the work picked for a new one added to it (the count), or
// refused (the release stays).
struct ReleaseSaved {
    ProjectRelease release;
    std::optional<int> added;
    bool workFailed = false;
};

// The parameters are taken by value because a coroutine outlives the call that started it;
// references to the caller's locals could dangle after the first co_await.
QCoro::Task<ReleaseSaved> saveRelease(std::shared_ptr<ReleasesApi> api, QString projectId,
                                      QCoro::Task<ProjectRelease> save, QStringList picked) {
    // Saving comes first, as addItems needs the id of the saved release. If it throws, the
    // exception leaves from here and no work is added.
    ReleaseSaved saved{co_await std::move(save)};
    // Without picks, added stays empty, which the form's notice tells apart from a count.
    if (picked.isEmpty()) co_return saved;
    try {
        saved.added = co_await api->addItems(projectId, saved.release.id, picked);
    } catch (const CancelledException&) {
        // Passed on ahead of the wider handler below, so a cancelled call isn't reported as
        // refused work.
        throw;
    } catch (const AppException&) {
        // Recorded instead of thrown: the release exists by now, and an exception would make the
        // whole save look failed.
        saved.workFailed = true;
    }
    co_return saved;
}

}  // namespace

QString releaseDateText(const std::optional<QString>& text, const QLocale& locale) {
    if (!text) return QStringLiteral("–");
    // Ten characters hold the year, month and day, so a timestamp with a time behind the day
    // parses as well. A missing and an unreadable date both end as a dash.
    const QDate day = QDate::fromString(text->left(10), Qt::ISODate);
    if (!day.isValid()) return QStringLiteral("–");
    return formatDateSkeleton(day, "yMMMd", locale);
}

ReleaseConfidenceLook releaseConfidenceLook(const AppLocalizations& l10n, ReleaseConfidence confidence) {
    switch (confidence) {
    case ReleaseConfidence::released: return {l10n.deskRlReleased(), &TlColors::greenText};
    case ReleaseConfidence::planning: return {l10n.deskRlPlanning(), &TlColors::text3};
    case ReleaseConfidence::overdue: return {l10n.deskRlOverdue(), &TlColors::redText};
    case ReleaseConfidence::atRisk: return {l10n.anStatAtRisk(), &TlColors::amberText};
    // Leaves the switch for the return below, which also serves a value that matches no case.
    case ReleaseConfidence::onTrack: break;
    }
    return {l10n.anStatOnTrack(), &TlColors::greenText};
}

QString releasePointsText(const std::optional<double>& points, const QLocale& locale) {
    if (!points) return QStringLiteral("–");
    // One optional decimal: 3 reads "3", and 2.5 reads "2.5" where the locale uses a point.
    return patternNumber(*points, QStringLiteral("0.#"), locale);
}

// An empty result means one thing, a name that is blank after trimming. A blank description or an
// invalid day is simply left out of the draft, so " 1.2 " with a description of spaces gives the
// name "1.2" and nothing else.
std::optional<ReleaseDraft> releaseDraftFrom(const QString& name, const QString& description,
                                             const std::optional<QDate>& target) {
    ReleaseDraft draft;
    draft.name = name.trimmed();
    if (draft.name.isEmpty()) return std::nullopt;
    const QString text = description.trimmed();
    if (!text.isEmpty()) draft.description = text;
    if (target && target->isValid()) draft.targetDate = target->toString(Qt::ISODate);
    return draft;
}

// ---- the tab ----

DeskReleases::DeskReleases(Container& container, QString projectId, std::function<void(const QString&)> openTask,
                           QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)), m_openTask(std::move(openTask)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 10, 20, 10);
    m_subtitle = releaseText(QString(), tlTextRoles().body, &TlColors::text3);
    row->addWidget(m_subtitle, 1);
    m_new = new TlButton(QString(), TlButtonVariant::primary);
    m_new->setCompact(true);
    m_new->setMinimumButtonHeight(32);
    m_new->setLeadingIcon(TlIcons::add);
    // Passing no release is what makes the form create one.
    connect(m_new, &TlButton::clicked, this, [this] { openForm(std::nullopt); });
    row->addWidget(m_new);
    column->addWidget(header);
    column->addWidget(new TlDivider);

    auto* area = new QWidget;
    // Holds the table for good, plus at most one loading or error view beside it, tracked in
    // m_stateView.
    m_stack = new QStackedLayout(area);
    m_table = new TlDataTable<ProjectRelease>;
    m_table->setRowHeight(42);
    m_table->setRowKey([](const ProjectRelease& r) { return r.id; });
    m_table->onOpen([this](const ProjectRelease& r) { openDetail(r); });
    m_stack->addWidget(m_table);
    column->addWidget(area, 1);

    // Follows the widgets, because rebuild() writes to them straight away.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
}

DeskReleases::~DeskReleases() = default;

void DeskReleases::reload() {
    // Drops just the list of releases; the items of a release have a provider of their own, which
    // reloadOf() covers.
    m_container.invalidate(*releasesProvider(m_projectId));
}

void DeskReleases::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // The same right decides in the detail over editing and marking as released.
    const bool mayManage = m_watcher->watch(projectPermissionsProvider(m_projectId))->canManageSettings;
    m_subtitle->setText(l10n.deskRlSubtitle());
    m_new->setText(l10n.deskRlNew());
    m_new->setVisible(mayManage);

    const QLocale locale = tlLocale(this);
    // Taken once for the pass, so all rows are judged against the same day.
    const QDate today = releaseToday(m_container);
    QList<TlColumn<ProjectRelease>> columns;
    columns.append({.key = QStringLiteral("release"), .label = l10n.deskRlColRelease(),
                    .cell = [](const ProjectRelease& r, QWidget*) -> QWidget* {
                        auto* holder = new QWidget;
                        auto* lines = new QVBoxLayout(holder);
                        lines->setContentsMargins(0, 0, 0, 0);
                        lines->setSpacing(0);
                        // With its partner below, this centres the block, whether it has one line
                        // or two.
                        lines->addStretch(1);
                        lines->addWidget(releaseText(r.name, tlTextRoles().bodyStrong, &TlColors::text));
                        // simplified() turns line breaks and runs of spaces into single spaces, so
                        // a description of several paragraphs stays one line in the low row.
                        if (r.description && !r.description->isEmpty())
                            lines->addWidget(releaseText(r.description->simplified(),
                                                         tlTextRoles().micro, &TlColors::text3));
                        lines->addStretch(1);
                        holder->setAttribute(Qt::WA_TransparentForMouseEvents);
                        return holder;
                    },
                    .width = 300, .resizable = true});
    columns.append({.key = QStringLiteral("status"), .label = l10n.status(),
                    .cell = [l10n = tlCatalogueHandle(this)](const ProjectRelease& r, QWidget*) -> QWidget* {
                        auto* pill = new TlPill(r.isReleased ? l10n->deskRlReleased() : l10n->deskRlUnreleased(),
                                                r.isReleased ? TlTone::green : TlTone::gray);
                        auto* holder = releaseRow({pill, nullptr});
                        holder->setAttribute(Qt::WA_TransparentForMouseEvents);
                        return holder;
                    },
                    .width = 160, .resizable = true, .movable = true});  // room for the longest pill ("Unveröffentlicht")
    columns.append({.key = QStringLiteral("target"), .label = l10n.deskRlColTarget(),
                    .text = [locale](const ProjectRelease& r) { return releaseDateText(r.targetDate, locale); },
                    .width = 140, .resizable = true, .movable = true});
    columns.append({.key = QStringLiteral("progress"), .label = l10n.deskPmColProgress(),
                    .cell = [](const ProjectRelease& r, QWidget*) -> QWidget* {
                        return new ReleaseProgressCell(releaseProgress(r));
                    },
                    .width = 190, .resizable = true, .movable = true});
    columns.append({.key = QStringLiteral("bugs"), .label = l10n.deskRlColBugs(),
                    .cell = [](const ProjectRelease& r, QWidget*) -> QWidget* {
                        // No open critical bugs reads as a muted 0; from 1 upwards the number
                        // turns red.
                        auto* label = releaseText(QString::number(r.openCriticalBugs),
                                                  tlTextRoles().bodyStrong.withTabular(),
                                                  r.openCriticalBugs < 1 ? &TlColors::text3 : &TlColors::redText);
                        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                        label->setAttribute(Qt::WA_TransparentForMouseEvents);
                        return label;
                    },
                    .width = 120, .numeric = true, .resizable = true, .movable = true});
    columns.append({.key = QStringLiteral("confidence"), .label = l10n.deskRlColConfidence(),
                    .cell = [l10n = tlCatalogueHandle(this), today](const ProjectRelease& r, QWidget*) -> QWidget* {
                        // The judgement and its look are separate steps: one function weighs the
                        // release against today, the other picks the text and colour for the
                        // outcome.
                        const ReleaseConfidenceLook look = releaseConfidenceLook(*l10n, releaseConfidence(r, today));
                        auto* label = releaseText(look.label, tlTextRoles().bodyStrong, look.color);
                        label->setAttribute(Qt::WA_TransparentForMouseEvents);
                        return label;
                    },
                    .width = 140, .resizable = true, .movable = true});
    m_table->setColumns(columns);
    m_table->setEmptyView(new TlEmptyState(l10n.deskRlEmptyTitle(),
                                           {.message = l10n.deskRlEmptyBody(), .icon = icon::rocket, .compact = true}));

    const AsyncValue<QList<ProjectRelease>> releases = m_watcher->watch(releasesProvider(m_projectId));
    // Decided by the value first: a list that is there stays on show even if the state carries an
    // error too.
    if (!releases.hasValue()) {
        if (releases.hasError()) {
            auto* error = new TlErrorState(releases.error(), true);
            connect(error, &TlErrorState::retry, this, [this] { reload(); });
            showState(error);
        } else {
            showState(new TlSkeletonList(6));
        }
        return;
    }
    m_shown = releases.value();
    m_table->setRows(m_shown);
    // The state view goes as soon as there is data. It is deleted later and not at once, because
    // its own retry button may be what led here.
    if (m_stateView) {
        m_stateView->hide();
        m_stateView->deleteLater();
        m_stateView = nullptr;
    }
    m_stack->setCurrentWidget(m_table);
}

void DeskReleases::showState(QWidget* view) {
    if (m_stateView) {
        // Hidden at once: a replaced view must not stand beside its successor until it is deleted.
        m_stateView->hide();
        m_stateView->hide();
        m_stateView->deleteLater();
    }
    // Remembered so that the next state, or the table, can clear it away.
    m_stateView = view;
    m_stack->addWidget(view);
    m_stack->setCurrentWidget(view);
}

void DeskReleases::openForm(const std::optional<ProjectRelease>& release) {
    const AsyncValue<QList<ProjectRelease>> held = m_container.read(releasesProvider(m_projectId));
    // The list serves to suggest a name, so a form opened before it has loaded simply gets an
    // empty one.
    const QList<ProjectRelease> releases = held.hasValue() ? held.value() : QList<ProjectRelease>();
    showReleaseForm(this, m_container, m_projectId, release, releases);
}

void DeskReleases::openDetail(const ProjectRelease& release) {
    const bool mayManage = m_container.read(projectPermissionsProvider(m_projectId))->canManageSettings;
    // The detail gets the id and not the release, so it looks up the current version itself and
    // notices when the release is gone. The managing right is the one held at the moment of
    // opening.
    auto* detail = new DeskReleaseDetail(
        m_container, m_projectId, release.id, mayManage,
        [this](const ProjectRelease& r) { openForm(r); }, m_openTask);
    // Reads the list again after closing, whatever the result was.
    runFor(this, showDeskDialog<bool>(this, detail), [this](const std::optional<bool>&) { reload(); });
}

// ---- the form ----

DeskReleaseForm::DeskReleaseForm(Container& container, QString projectId, std::optional<ProjectRelease> release,
                                 const QList<ProjectRelease>& releases, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)), m_release(std::move(release)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // Asks the member, since the parameter was moved from in the initialiser list. m_release stays
    // as it is from here on, so a form never changes between creating and editing.
    const bool creating = !m_release;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    m_name = new TlTextField(l10n.deskRlName());
    m_name->setHint(l10n.deskRlNameHint());
    m_name->setAutofocus(true);
    m_name->lineEdit()->setMaxLength(50);
    // A new release starts with a name suggested from the existing ones, which can be typed over.
    m_name->setText(creating ? suggestNextReleaseName(releases) : m_release->name);
    m_name->setValidator([this](const QString& text) -> std::optional<QString> {
        // An empty name is no error until a save was tried, so clearing the field to type another
        // name shows no complaint.
        if (m_tried && text.trimmed().isEmpty()) return tlCatalogue(this).deskRlNameRequired();
        return std::nullopt;
    });
    // Checked again with each edit, which clears the message as soon as a name is typed.
    connect(m_name, &TlTextField::edited, this, [this] { m_name->validate(); });
    connect(m_name, &TlTextField::submitted, this, [this] { save(); });
    column->addWidget(m_name);

    m_targetField = new TlButton(QString(), TlButtonVariant::outline);
    m_targetField->setTrailingIcon(TlIcons::calendarToday);
    m_targetField->setAccessibleName(l10n.deskRlTarget());
    connect(m_targetField, &TlButton::clicked, this, [this] { pickTarget(); });
    column->addWidget(planningLabelled(l10n.deskRlTarget(), m_targetField));
    if (m_release && m_release->targetDate) {
        const QDate day = QDate::fromString(*m_release->targetDate, Qt::ISODate);
        // An unreadable date counts as no target.
        if (day.isValid()) m_target = day;
    }
    // Called even without a day, so the button's text and m_target start out in step.
    setTargetDay(m_target);

    m_description = new TlTextArea(l10n.deskRlDescriptionHint(), 3, 3);
    m_description->setAccessibleName(l10n.deskColDescription());
    planningLimitText(m_description, [] { return 1000; });
    if (m_release && m_release->description) m_description->setText(*m_release->description);
    column->addWidget(planningLabelled(l10n.deskColDescription(), m_description));

    // Work can be picked for a new release only; an existing one gets its work through the detail
    // dialog.
    if (creating) {
        auto* note = releaseText(l10n.deskRlWorkOptional(), tlTextRoles().caption, &TlColors::text3);
        note->setWrapping(true);
        column->addWidget(note);
        m_addWork = new TlButton(l10n.deskRlAddWork(), TlButtonVariant::secondary);
        m_addWork->setCompact(true);
        m_addWork->setLeadingIcon(TlIcons::add);
        connect(m_addWork, &TlButton::clicked, this, [this] { pickWork(); });
        m_pickedCount = releaseText(QString(), tlTextRoles().bodyStrong, &TlColors::text);
        // Back to the natural width: releaseText() would let the count shrink to nothing beside
        // the buttons.
        m_pickedCount->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        m_clear = new TlIconButton(TlIcons::close, l10n.clear(), 28);
        m_clear->setIconSize(16);
        connect(m_clear, &TlIconButton::clicked, this, [this] { setPickedWork({}); });
        m_workRow = releaseRow({m_addWork, m_pickedCount, m_clear, nullptr});
        column->addWidget(m_workRow);
        // Nothing is picked yet, so this hides the count and the clear button.
        showPicked();
    }

    m_cancel = new TlButton(l10n.cancel(), TlButtonVariant::outline);
    m_cancel->setCompact(true);
    // An empty result says cancelled, whereas a save closes with true.
    connect(m_cancel, &TlButton::clicked, this, [this] { planningClose(this, QVariant()); });
    m_save = new TlButton(l10n.save(), TlButtonVariant::primary);
    m_save->setCompact(true);
    connect(m_save, &TlButton::clicked, this, [this] { save(); });
    auto* frame = new TaskDialogFrame(creating ? l10n.deskRlNew() : l10n.deskRlEdit(), content, {m_cancel, m_save}, 412);
    frame->titleLabel()->setStyleRole(&TlTextTheme::title, &TlColors::text);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
}

DeskReleaseForm::~DeskReleaseForm() = default;

void DeskReleaseForm::setTargetDay(const std::optional<QDate>& day) {
    // The single place that changes both the day and the text showing it; save() reads m_target
    // and never the text.
    m_target = day;
    m_targetField->setText(day ? formatDateSkeleton(*day, "yMMMd", tlLocale(this)) : QString());
}

void DeskReleaseForm::pickTarget() {
    const QDateTime now = m_container.read(clockProvider)->now();
    // Noon instead of midnight, so a shift of a few hours between time zones can't push the moment
    // into the neighbouring day.
    const std::optional<QDateTime> current =
        m_target ? std::optional<QDateTime>(QDateTime(*m_target, QTime(12, 0))) : std::nullopt;
    runFor(this, showDateSheet(this, current, now, tlCatalogue(this).deskRlTarget()),
           [this](const std::optional<DateSheetResult>& result) {
               // A cancelled sheet, or one that cleared the day, leaves the target as it was.
               if (!result || !result->date) return;
               // Converted to local time before the day is taken, as the same moment can fall on
               // another day in UTC.
               const QDate day = result->date->toLocalTime().date();
               // A day outside this span is ignored and the previous target stays. Both ends are
               // allowed.
               if (day >= QDate(2000, 1, 1) && day <= QDate(2100, 1, 1)) setTargetDay(day);
           });
}

void DeskReleaseForm::setPickedWork(const QStringList& ids) {
    // Replaces the list instead of adding to it: the picker starts from the present picks and
    // returns them all, and the clear button passes an empty list.
    m_picked = ids;
    showPicked();
}

void DeskReleaseForm::showPicked() {
    // An editing form has no such row, so there is nothing to show.
    if (!m_pickedCount) return;
    const bool any = !m_picked.isEmpty();
    m_pickedCount->setText(any ? tlCatalogue(this).deskRlWorkSelected(int(m_picked.size())) : QString());
    m_pickedCount->setVisible(any);
    m_clear->setVisible(any);
}

void DeskReleaseForm::pickWork() {
    runFor(this, showWorkPicker(this, m_container, m_projectId, m_picked),
           [this](const std::optional<QStringList>& ids) {
               // No value means the picker was cancelled, which keeps the earlier picks.
               if (ids) setPickedWork(*ids);
           });
}

void DeskReleaseForm::setSaving(bool saving) {
    // The flag is what save() tests; the button's loading state is the visible half.
    m_saving = saving;
    m_save->setLoading(saving);
}

void DeskReleaseForm::save() {
    // Return in the name field also leads here, so a second save has to be stopped by the flag and
    // not just by the button.
    if (m_saving) return;
    const std::optional<ReleaseDraft> draft = releaseDraftFrom(m_name->text(), m_description->text(), m_target);
    if (!draft) {
        // Set before validating, because the validator stays quiet until it is true.
        m_tried = true;
        m_name->validate();
        return;
    }
    const auto api = m_container.read(releasesApiProvider);
    const QString projectId = m_projectId;
    // Picks belong to a new release, so an update passes an empty list and saveRelease() ends
    // after the first step.
    const QStringList picked = m_release ? QStringList() : m_picked;
    // Create and update give the same kind of task, so everything from here on is shared.
    auto work = m_release ? api->update(projectId, m_release->id, draft->name, draft->description, draft->targetDate)
                          : api->create(projectId, draft->name, draft->description, draft->targetDate);
    const bool creating = !m_release;
    // The landed step runs on copies and this pointer and never on the form, which may be gone by
    // then. The container has to outlive the write.
    Container* store = &m_container;
    // The release and the work picked for it land whatever becomes of the form meanwhile.
    runDialogWrite<ReleaseSaved>(
        this, saveRelease(api, projectId, std::move(work), picked),
        {.busy = [this](bool busy) { setSaving(busy); },
         .landed =
             [store, projectId, messenger = TlMessenger::of(this), l10n = tlCatalogueHandle(this)](const ReleaseSaved& saved) {
                 // Comes first, since the release was saved even when its work was refused.
                 store->invalidate(*releasesProvider(projectId));
                 if (saved.workFailed)
                     messenger.show(l10n->deskRlWorkFailed(saved.release.name), {.kind = TlNoticeKind::error});
             },
         .notice = [creating](const AppLocalizations& l10n, const ReleaseSaved& saved) {
             // The landed step has already told of the refused work, so no second text is given.
             if (saved.workFailed) return QString();
             // Work that was added goes before the plain messages: a new release with three items
             // is announced by its count, one without items by its name.
             if (saved.added) return l10n.deskRlAdded(*saved.added);
             return creating ? l10n.deskRlCreated(saved.release.name) : l10n.deskRlUpdated();
         },
         .closeWith = QVariant(true)});
}

// ---- the work picker ----

DeskWorkPicker::DeskWorkPicker(Container& container, QString projectId, const QStringList& picked, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)) {
    // Copies the ids in order and drops repeats. setPicked() keeps to the same rule, so the number
    // of ids is the number of items.
    for (const QString& id : picked)
        if (!m_picked.contains(id)) m_picked.append(id);
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    // A fixed height keeps the dialog from jumping when the list, an error or the empty note
    // replaces the skeleton.
    content->setFixedHeight(360);
    m_areaLayout = new QVBoxLayout(content);
    m_areaLayout->setContentsMargins(0, 0, 0, 0);

    auto* cancel = new TlButton(l10n.cancel(), TlButtonVariant::outline);
    cancel->setCompact(true);
    connect(cancel, &TlButton::clicked, this, [this] { planningClose(this, QVariant()); });
    m_add = new TlButton(l10n.deskRlAddWork(), TlButtonVariant::primary);
    m_add->setCompact(true);
    // Picks brought along from the form count, so the button can be ready before the list has
    // loaded.
    m_add->setEnabled(!m_picked.isEmpty());
    connect(m_add, &TlButton::clicked, this, [this] {
        // The result is never an empty list. Dropping an earlier choice altogether is left to the
        // form's clear button.
        if (!m_picked.isEmpty()) planningClose(this, QVariant(m_picked));
    });
    auto* frame = new TaskDialogFrame(l10n.deskRlAddWork(), content, {cancel, m_add}, 512);
    frame->titleLabel()->setStyleRole(&TlTextTheme::title, &TlColors::text);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    // Last, because it shows a skeleton at once and showArea() needs the area's layout and the
    // frame.
    load();
}

DeskWorkPicker::~DeskWorkPicker() = default;

void DeskWorkPicker::setPicked(const QString& id, bool picked) {
    if (picked && !m_picked.contains(id)) m_picked.append(id);
    // removeAll does nothing for an id that isn't there, so repeated calls do no harm.
    if (!picked) m_picked.removeAll(id);
    m_add->setEnabled(!m_picked.isEmpty());
}

void DeskWorkPicker::showArea(QWidget* view) {
    if (m_areaView) {
        // Hidden at once: a replaced view must not stand beside its successor until it is deleted.
        m_areaView->hide();
        // Retry in the error view calls load() and so comes here while that very view is still
        // sending its signal; deleting it at once would pull it from under its own call.
        m_areaView->deleteLater();
    }
    // Kept so that the following call knows what to replace.
    m_areaView = view;
    m_areaLayout->addWidget(view, 1);
    // Made after the dialog's buttons: its rows go back before them in the Tab order.
    if (auto* frame = findChild<TaskDialogFrame*>()) tlChainTabStops(nullptr, {view, frame->actionRow()});
}

void DeskWorkPicker::load() {
    // Shown before the request, on the first load and on each retry alike.
    showArea(new TlSkeletonList(4));
    runFor(this, m_container.read(releasesApiProvider)->available(m_projectId),
           [this](const QList<ReleaseItem>& items) { showItems(items); },
           [this](const AppException& error) {
               auto* view = new TlErrorState(error.toExceptionPtr(), true);
               // Retrying repeats the whole of load(), skeleton included, and leaves the picks
               // untouched.
               connect(view, &TlErrorState::retry, this, [this] { load(); });
               showArea(view);
           });
}

void DeskWorkPicker::showItems(const QList<ReleaseItem>& items) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // Nothing available is an answer, not an error, so it gets a plain note without a retry.
    if (items.isEmpty()) {
        auto* none = releaseText(l10n.deskRlNothingToAdd(), tlTextRoles().body, &TlColors::text3);
        none->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        none->setContentsMargins(0, 24, 0, 24);
        showArea(none);
        return;
    }
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);  // a container: Tab goes to the rows
    scroll->viewport()->setAutoFillBackground(false);
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 8, 0);
    rows->setSpacing(0);
    for (const ReleaseItem& item : items) {
        QString subtitle = item.key;
        // A key "AB-12" with the status "Open" reads "AB-12 · Open"; without a status the key
        // stands alone.
        if (item.statusName && !item.statusName->isEmpty()) subtitle += QStringLiteral(" · ") + *item.statusName;
        auto* row = new ReleaseClickRow;
        // The row takes the focus, not its labels, so it needs the whole text as its own name.
        row->setAccessibleName(item.name + QStringLiteral(", ") + subtitle);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(8, 6, 8, 6);
        line->setSpacing(12);
        auto* box = new TlCheckBox(m_picked.contains(item.id));
        // The click has to land on the row. A box that took it would flip by itself and m_picked
        // would not hear of it.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(box);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(releaseText(item.name, tlTextRoles().bodyEmphasis, &TlColors::text));
        texts->addWidget(releaseText(subtitle, tlTextRoles().caption, &TlColors::text3));
        line->addLayout(texts, 1);
        row->onClick = [this, box, id = item.id] {
            // The box flips first and its new state is then written to m_picked, so the two can't
            // drift apart.
            box->setChecked(!box->isChecked());
            setPicked(id, box->isChecked());
        };
        // Makes the row read as a check box with this one's state.
        row->checkBox = box;
        rows->addWidget(row);
    }
    // Takes up the spare height, so a short list stays at the top.
    rows->addStretch(1);
    scroll->setWidget(list);
    list->setAutoFillBackground(false);  // after setWidget, which turns it on: the dialog's surface shows
    // The dialog opened on Cancel while the list was loading: unless the keyboard has gone elsewhere meanwhile,
    // it moves on to the first row.
    QWidget* focus = window()->focusWidget();
    auto* frame = findChild<TaskDialogFrame*>();
    // True when nothing has the focus, when it lies outside the picker, or when it still rests on
    // the first button of the action row, which is Cancel. It is worked out before showArea(),
    // because swapping the view and chaining the Tab stops could disturb what is being asked.
    const bool opening = !focus || !isAncestorOf(focus) || (frame && tlTabStops(frame->actionRow()).value(0) == focus);
    showArea(scroll);
    // Follows showArea(), as the rows have to be in the window before one can take the focus.
    if (opening) tlRefocus(list, 0);
}

// ---- the detail ----

DeskReleaseDetail::DeskReleaseDetail(Container& container, QString projectId, QString releaseId, bool mayManage,
                                     std::function<void(const ProjectRelease&)> edit,
                                     std::function<void(const QString&)> openTask, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_projectId(std::move(projectId)),
      m_releaseId(std::move(releaseId)),
      m_mayManage(mayManage),
      m_editRelease(std::move(edit)),
      m_openTask(std::move(openTask)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // An empty holder: showHeader() puts a fresh pill into it on each pass.
    m_pill = new QWidget;
    new QHBoxLayout(m_pill);
    m_pill->layout()->setContentsMargins(0, 0, 0, 0);
    m_title = releaseText(QString(), tlTextRoles().title, &TlColors::text);
    // Read as a heading, because the frame's own title is hidden further down.
    tlSetAccessibleRole(m_title, QAccessible::Heading);
    m_edit = new TlIconButton(TlIcons::edit, l10n.deskRlEdit(), 30);
    m_edit->setIconSize(18);
    connect(m_edit, &TlIconButton::clicked, this, [this] {
        // m_release is empty while the releases load, and the callback may have been left out.
        if (m_release && m_editRelease) m_editRelease(*m_release);
    });
    m_percent = releaseText(QString(), tlTextRoles().heading.withTabular(), &TlColors::text2);
    // Keeps the percentage at its full width, so a long name gives way instead.
    m_percent->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_headerRow = releaseRow({m_pill, m_title, m_edit, m_percent});
    // Index 1 is the title, which takes the spare width and pushes the edit button and the
    // percentage to the right. The cast holds because releaseRow() always makes a QHBoxLayout;
    // adding a widget before the title would shift the index.
    static_cast<QHBoxLayout*>(m_headerRow->layout())->setStretch(1, 1);
    column->addWidget(m_headerRow);

    m_description = releaseText(QString(), tlTextRoles().body.withHeight(1.4), &TlColors::text3);
    m_description->setWrapping(true);
    column->addWidget(m_description);

    auto* heading = releaseText(l10n.deskRlWork(), tlTextRoles().heading, &TlColors::text);
    m_addWork = new TlButton(l10n.deskRlAddWork(), TlButtonVariant::secondary);
    m_addWork->setCompact(true);
    m_addWork->setMinimumButtonHeight(30);
    m_addWork->setLeadingIcon(TlIcons::add);
    connect(m_addWork, &TlButton::clicked, this, [this] { addWork(); });
    auto* workRow = releaseRow({heading, m_addWork});
    // Index 0 is the heading, so the button moves to the right edge.
    static_cast<QHBoxLayout*>(workRow->layout())->setStretch(0, 1);
    column->addWidget(workRow);

    m_itemsHost = new QWidget;
    m_itemsLayout = new QVBoxLayout(m_itemsHost);
    m_itemsLayout->setContentsMargins(0, 0, 0, 0);
    m_itemsLayout->setSpacing(0);
    column->addWidget(m_itemsHost);
    // Room the dialog has beyond its parts stays under them.
    column->addStretch(1);

    auto* close = new TlButton(l10n.deskClose(), TlButtonVariant::outline);
    close->setCompact(true);
    connect(close, &TlButton::clicked, this, [this] { closeDetail(); });
    m_mark = new TlButton(l10n.deskRlMarkReleased(), TlButtonVariant::primary);
    m_mark->setCompact(true);
    connect(m_mark, &TlButton::clicked, this, [this] { markReleased(); });
    auto* frame = new TaskDialogFrame(QString(), content, {close, m_mark}, 772);
    // The release's name in the content serves as the title.
    frame->titleLabel()->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    setMaximumHeight(640);

    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    // The first pass runs within the constructor, so the dialog has its content before it is
    // opened. It also means rebuild() can run before there is an overlay to close, which
    // findRelease() has to allow for.
    m_watcher->rebuild();
}

DeskReleaseDetail::~DeskReleaseDetail() = default;

void DeskReleaseDetail::closeDetail() {
    // Set before closing, so a provider change that arrives on the way out doesn't build the
    // content again.
    m_closing = true;
    planningClose(this, QVariant(true));
}

void DeskReleaseDetail::rebuild() {
    // A dialog that is closing keeps what it shows.
    if (m_closing) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const AsyncValue<QList<ProjectRelease>> releases = m_watcher->watch(releasesProvider(m_projectId));
    const std::optional<ProjectRelease> release = findRelease(l10n, releases);
    // Tested a second time because findRelease() sets the flag when the release is gone. Going on
    // would blank the header for the moment before the dialog closes.
    if (m_closing) return;
    // The edit button and markReleased() act on this copy, so both follow the newest version.
    m_release = release;
    const AsyncValue<QList<ReleaseItem>> items =
        m_watcher->watch(releaseItemsProvider(ReleaseItemsKey{m_projectId, m_releaseId}));
    // Feeds the question asked before releasing: five items with two done leave 3. It stays 0
    // until the items are there.
    m_openCount = 0;
    if (items.hasValue())
        for (const ReleaseItem& item : items.value())
            if (!item.isDone) ++m_openCount;

    const bool released = release && release->isReleased;
    showHeader(l10n, release);

    if (m_itemsView) {
        // Hidden at once: a replaced view must not stand beside its successor until it is deleted.
        m_itemsView->hide();
        // Later and not now, because the click that led here may come from a button inside this
        // view.
        m_itemsView->deleteLater();
    }
    QWidget* view = itemsView(l10n, items, released);
    m_itemsView = view;
    m_itemsLayout->addWidget(view);
    // Made after the dialog's buttons: its rows go back between "Add work" and the buttons in the Tab order.
    tlChainTabStops(m_addWork, {view});
    // The dialog follows its content's height (a list replacing the skeleton, a removed item).
    for (QWidget* w = m_itemsHost; w && w != this; w = w->parentWidget()) w->updateGeometry();
    // The loop stops below the dialog, so the dialog's own hint is renewed here.
    updateGeometry();
}

// The release among the project's, none while they load. A release gone (deleted elsewhere) is none, and
// the dialog says so and closes.
std::optional<ProjectRelease> DeskReleaseDetail::findRelease(const AppLocalizations& l10n,
                                                             const AsyncValue<QList<ProjectRelease>>& releases) {
    // Loading and failing both end here, so neither is mistaken for a deleted release.
    if (!releases.hasValue()) return std::nullopt;
    for (const ProjectRelease& r : releases.value())
        if (r.id == m_releaseId) return r;
    // The release is gone: say so and close rather than stand empty.
    TlMessenger::of(this).show(l10n.deskRlGone(), {.kind = TlNoticeKind::error});
    // Set at once although the close is queued: a rebuild in between stops at its first line, and
    // the message appears a single time.
    m_closing = true;
    // After the current turn: the dialog may be on its way into its overlay still.
    QMetaObject::invokeMethod(this, [this] { planningClose(this, QVariant(true)); }, Qt::QueuedConnection);
    // The caller tells this from loading by m_closing.
    return std::nullopt;
}

// The release's state, name, progress and description, and the buttons it allows.
void DeskReleaseDetail::showHeader(const AppLocalizations& l10n, const std::optional<ProjectRelease>& release) {
    const bool released = release && release->isReleased;
    // takeAt() hands the item over to the caller, so the pill and its layout item both have to be
    // deleted here.
    if (QLayoutItem* old = m_pill->layout()->takeAt(0)) {
        delete old->widget();
        delete old;
    }
    m_pill->layout()->addWidget(new TlPill(released ? l10n.deskRlReleased() : l10n.deskRlUnreleased(),
                                           released ? TlTone::green : TlTone::gray));
    m_title->setText(release ? release->name : QString());
    // Needs the right and a loaded release; without one there is nothing to hand to the form.
    m_edit->setVisible(m_mayManage && release);
    m_percent->setText(release ? QString::number(releaseProgress(*release)) + u'%' : QString());
    const QString description = release ? release->description.value_or(QString()) : QString();
    m_description->setText(description);
    m_description->setVisible(!description.isEmpty());
    // Adding work asks for no managing right here, while marking as released does. Both go away
    // once the release is out.
    m_addWork->setVisible(release && !released);
    m_mark->setVisible(release && !released && m_mayManage);
}

// The items' view: failed, loading, none, or a row for each item.
QWidget* DeskReleaseDetail::itemsView(const AppLocalizations& l10n, const AsyncValue<QList<ReleaseItem>>& items,
                                      bool released) {
    QWidget* view = nullptr;
    // The error view is for a failure without any items; items that are there stay on show even if
    // the state also holds an error.
    if (!items.hasValue() && items.hasError()) {
        auto* error = new TlErrorState(items.error(), true);
        connect(error, &TlErrorState::retry, this, [this] { reload(); });
        view = error;
    } else if (!items.hasValue()) {
        view = new TlSkeletonList(4);
    } else if (items.value().isEmpty()) {
        auto* none = releaseText(l10n.deskRlNoItems(), tlTextRoles().body, &TlColors::text3);
        none->setAlignment(Qt::AlignCenter);
        none->setContentsMargins(0, 24, 0, 24);
        view = none;
    } else {
        view = new QWidget;
        auto* rows = new QVBoxLayout(view);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(2);
        for (const ReleaseItem& item : items.value()) rows->addWidget(itemRow(l10n, item, released));
    }
    // Has no parent yet; rebuild() puts it into m_itemsLayout and keeps it as m_itemsView.
    return view;
}

// One item of the release: its key, name (struck through when done), blocked mark, epic, status, assignee
// and points, and its remove button while the release is not out; a click opens the task.
QWidget* DeskReleaseDetail::itemRow(const AppLocalizations& l10n, const ReleaseItem& item, bool released) {
    auto* row = new ReleaseClickRow;
    row->setAccessibleName(item.key + u' ' + item.name);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(8, 6, 8, 6);
    line->setSpacing(10);
    auto* key = releaseText(item.key, tlTextRoles().captionStrong, &TlColors::text);
    key->setFixedWidth(80);
    // Fixed replaces the Ignored policy from releaseText(), so the keys form a column 80 wide and
    // the names start at the same place.
    key->setSizePolicy(QSizePolicy::Fixed, key->sizePolicy().verticalPolicy());
    line->addWidget(key);
    TlTextStyle nameStyle = tlTextRoles().body;
    auto* name = releaseText(item.name, nameStyle, item.isDone ? &TlColors::text3 : &TlColors::text);
    if (item.isDone) {
        // Works on a copy of the label's font, so the style's size and weight stay and only the
        // line through the text is added.
        QFont font = name->font();
        font.setStrikeOut(true);
        name->setFont(font);
    }
    // The one part with a stretch, and its text has no width of its own, so the name is what
    // shortens when pills, epic and status need room.
    line->addWidget(name, 1);
    if (item.isBlocked) line->addWidget(new TlPill(l10n.deskRlBlocked(), TlTone::red));
    if (item.epicName) {
        auto* epic = releaseText(*item.epicName, tlTextRoles().captionEmphasis, &TlColors::text2);
        epic->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // The epic's own colour takes the place of the role colour.
        if (item.epicColor) epic->setColorOverride(colorFromHex(*item.epicColor));
        line->addWidget(epic);
    }
    if (item.statusName) {
        auto* status = releaseText(*item.statusName, tlTextRoles().caption, &TlColors::text2);
        status->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        line->addWidget(status);
    }
    if (item.assigneeName) {
        auto* avatar = new TlAvatar(*item.assigneeName, 22);
        if (item.assigneeAvatarUrl) avatar->setImageUrl(*item.assigneeAvatarUrl);
        // The avatar doesn't spell the name out, so the tooltip does.
        avatar->setToolTip(*item.assigneeName);
        line->addWidget(avatar);
    }
    // An item without points shows a dash and still fills its 36 pixels, which keeps the column
    // straight.
    auto* points = releaseText(releasePointsText(item.storyPoints, tlLocale(this)), tlTextRoles().captionStrong.withTabular(),
                               &TlColors::text);
    points->setAlignment(Qt::AlignCenter);
    points->setFixedWidth(36);
    points->setSizePolicy(QSizePolicy::Fixed, points->sizePolicy().verticalPolicy());
    line->addWidget(points);
    // The items of a release that is out stay as they are, so their rows carry no remove button.
    if (!released) {
        auto* remove = new TlIconButton(TlIcons::close, l10n.deskRlRemoveItem(), 26);
        remove->setIconSize(18);
        // The local button is also called remove and hides the method, hence this->. The item is
        // captured by value because the list it comes from belongs to this pass.
        connect(remove, &TlIconButton::clicked, this, [this, item] { this->remove(item); });
        line->addWidget(remove);
    }
    row->onClick = [this, id = item.id] {
        // Copied before closing, because closing may take the dialog and its members along.
        const auto open = m_openTask;
        closeDetail();
        if (open) open(id);
    };
    return row;
}

void DeskReleaseDetail::reload() {
    reloadOf()();
}

// A write of the detail runs (`button` spins meanwhile, when it has one): the other writes wait for it.
void DeskReleaseDetail::setWriting(bool writing, TlButton* button) {
    m_writing = writing;
    if (button) button->setLoading(writing);
}

void DeskReleaseDetail::markReleased() {
    // The button is hidden without a release, but this method doesn't rely on that before reading
    // the name.
    if (!m_release || m_writing) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    // Kept as a copy: m_release can change or empty while the question is open, and the closing
    // notice still needs the name.
    const QString name = m_release->name;
    auto ask = showTlConfirm(this, l10n.deskRlMarkReleased(), l10n.deskRlReleaseConfirm(name),
                             {.message = l10n.deskRlReleaseConfirmBody(m_openCount), .icon = icon::rocket,
                              .tone = TlTone::green});
    runFor(this, std::move(ask), [this, name](bool confirmed) {
        // Asked again after the answer, because another write may have begun while the question
        // was open.
        if (!confirmed || m_writing) return;
        runDialogWrite<void>(this, m_container.read(releasesApiProvider)->markReleased(m_projectId, m_releaseId),
                             {.busy = [this](bool busy) { setWriting(busy, m_mark); },
                              .landed =
                                  [reload = reloadOf(), dialog = QPointer(this)] {
                                      // The detail closes now: it is not built again for what the release became.
                                      if (dialog) dialog->m_closing = true;
                                      // Comes after m_closing is set, since dropping the lists
                                      // sets off rebuilds. It runs without the dialog too, as the
                                      // closure holds all it needs; the QPointer above is what
                                      // tells whether the dialog still exists.
                                      reload();
                                  },
                              .notice = [name](const AppLocalizations& texts) { return texts.deskRlWasReleased(name); }});
    });
}

void DeskReleaseDetail::addWork() {
    if (m_writing) return;
    // Starts with no picks: it gathers additions and doesn't describe what the release already
    // holds.
    runFor(this, showWorkPicker(this, m_container, m_projectId, {}), [this](const std::optional<QStringList>& ids) {
        // Cancelling, an empty choice and a write begun in the meantime all end without a request.
        if (!ids || ids->isEmpty() || m_writing) return;
        // An empty closeWith keeps the detail open, so the new rows appear in it once the items
        // are read again.
        runDialogWrite<int>(this, m_container.read(releasesApiProvider)->addItems(m_projectId, m_releaseId, *ids),
                            {.busy = [this](bool busy) { setWriting(busy, m_addWork); },
                             .landed = [reload = reloadOf()](int) { reload(); },
                             .notice = [](const AppLocalizations& texts, int count) { return texts.deskRlAdded(count); },
                             .closeWith = std::nullopt});
    });
}

void DeskReleaseDetail::remove(const ReleaseItem& item) {
    // There is no confirmation, so this test is what stops a second click while the first removal
    // runs.
    if (m_writing) return;
    // No button is passed on to spin, and the dialog stays open with the shorter list.
    runDialogWrite<void>(this, m_container.read(releasesApiProvider)->removeItem(m_projectId, m_releaseId, item.id),
                         {.busy = [this](bool busy) { setWriting(busy, nullptr); },
                          .landed = reloadOf(),
                          .notice = [](const AppLocalizations& texts) { return texts.deskRlItemRemoved(); },
                          .closeWith = std::nullopt});
}

std::function<void()> DeskReleaseDetail::reloadOf() const {
    // Captures the container's address and a copy of the key, not the dialog, so the write's last
    // step works after the dialog is gone.
    return [store = &m_container, key = ReleaseItemsKey{m_projectId, m_releaseId}] {
        // Both are needed: a changed set of items also changes the progress, which comes with the
        // list of releases.
        store->invalidate(*releasesProvider(key.projectId));
        store->invalidate(*releaseItemsProvider(key));
    };
}

void showReleaseForm(QWidget* context, Container& container, QString projectId, std::optional<ProjectRelease> release,
                     QList<ProjectRelease> releases) {
    // Nothing is awaited, since the form reports and has the list read again by itself.
    tlOpenDeskDialog(context, new DeskReleaseForm(container, std::move(projectId), std::move(release), releases));
}

QCoro::Task<std::optional<QStringList>> showWorkPicker(QWidget* context, Container& container, QString projectId,
                                                       QStringList picked) {
    // Ends with the chosen ids, or with no value when the picker was cancelled. The container
    // stays a reference and has to outlive the wait.
    co_return co_await showDeskDialog<QStringList>(context, new DeskWorkPicker(container, std::move(projectId), picked));
}

}  // namespace tallowen

#include "moc_desk_releases.cpp"
