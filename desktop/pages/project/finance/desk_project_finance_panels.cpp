// The two side panels of the finance tab: the budget and currency settings, and a task's cost breakdown.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/field_numbers.h"
#include "core/utils/money_texts.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_glyph.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_number_filter.h"
#include "core/widgets/tl_outline_box.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/project/finance/desk_project_finance.h"
#include "features/finance/application/project_finance_figures.h"
#include "features/finance/data/finance_api.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kPanelsMoney{0xe227};
constexpr TlIcon kCalculate{0xea5f};
constexpr TlIcon kInfo{0xe88e};

TlLabel* panelLabel(const QString& text, const TlTextStyle& style, TlColorRole role) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style, role);
    return label;
}

// A panel's header: the title as a heading and a close button, over a line.
QWidget* panelHeader(TlLabel* title, const QString& closeTip, std::function<void()> onClose) {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 16, 12, 12);
    tlSetAccessibleRole(title, QAccessible::Heading);
    // The title gives up its own width hint, so a long title shrinks inside the row and the close
    // button keeps its place at the right edge.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(title, 1);
    auto* close = new TlIconButton(TlIcons::close, closeTip, 36);
    // The callback is copied into the connection and called without a test for being empty, so
    // whoever builds a header has to pass a callable one.
    QObject::connect(close, &QAbstractButton::clicked, header, [onClose] { onClose(); });
    row->addWidget(close);
    return header;
}

QWidget* divider() {
    auto* line = new TlOutlineBox(0);
    line->setFill(&TlColors::border);
    line->setFixedHeight(1);
    return line;
}

// A card of the settings panel: an icon and a bold title over its content.
QWidget* settingsCard(const TlIcon& icon, const QString& title, QWidget* body) {
    // The card takes ownership of the body through its layout, so a caller hands over a widget
    // made without a parent and keeps at most a plain pointer to parts inside it.
    auto* card = new TlOutlineBox(12);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new TlGlyph(icon, 18, &TlColors::primaryText));
    head->addWidget(panelLabel(title, tlTextRoles().heading, &TlColors::text), 1);
    column->addLayout(head);
    column->addWidget(body);
    return card;
}

}  // namespace

// The given values are what the project holds and m_currency is what the person has picked. The
// currency argument is copied into m_givenCurrency and then moved into m_currency. Members are
// initialized in the order of their declaration, so m_givenCurrency has to stay declared first, or
// it would copy an emptied string. The close callback is called directly by the header and the
// cancel button and has to be set, while an empty saved callback is tolerated by save().
DeskProjectFinanceSettings::DeskProjectFinanceSettings(Container& container, QString projectId, QString currency,
                                                       double budget, double hoursPerDay, bool manDays,
                                                       std::function<void()> onClose, std::function<void()> onSaved,
                                                       QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_projectId(std::move(projectId)),
      m_givenCurrency(currency),
      m_givenBudget(budget),
      m_hoursPerDay(hoursPerDay),
      m_manDays(manDays),
      m_onClose(std::move(onClose)),
      m_onSaved(std::move(onSaved)),
      m_currency(std::move(currency)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(panelHeader(panelLabel(l10n.deskPfSettings(), tlTextRoles().title, &TlColors::text),
                                  l10n.deskClose(), [this] { m_onClose(); }));
    column->addWidget(divider());

    auto* list = new QWidget;
    auto* cards = new QVBoxLayout(list);
    cards->setContentsMargins(20, 16, 20, 16);
    cards->setSpacing(14);

    auto* budgetBody = new QWidget;
    auto* budgetColumn = new QVBoxLayout(budgetBody);
    budgetColumn->setContentsMargins(0, 0, 0, 0);
    budgetColumn->setSpacing(8);
    m_budget = new TlTextField(l10n.deskPfSetBudget());
    m_budget->setToolTip(l10n.deskPfSetBudgetTip());
    const QLocale locale(l10n.localeName());
    // The same count goes in as the most and as the fewest decimals, so the amount is written with
    // a fixed number of them: with two decimals, 50 stands in the field as "50.00".
    m_budget->setText(fieldNumberText(budget, budgetDecimals(), locale, budgetDecimals()));
    tlNumberFilter(m_budget->lineEdit(), locale, budgetDecimals());
    // The validator ignores the text it is handed and asks budgetValue(), the same parser save()
    // uses, so a budget that passes here is one save() can read. The message is copied into the
    // closure because the catalogue reference belongs to this constructor call.
    m_budget->setValidator([this, message = l10n.deskPfBudgetInvalid()](const QString&) -> std::optional<QString> {
        if (budgetValue()) return std::nullopt;
        return message;
    });
    // Connected after the first text is set: updateState() reaches for the currency field and both
    // buttons, which are created further down, so a signal from that first text must not get
    // there.
    connect(m_budget, &TlTextField::edited, this, [this] { updateState(); });
    connect(m_budget, &TlTextField::submitted, this, [this] { save(); });
    budgetColumn->addWidget(m_budget);
    // Option ids are upper-case codes and the current currency is upper-cased to match one of
    // them, so a project stored with "eur" selects the option "EUR". The comparisons in
    // hasChanges() and save() ignore case for the same reason.
    QList<TlComboOption> currencies;
    for (const PortalCurrency& currencyRow : portalCurrencies())
        currencies.append({currencyRow.code.toUpper(), currencyRow.code.toUpper() + QStringLiteral(" - ") + currencyRow.name});
    m_currencyField = new TlComboField(l10n.lptCurrency(), currencies, m_currency.toUpper());
    m_currencyField->setHint(l10n.deskPfSetCurrencyHint());
    // Clearing the field falls back to the project's own currency, so an empty choice counts as no
    // change and is never sent as an empty code.
    connect(m_currencyField, &TlComboField::changed, this, [this](const QString& value) {
        m_currency = value.isEmpty() ? m_givenCurrency : value;
        updateState();
    });
    budgetColumn->addWidget(m_currencyField);
    cards->addWidget(settingsCard(kPanelsMoney, l10n.lptBudget(), budgetBody));

    auto* methodBody = new QWidget;
    auto* methodColumn = new QVBoxLayout(methodBody);
    methodColumn->setContentsMargins(0, 0, 0, 0);
    methodColumn->setSpacing(10);
    auto* methodLine = new QHBoxLayout;
    methodLine->setSpacing(0);
    // Both method labels start without text. updateState() fills them, because the method can
    // change later through setGiven().
    m_methodName = panelLabel(QString(), tlTextRoles().bodyStrong.withHeight(1.4), &TlColors::text);
    methodLine->addWidget(m_methodName);
    m_method = panelLabel(QString(), tlTextRoles().body.withHeight(1.4), &TlColors::text);
    methodLine->addWidget(m_method, 1);
    methodColumn->addLayout(methodLine);
    auto* org = new TlOutlineBox(10);
    org->setFill(&TlColors::primarySoft);
    org->setBorder(&TlColors::primarySoft);
    auto* orgColumn = new QVBoxLayout(org);
    orgColumn->setContentsMargins(12, 10, 12, 10);
    orgColumn->setSpacing(4);
    orgColumn->addWidget(panelLabel(l10n.deskPfSetOrgTitle(), tlTextRoles().bodyStrong, &TlColors::primaryText));
    for (const QString& text : {l10n.deskPfSetOrgBody(), l10n.deskPfSetOrgWhere()}) {
        auto* line = panelLabel(text, tlTextRoles().caption.withHeight(1.4), &TlColors::text2);
        line->setWrapping(true);
        orgColumn->addWidget(line);
    }
    methodColumn->addWidget(org);
    cards->addWidget(settingsCard(kCalculate, l10n.deskPfSetMethodTitle(), methodBody));

    auto* notesBody = new QWidget;
    auto* notesColumn = new QVBoxLayout(notesBody);
    notesColumn->setContentsMargins(0, 0, 0, 0);
    notesColumn->setSpacing(6);
    for (const QString& note : {l10n.deskPfSetNote1(), l10n.deskPfSetNote2(), l10n.deskPfSetNote3()}) {
        auto* line = panelLabel(QStringLiteral("• ") + note, tlTextRoles().caption.withHeight(1.4), &TlColors::text3);
        line->setWrapping(true);
        notesColumn->addWidget(line);
    }
    cards->addWidget(settingsCard(kInfo, l10n.deskPfSetNotes(), notesBody));
    cards->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    column->addWidget(divider());

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(20, 12, 20, 16);
    buttons->addStretch(1);
    m_cancel = new TlButton(l10n.cancel(), TlButtonVariant::secondary);
    m_cancel->setCompact(true);
    connect(m_cancel, &TlButton::clicked, this, [this] { m_onClose(); });
    buttons->addWidget(m_cancel);
    m_save = new TlButton(l10n.deskPfSetSave(), TlButtonVariant::primary);
    m_save->setCompact(true);
    connect(m_save, &TlButton::clicked, this, [this] { save(); });
    buttons->addWidget(m_save);
    column->addLayout(buttons);
    // Runs last because it writes to both method labels, both fields and both buttons, so each of
    // them has to exist by now.
    updateState();
}

// Replaces what the edits are compared with and leaves the typed budget and the picked currency
// alone. After a save of 1200, for example, the tab can hand 1200 back as the given budget; the
// field then equals it and the Save button goes off again.
void DeskProjectFinanceSettings::setGiven(QString currency, double budget, double hoursPerDay, bool manDays) {
    m_givenCurrency = std::move(currency);
    m_givenBudget = budget;
    m_hoursPerDay = hoursPerDay;
    m_manDays = manDays;
    updateState();
}

// Reads the field anew on each call in the language the panel is shown in. It gives no value when
// the text isn't a usable amount, and callers have to handle that before they dereference it.
std::optional<double> DeskProjectFinanceSettings::budgetValue() const {
    return financeTypedAmount(m_budget->text(), tlCatalogue(this).localeName());
}

// The decimals follow the project's given currency, not the one picked in the field, so picking
// another currency doesn't change how the typed budget is compared.
int DeskProjectFinanceSettings::budgetDecimals() const {
    return fieldDecimals(NumberKind::amount, m_givenCurrency);
}

// An unreadable budget counts as a change on purpose: Save stays enabled, and pressing it reaches
// validate(), which is where the person is told what is wrong. Treating it as unchanged would
// leave a disabled button with no explanation.
bool DeskProjectFinanceSettings::hasChanges() const {
    // The budget as the field showed it is no change, also when the stored one has more digits.
    const std::optional<double> value = budgetValue();
    return !value || !sameFieldNumber(value, m_givenBudget, budgetDecimals()) ||
           m_currency.toUpper() != m_givenCurrency.toUpper();
}

// The one place that derives the panel's look from its fields. It runs after each edit, after
// setGiven() and when a save starts or ends, so anything that changes m_saving or a given value
// has to call it.
void DeskProjectFinanceSettings::updateState() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QString method = m_manDays ? l10n.deskPfMethodDays(financeRateWire(m_hoursPerDay)) : l10n.deskPfMethodHourly();
    m_methodName->setText(l10n.deskPfSetMethod() + QStringLiteral(": "));
    m_method->setText(method);
    // Both conditions matter: without the second one the button could be pressed again while a
    // save runs. The fields are locked for that time too, so what is on screen stays what is being
    // sent.
    m_save->setEnabled(hasChanges() && !m_saving);
    m_save->setLoading(m_saving);
    m_cancel->setEnabled(!m_saving);
    m_budget->setEnabled(!m_saving);
    m_currencyField->setEnabled(!m_saving);
}

// Return in the budget field gets here without passing the Save button, so the conditions of the
// button are tested once more.
void DeskProjectFinanceSettings::save() {
    if (m_saving || !hasChanges()) return;
    if (!m_budget->validate()) return;
    // Dereferenced without a test because validate() has just passed, and its validator accepts
    // the text only when budgetValue() has a value. A looser validator would break this line.
    const double budget = *budgetValue();
    const auto api = m_container.read(financeApiProvider);
    const QString currency = m_currency.toUpper();
    // Only what differs is sent. With 1000 and EUR given, typing 1200 makes newBudget 1200 and
    // leaves newCurrency empty, so the currency call is skipped and an unchanged budget is never
    // written back in the shortened form of the field.
    const std::optional<double> newBudget = !sameFieldNumber(budget, m_givenBudget, budgetDecimals()) ? std::optional(budget) : std::nullopt;
    const std::optional<QString> newCurrency =
        currency != m_givenCurrency.toUpper() ? std::optional(currency) : std::nullopt;
    // The write can outlast the panel, so the steps after it use copies of the callbacks and a
    // guarded pointer in place of members.
    const QPointer<DeskProjectFinanceSettings> self(this);
    const std::function<void()> saved = m_onSaved;
    const std::function<void()> close = m_onClose;
    // What was saved is read again on the tab, also when the panel was closed meanwhile; the panel closes itself
    // once everything is saved while it is still open.
    runDialogWrite(this, saveSettings(api, m_projectId, newBudget, newCurrency, self, saved),
                   TlDialogWrite<>{.busy =
                                       [this](bool saving) {
                                           m_saving = saving;
                                           updateState();
                                       },
                                   .landed =
                                       [self, saved, close] {
                                           // The pointer is tested after saved() has run, because
                                           // that callback refreshes the tab and may take the
                                           // panel away with it. Testing it earlier could close a
                                           // panel that no longer exists.
                                           if (saved) saved();
                                           if (self && close) close();
                                       },
                                   .notice = [](const AppLocalizations& l10n) { return l10n.deskPfSetSaved(); },
                                   .closeWith = std::nullopt});
}

// Works on its own arguments only, which are held by value in the coroutine, so it keeps running
// when the panel is deleted between the two calls. The budget goes first and the currency second,
// and the two are separate requests: the second can fail with the first already stored.
QCoro::Task<> DeskProjectFinanceSettings::saveSettings(std::shared_ptr<FinanceApi> api, QString projectId,
                                                       std::optional<double> budget, std::optional<QString> currency,
                                                       QPointer<DeskProjectFinanceSettings> self,
                                                       std::function<void()> saved) {
    bool budgetSaved = false;
    try {
        if (budget) {
            co_await api->setProjectBudget(projectId, *budget);
            budgetSaved = true;
        }
        // Reached only when the budget call went through or wasn't needed, because a refused
        // budget leaves the block by its exception. A refused budget therefore never leads to a
        // changed currency.
        if (currency) co_await api->setProjectCurrency(projectId, *currency);
    } catch (const AppException&) {
        // The budget is stored even though the currency was refused: the tab shows what was saved.
        if (budgetSaved) {
            // Makes a second try send only what is left. Going from 1000 EUR to 1200 USD with the
            // currency refused, the given budget becomes 1200, so the next save() finds the budget
            // unchanged and sends just USD.
            if (self) self->m_givenBudget = *budget;
            if (saved) saved();
        }
        // Passed on so that runDialogWrite() sees the failure. Swallowing it would let the write
        // count as landed, and the panel would close with the currency unsaved.
        throw;
    }
}

// Lays out everything once and leaves the content to rebuild(). The title stays empty until the
// figures arrive, because the task's name comes with them.
DeskTaskCostBreakdown::DeskTaskCostBreakdown(Container& container, QString taskId, QString currency,
                                             std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), m_container(container), m_taskId(std::move(taskId)), m_currency(std::move(currency)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_title = panelLabel(QString(), tlTextRoles().title, &TlColors::text);
    m_title->setWrapping(true, 2);
    column->addWidget(panelHeader(m_title, tlCatalogue(this).deskClose(), std::move(onClose)));
    column->addWidget(divider());
    auto* holder = new QWidget;
    m_bodyLayout = new QVBoxLayout(holder);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    // The loading and failed views stand in a state part; the figures in one scroll view, kept across
    // reloads with its scroll position, whose read-only parts are shown again when the figures change.
    m_state = new TlStatePart;
    m_state->setLoadingRows(6);
    m_bodyLayout->addWidget(m_state);
    m_scroll = new QScrollArea;
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(20, 16, 20, 20);
    contentColumn->setSpacing(14);
    contentColumn->addStretch(1);
    // The parts are placed from index 0, ahead of the stretch added just before, so short content
    // stays at the top of the scroll view.
    m_parts = new TlKeyedChildren(contentColumn, 0);
    m_scroll->setWidget(content);
    m_scroll->hide();
    m_bodyLayout->addWidget(m_scroll, 1);
    // This stretch is item 2 of the layout, after the state part and the scroll view. rebuild()
    // addresses it by that number, so an item added before it means changing the index there.
    m_bodyLayout->addStretch(0);
    column->addWidget(holder, 1);
    // Created once all widgets exist, since its first rebuild runs right here and touches the
    // title, the state part and the scroll view.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

// Data is looked at before an error: a value that carries figures is shown as content, and only
// without them does it count as failed or loading.
void DeskTaskCostBreakdown::rebuild() {
    const AsyncValue<TaskCostBreakdownData> value = m_watcher->watch(taskBreakdownProvider(m_taskId));
    const TaskCostBreakdownData* data = value.valueOrNull();
    const QString form = data ? QStringLiteral("content") : value.hasError() ? QStringLiteral("error") : QStringLiteral("loading");
    // Nothing is touched when the same view would come out again. For content that also needs
    // equal figures, so a reload that brings the same numbers builds no cards, while one changed
    // cost passes this line and shows them again.
    if (form == m_form && (!data || (m_shown && *m_shown == *data))) return;
    m_form = form;
    if (data) m_shown = *data;
    m_title->setText(data ? data->name : QString());
    m_scroll->setVisible(data != nullptr);
    // Without figures the trailing stretch takes the free height and the loading or failed view
    // stays at the top. With figures it drops to 0 and leaves the height to the scroll view.
    m_bodyLayout->setStretch(2, data ? 0 : 1);
    // A false answer means the state part is showing its own view, and the method ends there. The
    // lines below dereference the data pointer, so they must stay behind this test. The callback
    // is the retry: it invalidates this task's provider, which the watcher follows.
    if (!m_state->follow(value, [this] { m_container.invalidate(*taskBreakdownProvider(m_taskId)); })) {
        m_body = m_state->view();
        return;
    }
    m_body = m_scroll;
    // Both builders capture by reference and read through a pointer obtained from the local value,
    // so they are usable only during this call and must not be stored.
    m_parts->setParts({tlShownPart(QStringLiteral("overview"), [&] { return overviewCard(*data); }),
                       tlShownPart(QStringLiteral("members"), [&] { return membersPart(*data); })});
}

QWidget* DeskTaskCostBreakdown::overviewCard(const TaskCostBreakdownData& shown) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const TaskCostBreakdownData* data = &shown;
    const QLocale locale(l10n.localeName());
    const auto number = [this, &locale](double v) { return financeAmountText(v, m_currency, locale); };
    auto* card = new TlOutlineBox(12);
    card->setFill(&TlColors::surface2);
    card->setBorder(&TlColors::surface2);
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(16, 14, 16, 14);
    cardColumn->setSpacing(12);
    cardColumn->addWidget(panelLabel(l10n.deskPfBdOverview(), tlTextRoles().heading, &TlColors::text));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(12);
    const QList<std::pair<QString, double>> figures{
        {l10n.deskFoKpiHours(), data->estimatedHours},
        {l10n.deskPfBdLoggedHours(), data->loggedHours},
        {l10n.deskPfBdEstLabor(m_currency), data->estimatedLaborCost},
        {l10n.deskPfBdActualLabor(m_currency), data->actualLaborCost},
        {l10n.deskPfBdFixed(m_currency), data->fixedCost},
        {l10n.deskPfBdTotalActual(m_currency), data->totalActualCost}};
    // Six figures fall into rows of three by division and remainder: index 4, the fixed cost,
    // lands in row 1, column 1. The order of the list is therefore the order on screen, estimates
    // and hours first, the total last.
    for (int i = 0; i < figures.size(); ++i) {
        auto* box = new QWidget;
        box->setFixedWidth(170);
        auto* boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(0, 0, 0, 0);
        boxColumn->setSpacing(4);
        auto* caption = panelLabel(figures[i].first, tlTextRoles().captionEmphasis, &TlColors::text3);
        // The caption gives up its width hint, so a long translation can't push past the fixed
        // width of its box and shift the columns.
        caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        boxColumn->addWidget(caption);
        boxColumn->addWidget(panelLabel(number(figures[i].second), tlTextRoles().figureSmall, &TlColors::text));
        // Caption and figure are two labels, so the box carries both as one name for screen
        // readers.
        box->setAccessibleName(figures[i].first + u' ' + number(figures[i].second));
        grid->addWidget(box, i / 3, i % 3, Qt::AlignLeft);
    }
    cardColumn->addLayout(grid);
    return card;
}

QWidget* DeskTaskCostBreakdown::membersPart(const TaskCostBreakdownData& shown) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const TaskCostBreakdownData* data = &shown;
    const QLocale locale(l10n.localeName());
    const TlColors& c = TlTheme::of(this).colors();
    const auto number = [this, &locale](double v) { return financeAmountText(v, m_currency, locale); };
    auto* part = new QWidget;
    auto* column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    auto* heading = panelLabel(l10n.deskPfBdMembers(), tlTextRoles().heading, &TlColors::text);
    tlSetAccessibleRole(heading, QAccessible::Heading);
    column->addWidget(heading);
    if (data->roles.isEmpty()) {
        auto* empty = panelLabel(l10n.deskPfBdEmpty(), tlTextRoles().body.withHeight(1.4), &TlColors::text3);
        empty->setAlignment(Qt::AlignCenter);
        empty->setWrapping(true);
        column->addWidget(empty);
    } else {
        auto* table = new TlOutlineBox(10);
        auto* rows = new QGridLayout(table);
        rows->setContentsMargins(1, 1, 1, 1);
        rows->setSpacing(0);
        const int stretch[] = {22, 10, 10, 12};
        // The cells ignore their own width hints, which leaves the widths to these shares. They
        // add up to 54, so 540 of free width splits into 220, 100, 100 and 120.
        for (int i = 0; i < 4; ++i) rows->setColumnStretch(i, stretch[i]);
        int line = 0;
        // Makes one cell for each kind of line. An invalid colour means no ground, which is how
        // member lines are told from the filled heading and role lines, and the indent moves a
        // member's name from 10 to 24, under its role.
        const auto cell = [&](const QString& text, bool bold, bool indent, bool muted, bool right, const QColor& fill) {
            auto* label = panelLabel(text, (bold ? tlTextRoles().bodyStrong : tlTextRoles().body).withTabular(), muted ? &TlColors::text3 : &TlColors::text);
            label->setContentsMargins(indent ? 24 : 10, 12, 10, 12);
            label->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            if (fill.isValid()) {
                label->setAutoFillBackground(true);
                QPalette palette = label->palette();
                // Window is the palette entry a widget fills its own background with. The palette
                // is copied, changed and set back, so the label's other colours stay.
                palette.setColor(QPalette::Window, fill);
                label->setPalette(palette);
            }
            return label;
        };
        const QStringList heads{l10n.deskPfBdColRole(), l10n.deskPfBdColLogged(), l10n.deskPfBdColRate(m_currency),
                                l10n.deskPfBdColCost(m_currency)};
        for (int i = 0; i < 4; ++i) rows->addWidget(cell(heads[i], true, false, false, i > 0, c.surface2), line, i);
        ++line;
        for (const BreakdownRole& role : data->roles) {
            rows->addWidget(cell(role.jobRole, true, false, false, false, c.muted), line, 0);
            rows->addWidget(cell(number(role.loggedHours), true, false, false, true, c.muted), line, 1);
            // A role gathers members who may each have their own rate, so its line shows a dash
            // here and the rates stand on the member lines.
            rows->addWidget(cell(QStringLiteral("-"), true, false, true, true, c.muted), line, 2);
            rows->addWidget(cell(number(role.actualCost), true, false, false, true, c.muted), line, 3);
            ++line;
            for (const BreakdownMember& member : role.members) {
                rows->addWidget(cell(member.name, false, true, false, false, QColor()), line, 0);
                rows->addWidget(cell(number(member.loggedHours), false, false, false, true, QColor()), line, 1);
                rows->addWidget(cell(number(member.hourlyRate), false, false, false, true, QColor()), line, 2);
                rows->addWidget(cell(number(member.actualCost), false, false, false, true, QColor()), line, 3);
                // One counter runs through both loops, and the four cells of a line share its
                // value. One role with two members uses row 0 for the headings, 1 for the role,
                // and 2 and 3 for the members.
                ++line;
            }
        }
        column->addWidget(table);
    }
    return part;
}

}  // namespace tallowen
