/*
 * Lists the rate cards in a searchable, paged table and creates, edits or deletes them. The page
 * keeps search, page number and page size in m_query; its handlers change that and call for a
 * rebuild, which watches the list for exactly that query and hands rows and total to the table and
 * the pager. The dialog reads a card once, lets the user edit its name, currency and role lines,
 * and writes them through saveRateCard(). A landed save or delete invalidates the lists, which is
 * how the table gets its new rows.
 */
#include "desktop/pages/settings/desk_set_rate_card_page.h"

#include <QPointer>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/date_texts.h"
#include "core/utils/field_numbers.h"
#include "core/utils/money_texts.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_number_filter.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "features/teams/application/my_team.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kPriceChange{0xf04a};

TlLabel* styled(const QString& text, const TlTextStyle& style, TlColorRole role) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style, role);
    return label;
}

// The template dialog: loads an existing template once, then edits its own copy until Save.
class RateCardDialog : public QWidget {
public:
    RateCardDialog(Container& container, std::optional<QString> id)
        : m_container(container), m_savedId(std::make_shared<std::optional<QString>>(id)), m_editing(id.has_value()) {
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
        m_watcher->rebuild();
    }

private:
    // One line of the form. The widgets belong to the row, so a line must leave m_lines when its
    // row is deleted; save() goes through m_lines and would otherwise touch fields that are gone.
    struct RoleLine {
        QString jobTitleId;
        QString jobTitle;
        QWidget* row;
        TlTextField* hour;
        TlTextField* day;
        // What the job title was loaded with (0 for one added here): a field that still shows it saves it.
        double storedHour = 0;
        double storedDay = 0;
    };

    // Taking an item out of a layout leaves both the item and its widget to the caller, hence the
    // two deletes. When the form replaces the loading dialog, m_loadState is deleted with it and
    // its QPointer turns null.
    void setBody(QWidget* body) {
        while (QLayoutItem* item = m_layout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        m_layout->addWidget(body);
    }

    // Runs on each change of a watched value, but builds the form only once: for an existing card
    // when its detail arrives, for a new one on the first run. After that only the menu of job
    // titles is refreshed, so a later change of the stored card does not overwrite what was typed.
    void rebuild() {
        const AppLocalizations& l10n = tlCatalogue(this);
        if (m_editing && !m_loaded) {
            // Both dereferences rely on m_editing, which is true only when the constructor was
            // given an id.
            const QString id = **m_savedId;
            const AsyncValue<RateCardDetail> value = m_watcher->watch(rateCardProvider(id));
            if (const RateCardDetail* detail = value.valueOrNull()) {
                m_loaded = true;
                buildForm(*detail);
            } else {
                // The loading dialog is made once; its state part keeps the same failure's view (and a
                // focused Try again) across rebuilds.
                if (!m_loadState) {
                    auto* content = new QWidget;
                    content->setFixedSize(600, 160);
                    auto* column = new QVBoxLayout(content);
                    m_loadState = new TlStatePart;
                    column->addWidget(m_loadState);
                    setBody(new TlDialog(l10n.deskSrEdit(), {.content = content, .width = 640}));
                }
                if (value.hasError()) {
                    m_loadState->showError(value.error(), [this, id] { m_container.invalidate(*rateCardProvider(id)); });
                } else {
                    m_loadState->showView(QStringLiteral("loading"), [] {
                        auto* spinner = new QWidget;
                        auto* centre = new QVBoxLayout(spinner);
                        centre->addWidget(new TlSpinner(28), 0, Qt::AlignCenter);
                        return spinner;
                    });
                }
                // Job titles are not asked for until there is a form whose menu can offer them.
                return;
            }
        } else if (!m_form) {
            buildForm(RateCardDetail());
        }
        updateAddMenu();
    }

    // Makes the widgets that the other methods reach through members, so it has to run before
    // save(), updateRoles() or setSaving(). For a new card it gets a default detail and no role
    // lines.
    void buildForm(const RateCardDetail& detail) {
        const AppLocalizations& l10n = tlCatalogue(this);
        m_currency = detail.currency;
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(14);

        auto* top = new QHBoxLayout;
        top->setSpacing(12);
        m_name = new TlTextField(QString());
        m_name->setHint(l10n.deskSrNameHint());
        m_name->setText(detail.name);
        m_name->lineEdit()->setAccessibleName(l10n.deskInsColName());
        // A name of spaces only is refused like an empty one.
        m_name->setValidator([message = l10n.deskScNameRequired()](const QString& text) -> std::optional<QString> {
            if (text.trimmed().isEmpty()) return message;
            return std::nullopt;
        });
        m_name->setAutofocus(!m_editing);
        QObject::connect(m_name, &TlTextField::submitted, this, [this] { save(); });
        top->addWidget(new DeskCpFormRow(l10n.deskInsColName(), m_name), 1);
        QList<TlComboOption> currencies;
        for (const PortalCurrency& currency : portalCurrencies())
            currencies.append({currency.code.toLower(), currency.code.toUpper() + QStringLiteral(" - ") + currency.name});
        m_currencyField = new TlComboField(QString(), currencies, m_currency);
        m_currencyField->setFixedWidth(220);
        // Changing the currency swaps the symbols in front of the rates; the numbers are not
        // converted, so 50.0 stays 50.0. A cleared choice falls back to "usd".
        QObject::connect(m_currencyField, &TlComboField::changed, this, [this](const QString& value) {
            m_currency = value.isEmpty() ? QStringLiteral("usd") : value;
            for (const RoleLine& line : m_lines) setPrefix(line);
        });
        top->addWidget(new DeskCpFormRow(l10n.lptCurrency(), m_currencyField), 0);
        column->addLayout(top);

        auto* rolesHead = new QHBoxLayout;
        rolesHead->addWidget(styled(l10n.deskSrRoles(), tlTextRoles().heading, &TlColors::text), 1);
        m_addMenu = new DeskMenuChip(l10n.deskSrAddRole(), TlIcons::add, false, {});
        rolesHead->addWidget(m_addMenu);
        column->addLayout(rolesHead);

        m_header = new QWidget;
        auto* header = new QHBoxLayout(m_header);
        header->setContentsMargins(0, 0, 0, 0);
        header->setSpacing(8);
        const TlTextStyle small = tlTextRoles().captionStrong;
        header->addWidget(styled(l10n.deskCpwJobTitle(), small, &TlColors::text3), 1);
        for (const QString& text : {l10n.deskSrRateHour(), l10n.deskSrRateDay()}) {
            auto* label = styled(text, small, &TlColors::text3);
            // The same width as the box rateField() makes, and the spacing added after the loop
            // matches the remove button's 40, so the headings stand over their columns.
            label->setFixedWidth(130);
            header->addWidget(label);
        }
        header->addSpacing(40);
        column->addWidget(m_header);
        m_rows = new QVBoxLayout;
        m_rows->setSpacing(6);
        column->addLayout(m_rows);
        m_emptyLine = styled(QString(), tlTextRoles().body, &TlColors::text3);
        m_emptyLine->setAlignment(Qt::AlignCenter);
        m_emptyLine->setWrapping(true);
        column->addWidget(m_emptyLine);
        column->addStretch(1);

        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->viewport()->setAutoFillBackground(false);
        content->setAutoFillBackground(false);
        tlSetScrollContent(scroll, content);
        scroll->setMinimumHeight(260);

        m_cancel = new TlButton(l10n.cancel(), TlButtonVariant::outline);
        m_cancel->setCompact(true);
        QObject::connect(m_cancel, &TlButton::clicked, this, [this] { TlOverlayRoute::of(this)->close(QVariant(false)); });
        m_save = new TlButton(l10n.save(), TlButtonVariant::primary);
        m_save->setCompact(true);
        QObject::connect(m_save, &TlButton::clicked, this, [this] { save(); });
        m_form = new TlDialog(m_editing ? l10n.deskSrEdit() : l10n.deskSrCreate(),
                              {.content = scroll, .actions = {m_cancel, m_save}, .width = 640});
        setBody(m_form);
        // Lines go in only now because addRole() needs m_rows and m_currency. updateRoles()
        // follows once for all of them and picks between the header and the empty line.
        for (const RateTemplateRole& role : detail.roles)
            addRole(role->jobTitleId, role->jobTitle, role->rate, role->manDayRate);
        updateRoles();
    }

    // The prefix label is not kept in RoleLine. It is found by its object name under the field's
    // parent, which is the box both were laid out in by rateField(); renaming it there would leave
    // old symbols standing after a change of currency.
    void setPrefix(const RoleLine& line) {
        const QString symbol = currencySymbol(m_currency);
        for (TlTextField* field : {line.hour, line.day})
            if (auto* prefix = field->parentWidget()->findChild<TlLabel*>(QStringLiteral("prefix"))) prefix->setText(symbol);
    }

    // Lays out the symbol and the field inside the given box, which must not have a layout yet.
    // The accessible name carries the column and the job title, since the visible heading stands
    // apart from the field.
    TlTextField* rateField(QWidget* box, double rate, const QString& name) {
        const AppLocalizations& l10n = tlCatalogue(this);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        auto* prefix = styled(currencySymbol(m_currency), tlTextRoles().bodyEmphasis, &TlColors::text3);
        prefix->setObjectName(QStringLiteral("prefix"));
        row->addWidget(prefix);
        const QLocale locale(l10n.localeName());
        auto* field = new TlTextField(QString());
        // A rate starts with at least one decimal ("50.0"); no rate leaves the field empty.
        field->setText(rate == 0 ? QString() : fieldNumberText(rate, fieldDecimals(NumberKind::rate), locale, 1));
        field->lineEdit()->setAccessibleName(name);
        tlNumberFilter(field->lineEdit(), locale, fieldDecimals(NumberKind::rate));
        field->setValidator([tag = l10n.localeName(), message = l10n.deskNumberInvalid()](const QString& value)
                                -> std::optional<QString> {
            // The test is whether there is a value, not whether it differs from zero: an empty
            // field gives 0.0 and passes.
            if (rateCardRateValue(value, tag)) return std::nullopt;
            return message;
        });
        QObject::connect(field, &TlTextField::submitted, this, [this] { save(); });
        row->addWidget(field, 1);
        box->setFixedWidth(130);
        return field;
    }

    // Appends one line to the layout and to m_lines. The rates are used twice, as the text of the
    // fields and as the stored values save() compares with. Callers must run updateRoles()
    // afterwards, as the header, the empty line and the menu are not touched here.
    void addRole(const QString& jobTitleId, const QString& jobTitle, double hour = 0, double day = 0) {
        const AppLocalizations& l10n = tlCatalogue(this);
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto* title = styled(jobTitle, tlTextRoles().bodyEmphasis, &TlColors::text);
        // The title's own width is ignored in the layout, so a long job title cannot push the rate
        // fields out of their columns.
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(title, 1);
        auto* hourBox = new QWidget;
        auto* dayBox = new QWidget;
        RoleLine entry{jobTitleId, jobTitle, row,
                       rateField(hourBox, hour, l10n.deskSrRateHour() + u' ' + jobTitle),
                       rateField(dayBox, day, l10n.deskSrRateDay() + u' ' + jobTitle), hour, day};
        line->addWidget(hourBox);
        line->addWidget(dayBox);
        auto* remove = new TlIconButton(TlIcons::deleteIcon, l10n.deskSrRemoveRole(), 40);
        remove->setIconColorRole(&TlColors::redText);
        QObject::connect(remove, &QAbstractButton::clicked, this, [this, row] {
            // The line is looked up by its row and not by a remembered index, because indexes
            // shift: with three lines, removing the first turns the third from index 2 into index
            // 1.
            for (qsizetype i = 0; i < m_lines.size(); ++i) {
                if (m_lines[i].row != row) continue;
                m_lines.removeAt(i);
                // The click comes from a button inside this row, so the row may only be deleted
                // after the handler has returned. The line has already left the list by then.
                row->deleteLater();
                break;
            }
            updateRoles();
        });
        line->addWidget(remove);
        m_rows->addWidget(row);
        m_lines.append(entry);
    }

    // Gives an empty list while the titles are loading or have failed as well as when there are
    // none. Watching them makes rebuild() run again once they arrive, which fills the menu.
    QList<NamedItem> titles() {
        const AsyncValue<QList<NamedItem>> value = m_watcher->watch(jobTitlesProvider);
        if (const QList<NamedItem>* list = value.valueOrNull()) return *list;
        return {};
    }

    void updateRoles() {
        const AppLocalizations& l10n = tlCatalogue(this);
        m_header->setVisible(!m_lines.isEmpty());
        m_emptyLine->setVisible(m_lines.isEmpty());
        m_emptyLine->setText(m_titles.isEmpty() ? l10n.deskSrNoTitles() : l10n.deskSrNoRoles());
        // This reads the titles anew and sets the empty line's text from them once more; on the
        // first run m_titles is still empty when the text above is chosen.
        updateAddMenu();
    }

    // Offers the job titles that have no line yet, compared by id. With titles A, B and C and a
    // line for B, the menu holds A and C; choosing A adds its line and builds the menu again
    // without it. It therefore has to run after each line added or removed.
    void updateAddMenu() {
        if (!m_addMenu) return;
        m_titles = titles();
        const AppLocalizations& l10n = tlCatalogue(this);
        QSet<QString> held;
        for (const RoleLine& line : m_lines) held.insert(line.jobTitleId);
        QList<DeskChoice> choices;
        for (const NamedItem& title : m_titles) {
            if (held.contains(title->id)) continue;
            // The entry's action runs long after this loop, and m_titles is replaced on the next
            // run, so it keeps its own copies.
            const QString id = title->id;
            const QString name = title->name;
            choices.append({.label = name, .onTap = [this, id, name] {
                                addRole(id, name);
                                updateRoles();
                            }});
        }
        // An empty menu gets one entry that does nothing and only shows a text, also when every
        // title already has a line.
        if (choices.isEmpty()) choices.append({.label = l10n.deskSrNoTitles()});
        m_addMenu->setChildren(choices);
        m_emptyLine->setText(m_titles.isEmpty() ? l10n.deskSrNoTitles() : l10n.deskSrNoRoles());
    }

    void save() {
        // Save is reached from the button and from Enter in the name and rate fields. The flag
        // stops a second write for all of them, which matters most for a new card that has no id
        // yet.
        if (m_saving) return;
        bool valid = m_name->validate();
        QList<RateTemplateRole> roles;
        const QString tag = tlCatalogue(this).localeName();
        // A rate whose field still shows what was loaded is saved as loaded, every stored digit kept.
        const auto rate = [&tag](const TlTextField* field, double stored) {
            return keptFieldNumber(rateCardRateValue(field->text(), tag).value_or(0), stored, fieldDecimals(NumberKind::rate)).value_or(0);
        };
        for (const RoleLine& line : m_lines) {
            // validate() stands before the && on purpose: the other way round, the first invalid
            // field would stop the rest from being checked and from showing their messages.
            valid = line.hour->validate() && valid;
            valid = line.day->validate() && valid;
            roles.append(RateTemplateRole({.jobTitle = line.jobTitle,
                                           .jobTitleId = line.jobTitleId,
                                           .manDayRate = rate(line.day, line.storedDay),
                                           .rate = rate(line.hour, line.storedHour)}));
        }
        if (!valid) return;
        const auto api = m_container.read(rateCardsApiProvider);
        // These copies let the landed callback work without the dialog, which may be gone when the
        // write ends; it must not capture this.
        Container* store = &m_container;
        const bool editing = m_editing;
        const std::shared_ptr<std::optional<QString>> savedId = m_savedId;
        runDialogWrite(this, saveRateCard(api, m_savedId, m_name->text(), m_currency, roles),
                       TlDialogWrite<>{.busy = [this](bool saving) { setSaving(saving); },
                                       .landed =
                                           [store, editing, savedId] {
                                               // Reads the edited card again, so that opening it
                                               // later starts from the saved values. For a new card
                                               // this dialog has watched no detail.
                                               if (editing && *savedId) store->invalidate(*rateCardProvider(**savedId));
                                               // The dialog does not know which search and page the
                                               // table shows, so the whole family is invalidated
                                               // instead of one query.
                                               store->invalidateFamily(&rateCardsProvider);
                                           },
                                       .notice = [](const AppLocalizations& l10n) { return l10n.deskSrSaved(); }});
    }

    // The busy callback of the write. Turning the buttons off does not stop Enter in a field;
    // m_saving does that in save().
    void setSaving(bool saving) {
        m_saving = saving;
        m_save->setLoading(saving);
        m_cancel->setEnabled(!saving);
    }

    Container& m_container;
    StateWatcher* m_watcher;
    // Shared with the running saveRateCard(), which fills in the id of a created card. The pointer
    // keeps it alive even if the dialog is destroyed first.
    std::shared_ptr<std::optional<QString>> m_savedId;
    // Set once from the id given at the start. It stays false when a first save has created the
    // card, so it does not tell whether m_savedId holds an id.
    bool m_editing;
    bool m_loaded = false;
    bool m_saving = false;
    QString m_currency = QStringLiteral("usd");
    // The titles of the last updateAddMenu(), kept to choose between the two texts of the empty
    // line.
    QList<NamedItem> m_titles;
    QVBoxLayout* m_layout;
    TlDialog* m_form = nullptr;
    QPointer<TlStatePart> m_loadState;
    TlTextField* m_name = nullptr;
    TlComboField* m_currencyField = nullptr;
    DeskMenuChip* m_addMenu = nullptr;
    QWidget* m_header = nullptr;
    QVBoxLayout* m_rows = nullptr;
    TlLabel* m_emptyLine = nullptr;
    QList<RoleLine> m_lines;
    TlButton* m_cancel = nullptr;
    TlButton* m_save = nullptr;
};

}  // namespace

// create() takes no roles, so a new card with two roles needs two calls, create() and then
// update(); one without roles needs only the first. An existing card goes straight to update().
// The parameters are taken by value because the coroutine can outlive the dialog that started it.
QCoro::Task<> saveRateCard(std::shared_ptr<RateCardsApi> api, std::shared_ptr<std::optional<QString>> id, QString name,
                           QString currency, QList<RateTemplateRole> roles) {
    if (!*id) {
        // The new id is stored before update() is called. If update() then fails, the next Save
        // finds the id and updates that card instead of creating a second one.
        const QString created = co_await api->create(name, currency);
        *id = created;
        if (roles.isEmpty()) co_return;
    }
    const QString target = **id;
    co_await api->update(target, name, currency, roles);
}

// Text that is empty or only spaces is 0.0, a valid rate; none is left for text that cannot be
// read as a number in the given locale.
std::optional<double> rateCardRateValue(const QString& text, const QString& localeTag) {
    if (text.trimmed().isEmpty()) return 0.0;
    return parseLocaleNumber(text, QLocale(localeTag));
}

QCoro::Task<bool> showRateCardDialog(QWidget* context, Container& container, std::optional<QString> id) {
    auto* dialog = new RateCardDialog(container, std::move(id));
    const std::optional<bool> saved = co_await showDeskDialog<bool>(context, dialog);
    // A dialog closed without a result counts as not saved.
    co_return saved.value_or(false);
}

DeskSetRateCardPage::DeskSetRateCardPage(Container& container, QWidget* parent)
    : DeskPageFrame(container, false, 8, parent) {
    auto* create = new TlButton(tlCatalogue(this).deskSrCreate(), TlButtonVariant::primary);
    create->setCompact(true);
    create->setLeadingIcon(TlIcons::add);
    connect(create, &TlButton::clicked, this, [this] { open(std::nullopt); });
    setHeader(deskPageHeader(this, &AppLocalizations::deskRateCard, &AppLocalizations::deskRcSubtitle, {create}));
    start();
}

// A new search starts on page 1, because the page shown may not exist in the new result: from page
// 4, a search with 12 hits at 10 per page has only two.
void DeskSetRateCardPage::setSearch(const QString& search) {
    m_query.search = search;
    m_query.page = 1;
    watcher()->rebuild();
}

void DeskSetRateCardPage::open(const std::optional<QString>& id) {
    // The dialog reads the rate cards again once its save landed, also when it was closed meanwhile.
    runFor(this, showRateCardDialog(this, container(), id), [](bool) {});
}

void DeskSetRateCardPage::remove(const RateCardRow& row) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QString id = row->id;
    const auto api = container().read(rateCardsApiProvider);
    // The lambda captures nothing on purpose. Its object ends with this method while the coroutine
    // still waits for the answer, and captures would end with it; parameters taken by value live
    // on in the coroutine.
    auto work = [](QWidget* context, std::shared_ptr<RateCardsApi> api, QString id, QString confirm, QString title,
                   QString message) -> QCoro::Task<bool> {
        TlConfirmOptions options;
        options.message = message;
        options.destructive = true;
        const bool confirmed = co_await showTlConfirm(context, confirm, title, options);
        if (!confirmed) co_return false;
        co_await api->remove(id);
        co_return true;
    };
    runFor(this, work(this, api, id, l10n.delete_(), l10n.deskSrDeleteTitle(), l10n.deskSrDeleteBody(row->name)),
           [this](bool removed) {
               // False means the question was declined: nothing was deleted, so there is neither a
               // notice nor a new read.
               if (!removed) return;
               container().invalidateFamily(&rateCardsProvider);
               TlMessenger::of(this).success(tlCatalogue(this).deskSrDeleted());
           },
           [this](const AppException& error) { TlMessenger::of(this).error(error); });
}

// Makes the table and the pager without data; rebuild() fills both, with the columns too. The
// search field and the pager start from m_query, so they agree with the query in use.
QWidget* DeskSetRateCardPage::buildContent() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 4, 24, 16);
    column->setSpacing(12);
    auto* searchRow = new QHBoxLayout;
    searchRow->addStretch(1);
    m_search = new DeskSearchField(l10n.deskSrSearch(), m_query.search, 340);
    connect(m_search, &DeskSearchField::changed, this, [this](const QString& text) { setSearch(text); });
    searchRow->addWidget(m_search);
    column->addLayout(searchRow);
    m_table = new TlDataTable<RateCardRow>;
    m_table->setRowHeight(52);
    m_table->setRowKey([](const RateCardRow& row) { return row->id; });
    m_table->setAccessibleName(l10n.deskRateCard());
    m_table->onOpen([this](const RateCardRow& row) { open(row->id); });
    m_table->setEmptyView(new TlEmptyState(l10n.deskSrEmpty(), {.icon = kPriceChange, .compact = true}));
    m_pager = new DeskPager(m_query.page, m_query.size, 0, {10, 20, 50, 100});
    // Only the query changes here. The rows follow when rebuild() gets the list for the new page.
    connect(m_pager, &DeskPager::pageRequested, this, [this](int page) {
        m_query.page = page;
        watcher()->rebuild();
    });
    // The same page number means other rows at another size. With 200 cards, page 5 at 20 a page
    // starts at card 81, but at 100 a page there are only two pages, so the count starts at 1
    // again.
    connect(m_pager, &DeskPager::pageSizeRequested, this, [this](int size) {
        m_query.size = size;
        m_query.page = 1;
        watcher()->rebuild();
    });
    column->addWidget(new DeskCpCard(m_table, m_pager), 1);
    return content;
}

void DeskSetRateCardPage::rebuild() {
    // A copy, so that trying again after a failure invalidates the query that failed, even if
    // m_query has moved on since.
    const RateCardQuery query = m_query;
    const AsyncValue<RateCardList> value = watcher()->watch(rateCardsProvider(query));
    const RateCardList* list = showValue(value, [this, query] { container().invalidate(*rateCardsProvider(query)); });
    // Without a list there are no rows to set, and what is shown instead is up to showValue().
    if (!list) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const QLocale locale(l10n.localeName());
    QList<TlColumn<RateCardRow>> columns;
    columns.append({.key = "name", .label = l10n.deskInsColName(),
                    .cell = [](const RateCardRow& r, QWidget* reuse) -> QWidget* {
                        return deskTextCell(reuse, r->name, tlTextRoles().bodyStrong, &TlColors::text);
                    },
                    .width = 360, .resizable = true});
    columns.append({.key = "currency", .label = l10n.lptCurrency(),
                    .text = [](const RateCardRow& r) { return r->currency.toUpper(); }, .width = 140, .resizable = true});
    columns.append({.key = "created", .label = l10n.deskAcColCreated(),
                    .cell = [locale](const RateCardRow& r, QWidget* reuse) -> QWidget* {
                        const QString day = r->createdAt ? formatDateSkeleton(r->createdAt->date(), "yMMMd", locale)
                                                         : QStringLiteral("—");
                        return deskTextCell(reuse, day, tlTextRoles().body, &TlColors::text3);
                    },
                    .width = 160, .resizable = true});
    // The menu entries can outlive a change of the page, so they hold a guarded pointer and do
    // nothing once the page is gone.
    const QPointer<DeskSetRateCardPage> self(this);
    columns.append({.key = "actions", .label = QString(),
                    .cell = [self, edit = l10n.edit(), del = l10n.delete_()](const RateCardRow& r, QWidget* reuse) -> QWidget* {
                        // The table may hand back a cell widget made for another row. Its label
                        // and entries must then be replaced together, or Edit and Delete would act
                        // on the earlier row. The cast gives null when there is no such widget,
                        // and a new menu is made.
                        auto* menu = dynamic_cast<DeskCpRowMenu*>(reuse);
                        const QString id = r->id;
                        const RateCardRow row = r;
                        const QList<DeskCpMenuEntry> entries = {
                            {TlIcons::edit, edit, [self, id] { if (self) self->open(id); }},
                            {TlIcons::deleteIcon, del, [self, row] { if (self) self->remove(row); }, &TlColors::redText}};
                        if (!menu) return new DeskCpRowMenu(r->name, entries);
                        menu->setRowLabel(r->name);
                        menu->setEntries(entries);
                        return menu;
                    },
                    .width = 56, .minWidth = 56});
    m_table->setColumns(columns);
    m_table->setRows(list->items);
    // The total comes from the list and the position from m_query, which cannot have changed since
    // the copy at the top of this run.
    m_pager->setValues(m_query.page, m_query.size, list->total);
}

}  // namespace tallowen

#include "moc_desk_set_rate_card_page.cpp"
