/*
 * Shows one task as a column: header, title, tabs, the chosen tab's body and a comment composer. A
 * StateWatcher calls rebuild(), which watches the task, the project and the rights, then shows
 * either a placeholder while there is no task value or the frame with its parts. Two text keys,
 * one for the header and one for the body, record what those parts were made from, so a rebuild
 * with equal keys leaves the widgets, their focus and their scroll position alone. Code that
 * changes something a key does not hold clears that key before it asks for a rebuild. Actions
 * leave through the callbacks given to the constructor or through navigateRequested.
 */
#include "features/tasks/presentation/panel/desk_task_panel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <cmath>

#include "core/utils/picked_file.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/utils/routes.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_file_drop.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_scroll_row.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_tab_order.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "features/docs/data/docs_api.h"
#include "features/projects/application/project_actions.h"
#include "features/tasks/application/comments_controller.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/task_attachments_controller.h"
#include "features/tasks/application/task_detail_controller.h"
#include "features/tasks/application/task_sections.h"
#include "features/tasks/presentation/panel/comment_composer.h"
#include "features/tasks/presentation/panel/comments_section.h"
#include "features/tasks/presentation/panel/desk_description.h"
#include "features/tasks/presentation/panel/desk_task_development.h"
#include "features/tasks/presentation/panel/task_files.h"
#include "features/tasks/presentation/panel/task_activity_view.h"
#include "features/tasks/presentation/panel/task_field_list.h"
#include "features/tasks/presentation/panel/task_panel_header.h"
#include "features/tasks/presentation/panel/task_stepper.h"
#include "features/tasks/presentation/widgets/subtasks_card.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kDocument{0xe873};  // description

QString tabLabel(const AppLocalizations& l10n, TaskPanelTab tab) {
    switch (tab) {
        case TaskPanelTab::info: return l10n.deskTabInfo();
        case TaskPanelTab::subtasks: return l10n.subtasks();
        case TaskPanelTab::comments: return l10n.comments();
        case TaskPanelTab::time: return l10n.timeLog();
        case TaskPanelTab::activity: return l10n.deskHwActivity();
    }
    // Reached just for a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new tab lacks a label.
    return {};
}

// The order here is the order on screen and the index into m_tabButtons: button i belongs to
// kTabs[i]. refreshCounts() relies on sub-tasks at 1 and comments at 2, so a new or moved tab
// needs a change there too.
constexpr TaskPanelTab kTabs[] = {TaskPanelTab::info, TaskPanelTab::subtasks, TaskPanelTab::comments,
                                  TaskPanelTab::time, TaskPanelTab::activity};

// Dropped files go to the task's attachments, which upload them one after the other.
QCoro::Task<> attachToTask(Container* container, TlTaskRef task, QStringList files) {
    // The task and the paths are taken by value because a coroutine keeps its parameters in its
    // own frame, where they survive the wait for the upload. The container comes as a pointer and
    // has to outlive that wait.
    QList<PickedFile> picked;
    for (const QString& path : files) picked.append(PickedFile{.path = path});
    auto& attachments = container->notifier(taskAttachmentsProvider(TaskKey{task.projectId, task.taskId}));
    co_await attachments.upload(std::move(picked));
}

// A document that mentions the task: its icon and title on one line.
class BacklinkRow : public TlButtonBase {
public:
    // The visible text is the document's title, while `announced` is the longer sentence given to
    // screen readers.
    BacklinkRow(const DocBacklink& link, const QString& announced, QWidget* parent = nullptr)
        : TlButtonBase(1, parent) {
        setText(link.title);
        setAccessibleName(announced);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(34);
    }
    QSize sizeHint() const override { return QSize(200, 34); }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlTheme::of(this).colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = tlRoundedPath(QRectF(rect()), 8);
        if (underMouse()) p.fillPath(shape, c.surface2);
        kDocument.paint(p, QRectF(6, 0, 22, height()), 18, c.text3);
        // The text starts at 34, after the icon's box (6 to 28) and a gap of 6, and the width less
        // 40 leaves 6 free at the right edge.
        tlDrawTextLine(p, QRectF(34, 0, width() - 40, height()), tlTextRoles().bodyEmphasis, text(),
                       Qt::AlignLeft, c.text);
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, shape);
    }
    // paintEvent() picks the hover fill from underMouse(), so entering and leaving both ask for a
    // repaint.
    void enterEvent(QEnterEvent* event) override {
        TlButtonBase::enterEvent(event);
        update();
    }
    void leaveEvent(QEvent* event) override {
        TlButtonBase::leaveEvent(event);
        update();
    }
};

// "Mentioned in": the documents that mention the task; nothing while they load or when there are none.
class MentionedIn : public QWidget {
public:
    MentionedIn(Container& container, QString taskId, std::function<void(const QString&)> navigate,
                QWidget* parent = nullptr)
        : QWidget(parent), m_taskId(std::move(taskId)), m_navigate(std::move(navigate)) {
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(4, 0, 4, 0);
        m_column->setSpacing(2);
        m_heading = new TlLabel;
        m_heading->setStyleRole(&TlTextTheme::section, &TlColors::text);
        tlSetAccessibleRole(m_heading, QAccessible::Heading);
        m_column->addWidget(m_heading);
        // One row per page, kept by the page's id and title: a reload keeps the row with the focus.
        m_rows = new TlKeyedList<DocBacklink>(
            m_column, [](const DocBacklink& link) { return link.id + u'\n' + link.title; },
            [this](const DocBacklink& link) { return linkRow(link); }, {}, 1);
        // Made after the heading and the row list, because the first rebuild() below already
        // writes to both.
        m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
        m_watcher->rebuild();
    }

private:
    void rebuild() {
        const AsyncValue<QList<DocBacklink>> links = m_watcher->watch(taskBacklinksProvider(m_taskId));
        // Loading and failure without a value both become an empty list, which clears the rows and
        // hides the whole section. A value that is still held during a reload stays on screen.
        const QList<DocBacklink> shown = links.hasValue() ? links.value() : QList<DocBacklink>();
        m_heading->setText(tlCatalogue(this).docsMentionedIn());
        m_rows->setValues(shown);
        setVisible(!shown.isEmpty());
    }

    QWidget* linkRow(const DocBacklink& link) {
        auto* row = new BacklinkRow(link, tlCatalogue(this).openTask(link.title));
        // The link is captured by value, since the reference passed in need not live until the
        // click.
        connect(row, &TlButtonBase::clicked, this, [this, link] {
            QUrlQuery query;
            query.addQueryItem(QStringLiteral("tab"), QStringLiteral("docs"));
            // The id is encoded before it enters the query, so a separator inside it cannot split
            // the query: an id "a&b" goes in as "a%26b" and leaves toString() in that same form.
            query.addQueryItem(QStringLiteral("doc"), QString::fromLatin1(QUrl::toPercentEncoding(link.id)));
            if (m_navigate) m_navigate(Routes::project(link.projectId) + u'?' + query.toString(QUrl::FullyEncoded));
        });
        return row;
    }

    QString m_taskId;
    std::function<void(const QString&)> m_navigate;
    StateWatcher* m_watcher;
    QVBoxLayout* m_column;
    TlLabel* m_heading;
    TlKeyedList<DocBacklink>* m_rows;
};

// The line under the tab bar.
class PanelLine : public QWidget {
public:
    PanelLine() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), TlTheme::of(this).colors().border);
    }
};

// A body that scrolls, on the panel's surface.
class PanelScroll : public QScrollArea {
public:
    // The scroll area takes ownership of `content`. The content follows the viewport's width,
    // which is why the horizontal bar can stay off.
    explicit PanelScroll(QWidget* content) {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFocusPolicy(Qt::NoFocus);  // a container: Tab goes to the sections' controls, which it scrolls into view
        setWidget(content);
        // setWidget turns on the content's own fill; the panel's surface shows through instead.
        viewport()->setAutoFillBackground(false);
        content->setAutoFillBackground(false);
    }
};

}  // namespace

// A task that is read-only through the assignee scope overrides the project's right: true and true
// gives false.
bool taskPanelCanEdit(bool canEditTasks, bool assigneeScopeReadonly) {
    return canEditTasks && !assigneeScopeReadonly;
}

bool taskPanelHasComposer(TaskPanelTab tab) {
    return tab == TaskPanelTab::info || tab == TaskPanelTab::comments;
}

// A panel opened for a certain comment starts on the comments tab, where buildBody() hands that
// comment's id to the section.
TaskPanelTab taskPanelFirstTab(const std::optional<QString>& commentId) {
    return commentId ? TaskPanelTab::comments : TaskPanelTab::info;
}

// ---- tab buttons ----

TaskPanelTabButton::TaskPanelTabButton(const QString& label, bool selected, QWidget* parent)
    : TlButtonBase(1, parent), m_selected(selected) {
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(38);
}

void TaskPanelTabButton::setSelected(bool selected) {
    // Returning early when nothing changes avoids a repaint and a needless announcement to screen
    // readers.
    if (m_selected == selected) return;
    m_selected = selected;
    update();
    tlNotifyStateChanged(this, [] {
        QAccessible::State s;
        // The flag is set both when the tab becomes selected and when it stops being so: it names
        // what changed, and accessibleState() gives the current value.
        s.selected = true;
        return s;
    }());
}

void TaskPanelTabButton::setCount(int count) {
    if (m_count == count) return;
    m_count = count;
    // The count is part of sizeHint(), so the layout has to measure the button again: going from 0
    // to 1 adds a badge, and 9 to 10 widens it.
    updateGeometry();
    update();
}

void TaskPanelTabButton::accessibleState(QAccessible::State& state) const {
    // The base fills in its own flags first, then the two that make this button a selectable tab
    // are added.
    TlButtonBase::accessibleState(state);
    state.selectable = true;
    state.selected = m_selected;
}

namespace {

// Both styles serve sizeHint() and paintEvent(). Measuring with one style and drawing with another
// would cut the text or misplace the badge.
const TlTextStyle kTabStyle = tlTextRoles().bodyStrong;
const TlTextStyle kBadgeStyle = tlTextRoles().microStrong.withTabular().withHeight(1.2);

}  // namespace

// Yields an empty function by default. buildBody() tests for that and shows a placeholder on the
// time tab until an override supplies a factory.
const Provider<TaskPanelTimeTab> taskPanelTimeTabProvider([](Ref) { return TaskPanelTimeTab(); },
                                                          ProviderOptions{false, "taskPanelTimeTabProvider"});

QSize TaskPanelTabButton::sizeHint() const {
    // 12 pixels on either side of the label. A count adds its own width, 14 for the badge and 6
    // for the gap: a label 40 wide with a number 7 wide gives 40 + 24 + 7 + 20 = 91.
    qreal width = tlTextWidth(kTabStyle, text()) + 24;
    if (m_count > 0) width += tlTextWidth(kBadgeStyle, QString::number(m_count)) + 14 + 6;
    return QSize(int(std::ceil(width)), 38);
}

void TaskPanelTabButton::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal textWidth = tlTextWidth(kTabStyle, text());
    tlDrawTextLine(p, QRectF(12, 0, textWidth + 1, height()), kTabStyle, text(), Qt::AlignLeft,
                   m_selected ? c.text : c.text3);
    if (m_count > 0) {
        const QString number = QString::number(m_count);
        const qreal badgeWidth = tlTextWidth(kBadgeStyle, number) + 12;
        // The badge starts 6 after the label and is at least 18 wide, so a narrow digit still gets
        // a full circle. A number 4 wide would give 16 and is raised to 18; one 7 wide gives 19.
        // At the fixed height of 38 it spans 10 to 28.
        const QRectF badge(12 + textWidth + 6, height() / 2.0 - 9, qMax(badgeWidth, 18.0), 18);
        p.fillPath(tlRoundedPath(badge, 9), m_selected ? c.primarySoft : c.surface2);
        tlDrawTextLine(p, badge, kBadgeStyle, number, Qt::AlignHCenter, m_selected ? c.primaryText : c.text2);
    }
    // The mark of the chosen tab: a bar 2 high along the bottom edge, 8 in from both sides.
    if (m_selected) p.fillRect(QRectF(8, height() - 2, width() - 16, 2), c.primary);
    if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, tlRoundedPath(QRectF(rect()).adjusted(2, 4, -2, -4), 8));
}

// ---- the panel ----

DeskTaskPanel::DeskTaskPanel(Container& container, QString projectId, QString taskId, QList<TaskKey> visibleTasks,
                             std::function<void(const TaskKey&)> onStep, std::optional<QString> commentId,
                             std::function<void()> onClose, std::function<void(const QString&)> onOpenTask,
                             QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)), m_taskId(std::move(taskId)),
      m_visibleTasks(std::move(visibleTasks)), m_onStep(std::move(onStep)), m_commentId(std::move(commentId)),
      m_onClose(std::move(onClose)), m_onOpenTask(std::move(onOpenTask)), m_tab(taskPanelFirstTab(m_commentId)) {
    markTaskWriteOwner(this);
    // The opener's actions reach parts whose work can end after the opener is gone: a delete answered after
    // the page closed calls the close action then, and the header it came from may have been made anew
    // meanwhile. The panel lives inside its opener, so each action runs only while the panel does.
    const QPointer<DeskTaskPanel> self(this);
    // Wrapped just when set, so an empty callback stays empty. step() depends on that: it tests
    // m_onStep before it falls back to m_onOpenTask.
    if (m_onClose) m_onClose = [self, close = std::move(m_onClose)] {
        if (self) close();
    };
    if (m_onOpenTask) m_onOpenTask = [self, open = std::move(m_onOpenTask)](const QString& taskId) {
        if (self) open(taskId);
    };
    if (m_onStep) m_onStep = [self, step = std::move(m_onStep)](const TaskKey& target) {
        if (self) step(target);
    };
    // The opener may hand the keyboard to the panel; it passes it on to the header once that exists.
    setFocusPolicy(Qt::ClickFocus);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // Has to exist before the text binding below, whose callback uses it.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        for (int i = 0; i < m_tabButtons.size(); ++i) m_tabButtons.at(i)->setText(tabLabel(l10n, kTabs[i]));
        // Header and body take their texts while they are built, so clearing both keys makes the
        // rebuild create them anew in the new language. The tab buttons live on in the frame and
        // get their labels directly.
        m_headerKey.clear();
        m_bodyKey.clear();
        m_watcher->rebuild();
    });
    m_watcher->rebuild();
}

DeskTaskPanel::~DeskTaskPanel() = default;

void DeskTaskPanel::setVisibleTasks(const QList<TaskKey>& visibleTasks) {
    if (visibleTasks == m_visibleTasks) return;
    m_visibleTasks = visibleTasks;
    // The header key holds this task's index and the length of the list, not its neighbours.
    // Swapping two other tasks would leave the key equal and the stepper pointing at the old ones,
    // so the key is cleared.
    m_headerKey.clear();
    m_watcher->rebuild();
}

QString DeskTaskPanel::form() const {
    // isVisible() also needs the panel's ancestors to be shown, so "data" means that the frame is
    // really on screen, not just that the task has loaded.
    if (m_frame && m_frame->isVisible()) return QStringLiteral("data");
    return m_error ? QStringLiteral("error") : QStringLiteral("loading");
}

bool DeskTaskPanel::fileDropEnabled() const {
    const TaskFileDrop* drop = TaskFileDrop::find(this);
    return drop && drop->isEnabled();
}

void DeskTaskPanel::setFieldHooks(TaskFieldHooks hooks) {
    m_fieldHooks = std::move(hooks);
    // The hooks reach the field list when buildInfo() creates it, so a body that already exists
    // has to be made again to receive them.
    m_bodyKey.clear();
    m_watcher->rebuild();
}

void DeskTaskPanel::setTab(TaskPanelTab tab) {
    if (tab == m_tab) return;
    m_tab = tab;
    // There are no buttons before the first task has loaded. The loop then does nothing, and
    // buildFrame() later selects the right button from m_tab.
    for (int i = 0; i < m_tabButtons.size(); ++i) m_tabButtons.at(i)->setSelected(kTabs[i] == tab);
    m_bodyKey.clear();
    m_watcher->rebuild();
}

void DeskTaskPanel::clearState() {
    // m_error points to the same widget as m_state when an error shows, so it is reset as well and
    // deleted once. The deletion is deferred because a rebuild may start from a click on that
    // widget's own retry button.
    if (m_state) m_state->deleteLater();
    m_state = nullptr;
    m_error = nullptr;
}

void DeskTaskPanel::rebuild() {
    const TaskDetailKey key{m_projectId, m_taskId};
    const AsyncValue<TaskDetail> detail = m_watcher->watch(taskDetailProvider(key));
    // The rights and the project are watched ahead of the early return below, so their changes are
    // followed while the task is still loading.
    const ProjectPermissions permissions = m_watcher->watch(projectPermissionsProvider(m_projectId));
    const AsyncValue<ProjectDetail> project = m_watcher->watch(projectDetailProvider(m_projectId));
    m_canEditTasks = permissions->canEditTasks;
    Container* container = &m_container;
    // Attached on each rebuild so that the drop target follows the current right. The handler
    // captures the container and not the panel, so an upload still running after the panel is gone
    // does not touch it.
    TaskFileDrop::attach(this, TlTaskRef{m_projectId, m_taskId}, m_canEditTasks,
                         [container](TlTaskRef task, QStringList files) {
                             return attachToTask(container, std::move(task), std::move(files));
                         });

    if (!detail.hasValue()) {
        // Nothing loaded yet: the error with a retry, else the skeleton. A failed refresh keeps the task shown.
        if (m_frame) m_frame->hide();
        const bool failed = detail.hasError();
        // The placeholder stays while its kind is unchanged: loading after loading keeps the
        // skeleton and its animation, while loading after an error replaces the error.
        if (m_state && bool(m_error) == failed) return;
        clearState();
        if (failed) {
            auto* error = new TlErrorState(detail.error(), true);
            // Retry just discards the provider's state. The watcher set up above then brings the
            // panel back here with the new result.
            connect(error, &TlErrorState::retry, this,
                    [this] { m_container.invalidate(*taskDetailProvider(TaskDetailKey{m_projectId, m_taskId})); });
            m_error = error;
            m_state = error;
        } else {
            auto* skeleton = new TlSkeletonList(6);
            skeleton->setContentsMargins(20, 20, 20, 0);
            m_state = skeleton;
        }
        m_column->addWidget(m_state, 1);
        return;
    }
    clearState();
    const TaskDetail& task = detail.value();
    // Two rights are kept apart: m_canEditTasks is the project's right by itself and goes to the
    // file drop and the development card, while m_canEdit also respects the task's read-only scope
    // and goes to the other editable parts.
    m_canEdit = taskPanelCanEdit(permissions->canEditTasks, task->assigneeScopeReadonly);
    m_canDelete = permissions->canDeleteTasks;
    m_software = project.hasValue() && project.value().isSoftware();
    // The order matters: the frame needs the rights set above, the counts need the frame's tab
    // buttons, and the body is inserted in front of the frame's composer slot.
    buildFrame(task);
    refreshCounts(task);
    buildBody(task);
    // An unchanged body key leaves the field list in place, so the fresh task is handed to it
    // here.
    if (m_fields) m_fields->setTask(task, m_canEdit);
    // Sections are made and remade as their data comes, and a new widget joins the end of the window's Tab
    // chain: the panel's controls go back in the order of its layouts (header, title, tabs, body, composer).
    tlChainTabStops(this, {this});
}

void DeskTaskPanel::buildFrame(const TaskDetail& detail) {
    // The frame, the tabs and the composer are built once, on the first task value. Later calls
    // just refresh the header and the title block.
    if (!m_frame) {
        auto* frame = new QWidget(this);
        m_frameColumn = new QVBoxLayout(frame);
        m_frameColumn->setContentsMargins(0, 0, 0, 0);
        m_frameColumn->setSpacing(0);
        // Header (index 0) and title block (1) come in below; then the tabs, the body and the composer's place.
        auto* tabs = new TlScrollRow;
        tabs->setFixedHeight(39);
        auto* tabRow = new QHBoxLayout(tabs->content());
        tabRow->setContentsMargins(12, 0, 12, 0);
        tabRow->setSpacing(0);
        const AppLocalizations& l10n = tlCatalogue(this);
        for (const TaskPanelTab tab : kTabs) {
            auto* button = new TaskPanelTabButton(tabLabel(l10n, tab), tab == m_tab, tabs->content());
            connect(button, &TlButtonBase::clicked, this, [this, tab] { setTab(tab); });
            tabRow->addWidget(button);
            m_tabButtons.append(button);
        }
        tabRow->addStretch(1);
        m_frameColumn->addWidget(tabs);
        m_frameColumn->addWidget(new PanelLine);
        m_composerSlot = new QWidget;
        auto* slot = new QVBoxLayout(m_composerSlot);
        slot->setContentsMargins(0, 0, 0, 0);
        // The composer sits outside the body, so switching tabs hides or shows this one widget and
        // what it holds is kept.
        slot->addWidget(new CommentComposer(m_container, task()));
        m_frameColumn->addWidget(m_composerSlot);
        m_column->addWidget(frame, 1);
        m_frame = frame;
    }
    m_frame->show();

    // The header and the title block follow the task; the title block keeps its field while the rights stay.
    const QString headerKey = QStringLiteral("%1|%2|%3|%4|%5")
                                  .arg(m_canEdit)
                                  .arg(m_canDelete)
                                  .arg(detail->name, detail->taskKey.value_or(QString()),
                                       detail->parentTaskId.value_or(QString())) +
                              u'|' + QString::number(TaskStepper::indexIn(m_visibleTasks, m_taskId).value_or(-1)) +
                              u'|' + QString::number(m_visibleTasks.size());
    if (headerKey != m_headerKey) {
        // Compares the first two fields, the rights, such as "1|0". They come first so that a "|"
        // in the task's name cannot shift them. A cleared key has no such fields and counts as
        // changed, so the title block is then remade too.
        const bool rightsChanged = !m_titleBlock || m_headerKey.section(u'|', 0, 1) != headerKey.section(u'|', 0, 1);
        m_headerKey = headerKey;
        TaskStepper* stepper = nullptr;
        // A sub-task gets no stepper; the header receives null for it.
        if (!detail->parentTaskId)
            stepper = TaskStepper::maybe([this](const TaskKey& target) { step(target); }, m_visibleTasks, m_taskId);
        // Read before the swap, while the old header still holds the focus. The panel's own focus
        // counts too, because an opener may have given it the keyboard before a header existed.
        const bool focusHere =
            hasFocus() || (m_header && m_header->isAncestorOf(QApplication::focusWidget()));
        auto* header = new TaskPanelHeader(m_container, task(), detail, m_canEdit, m_canDelete, m_onClose, stepper);
        connect(header, &TaskPanelHeader::navigateRequested, this, &DeskTaskPanel::navigateRequested);
        if (m_header) {
            // replaceWidget() returns the old layout item, which the caller must delete. The old
            // header itself is a separate object and goes later, since this rebuild may have begun
            // in one of its own handlers.
            delete m_frameColumn->replaceWidget(m_header, header);
            m_header->deleteLater();
        } else {
            m_frameColumn->insertWidget(0, header);
        }
        m_header = header;
        if (focusHere) header->closeButton()->setFocus(Qt::OtherFocusReason);
        if (rightsChanged) {
            auto* block = new TaskTitleBlock(m_container, task(), detail, m_canEdit, m_onOpenTask);
            if (m_titleBlock) {
                delete m_frameColumn->replaceWidget(m_titleBlock, block);
                m_titleBlock->deleteLater();
            } else {
                m_frameColumn->insertWidget(1, block);
            }
            m_titleBlock = block;
        }
    }
    // Runs even when the block was kept, so a renamed task reaches the existing block without the
    // block being replaced.
    m_titleBlock->setDetail(detail);
}

void DeskTaskPanel::step(const TaskKey& target) {
    // A dedicated step action wins. Without one, stepping opens the target by its task id alone,
    // and with neither callback nothing happens.
    if (m_onStep) {
        m_onStep(target);
    } else if (m_onOpenTask) {
        m_onOpenTask(target.taskId);
    }
}

void DeskTaskPanel::refreshCounts(const TaskDetail& detail) {
    const AsyncValue<QList<Subtask>> subtasks =
        m_watcher->watch(subtasksProvider(TaskDetailKey{m_projectId, m_taskId}));
    const auto comments = m_watcher->watch(commentsProvider(TaskKey{m_projectId, m_taskId}));
    const int subtaskCount = subtasks.hasValue() ? int(subtasks.value().size()) : detail->subTasksCount;
    const int commentCount = comments.hasValue() ? int(comments.value().size()) : 0;
    if (m_tabButtons.size() == 5) {
        m_tabButtons.at(1)->setCount(subtaskCount);
        m_tabButtons.at(2)->setCount(commentCount);
    }
}

QWidget* DeskTaskPanel::scrolling(const QList<QWidget*>& sections) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(16);
    // Null entries are skipped. The stretch after the loop keeps short content at the top instead
    // of spreading the sections over the height.
    for (QWidget* section : sections)
        if (section) column->addWidget(section);
    column->addStretch(1);
    return new PanelScroll(content);
}

QWidget* DeskTaskPanel::buildInfo(const TaskDetail& detail) {
    const TaskKey key = task();
    QList<QWidget*> sections;
    // The information tab's sections, in this order; each piece is one line here.
    // 1. The field list: the task and canEdit (kept current by rebuild()).
    m_fields = new TaskFieldList(m_container, key, detail, m_canEdit, m_fieldHooks);
    sections.append(m_fields);
    // 2. The description: its HTML, the parent task id and canEdit.
    sections.append(new DeskDescription(m_container, key, detail->description, detail->parentTaskId, m_canEdit));
    // 3. The sub-tasks.
    sections.append(new SubtasksCard(m_container, key, m_canEdit, m_onOpenTask));
    // 4. The files: canEdit.
    sections.append(new TaskFilesCard(m_container, key, m_canEdit));
    // 5. The development section, software projects only: the task key text and canCreateTasks (which always
    //    equals canEditTasks) for both of its rights.
    if (m_software)
        sections.append(new DeskTaskDevelopment(key, detail->taskKey.value_or(QString()), m_canEditTasks, m_container));
    // 6. The documents that mention the task.
    sections.append(new MentionedIn(m_container, m_taskId,
                                    [this](const QString& location) { emit navigateRequested(location); }));
    // 7. The comments, without a comment to reveal.
    sections.append(new CommentsSection(m_container, key, std::nullopt));
    return scrolling(sections);
}

void DeskTaskPanel::buildBody(const TaskDetail& detail) {
    // Lists what decides which widgets a body consists of: the tab, both rights and the kind of
    // project. Changes in the task's data are left out on purpose of this key, so they do not
    // rebuild the body and reset its scroll position.
    const QString key =
        QStringLiteral("%1|%2|%3|%4").arg(int(m_tab)).arg(m_canEdit).arg(m_software).arg(m_canEditTasks);
    if (key == m_bodyKey && m_body) return;
    m_bodyKey = key;
    const AppLocalizations& l10n = tlCatalogue(this);
    QWidget* body = nullptr;
    switch (m_tab) {
        case TaskPanelTab::info: body = buildInfo(detail); break;
        case TaskPanelTab::subtasks:
            body = scrolling({new SubtasksCard(m_container, task(), m_canEdit, m_onOpenTask)});
            break;
        case TaskPanelTab::comments:
            body = scrolling({new CommentsSection(m_container, task(), m_commentId)});
            break;
        case TaskPanelTab::time:
            // The factory may be empty, and it may also return null. Both cases leave `body` null
            // and lead to the placeholder below.
            if (const TaskPanelTimeTab make = m_container.read(taskPanelTimeTabProvider)) body = make(m_container, task());
            if (!body)
                body = new TlEmptyState(l10n.timeLog(), {.message = l10n.deskSiComingSoon(), .icon = TlIcons::timer,
                                                         .compact = true});
            break;
        case TaskPanelTab::activity: body = new TaskActivityView(m_container, task()); break;
    }
    const int index = m_frameColumn->indexOf(m_composerSlot);
    if (m_body) {
        delete m_frameColumn->replaceWidget(m_body, body);
        m_body->deleteLater();
    } else {
        m_frameColumn->insertWidget(index, body, 1);
    }
    m_frameColumn->setStretchFactor(body, 1);
    m_body = body;
    // The slot is hidden as a whole, so on tabs without a composer the body takes over its height.
    m_composerSlot->setVisible(taskPanelHasComposer(m_tab));
}

bool DeskTaskPanel::focusNextPrevChild(bool next) {
    // Sections can add controls by themselves without a rebuild of the panel, so the Tab order is
    // put right again just before the focus moves.
    tlChainTabStops(this, {this});
    return QWidget::focusNextPrevChild(next);
}

void DeskTaskPanel::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    // Fills the background for the whole panel. The scrolling bodies turn off their own fill and
    // rely on this one showing through.
    p.fillRect(rect(), c.surface);
}

}  // namespace tallowen
