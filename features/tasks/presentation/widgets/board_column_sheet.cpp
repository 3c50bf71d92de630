/*
 * Runs the sheet that adds a board column, or renames, recategorises, moves or deletes an existing
 * one. It keeps an edit view and, when other columns exist, a confirm view in one stack. Controls
 * only change fields such as m_index, m_categoryId, m_replacementId and m_confirming, and
 * refresh() then carries those fields into the widgets. Nothing is sent until save() or remove(),
 * which pack copies of the values into a coroutine and pass it to runWrite(); m_busy blocks a
 * second write meanwhile. The categories arrive through the watcher, and saving is impossible
 * before they do.
 */
#include "features/tasks/presentation/widgets/board_column_sheet.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <memory>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_segmented.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "features/tasks/application/board_columns.h"
#include "features/tasks/application/project_updates.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

// Both parts are needed: the right to manage statuses opens nothing while the board is grouped by
// something other than status.
bool canEditColumns(TaskGrouping grouping, const ProjectPermissions& rights) {
    return grouping == TaskGrouping::status && rights->canManageStatuses;
}

ColumnCategoryHint columnCategoryHint(const QString& categoryName) {
    const QString name = categoryName.toLower();
    if (name == QStringLiteral("done")) return ColumnCategoryHint::done;
    if (name == QStringLiteral("doing")) return ColumnCategoryHint::doing;
    return ColumnCategoryHint::todo;
}

namespace {

// A 34 px square holding a 12 px circle of the column's colour.
class ColumnDot : public QWidget {
public:
    explicit ColumnDot(const QColor& color) : m_color(color) { setFixedSize(34, 34); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        // The circle is centred: 11 + 12 + 11 = 34, the fixed side of the widget. Changing one of
        // these numbers means changing the others.
        p.drawEllipse(QRectF(11, 11, 12, 12));
    }

private:
    QColor m_color;
};

TlLabel* columnSectionLabel() {
    auto* label = new TlLabel;
    label->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text2);
    return label;
}

// The create or the update-then-move of a save; the move is not sent when the update failed.
QCoro::Task<> saveColumn(std::shared_ptr<const BoardColumns> columns, std::optional<TaskGroup> column,
                         QString categoryId, QString name, QStringList order, int index, int startIndex) {
    // Without a column this is a create, and the order and both indexes are not used.
    if (!column) {
        co_await columns->add(categoryId, name);
        co_return;
    }
    // Sends an update only for a real change. The column's own category may be absent, and an
    // absent one differs from any id, so a column without a category is updated even if its name
    // stayed the same.
    if (name != (*column)->title || std::optional<QString>(categoryId) != (*column)->categoryId)
        co_await columns->update(categoryId, name, (*column)->id);
    // The order is the one the sheet was opened with, and index is the target place in it. For a,
    // b, c with c taken from 2 to 0, this calls move with that same order, the id of c and 0.
    if (index != startIndex) co_await columns->move(order, (*column)->id, index);
}

QCoro::Task<> removeColumn(std::shared_ptr<const BoardColumns> columns, QString id,
                           std::optional<QString> replacement) {
    // The shared pointer and the strings are parameters by value, so they live in the coroutine's
    // frame until the request has finished, even if the sheet has gone.
    co_await columns->remove(std::move(id), std::move(replacement));
}

}  // namespace

BoardColumnSheet::BoardColumnSheet(Container& container, QList<TaskGroup> columns, QString projectId,
                                   std::optional<TaskGroup> column, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_columns(std::move(columns)),
      m_projectId(std::move(projectId)),
      m_column(std::move(column)) {
    if (m_column) {
        // The column is found by id in the list the sheet was given. This start place is kept
        // beside m_index, so that saving can tell whether the column was moved at all.
        for (int i = 0; i < m_columns.size(); ++i)
            if (m_columns.at(i)->id == (*m_column)->id) m_startIndex = i;
        m_categoryId = (*m_column)->categoryId;
        for (const TaskGroup& other : m_columns)
            if (other->id != (*m_column)->id) m_others.append(other);
        // The first other column is preselected, so the confirm view opens with a usable choice.
        // Without other columns the replacement stays empty.
        if (!m_others.isEmpty()) m_replacementId = m_others.first()->id;
    }
    m_index = m_startIndex;
    // Moving and deleting need an existing column and at least one other. A board's only column
    // can therefore be renamed or recategorised here, but gets no arrows and no Delete button.
    const bool canArrange = m_column && m_columns.size() >= 2;

    m_views = new QStackedWidget;
    // The order of adding matters: refresh() selects the edit view as index 0 and the confirm view
    // as index 1.
    m_views->addWidget(makeEditView(canArrange));
    // The confirm view comes with editing among other columns only.
    if (canArrange) m_views->addWidget(makeConfirmView());

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_views);

    // Has to follow the making of both views, since it writes to their labels and then calls
    // refresh(). The watcher comes after it and brings in the categories.
    bindTexts();
    m_watcher = new StateWatcher(m_container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

// The name, what the column counts as, its place among the others, then Save and Delete.
QWidget* BoardColumnSheet::makeEditView(bool canArrange) {
    auto* edit = new QWidget;
    auto* column1 = new QVBoxLayout(edit);
    column1->setContentsMargins(20, 20, 20, 20);
    column1->setSpacing(0);
    m_heading = new TlLabel;
    m_heading->setStyleRole(&TlTextTheme::titleLarge);
    m_heading->setWrapping(true, 2);
    tlSetAccessibleRole(m_heading, QAccessible::Heading);
    column1->addWidget(m_heading);
    m_count = new TlLabel;
    m_count->setStyleRole(&TlTextTheme::body, &TlColors::text3);
    m_count->setVisible(bool(m_column));
    column1->addWidget(m_count);
    column1->addSpacing(16);
    m_name = new TlTextField(QString());
    m_name->setText(m_column ? (*m_column)->title : QString());
    m_name->setInputHints(Qt::ImhNone);
    m_name->setAutofocus(!m_column);
    // A blank name is reported only after a first attempt to save, so a new sheet does not open
    // with an error. A name of spaces alone counts as blank.
    m_name->setValidator([this](const QString& text) -> std::optional<QString> {
        if (!m_tried || !text.trimmed().isEmpty()) return std::nullopt;
        return tlCatalogue(this).deskScNameRequired();
    });
    // After a failed attempt each edit validates again, so the message disappears as soon as a
    // name is typed.
    connect(m_name, &TlTextField::edited, this, [this] {
        if (m_tried) m_name->validate();
        refresh();
    });
    connect(m_name, &TlTextField::submitted, this, [this] { save(); });
    column1->addWidget(m_name);

    column1->addWidget(makeCategorySection());
    column1->addWidget(makePositionSection(canArrange));

    column1->addSpacing(18);
    m_save = new TlButton(QString(), TlButtonVariant::primary);
    m_save->setExpand(true);
    connect(m_save, &TlButton::clicked, this, [this] { save(); });
    column1->addWidget(m_save);
    // Without other columns m_delete stays null, which is why bindTexts() and refresh() check it.
    // The button only switches to the confirm view; the deletion starts there.
    if (canArrange) {
        column1->addSpacing(10);
        m_delete = new TlButton(QString(), TlButtonVariant::secondary);
        m_delete->setExpand(true);
        m_delete->setForegroundRole(&TlColors::redText);
        connect(m_delete, &TlButton::clicked, this, [this] { setConfirming(true); });
        column1->addWidget(m_delete);
    }
    column1->addStretch(1);
    return edit;
}

QWidget* BoardColumnSheet::makeCategorySection() {
    m_categorySection = new QWidget;
    auto* categories = new QVBoxLayout(m_categorySection);
    categories->setContentsMargins(0, 16, 0, 0);
    categories->setSpacing(0);
    m_countsAs = columnSectionLabel();
    categories->addWidget(m_countsAs);
    categories->addSpacing(8);
    // Starts without options; rebuild() supplies them once the categories are known.
    m_categories = new TlSegmented({}, QVariant());
    connect(m_categories, &TlSegmented::changed, this, [this](const QVariant& value) { chooseCategory(value.toString()); });
    categories->addWidget(m_categories);
    categories->addSpacing(6);
    m_hint = new TlLabel;
    m_hint->setStyleRole(&TlTextTheme::bodySmall);
    m_hint->setWrapping(true);
    categories->addWidget(m_hint);
    // Hidden until refresh() finds categories, so no empty selector appears while they load.
    m_categorySection->hide();
    return m_categorySection;
}

QWidget* BoardColumnSheet::makePositionSection(bool canArrange) {
    m_positionSection = new QWidget;
    auto* position = new QVBoxLayout(m_positionSection);
    position->setContentsMargins(0, 16, 0, 0);
    position->setSpacing(0);
    m_positionTitle = columnSectionLabel();
    position->addWidget(m_positionTitle);
    position->addSpacing(8);
    m_positionRow = new QWidget;
    auto* row = new QHBoxLayout(m_positionRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_left = new TlButton(QString(), TlButtonVariant::secondary);
    m_left->setCompact(true);
    m_left->setLeadingIcon(TlIcons::chevronLeft);
    connect(m_left, &TlButton::clicked, this, [this] { moveLeft(); });
    m_positionText = new TlLabel;
    m_positionText->setFixedStyle(tlTextRoles().heading.withTabular(), &TlColors::text3);
    m_positionText->setAlignment(Qt::AlignCenter);
    // The fixed width keeps the buttons on both sides equal and in place while the numbers between
    // them change.
    m_positionText->setFixedWidth(64);
    m_right = new TlButton(QString(), TlButtonVariant::secondary);
    m_right->setCompact(true);
    m_right->setTrailingIcon(TlIcons::chevronRight);
    connect(m_right, &TlButton::clicked, this, [this] { moveRight(); });
    row->addWidget(m_left, 1);
    row->addWidget(m_positionText);
    row->addWidget(m_right, 1);
    position->addWidget(m_positionRow);
    m_positionSection->setVisible(canArrange);
    return m_positionSection;
}

// What deleting the column does to its tasks, the replacement to move them to, then Delete and Cancel.
QWidget* BoardColumnSheet::makeConfirmView() {
    auto* confirm = new QWidget;
    auto* column2 = new QVBoxLayout(confirm);
    column2->setContentsMargins(20, 20, 20, 20);
    column2->setSpacing(0);
    m_confirmHeading = new TlLabel;
    m_confirmHeading->setStyleRole(&TlTextTheme::titleLarge);
    m_confirmHeading->setWrapping(true, 2);
    tlSetAccessibleRole(m_confirmHeading, QAccessible::Heading);
    column2->addWidget(m_confirmHeading);
    column2->addSpacing(8);
    m_body = new TlLabel;
    m_body->setFixedStyle(tlTextRoles().lead.withHeight(1.5), &TlColors::text2);
    m_body->setWrapping(true);
    column2->addWidget(m_body);
    // An empty column needs no replacement, so the list is left out and m_replacementList stays
    // null. The count comes from the column as given at opening and does not change while the
    // sheet is open, so this choice stays valid.
    if (taskCount() > 0) {
        column2->addSpacing(12);
        m_replacementList = new QWidget;
        auto* list = new QVBoxLayout(m_replacementList);
        list->setContentsMargins(0, 0, 0, 0);
        column2->addWidget(m_replacementList);
        buildReplacements();
    }
    column2->addSpacing(14);
    m_danger = new TlButton(QString(), TlButtonVariant::danger);
    m_danger->setExpand(true);
    connect(m_danger, &TlButton::clicked, this, [this] { remove(); });
    column2->addWidget(m_danger);
    column2->addSpacing(10);
    m_cancel = new TlButton(QString(), TlButtonVariant::secondary);
    m_cancel->setExpand(true);
    connect(m_cancel, &TlButton::clicked, this, [this] { setConfirming(false); });
    column2->addWidget(m_cancel);
    column2->addStretch(1);
    return confirm;
}

void BoardColumnSheet::bindTexts() {
    // The widgets are made with empty texts and get them here, in one place for the first display
    // and for a change of language.
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_heading->setText(m_column ? (*m_column)->title : l10n.newColumn());
        m_count->setText(l10n.taskCount(taskCount()));
        m_name->setLabel(l10n.columnNameLabel());
        m_name->setHint(l10n.columnNameHint());
        m_countsAs->setText(l10n.countsAs());
        m_categories->setAccessibleName(l10n.countsAs());
        m_positionTitle->setText(l10n.columnPosition());
        m_left->setText(l10n.moveLeft());
        m_right->setText(l10n.moveRight());
        m_save->setText(m_column ? l10n.save() : l10n.addColumn());
        if (m_delete) m_delete->setText(l10n.deleteColumn());
        // The confirm view exists only when a column is being edited, so this check also covers
        // the dereferences of m_column below.
        if (m_confirmHeading) {
            const int count = taskCount();
            m_confirmHeading->setText(l10n.deleteColumnTitle((*m_column)->title));
            m_body->setText(count > 0 ? l10n.deleteColumnBody(count) : l10n.deleteEmptyColumnBody());
            m_danger->setText(count > 0 ? l10n.moveTasksAndDelete(count) : l10n.deleteColumn());
            m_cancel->setText(l10n.cancel());
            // The rows contain translated task counts and are therefore made anew; the selection
            // survives because it is kept in m_replacementId and not in the rows.
            if (m_replacementList) buildReplacements();
        }
        refresh();
    });
}

QSize BoardColumnSheet::sizeHint() const {
    // The confirm view asks for 60 more in height, 520 against 460. As the answer depends on
    // m_confirming, setConfirming() has to announce the change.
    return QSize(480, m_confirming ? 520 : 460);
}

int BoardColumnSheet::taskCount() const {
    // A new column has no tasks yet, so the count is 0 without a column.
    return m_column ? int((*m_column)->tasks.size()) : 0;
}

void BoardColumnSheet::rebuild() {
    if (!m_watcher) return;
    // Keeps the project's column actions while the sheet is open.
    (void)m_watcher->watch(boardColumnsProvider(m_projectId));
    const AsyncValue<QList<StatusCategory>> categories = m_watcher->watch(statusCategoriesProvider);
    // Categories that come with an error count as none, even if a value is present; the selector
    // is then hidden and Save disabled.
    const QList<StatusCategory> known =
        categories.hasValue() && !categories.hasError() ? categories.value() : QList<StatusCategory>();
    // This method also runs when the column actions change, so the options are replaced only if
    // the categories really differ.
    if (known != m_known) {
        m_known = known;
        QList<TlSegmented::Option> options;
        for (const StatusCategory& category : known) options.append({category->id, category->name});
        m_categories->setOptions(options);
    }
    refresh();
}

// Returns the chosen category, or the first known one when none is chosen or the chosen id is no
// longer known. With c1 and c2 known and "c9" stored, the answer is c1. m_categoryId is left as it
// is, and refresh() and save() both ask here, so the category shown is the one sent.
std::optional<StatusCategory> BoardColumnSheet::categoryInUse() const {
    for (const StatusCategory& category : m_known)
        if (m_categoryId && category->id == *m_categoryId) return category;
    if (!m_known.isEmpty()) return m_known.first();
    return std::nullopt;
}

// Works from the fields alone and changes none of them, so it can be called after any change and
// as often as needed. Parts that may not have been made are checked for null.
void BoardColumnSheet::refresh() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const std::optional<StatusCategory> inUse = categoryInUse();
    m_categorySection->setVisible(!m_known.isEmpty());
    if (inUse) {
        m_categories->setSelected((*inUse)->id);
        switch (columnCategoryHint((*inUse)->name)) {
        case ColumnCategoryHint::done:
            m_hint->setText(l10n.categoryDoneHint());
            break;
        case ColumnCategoryHint::doing:
            m_hint->setText(l10n.categoryDoingHint());
            break;
        case ColumnCategoryHint::todo:
            m_hint->setText(l10n.categoryTodoHint());
            break;
        }
    }
    // The ends switch the arrows off. In a list of four with m_index 0, the left one is disabled,
    // the right one enabled and the text is built from 1 and 4.
    m_left->setEnabled(m_index > 0);
    m_right->setEnabled(m_index < m_columns.size() - 1);
    m_positionText->setText(l10n.positionOf(m_index + 1, int(m_columns.size())));
    m_save->setLoading(m_busy);
    // A blank name does not disable Save: a press says it is missing (the kit's form rule).
    m_save->setEnabled(inUse.has_value());
    if (m_delete) m_delete->setEnabled(!m_busy);
    if (m_danger) {
        m_danger->setLoading(m_busy);
        // The same rule as in remove(): a column with tasks can go only when there is a column to
        // take them.
        m_danger->setEnabled(taskCount() == 0 || m_replacementId.has_value());
        m_cancel->setEnabled(!m_busy);
    }
    // Each row's object name holds the id of its column, set in buildReplacements(). Without a
    // replacement no row is selected.
    for (TlOptionRow* row : m_replacementRows) row->setSelected(m_replacementId && row->objectName() == *m_replacementId);
    m_views->setCurrentIndex(m_confirming ? 1 : 0);
}

void BoardColumnSheet::buildReplacements() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // The previous list must go before a new one is added, or both would stand in the layout. On
    // the first call nothing is found, and deleting null does nothing.
    delete m_replacementList->findChild<TlSheetList*>(QString(), Qt::FindDirectChildrenOnly);
    // refresh() walks through these pointers, so those of the previous rows must not stay in the
    // list.
    m_replacementRows.clear();
    QList<QWidget*> rows;
    for (const TaskGroup& other : m_others) {
        auto* row = new TlOptionRow(new ColumnDot(colorFromHex(other->color.value_or(QString()))), other->title,
                                    l10n.taskCount(int(other->tasks.size())),
                                    m_replacementId && *m_replacementId == other->id);
        row->setObjectName(other->id);
        const QString id = other->id;
        connect(row, &TlOptionRow::clicked, this, [this, id] { chooseReplacement(id); });
        m_replacementRows.append(row);
        rows.append(row);
    }
    m_replacementList->layout()->addWidget(new TlSheetList(rows, true));
}

// Changes only the intended place; m_columns keeps its order, and the move is sent with Save.
// Going back to the start place therefore sends no move.
void BoardColumnSheet::moveLeft() {
    if (m_index <= 0) return;
    --m_index;
    refresh();
}

void BoardColumnSheet::moveRight() {
    // The last valid index is the size minus one: with three columns m_index stops at 2.
    if (m_index >= m_columns.size() - 1) return;
    ++m_index;
    refresh();
}

void BoardColumnSheet::chooseCategory(const QString& id) {
    m_categoryId = id;
    refresh();
}

void BoardColumnSheet::chooseReplacement(const QString& id) {
    m_replacementId = id;
    refresh();
}

void BoardColumnSheet::setConfirming(bool confirming) {
    // Without a danger button there is no confirm view to show, and during a write the view must
    // stay where the progress is visible.
    if (!m_danger || m_busy) return;
    m_confirming = confirming;
    refresh();
    // sizeHint() has just changed with m_confirming, and the layout asks for it again only when
    // told.
    updateGeometry();
}

// The common path of every write: busy for its whole length, the sheet closed once it landed, the error
// shown on failure (the sheet, while open, handed back).
void BoardColumnSheet::runWrite(QCoro::Task<> write) {
    // The busy callback sets m_busy and refreshes at once, so the buttons show the write, and
    // save() and remove() refuse another one until it is over.
    runDialogWrite<void>(this, std::move(write), {.busy = [this](bool busy) {
                                                      m_busy = busy;
                                                      refresh();
                                                  },
                                                  .closeWith = QVariant()});
}

void BoardColumnSheet::save() {
    const std::optional<StatusCategory> inUse = categoryInUse();
    // The trimmed name is both checked and sent, so "  Ready " is stored as "Ready" and does not
    // count as a change from "Ready".
    const QString name = m_name->text().trimmed();
    // Submitting the name field also leads here, past the button's disabled state, so the
    // conditions are checked again.
    if (m_busy || !inUse) return;
    // Must be set before validate(), because until then the validator accepts a blank name.
    m_tried = true;
    m_name->validate();
    if (!tlFormComplete({{m_name, name.isEmpty()}})) return;
    // The ids go in their original order, not with the move applied; the new place travels
    // separately as m_index.
    QStringList order;
    for (const TaskGroup& column : m_columns) order.append(column->id);
    runWrite(saveColumn(m_container.read(boardColumnsProvider(m_projectId)), m_column, (*inUse)->id, name, order,
                        m_index, m_startIndex));
}

void BoardColumnSheet::remove() {
    if (m_busy || !m_column || (taskCount() > 0 && !m_replacementId)) return;
    // A replacement is preselected even for an empty column, so it is dropped here. With 0 tasks
    // nothing is passed on, with 5 tasks the chosen id is.
    const std::optional<QString> replacement = taskCount() > 0 ? m_replacementId : std::nullopt;
    runWrite(removeColumn(m_container.read(boardColumnsProvider(m_projectId)), (*m_column)->id, replacement));
}

TlOverlayRoute* showBoardColumnSheet(QWidget* context, Container& container, const QList<TaskGroup>& columns,
                                     const QString& projectId, std::optional<TaskGroup> column) {
    return tlOpenSheet(context, new BoardColumnSheet(container, columns, projectId, std::move(column)));
}

}  // namespace tallowen
