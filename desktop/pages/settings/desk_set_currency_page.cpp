/*
 * Lets the user pick the organisation's base currency and previews the exchange rates for the pick
 * before it is saved. choose() only records the pick in m_pending and rebuilds, and save() sends
 * it. rebuild() compares the pick with the stored currency to decide whether saving is possible,
 * then passes it to showRates(), which switches between spinner, empty note and tile grid. The
 * remaining accessors report what the page currently shows.
 */
#include "desktop/pages/settings/desk_set_currency_page.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "core/widgets/tl_children.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/date_texts.h"
#include "core/utils/money_texts.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_spinner.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/pages/settings/desk_set_frame.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// One rate: the code in bold at the start, the rate at the end.
class RateTile : public QWidget {
public:
    RateTile() {
        setFixedWidth(190);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        m_code = new TlLabel;
        m_code->setStyleRole(&TlTextTheme::bodyStrong, &TlColors::text);
        row->addWidget(m_code);
        row->addStretch(1);
        m_rate = new TlLabel;
        m_rate->setStyleRole(&TlTextTheme::bodyEmphasis, &TlColors::primaryText);
        row->addWidget(m_rate);
    }
    void set(const QString& code, const QString& rate) {
        m_code->setText(code);
        m_rate->setText(rate);
        // The code and rate are separate labels, so the tile joins them into one name for
        // assistive tools.
        setAccessibleName(code + u' ' + rate);
    }
    QString code() const { return m_code->text(); }
    QString rate() const { return m_rate->text(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const TlColors& colors = TlContext::tl(this);
        painter.setPen(QPen(colors.border, 1));
        painter.setBrush(colors.surface2);
        // A 1-pixel pen is centred on its path. The half-pixel inset makes the outline of a
        // 190-pixel tile run from 0.5 to 189.5, so it fills whole pixels and is not cut off at the
        // edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }

private:
    TlLabel* m_code;
    TlLabel* m_rate;
};

// Codes are upper-cased here and again in choose(), since rebuild() compares them with the stored
// currency as exact text.
QList<TlComboOption> currencyOptions() {
    QList<TlComboOption> options;
    for (const PortalCurrency& currency : portalCurrencies()) {
        const QString code = currency.code.toUpper();
        options.append({code, code + QStringLiteral(" - ") + currency.name});
    }
    return options;
}

}  // namespace

DeskSetCurrencyPage::DeskSetCurrencyPage(Container& container, QWidget* parent)
    : DeskPageFrame(container, true, 4, parent) {
    setHeader(deskPageHeader(this, &AppLocalizations::lptCurrency, &AppLocalizations::deskSoCurrencySubtitle));
    start();
}

QWidget* DeskSetCurrencyPage::buildContent() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    QVBoxLayout* column = deskFormColumn(content);

    auto* choice = new QWidget;
    auto* choiceColumn = new QVBoxLayout(choice);
    choiceColumn->setContentsMargins(0, 0, 0, 0);
    choiceColumn->setSpacing(8);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    // Forgetting the last stored code makes the next rebuild() see a difference and set the
    // current entry of the newly created menu.
    m_saved.clear();
    m_menu = new TlComboField(QString(), currencyOptions(), QString());
    m_menu->setFixedWidth(320);
    m_menu->setAccessibleName(l10n.lptCurrency());
    connect(m_menu, &TlComboField::changed, this, [this](const QString& code) {
        // An empty code is dropped: stored in m_pending, it would count as a pick and hide the
        // saved currency from value_or().
        if (!code.isEmpty()) choose(code);
    });
    row->addWidget(m_menu);
    m_save = new TlButton(l10n.save(), TlButtonVariant::primary);
    m_save->setCompact(true);
    connect(m_save, &TlButton::clicked, this, [this] { save(); });
    row->addWidget(m_save);
    row->addStretch(1);
    choiceColumn->addLayout(row);
    m_adminNote = new TlLabel(l10n.deskSoCurrencyAdminOnly());
    m_adminNote->setFixedStyle(tlTextRoles().caption.withHeight(1.4), &TlColors::text3);
    m_adminNote->setWrapping(true);
    choiceColumn->addWidget(m_adminNote);
    column->addWidget(new DeskFinCard(l10n.lptCurrency(), choice));

    auto* trailing = new QWidget;
    auto* trailingRow = new QHBoxLayout(trailing);
    trailingRow->setContentsMargins(0, 0, 0, 0);
    trailingRow->setSpacing(8);
    m_updated = new TlLabel;
    m_updated->setStyleRole(&TlTextTheme::micro, &TlColors::text3);
    trailingRow->addWidget(m_updated);
    m_refresh = new TlIconButton(TlIcons::refresh, l10n.deskSoRatesRefresh(), 32);
    m_refresh->setIconSize(18);
    connect(m_refresh, &QAbstractButton::clicked, this, [this] {
        // Refreshes the rates on display, which are those of the unsaved pick if there is one.
        container().invalidate(*currencyRatesProvider(m_pending.value_or(m_saved)));
    });
    trailingRow->addWidget(m_refresh);
    m_ratesBody = new QWidget;
    auto* body = new QVBoxLayout(m_ratesBody);
    body->setContentsMargins(0, 0, 0, 0);
    m_spinner = new QWidget;
    auto* spin = new QVBoxLayout(m_spinner);
    spin->setContentsMargins(24, 24, 24, 24);
    spin->addWidget(new TlSpinner(24), 0, Qt::AlignCenter);
    body->addWidget(m_spinner);
    m_none = new TlLabel(l10n.deskSoRatesNone());
    m_none->setFixedStyle(tlTextRoles().body.withHeight(1.4), &TlColors::text3);
    body->addWidget(m_none);
    m_grid = new QWidget;
    m_gridLayout = new TlWrapLayout(m_grid, 10, 10);
    body->addWidget(m_grid);
    // The title stays empty until rebuild() knows which currency it has to name.
    m_ratesCard = new DeskFinCard(QString(), m_ratesBody, trailing);
    column->addWidget(m_ratesCard);
    return content;
}

void DeskSetCurrencyPage::rebuild() {
    const AsyncValue<OrgConfig> value = watcher()->watch(orgConfigProvider);
    const bool manages = deskSetManages(watcher());
    const OrgConfig* config = showValue(value, [this] { container().invalidate(orgConfigProvider); });
    if (!config) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    // With EUR stored and USD picked, selected is USD and changed is true, so Save is enabled and
    // the card shows the rates for USD. Picking EUR again makes changed false.
    const QString selected = m_pending.value_or(config->baseCurrency);
    const bool changed = selected != config->baseCurrency;
    // The menu is set only when the stored currency differs from the one last seen, and then to
    // the pick, so a reload does not discard an unsaved choice.
    if (m_saved != config->baseCurrency) {
        m_saved = config->baseCurrency;
        m_menu->setCurrent(selected);
    }
    m_menu->setEnabled(manages);
    m_save->setText(changed ? l10n.deskPfSetSave() : l10n.save());
    m_save->setEnabled(manages && changed && !m_saving);
    m_save->setLoading(m_saving);
    m_adminNote->setVisible(!manages);
    m_ratesCard->titleLabel()->setText(l10n.deskSoRatesTitle(selected));
    showRates(selected);
}

void DeskSetCurrencyPage::showRates(const QString& selected) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const AsyncValue<CurrencyRates> value = watcher()->watch(currencyRatesProvider(selected));
    const CurrencyRates* rates = value.valueOrNull();
    // The spinner needs both no rates and no error. Rates that are present are shown even if the
    // value also carries an error.
    m_spinner->setVisible(!rates && !value.hasError());
    const bool fetched = rates && rates->fetchedAt;
    m_updated->setVisible(fetched);
    if (fetched) m_updated->setText(l10n.deskSoRatesUpdated(formatSkeleton(*rates->fetchedAt, "jm", QLocale(l10n.localeName()))));
    const QList<std::pair<QString, double>> tiles = rates ? currencyRateTiles(*rates) : QList<std::pair<QString, double>>();
    // The note covers two cases: loading failed with nothing to show, or the rates arrived but
    // gave no tiles.
    m_none->setVisible((!rates && value.hasError()) || (rates && tiles.isEmpty()));
    m_grid->setVisible(!tiles.isEmpty());
    if (!rates) return;
    // The tiles are kept and refilled in place.
    const QLocale locale(l10n.localeName());
    // Taken before any tile is added, so the removal loop below sees only earlier tiles. With 5
    // tiles shown and 3 rates, the first 3 are refilled and the last 2 deleted; with 3 shown and 5
    // rates, 2 are created.
    QList<RateTile*> shown = tlChildrenOfType<RateTile>(m_grid, Qt::FindDirectChildrenOnly);
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        RateTile* tile = nullptr;
        if (i < shown.size()) {
            tile = shown[i];
        } else {
            tile = new RateTile;
            m_gridLayout->addWidget(tile);
        }
        tile->set(tiles[i].first, currencyRateText(tiles[i].second, locale));
        tile->show();
    }
    for (qsizetype i = tiles.size(); i < shown.size(); ++i) {
        // Taken out of the layout before deletion, so that the layout holds no item for a deleted
        // widget.
        m_gridLayout->removeWidget(shown[i]);
        delete shown[i];
    }
}

QList<std::pair<QString, QString>> DeskSetCurrencyPage::tiles() const {
    QList<std::pair<QString, QString>> list;
    // isVisibleTo() ignores whether the page itself is on screen. A hidden grid may still hold
    // tiles from earlier rates, and those are not reported.
    if (!m_grid || !m_grid->isVisibleTo(this)) return list;
    for (const RateTile* tile : tlChildrenOfType<RateTile>(m_grid, Qt::FindDirectChildrenOnly))
        list.append({tile->code(), tile->rate()});
    return list;
}

// Empty until the content is built; the accessors below guard against that in the same way.
QString DeskSetCurrencyPage::ratesTitle() const {
    return m_ratesCard ? m_ratesCard->titleLabel()->text() : QString();
}

QString DeskSetCurrencyPage::updatedText() const {
    return m_updated && m_updated->isVisibleTo(this) ? m_updated->text() : QString();
}

bool DeskSetCurrencyPage::showsAdminNote() const {
    return m_adminNote && m_adminNote->isVisibleTo(this);
}

// Nothing is sent here. The rebuild updates the Save button and watches the rates of the new code.
void DeskSetCurrencyPage::choose(const QString& code) {
    m_pending = code.toUpper();
    watcher()->rebuild();
}

// A second call during a save returns at once. m_saving is set before the rebuild so that the
// button is disabled and shows its loading state, and both callbacks clear it before rebuilding.
void DeskSetCurrencyPage::save() {
    if (m_saving) return;
    const QString code = m_pending.value_or(m_saved);
    m_saving = true;
    watcher()->rebuild();
    const auto api = container().read(orgConfigApiProvider);
    runFor(this, api->update(OrgConfigChange{.baseCurrency = code}),
           [this, code] {
               invalidateOrgConfig(container());
               // The code was captured when the save began, so the message names the currency that
               // was sent even if another has been picked since.
               TlMessenger::of(this).success(tlCatalogue(this).deskSoCurrencySaved(code));
               m_saving = false;
               watcher()->rebuild();
           },
           [this](const AppException& error) {
               TlMessenger::of(this).error(error);
               m_saving = false;
               watcher()->rebuild();
           });
}

}  // namespace tallowen

#include "moc_desk_set_currency_page.cpp"
