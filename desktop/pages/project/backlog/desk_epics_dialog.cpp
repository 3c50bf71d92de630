/*
 * Shows a project's epics in one dialog, active ones before archived ones, and creates or edits a
 * single epic in a second one opened on top. The list dialog watches the epics provider; a new
 * value goes through the async view to buildList, which turns it into keyed rows. Archiving and
 * saving go through runDialogWrite, and a write that lands invalidates the provider, which is how
 * the list learns of the change. Picking an active epic closes the list dialog with the epic's id,
 * and showEpicsDialog hands that id to its callback after the close.
 */
#include "desktop/pages/project/backlog/desk_epics_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/state/container.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/colour_codes.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_progress.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_area.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/pages/project/planning_form.h"
#include "desktop/widgets/task_dialog_frame.h"
#include "features/auth/application/auth_controller.h"
#include "features/projects/data/story_points.h"
#include "features/tasks/application/project_updates.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kEpicFilterIcon{0xe152};
constexpr TlIcon kEpicArchiveIcon{0xe149};
constexpr TlIcon kEpicRestoreIcon{0xe169};
// The name limit is set on the line edit itself, the description limit through planningLimitText.
constexpr int kEpicNameLimit = 100;
constexpr int kEpicDescriptionLimit = 1000;

// The label comes back without a parent; the layout it is added to gives it one.
TlLabel* epicMuted(const QString& text) {
    auto* label = new TlLabel(text);
    label->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
    return label;
}

// The epic's name: bold, one line; an active epic's is pressed (click, Return, Space) to pick it.
class EpicNameLabel : public TlLabel {
public:
    // An empty press makes the label plain text: no cursor, focus or link role. The body tests
    // m_press, not press, because press has been moved from by then.
    EpicNameLabel(const QString& text, std::function<void()> press) : TlLabel(text), m_press(std::move(press)) {
        setStyleRole(&TlTextTheme::heading, m_press ? &TlColors::text : &TlColors::text3);
        // An ignored width hint keeps a long name from widening the row and pushing the buttons
        // out; the minimum of 40 keeps a narrow row from squeezing the name away.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setMinimumWidth(40);
        if (m_press) {
            setCursor(Qt::PointingHandCursor);
            setFocusPolicy(Qt::StrongFocus);
            setAccessibleName(text);
            tlSetAccessibleRole(this, QAccessible::Link);
        }
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Releasing outside the label cancels the press. The callback can close the dialog the
        // label sits in, so the handler returns with it and touches no member afterwards.
        if (m_press && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) return m_press();
        TlLabel::mouseReleaseEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Key_Enter is the keypad's key, which Qt reports apart from Key_Return.
        if (m_press && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space))
            return m_press();
        TlLabel::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent* event) override {
        TlLabel::paintEvent(event);
        // An archived epic's name has no press and so gets no focus mark. The mark goes on after
        // the text, inset by 1 px to stay within the widget.
        if (!hasFocus() || !m_press) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        tlPaintFocusMark(p, this, tlRoundedPath(QRectF(rect()).adjusted(1, 1, -1, -1), 4));
    }

private:
    std::function<void()> m_press;
};

// A colour square of the epic form: 28 by 28, rounded, a 2 px ring in the text colour when chosen.
class EpicColourSquare : public QWidget, public TlAccessibleControl {
public:
    // The position counts from 1, since it is read out as part of the accessible name; the form
    // passes its loop index plus one.
    EpicColourSquare(QString colour, int position, std::function<void()> choose)
        : m_colour(std::move(colour)), m_choose(std::move(choose)) {
        setFixedSize(28, 28);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        m_position = position;
        setAccessibleName(tlCatalogue(this).epcEpicColorOption(QString::number(position)));
    }
    void setChosen(bool chosen) {
        m_chosen = chosen;
        update();
    }
    bool isChosen() const { return m_chosen; }
    // The squares act as one radio group: the form's setColour marks the square that matches and
    // clears the others.
    QAccessible::Role accessibleRole() const override { return QAccessible::RadioButton; }
    QString accessibleNameText() const override { return tlCatalogue(this).epcEpicColorOption(QString::number(m_position)); }
    void accessibleState(QAccessible::State& state) const override {
        state.checkable = true;
        state.checked = m_chosen;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The 2 px pen is centred on its path and reaches 1 px to either side. In the 28 px square
        // the path runs from 1 to 27, so the ring covers 0 to 2 at the left edge and is not
        // clipped.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.fillPath(tlRoundedPath(r, 7), colorFromHex(m_colour));
        if (m_chosen) {
            p.setPen(QPen(c.text, 2));
            p.drawPath(tlRoundedPath(r, 7));
        }
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, tlRoundedPath(QRectF(rect()), 8));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // As with the name, a press that is dragged off the square before the release chooses
        // nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) m_choose();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) return m_choose();
        QWidget::keyPressEvent(event);
    }
    // paintEvent draws the focus mark from the current focus state, so gaining and losing focus
    // both ask for a repaint.
    void focusInEvent(QFocusEvent* event) override {
        update();
        QWidget::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        update();
        QWidget::focusOutEvent(event);
    }

private:
    QString m_colour;
    std::function<void()> m_choose;
    int m_position = 1;
    bool m_chosen = false;
};

}  // namespace

// Points win over counts as soon as the epic has any. With 3 of 8 points done the text speaks of 3
// and 8 points; with a total of 0 points and 2 of 5 items done it falls back to 2 and 5 items.
QString epicFigures(const AppLocalizations& l10n, const ProjectEpic& epic) {
    if (epic.totalPoints > 0) {
        const QLocale locale(l10n.localeName());
        return l10n.epcEpicPointsDone(formatPoints(epic.donePoints, locale), formatPoints(epic.totalPoints, locale));
    }
    return l10n.epcEpicDoneCount(QString::number(epic.doneIssueCount), QString::number(epic.issueCount));
}

// The first choice is "no owner", whose id is nullopt, followed by the members in their given
// order. An owner who is not among the members is put in at index 1, so the present value can
// still be shown and kept: owner X with members A and B gives no owner, X, A, B. An owner without
// a name is shown by id.
QList<std::pair<QString, std::optional<QString>>> epicOwnerChoices(const AppLocalizations& l10n,
                                                                 const QList<TaskMember>& members,
                                                                 const std::optional<QString>& owner,
                                                                 const QString& ownerName) {
    QList<std::pair<QString, std::optional<QString>>> choices{{l10n.epcEpicNoOwner(), std::nullopt}};
    bool listed = false;
    for (const TaskMember& member : members) {
        choices.append({member->name, member->teamMemberId});
        listed = listed || (owner && member->teamMemberId == *owner);
    }
    if (owner && !listed) choices.insert(1, {ownerName.isEmpty() ? *owner : ownerName, owner});
    return choices;
}

// ---- the epics dialog ----

DeskEpicsDialog::DeskEpicsDialog(Container& container, QString projectId, bool mayManage, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)), m_mayManage(mayManage) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    // The fixed height keeps the dialog the same size while the list loads, fails or grows; the
    // rows scroll inside it.
    content->setFixedHeight(440);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addStretch(1);
    // The same flag decides in buildRow whether a row gets its edit and archive buttons; picking
    // an epic stays possible without it.
    if (m_mayManage) {
        m_create = new TlButton(l10n.epcCreateEpicTitle(), TlButtonVariant::primary);
        m_create->setCompact(true);
        m_create->setLeadingIcon(TlIcons::add);
        connect(m_create, &TlButton::clicked, this, [this] { edit(std::nullopt); });
        top->addWidget(m_create);
    }
    column->addLayout(top);
    // The view passes in the widget it shows at the moment, which lets buildList update an
    // existing list instead of replacing it.
    auto* view = new AsyncValueView<QList<ProjectEpic>>(
        [this](const QList<ProjectEpic>& epics, QWidget* shown) { return buildList(epics, shown); });
    view->setRetryEnabled(true);
    // Retry does not fetch here. It invalidates the provider, and the new state arrives through
    // the watcher like other changes.
    connect(view, &AsyncValueViewBase::retryRequested, this,
            [this] { m_container.invalidate(*projectEpicsProvider(m_projectId)); });
    // m_view and m_frame are cast back to their concrete types in rebuild and toggleArchive with
    // static_cast, so a change of type here must be made at those casts too.
    m_view = view;
    m_list = nullptr;
    column->addWidget(view, 1);

    auto* close = new TlButton(l10n.deskClose(), TlButtonVariant::outline);
    close->setCompact(true);
    // The empty QVariant means closing without a pick.
    connect(close, &TlButton::clicked, this, [this] { planningClose(this, QVariant()); });
    auto* frame = new TaskDialogFrame(l10n.epcEpicsTitle(), content, {close}, 520);
    m_frame = frame;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    // The watcher comes last because rebuild uses m_frame and m_view. It must also be assigned
    // before its first run, since rebuild calls watch on m_watcher itself.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

DeskEpicsDialog::~DeskEpicsDialog() = default;

void DeskEpicsDialog::rebuild() {
    // Watching, rather than reading, is what brings rebuild back when the epics change.
    const AsyncValue<QList<ProjectEpic>> epics = m_watcher->watch(projectEpicsProvider(m_projectId));
    // While there is no value, as on a first load, the title counts 0 active epics.
    int active = 0;
    if (epics.hasValue())
        for (const ProjectEpic& e : epics.value()) active += e.isArchived ? 0 : 1;
    const AppLocalizations& l10n = tlCatalogue(this);
    // The title row: "Epics  ·  n active".
    static_cast<TaskDialogFrame*>(m_frame)->setTitle(l10n.epcEpicsTitle() + QStringLiteral("  ·  ") +
                                                     l10n.epcEpicsActiveCount(active));
    // The whole async value is passed on, not just the list, so the view can show loading and
    // failure as well.
    static_cast<AsyncValueView<QList<ProjectEpic>>*>(m_view)->setValue(epics);
}

// What a row of an epic shows: a row is made again only when this changes, so an archive, an edit or a reload
// keeps the other rows, the focus on one of them and the list's scroll position.
QString DeskEpicsDialog::rowKey(const ProjectEpic& epic) const {
    // The id comes first, so two epics with equal contents still have different keys. The 0x1f
    // separator keeps neighbouring fields apart: "ab" with "c" and "a" with "bc" would otherwise
    // join to the same key. An absent and an empty description or owner name share a key, which is
    // fine because buildRow shows them alike. Whatever else a row comes to display must be added
    // here, or the old row stays on screen.
    return QStringList{epic.id, epic.name, epic.colorCode, epic.description.value_or(QString()),
                       epic.ownerName.value_or(QString()), QString::number(epic.issueCount), QString::number(epic.percent()),
                       epicFigures(tlCatalogue(this), epic), epic.isArchived ? QStringLiteral("archived") : QString(),
                       m_archiving == epic.id ? QStringLiteral("archiving") : QString()}
        .join(QChar(0x1f));
}

QWidget* DeskEpicsDialog::buildList(const QList<ProjectEpic>& epics, QWidget* shown) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // The cast gives null when the view shows nothing or something other than the list, and then
    // the scroll area and its keyed column are built anew. Otherwise the same scroll area is
    // filled again and returned.
    auto* scroll = qobject_cast<QScrollArea*>(shown);
    if (!scroll || !m_rows) {
        scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setFocusPolicy(Qt::NoFocus);  // a container: Tab goes to the epics' controls
        scroll->viewport()->setAutoFillBackground(false);
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 8, 0);
        column->setSpacing(8);
        column->addStretch(1);
        m_rows = new TlKeyedChildren(column);
        tlSetScrollContent(scroll, body);
        m_list = body;
    }
    const auto label = [](const QString& text, TlLabel::StyleRole role, TlColorRole colour, bool wrap) {
        auto* shownLabel = new TlLabel(text);
        shownLabel->setStyleRole(role, colour);
        if (wrap) shownLabel->setWrapping(true);
        return shownLabel;
    };
    // The builders for the fixed parts capture locals by reference, so they may run only while
    // this method does, inside setParts. The row builders copy their epic instead.
    QList<TlKeyedPart> parts{{QStringLiteral("about"), [&] {
                                  return label(l10n.epcEpicsDescription(), &TlTextTheme::bodySmall, &TlColors::text3, true);
                              }}};
    QList<ProjectEpic> active, archived;
    // Both lists keep the order in which the provider gave the epics.
    for (const ProjectEpic& e : epics) (e.isArchived ? archived : active).append(e);
    // The empty text depends on active epics alone: a project with nothing but archived epics
    // shows it above the archived section.
    if (active.isEmpty()) {
        parts.append({QStringLiteral("emptyTitle"),
                      [&] { return label(l10n.epcEpicsEmptyTitle(), &TlTextTheme::heading, &TlColors::text, false); }});
        parts.append({QStringLiteral("emptyHint"),
                      [&] { return label(l10n.epcEpicsEmptyHint(), &TlTextTheme::bodySmall, &TlColors::text3, true); }});
    }
    for (const ProjectEpic& e : std::as_const(active)) parts.append({rowKey(e), [this, e] { return buildRow(e); }});
    if (!archived.isEmpty()) {
        parts.append({QStringLiteral("archivedHeading"), [&]() -> QWidget* {
                          TlLabel* heading = label(l10n.epcEpicsArchivedSection(), &TlTextTheme::heading, &TlColors::text, false);
                          heading->setContentsMargins(0, 6, 0, 0);
                          tlSetAccessibleRole(heading, QAccessible::Heading);
                          return heading;
                      }});
        for (const ProjectEpic& e : std::as_const(archived)) parts.append({rowKey(e), [this, e] { return buildRow(e); }});
    }
    m_rows->setParts(parts);
    return scroll;
}

// A row is built once and not updated in place; a change in what it shows gives it a new key and
// with that a new row.
QWidget* DeskEpicsDialog::buildRow(const ProjectEpic& epic) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* row = new QWidget;
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 6, 0, 8);
    column->setSpacing(4);
    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    auto* square = new QWidget;
    square->setFixedSize(10, 10);
    // The automatic fill paints the palette's Window colour, so the epic's colour is set there.
    square->setAutoFillBackground(true);
    QPalette palette = square->palette();
    palette.setColor(QPalette::Window, colorFromHex(epic.colorCode));
    square->setPalette(palette);
    first->addWidget(square);
    const QString id = epic.id;
    // The name label holds this callback as a plain function, which is not disconnected with the
    // dialog as a signal would be, so the callback checks that the dialog still exists.
    QPointer<DeskEpicsDialog> self(this);
    std::function<void()> pick;
    // For an archived epic pick stays empty, which turns the name into plain text; the filter
    // button is left out as well.
    if (!epic.isArchived) {
        pick = [self, id] {
            if (self) planningClose(self, id);
        };
    }
    first->addWidget(new EpicNameLabel(epic.name, pick), 1);
    if (!epic.isArchived) {
        auto* filter = new TlIconButton(kEpicFilterIcon, l10n.epcFilterBacklogByEpic(), 28);
        connect(filter, &TlIconButton::clicked, this, pick);
        first->addWidget(filter);
    }
    if (m_mayManage) {
        auto* editButton = new TlIconButton(TlIcons::edit, l10n.epcEditEpicTitle(), 28);
        // The epic is captured by value, because the reference passed to buildRow need not last
        // until the click.
        connect(editButton, &TlIconButton::clicked, this, [this, epic] { edit(epic); });
        first->addWidget(editButton);
        // The spinner takes the archive button's place at the same 28 px, so the row does not
        // shift while the write runs.
        if (m_archiving == epic.id) {
            auto* spinner = new TlSpinner(16);
            spinner->setFixedSize(28, 28);
            spinner->setEnabled(false);
            first->addWidget(spinner);
        } else {
            auto* archive = new TlIconButton(epic.isArchived ? kEpicRestoreIcon : kEpicArchiveIcon,
                                             epic.isArchived ? l10n.epcRestoreEpic() : l10n.epcArchiveEpic(), 28);
            connect(archive, &TlIconButton::clicked, this, [this, epic] { toggleArchive(epic); });
            first->addWidget(archive);
        }
    }
    column->addLayout(first);
    auto* second = new QWidget;
    auto* wrap = new TlWrapLayout(second, 10, 4);
    // The 18 px are the 10 px colour square plus the 8 px spacing of the first line, so the
    // figures and the description start below the epic's name.
    wrap->setContentsMargins(18, 0, 0, 0);
    wrap->addWidget(epicMuted(l10n.epcEpicWorkItems(epic.issueCount)));
    // The bar takes a fraction: 45 percent becomes 0.45. Dividing by 100.0 keeps the fraction
    // where a whole-number division would drop it.
    auto* bar = new TlProgressBar(epic.percent() / 100.0, 6);
    bar->setFixedSize(120, 6);
    bar->setColor(colorFromHex(epic.colorCode));
    bar->setAccessibleName(l10n.epcEpicPercentComplete(QString::number(epic.percent())));
    // The box lowers the 6 px bar by 5 px, towards the middle of the text beside it in the
    // wrapping line.
    auto* barBox = new QWidget;
    auto* barRow = new QVBoxLayout(barBox);
    barRow->setContentsMargins(0, 5, 0, 0);
    barRow->addWidget(bar);
    wrap->addWidget(barBox);
    wrap->addWidget(epicMuted(epicFigures(l10n, epic)));
    wrap->addWidget(epicMuted(epic.ownerName && !epic.ownerName->isEmpty() ? *epic.ownerName : l10n.epcEpicNoOwner()));
    column->addWidget(second);
    // A description of nothing but spaces gets no line; other text is shown untrimmed.
    if (epic.description && !epic.description->trimmed().isEmpty()) {
        TlLabel* description = epicMuted(*epic.description);
        description->setWrapping(true, 2);
        description->setContentsMargins(18, 0, 0, 0);
        column->addWidget(description);
    }
    column->addSpacing(4);
    column->addWidget(new TlDivider);  // painted in the window's theme, which the dialog may not have yet
    return row;
}

// The update takes a whole draft, so the name, description, colour and owner are sent back as they
// are and only the archived flag is turned round.
void DeskEpicsDialog::toggleArchive(const ProjectEpic& epic) {
    // m_archiving holds a single id, so while one epic is being written a press on another one is
    // ignored too.
    if (m_archiving) return;
    EpicDraft draft{epic.name, epic.description, epic.colorCode, epic.ownerId, !epic.isArchived};
    // This is the state before the write: true means the epic was archived and is now being
    // restored. The notice depends on it after the list has moved on.
    const bool restored = epic.isArchived;
    // The epic lives in the pressed button's closure, and the busy callback has that row replaced,
    // so what is needed later is copied first.
    const QString epicId = epic.id;
    Container* store = &m_container;
    const QString projectId = m_projectId;
    // The landed and notice callbacks do not capture the dialog, so the refresh does not depend on
    // it still being open; the container has to outlive the write. An empty closeWith leaves the
    // list open afterwards.
    runDialogWrite<void>(this, m_container.read(projectEpicsApiProvider)->update(projectId, epicId, draft),
                         {.busy =
                              [this, epicId](bool busy) {
                                  if (busy) m_archiving = epicId;
                                  else m_archiving.reset();
                                  // The epics themselves are unchanged at this point; only
                                  // m_archiving is different. The value is handed over again so
                                  // that buildList computes the keys anew and this one row swaps
                                  // its button for the spinner, or back.
                                  m_watcher->rebuild();
                                  static_cast<AsyncValueView<QList<ProjectEpic>>*>(m_view)->setValue(
                                      m_container.read(projectEpicsProvider(m_projectId)));
                              },
                          .landed = [store, projectId] { store->invalidate(*projectEpicsProvider(projectId)); },
                          .notice = [restored](const AppLocalizations& l10n) {
                              return restored ? l10n.epcEpicRestored() : l10n.epcEpicArchived();
                          },
                          .failureNotice = [](const AppLocalizations& l10n, const AppException&) {
                              return l10n.epcEpicUpdateError();
                          },
                          .closeWith = std::nullopt});
}

void DeskEpicsDialog::edit(const std::optional<ProjectEpic>& epic) {
    // The form's result is not used: a save that lands invalidates the epics provider, and the
    // watcher brings the new list.
    launch("epics", showDeskDialog<bool>(this, new EpicFormDialog(m_container, m_projectId, epic)));
}

QCoro::Task<> showEpicsDialog(QWidget* context, Container& container, bool mayManage,
                              std::function<void(const QString&)> pick, QString projectId) {
    // The project id and the callback are taken by value, so they live in the coroutine while it
    // waits. The container is a reference and must outlast the dialog.
    const std::optional<QString> picked =
        co_await showDeskDialog<QString>(context, new DeskEpicsDialog(container, std::move(projectId), mayManage));
    // The dialog has closed by now; the pick filters what lies below it.
    if (picked && pick) pick(*picked);
}

// ---- the epic form ----

EpicFormDialog::EpicFormDialog(Container& container, QString projectId, std::optional<ProjectEpic> epic, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)), m_epic(std::move(epic)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const AuthUser user = container.read(currentUserProvider);
    // The owner's name is kept beside the id for epicOwnerChoices, which needs it when the members
    // are not loaded or do not include the owner. A new epic starts with the current user as
    // owner.
    if (m_epic) {
        m_colour = m_epic->colorCode;
        m_ownerId = m_epic->ownerId;
        m_ownerName = m_epic->ownerName.value_or(QString());
    } else {
        m_colour = planningColourCodes().first();
        m_ownerId = user->teamMemberId;
        m_ownerName = user->name;
    }
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    m_name = new TlTextField(QString());
    m_name->setHint(l10n.epcEpicNamePlaceholder());
    m_name->setText(m_epic ? m_epic->name : QString());
    // Setting the limit also cuts a text that is already there, so a stored name longer than 100
    // characters is shortened on opening.
    m_name->lineEdit()->setMaxLength(kEpicNameLimit);
    m_name->lineEdit()->setAccessibleName(l10n.epcEpicName());
    m_name->setAutofocus(true);
    // Return in the name field saves just as the button does, so both paths rely on the checks in
    // save.
    connect(m_name, &TlTextField::submitted, this, [this] { save(); });
    column->addWidget(planningLabelled(l10n.epcEpicName(), m_name));
    m_description = new TlTextArea(l10n.epcEpicDescriptionPlaceholder(), 3, 4);
    m_description->setText(m_epic ? m_epic->description.value_or(QString()) : QString());
    m_description->setAccessibleName(l10n.epcEpicDescription());
    planningLimitText(m_description, [] { return kEpicDescriptionLimit; });
    column->addWidget(planningLabelled(l10n.epcEpicDescription(), m_description));
    m_owner = new PlanningChoiceBox(l10n.epcEpicOwner());
    // The choice is kept in m_ownerId, which rebuild passes back as the selection, so members that
    // load later do not undo it. No value means no owner.
    connect(m_owner, &PlanningChoiceBox::chosen, this, [this](const std::optional<QString>& id) { m_ownerId = id; });
    column->addWidget(planningLabelled(l10n.epcEpicOwner(), m_owner));
    auto* swatches = new QWidget;
    auto* swatchRow = new QHBoxLayout(swatches);
    swatchRow->setContentsMargins(0, 0, 0, 0);
    swatchRow->setSpacing(10);
    const QList<QString> colours = planningColourCodes();
    // The squares are appended in the order of planningColourCodes, and setColour relies on that
    // to match them by index.
    for (int i = 0; i < colours.size(); ++i) {
        const QString colour = colours.at(i);
        auto* square = new EpicColourSquare(colour, i + 1, [this, colour] { setColour(colour); });
        m_colours.append(square);
        swatchRow->addWidget(square);
    }
    swatchRow->addStretch(1);
    column->addWidget(planningLabelled(l10n.epcEpicColor(), swatches));
    m_errorLine = planningErrorLine();
    column->addWidget(m_errorLine);

    m_cancel = new TlButton(l10n.cancel(), TlButtonVariant::outline);
    m_cancel->setCompact(true);
    connect(m_cancel, &TlButton::clicked, this, [this] { planningClose(this, QVariant()); });
    m_save = new TlButton(m_epic ? l10n.epcSaveEpic() : l10n.epcCreateEpicTitle(), TlButtonVariant::primary);
    m_save->setCompact(true);
    connect(m_save, &TlButton::clicked, this, [this] { save(); });
    auto* frame = new TaskDialogFrame(m_epic ? l10n.epcEditEpicTitle() : l10n.epcCreateEpicTitle(), content,
                                      {m_cancel, m_save}, 392);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    // The starting colour can be marked only now that the squares exist.
    setColour(m_colour);
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

EpicFormDialog::~EpicFormDialog() = default;

void EpicFormDialog::rebuild() {
    // Until the members have loaded, the box offers "no owner" and the present owner.
    const AsyncValue<QList<TaskMember>> members = m_watcher->watch(projectMembersProvider(m_projectId));
    QList<PlanningChoice> choices;
    for (const auto& [label, id] :
         epicOwnerChoices(tlCatalogue(this), members.hasValue() ? members.value() : QList<TaskMember>(), m_ownerId, m_ownerName))
        choices.append({label, id});
    m_owner->setChoices(choices, m_ownerId);
}

// The comparison ignores case, so a stored "#AABBCC" marks a square listed as "#aabbcc". A colour
// outside the offered ones marks no square but stays in m_colour, so saving without a new choice
// writes it back unchanged.
void EpicFormDialog::setColour(const QString& colour) {
    m_colour = colour;
    const QList<QString> colours = planningColourCodes();
    for (int i = 0; i < m_colours.size(); ++i)
        static_cast<EpicColourSquare*>(m_colours.at(i))->setChosen(colours.at(i).compare(colour, Qt::CaseInsensitive) == 0);
}

void EpicFormDialog::save() {
    // Return in the name field can call this again while a write is running; without the check a
    // new epic could be created twice.
    if (m_saving) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    // The name is sent trimmed: "  Login " becomes "Login", and a name of only spaces counts as
    // empty and is refused before a request is made.
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        m_error = l10n.epcEpicNameRequired();
        setPlanningError(m_errorLine, m_error);
        return;
    }
    // An error from an earlier attempt is cleared before the new one starts.
    m_error.reset();
    setPlanningError(m_errorLine, m_error);
    // The archived flag is carried over, so editing an archived epic does not restore it. The
    // description goes out as typed, without trimming.
    const EpicDraft draft{name, m_description->text(), m_colour, m_ownerId, m_epic ? m_epic->isArchived : false};
    const auto api = m_container.read(projectEpicsApiProvider);
    // The notice can be needed after the form has gone, so it captures this flag instead of asking
    // m_epic.
    const bool creating = !m_epic;
    auto task = creating ? api->create(m_projectId, draft) : api->update(m_projectId, m_epic->id, draft);
    // The list's refresh and the notice follow the write, also when the dialog was dismissed meanwhile.
    Container* container = &m_container;
    const QString projectId = m_projectId;
    runDialogWrite<void>(this, std::move(task),
                         {.busy =
                              [this](bool busy) {
                                  // m_saving is what blocks a second save; the controls follow it.
                                  // Cancel and the owner box come back once the write has ended.
                                  m_saving = busy;
                                  m_save->setLoading(busy);
                                  m_cancel->setEnabled(!busy);
                                  m_owner->setEnabled(!busy);
                              },
                          .landed = [container, projectId] { container->invalidate(*projectEpicsProvider(projectId)); },
                          .notice = [creating](const AppLocalizations& l10n) {
                              return creating ? l10n.epcEpicCreated() : l10n.epcEpicUpdated();
                          },
                          .failed = [this, creating](const AppException&) {
                              // This callback does use the form. It puts the failure into the
                              // form's error line and leaves the entries alone, so the user can
                              // try again without retyping.
                              const AppLocalizations& texts = tlCatalogue(this);
                              m_error = creating ? texts.epcEpicCreateError() : texts.epcEpicUpdateError();
                              setPlanningError(m_errorLine, m_error);
                          }});
}

}  // namespace tallowen

#include "moc_desk_epics_dialog.cpp"
