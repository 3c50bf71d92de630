/*
 * Shows the stored organisation config as two switches, a days field and two import buttons, and
 * saves a setting as soon as it changes. buildContent() creates the controls, and rebuild() fills
 * them from orgConfigProvider. The switches call apply() directly, while the days field goes
 * through commitDays(), which checks the text first. apply() sends the change, then rebuilds the
 * page whether it succeeded or failed. m_daysText holds the text being edited, and m_config the
 * last stored config that was shown.
 */
#include "desktop/pages/settings/desk_set_config_page.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/widgets/imports/import_source_dialog.h"
#include "desktop/widgets/imports/import_tasks_dialog.h"
#include "desktop/pages/settings/desk_set_frame.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kUploadFile{0xe9fc};

TlLabel* note(const QString& text) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(tlTextRoles().caption.withHeight(1.4), &TlColors::text3);
    label->setWrapping(true);
    return label;
}

// Hands back two things: the widget is returned for the card, and its layout comes out through the
// reference so that the caller can add rows. The layout belongs to the widget.
QWidget* cardBody(QVBoxLayout*& column) {
    auto* body = new QWidget;
    column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return body;
}

}  // namespace

// start() is called here, after the header is set, because virtual calls reach this class's
// buildContent() and rebuild() only once the base constructor has finished.
DeskSetConfigPage::DeskSetConfigPage(Container& container, QWidget* parent) : DeskPageFrame(container, true, 4, parent) {
    setHeader(deskPageHeader(this, &AppLocalizations::deskConfiguration, &AppLocalizations::deskSoConfigSubtitle));
    start();
}

QWidget* DeskSetConfigPage::buildContent() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    QVBoxLayout* column = deskFormColumn(content);

    QVBoxLayout* tasks = nullptr;
    QWidget* tasksBody = cardBody(tasks);
    m_restrict = new TlSwitchRow(l10n.deskSoRestrictTitle(), l10n.deskSoRestrictHelp());
    connect(m_restrict, &TlSwitchRow::changed, this,
            [this](bool value) { apply(OrgConfigChange{.restrictTaskCreation = value}); });
    tasks->addWidget(m_restrict);
    tasks->addSpacing(6);
    tasks->addWidget(note(l10n.deskSoRestrictNote()));
    column->addWidget(new DeskFinCard(l10n.deskSoTaskManagement(), tasksBody));

    QVBoxLayout* time = nullptr;
    QWidget* timeBody = cardBody(time);
    m_backdate = new TlSwitchRow(l10n.deskSoBackdateTitle(), l10n.deskSoBackdateHelp());
    // A limit of 0 stands for "off", so the switch has no field of its own in the config. Turning
    // it on sends 7 days as the starting limit, and turning it off sends 0.
    connect(m_backdate, &TlSwitchRow::changed, this, [this](bool on) {
        m_daysText = on ? QStringLiteral("7") : QString();
        // The field is created further down in buildContent(), after this switch, hence the null
        // check.
        if (m_days) m_days->setText(m_daysText);
        apply(OrgConfigChange{.timelogBackdateLimitDays = on ? 7 : 0});
    });
    time->addWidget(m_backdate);
    m_daysBox = new QWidget;
    auto* daysColumn = new QVBoxLayout(m_daysBox);
    daysColumn->setContentsMargins(0, 8, 0, 0);
    daysColumn->setSpacing(6);
    auto* daysLabel = new TlLabel(l10n.deskSoBackdateDays());
    daysLabel->setStyleRole(&TlTextTheme::captionStrong, &TlColors::text2);
    daysColumn->addWidget(daysLabel);
    auto* daysRow = new QHBoxLayout;
    daysRow->setSpacing(8);
    m_days = new TlTextField(QString());
    m_days->setFixedWidth(200);
    m_days->setInputHints(Qt::ImhDigitsOnly);
    m_days->lineEdit()->setAccessibleName(l10n.deskSoBackdateDays());
    m_days->setText(m_daysText);
    // commitDays() and rebuild() work on m_daysText, not on the field, so each edit has to be
    // copied there.
    connect(m_days, &TlTextField::edited, this, [this](const QString& text) { m_daysText = text; });
    // Return, or leaving the field after a change.
    connect(m_days->lineEdit(), &QLineEdit::editingFinished, this, [this] { commitDays(); });
    daysRow->addWidget(m_days);
    auto* unit = new TlLabel(l10n.anCfdKpiDaysSub());
    unit->setStyleRole(&TlTextTheme::body, &TlColors::text3);
    daysRow->addWidget(unit);
    daysRow->addStretch(1);
    daysColumn->addLayout(daysRow);
    time->addWidget(m_daysBox);
    time->addSpacing(10);
    time->addWidget(note(l10n.deskSoBackdateNote()));
    column->addWidget(new DeskFinCard(l10n.deskSoTimeTracking(), timeBody));

    QVBoxLayout* import = nullptr;
    QWidget* importBody = cardBody(import);
    auto* description = new TlLabel(l10n.deskImConfigDesc());
    description->setFixedStyle(tlTextRoles().body.withHeight(1.4), &TlColors::text3);
    description->setWrapping(true);
    import->addWidget(description);
    import->addSpacing(12);
    auto* buttons = new QWidget;
    auto* wrap = new TlWrapLayout(buttons, 10, 10);
    m_choose = new TlButton(l10n.deskImChoose(), TlButtonVariant::primary);
    m_choose->setCompact(true);
    m_choose->setLeadingIcon(kUploadFile);
    // The dialog's result is ignored, as nothing on this page depends on it.
    connect(m_choose, &TlButton::clicked, this, [this] { runFor(this, showImportTasksDialog(this, container()), [](bool) {}); });
    wrap->addWidget(m_choose);
    m_source = new TlButton(l10n.impwImportHeader(), TlButtonVariant::outline);
    m_source->setCompact(true);
    m_source->setLeadingIcon(TlIcons::download);
    connect(m_source, &TlButton::clicked, this, [this] { runFor(this, showImportSourceDialog(this, container()), [](bool) {}); });
    wrap->addWidget(m_source);
    import->addWidget(buttons);
    column->addWidget(new DeskFinCard(l10n.deskImOpenFromConfig(), importBody));
    return content;
}

void DeskSetConfigPage::rebuild() {
    const AsyncValue<OrgConfig> value = watcher()->watch(orgConfigProvider);
    const bool manages = deskSetManages(watcher());
    // With no config to show, the pass ends here and the controls keep their state. The callback
    // invalidates the provider.
    const OrgConfig* config = showValue(value, [this] { container().invalidate(orgConfigProvider); });
    if (!config) return;
    // Kept because commitDays() runs outside a rebuild and needs the saved limit.
    m_config = *config;
    const int limit = config->timelogBackdateLimitDays;
    // Only an empty text is filled from the config, so a rebuild does not overwrite typing: with a
    // limit of 14 and "3" in the field, "3" stays.
    if (m_daysText.isEmpty() && limit > 0) {
        m_daysText = QString::number(limit);
        m_days->setText(m_daysText);
    }
    // The switches show the stored values, so after a failed save this pass puts them back.
    m_restrict->setValue(config->restrictTaskCreation);
    m_backdate->setValue(limit > 0);
    // Locked during a save as well as for users who may not manage the settings.
    m_restrict->setInteractive(manages && !m_busy);
    m_backdate->setInteractive(manages && !m_busy);
    m_daysBox->setVisible(limit > 0);
    m_days->setEnabled(manages);
}

// With 7 saved, "14" is sent, "7" sends nothing, and "0", "400" or an empty text puts "7" back. An
// unparsable text leaves ok false, so it takes the same path as a number out of range.
void DeskSetConfigPage::commitDays() {
    bool ok = false;
    const int days = m_daysText.trimmed().toInt(&ok);
    const int saved = m_config.timelogBackdateLimitDays;
    if (ok && days >= 1 && days <= 365) {
        if (days != saved) apply(OrgConfigChange{.timelogBackdateLimitDays = days});
        return;
    }
    m_daysText = QString::number(saved);
    m_days->setText(m_daysText);
}

// The one path for saving on this page. m_busy is set before the first rebuild so that this pass
// locks the switches, and both callbacks clear it before theirs, or the switches would stay
// locked.
void DeskSetConfigPage::apply(OrgConfigChange change) {
    m_busy = true;
    watcher()->rebuild();
    const auto api = container().read(orgConfigApiProvider);
    runFor(this, api->update(change),
           [this] {
               invalidateOrgConfig(container());
               m_busy = false;
               watcher()->rebuild();
           },
           [this](const AppException& error) {
               TlMessenger::of(this).error(error);
               m_busy = false;
               watcher()->rebuild();
           });
}

}  // namespace tallowen

#include "moc_desk_set_config_page.cpp"
