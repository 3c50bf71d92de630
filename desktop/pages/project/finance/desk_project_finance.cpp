/*
 * Builds a project's finance tab: a toolbar, an overview card with eight figures, a table of tasks
 * by group, and the rate card as a second sub-tab. Handlers mostly change a member, such as the
 * grouping, the filter, the edited task or the open panel, and then run the watcher, whose
 * rebuild() reads the providers and brings toolbar, figures, table and side panels in line with
 * it. Sub-tasks are loaded on demand into the tab itself, so a generation counter drops answers to
 * an older state. Once a budget or fixed cost is saved, reload() reads the figures again.
 */
#include "desktop/pages/project/finance/desk_project_finance.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/realtime/socket_event.h"
#include "core/state/state_watcher.h"
#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/field_numbers.h"
#include "core/utils/money_texts.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_discard.h"
#include "core/widgets/tl_glyph.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_number_filter.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_run_write.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_tab_bar.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_swatch.h"
#include "desktop/widgets/desk_page_frame.h"
#include "desktop/pages/project/finance/desk_project_rate_card.h"
#include "desktop/utils/desk_export.h"
#include "desktop/utils/desk_refresh_on.h"
#include "features/finance/application/project_finance_figures.h"
#include "features/finance/data/finance_api.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kFinancePayments{0xef63};
constexpr TlIcon kFinanceMoney{0xe227};

// The filter last chosen on a project's finance tab, kept in the preferences by the project's id, so the tab
// opens on it again; billable tasks until one is chosen.
QString filterKey(const QString& projectId) {
    return QStringLiteral("project_finance_filter:") + projectId;
}

// The stored text counts only when it equals the wire form of one of the filters in the loop.
// Without preferences, without a stored text or with an unknown one the result is billable, so the
// tab cannot start on a filter its chip has no entry for.
FinanceBillable keptFilter(Container& container, const QString& projectId) {
    const std::shared_ptr<Preferences> preferences = container.read(sharedPreferencesProvider);
    const std::optional<QString> kept = preferences ? preferences->getString(filterKey(projectId)) : std::nullopt;
    for (const FinanceBillable filter : {FinanceBillable::billable, FinanceBillable::nonBillable, FinanceBillable::all})
        if (kept && *kept == financeBillableWire(filter)) return filter;
    return FinanceBillable::billable;
}

// The label comes back without a parent, so the caller has to put it into a layout or hand it to a
// widget that does. The colour is passed on as a role and not looked up here.
TlLabel* financeLabel(const QString& text, const TlTextStyle& style, TlColorRole role) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style, role);
    return label;
}

// A flat text button of a table cell: the text at the end of the cell, ink on hover and the focus mark,
// Space and Return press it.
class CellButton : public TlButtonBase {
public:
    // The horizontal policy is Expanding so that the button fills its cell and a click beside a
    // short text still lands on it.
    CellButton(const QString& text, bool right, bool medium) : TlButtonBase(1), m_right(right), m_medium(medium) {
        setText(text);
        setFocusPolicy(Qt::StrongFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(30);
    }
    void setColor(TlColorRole role) {
        m_role = role;
        update();
    }
    // As wide as its text: a numeric column sets its cells to their hint's width.
    QSize sizeHint() const override {
        // The text width is rounded up, then 12 is added for the 6 pixels paintEvent() leaves free
        // on each side: a text of 57.3 pixels asks for 58 + 12 = 70. Cutting the fraction off
        // instead would give the text less room than it measures.
        return QSize(int(std::ceil(tlTextWidth(textStyle(), text()))) + 12, 30);
    }
    // The least width is just the two side margins, so a layout may squeeze the button below its
    // text and a long task name does not force the column wider.
    QSize minimumSizeHint() const override { return QSize(12, 30); }

protected:
    // sizeHint() and paintEvent() both take their style from here, so the width measured is that
    // of the text drawn. The colour is looked up in the current theme at each call, which is why
    // the role is stored and not a colour.
    TlTextStyle textStyle() const {
        return (m_medium ? tlTextRoles().bodyEmphasis : tlTextRoles().body).withColor(TlTheme::of(this).colors().*m_role).withTabular();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        tlPaintInk(p, this, tlRoundedPath(QRectF(rect()), 6), inkState());
        const TlTextStyle style = textStyle();
        tlDrawTextLine(p, QRectF(rect()).adjusted(6, 0, -6, 0), style, text(),
                       m_right ? Qt::AlignRight : Qt::AlignLeft);
    }

private:
    bool m_right;
    bool m_medium;
    TlColorRole m_role = &TlColors::text;
};

// A section header of the cost table: a tap or Return folds or unfolds the group.
class SectionHeader : public TlButtonBase {
public:
    SectionHeader() : TlButtonBase(1) {
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(40);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 0, 12, 0);
        row->setSpacing(8);
        chevron = new TlLabel;
        chevron->setFixedWidth(16);
        row->addWidget(chevron);
        dot = new TlSwatch(QColor(), 10, 5);
        row->addWidget(dot);
        name = financeLabel(QString(), tlTextRoles().heading, &TlColors::text);
        row->addWidget(name);
        count = financeLabel(QString(), tlTextRoles().captionEmphasis, &TlColors::text3);
        row->addWidget(count);
        row->addStretch(1);
        sums = financeLabel(QString(), tlTextRoles().captionEmphasis.withTabular(), &TlColors::text3);
        row->addWidget(sums);
        variance = financeLabel(QString(), tlTextRoles().captionStrong.withTabular(), &TlColors::text);
        row->addWidget(variance);
        // The labels and the dot cover much of the button. Letting the mouse pass through them
        // sends hover and clicks to the header itself, so the whole strip folds the group.
        for (QWidget* child : {static_cast<QWidget*>(chevron), static_cast<QWidget*>(dot), static_cast<QWidget*>(name), static_cast<QWidget*>(count),
                               static_cast<QWidget*>(sums), static_cast<QWidget*>(variance)})
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setDot(const QColor& color) {
        dot->setColor(color);
    }

    TlLabel* chevron;
    TlSwatch* dot;
    TlLabel* name;
    TlLabel* count;
    TlLabel* sums;
    TlLabel* variance;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        tlPaintInk(p, this, tlRoundedPath(QRectF(rect()), 6), inkState());
    }
};

// One figure of the overview: a caption (and an optional edit button) over the value.
struct Figure {
    QWidget* box;
    TlLabel* caption;
    TlLabel* value;
};

constexpr int kFigureWidth = 150;

// Both labels ignore the width of their own text, so a long caption or value cannot push the box
// wider. The width is the fixed one set here, which FigureFlow::setItemWidth() later changes for
// all boxes together. An optional trailing widget shares the caption's line, which leaves the
// caption less room.
Figure makeFigure(QWidget* trailing = nullptr) {
    auto* box = new QWidget;
    box->setFixedWidth(kFigureWidth);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->setSpacing(4);
    auto* caption = financeLabel(QString(), tlTextRoles().captionEmphasis, &TlColors::text3);
    caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    top->addWidget(caption, 1);
    if (trailing) top->addWidget(trailing);
    column->addLayout(top);
    auto* value = financeLabel(QString(), tlTextRoles().figureSmall, &TlColors::text);
    value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(value);
    return {box, caption, value};
}

// Figures of one width in rows that wrap to the width given.
class FigureFlow : public QWidget {
public:
    explicit FigureFlow(QList<QWidget*> items) : m_items(std::move(items)) {
        m_grid = new QGridLayout(this);
        m_grid->setContentsMargins(0, 0, 0, 0);
        m_grid->setHorizontalSpacing(16);
        m_grid->setVerticalSpacing(14);
        // Four columns are only a first guess, as the real width is not known yet; resizeEvent()
        // places the items again when the width allows another number.
        place(4);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return heightFor(columnsFor(width)); }
    // Every figure as wide as the widest caption needs (a longer language), never narrower than the least.
    void setItemWidth(int itemWidth) {
        itemWidth = qMax(kFigureWidth, itemWidth);
        // The overview calls this on every rebuild, so an unchanged width returns before the grid
        // is laid out anew.
        if (itemWidth == m_itemWidth) return;
        m_itemWidth = itemWidth;
        for (QWidget* item : m_items) item->setFixedWidth(itemWidth);
        place(columnsFor(width()));
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (columnsFor(width()) != m_columns) place(columnsFor(width()));
    }

private:
    // A row of n items needs n widths and n - 1 gaps of 16; adding one gap to the width turns that
    // into a plain division. With a width of 800 and items of 150 it is 816 / 166, so 4 columns,
    // as five would need 814. The lower bound of 1 also keeps heightFor() and place() from
    // dividing by zero.
    int columnsFor(int width) const { return qMax(1, (width + 16) / (m_itemWidth + 16)); }
    // The number of rows is rounded up: 8 items in 3 columns give (8 + 2) / 3 = 3 rows, hence 3 *
    // 52 + 2 * 14 = 184 pixels. The 14 is the grid's vertical spacing and has to change together
    // with it.
    int heightFor(int columns) const {
        const int rows = (int(m_items.size()) + columns - 1) / columns;
        return rows * 52 + (rows - 1) * 14;
    }
    // Item i goes to row i / columns and column i % columns, so with 3 columns item 7 lands in row
    // 2, column 1. The minimum height is set along with it, because another number of columns
    // changes the number of rows and the surrounding layout must make room for them.
    void place(int columns) {
        m_columns = columns;
        setMinimumHeight(heightFor(columns));
        for (QWidget* item : m_items) m_grid->removeWidget(item);
        for (int i = 0; i < m_items.size(); ++i) m_grid->addWidget(m_items[i], i / columns, i % columns, Qt::AlignLeft);
        m_grid->setColumnStretch(columns, 1);
        updateGeometry();
    }
    QList<QWidget*> m_items;
    QGridLayout* m_grid;
    int m_columns = 0;
    int m_itemWidth = kFigureWidth;
};

// A role of the palette, not a colour copied from it, so that a change of theme recolours the text.
TlColorRole varianceRole(double value) {
    if (value > 0) return &TlColors::greenText;
    if (value < 0) return &TlColors::redText;
    return &TlColors::text2;
}

// The budget dialog: the amount the project may cost. Its save goes through whatever becomes of the dialog;
// once it landed the project's figures are read again and `saved` runs.
class BudgetDialog : public QWidget {
public:
    BudgetDialog(Container& container, QString projectId, double budget, const QString& currency,
                 std::function<void()> saved)
        : m_container(container),
          m_projectId(std::move(projectId)),
          m_saved(std::move(saved)),
          m_budget(budget),
          m_decimals(fieldDecimals(NumberKind::amount, currency)) {
        const AppLocalizations& l10n = tlCatalogue(this);
        const QLocale locale(l10n.localeName());
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        auto* body = financeLabel(l10n.deskPfBudgetBody(), tlTextRoles().body.withHeight(1.4), &TlColors::text2);
        body->setWrapping(true);
        column->addWidget(body);
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        line->addWidget(financeLabel(currency.toUpper() + QStringLiteral("  "), tlTextRoles().heading, &TlColors::text3));
        m_field = new TlTextField(QString());
        // The field opens on the stored budget, written with the currency's number of decimals.
        // submit() compares with the same m_decimals, so a value left untouched is recognised as
        // unchanged even when the stored number is finer than the text shows.
        m_field->setText(fieldNumberText(budget, m_decimals, locale, m_decimals));
        m_field->lineEdit()->setAccessibleName(l10n.deskPfEditBudget());
        tlNumberFilter(m_field->lineEdit(), locale, m_decimals);
        m_field->setAutofocus(true);
        // The validator runs long after this constructor, so it holds its own copies of the
        // locale's name and the message. It decides through the same function submit() uses to
        // read the amount, so the two cannot disagree about what is valid.
        m_field->setValidator([tag = l10n.localeName(), message = l10n.deskPfBudgetInvalid()](const QString& text)
                                  -> std::optional<QString> {
            if (financeTypedAmount(text, tag)) return std::nullopt;
            return message;
        });
        QObject::connect(m_field, &TlTextField::submitted, this, [this] { submit(); });
        line->addWidget(m_field, 1);
        column->addLayout(line);
        m_cancel = new TlButton(l10n.cancel(), TlButtonVariant::secondary);
        m_cancel->setCompact(true);
        QObject::connect(m_cancel, &TlButton::clicked, this, [this] { TlOverlayRoute::of(this)->close(QVariant()); });
        m_save = new TlButton(l10n.save(), TlButtonVariant::primary);
        m_save->setCompact(true);
        QObject::connect(m_save, &TlButton::clicked, this, [this] { submit(); });
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new TlDialog(l10n.deskPfEditBudget(), {.content = content, .actions = {m_cancel, m_save}, .width = 420}));
    }

    TlTextField* field() const { return m_field; }

    void submit() {
        // Return in the field and the Save button both end here. While a save is running m_saving
        // turns a further call away, so one budget is not sent twice.
        if (m_saving || !m_field->validate()) return;
        const std::optional<double> value = financeTypedAmount(m_field->text(), tlCatalogue(this).localeName());
        if (!value) return;
        // The budget as the field showed it is the stored one: nothing to send.
        if (sameFieldNumber(value, m_budget, m_decimals)) {
            TlOverlayRoute::of(this)->close(QVariant());
            return;
        }
        // The landed callback gets copies of the container's address, the project id and the saved
        // callback, and not the dialog, which may be gone by the time the answer arrives. As only
        // its address is kept, the container has to outlive the request.
        Container* store = &m_container;
        const QString projectId = m_projectId;
        runDialogWrite<void>(this, m_container.read(financeApiProvider)->setProjectBudget(projectId, *value),
                             {.busy =
                                  [this](bool busy) {
                                      m_saving = busy;
                                      m_save->setLoading(busy);
                                      m_cancel->setEnabled(!busy);
                                      m_field->setEnabled(!busy);
                                  },
                              .landed =
                                  [store, projectId, saved = m_saved] {
                                      // The budget is part of the access value, and the page's
                                      // reload() invalidates only the task figures. Without this
                                      // line the overview would go on showing the old budget after
                                      // a save.
                                      store->invalidate(*projectFinanceAccessProvider(projectId));
                                      if (saved) saved();
                                  },
                              .notice = [](const AppLocalizations& l10n) { return l10n.deskPfBudgetSaved(); }});
    }

private:
    Container& m_container;
    QString m_projectId;
    std::function<void()> m_saved;
    // The budget the dialog was opened with, which submit() compares the typed amount against; it
    // is not updated while the dialog is open.
    double m_budget;
    int m_decimals;
    bool m_saving = false;
    TlTextField* m_field;
    TlButton* m_cancel = nullptr;
    TlButton* m_save = nullptr;
};

// The property naming the task a fixed-cost editor was opened on.
constexpr const char* kEditedTask = "editedTask";

// Whether `widget` is the fixed-cost editor of `taskId` (a table cell, possibly one the table let go).
bool isFixedEditor(const QObject* widget, const QString& taskId) {
    // The cast comes first, so a null pointer or another kind of widget ends the test before its
    // property is read. The task id tells the editors of different rows apart.
    return qobject_cast<const QLineEdit*>(widget) && widget->property(kEditedTask).toString() == taskId &&
           !tlIsDiscarded(static_cast<const QWidget*>(widget));
}

}  // namespace

// Text that does not parse and negative numbers give no value, while zero is a valid amount.
// Callers therefore have to test the optional and not the number in it: a typed 0 must still be
// saved.
std::optional<double> financeTypedAmount(const QString& text, const QString& localeTag) {
    const std::optional<double> value = parseLocaleNumber(text, QLocale(localeTag));
    if (!value || *value < 0) return std::nullopt;
    return value;
}

DeskProjectFinance::DeskProjectFinance(Container& container, QString projectId,
                                       std::function<void(const QString&)> onOpenTask, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)), m_openTask(std::move(onOpenTask)) {
    // The kept filter has to be in place before the first rebuild at the end of the constructor,
    // because key() contains it. Otherwise the tab would first ask for the figures of another
    // filter.
    m_billable = keptFilter(m_container, m_projectId);
    auto* column = new QVBoxLayout(this);
    // The toolbar stands as far below the project's tabs as the first row of the reports tab does.
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(12);
    buildToolbar();
    // buildToolbar() stores the tab bar but not the row around it, so the row is reached as the
    // parent of m_tabs.
    column->addWidget(m_tabs->parentWidget());

    m_pages = new QStackedWidget;
    m_financeStack = new QStackedWidget;
    m_loading = new QWidget;
    auto* loading = new QVBoxLayout(m_loading);
    loading->setContentsMargins(0, 0, 0, 0);
    loading->addWidget(new TlSkeletonList(8));
    loading->addStretch(1);
    auto* errorPage = new QWidget;
    auto* errorColumn = new QVBoxLayout(errorPage);
    errorColumn->setContentsMargins(0, 0, 0, 0);
    m_errorState = new TlStatePart;
    errorColumn->addWidget(m_errorState);
    m_content = new QWidget;
    auto* content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(12);
    const AppLocalizations& l10n = tlCatalogue(this);
    m_limited = deskNoteBar(l10n.deskPfLimited());
    m_limited->hide();
    content->addWidget(m_limited);

    // The overview card.
    m_budgetEdit = new TlIconButton(TlIcons::edit, l10n.deskPfEditBudget(), 22);
    m_budgetEdit->setIconSize(14);
    connect(m_budgetEdit, &QAbstractButton::clicked, this, [this] { editBudget(); });
    QList<QWidget*> boxes;
    // The order of these boxes is the order of the list in updateOverview(), which fills them by
    // index. The first one is the budget and is the only one to carry the edit button.
    for (int i = 0; i < 8; ++i) {
        const Figure figure = makeFigure(i == 0 ? m_budgetEdit : nullptr);
        m_figures.append(figure.box);
        m_figureValues.append(figure.value);
        // m_figures keeps just the boxes, so each box carries its caption label as a property,
        // from which updateOverview() fetches it to renew the text.
        figure.box->setProperty("caption", QVariant::fromValue<QObject*>(figure.caption));
        boxes.append(figure.box);
    }
    m_noBudget = financeLabel(l10n.deskPfNoBudget(), tlTextRoles().captionEmphasis, &TlColors::text3);
    m_figureFlow = new FigureFlow(boxes);
    // Which tasks the figures count, over them: the filter changes every figure but the manual budget.
    auto* overview = new QWidget;
    auto* overviewColumn = new QVBoxLayout(overview);
    overviewColumn->setContentsMargins(0, 0, 0, 0);
    overviewColumn->setSpacing(12);
    m_counted = financeLabel(QString(), tlTextRoles().caption, &TlColors::text3);
    m_counted->setWrapping(true);
    overviewColumn->addWidget(m_counted);
    overviewColumn->addWidget(m_figureFlow);
    auto* card = new DeskFinCard(l10n.deskPfOverview(), overview, m_noBudget);
    content->addWidget(card);

    m_tableStack = new QStackedWidget;
    m_table = new TlDataTable<FinanceTableEntry>;
    m_table->setRowHeight(44);
    // Rows are keyed by task id, and startEditing() and fixedEditor() find a row or its cell again
    // by that key. It must stay the task id for editing to work.
    m_table->setRowKey([](const FinanceTableEntry& entry) { return entry.task.id; });
    m_table->setAccessibleName(l10n.deskPfFinance());
    m_tableStack->addWidget(m_table);
    m_tableStack->addWidget(new TlEmptyState(l10n.deskFeNoTasks(), {.icon = kFinancePayments, .compact = true}));
    content->addWidget(m_tableStack, 1);

    // The order of adding fixes the page numbers rebuild() switches by: 0 loading, 1 error and 2
    // content here, and in m_pages 0 for the finance tab and 1 for the rate card.
    m_financeStack->addWidget(m_loading);
    m_financeStack->addWidget(errorPage);
    m_financeStack->addWidget(m_content);
    m_pages->addWidget(m_financeStack);
    m_rateHolder = new QWidget;
    m_rateLayout = new QVBoxLayout(m_rateHolder);
    m_rateLayout->setContentsMargins(0, 0, 0, 0);
    m_rateState = new TlStatePart;
    m_rateState->setLoadingRows(5);
    m_rateLayout->addWidget(m_rateState);
    m_pages->addWidget(m_rateHolder);
    column->addWidget(m_pages, 1);

    // Each of the listed events runs reload(). That also folds the tasks that are unfolded, since
    // their loaded sub-tasks may be affected by the same change.
    deskRefreshOn(this, container,
                  {SocketEvent::taskTimeEstimationChange, SocketEvent::taskTimerStop, SocketEvent::taskProgressUpdated,
                   SocketEvent::taskBillableChange, SocketEvent::taskNameChange, SocketEvent::taskStatusChange,
                   SocketEvent::taskPriorityChange, SocketEvent::taskPhaseChange, SocketEvent::taskAssigneesChange,
                   SocketEvent::projectUpdatesAvailable},
                  [this] { reload(); });
    // The watcher comes last, because its first run calls rebuild(), which uses the toolbar, the
    // stacks, the figures and the table made above.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

// The panels' callbacks refer to members of this tab. Left to QWidget's own destructor, the panels
// would be deleted only after those members were destroyed.
DeskProjectFinance::~DeskProjectFinance() {
    // Panels are children of the tab; close them without handing the focus back into a tab going away.
    delete m_settingsPanel;
    delete m_breakdownPanel;
}

void DeskProjectFinance::buildToolbar() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_tabs = new TlTabBar({{int(Tab::finance), l10n.deskPfFinance()}, {int(Tab::rateCard), l10n.deskPfRateCard()}},
                          int(Tab::finance));
    m_tabs->setCompact(true);
    connect(m_tabs, &TlTabBar::changed, this, [this](const QVariant& value) { setTab(Tab(value.toInt())); });
    row->addWidget(m_tabs);
    // Both chips start without a label and without choices; rebuild() fills them on each run, so
    // that the label and the mark on the chosen entry follow m_group and m_billable.
    m_groupChip = new DeskMenuChip(QString(), TlIcon(), false, {});
    row->addWidget(m_groupChip);
    m_billableChip = new DeskMenuChip(QString(), TlIcon(), false, {});
    row->addWidget(m_billableChip);
    row->addStretch(1);
    m_settingsButton = new TlIconButton(TlIcons::settings, l10n.deskPfSettings(), 36);
    connect(m_settingsButton, &QAbstractButton::clicked, this, [this] { openSettings(); });
    row->addWidget(m_settingsButton);
    m_exportButton = new TlButton(l10n.deskFoExport(), TlButtonVariant::primary);
    m_exportButton->setCompact(true);
    m_exportButton->setLeadingIcon(TlIcons::download);
    connect(m_exportButton, &TlButton::clicked, this, [this] { exportSheet(); });
    row->addWidget(m_exportButton);
}

// Project, grouping and filter together name one read of the figures. Changing m_group or
// m_billable is therefore enough to make the next rebuild() watch another read.
ProjectFinanceKey DeskProjectFinance::key() const {
    return {m_projectId, m_group, m_billable};
}

// As long as the access is not known, the answer is no. Handlers ask here at the moment of the
// click, so they do not depend on the buttons having been hidden in time; rebuild() watches the
// same provider for what is shown.
bool DeskProjectFinance::canEdit() const {
    const AsyncValue<ProjectFinanceAccess> access = m_container.read(projectFinanceAccessProvider(m_projectId));
    const ProjectFinanceAccess* value = access.valueOrNull();
    return value && value->canEdit;
}

void DeskProjectFinance::setTab(Tab tab) {
    if (m_tab == tab) return;
    m_tab = tab;
    m_tabs->setCurrent(int(tab));
    m_watcher->rebuild();
}

// Unfolded rows and their loaded sub-tasks are dropped, so the table starts folded under the new
// grouping. Folded groups in m_collapsed are kept by id and are not touched.
void DeskProjectFinance::setGroup(FinanceGroup group) {
    if (m_group == group) return;
    m_group = group;
    m_expanded.clear();
    m_subTasks.clear();
    // A sub-task request still on its way remembers the former number and discards its rows when
    // it returns. Without this step a late answer would unfold a row the user no longer has open.
    ++m_generation;
    m_watcher->rebuild();
}

void DeskProjectFinance::setBillable(FinanceBillable billable) {
    if (m_billable == billable) return;
    m_billable = billable;
    // The write is started and not waited for, so the table changes at once whether or not the
    // choice gets stored. Without preferences the filter still works but is not remembered.
    if (const std::shared_ptr<Preferences> preferences = m_container.read(sharedPreferencesProvider))
        launch("finance", preferences->setString(filterKey(m_projectId), financeBillableWire(billable)), filterKey(m_projectId));
    // Sub-tasks are requested with the filter as a parameter, so the rows loaded so far do not
    // belong to the new one and have to be asked for again.
    m_expanded.clear();
    m_subTasks.clear();
    ++m_generation;
    m_watcher->rebuild();
}

// Reads the figures of the current key again. The loaded sub-tasks live in this object, where
// invalidating the provider does not reach them, so they are cleared by hand and the unfolded rows
// fold.
void DeskProjectFinance::reload() {
    m_expanded.clear();
    m_subTasks.clear();
    ++m_generation;
    ++m_reloads;
    m_container.invalidate(*projectFinanceProvider(key()));
    m_watcher->rebuild();
}

void DeskProjectFinance::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // The figures are watched on the rate card sub-tab too, because the card takes its currency,
    // man-day mode and hours per day from them.
    const AsyncValue<ProjectFinanceData> value = m_watcher->watch(projectFinanceProvider(key()));
    const AsyncValue<ProjectFinanceAccess> access = m_watcher->watch(projectFinanceAccessProvider(m_projectId));
    const ProjectFinanceAccess* accessValue = access.valueOrNull();
    const bool edit = accessValue && accessValue->canEdit;
    const double budget = accessValue ? accessValue->budget : 0;
    const bool onFinance = m_tab == Tab::finance;

    // The tool row.
    const QList<std::pair<FinanceGroup, QString>> groups{
        {FinanceGroup::status, l10n.status()}, {FinanceGroup::priority, l10n.priority()}, {FinanceGroup::phases, l10n.phase()}};
    QList<DeskChoice> groupChoices;
    QString groupName;
    for (const auto& [group, label] : groups) {
        if (group == m_group) groupName = label;
        groupChoices.append({.label = label, .selected = group == m_group, .onTap = [this, g = group] { setGroup(g); }});
    }
    m_groupChip->setLabel(l10n.deskPfGroupBy() + QStringLiteral(": ") + groupName);
    m_groupChip->setChildren(groupChoices);
    const QList<std::pair<FinanceBillable, QString>> filters{{FinanceBillable::billable, l10n.deskPfBillableOnly()},
                                                             {FinanceBillable::nonBillable, l10n.deskPfNonBillableOnly()},
                                                             {FinanceBillable::all, l10n.deskRmdAllTasks()}};
    QList<DeskChoice> filterChoices;
    for (const auto& [filter, label] : filters) {
        if (filter == m_billable) m_billableChip->setLabel(label);
        filterChoices.append({.label = label, .selected = filter == m_billable, .onTap = [this, f = filter] { setBillable(f); }});
    }
    m_billableChip->setChildren(filterChoices);
    m_groupChip->setVisible(onFinance);
    m_billableChip->setVisible(onFinance);
    // Settings need both the finance sub-tab and the right to edit, while the export is offered to
    // everyone who sees the finance sub-tab.
    m_settingsButton->setVisible(onFinance && edit);
    m_exportButton->setVisible(onFinance);
    m_pages->setCurrentIndex(onFinance ? 0 : 1);

    const ProjectFinanceData* data = value.valueOrNull();
    // A value is shown ahead of an error, so the two branches below run only when there is none.
    // They also reset m_data, without which editBudget() and openSettings() do nothing and
    // findRow() finds only loaded sub-tasks.
    if (data) {
        m_data = *data;
        m_financeStack->setCurrentIndex(2);
        // The note appears only once the access is known and lacks the right to edit. Testing
        // `edit` alone would also show it while the access is still loading.
        m_limited->setVisible(accessValue && !accessValue->canEdit);
        updateOverview(*data, budget, edit);
        updateTable(*data, edit);
    } else if (value.hasError()) {
        m_data.reset();
        // The same failure again keeps its view, and a focused Try again the focus.
        m_errorState->showError(value.error(), [this] { m_container.invalidate(*projectFinanceProvider(key())); });
        m_financeStack->setCurrentIndex(1);
    } else {
        m_data.reset();
        m_financeStack->setCurrentIndex(0);
    }

    // The rate card sub-tab stands on the task read: its currency and costing.
    if (!onFinance) {
        // The card is made the first time the sub-tab is shown with data and is kept from then on,
        // later runs only passing new values to it. If the figures fail or load again afterwards,
        // the existing card stays; the loading and error view is only for the time before there is
        // one.
        if (data) {
            if (m_rateCard) {
                m_rateCard->setProject(data->currency, data->manDays, edit, data->hoursPerDay);
            } else {
                m_rateState->clear();
                m_rateCard = new DeskProjectRateCard(m_container, m_projectId, data->currency, data->manDays, edit,
                                                     data->hoursPerDay, [this] { reload(); });
                m_rateLayout->addWidget(m_rateCard);
            }
        } else if (!m_rateCard) {
            m_rateState->follow(value, [this] { m_container.invalidate(*projectFinanceProvider(key())); });
        }
    }
    // `data` points into the value held by this call, so updatePanels() may read it but must not
    // keep it. Null tells it to close the panels.
    updatePanels(data);
}

void DeskProjectFinance::updateOverview(const ProjectFinanceData& data, double budget, bool edit) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    const FinanceBudgetOverview o = financeBudgetOverview(financeTotals(data), budget);
    const QString code = data.currency;
    struct Shown {
        QString caption;
        QString value;
        TlColorRole tone;
        QString tip;
    };
    // Use above 100 percent is red, above 80 up to 100 amber, and the rest green. Both limits
    // belong to the lower step: exactly 80 is still green and exactly 100 still amber.
    const double used = o.usedPercent;
    // One entry for each box, in the order the constructor made them. The estimated seconds become
    // a double before the division, so 5400 seconds show as 1.5 hours and not as 1.
    const QList<Shown> shown{
        {l10n.deskFoColBudget(), financeMoneyText(code, o.budget, locale), o.budget > 0 ? &TlColors::text : &TlColors::text3, l10n.deskPfTipBudget()},
        {l10n.deskFoKpiActual(), financeMoneyText(code, o.totalActual, locale), &TlColors::greenText, l10n.deskPfTipActual()},
        {l10n.deskFoColVariance(), financeSignedMoneyText(code, o.variance, locale), varianceRole(o.variance),
         l10n.deskPfTipVariance()},
        {l10n.deskFoKpiUtilization(), financeOneDecimal(used, locale) + u'%',
         used > 100 ? &TlColors::redText : used > 80 ? &TlColors::amberText : &TlColors::greenText, l10n.deskPfTipUtil()},
        {l10n.deskFoKpiHours(), financeOneDecimal(double(financeTotals(data).estimatedSeconds) / 3600, locale) + u'h',
         &TlColors::violetText, l10n.deskPfTipHours()},
        {l10n.deskFpFixed(), financeMoneyText(code, o.fixed, locale), &TlColors::amberText, l10n.deskPfTipFixed()},
        {l10n.deskPfStatTime(), financeMoneyText(code, o.actual, locale), &TlColors::text, l10n.deskPfTipTime()},
        {l10n.deskPfStatRemaining(), financeSignedMoneyText(code, o.variance, locale), varianceRole(o.variance),
         l10n.deskPfTipRemaining()},
    };
    double widest = 0;
    for (int i = 0; i < 8; ++i) {
        auto* caption = static_cast<TlLabel*>(m_figures[i]->property("caption").value<QObject*>());
        caption->setText(shown[i].caption);
        // The budget's caption shares its line with the edit button.
        const double trailing = i == 0 ? m_budgetEdit->sizeHint().width() + 4 : 0;
        // The boxes share one width, so the widest caption or value of all eight decides it. The
        // edit button's room is counted even when the button is hidden, so the width does not
        // depend on the right to edit.
        widest = std::max({widest, tlTextWidth(tlTextRoles().captionEmphasis, shown[i].caption) + trailing,
                           double(tlTextWidth(tlTextRoles().figureSmall, shown[i].value))});
        m_figureValues[i]->setText(shown[i].value);
        m_figureValues[i]->setFixedStyle(tlTextRoles().figureSmall, shown[i].tone);
        m_figures[i]->setToolTip(shown[i].tip);
        m_figures[i]->setAccessibleName(shown[i].caption + u' ' + shown[i].value);
    }
    // The width is rounded up and gets one pixel to spare: 163.2 becomes 165. setItemWidth()
    // raises anything below the standard width to that.
    static_cast<FigureFlow*>(m_figureFlow)->setItemWidth(int(std::ceil(widest)) + 1);
    m_counted->setText(m_billable == FinanceBillable::billable      ? l10n.deskPfCountsBillable()
                       : m_billable == FinanceBillable::nonBillable ? l10n.deskPfCountsNonBillable()
                                                                    : l10n.deskPfCountsAll());
    m_budgetEdit->setVisible(edit);
    // A budget of 0 counts as none. The negated test, unlike a comparison with 0 alone, also
    // covers a negative number.
    m_noBudget->setVisible(!(budget > 0));
}

// Flattens the tree into table lines, each task directly followed by its unfolded sub-tasks one
// level deeper. With A unfolded over B the lines are A at level 0 and B at level 1. Folding A
// hides everything under it, but B stays in m_expanded, so its own sub-tasks are back as soon as A
// is unfolded again.
QList<FinanceTableEntry> DeskProjectFinance::linesOf(const QList<FinanceTaskRow>& rows, int level) const {
    QList<FinanceTableEntry> lines;
    for (const FinanceTaskRow& row : rows) {
        lines.append({level, row});
        if (m_expanded.contains(row.id)) lines += linesOf(m_subTasks.value(row.id), level + 1);
    }
    return lines;
}

// Looks through the groups first and then through the loaded sub-tasks, including those under a
// folded row. The row is returned as a copy, so it stays valid when a rebuild replaces m_data.
std::optional<FinanceTaskRow> DeskProjectFinance::findRow(const QString& taskId) const {
    if (m_data)
        for (const FinanceTaskGroup& group : m_data->groups)
            for (const FinanceTaskRow& row : group.tasks)
                if (row.id == taskId) return row;
    for (const QList<FinanceTaskRow>& rows : m_subTasks)
        for (const FinanceTaskRow& row : rows)
            if (row.id == taskId) return row;
    return std::nullopt;
}

QWidget* DeskProjectFinance::sectionHeader(const FinanceTaskGroup& group) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    const QString currency = m_data ? m_data->currency : QString();
    const TlColors& c = TlTheme::of(this).colors();
    // Headers are kept by group id and reused, so a rebuild changes the texts of the same widget
    // instead of replacing one that may hold the focus. The stored pointer turns null when the
    // widget is deleted elsewhere, in which case a new header is made.
    auto* header = static_cast<SectionHeader*>(m_sectionHeaders.value(group.id).data());
    if (!header) {
        header = new SectionHeader;
        // The handler keeps the id and not the group, which is a reference into data the next read
        // replaces.
        const QString id = group.id;
        connect(header, &QAbstractButton::clicked, this, [this, id] { toggleSection(id); });
        m_sectionHeaders.insert(group.id, header);
    }
    const bool collapsed = m_collapsed.contains(group.id);
    // The sums cover the tasks directly in the group; sub-tasks loaded into m_subTasks are not
    // added to them. The header's variance is budget minus actual: 1000 against 1200 gives -200
    // and is shown in red.
    const FinanceTotals sums = financeTotals(group.tasks, m_data ? m_data->hoursPerDay : 8);
    const double variance = sums.totalBudget - sums.totalActual;
    header->chevron->setText(collapsed ? QStringLiteral("›") : QStringLiteral("⌄"));
    header->setDot(colorFromHex(group.color.value_or(QString()), c.primary));
    header->name->setText(group.name);
    header->count->setText(QString::number(group.tasks.size()));
    header->sums->setText(l10n.deskPfColBudgeted() + QStringLiteral(": ") + financeAmountText(sums.totalBudget, currency, locale) +
                          QStringLiteral("   ") + l10n.deskFoKpiActual() + QStringLiteral(": ") +
                          financeAmountText(sums.totalActual, currency, locale) + QStringLiteral("   "));
    header->variance->setText(l10n.deskFoColVariance() + QStringLiteral(": ") + financeAmountText(variance, currency, locale));
    header->variance->setFixedStyle(tlTextRoles().captionStrong.withTabular(),
                                    variance >= 0 ? &TlColors::greenText : &TlColors::redText);
    // paintEvent() does not draw the button's own text, as the labels show everything. It is set
    // to give the button a name for assistive technology.
    header->setText(group.name);
    return header;
}

QWidget* DeskProjectFinance::taskCell(const FinanceTableEntry& entry) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* cell = new QWidget;
    auto* row = new QHBoxLayout(cell);
    // Each level moves the cell 24 pixels in, so a sub-task's sub-task at level 2 starts at 48.
    row->setContentsMargins(24 * entry.level, 0, 0, 0);
    row->setSpacing(2);
    const FinanceTaskRow& task = entry.task;
    if (task.subTaskCount >= 1) {
        const bool open = m_expanded.contains(task.id);
        auto* chevron = new TlIconButton(open ? TlIcons::expandMore : TlIcons::chevronRight, task.name, 22);
        chevron->setIconSize(16);
        const QString id = task.id;
        connect(chevron, &QAbstractButton::clicked, this, [this, id] { toggleRow(id); });
        row->addWidget(chevron);
    } else {
        // A task without sub-tasks leaves a gap as wide as the chevron, so that names on one level
        // line up whether or not they can be unfolded.
        row->addSpacing(22);
    }
    auto* name = new CellButton(task.name, false, entry.level == 0);
    name->setColor(&TlColors::primaryText);
    const QString id = task.id;
    connect(name, &QAbstractButton::clicked, this, [this, id] {
        if (m_openTask) m_openTask(id);
    });
    row->addWidget(name, 1);
    if (task.billable) {
        auto* icon = new TlGlyph(kFinanceMoney, 14, &TlColors::greenText);
        icon->setToolTip(l10n.billable());
        row->addWidget(icon);
    }
    return cell;
}

// The cell takes one of four forms, tested in this order: the editor for the task being edited, an
// italic text with an explaining tooltip for a task with sub-tasks, plain text without the right
// to edit, and otherwise a button that starts the editing. startEditing() applies the same limits,
// so an editor is not opened on a parent task.
QWidget* DeskProjectFinance::fixedCell(const FinanceTableEntry& entry, bool edit) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    const FinanceTaskRow& task = entry.task;
    const QString text = financeAmountText(task.fixedCost, m_data ? m_data->currency : QString(), locale);
    if (m_editing == task.id) {
        auto* field = new QLineEdit;
        field->setObjectName(QStringLiteral("fixedCostEditor"));
        field->setFixedHeight(32);
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const int decimals = fixedDecimals();
        tlNumberFilter(field, locale, decimals);
        field->setText(fieldNumberText(task.fixedCost, decimals, locale, decimals));
        field->setAccessibleName(l10n.deskPfColFixed() + u' ' + task.name);
        field->setProperty(kEditedTask, task.id);
        // Return arrives through the signal below, while leaving the field and Escape arrive in
        // the tab's eventFilter(). Without the filter an editor could be left without its amount
        // being committed.
        field->installEventFilter(this);
        connect(field, &QLineEdit::returnPressed, this, [this] { commitFixed(); });
        return field;
    }
    if (task.subTaskCount >= 1) {
        auto* label = deskTextCell(nullptr, text, tlTextRoles().body, &TlColors::text3, true);
        QFont font = label->font();
        font.setItalic(true);
        label->setFont(font);
        label->setToolTip(l10n.deskPfParentFixed());
        return label;
    }
    if (!edit) return deskTextCell(nullptr, text, tlTextRoles().body, &TlColors::text, true);
    auto* button = new CellButton(text, true, false);
    button->setAccessibleName(l10n.deskPfColFixed() + u' ' + task.name + u' ' + text);
    const QString id = task.id;
    connect(button, &QAbstractButton::clicked, this, [this, id] { startEditing(id); });
    return button;
}

void DeskProjectFinance::updateTable(const ProjectFinanceData& data, bool edit) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    const QString suffix = QStringLiteral(" (") + data.currency + u')';
    const QString code = data.currency;
    // The table keeps the column callbacks after this call, so they capture copies of the
    // currency, the locale and the hours per day. A reference into `data` would dangle there.
    const double hoursPerDay = data.hoursPerDay;
    // The task (the row's key) keeps its width, the times are as wide as their headers, the amounts keep
    // theirs: each gives up only the room beyond its widest cell, and what is left scrolls.
    QList<TlColumn<FinanceTableEntry>> columns;
    columns.append({.key = "task", .label = l10n.deskColTask(),
                    .cell = [this](const FinanceTableEntry& e, QWidget*) { return taskCell(e); }, .width = 300,
                    .snug = true});
    columns.append({.key = "members", .label = l10n.deskPfColMembers(),
                    .cell = [this, l10n = tlCatalogueHandle(this)](const FinanceTableEntry& e, QWidget*) -> QWidget* {
                        // Without members there is nothing to click: the cell stays empty and
                        // offers no way into the breakdown.
                        if (e.task.members.isEmpty()) return new QWidget;
                        auto* stack = new TlAvatarStack(24, 3);
                        QList<TlPerson> people;
                        for (const FinanceTaskMember& m : e.task.members) people.append({m.name, m.avatarUrl.value_or(QString())});
                        stack->setPeople(people);
                        auto* button = new CellButton(QString(), false, false);
                        button->setToolTip(l10n->deskPfBdOpen());
                        button->setAccessibleName(l10n->deskPfBdOpen() + u' ' + e.task.name);
                        auto* row = new QHBoxLayout(button);
                        row->setContentsMargins(4, 0, 4, 0);
                        row->addWidget(stack);
                        row->addStretch(1);
                        // The avatars lie on top of the button, so the mouse has to pass through
                        // them for a click on a face to open the breakdown.
                        stack->setAttribute(Qt::WA_TransparentForMouseEvents);
                        const QString id = e.task.id;
                        connect(button, &QAbstractButton::clicked, this, [this, id] { openBreakdown(id); });
                        return button;
                    },
                    .width = 120, .snug = true});
    // The estimate has one column, either in man-days or in hours. As data.manDays is part of the
    // columns key below, switching the mode builds the columns again.
    if (data.manDays) {
        columns.append({.key = "manDays", .label = l10n.deskPfColManDays(),
                        .text = [hoursPerDay, locale](const FinanceTableEntry& e) {
                            return financeManDaysText(financeTaskManDays(e.task, hoursPerDay), hoursPerDay, locale);
                        },
                        .width = tlColumnWidthWithHeader(130, l10n.deskPfColManDays(), false),
                        .tooltip = l10n.deskPfTipColManDays(financeRateWire(hoursPerDay)),
                        .fit = TlColumnFit::keep, .snug = true});
    } else {
        columns.append({.key = "hours", .label = l10n.deskFoKpiHours(),
                        .text = [](const FinanceTableEntry& e) { return financeHoursMinutes(e.task.estimatedSeconds); },
                        .width = tlColumnWidthWithHeader(130, l10n.deskFoKpiHours(), false), .tooltip = l10n.deskPfTipColHours(),
                        .fit = TlColumnFit::keep, .snug = true});
    }
    columns.append({.key = "logged", .label = l10n.deskPfColLogged(),
                    .text = [](const FinanceTableEntry& e) { return financeHoursMinutes(e.task.loggedSeconds); },
                    .width = tlColumnWidthWithHeader(130, l10n.deskPfColLogged(), false), .tooltip = l10n.deskPfTipColLogged(),
                    .fit = TlColumnFit::keep, .snug = true});
    columns.append({.key = "estCost", .label = l10n.deskPfColEstCost() + suffix,
                    .text = [code, locale](const FinanceTableEntry& e) { return financeAmountText(e.task.estimatedCost, code, locale); },
                    .width = 150, .numeric = true,
                    .tooltip = data.manDays ? l10n.deskPfTipColEstDaily() : l10n.deskPfTipColEstHourly()});
    columns.append({.key = "cost", .label = l10n.deskFoColActual() + suffix,
                    .text = [code, locale](const FinanceTableEntry& e) { return financeAmountText(e.task.actualCost, code, locale); },
                    .width = 150, .numeric = true, .tooltip = l10n.deskPfTipColCost()});
    columns.append({.key = "fixed", .label = l10n.deskPfColFixed() + suffix,
                    .cell = [this, edit](const FinanceTableEntry& e, QWidget* reuse) -> QWidget* {
                        // The open editor stays what it is while the table shows new data.
                        if (m_editing == e.task.id && isFixedEditor(reuse, e.task.id)) return reuse;
                        return fixedCell(e, edit);
                    },
                    .width = 150, .numeric = true, .tooltip = l10n.deskPfTipColFixed()});
    columns.append({.key = "budgeted", .label = l10n.deskPfColBudgeted() + suffix,
                    .text = [code, locale](const FinanceTableEntry& e) {
                        return financeAmountText(e.task.estimatedCost + e.task.fixedCost, code, locale);
                    },
                    .width = 160, .numeric = true, .tooltip = l10n.deskPfTipColBudgeted()});
    columns.append({.key = "totalActual", .label = l10n.deskFoKpiActual() + suffix,
                    .text = [code, locale](const FinanceTableEntry& e) { return financeAmountText(e.task.totalActual, code, locale); },
                    .width = 160, .numeric = true, .tooltip = l10n.deskPfTipColTotalActual()});
    columns.append({.key = "variance", .label = l10n.deskFoColVariance() + suffix,
                    .cell = [code, locale](const FinanceTableEntry& e, QWidget* reuse) -> QWidget* {
                        // The fixed cost stands on both sides and cancels out: an estimate of 500,
                        // an actual cost of 420 and a fixed cost of 100 give 600 - 520 = 80.
                        const double v = (e.task.estimatedCost + e.task.fixedCost) - (e.task.actualCost + e.task.fixedCost);
                        return deskTextCell(reuse, financeAmountText(v, code, locale), tlTextRoles().bodyStrong, varianceRole(v), true);
                    },
                    .width = 150, .numeric = true, .tooltip = l10n.deskPfTipColVariance()});
    for (TlColumn<FinanceTableEntry>& column : columns) column.resizable = true;
    // New columns make every cell anew (an open fixed-cost editor too): only when what they show changes.
    const QString columnsKey = QStringLiteral("%1|%2|%3|%4|%5")
                                   .arg(data.manDays)
                                   .arg(edit)
                                   .arg(data.hoursPerDay)
                                   .arg(data.currency, l10n.localeName());
    // The callbacks already in the table hold the values they captured when it was set. Any value
    // they capture or the headers show must therefore be in the key: without `edit`, for example,
    // the cells would keep the old right to edit.
    if (columnsKey != m_columnsKey) {
        m_columnsKey = columnsKey;
        m_table->setColumns(columns);
    }

    QList<TlTableSection<FinanceTableEntry>> sections;
    QSet<QString> shownGroups;
    for (const FinanceTaskGroup& group : data.groups) {
        // A group without tasks gets no section, and when no group has any, the empty view
        // replaces the table.
        if (group.tasks.isEmpty()) continue;
        shownGroups.insert(group.id);
        // The lines are handed over for a folded group too, with the last argument marking the
        // section as folded.
        sections.append({sectionHeader(group), linesOf(group.tasks, 0), nullptr, m_collapsed.contains(group.id)});
    }
    // Forgets the headers of groups that are no longer shown and pointers that have become null.
    // The loop goes on from what erase() returns, because the erased iterator may not be advanced.
    for (auto it = m_sectionHeaders.begin(); it != m_sectionHeaders.end();)
        it = shownGroups.contains(it.key()) && it.value() ? std::next(it) : m_sectionHeaders.erase(it);
    m_table->setSections(sections);
    m_tableStack->setCurrentIndex(sections.isEmpty() ? 1 : 0);
}

void DeskProjectFinance::toggleSection(const QString& groupId) {
    // remove() reports whether the id was in the set: if so the group is now unfolded, and if not
    // it is added and folds.
    if (!m_collapsed.remove(groupId)) m_collapsed.insert(groupId);
    m_watcher->rebuild();
}

// Folding only takes the id out of m_expanded and leaves the rows in m_subTasks, so unfolding
// again needs no request. That lasts until a reload or a change of grouping or filter clears them.
void DeskProjectFinance::toggleRow(const QString& taskId) {
    if (m_expanded.remove(taskId)) {
        m_watcher->rebuild();
        return;
    }
    if (m_subTasks.contains(taskId)) {
        m_expanded.insert(taskId);
        m_watcher->rebuild();
        return;
    }
    runFor(this, loadSubTasks(taskId), [] {});
}

// The id is taken by value because the coroutine uses it after waiting, when a reference to the
// caller's string could be dead. The row is marked as unfolded only once its sub-tasks are there,
// so until then it stays as it was.
QCoro::Task<> DeskProjectFinance::loadSubTasks(QString taskId) {
    const int generation = m_generation;
    const auto api = m_container.read(financeApiProvider);
    QPointer<DeskProjectFinance> self(this);
    try {
        QList<FinanceTaskRow> rows = co_await api->projectSubTasks(m_projectId, taskId, m_billable);
        // Nothing of the tab may be touched before this test: `self` is null if the tab was
        // deleted during the wait, and only after that may m_generation be read.
        if (!self || generation != m_generation) co_return;
        m_subTasks.insert(taskId, std::move(rows));
        m_expanded.insert(taskId);
        m_watcher->rebuild();
    } catch (const AppException& error) {
        // A failure leaves the row folded and nothing stored, so the next click on the chevron
        // sends the request again.
        if (self) TlMessenger::of(this).error(error);
    }
}

void DeskProjectFinance::startEditing(const QString& taskId) {
    const std::optional<FinanceTaskRow> row = findRow(taskId);
    if (!row || row->subTaskCount >= 1 || !canEdit()) return;
    // The task has to be set before the rebuild, since fixedCell() makes an editor only for the
    // task named in m_editing.
    m_editing = taskId;
    m_watcher->rebuild();
    // The editor is a cell: its row is brought into view so that it is made.
    for (int row = 0; row < m_table->rowCount(); ++row)
        if (m_table->keyOf(row) == taskId) m_table->reveal(row);
    // The lookup can come back empty when the table has not made the cell, so the focus is set
    // only on an editor that is really there.
    if (QLineEdit* field = fixedEditor()) {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
    }
}

// The text put into the editor and the comparison in commitFixed() both use this number, so an
// amount left as shown is recognised as unchanged.
int DeskProjectFinance::fixedDecimals() const {
    return fieldDecimals(NumberKind::amount, m_data ? m_data->currency : QString());
}

// The editor is looked up in the table at each call and not stored, because the table owns its
// cells and may replace them. The result is null when nothing is being edited or the cell shown is
// not the editor of that task.
QLineEdit* DeskProjectFinance::fixedEditor() const {
    if (!m_editing) return nullptr;
    QWidget* cell = m_table->shownCell(*m_editing, QStringLiteral("fixed"));
    return isFixedEditor(cell, *m_editing) ? static_cast<QLineEdit*>(cell) : nullptr;
}

bool DeskProjectFinance::eventFilter(QObject* watched, QEvent* event) {
    if (m_editing && (event->type() == QEvent::FocusOut || event->type() == QEvent::KeyPress) &&
        isFixedEditor(watched, *m_editing)) {
        // Committing rebuilds the table and so would replace the field in the middle of its own
        // focus event; the zero timer puts it off until that event is done. If Return or Escape
        // has ended the editing by then, commitFixed() finds no editor and does nothing. The timer
        // is bound to the tab and does not fire once the tab is deleted.
        if (event->type() == QEvent::FocusOut) {
            // Leaving the field commits it, once the focus has settled.
            QTimer::singleShot(0, this, [this] { commitFixed(); });
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // m_editing is cleared before the rebuild, so a loss of focus as the editor goes away
            // no longer matches the test above and the amount is not committed. Returning true
            // keeps the key press from going any further.
            m_editing.reset();
            m_watcher->rebuild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DeskProjectFinance::commitFixed() {
    QLineEdit* field = fixedEditor();
    if (!field) return;
    // The id and the typed amount are read first, because the next steps clear m_editing and let
    // the field go.
    const QString taskId = *m_editing;
    const std::optional<double> value = financeTypedAmount(field->text(), tlCatalogue(this).localeName());
    // Return is often followed by a loss of focus, which would commit again. With m_editing
    // cleared that second call finds no editor, so the amount is sent at most once.
    m_editing.reset();
    field->removeEventFilter(this);
    // The field can be the one whose Return led here: the table retires it, never frees it under its handler.
    m_watcher->rebuild();
    // The row is looked up after the rebuild, so the comparison is with the newest cost the tab
    // has. Text that gives no amount ends the editing without a message, and the cell shows the
    // stored cost again.
    const std::optional<FinanceTaskRow> row = findRow(taskId);
    const double current = row ? row->fixedCost : 0;
    // The cost as the field showed it (or typed the same) is no change: nothing is sent.
    if (!value || sameFieldNumber(value, current, fixedDecimals())) return;
    const auto api = m_container.read(financeApiProvider);
    const double amount = *value;
    runWrite(this, api->setFixedCost(taskId, amount), [this] {
        TlMessenger::of(this).success(tlCatalogue(this).deskPfFixedSaved());
        m_container.invalidateFamily(&financeFixedCostsProvider);
        reload();
    });
}

void DeskProjectFinance::editBudget() {
    if (!canEdit() || !m_data) return;
    const AsyncValue<ProjectFinanceAccess> access = m_container.read(projectFinanceAccessProvider(m_projectId));
    const double budget = access.valueOrNull() ? access.valueOrNull()->budget : 0;
    // The save can land after the tab is gone, so the callback holds a guarded pointer and reloads
    // only while the page exists. The dialog itself renews the access value that carries the
    // budget.
    tlOpenDeskDialog(this, new BudgetDialog(m_container, m_projectId, budget, m_data->currency, [page = QPointer(this)] {
                         if (page) page->reload();
                     }));
}

void DeskProjectFinance::exportSheet() {
    // The filter and the grouping are copied at the click, so using the chips while the export
    // runs does not change what is exported.
    const auto api = m_container.read(financeApiProvider);
    const QString projectId = m_projectId;
    const FinanceBillable billable = m_billable;
    const FinanceGroup group = m_group;
    runFor(this,
           deskExport(this, [api, projectId, billable, group] { return api->exportProjectFinance(projectId, billable, group); },
                      QStringLiteral("finance")),
           [] {});
}

void DeskProjectFinance::openSettings() {
    if (!canEdit() || !m_data) return;
    // Only the wish is recorded here; updatePanels() makes the panel during the rebuild. Without
    // m_data there would be no currency or hours to give it.
    m_settingsOpen = true;
    m_watcher->rebuild();
}

void DeskProjectFinance::openBreakdown(const QString& taskId) {
    m_breakdownTask = taskId;
    m_watcher->rebuild();
}

// Brings the two side panels in line with m_breakdownTask and m_settingsOpen. Those members stay
// set while figures are missing, so a panel dropped for lack of data is made again once data is
// back.
void DeskProjectFinance::updatePanels(const ProjectFinanceData* data) {
    const AsyncValue<ProjectFinanceAccess> access = m_container.read(projectFinanceAccessProvider(m_projectId));
    const ProjectFinanceAccess* accessValue = access.valueOrNull();
    // The cost breakdown of a task.
    const bool breakdown = m_breakdownTask && data;
    // A panel closes from its own buttons: it goes once their click is over.
    const auto drop = [](QPointer<DeskSidePanel>& panel) {
        if (!panel) return;
        // The pointer is cleared before the panel is gone, so that the same run can already make
        // its successor. The old panel is hidden at once, because deleteLater() frees it only when
        // control is back in the event loop.
        DeskSidePanel* going = panel;
        panel = nullptr;
        going->hide();
        going->deleteLater();
    };
    // A panel belongs to one task. When the breakdown of A is open and B is chosen,
    // m_breakdownShown still says A, so A's panel is dropped here and B's is made just below.
    if (!breakdown || m_breakdownShown != m_breakdownTask.value_or(QString())) {
        drop(m_breakdownPanel);
        m_breakdownShown.clear();
    }
    if (breakdown && !m_breakdownPanel) {
        auto* view = new DeskTaskCostBreakdown(m_container, *m_breakdownTask, data->currency, [this] {
            m_breakdownTask.reset();
            m_watcher->rebuild();
        });
        m_breakdownPanel = new DeskSidePanel(view, 640, this);
        m_breakdownPanel->closeButton()->hide();  // the breakdown has its own close button
        connect(m_breakdownPanel, &DeskSidePanel::closeRequested, this, [this] {
            m_breakdownTask.reset();
            m_watcher->rebuild();
        });
        m_breakdownShown = *m_breakdownTask;
        m_breakdownPanel->show();
    }
    // The settings, above the breakdown.
    const bool settings = m_settingsOpen && data && accessValue;
    if (!settings) {
        drop(m_settingsPanel);
    } else if (m_settingsPanel) {
        // Open settings are given the new values instead of being made anew, so the panel stays in
        // place when the figures change. The cast holds because the branch below puts just this
        // type of view into the panel.
        static_cast<DeskProjectFinanceSettings*>(m_settingsPanel->child())
            ->setGiven(data->currency, accessValue->budget, data->hoursPerDay, data->manDays);
    } else {
        auto* view = new DeskProjectFinanceSettings(
            m_container, m_projectId, data->currency, accessValue->budget, data->hoursPerDay, data->manDays,
            [this] {
                m_settingsOpen = false;
                m_watcher->rebuild();
            },
            // Also after the panel and the tab went (a save that lands later): the tab only while it lives.
            [self = QPointer<DeskProjectFinance>(this), store = &m_container, projectId = m_projectId] {
                // The access value is invalidated first, as it holds the budget and reload() does
                // not renew it.
                store->invalidate(*projectFinanceAccessProvider(projectId));
                if (self) self->reload();
            });
        m_settingsPanel = new DeskSidePanel(view, 480, this);
        m_settingsPanel->closeButton()->hide();
        connect(m_settingsPanel, &DeskSidePanel::closeRequested, this, [this] {
            m_settingsOpen = false;
            m_watcher->rebuild();
        });
        m_settingsPanel->show();
        m_settingsPanel->raise();
    }
}

bool DeskProjectFinance::event(QEvent* event) {
    // Section headers are given a dot colour taken from the theme and not a role, so a new theme
    // reaches them only through a rebuild. The event still goes on to QWidget.
    if (event->type() == TlThemeChangeEvent::eventType()) m_watcher->rebuild();
    return QWidget::event(event);
}

}  // namespace tallowen

#include "moc_desk_project_finance.cpp"
