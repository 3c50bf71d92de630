/*
 * Widgets that show one task value each inside a labelled row and, where editing is allowed, send
 * the change on. What a menu-based value displays is put together in its constructor, while its
 * menu is filled only when it opens, from the task and from what the container holds at that
 * moment. A pick in the menu starts a write and does not touch the displayed text. The percentage
 * editors instead keep their value and are updated in place, so they track both the known number
 * and the one last sent. Writes go through the controller that detailOf finds for the task key.
 */
#include "features/tasks/presentation/panel/task_field_values.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <cmath>

#include "core/state/state.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/widgets/tl_check.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "features/projects/application/project_actions.h"
#include "features/projects/data/project_detail.h"
#include "features/projects/data/project_epics_api.h"
#include "features/projects/data/story_points.h"
#include "features/releases/data/releases_api.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/task_detail_controller.h"
#include "features/tasks/application/task_field_logic.h"
#include "core/widgets/tl_run_write.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kHelpIcon{0xe8fd};

// The project id and the task id together select the controller. Callers look it up again for each
// write instead of storing the reference.
TaskDetailController& detailOf(Container& container, const TaskKey& key) {
    return container.notifier(taskDetailProvider(TaskDetailKey{key.projectId, key.taskId}));
}

// The data of a value, or null while it loads or after it failed.
template <class T>
const T* loaded(const AsyncValue<T>& value) {
    return value.valueOrNull();
}

// The unticked case is an empty icon, so ticked and unticked entries go through the same addItem
// call.
TlIcon checkIf(bool on) {
    return on ? TlIcons::check : TlIcon();
}

}  // namespace

// ---- rows ----

TlLabel* panelValueText(const QString& text, bool faint) {
    auto* label = new TlLabel(text);
    label->setFixedStyle((faint ? tlTextRoles().body : tlTextRoles().bodyEmphasis), faint ? &TlColors::text3 : &TlColors::text);
    // With the width ignored, a long value does not push its row wider; the text takes whatever
    // width the layout has left.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

namespace {

// The value area of a row with a tap action: the value inside one button named after the row.
class FieldTapArea : public TlButtonBase {
public:
    // The button draws no text of its own. The label is set as its text and accessible name so
    // that the control can still be identified by its row.
    FieldTapArea(QWidget* value, const QString& label) : TlButtonBase(1) {
        setText(label);
        setAccessibleName(label);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(6, 4, 6, 4);
        // Without this the value widget would receive the clicks made on top of it, and the button
        // around it would react only at its margins.
        value->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(value, 1);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    bool hasHeightForWidth() const override { return true; }
    // Passes on the height the value needs at this width, so wrapped content makes the button, and
    // with it the row, taller.
    int heightForWidth(int width) const override { return layout()->totalHeightForWidth(width); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        tlPaintInk(p, this, tlRoundedPath(QRectF(rect()), 8), inkState());
    }
};

}  // namespace

// The value is handed over to the row: adding it to a layout makes it a child of the row, or of
// the tap area when there is an action. A row without an action puts the value in directly, so an
// editor used as the value keeps its own mouse handling.
PanelFieldRow::PanelFieldRow(const QString& label, QWidget* value, std::function<void()> onTap, int labelWidth,
                             QWidget* parent)
    : QWidget(parent), m_label(new TlLabel(label)), m_value(value) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_label->setStyleRole(&TlTextTheme::captionEmphasis, &TlColors::text3);
    m_label->setFixedWidth(labelWidth);
    m_label->setWrapping(true, 2);
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    if (onTap) {
        m_tap = new FieldTapArea(value, label);
        connect(m_tap, &TlButtonBase::clicked, this, [onTap] { onTap(); });
        row->addWidget(m_tap, 1);
    } else {
        row->addWidget(value, 1);
    }
    // A value that does not widen (a tick box, a link) keeps to the left.
    row->addStretch(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void PanelFieldRow::setLabelWidth(int width) {
    // Both widths are compared because the current width can match by chance while a different
    // fixed width is in force. When nothing changes, returning here spares a layout pass.
    if (m_label->width() == width && m_label->minimumWidth() == width) return;
    m_label->setFixedWidth(width);
    updateGeometry();
}

// Gives the narrowest column in which no word of the label has to be broken. Each word is measured
// alone, rounded up and given 2 px of slack: words of 30.2 and 41.6 px need 33 and 44, so the
// result is 44. An empty label gives 0.
int PanelFieldRow::labelWordWidth() const {
    const TlTextStyle style = m_label->resolvedStyle();
    int widest = 0;
    for (const QString& word : m_label->text().split(u' ', Qt::SkipEmptyParts))
        widest = qMax(widest, int(std::ceil(tlTextWidth(style, word))) + 2);
    return widest;
}

int PanelFieldRow::heightForWidth(int width) const {
    // The floor of 36 px keeps one-line rows equally tall. It is repeated in both size hints, and
    // the three must agree or rows would change height with the way they are laid out.
    return qMax(36, layout()->totalHeightForWidth(width));
}

QSize PanelFieldRow::sizeHint() const {
    const QSize hint = layout()->sizeHint();
    return QSize(hint.width(), qMax(36, hint.height()));
}

QSize PanelFieldRow::minimumSizeHint() const {
    // Follows the fixed label width, which is why setLabelWidth has to call updateGeometry. The
    // value itself may shrink to 40 px, whatever its content would prefer.
    return QSize(m_label->width() + 40, 36);
}

PanelFieldLink::PanelFieldLink(const QString& text, std::function<void()> action, bool muted, QWidget* parent)
    : TlButtonBase(0.97, parent), m_action(std::move(action)), m_muted(muted) {
    setText(text);
    // Without an action the link is plain text: it takes no focus, shows no hand cursor, uses the
    // body font and paints no hover ink.
    if (m_action) {
        setCursor(Qt::PointingHandCursor);
        connect(this, &TlButtonBase::clicked, this, [this] { m_action(); });
    } else {
        setFocusPolicy(Qt::NoFocus);
    }
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QSize PanelFieldLink::sizeHint() const {
    // The font must be chosen by the same test as in paintEvent, or the measured width would not
    // fit the drawn text. A text of 50.2 px asks for 51 + 12 = 63; painting takes 6 px off for its
    // margins, which leaves 57, so nothing is elided at the hinted size.
    const TlTextStyle style = (m_action ? tlTextRoles().heading : tlTextRoles().body);
    const QFontMetrics metrics(style.font());
    return QSize(int(std::ceil(tlTextWidth(style, text()))) + 12, qMax(24, metrics.height() + 6));
}

QSize PanelFieldLink::minimumSizeHint() const {
    return sizeHint();
}

void PanelFieldLink::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlTextStyle style = (m_action ? tlTextRoles().heading : tlTextRoles().body);
    p.setFont(style.font());
    // Muted wins over the action colour, so a muted link that can be clicked is still drawn faint.
    QColor color = m_muted ? c.text3 : (m_action ? c.primaryText : c.text);
    p.setPen(color);
    const QRect box = rect().adjusted(4, 0, -2, 0);
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, p.fontMetrics().elidedText(text(), Qt::ElideRight, box.width()));
    if (m_action) tlPaintInk(p, this, tlRoundedPath(QRectF(rect()), 6), inkState());
}

// The fill callback is stored and runs at each opening. Here the callers' callbacks capture the
// widget that owns this field, which works because the field is a child of that widget and is
// destroyed with it.
PanelMenuField::PanelMenuField(const QString& rowLabel, QWidget* shown, bool editable,
                               std::function<void(TlPopoverMenu*)> fill, QWidget* parent)
    : TlButtonBase(1, parent), m_shown(shown), m_editable(editable), m_fill(std::move(fill)) {
    setText(rowLabel);
    setAccessibleName(rowLabel);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    // Lets a click on the displayed value reach this button. ReleaseValue turns the setting off
    // again for a locked release, so it must do that after this constructor has run.
    shown->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(shown, 1);
    if (editable) {
        setCursor(Qt::PointingHandCursor);
        connect(this, &TlButtonBase::clicked, this, [this] { toggleMenu(); });
    } else {
        setFocusPolicy(Qt::NoFocus);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PanelMenuField::toggleMenu() {
    if (!m_editable) return;
    // A click while the menu is open only closes it, and returning here avoids building a second
    // menu for nothing.
    if (TlPopover* open = TlPopover::openFor(this)) {
        open->close();
        return;
    }
    // A new menu is made for each opening and filled before it is shown, so its ticks and entries
    // reflect the data of that moment and not of construction.
    auto* menu = new TlPopoverMenu(200);
    m_fill(menu);
    TlPopover::toggle(this, menu);
}

QSize PanelMenuField::sizeHint() const {
    return QSize(layout()->sizeHint().width(), qMax(30, layout()->sizeHint().height()));
}

QSize PanelMenuField::minimumSizeHint() const {
    // The width may shrink to 40 px, but the height stays at the hinted one so the value is not
    // cut vertically.
    return QSize(40, sizeHint().height());
}

void PanelMenuField::paintEvent(QPaintEvent*) {
    if (!m_editable) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    tlPaintInk(p, this, tlRoundedPath(QRectF(rect()), 8), inkState());
}

namespace {

// The layout is installed on the owner, and widgets added to it become the owner's children. A
// widget can have only one layout, so this may be called once per owner.
QVBoxLayout* bareColumn(QWidget* owner) {
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

// A colour square before an epic's name.
class EpicSwatch : public QWidget {
public:
    explicit EpicSwatch(QColor color) : m_color(std::move(color)) { setFixedSize(8, 8); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), m_color);
    }

private:
    QColor m_color;
};

}  // namespace

// ---- planning rows ----

PlanningMenuValue::PlanningMenuValue(Container& container, TaskKey key, const TaskDetail& task,
                                     QWidget* parent)
    : QWidget(parent), m_container(container), m_key(std::move(key)), m_task(task) {}

// Takes ownership of the field through the layout. Each subclass calls it once, at the end of its
// constructor, after the displayed value and the editable state are known.
void PlanningMenuValue::setField(PanelMenuField* field) {
    m_field = field;
    bareColumn(this)->addWidget(field);
}

// ---- story points ----

StoryPointsValue::StoryPointsValue(Container& container, TaskKey key, const TaskDetail& task, bool canEdit,
                                   QWidget* parent)
    : PlanningMenuValue(container, std::move(key), task, parent) {
    const AppLocalizations& l10n = tlCatalogue(parent ? parent : this);
    // The tests on this optional ask whether a value is present, not whether it is non-zero: a
    // task with 0 points shows a formatted 0 in normal text, and only a task without points shows
    // the faint "no estimate".
    const std::optional<double> points = task->storyPoints;
    QWidget* shown = panelValueText(points ? formatPoints(*points, QLocale(l10n.localeName())) : l10n.noEstimate(), !points);
    setField(new PanelMenuField(l10n.deskStoryPoints(), shown, canEdit,
                                [this](TlPopoverMenu* menu) { fillMenu(menu); }));
}

void StoryPointsValue::fillMenu(TlPopoverMenu* menu) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const std::optional<double> current = m_task->storyPoints;
    const AsyncValue<ProjectDetail> project = m_container.read(projectDetailProvider(m_key.projectId));
    // While the project is loading or has failed, the scale is empty and storyPointOptions has
    // only the current value to go by.
    const QList<double> scale = project.valueOrNull() ? (*project.valueOrNull())->storyPointScale : QList<double>{};
    const QLocale locale(l10n.localeName());
    // The menu entries run later, when this widget may already be gone. The guarded pointer turns
    // such a late pick into a no-op.
    QPointer<StoryPointsValue> self(this);
    menu->addItem(checkIf(!current), l10n.noEstimate(), [self, current] {
        if (!self || !current) return;
        runWrite(self, detailOf(self->m_container, self->m_key).setStoryPoints(std::nullopt));
    });
    for (double option : storyPointOptions(scale, current)) {
        // An empty optional is unequal to every number, so a task without points gets no tick here
        // and any option counts as a change. With 5 stored, picking 5 sends nothing and picking 8
        // sends 8.
        menu->addItem(checkIf(current == option), formatPoints(option, locale), [self, current, option] {
            if (!self || current == option) return;
            runWrite(self, detailOf(self->m_container, self->m_key).setStoryPoints(option));
        });
    }
}

// ---- issue type ----

IssueTypeValue::IssueTypeValue(Container& container, TaskKey key, const TaskDetail& task, bool canEdit,
                               QWidget* parent)
    : PlanningMenuValue(container, std::move(key), task, parent) {
    const AppLocalizations& l10n = tlCatalogue(parent ? parent : this);
    // A missing parent id and an empty one both mean a top-level task. A sub-task shows a fixed
    // type that the menu does not offer, and its field is never editable.
    const bool subTask = task->parentTaskId.has_value() && !task->parentTaskId->isEmpty();
    const QString shownType = subTask ? QStringLiteral("subtask") : effectiveIssueType(task->issueType);
    setField(new PanelMenuField(l10n.deskCpaColType(), panelValueText(issueTypeLabel(l10n, shownType), false),
                                canEdit && !subTask, [this](TlPopoverMenu* menu) { fillMenu(menu); }));
}

void IssueTypeValue::fillMenu(TlPopoverMenu* menu) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // The tick and the no-change test use the effective type, not the raw stored one, so both
    // match what the row displays.
    const QString current = effectiveIssueType(m_task->issueType);
    QPointer<IssueTypeValue> self(this);
    for (const QString& type : QStringList{QStringLiteral("task"), QStringLiteral("story"), QStringLiteral("bug")}) {
        menu->addItem(checkIf(type == current), issueTypeLabel(l10n, type), [self, current, type] {
            if (!self || type == current) return;
            runWrite(self, detailOf(self->m_container, self->m_key).setIssueType(type));
        });
    }
}

// ---- epic ----

EpicValue::EpicValue(Container& container, TaskKey key, const TaskDetail& task, bool canEdit, QWidget* parent)
    : PlanningMenuValue(container, std::move(key), task, parent) {
    const AppLocalizations& l10n = tlCatalogue(parent ? parent : this);
    const AsyncValue<QList<ProjectEpic>> epics = container.read(projectEpicsProvider(m_key.projectId));
    // Points into the list held by the local async value above, so it is valid only inside this
    // constructor. Texts and colour are taken from it here and the pointer is not kept.
    const ProjectEpic* epic = nullptr;
    if (const auto* list = epics.valueOrNull())
        for (const ProjectEpic& e : *list)
            if (task->epicId && e.id == *task->epicId) epic = &e;
    QWidget* shown;
    if (epic) {
        shown = new QWidget;
        auto* row = new QHBoxLayout(shown);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(new EpicSwatch(colorFromHex(epic->colorCode)), 0, Qt::AlignVCenter);
        row->addWidget(panelValueText(epic->isArchived ? l10n.epclEpicArchivedSuffix(epic->name) : epic->name, false), 1);
    } else {
        shown = panelValueText(l10n.epclNoEpic(), true);
    }
    setField(
        new PanelMenuField(l10n.epcdEpic(), shown, canEdit, [this](TlPopoverMenu* menu) { fillMenu(menu); }));
}

void EpicValue::fillMenu(TlPopoverMenu* menu) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const AsyncValue<QList<ProjectEpic>> epics = m_container.read(projectEpicsProvider(m_key.projectId));
    const QList<ProjectEpic> list = epics.valueOrNull() ? *epics.valueOrNull() : QList<ProjectEpic>{};
    // Stays empty when the task's epic is not in the loaded list, for example while epics are
    // still loading. "No epic" is then ticked, yet hasValue is true, so picking it still clears
    // the stored id.
    std::optional<QString> current;
    for (const ProjectEpic& e : list)
        if (m_task->epicId && e.id == *m_task->epicId) current = e.id;
    const bool hasValue = m_task->epicId.has_value();
    QPointer<EpicValue> self(this);
    // Shared by all entries. The entries make the no-change test themselves, so calling this
    // always starts a write.
    auto save = [self](std::optional<QString> id) {
        if (!self) return;
        Container& container = self->m_container;
        const QString projectId = self->m_key.projectId;
        // The coroutine's lambda captures nothing on purpose: captures live in the lambda object,
        // which is gone after this statement, while parameters are copied into the coroutine and
        // survive its waits. The container is still a reference and has to outlive the write.
        runWrite(self, [](Container& c, TaskKey key, std::optional<QString> epicId, QString project) -> QCoro::Task<> {
            co_await detailOf(c, key).setEpic(epicId);
            // Reached only if setEpic did not throw. The epic list is dropped after the write, not
            // before, so that it is not fetched again with the old assignment.
            c.invalidate(*projectEpicsProvider(project));
        }(container, self->m_key, std::move(id), projectId));
    };
    menu->addItem(checkIf(!current), l10n.epclNoEpic(), [save, hasValue] {
        if (hasValue) save(std::nullopt);
    });
    for (const ProjectEpic& e : list) {
        // Archived epics cannot be newly chosen. If the task already has one, the row shows it
        // with a suffix while the menu ticks nothing, since current holds an id that has no entry.
        if (e.isArchived) continue;
        menu->addItem(checkIf(current == e.id), e.name, [save, current, id = e.id] {
            if (current != id) save(id);
        });
    }
}

// ---- release ----

ReleaseValue::ReleaseValue(Container& container, TaskKey key, const TaskDetail& task, bool canEdit,
                           QWidget* parent)
    : PlanningMenuValue(container, std::move(key), task, parent) {
    const AppLocalizations& l10n = tlCatalogue(parent ? parent : this);
    const AsyncValue<QList<ProjectRelease>> releases = container.read(releasesProvider(m_key.projectId));
    const ProjectRelease* release = nullptr;
    if (const auto* list = releases.valueOrNull())
        for (const ProjectRelease& r : *list)
            if (task->releaseId && r.id == *task->releaseId) release = &r;
    // A release that is already out fixes the task to it: the field is built read-only and
    // explains itself through a tooltip.
    const bool locked = release && release->isReleased;
    QWidget* shown = release ? panelValueText(locked ? l10n.tpxReleasedSuffix(release->name) : release->name, false)
                             : panelValueText(l10n.tpxNoRelease(), true);
    auto* field = new PanelMenuField(l10n.tpxRelease(), shown, canEdit && !locked,
                                     [this](TlPopoverMenu* menu) { fillMenu(menu); });
    if (locked) {
        field->setToolTip(l10n.tpxReleaseLocked());
        field->setAccessibleDescription(l10n.tpxReleaseLocked());
        // The field's constructor made the value ignore the mouse. Undoing that makes the value
        // the widget under the pointer, so it needs the tooltip as well as the field around it.
        shown->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        shown->setToolTip(l10n.tpxReleaseLocked());
    }
    setField(field);
}

void ReleaseValue::fillMenu(TlPopoverMenu* menu) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const AsyncValue<QList<ProjectRelease>> releases = m_container.read(releasesProvider(m_key.projectId));
    const QList<ProjectRelease> list = releases.valueOrNull() ? *releases.valueOrNull() : QList<ProjectRelease>{};
    std::optional<QString> current;
    for (const ProjectRelease& r : list)
        if (m_task->releaseId && r.id == *m_task->releaseId) current = r.id;
    // Kept apart from current for the same reason as with epics: an id that is not in the loaded
    // list can still be cleared.
    const bool hasValue = m_task->releaseId.has_value();
    QPointer<ReleaseValue> self(this);
    auto save = [self](std::optional<QString> id) {
        if (!self) return;
        // Values go in as parameters, as in the epic save, so they outlive the temporary lambda.
        // The project id comes from the coroutine's own copy of the key.
        runWrite(self, [](Container& c, TaskKey key, std::optional<QString> releaseId) -> QCoro::Task<> {
            co_await detailOf(c, key).setRelease(releaseId);
            c.invalidate(*releasesProvider(key.projectId));
        }(self->m_container, self->m_key, std::move(id)));
    };
    menu->addItem(checkIf(!current), l10n.tpxNoRelease(), [save, hasValue] {
        if (hasValue) save(std::nullopt);
    });
    for (const ProjectRelease& r : list) {
        // Releases that are out are left out of the choices, so a task cannot be moved into one
        // from this menu.
        if (r.isReleased) continue;
        menu->addItem(checkIf(current == r.id), r.name, [save, current, id = r.id] {
            if (current != id) save(id);
        });
    }
}

// ---- blocked ----

BlockedValue::BlockedValue(Container& container, TaskKey key, const TaskDetail& task, bool canEdit, QWidget* parent)
    : TlButtonBase(1, parent), m_container(container), m_key(std::move(key)), m_blocked(task->isBlocked),
      m_canEdit(canEdit), m_box(new TlCheckBox(task->isBlocked)), m_text(new TlLabel) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 6, 4);
    row->setSpacing(8);
    m_box->setFixedSize(18, 18);
    // The box is only the picture of the state. Mouse and focus belong to the surrounding button,
    // so the text and the box act as one control with one tab stop.
    m_box->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_box->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_box, 0, Qt::AlignVCenter);
    m_text->setStyleRole(&TlTextTheme::bodyEmphasis, &TlColors::text);
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_text, 1, Qt::AlignVCenter);
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_text->setText(l10n.tpxFlagAsBlocked());
        setText(l10n.tpxFlagAsBlocked());
        setAccessibleName(l10n.tpxFlagAsBlocked());
    });
    if (canEdit) {
        setCursor(Qt::PointingHandCursor);
        connect(this, &TlButtonBase::clicked, this, [this] {
            // Sends the opposite of the state given at construction. Neither m_blocked nor the box
            // is changed here, so the tick does not run ahead of the write.
            runWrite(this, detailOf(m_container, m_key).setBlocked(!m_blocked));
        });
    } else {
        setFocusPolicy(Qt::NoFocus);
    }
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QSize BlockedValue::sizeHint() const {
    return QSize(layout()->sizeHint().width(), qMax(30, layout()->sizeHint().height()));
}

void BlockedValue::paintEvent(QPaintEvent*) {
    if (!m_canEdit) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    tlPaintInk(p, this, tlRoundedPath(QRectF(rect()), 8), inkState());
}

// The base class describes a plain button. These flags add the tick state, which would otherwise
// be visible only in the drawn box.
void BlockedValue::accessibleState(QAccessible::State& state) const {
    TlButtonBase::accessibleState(state);
    state.checkable = true;
    state.checked = m_blocked;
    if (!m_canEdit) state.disabled = true;
}

// ---- percentages ----

namespace {

// The "?" mark after a percentage field; its tooltip (and name) is the hint.
class HelpMark : public QWidget {
public:
    HelpMark() {
        setFixedSize(20, 20);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        kHelpIcon.paint(p, QRectF(rect()), 16, TlTheme::of(this).colors().text3);
    }
};

// No value becomes an empty text, which lets the placeholder "0" show through; a stored 0 becomes
// a real "0".
QString percentText(std::optional<int> value) {
    return value ? QString::number(*value) : QString();
}

}  // namespace

PercentField::PercentField(const QString& label, const QString& hint, std::optional<int> value, bool editable,
                           std::function<void(int)> commit, QWidget* parent)
    : QWidget(parent), m_hint(hint), m_value(value), m_editable(editable), m_commit(std::move(commit)),
      m_edit(new QLineEdit), m_help(new HelpMark), m_readOnly(new TlLabel) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_edit->setFixedWidth(88);
    m_edit->setPlaceholderText(QStringLiteral("0"));
    m_edit->setAccessibleName(label);
    m_edit->setInputMethodHints(Qt::ImhDigitsOnly);
    // Typed and pasted text alike: digits and "%" only.
    m_edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9%]*")), m_edit));
    m_edit->setText(percentText(value));
    m_edit->installEventFilter(this);
    // The explicit this-> is needed because the constructor's parameter, also called commit, hides
    // the method of that name.
    connect(m_edit, &QLineEdit::returnPressed, this, [this] { this->commit(); });
    auto* suffix = new TlLabel(QStringLiteral("%"));
    suffix->setStyleRole(&TlTextTheme::bodyEmphasis, &TlColors::text3);
    m_help->setToolTip(hint);
    m_help->setAccessibleName(hint);
    row->addWidget(m_edit);
    row->addWidget(suffix);
    row->addWidget(m_help);
    row->addWidget(m_readOnly);
    row->addStretch(1);
    // The suffix label has no member of its own; refreshReadOnly finds it through this property,
    // so it must be set before the first refresh. That refresh also has to follow the addWidget
    // calls, since showing a widget that has no parent yet would open it as a separate window.
    m_edit->setProperty("suffixLabel", QVariant::fromValue<QObject*>(suffix));
    refreshReadOnly();
}

void PercentField::refreshReadOnly() {
    auto* suffix = qobject_cast<QWidget*>(m_edit->property("suffixLabel").value<QObject*>());
    m_edit->setVisible(m_editable);
    if (suffix) suffix->setVisible(m_editable);
    m_help->setVisible(m_editable);
    m_readOnly->setVisible(!m_editable);
    // The read-only text is written only while it is visible. That is why setValue refreshes in
    // this mode and setEditable refreshes after switching.
    if (!m_editable) {
        const AppLocalizations& l10n = tlCatalogue(parentWidget() ? parentWidget() : this);
        m_readOnly->setStyleRole(&TlTextTheme::bodyEmphasis, m_value ? &TlColors::text : &TlColors::text3);
        m_readOnly->setText(m_value ? QString::number(*m_value) + QStringLiteral("%") : l10n.deskEmptyValue());
    }
}

void PercentField::setValue(std::optional<int> value) {
    if (value == m_value) return;
    m_value = value;
    m_last.reset();
    // Text in a focused box is left alone so that an update does not overwrite typing. If 40
    // changes to 60 while the user has typed 5, the box keeps 5, and the later commit is judged
    // against 60.
    if (!m_edit->hasFocus()) m_edit->setText(percentText(value));
    if (!m_editable) refreshReadOnly();
}

void PercentField::resetText() {
    // Forgets the last sent number too, so the same number can be tried again after a refusal.
    // Unlike setValue, this replaces the text even while the box has focus.
    m_last.reset();
    m_edit->setText(percentText(m_value));
}

void PercentField::setHint(const QString& hint) {
    m_hint = hint;
    m_help->setToolTip(hint);
    m_help->setAccessibleName(hint);
}

void PercentField::setEditable(bool editable) {
    if (editable == m_editable) return;
    m_editable = editable;
    refreshReadOnly();
}

// Runs on Enter and again when focus leaves, so one edit can arrive here twice. m_last tells
// commitPercent which number has already gone out, and its answer holds the text to leave in the
// box and, optionally, a number to send.
void PercentField::commit() {
    if (!m_editable) return;
    const PercentCommit result = commitPercent(m_edit->text(), m_value, m_last);
    m_edit->setText(result.text);
    if (!result.send) return;
    // Recorded before the callback runs, because the callback may lead to setValue or resetText,
    // which clear it; setting it afterwards would bring the old number back.
    m_last = result.send;
    if (m_commit) m_commit(*result.send);
}

bool PercentField::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the box counts as confirming the entry. The event is then passed on, so the line
    // edit still handles its own loss of focus.
    if (watched == m_edit && event->type() == QEvent::FocusOut) commit();
    return QWidget::eventFilter(watched, event);
}

ProgressValue::ProgressValue(Container& container, TaskKey key, const TaskDetail& task, bool canEdit, QWidget* parent)
    : QWidget(parent), m_container(container), m_key(std::move(key)) {
    m_field = new PercentField(QString(), QString(), task->completeRatio, canEdit, [this](int percent) {
        // The widget is passed as a guarded pointer, and the container and key separately, so the
        // write can finish even if the panel closes meanwhile.
        runWrite(this, [](QPointer<ProgressValue> self, Container& c, TaskKey key, int p) -> QCoro::Task<> {
            const bool ask = co_await detailOf(c, key).setProgress(p);
            // The dialog needs a living widget to open on, so it is skipped once the widget is
            // gone. After the dialog only the container and the key are used.
            if (!ask || !self) co_return;
            const AppLocalizations& l10n = tlCatalogue(self);
            TlConfirmOptions options;
            options.message = l10n.tpxMarkDoneMessage();
            options.cancelLabel = l10n.tpxMarkDoneCancel();
            options.icon = TlIcons::checkCircle;
            const bool confirmed = co_await showTlConfirm(self, l10n.tpxMarkDoneConfirm(), l10n.tpxMarkDoneTitle(), options);
            if (!confirmed) co_return;
            const QList<StatusOption> statuses = co_await c.future(taskStatusesProvider(key.projectId));
            // Takes the first status that counts as done, in list order, and stops there. If the
            // project has none, the progress stays saved and the status is left unchanged.
            for (const StatusOption& status : statuses) {
                if (status.isDone()) {
                    co_await detailOf(c, key).setStatus(status);
                    co_return;
                }
            }
        }(QPointer<ProgressValue>(this), m_container, m_key, percent));
    });
    bareColumn(this)->addWidget(m_field);
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_field->lineEdit()->setAccessibleName(l10n.deskPsProgress());
        m_field->setHint(l10n.tpxProgressHint());
    });
}

// Updates the existing field instead of making a new one, so a percentage being typed survives a
// change of the task.
void ProgressValue::setTask(const TaskDetail& task, bool canEdit) {
    m_field->setValue(task->completeRatio);
    m_field->setEditable(canEdit);
}

WeightValue::WeightValue(Container& container, TaskKey key, bool canEdit, QWidget* parent)
    : QWidget(parent), m_container(container), m_key(std::move(key)) {
    // Starts without a value, since the constructor is given no task to take a weight from; the
    // box is empty until a weight is set.
    m_field = new PercentField(QString(), QString(), std::nullopt, canEdit, [this](int weight) {
        runFor(this, detailOf(m_container, m_key).setWeight(weight),
               [this, weight] {
                   m_weight = weight;
                   // Makes the accepted number the known value and clears the last sent one. With
                   // 30 stored and 50 accepted, a later commit compares against 50; had 50 been
                   // refused, resetText would put 30 back.
                   m_field->setValue(weight);
               },
               [this](const AppException& error) {
                   // The service holds the weight from before: show that, not the refused number.
                   m_field->resetText();
                   showErrorSnack(this, error.toExceptionPtr());
               });
    });
    bareColumn(this)->addWidget(m_field);
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_field->lineEdit()->setAccessibleName(l10n.tpxWeight());
        m_field->setHint(l10n.tpxWeightHint());
    });
}

void WeightValue::setEditable(bool canEdit) {
    m_field->setEditable(canEdit);
}

}  // namespace tallowen
