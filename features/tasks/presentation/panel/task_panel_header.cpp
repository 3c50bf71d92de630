/*
 * Builds the two bands at the top of a task panel, and the menu pills used by the lower one. Each
 * band has a StateWatcher whose callback is the band's rebuild(), which reads the providers and
 * brings the widgets up to date. A choice in a pill's menu calls that option's action, which asks
 * the task's controller for the write; the write runs on behalf of the outermost marked ancestor
 * of the pill. The title block takes later task data through setDetail(), while the header keeps
 * the detail it was built with and follows only the project's name.
 */
#include "features/tasks/presentation/panel/task_panel_header.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

#include "core/widgets/tl_open_in_browser.h"
#include "core/widgets/tl_glyph.h"
#include "core/network/http_types.h"
#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/build_settings.h"
#include "core/utils/calendar.h"
#include "core/utils/clock.h"
#include "core/utils/date_texts.h"
#include "core/utils/routes.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_tab_order.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "features/auth/application/social_sign_in.h"
#include "features/projects/application/project_actions.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/task_detail_controller.h"
#include "features/tasks/application/task_list_logic.h"
#include "core/widgets/tl_run_write.h"
#include "features/tasks/presentation/panel/task_stepper.h"
#include "features/tasks/presentation/widgets/editable_title.h"
#include "features/tasks/presentation/widgets/task_badges.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {

// The property of a widget marked by markTaskWriteOwner.
const char* const kWriteOwner = "taskWriteOwner";

constexpr TlIcon kLink{0xe157};
constexpr TlIcon kOpenInNew{0xe89e};
constexpr TlIcon kAllFields{0xe429};  // tune
constexpr TlIcon kReturn{0xe31b};  // keyboard_return

// The button starts without a parent; the header's row layout gives it one when the button is
// added, and the header then owns it.
TlIconButton* headerButton(const TlIcon& icon, const QString& tooltip) {
    auto* button = new TlIconButton(icon, tooltip, 32);
    button->setStyle(TlIconButtonStyle::ghost);
    button->setIconColorRole(&TlColors::text2);
    return button;
}


// The line that leads back to the parent task.
class ParentTaskLink : public TlButtonBase {
public:
    explicit ParentTaskLink(QWidget* parent) : TlButtonBase(1, parent) {}
    QAccessible::Role accessibleRole() const override { return QAccessible::Link; }

protected:
    // Paints the focus mark alone: the glyph and the parent's name are child widgets that
    // TaskTitleBlock lays out inside the link.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, tlRoundedPath(QRectF(rect()), 6));
    }
};

// One entry of a pill's menu: a 9 px swatch, the label and a check on the chosen one.
class PillMenuEntry : public TlButtonBase {
public:
    // With a null `role` the swatch takes `color`. `selected` stays fixed for the entry's life,
    // which is enough because TaskMenuPill::toggleMenu() makes new entries each time.
    PillMenuEntry(const QColor& color, TlColorRole role, const QString& label, bool selected, QWidget* parent = nullptr)
        : TlButtonBase(1, parent), m_color(color), m_role(role), m_selected(selected) {
        setText(label);
        setCursor(Qt::PointingHandCursor);
        setMinimumWidth(200);
    }
    QAccessible::Role accessibleRole() const override { return QAccessible::MenuItem; }
    void accessibleState(QAccessible::State& state) const override {
        state.checkable = true;
        state.checked = m_selected;
    }
    QSize sizeHint() const override {
        return QSize(int(tlTextWidth(style(), text())) + 64, 36);
    }
    // The swatch as painted now: a palette role in the entry's theme, else the option's colour.
    QColor swatch() const { return m_role ? TlTheme::of(this).colors().*m_role : m_color; }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlTheme::of(this).colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(4, 1, -4, -1);
        const QPainterPath shape = tlRoundedPath(box, 8);
        if (underMouse() || hasFocus()) p.fillPath(shape, c.surface2);
        p.setPen(Qt::NoPen);
        p.setBrush(swatch());
        // The box starts 4 px in, so the swatch covers x 14 to 23 and the text starts at 32, 9 px
        // further on. Taking 4.5, half the swatch's side, from the middle centres it vertically.
        p.drawRoundedRect(QRectF(box.left() + 10, box.center().y() - 4.5, 9, 9), 2, 2);
        // The 30 px on the right end the text 2 px before the check's area. They are kept without
        // a check too, so a label has the same room whether or not it is chosen.
        tlDrawTextLine(p, box.adjusted(28, 0, -30, 0), style(), text(), Qt::AlignLeft, c.text);
        if (m_selected) TlIcons::check.paint(p, QRectF(box.right() - 28, box.top(), 24, box.height()), 18, c.primary);
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, shape);
    }
    // The highlight in paintEvent() depends on underMouse(), so both entering and leaving have to
    // ask for a repaint.
    void enterEvent(QEnterEvent* event) override {
        TlButtonBase::enterEvent(event);
        update();
    }
    void leaveEvent(QEvent* event) override {
        TlButtonBase::leaveEvent(event);
        update();
    }

private:
    static TlTextStyle style() { return tlTextRoles().bodyEmphasis; }
    QColor m_color;
    TlColorRole m_role;
    bool m_selected;
};

}  // namespace

// The default is an empty std::function, which tests false, and TaskPanelHeader::rebuild() then
// leaves the chip out.
const Provider<TaskPanelTimerChip> taskPanelTimerChipProvider([](Ref) { return TaskPanelTimerChip(); },
                                                              ProviderOptions{false, "taskPanelTimerChipProvider"});

// The mark is a dynamic property, so any widget can carry it without a special type.
// TaskMenuPill::choose() looks for it at the moment of each choice, so it must be set before the
// first one.
void markTaskWriteOwner(QWidget* panel) { panel->setProperty(kWriteOwner, true); }

// Trailing slashes are cut from the base first, because the path brings its own leading slash: a
// base ending in "app//" continues as "app/tallowen/projects/".
QString taskWebUrl(const QString& webBase, const QString& projectId, const QString& taskId) {
    QString base = webBase;
    while (base.endsWith(u'/')) base.chop(1);
    // The task id stands in a query value, where a raw "&" or "#" would end it early; encoded,
    // "a&b" becomes "a%26b".
    return base + QStringLiteral("/tallowen/projects/") + encodePathSegment(projectId) +
           QStringLiteral("?tab=tasks-list&task=") + QString::fromLatin1(QUrl::toPercentEncoding(taskId));
}

// A missing part and an empty one are both skipped, so no separator is left hanging: "Garden" and
// "GAR-7" give "Garden / GAR-7", the key alone gives "GAR-7", and neither gives an empty text.
QString taskBreadcrumb(const std::optional<QString>& projectName, const std::optional<QString>& taskKey) {
    QStringList parts;
    if (projectName && !projectName->isEmpty()) parts.append(*projectName);
    if (taskKey && !taskKey->isEmpty()) parts.append(*taskKey);
    return parts.join(QStringLiteral(" / "));
}

// ---- the menu pill ----

TaskMenuPill::TaskMenuPill(const QString& label, bool enabled, QList<Option> options, QWidget* display, QWidget* parent)
    : TlButtonBase(0.97, parent), m_label(label), m_enabled(enabled), m_display(display) {
    // The layout has to exist before setOptions() is called below, since that sets its margins.
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(display);
    // The display covers nearly the whole pill, so mouse events must pass through it to reach the
    // button.
    display->setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &TlButtonBase::clicked, this, [this] { toggleMenu(); });
    setOptions(std::move(options));
}

// Margins, cursor, focus policy and enabled state all follow from the one flag m_menu, and both
// its values are handled in full. A pill can therefore gain its menu once a list has loaded and
// lose it again. A menu already open keeps the entries it was built with.
void TaskMenuPill::setOptions(QList<Option> options) {
    m_options = std::move(options);
    m_menu = m_enabled && !m_options.isEmpty();
    // The 2 px leave a rim for the hover fill and the focus mark: a display 24 px high makes a
    // pill 28 px high with a menu and 24 px without.
    const int margin = m_menu ? 2 : 0;
    layout()->setContentsMargins(margin, margin, margin, margin);
    // Cleared first, so that an earlier choice is not still described when no option is selected
    // now.
    setAccessibleDescription(QString());
    if (m_menu) {
        setCursor(Qt::PointingHandCursor);
        for (const Option& option : std::as_const(m_options))
            if (option.selected) setAccessibleDescription(option.label);
    } else {
        unsetCursor();
    }
    setFocusPolicy(m_menu ? Qt::StrongFocus : Qt::NoFocus);
    setEnabled(m_menu);
    // The size policy is Fixed and the margins may have changed, so the surrounding layout has to
    // ask for sizeHint() again.
    updateGeometry();
    update();
}

QSize TaskMenuPill::sizeHint() const {
    return layout()->sizeHint();
}

void TaskMenuPill::toggleMenu() {
    if (!m_menu) return;
    auto* menu = new TlPopoverMenu(220);
    for (int i = 0; i < m_options.size(); ++i) {
        const Option& option = m_options.at(i);
        auto* entry = new PillMenuEntry(option.color, option.colorRole, option.label, option.selected);
        // The entry carries an index, not the option itself. choose() looks it up in m_options as
        // it is at the click, and its range check covers a list that has become shorter while the
        // menu was open.
        connect(entry, &TlButtonBase::clicked, this, [this, entry, i] {
            if (TlPopover* popover = TlPopover::of(entry)) popover->close();
            choose(i);
        });
        menu->addWidget(entry);
    }
    TlPopover::toggle(this, menu);
}

void TaskMenuPill::choose(int index) {
    // An index outside the list does nothing, and neither does an option without an action;
    // calling an empty std::function would throw.
    if (index < 0 || index >= m_options.size() || !m_options.at(index).action) return;
    // The write reports to the panel, which outlives a pill of a task left meanwhile.
    QWidget* owner = this;
    // The loop has no break, so the last match, the outermost one, wins. For a pill in a title
    // block inside a marked panel, `owner` is first the title block and then the panel. With no
    // match the pill itself stays the owner.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (w->property(kWriteOwner).toBool() || qobject_cast<TaskTitleBlock*>(w)) owner = w;
    runWrite(owner, m_options.at(index).action());
}

// Without a menu the pill paints nothing of its own and only the display is seen. Half the height
// as the corner radius gives fully rounded ends.
void TaskMenuPill::paintEvent(QPaintEvent*) {
    if (!m_menu) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = tlRoundedPath(QRectF(rect()), height() / 2.0);
    if (underMouse()) p.fillPath(shape, TlTheme::of(this).colors().surface2);
    if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, shape);
}

// ---- the header ----

TaskPanelHeader::TaskPanelHeader(Container& container, TaskKey task, const TaskDetail& detail, bool canEdit,
                                 bool canDelete, std::function<void()> onClose, TaskStepper* stepper, QWidget* parent)
    : QWidget(parent), m_container(container), m_task(std::move(task)), m_detail(detail), m_onClose(std::move(onClose)),
      m_stepper(stepper), m_canEdit(canEdit) {
    const AppLocalizations& l10n = tlCatalogue(this);
    setFixedHeight(52);
    auto* row = new QHBoxLayout(this);
    m_row = row;
    row->setContentsMargins(20, 0, 12, 0);
    row->setSpacing(2);
    m_breadcrumb = new TlLabel;
    m_breadcrumb->setStyleRole(&TlTextTheme::bodyEmphasis, &TlColors::text3);
    // Ignored keeps the text's own width out of the row's size hint: the breadcrumb takes what
    // space is left, and a long project name cannot push the buttons out.
    m_breadcrumb->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_breadcrumb, 1);
    if (m_stepper) row->addWidget(m_stepper);
    m_copy = headerButton(kLink, l10n.deskCpcCopyBtn());
    connect(m_copy, &TlIconButton::clicked, this, [this] { copyLink(); });
    row->addWidget(m_copy);
    m_web = headerButton(kOpenInNew, l10n.deskOpenOnWeb());
    connect(m_web, &TlIconButton::clicked, this, [this] { openOnWeb(); });
    row->addWidget(m_web);
    // More actions: the task's all-fields page, and its deletion for those who may delete it.
    m_more = headerButton(TlIcons::moreHoriz, l10n.moreActions());
    // The menu is built at each click, while `canDelete` is the value given at construction; a
    // changed right needs a new header.
    connect(m_more, &TlIconButton::clicked, this, [this, canDelete] {
        auto* menu = new TlPopoverMenu;
        menu->addItem(kAllFields, tlCatalogue(this).allFields(), [this] {
            emit navigateRequested(Routes::task(m_task.projectId, m_task.taskId) + QStringLiteral("/fields"));
        });
        if (canDelete)
            menu->addItem(TlIcons::deleteIcon, tlCatalogue(this).deleteTask(), [this] { confirmDelete(); },
                          &TlColors::redText);
        TlPopover::toggle(m_more, menu, QPoint(-170, 6));
    });
    row->addWidget(m_more);
    m_close = headerButton(TlIcons::close, l10n.deskCloseTask());
    connect(m_close, &TlIconButton::clicked, this, [this] {
        if (m_onClose) m_onClose();
    });
    row->addWidget(m_close);
    // The watcher comes last because rebuild() uses m_breadcrumb, m_row and m_copy, and m_watcher
    // itself. The call on the next line fills in the breadcrumb without waiting for a change.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

// Only the project is watched. Until it has a value the breadcrumb shows the task's key alone, and
// the key comes from the detail given at construction.
void TaskPanelHeader::rebuild() {
    const AsyncValue<ProjectDetail> project = m_watcher->watch(projectDetailProvider(m_task.projectId));
    const std::optional<QString> name = project.hasValue() ? std::optional<QString>(project.value()->name) : std::nullopt;
    const QString text = taskBreadcrumb(name, m_detail->taskKey);
    m_breadcrumb->setText(text);
    m_breadcrumb->setToolTip(text);
    // Editors start and stop the task's timer here; the chip is made again once the project's name is known,
    // which a timer started from it carries.
    const QString projectName = name.value_or(QString());
    // On the first pass m_timer is null, so a chip is made even with an empty project name. When
    // the name arrives, say "Garden", it differs from the stored "" and the chip is replaced;
    // later passes with the same name leave the chip alone.
    if (!m_canEdit || (m_timer && projectName == m_timerProject)) return;
    const TaskPanelTimerChip make = m_container.read(taskPanelTimerChipProvider);
    if (!make) return;
    QWidget* chip = make(m_container, m_detail, projectName);
    if (m_timer) {
        // Asked before the old chip is deleted, because the focus is lost with it.
        const bool focused = m_timer->hasFocus();
        // replaceWidget() hands back the old layout item, which the caller must delete, and leaves
        // the old widget alive. That is why there are two deletes.
        delete m_row->replaceWidget(m_timer, chip);
        delete m_timer;
        if (focused) chip->setFocus(Qt::OtherFocusReason);
    } else {
        // The place is found from the copy button, because the optional stepper shifts the
        // indexes.
        m_row->insertWidget(m_row->indexOf(m_copy), chip);
    }
    m_timer = chip;
    m_timerProject = projectName;
    // Made after the header's buttons, the chip takes its place among them in reading order.
    tlChainTabStops(nullptr, {this});
}

void TaskPanelHeader::copyLink() {
    const QString link = taskWebUrl(build_settings::webAppUrl(), m_task.projectId, m_task.taskId);
    const TlMessenger messenger = TlMessenger::of(this);
    const QString copied = tlCatalogue(this).docsLinkCopied();
    QGuiApplication::clipboard()->setText(link);
    messenger.show(copied);
}

void TaskPanelHeader::openOnWeb() {
    const QUrl url(taskWebUrl(build_settings::webAppUrl(), m_task.projectId, m_task.taskId));
    tlOpenInBrowser(this, m_container.read(browserOpenerProvider), url);
}

namespace {

// The parameters are copies held by the coroutine, so they stay valid if the header is destroyed
// while the dialog or the deletion is pending. `header` is a QPointer and has to be tested again
// after each co_await; `container` is a plain pointer and must outlive the flow.
QCoro::Task<> deleteFlow(QPointer<TaskPanelHeader> header, Container* container, TaskDetailKey key, QString name,
                         std::function<void()> onClose) {
    if (!header) co_return;
    const AppLocalizations& l10n = tlCatalogue(header);
    const QString confirm = l10n.delete_();
    const QString title = l10n.deleteTaskTitle();
    TlConfirmOptions options{.message = l10n.deleteTaskBody(name), .icon = TlIcons::deleteIcon, .destructive = true};
    const bool yes = co_await showTlConfirm(header, confirm, title, options);
    // The header can vanish while the question is open; in that case nothing is deleted, even
    // after a yes.
    if (!yes || !header) co_return;
    // The messenger and its text are fetched while the header still exists, as they are needed
    // after onClose(), which may destroy it.
    const TlMessenger messenger = TlMessenger::of(header);
    const QString deleted = tlCatalogue(header).taskDeleted();
    TaskDetailController& controller = container->notifier(taskDetailProvider(key));
    try {
        co_await controller.deleteTask();
    } catch (const CancelledException&) {
        // A cancellation is passed on and not shown as a failed deletion.
        throw;
    } catch (...) {
        if (header) showErrorSnack(header, std::current_exception());
        co_return;
    }
    // Reached only after a successful deletion. It runs even if the header is gone by now, since
    // it uses only the flow's own copies.
    if (onClose) onClose();
    messenger.show(deleted);
}

}  // namespace

void TaskPanelHeader::confirmDelete() {
    runFor(this, deleteFlow(QPointer<TaskPanelHeader>(this), &m_container,
                            TaskDetailKey{m_task.projectId, m_task.taskId}, m_detail->name, m_onClose),
           [] {});
}

void TaskPanelHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const TlColors& c = TlTheme::of(this).colors();
    p.fillRect(QRectF(0, height() - 1, width(), 1), c.border);
}

// ---- the title block ----

TaskTitleBlock::TaskTitleBlock(Container& container, TaskKey task, const TaskDetail& detail, bool canEdit,
                               std::function<void(const QString&)> onOpenTask, QWidget* parent)
    : QWidget(parent), m_container(container), m_task(std::move(task)), m_detail(detail), m_canEdit(canEdit),
      m_onOpenTask(std::move(onOpenTask)) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(20, 14, 20, 8);
    m_column->setSpacing(10);
    // The parent task's link, shown once the parent has loaded.
    auto* link = new ParentTaskLink(this);
    link->setCursor(Qt::PointingHandCursor);
    auto* linkRow = new QHBoxLayout(link);
    linkRow->setContentsMargins(0, 0, 0, 0);
    linkRow->setSpacing(6);
    linkRow->addWidget(new TlGlyph(kReturn, 16, &TlColors::primaryText, 2, link));
    m_parentText = new TlLabel(QString(), link);
    m_parentText->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::primaryText);
    m_parentText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    linkRow->addWidget(m_parentText, 1);
    connect(link, &TlButtonBase::clicked, this, [this] {
        // The parent's id is read at the click, so a parent changed through setDetail() needs no
        // new connection.
        if (m_onOpenTask && m_detail->parentTaskId) m_onOpenTask(*m_detail->parentTaskId);
    });
    link->hide();
    m_column->addWidget(link);
    m_parentLink = link;
    m_pills = new QWidget(this);
    m_pillRow = nullptr;
    auto* wrap = new TlWrapLayout(m_pills, 8, 8);
    wrap->setContentsMargins(0, 0, 0, 0);
    m_column->addWidget(m_pills);
    m_pillParts = new TlKeyedChildren(wrap);
    const TaskDetailKey key{m_task.projectId, m_task.taskId};
    Container* scope = &m_container;
    // The rename callback captures the container and the key, not this block. It is no coroutine
    // itself but returns the controller's task, so its captures are not needed once the call has
    // returned.
    m_title = new EditableTitle(
        detail->name,
        [scope, key](QString name) -> QCoro::Task<> { return scope->notifier(taskDetailProvider(key)).rename(name); },
        tlCatalogue(this).renameTask(), canEdit, this);
    m_column->addWidget(m_title);
    // Created last because rebuild() uses the link, its label and m_pillParts, all made above.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

void TaskTitleBlock::setDetail(const TaskDetail& detail) {
    // Stored before the rebuild, which reads the status, priority, end date and parent from
    // m_detail.
    m_detail = detail;
    m_title->setTitle(detail->name);
    m_watcher->rebuild();
}

// Works in two halves: it first gathers the watched values and folds them into a key, then updates
// the widgets only if that key differs from the last one.
void TaskTitleBlock::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const AsyncValue<QList<StatusOption>> statuses = m_watcher->watch(taskStatusesProvider(m_task.projectId));
    const AsyncValue<QList<PriorityOption>> priorities = m_watcher->watch(taskPrioritiesProvider);
    Clock* clock = m_watcher->watch(clockProvider);
    std::optional<TaskDetail> parentTask;
    // The parent is watched only if the task has one; until it has loaded, the link stays hidden.
    if (m_detail->parentTaskId) {
        const AsyncValue<TaskDetail> parent =
            m_watcher->watch(taskDetailProvider(TaskDetailKey{m_task.projectId, *m_detail->parentTaskId}));
        if (parent.hasValue()) parentTask = parent.value();
    }
    // Read once, so that the day in the key and the day behind the due label are the same.
    const QDateTime now = clock->now();
    const QList<StatusOption> statusList = statuses.hasValue() ? statuses.value() : QList<StatusOption>();
    const std::optional<QList<PriorityOption>> priorityList =
        priorities.hasValue() ? std::optional<QList<PriorityOption>>(priorities.value()) : std::nullopt;
    // The key must hold every task value the pills and the link show, or a change to it would be
    // dropped by the comparison below. Today's date is part of it because the due label depends on
    // the day: the same task gets a new key after midnight.
    QString key = m_detail->statusId.value_or(QString()) + u'|' + m_detail->statusColor.value_or(QString()) + u'|' +
                  m_detail->priorityId.value_or(QString()) + u'|' +
                  (m_detail->endDate ? m_detail->endDate->toString(Qt::ISODate) : QString()) + u'|' +
                  localDate(now).toString(Qt::ISODate) + u'|' + (parentTask ? (*parentTask)->name : QString());
    for (const StatusOption& s : statusList) key += s.toString();
    if (priorityList)
        for (const PriorityOption& o : *priorityList) key += o.toString();
    // m_shownKey starts empty, while a built key has at least its five "|" separators, so the
    // first pass always goes on to fill the widgets.
    if (key == m_shownKey) return;
    m_shownKey = key;

    m_parentText->setText(parentTask ? l10n.subtaskOf((*parentTask)->name) : QString());
    // The link does not paint its own text, as the label child shows it; the button's text is kept
    // equal to the label's.
    static_cast<QAbstractButton*>(m_parentLink.data())->setText(m_parentText->text());
    m_parentLink->setVisible(parentTask.has_value());

    // The pills are kept: a status or priority just chosen keeps its pill, its focus and an open menu.
    const TaskDetailKey detailKey{m_task.projectId, m_task.taskId};
    Container* scope = &m_container;

    // Status: the project's statuses; a status the project does not have shows an empty tag in the task's colour.
    QList<TaskMenuPill::Option> statusOptions;
    std::optional<StatusOption> current;
    // Indexed in step with statusList below, so it must hold one name per status in the same
    // order.
    const QStringList statusNames = distinctStatusNames(statusList);
    for (qsizetype i = 0; i < statusList.size(); ++i) {
        const StatusOption& status = statusList.at(i);
        const bool selected = m_detail->statusId && *m_detail->statusId == status->id;
        if (selected) current = status;
        // The action captures the status by value and the container by pointer, so it still works
        // after this method's lists are gone.
        statusOptions.append({colorFromHex(status->colorCode.value_or(QString())), selected, statusNames.at(i),
                              [scope, detailKey, status]() -> QCoro::Task<> {
                                  return scope->notifier(taskDetailProvider(detailKey)).setStatus(status);
                              }});
    }
    // The tag shows the status's plain name, while the menu shows the one from
    // distinctStatusNames(). While the statuses load there is no `current` either, so the tag is
    // empty and takes the task's own colour.
    const QString statusName = current ? (*current)->name : QString();
    const QColor statusColor = colorFromHex(current ? (*current)->colorCode.value_or(QString())
                                                    : m_detail->statusColor.value_or(QString()));

    // Priority.
    QList<TaskMenuPill::Option> priorityOptions;
    if (priorityList) {
        for (const PriorityOption& priority : *priorityList) {
            const bool selected = m_detail->priorityId && *m_detail->priorityId == priority->id;
            // The colour is left invalid on purpose: the role at the end of this option supplies
            // the swatch, which follows the theme.
            priorityOptions.append({QColor(), selected, priorityLabel(l10n, priority->name),
                                    [scope, detailKey, priority]() -> QCoro::Task<> {
                                        return scope->notifier(taskDetailProvider(detailKey)).setPriority(priority);
                                    },
                                    taskPriorityRole(priority->value)});
        }
    }
    const std::optional<PriorityOption> priority = priorityById(priorityList, m_detail->priorityId.value_or(QString()));

    QList<TlKeyedPart> parts;
    parts.append({QStringLiteral("status"),
                  [this, &l10n] { return new TaskMenuPill(l10n.status(), m_canEdit, {}, new TlPill(QString())); },
                  [statusOptions, statusName, statusColor](QWidget* w) {
                      auto* pill = static_cast<TaskMenuPill*>(w);
                      auto* tag = static_cast<TlPill*>(pill->display());
                      tag->setLabel(statusName);
                      tag->setColor(statusColor);
                      pill->setOptions(statusOptions);
                  }});
    parts.append({QStringLiteral("priority"),
                  [this, &l10n] { return new TaskMenuPill(l10n.priority(), m_canEdit, {}, new TlPill(QString())); },
                  [&l10n, priorityOptions, priority](QWidget* w) {
                      auto* pill = static_cast<TaskMenuPill*>(w);
                      auto* tag = static_cast<TlPill*>(pill->display());
                      // A task without a known priority shows the word for priority itself in
                      // gray, so the pill still says what it sets.
                      tag->setLabel(priority ? priorityLabel(l10n, (*priority)->name) : l10n.priority());
                      tag->setTone(priority ? priorityTone((*priority)->value) : TlTone::gray);
                      pill->setOptions(priorityOptions);
                  }});
    // Without an end date no due part is listed. `current` may be empty while the statuses load,
    // and the task then counts as not done.
    if (m_detail->endDate) {
        const DueLabel due = dueLabel(l10n, *m_detail->endDate, now, tlLocale(this), current && current->isDone());
        parts.append({QStringLiteral("due"), [] { return new TlPill(QString()); },
                      [due](QWidget* w) {
                          auto* pill = static_cast<TlPill*>(w);
                          pill->setLabel(due.text);
                          pill->setTone(due.tone);
                      }});
    }
    m_pillParts->setParts(parts);
    // Looked up again after setParts(), because the due part comes and goes with the end date.
    m_status = static_cast<TaskMenuPill*>(m_pillParts->child(QStringLiteral("status")));
    m_priority = static_cast<TaskMenuPill*>(m_pillParts->child(QStringLiteral("priority")));
    m_due = m_pillParts->child(QStringLiteral("due"));
}

}  // namespace tallowen
