/*
 * Builds the two sheets in which a task's assignees and labels are picked, both on one shared
 * frame of search field, list and done button. Typing in the search field, a change of language
 * texts and a change of watched state all end in rebuild(), which reads the task and the project's
 * members or labels, updates the heading and hands the list to an async view. That view calls
 * memberList() or labelList(), which reuse the rows on screen when they can. A tap changes no
 * check itself: it runs a write on the task's notifier, and the check follows from the state that
 * comes back. Each picker must create its widgets before it calls finish(), because finish()
 * starts the first rebuild.
 */
#include "features/tasks/presentation/widgets/multi_pickers.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_check.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_run_write.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "core/widgets/tl_page.h"
#include "features/tasks/application/project_updates.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// Prepares typed text for matching: outer spaces go and case is levelled, so " Anna " becomes
// "anna". Spaces inside the text stay and count in the match.
QString folded(const QString& text) {
    return text.trimmed().toLower();
}

// A square in a label's colour, the leading mark of a label row.
class LabelSwatch : public QWidget {
public:
    explicit LabelSwatch(QColor color) : m_color(std::move(color)) { setFixedSize(12, 12); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(tlRoundedPath(QRectF(rect()), 4), m_color);
    }

private:
    QColor m_color;
};

// The sheet's list of rows on one card as high as its rows, scrolling inside the room the sheet gives it.
// It is made again only when the rows shown change, so a tap (which only changes checks) keeps the row under
// the pointer and the keyboard focus where they are. Without rows there is no card.
QWidget* scrollingList(const QList<TaskPickRow*>& rows) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!rows.isEmpty()) {
        // The card takes plain widgets, and a list of row pointers does not convert to a list of
        // widget pointers, so they are copied one by one.
        QList<QWidget*> children;
        for (TaskPickRow* row : rows) children.append(row);
        layout->addWidget(new TlSheetList(children, true));
    }
    // The scroll area stretches its content to at least the height of the viewport. This stretch
    // takes the surplus, so a card of two rows keeps its own height instead of spreading over the
    // sheet.
    layout->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without this the viewport would paint its own background over the sheet's.
    scroll->viewport()->setAutoFillBackground(false);
    tlSetScrollContent(scroll, column);
    return scroll;
}

// The button gets its text later, in finish(). The route is looked up at the click and not here,
// since the sheet is still being constructed and is not on an overlay yet. Without a route the
// click does nothing.
TlButton* makeDoneButton(QWidget* sheet) {
    auto* done = new TlButton(QString(), TlButtonVariant::primary);
    done->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QObject::connect(done, &TlButton::clicked, sheet, [sheet] {
        if (TlOverlayRoute* route = TlOverlayRoute::of(sheet)) route->close();
    });
    return done;
}

// What the sheets' taps run: the write, and its error as a notice while the sheet is open.
void runPick(QWidget* sheet, QCoro::Task<> write, std::function<void()> after = {}) {
    // An empty std::function throws when called, and toggles pass none, hence the check. Both
    // callback slots of runWrite get this same function, so the follow-up cannot tell which of
    // them ran it.
    const auto then = [after] {
        if (after) after();
    };
    runWrite(sheet, std::move(write), then, then);
}

}  // namespace

// Keeps the given order and matches anywhere in the name: "an" finds both "Anna" and "Joan". A
// search of nothing but spaces folds to empty and lets everyone through. The email shown in the
// row is not searched.
QList<TaskMember> matchingMembers(const QList<TaskMember>& members, const QString& search) {
    const QString query = folded(search);
    QList<TaskMember> out;
    for (const TaskMember& m : members)
        if (query.isEmpty() || m->name.toLower().contains(query)) out.append(m);
    return out;
}

// Matches by the same rule as the members, so a partial hit is enough here, while
// labelCreateOffer() looks for a whole name.
QList<TaskLabel> matchingLabels(const QList<TaskLabel>& labels, const QString& search) {
    const QString query = folded(search);
    QList<TaskLabel> out;
    for (const TaskLabel& l : labels)
        if (query.isEmpty() || l->name.toLower().contains(query)) out.append(l);
    return out;
}

// Decides whether the typed text may become a new label. While the labels are unknown nothing is
// offered, because a duplicate could not be ruled out; a known but empty list does allow an offer.
// With a label "Bug" present, "bug " gives none, while "bu" gives create although "Bug" is still
// listed as a match.
LabelCreateOffer labelCreateOffer(const QString& search, const std::optional<QList<TaskLabel>>& labels) {
    const QString name = search.trimmed();
    if (name.isEmpty() || !labels) return LabelCreateOffer::none;
    const QString lower = name.toLower();
    for (const TaskLabel& l : *labels)
        if (l->name.toLower() == lower) return LabelCreateOffer::none;
    // The length is that of the trimmed name in UTF-16 units, and a name exactly at the limit is
    // still accepted. The duplicate test comes first, so an existing name is never reported as too
    // long.
    return name.size() > kLabelNameLimit ? LabelCreateOffer::tooLong : LabelCreateOffer::create;
}

// ---- rows ----

TaskPickRow::TaskPickRow(QWidget* leading, const QString& title, const QString& subtitle, bool checked, QWidget* parent)
    : TlButtonBase(1, parent), m_check(new TlCheckBox(checked)) {
    // paintEvent() draws only the ink, so this text is not seen on the row; the visible title is
    // the label made below.
    setText(title);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    if (leading) {
        // The children let mouse events through so that a press anywhere on the row reaches the
        // row itself.
        leading->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(leading, 0, Qt::AlignVCenter);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* name = new TlLabel(title);
    name->setStyleRole(&TlTextTheme::section, &TlColors::text);
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(name);
    if (!subtitle.isEmpty()) {
        auto* sub = new TlLabel(subtitle);
        sub->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
        sub->setAttribute(Qt::WA_TransparentForMouseEvents);
        // With its width ignored, a long email does not widen the row or the list.
        sub->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(sub);
    }
    row->addLayout(texts, 1);
    // The check box only displays the state. It takes neither clicks nor focus, so the row is the
    // single target for pointer and keyboard.
    m_check->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_check->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_check, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

bool TaskPickRow::isChecked() const {
    return m_check->isChecked();
}

// The lists call this for each row on an update, so the early return keeps unchanged rows from
// announcing anything to assistive tools.
void TaskPickRow::setChecked(bool checked) {
    if (checked == m_check->isChecked()) return;
    m_check->setChecked(checked);
    QAccessible::State changed;
    // This marks which flag has changed, not its new value, so it is true for unchecking as well.
    // The value itself is read through accessibleState().
    changed.checked = true;
    tlNotifyStateChanged(this, changed);
}

QSize TaskPickRow::sizeHint() const {
    const QSize hint = layout()->sizeHint();
    // Short rows are raised to 56 and taller ones keep their height: a layout of 46 gives 56, one
    // of 64 stays 64.
    return QSize(hint.width(), qMax(56, hint.height()));
}

// The check box is the only holder of the checked state, so what is reported here cannot differ
// from what is shown.
void TaskPickRow::accessibleState(QAccessible::State& state) const {
    TlButtonBase::accessibleState(state);
    state.checkable = true;
    state.checked = m_check->isChecked();
}

void TaskPickRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    tlPaintInk(p, this, tlRoundedPath(QRectF(rect()).adjusted(2, 2, -2, -2), 14), inkState());
}

// m_mark is an empty holder that reserves the place of the icon; paintEvent() draws its tile and
// plus sign. Margins of 5 on each side of its 28 leave 18, exactly the size of the spinner.
TaskCreateLabelRow::TaskCreateLabelRow(QWidget* parent)
    : TlButtonBase(0.98, parent), m_mark(new QWidget), m_spinner(new TlSpinner(18)), m_text(new TlLabel), m_limit(new TlLabel) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    m_mark->setFixedSize(28, 28);
    m_mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* markLayout = new QHBoxLayout(m_mark);
    markLayout->setContentsMargins(5, 5, 5, 5);
    markLayout->addWidget(m_spinner);
    m_spinner->hide();
    row->addWidget(m_mark, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_text->setStyleRole(&TlTextTheme::section, &TlColors::primaryText);
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_limit->setStyleRole(&TlTextTheme::captionEmphasis, &TlColors::redText);
    m_limit->setWrapping(true);
    m_limit->hide();
    for (TlLabel* l : {m_text, m_limit}) {
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(l);
    }
    row->addLayout(texts, 1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Sets everything the row shows in one call, so a hint or spinner from an earlier state is cleared
// when it no longer applies. The row is not disabled here; TaskLabelsPicker::create() checks the
// same conditions again before it writes.
void TaskCreateLabelRow::setState(const QString& name, bool tooLong, bool busy) {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_tooLong = tooLong;
    m_busy = busy;
    m_text->setText(l10n.createLabelNamed(name));
    setText(m_text->text());
    m_limit->setText(l10n.labelNameTooLong());
    m_limit->setVisible(tooLong);
    setAccessibleDescription(tooLong ? m_limit->text() : QString());
    m_spinner->setVisible(busy);
    setCursor(tooLong || busy ? Qt::ArrowCursor : Qt::PointingHandCursor);
    // Showing or hiding the limit text changes the height the row needs, so the layout has to ask
    // for the size again. The repaint is needed because paintEvent() depends on both flags.
    updateGeometry();
    update();
}

QSize TaskCreateLabelRow::sizeHint() const {
    return QSize(layout()->sizeHint().width(), qMax(52, layout()->sizeHint().height()));
}

void TaskCreateLabelRow::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = tlRoundedPath(QRectF(rect()), 14);
    p.fillPath(shape, c.primarySoft);
    // The holder is a direct child of the row, so its geometry is already in the row's
    // coordinates.
    const QRectF mark = QRectF(m_mark->geometry());
    p.fillPath(tlRoundedPath(mark, 9), m_tooLong ? tlWithAlpha(c.primary, 0.45) : c.primary);
    // The spinner occupies this same spot while a label is being created, so the plus sign gives
    // way to it.
    if (!m_busy) TlIcons::add.paint(p, mark, 18, c.onAccent);
    // A blocked row shows no pointer reaction but keeps its focus mark, so keyboard users still
    // see where they are.
    tlPaintInk(p, this, shape, inputBlocked() ? TlInkState{false, false, inkState().keyboardFocus} : inkState());
}

// ---- the shared frame ----

TaskPickerSheet::TaskPickerSheet(Container& container, TaskDetailKey task, QWidget* parent)
    : QWidget(parent), m_container(container), m_task(std::move(task)) {
    // The content and the done button are made here but placed only in finish(), which lets the
    // derived constructor add its own parts to the column in between.
    m_content = new QWidget;
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    m_search = new TlSearchField(QString());
    connect(m_search, &TlSearchField::changed, this, [this](const QString& text) {
        // The text is kept as typed. The matching functions and the create offer trim it
        // themselves.
        m_query = text;
        rebuild();
    });
    m_column->addWidget(m_search);
    m_done = makeDoneButton(this);
}

// Must be the last step of a derived constructor. By then the virtual rebuild() resolves to the
// derived class, and the widgets it touches exist.
void TaskPickerSheet::finish(QWidget* trailing, std::function<void(const AppLocalizations&, TlSheet&)> texts) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    TlSheet::Options options;
    options.trailing = trailing;
    options.child = m_content;
    options.footer = m_done;
    options.expand = true;
    auto* sheet = new TlSheet(QString(), options);
    outer->addWidget(sheet);
    // The rebuild here is needed because counts, accessible names and the create row also contain
    // translated text that the texts callback does not set.
    tlBindTexts(this, [this, sheet, texts = std::move(texts)](const AppLocalizations& l10n) {
        texts(l10n, *sheet);
        m_done->setText(l10n.done());
        rebuild();
    });

    m_watcher = new StateWatcher(m_container, this, [this] { rebuild(); });
    // Started only after the pointer is assigned, because rebuild() reads m_watcher and returns at
    // once while it is null.
    m_watcher->rebuild();
}

QSize TaskPickerSheet::sizeHint() const {
    return QSize(480, 640);
}

// ---- assignees ----

TaskAssigneesPicker::TaskAssigneesPicker(Container& container, TaskDetailKey task, QWidget* parent)
    : TaskPickerSheet(container, std::move(task), parent) {
    // The explicit this-> is needed: inside its own initializer the plain name already means the
    // local variable.
    QVBoxLayout* column = this->column();

    m_chipRow = new QWidget;
    auto* chips = new QHBoxLayout(m_chipRow);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(8);
    chips->addStretch(1);
    // One chip per assigned member, kept by who it is.
    m_chips = new TlKeyedList<TaskMember, TlChip>(
        chips, [](const TaskMember& m) { return m->teamMemberId; },
        [this](const TaskMember& m) {
            // The chip is created blank; the next function fills in name and picture, both for a
            // new chip and when the member's data changes.
            auto* chip = new TlChip(QString());
            chip->setFilled(true);
            chip->setLeadingWidget(new TlAvatar(QString(), 24));
            chip->setTrailingIcon(TlIcons::close);
            // A chip can stay while the record behind it is replaced, so it remembers only the id
            // and looks up the current record at the click. A shown chip is an assigned member, so
            // the toggle removes them.
            connect(chip, &TlChip::clicked, this, [this, id = m->teamMemberId] {
                for (const TaskMember& shown : std::as_const(m_shownChips))
                    if (shown->teamMemberId == id) toggle(shown);
            });
            return chip;
        },
        [this](TlChip* chip, const TaskMember& m) {
            // Only the first word fits the chip: "Anna Maria Berg" shows "Anna". value(0) gives an
            // empty text for a blank name, where at(0) would be out of range. The accessible name
            // below carries the full name.
            chip->setText(m->name.split(u' ', Qt::SkipEmptyParts).value(0));
            if (auto* avatar = chip->findChild<TlAvatar*>()) {
                avatar->setName(m->name);
                if (m->avatarUrl) avatar->setImageUrl(*m->avatarUrl);
            }
            chip->setAccessibleName(tlCatalogue(this).pickerRemoveAssignee(m->name));
        });
    auto* strip = new QScrollArea;
    strip->setFrameShape(QFrame::NoFrame);
    strip->setWidgetResizable(true);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // the wheel and Tab move along
    strip->viewport()->setAutoFillBackground(false);
    tlSetScrollContent(strip, m_chipRow);
    strip->setFixedHeight(36);
    strip->hide();
    m_chipStrip = strip;
    column->addWidget(strip);

    // The view passes in the widget it currently shows. Returning that same widget keeps it on
    // screen, returning another replaces it.
    auto* members = new AsyncValueView<QList<TaskMember>>(
        [this](const QList<TaskMember>& all, QWidget* shown) { return memberList(all, shown); });
    members->setRetryEnabled(true);
    connect(members, &AsyncValueViewBase::retryRequested, this,
            [this] { m_container.invalidate(*projectMembersProvider(m_task.projectId)); });
    m_members = members;
    column->addWidget(members, 1);

    m_count = new TlPill(QString(), TlTone::blue);
    m_count->hide();
    finish(m_count, [this](const AppLocalizations& l10n, TlSheet& sheet) {
        sheet.titleLabel()->setText(l10n.assigneesLabel());
        m_search->setHint(l10n.searchMembers());
        m_search->setAccessibleName(l10n.searchMembers());
    });
}

QList<TlChip*> TaskAssigneesPicker::chips() const {
    QList<TlChip*> out;
    // The cast holds because the list's factory creates nothing but TlChip.
    for (QWidget* chip : m_chips->widgets()) out.append(static_cast<TlChip*>(chip));
    return out;
}

// Shared by chips and rows. No local list is changed here; m_assigned is read afresh from the task
// on the next rebuild.
void TaskAssigneesPicker::toggle(const TaskMember& member) {
    runPick(this, m_container.notifier(taskDetailProvider(m_task)).toggleAssignee(member));
}

void TaskAssigneesPicker::rebuild() {
    // finish() binds the texts before it creates the watcher, so a call may come too early.
    // Nothing is lost, as the watcher's first run follows.
    if (!m_watcher) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const AsyncValue<TaskDetail> detail = m_watcher->watch(taskDetailProvider(m_task));
    const AsyncValue<QList<TaskMember>> members = m_watcher->watch(projectMembersProvider(m_task.projectId));
    // Has to be set before the members are handed to the view below, because memberList() takes
    // the checks from it. Without a loaded task nobody counts as assigned.
    m_assigned = detail.hasValue() ? QStringList(detail.value()->assignees) : QStringList();

    m_count->setVisible(!m_assigned.isEmpty());
    m_count->setLabel(l10n.selectedCount(int(m_assigned.size())));

    // The chips: assigned members in the members' order (an id that is no member has none).
    QList<TaskMember> chipped;
    if (members.hasValue())
        for (const TaskMember& m : members.value())
            if (m_assigned.contains(m->teamMemberId)) chipped.append(m);
    // Kept for the chips' click handler, which searches this list by id.
    m_shownChips = chipped;
    m_chips->setValues(chipped);
    m_chipStrip->setVisible(!chipped.isEmpty());

    // Handed over on every rebuild, even with the same members, since the search text or the
    // assignments that memberList() reads may have changed.
    static_cast<AsyncValueView<QList<TaskMember>>*>(m_members)->setValue(members);
}

QWidget* TaskAssigneesPicker::memberList(const QList<TaskMember>& all, QWidget* shown) {
    const QList<TaskMember> members = matchingMembers(all, m_query);
    QStringList ids;
    for (const TaskMember& m : members) ids.append(m->teamMemberId);
    // The ids are compared in order. If b is assigned while a, b, c are shown, the ids are equal
    // and only the checks change; a search that leaves a, c builds a new list. m_rows runs
    // parallel to m_rowIds, which makes the shared index valid.
    if (shown && ids == m_rowIds) {
        for (int i = 0; i < m_rows.size(); ++i) m_rows.at(i)->setChecked(m_assigned.contains(ids.at(i)));
        return shown;
    }
    m_rowIds = ids;
    // Only the pointers are dropped here. The old rows belong to the list widget that the returned
    // one replaces.
    m_rows.clear();
    for (const TaskMember& m : members) {
        auto* avatar = new TlAvatar(m->name, 38);
        if (m->avatarUrl) avatar->setImageUrl(*m->avatarUrl);
        auto* row = new TaskPickRow(avatar, m->name, m->email.value_or(QString()), m_assigned.contains(m->teamMemberId));
        connect(row, &TaskPickRow::clicked, this, [this, m] { toggle(m); });
        m_rows.append(row);
    }
    return scrollingList(m_rows);
}

// ---- labels ----

TaskLabelsPicker::TaskLabelsPicker(Container& container, TaskDetailKey task, QWidget* parent)
    : TaskPickerSheet(container, std::move(task), parent) {
    QVBoxLayout* column = this->column();
    m_create = new TaskCreateLabelRow;
    m_create->hide();
    connect(m_create, &TaskCreateLabelRow::clicked, this, [this] { create(); });
    column->addWidget(m_create);
    auto* labels = new AsyncValueView<QList<TaskLabel>>(
        [this](const QList<TaskLabel>& all, QWidget* shown) { return labelList(all, shown); });
    labels->setRetryEnabled(true);
    connect(labels, &AsyncValueViewBase::retryRequested, this,
            [this] { m_container.invalidate(*projectLabelsProvider(m_task.projectId)); });
    m_labels = labels;
    column->addWidget(labels, 1);

    m_tags = new QWidget;
    // Tags are matched by label id, so a renamed or recoloured label updates its existing tag. The
    // width cap below makes them wrap beside the title instead of pushing it away.
    m_tagList = new TlKeyedList<TaskLabel, TlTag>(
        new TlWrapLayout(m_tags, 4, 4), [](const TaskLabel& l) { return l->id; },
        [](const TaskLabel&) { return new TlTag(QString(), TlTone::gray); },
        [](TlTag* tag, const TaskLabel& l) {
            tag->setLabel(l->name);
            tag->setColor(colorFromHex(l->colorCode.value_or(QString())));
        });
    m_tags->setMaximumWidth(240);
    m_tags->hide();
    finish(m_tags, [this](const AppLocalizations& l10n, TlSheet& sheet) {
        sheet.titleLabel()->setText(l10n.deskTaskLabels());
        m_search->setHint(l10n.searchLabels());
        m_search->setAccessibleName(l10n.searchLabels());
    });
}

QList<TlTag*> TaskLabelsPicker::headingTags() const {
    QList<TlTag*> out;
    for (QWidget* tag : m_tagList->widgets()) out.append(static_cast<TlTag*>(tag));
    return out;
}

void TaskLabelsPicker::toggle(const TaskLabel& label) {
    runPick(this, m_container.notifier(taskDetailProvider(m_task)).toggleLabel(label));
}

// Reads the labels once without subscribing, since this runs from a click and not from a rebuild.
// The offer is computed again from the current text and labels, so a click while busy or on a name
// that is too long does nothing.
void TaskLabelsPicker::create() {
    const AsyncValue<QList<TaskLabel>> labels = m_container.read(projectLabelsProvider(m_task.projectId));
    const std::optional<QList<TaskLabel>> known = labels.hasValue() ? std::optional(labels.value()) : std::nullopt;
    if (m_busy || labelCreateOffer(m_query, known) != LabelCreateOffer::create) return;
    // Set before the rebuild so that the spinner appears at once and a second click is turned away
    // until the write has ended.
    m_busy = true;
    rebuild();
    // The search text stays as typed; the new label then shows in the list, checked.
    runPick(this, m_container.notifier(taskDetailProvider(m_task)).createLabel(m_query.trimmed()), [this] {
        m_busy = false;
        rebuild();
    });
}

void TaskLabelsPicker::rebuild() {
    if (!m_watcher) return;
    const AsyncValue<TaskDetail> detail = m_watcher->watch(taskDetailProvider(m_task));
    const AsyncValue<QList<TaskLabel>> labels = m_watcher->watch(projectLabelsProvider(m_task.projectId));
    m_onTask = detail.hasValue() ? QList<TaskLabel>(detail.value()->labels) : QList<TaskLabel>();

    // The heading shows at most three labels: five give the first three, two give both.
    const QList<TaskLabel> tags = m_onTask.mid(0, 3);
    m_tagList->setValues(tags);
    m_tags->setVisible(!tags.isEmpty());

    // Not loaded and loaded but empty are kept apart: the first blocks the create offer, the
    // second allows it.
    const std::optional<QList<TaskLabel>> known = labels.hasValue() ? std::optional(labels.value()) : std::nullopt;
    const LabelCreateOffer offer = labelCreateOffer(m_query, known);
    m_create->setVisible(offer != LabelCreateOffer::none);
    // A hidden row keeps its old text, as it is set again before it can be shown.
    if (offer != LabelCreateOffer::none) m_create->setState(m_query.trimmed(), offer == LabelCreateOffer::tooLong, m_busy);

    static_cast<AsyncValueView<QList<TaskLabel>>*>(m_labels)->setValue(labels);
}

// Follows the same reuse rule as memberList(): equal ids in equal order only refresh the checks,
// and anything else builds new rows. It relies on rebuild() having set m_onTask first.
QWidget* TaskLabelsPicker::labelList(const QList<TaskLabel>& all, QWidget* shown) {
    const QList<TaskLabel> labels = matchingLabels(all, m_query);
    const auto onTask = [this](const QString& id) {
        // Compared by id, because the task and the project each supply their own label records.
        return std::any_of(m_onTask.begin(), m_onTask.end(), [&](const TaskLabel& l) { return l->id == id; });
    };
    QStringList ids;
    for (const TaskLabel& l : labels) ids.append(l->id);
    if (shown && ids == m_rowIds) {
        for (int i = 0; i < m_rows.size(); ++i) m_rows.at(i)->setChecked(onTask(ids.at(i)));
        return shown;
    }
    m_rowIds = ids;
    m_rows.clear();
    for (const TaskLabel& l : labels) {
        auto* row = new TaskPickRow(new LabelSwatch(colorFromHex(l->colorCode.value_or(QString()))), l->name, QString(),
                                    onTask(l->id));
        // The label is captured by value, so the row does not depend on the list it was built
        // from.
        connect(row, &TaskPickRow::clicked, this, [this, l] { toggle(l); });
        m_rows.append(row);
    }
    return scrollingList(m_rows);
}

// The picker is created without a parent and handed to the overlay. Its done button finds the
// route through the sheet, so the returned route is needed only by the caller.
TlOverlayRoute* showAssigneesSheet(QWidget* context, Container& container, const TaskDetailKey& task) {
    return tlOpenSheet(context, new TaskAssigneesPicker(container, task), true);
}

TlOverlayRoute* showLabelsSheet(QWidget* context, Container& container, const TaskDetailKey& task) {
    return tlOpenSheet(context, new TaskLabelsPicker(container, task), true);
}

}  // namespace tallowen
