/*
 * Collects a new task's title, description, project, assignee, due date and priority, and sends
 * them as one request. The controls write their choice into the sheet's fields and call rebuild,
 * which works out from those fields and the watched providers what is shown. submit reads the
 * project and priority that rebuild last showed, so what the user sees is what is sent. The
 * constructor builds the parts first, binds the texts next and creates the watcher last; rebuild
 * does nothing until the watcher exists. What follows a created task uses copied values alone, so
 * it does not need the sheet.
 */
#include "features/tasks/presentation/widgets/quick_add_sheet.h"

#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/date_texts.h"
#include "core/utils/routes.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_text_area.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "features/auth/application/auth_controller.h"
#include "features/projects/application/project_actions.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/quick_add.h"
#include "core/widgets/tl_date_sheet.h"
#include "core/widgets/tl_page.h"
#include "features/tasks/presentation/widgets/project_picker_sheet.h"
#include "features/tasks/presentation/widgets/task_badges.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

// Turns the due choice into a calendar day counted from `now`. On the 28th of a 30-day month,
// tomorrow gives the 29th and nextWeek the 5th of the month after. For `pick` the result is
// whatever was picked, which may be none.
std::optional<QDate> quickAddEndDate(QuickAddDue due, const std::optional<QDate>& picked, const QDateTime& now) {
    // The day is taken in local time: 23:30 UTC is already the next day for a user two hours
    // ahead.
    const QDate today = now.toLocalTime().date();
    switch (due) {
    case QuickAddDue::none:
        return std::nullopt;
    case QuickAddDue::today:
        return today;
    case QuickAddDue::tomorrow:
        return today.addDays(1);
    case QuickAddDue::nextWeek:
        return today.addDays(7);
    case QuickAddDue::pick:
        return picked;
    }
    return std::nullopt;
}

// An explicit choice wins and is returned as it is, without a look at the list. Otherwise the
// first priority whose value is 1 is preselected, and without such a priority nothing is.
std::optional<QString> quickAddShownPriority(const QList<PriorityOption>& priorities,
                                             const std::optional<QString>& chosen) {
    if (chosen) return chosen;
    for (const PriorityOption& priority : priorities)
        if (priority->value == 1) return priority->id;
    return std::nullopt;
}

namespace {

// The 10 × 10 square in the project's colour that leads the project chip.
class QuickAddSquare : public QWidget {
public:
    // The chip places its leading widget 6 in from its edge; the square keeps 6 more, as an icon would.
    QuickAddSquare() { setFixedSize(16, 10); }
    QSize sizeHint() const override { return QSize(16, 10); }
    void setColor(const QColor& color) {
        // The colour is only stored here; update asks for the repaint that shows it.
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(tlRoundedPath(QRectF(6, 0, 10, 10), 3), m_color);
    }

private:
    QColor m_color;
};

// Makes a section heading without text. bindTexts fills it in, so that a change of language
// reaches it too.
TlLabel* quickAddLegend() {
    auto* legend = new TlLabel;
    legend->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text2);
    tlSetAccessibleRole(legend, QAccessible::Heading);
    return legend;
}

}  // namespace

// What follows a created task, whatever became of the sheet meanwhile: with "open after" the new task
// opens, and the notice tells where it went (its action opens the task).
struct QuickAddSubmit {
    // The request, with the quick-add action held for as long as it runs.
    static QCoro::Task<QuickAddResult> send(QuickAdd add, QuickAddRequest request) {
        // Both parameters are taken by value and so live in the coroutine's frame until the
        // request has finished, whether or not the sheet is still there.
        co_return co_await add(std::move(request));
    }

    // Static and fed with values alone, so it can run after the sheet is gone. Without a
    // `navigate` function the task is not opened and the notice has no action.
    static void landed(const QuickAddResult& result, const QString& projectId, TlMessenger messenger,
                       const std::shared_ptr<const AppLocalizations>& l10n,
                       const std::function<void(const QString&)>& navigate, const QString& projectName, bool openAfter) {
        const QString location = Routes::task(projectId, result.taskId);
        if (openAfter && navigate) navigate(location);
        TlNoticeOptions options;
        // An assignError still means that the task exists. The notice then turns from success to
        // info and says that the task was added but not assigned.
        options.kind = result.assignError ? TlNoticeKind::info : TlNoticeKind::success;
        // The action is offered only when the task was not opened just now, as it would lead to
        // the place already shown.
        if (!openAfter && navigate) {
            options.actionLabel = l10n->view();
            options.onAction = [navigate, location] { navigate(location); };
        }
        messenger.show(result.assignError ? l10n->taskAddedNotAssigned() : l10n->taskAddedTo(projectName),
                       options);
    }
};

// ---- the priority button ----

QuickAddPriorityButton::QuickAddPriorityButton(const PriorityOption& priority, QWidget* parent)
    : TlButtonBase(0.97, parent), m_priority(priority) {
    setText(priority->name);
    tlBindTexts(this, [this](const AppLocalizations& l10n) { setText(priorityLabel(l10n, m_priority->name)); });
}

void QuickAddPriorityButton::setPriority(const PriorityOption& priority) {
    // An equal option changes nothing, so a refreshed list with the same content causes no
    // repaint.
    if (priority == m_priority) return;
    m_priority = priority;
    setText(priorityLabel(tlCatalogue(this), m_priority->name));
    update();
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void QuickAddPriorityButton::setSelected(bool selected) {
    if (m_selected == selected) return;
    m_selected = selected;
    update();
}

// The parts are the left margin 8, the dot 8, the gap 6, the text and 10 on the right: a text 40
// wide gives 72 by 38. The width is measured in the selected style, so choosing a button does not
// change its hint.
QSize QuickAddPriorityButton::sizeHint() const {
    const TlTextStyle style = tlTextRoles().bodyStrong;
    return QSize(int(8 + 8 + 6 + tlTextWidth(style, text()) + 10), 38);
}

QSize QuickAddPriorityButton::minimumSizeHint() const {
    return QSize(48, 38);
}

// Reported as checkable, so that assistive technology can tell the chosen priority from the others
// without the fill.
void QuickAddPriorityButton::accessibleState(QAccessible::State& state) const {
    TlButtonBase::accessibleState(state);
    state.checkable = true;
    state.checked = m_selected;
}

void QuickAddPriorityButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlColors& c = TlContext::tl(this);
    // The chosen priority is a filled tile, so it never reads as the focus ring (the kit's mark over it).
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = tlRoundedPath(box, 10);
    p.fillPath(shape, m_selected ? c.primarySoft : c.surface);
    p.setPen(QPen(m_selected ? c.primarySoft : c.border, 1));
    p.drawPath(shape);
    const TlTextStyle style = (m_selected ? tlTextRoles().bodyStrong : tlTextRoles().bodyEmphasis).withColor(m_selected ? c.primaryText : c.text2);
    // Dot, gap and text are centred as one group, and the left edge never goes below 8. At width
    // 100 with a text of 40, left is (100 - 14 - 40) / 2 = 23 and the text starts at 37. At width
    // 60 the text counts as 30 at most, so left is 8 and the text has 32 to draw in.
    const qreal textWidth = std::min<qreal>(tlTextWidth(style, text()), width() - 8 - 6 - 16);
    const qreal left = std::max<qreal>(8, (width() - 8 - 6 - textWidth) / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(taskPriorityColor(c, m_priority->value));
    p.drawEllipse(QRectF(left, (height() - 8) / 2.0, 8, 8));
    tlDrawTextLine(p, QRectF(left + 14, 0, width() - left - 14 - 6, height()), style, text());
    tlPaintInk(p, this, shape, inkState());
}

// Left and Right move along the row and choose at the same time, as in a radio group. Other keys,
// and arrows with a modifier, keep the button's usual handling.
void QuickAddPriorityButton::keyPressEvent(QKeyEvent* event) {
    const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    if (step == 0 || event->modifiers() != Qt::NoModifier || !parentWidget() || !parentWidget()->layout())
        return TlButtonBase::keyPressEvent(event);
    // The buttons in the order they show (one that went is out of the layout already).
    QList<QuickAddPriorityButton*> row;
    QLayout* line = parentWidget()->layout();
    for (int i = 0; i < line->count(); ++i)
        if (auto* button = qobject_cast<QuickAddPriorityButton*>(line->itemAt(i)->widget())) row.append(button);
    const qsizetype next = row.indexOf(this) + step;
    // At either end the arrow does nothing: the row does not wrap round.
    if (next < 0 || next >= row.size()) return;
    row.at(next)->setFocus(Qt::TabFocusReason);
    // The click goes through the same signal as a tap, so the sheet's choosePriority runs and the
    // selection follows the focus.
    row.at(next)->click();
}

// ---- the sheet ----

QuickAddSheet::QuickAddSheet(Container& container, QuickAddOptions options, QWidget* parent)
    : QWidget(parent), m_container(container), m_options(std::move(options)) {
    // The empty name marks a project known only by its id; rebuild then watches the project's
    // detail for the name and colour.
    if (m_options.projectId) m_project = QuickAddProject{std::nullopt, *m_options.projectId, QString()};
    if (m_options.dueDate) {
        // A preset due date is shown as a picked one, even when it falls on today or tomorrow, so
        // the date chip carries it.
        m_due = QuickAddDue::pick;
        m_picked = m_options.dueDate->toLocalTime().date();
    }

    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const Header header = addHeader(column);
    addTitleFields(column);
    addProjectChips(column);
    TlLabel* dueLegend = addDueChips(column);
    // Priority: shown once the priorities are loaded.
    addPriorities(column);
    // The stretch takes up spare height, so the fields stay together at the top of a tall sheet.
    column->addStretch(1);
    m_content = content;

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the scroll area, so the chips wrap instead of running out
    // sideways; the horizontal bar can therefore stay off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    tlSetScrollContent(scroll, content);

    QHBoxLayout* buttons = makeButtons();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 16, 20, 20);
    outer->setSpacing(16);
    // The buttons lie outside the scroll area and stay in view while the fields scroll.
    outer->addWidget(scroll, 1);
    outer->addLayout(buttons);

    setTabOrder(m_title, m_description);
    // Needs the fields, chips, legends and buttons to exist, because the binding writes to them
    // through the member pointers.
    bindTexts(header, dueLegend);
    m_watcher = new StateWatcher(m_container, this, [this] { rebuild(); });
    m_watcher->rebuild();
    setFocusProxy(m_title);
}

// Returns the heading and the close button because they are not kept as members; bindTexts needs
// both to set their texts.
QuickAddSheet::Header QuickAddSheet::addHeader(QVBoxLayout* column) {
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* heading = new TlLabel;
    heading->setStyleRole(&TlTextTheme::titleLarge);
    tlSetAccessibleRole(heading, QAccessible::Heading);
    auto* close = new TlIconButton(TlIcons::close, QString(), 36);
    connect(close, &TlIconButton::clicked, this, [this] {
        // The route is looked up at the click, since the sheet is not yet in one while it is being
        // built.
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close();
    });
    header->addWidget(heading, 1);
    header->addWidget(close);
    column->addLayout(header);
    return {heading, close};
}

void QuickAddSheet::addTitleFields(QVBoxLayout* column) {
    m_title = new QLineEdit;
    m_title->setFrame(false);
    m_title->setFont(tlFont(20, 600));
    m_title->setAttribute(Qt::WA_MacShowFocusRect, false);
    // Each edit runs rebuild, which takes the message about a missing title away as soon as the
    // title is no longer blank.
    connect(m_title, &QLineEdit::textChanged, this, [this] { rebuild(); });
    // Return in the title creates the task, as the primary button does.
    connect(m_title, &QLineEdit::returnPressed, this, [this] { submit(false); });
    column->addWidget(m_title);
    m_titleError = new TlLabel;
    m_titleError->setStyleRole(&TlTextTheme::captionEmphasis, &TlColors::redText);
    m_titleError->hide();
    column->addWidget(m_titleError);

    m_description = new TlTextArea(QString(), 1, 3);
    column->addWidget(m_description);
}

void QuickAddSheet::addProjectChips(QVBoxLayout* column) {
    auto* chips = new QWidget;
    auto* chipWrap = new TlWrapLayout(chips, 8, 8);
    chipWrap->setContentsMargins(0, 0, 0, 0);
    m_projectChip = new TlChip(QString());
    connect(m_projectChip, &TlChip::clicked, this, [this] { chooseProject(); });
    m_assignChip = new TlChip(QString());
    // The user is read once and not watched: the avatar stays as it was when the sheet was built.
    const AuthUser user = m_container.read(currentUserProvider);
    auto* avatar = new TlAvatar(user->name, 24);
    if (user->avatarUrl) avatar->setImageUrl(*user->avatarUrl);
    m_assignChip->setLeadingWidget(avatar);
    connect(m_assignChip, &TlChip::clicked, this, [this] {
        m_assignToMe = !m_assignToMe;
        rebuild();
    });
    chipWrap->addWidget(m_projectChip);
    chipWrap->addWidget(m_assignChip);
    column->addWidget(chips);
}

TlLabel* QuickAddSheet::addDueChips(QVBoxLayout* column) {
    auto* dueLegend = quickAddLegend();
    column->addWidget(dueLegend);
    auto* dueChips = new QWidget;
    auto* dueWrap = new TlWrapLayout(dueChips, 8, 8);
    dueWrap->setContentsMargins(0, 0, 0, 0);
    // The order of the chips is fixed: bindTexts and rebuild address them by index, 0 to 2 for the
    // three ready-made days and 3 for the picked date.
    for (QuickAddDue due : {QuickAddDue::today, QuickAddDue::tomorrow, QuickAddDue::nextWeek, QuickAddDue::pick}) {
        auto* chip = new TlChip(QString());
        if (due == QuickAddDue::pick) {
            chip->setLeadingIcon(TlIcons::event);
            connect(chip, &TlChip::clicked, this, [this] { pickDate(); });
        } else {
            connect(chip, &TlChip::clicked, this, [this, due] { tapDue(due); });
        }
        dueWrap->addWidget(chip);
        m_dueChips.append(chip);
    }
    column->addWidget(dueChips);

    return dueLegend;
}

void QuickAddSheet::addPriorities(QVBoxLayout* column) {
    m_priorityLegend = quickAddLegend();
    column->addWidget(m_priorityLegend);
    m_priorityRow = new QWidget;
    auto* priorityLine = new QHBoxLayout(m_priorityRow);
    priorityLine->setContentsMargins(0, 0, 0, 0);
    priorityLine->setSpacing(6);
    // One button per priority, kept by id: a new list of priorities keeps the focus on one still offered.
    m_priorityList = new TlKeyedList<PriorityOption, QuickAddPriorityButton>(
        priorityLine, [](const PriorityOption& priority) { return priority->id; },
        [this](const PriorityOption& priority) {
            auto* button = new QuickAddPriorityButton(priority);
            // The id is read from the button at the click, because setPriority may have given it a
            // newer option since it was made.
            connect(button, &QuickAddPriorityButton::clicked, this, [this, button] { choosePriority(button->priority()->id); });
            return button;
        },
        [](QuickAddPriorityButton* button, const PriorityOption& priority) { button->setPriority(priority); });
    column->addWidget(m_priorityRow);
    // Both stay hidden until refreshPriorities receives a list that is not empty.
    m_priorityLegend->hide();
    m_priorityRow->hide();
}

QHBoxLayout* QuickAddSheet::makeButtons() {
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_more = new TlButton(QString(), TlButtonVariant::secondary);
    connect(m_more, &TlButton::clicked, this, [this] { submit(true); });
    m_primary = new TlButton(QString(), TlButtonVariant::primary);
    m_primary->setExpand(true);
    connect(m_primary, &TlButton::clicked, this, [this] { submit(false); });
    buttons->addWidget(m_more);
    buttons->addWidget(m_primary, 1);
    return buttons;
}

// Sets the texts that depend on the language alone. Those that also depend on the state, such as
// the project chip, the date chip and the primary button, are left to the rebuild at the end.
void QuickAddSheet::bindTexts(const Header& header, TlLabel* dueLegend) {
    tlBindTexts(this, [this, heading = header.heading, close = header.close, dueLegend](const AppLocalizations& l10n) {
        heading->setText(l10n.pvhNewTask());
        close->setToolTip(l10n.deskClose());
        close->setAccessibleName(l10n.deskClose());
        m_title->setPlaceholderText(l10n.quickAddHint());
        m_title->setAccessibleName(l10n.quickAddHint());
        m_description->setHint(l10n.descriptionEmpty());
        m_description->setAccessibleName(l10n.descriptionEmpty());
        m_assignChip->setText(l10n.assignToMe());
        dueLegend->setText(l10n.fieldDueDate());
        m_dueChips.at(0)->setText(l10n.today());
        m_dueChips.at(1)->setText(l10n.tomorrow());
        m_dueChips.at(2)->setText(l10n.nextWeek());
        m_priorityLegend->setText(l10n.priority());
        m_more->setText(l10n.quickAddMore());
        rebuild();
    });
}

QuickAddSheet::~QuickAddSheet() = default;

QSize QuickAddSheet::sizeHint() const {
    // As tall as the fields need (the sheet scrolls them when the window is smaller), plus the buttons.
    const int fields = m_content->layout()->totalHeightForWidth(520 - 40);
    // From top to bottom: margin 16, fields, spacing 16, buttons, margin 20. With fields of 400
    // and a button of 44 that makes 496. Taking the larger field height also covers Qt's box
    // layout answering -1 when nothing in it depends on the width.
    return QSize(520, 16 + std::max(fields, m_content->sizeHint().height()) + 16 + m_primary->sizeHint().height() + 20);
}

std::optional<QuickAddProject> QuickAddSheet::shownProject() const {
    return m_shown;
}

// Brings the widgets in line with the fields and the watched values. It runs on each change and
// keeps no result but the shown project and priority, which submit uses.
void QuickAddSheet::rebuild() {
    if (!m_watcher) return;
    const AppLocalizations& l10n = tlCatalogue(this);

    // The project shown: its detail fills in a project known only by id.
    m_shown = m_project;
    // The detail is watched only while the name is missing. Until it arrives m_shown has the id
    // but no name, so the chip still invites to choose while the primary button already offers to
    // create.
    if (m_project && m_project->name.isEmpty()) {
        const AsyncValue<ProjectDetail> detail = m_watcher->watch(projectDetailProvider(m_project->id));
        if (detail.hasValue()) m_shown = QuickAddProject{detail.value()->colorCode, m_project->id, detail.value()->name};
    }
    const bool hasProject = m_shown.has_value();
    const bool named = hasProject && !m_shown->name.isEmpty();
    m_projectChip->setText(named ? m_shown->name : l10n.chooseProject());
    if (named) {
        // Made only when there is no square yet; later runs just change its colour.
        if (!m_projectSquare) {
            m_projectSquare = new QuickAddSquare;
            m_projectChip->setLeadingIcon(TlIcon());
            m_projectChip->setLeadingWidget(m_projectSquare);
        }
        static_cast<QuickAddSquare*>(m_projectSquare.data())
            ->setColor(colorFromHex(m_shown->color.value_or(QString())));
    } else {
        if (m_projectSquare) m_projectChip->setLeadingWidget(nullptr);
        m_projectChip->setLeadingIcon(TlIcons::folder);
    }
    m_assignChip->setSelected(m_assignToMe);

    for (int i = 0; i < 3; ++i)
        m_dueChips.at(i)->setSelected(m_due == QuickAddDue(i + 1));
    TlChip* pickChip = m_dueChips.at(3);
    pickChip->setSelected(m_due == QuickAddDue::pick);
    pickChip->setText(m_due == QuickAddDue::pick && m_picked
                          ? formatDateSkeleton(*m_picked, "yMMMd", tlLocale(this))
                          : l10n.pickDate());

    const AsyncValue<QList<PriorityOption>> priorities = m_watcher->watch(taskPrioritiesProvider);
    // While no priorities are available an empty list is passed, which hides the section.
    refreshPriorities(priorities.hasValue() ? priorities.value() : QList<PriorityOption>());

    // The buttons stay enabled on a blank title: a press says the title is missing (the kit's form rule).
    const bool titled = !m_title->text().trimmed().isEmpty();
    // The message waits for a first attempt with a blank title, so a freshly opened sheet shows no
    // error. After that attempt it comes back whenever the title is emptied again.
    const QString missing = m_tried && !titled ? l10n.deskPaNameRequired() : QString();
    // Comparing first means that visibility and the accessible description change only when the
    // message does, not at every key press.
    if (m_titleError->text() != missing) {
        m_titleError->setText(missing);
        m_titleError->setVisible(!missing.isEmpty());
        m_title->setAccessibleDescription(missing);
    }
    m_more->setEnabled(!m_busy);
    m_primary->setText(hasProject ? l10n.createTaskAction() : l10n.chooseProject());
    m_primary->setLoading(m_busy);
    // Without a project the button opens the picker and stays enabled. With one it is disabled
    // while a creation runs.
    m_primary->setEnabled(!m_busy || !hasProject);
}

void QuickAddSheet::refreshPriorities(const QList<PriorityOption>& priorities) {
    // The buttons and the Tab order are redone only for a list that differs; the selection below
    // is worked out on every run, since the choice may have changed without the list.
    if (priorities != m_priorities) {
        m_priorities = priorities;
        m_priorityList->setValues(priorities);
        // The buttons take their place in the Tab order after the due dates.
        QWidget* before = m_dueChips.isEmpty() ? nullptr : m_dueChips.last();
        for (QuickAddPriorityButton* button : priorityButtons()) {
            // Each button is placed right after the one before it, which gives last due chip,
            // first priority, second priority and so on.
            if (before) QWidget::setTabOrder(before, button);
            before = button;
        }
    }
    m_shownPriority = quickAddShownPriority(m_priorities, m_priorityId);
    for (QuickAddPriorityButton* button : priorityButtons())
        button->setSelected(m_shownPriority && *m_shownPriority == button->priority()->id);
    const bool shown = !m_priorities.isEmpty();
    m_priorityLegend->setVisible(shown);
    m_priorityRow->setVisible(shown);
}

QList<QuickAddPriorityButton*> QuickAddSheet::priorityButtons() const {
    QList<QuickAddPriorityButton*> buttons;
    // The cast holds because the list's factory makes nothing but QuickAddPriorityButton.
    for (QWidget* button : m_priorityList->widgets()) buttons.append(static_cast<QuickAddPriorityButton*>(button));
    return buttons;
}

// Tapping the selected day again clears it: today, then today once more, gives none. m_picked is
// left alone, so a date picked earlier is still where the date sheet starts.
void QuickAddSheet::tapDue(QuickAddDue due) {
    m_due = m_due == due ? QuickAddDue::none : due;
    rebuild();
}

void QuickAddSheet::setProject(const QuickAddProject& project) {
    m_project = project;
    rebuild();
}

void QuickAddSheet::choosePriority(const QString& id) {
    m_priorityId = id;
    rebuild();
}

void QuickAddSheet::chooseProject() {
    // The picker is a sheet of its own, so its callback checks that this one still exists before
    // using it.
    QPointer<QuickAddSheet> self(this);
    openProjectPicker(this, m_container, m_project ? std::optional(m_project->id) : std::nullopt, std::nullopt,
                      [self](const Project& project) {
                          if (self) self->setProject(QuickAddProject{project->colorCode, project->id, project->name});
                      });
}

void QuickAddSheet::pickDate() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QDateTime now = m_container.read(clockProvider)->now();
    // Local midnight of the picked day, the counterpart of the toLocalTime().date() that reads the
    // result; the day therefore survives the round trip.
    const std::optional<QDateTime> current =
        m_picked ? std::optional(QDateTime(*m_picked, QTime(0, 0))) : std::nullopt;
    runFor(this, showDateSheet(this, current, now, l10n.fieldDueDate()),
           [this](const std::optional<DateSheetResult>& result) {
               // A dismissed sheet and a result without a date both leave the due choice as it
               // was.
               if (!result || !result->date) return;
               m_due = QuickAddDue::pick;
               m_picked = result->date->toLocalTime().date();
               rebuild();
           });
}

// Checks in order: no project opens the picker, a running creation ends the call, and a blank
// title shows the message. Only then is the request built.
void QuickAddSheet::submit(bool openAfter) {
    if (!m_shown) return chooseProject();
    // Return in the title comes here without passing a button, so disabled buttons alone would not
    // stop a second creation.
    if (m_busy) return;
    if (m_title->text().trimmed().isEmpty()) {
        m_tried = true;
        rebuild();
        tlFormComplete({{m_title, true}});
        return;
    }
    QuickAddRequest request;
    request.assignToMe = m_assignToMe;
    request.description = m_description->text();
    // The day is worked out at the press, not when the sheet opened: "today" chosen before
    // midnight and sent after it means the new day.
    request.endDate = quickAddEndDate(m_due, m_picked, m_container.read(clockProvider)->now());
    // The title goes out as typed; the trimming above serves only the check for blank.
    request.name = m_title->text();
    // The priority the sheet shows selected is the one sent.
    request.priorityId = m_shownPriority;
    request.projectId = m_shown->id;
    // Copied out because the request is moved away below, while the notice still needs the id.
    const QString projectId = request.projectId;
    runDialogWrite<QuickAddResult>(
        this, QuickAddSubmit::send(m_container.read(quickAddProvider), std::move(request)),
        {.busy =
             [this](bool busy) {
                 m_busy = busy;
                 rebuild();
             },
         .landed =
             [projectId, messenger = TlMessenger::of(this), l10n = tlCatalogueHandle(this), navigate = m_options.navigate,
              projectName = m_shown->name, openAfter](const QuickAddResult& result) {
                 QuickAddSubmit::landed(result, projectId, messenger, l10n, navigate, projectName, openAfter);
             },
         .closeWith = QVariant()});
}

TlOverlayRoute* showQuickAddSheet(QWidget* context, Container& container, QuickAddOptions options) {
    auto* sheet = new QuickAddSheet(container, std::move(options));
    TlOverlayRoute* route = tlOpenSheet(context, sheet);
    // Focus is set once the sheet has been opened, so that typing goes straight into the title.
    sheet->titleField()->setFocus();
    return route;
}

}  // namespace tallowen
