/*
 * Shows a client project's overview and lets staff edit what the client sees, publish updates and
 * keep internal notes. The tab widget watches one overview value and builds two cards from its
 * first successful read; later reads pass on only the computed progress and dates and the update
 * list, so unsaved typing survives a reload. Each card holds its own draft beside the last saved
 * values, and its setters change the draft and call refresh(), which derives the button states
 * from it. Writes run as coroutines outside the widgets: they await the service, then invalidate
 * the providers, which brings the new overview back through the tab's rebuild().
 */
#include "desktop/pages/client_portal/projects/overview_tab.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/json/iso_date.h"
#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/date_texts.h"
#include "core/utils/errors.h"
#include "core/utils/text_utils.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_discard.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_run_write.h"
#include "core/widgets/tl_segmented.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/client_portal/documents/document_parts.h"
#include "desktop/pages/client_portal/shared/parts.h"
#include "desktop/pages/client_portal/projects/projects_page.h"
#include "desktop/pages/client_portal/requests/request_parts.h"
#include "features/docs/presentation/description_view.h"
#include "features/portal/application/portal_clients.h"
#include "features/portal/application/portal_requests.h"
#include "features/portal/application/portal_workspace.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "features/tasks/data/description_html.h"
#include "core/widgets/tl_date_sheet.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// The editable part of an overview, used as the starting point of both the saved values and the
// draft. A missing manual progress becomes 0 here, so the percent field has a number to show.
ClientOverviewEdit editOf(const ClientProjectOverview& o) {
    return ClientOverviewEdit{.allowClientUploads = o.allowClientUploads,
                              .clientSummary = o.clientSummary,
                              .expectedCompletion = o.expectedCompletion,
                              .manualProgress = o.manualProgress.value_or(0),
                              .phase = o.phase,
                              .primaryContactId = o.primaryContactId,
                              .progressManual = o.progressManual,
                              .startDate = o.startDate,
                              .status = o.status};
}

// Stacks the widgets in a new box. The layout makes them children of the box, but the box itself
// has no parent, so the caller must place it in a layout or widget that takes ownership.
QWidget* overviewColumn(const QList<QWidget*>& widgets, int spacing) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* w : widgets) layout->addWidget(w);
    return box;
}

// One published update: the author, its age, "Latest" on the first, and the body.
class UpdateRow : public QWidget {
public:
    // `first` drops the divider and narrows the top margin from 12 to 4 pixels. An update without
    // a publishing time keeps its place in the row with an empty age text.
    UpdateRow(const AppLocalizations& l10n, const PortalProjectUpdate& update, bool latest, const QDateTime& now,
              bool first) : m_first(first) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, first ? 4 : 12, 0, 0);
        layout->setSpacing(6);
        auto* head = new QHBoxLayout;
        head->setSpacing(8);
        head->addWidget(deskCpLabel(update.author, tlTextRoles().captionStrong, &TlColors::text));
        const QLocale locale(l10n.localeName());
        head->addWidget(deskCpLabel(update.publishedAt ? relativeTime(l10n, *update.publishedAt, now, locale) : QString(), tlTextRoles().caption, &TlColors::text3));
        head->addStretch(1);
        if (latest) head->addWidget(new TlPill(l10n.deskCpjLatest(), TlTone::blue));
        layout->addLayout(head);
        layout->addWidget(new DescriptionView(DescriptionHtml::toLines(update.body), 200));
    }

protected:
    // The divider is one pixel high and lies inside the 12 pixel top margin set by the
    // constructor, so it doesn't touch the author line. The colour is looked up at each paint
    // rather than stored.
    void paintEvent(QPaintEvent*) override {
        if (m_first) return;
        QPainter p(this);
        p.fillRect(QRectF(0, 0, width(), 1), TlContext::tl(this).border);
    }

private:
    bool m_first;
};

// The writes of the tab; what shows the written values is invalidated also when the tab has closed meanwhile.
// The overview itself reads again too: another tab of the page (the milestones) keeps it alive, and a card
// opened anew takes its values from it.
QCoro::Task<> saveCall(Container& container, QString projectId, ClientOverviewEdit edit) {
    const std::shared_ptr<PortalProjectWorkspaceApi> api = container.read(portalProjectWorkspaceApiProvider);
    // Everything below waits for the service: invalidating earlier could read the old values
    // again, and when the call throws nothing is invalidated.
    co_await api->saveOverview(projectId, edit);
    container.invalidate(*portalProjectProvider(projectId));
    container.invalidateFamily(&portalProjectsProvider);
    container.invalidate(*portalProjectOverviewProvider(projectId));
}

// Internal notes are part of the overview alone, so unlike saveCall() the project and the project
// lists are left as they are.
QCoro::Task<> notesCall(Container& container, QString projectId, QString notes) {
    const std::shared_ptr<PortalProjectWorkspaceApi> api = container.read(portalProjectWorkspaceApiProvider);
    co_await api->saveNotes(projectId, notes);
    container.invalidate(*portalProjectOverviewProvider(projectId));
}

// The list of updates isn't extended by hand: the invalidated overview is read again, and the
// tab's rebuild() hands its updates to setUpdates().
QCoro::Task<> publishCall(Container& container, QString projectId, QString body) {
    const std::shared_ptr<PortalProjectWorkspaceApi> api = container.read(portalProjectWorkspaceApiProvider);
    co_await api->publishUpdate(projectId, body);
    container.invalidate(*portalProjectOverviewProvider(projectId));
}

}  // namespace

// Turns typed text into a percent from 0 to 100; empty text or text with anything but digits gives
// 0. "007" loses two zeros and gives 7, "150" is clamped to 100, and "-5" gives 0 because of its
// sign.
int deskCpManualProgress(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    // QChar::isDigit() also accepts digits of other scripts, hence the second test that lets only
    // ASCII through.
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > 127) return 0;
    // Digits only; past three significant digits it is past 100 all the same.
    qsizetype lead = 0;
    while (lead < t.size() - 1 && t.at(lead) == u'0') ++lead;
    // The loop above stops before the last character, so "000" still leaves "0" to convert. The
    // length test that follows comes before toInt(), as a very long number would overflow there
    // and come back as 0 instead of 100.
    const QStringView digits = QStringView(t).mid(lead);
    if (digits.size() > 3) return 100;
    return std::clamp(digits.toInt(), 0, 100);
}

// ---- Information card ------------------------------------------------------------------------------

DeskCpInfoCard::DeskCpInfoCard(Container& container, QString projectId, const ClientProjectOverview& overview,
                               QWidget* parent)
    : QWidget(parent), m_container(container), m_id(std::move(projectId)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    // m_draft starts as a copy of m_saved, so a fresh card has nothing to save. The computed
    // progress and dates are kept apart from both: they are only displayed and are not part of
    // what save() sends.
    m_saved = editOf(overview);
    m_draft = m_saved;
    m_autoProgress = overview.tallowenProgress;
    m_autoStart = overview.tallowenStartDate;
    m_autoEnd = overview.tallowenEndDate;

    auto* body = new QWidget;
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    QList<TlComboOption> statuses;
    // Each option is keyed by the status's wire text; the handler below finds the status again by
    // comparing those texts, and a value that matches none leaves the draft alone.
    for (ClientProjectStatus status : kClientProjectStatuses) statuses.append({wireText(status), deskCpProjectStatusName(l10n, status)});
    m_status = new TlComboField(l10n.status(), statuses, wireText(m_draft.status), TlComboField::Density::dense);
    connect(m_status, &TlComboField::changed, this, [this](const QString& value) {
        for (ClientProjectStatus status : kClientProjectStatuses)
            if (wireText(status) == value) setStatus(status);
    });
    rows->addWidget(new DeskCpFormRow(l10n.status(), m_status));

    // The empty key stands for no phase and is turned back into nullopt when chosen.
    QList<TlComboOption> phases{{QString(), l10n.notSet()}};
    for (const QString& phase : portalProjectPhases()) phases.append({phase, deskCpPhaseName(l10n, phase)});
    // A stored phase outside the known list gets an option of its own, labelled with its raw text.
    // Without it the list would have no entry for the current value.
    if (m_draft.phase && !portalProjectPhases().contains(*m_draft.phase)) phases.append({*m_draft.phase, *m_draft.phase});
    m_phase = new TlComboField(l10n.deskCpjCurrentPhase(), phases, m_draft.phase.value_or(QString()), TlComboField::Density::dense);
    connect(m_phase, &TlComboField::changed, this, [this](const QString& value) {
        setPhase(value.isEmpty() ? std::nullopt : std::optional<QString>(value));
    });
    rows->addWidget(new DeskCpFormRow(l10n.deskCpjCurrentPhase(), m_phase));

    rows->addWidget(new DeskCpFormRow(l10n.deskCpjProgress(), makeProgressField()));

    rows->addWidget(makeDatesField());

    // Starts with the "not set" entry alone; refreshContacts() adds the staff once they are read.
    m_contact = new TlComboField(l10n.deskCpjContact(), {{QString(), l10n.notSet()}}, m_draft.primaryContactId.value_or(QString()),
                                 TlComboField::Density::dense);
    connect(m_contact, &TlComboField::changed, this, [this](const QString& value) {
        setContact(value.isEmpty() ? std::nullopt : std::optional<QString>(value));
    });
    rows->addWidget(new DeskCpFormRow(l10n.deskCpjContact(),
                                      overviewColumn({m_contact, deskCpLabel(l10n.deskCpjContactHint(), tlTextRoles().caption, &TlColors::text3, true)}, 6)));

    // The editor gets its text once, here. refresh() doesn't write to it, so a summary put into
    // the draft by other code would not appear in it.
    auto* summary = new DeskCpNotesEditor(m_draft.clientSummary, false);
    connect(summary, &DeskCpNotesEditor::changed, this, [this](const QString& html) { setSummary(html); });
    rows->addWidget(new DeskCpFormRow(l10n.deskCpjSummary(),
                                      overviewColumn({summary, deskCpLabel(l10n.deskCpjSummaryHint(), tlTextRoles().caption, &TlColors::text3, true)}, 6)));

    m_uploads = new TlSwitchRow(l10n.deskCpjUploads(), l10n.deskCpjUploadsHint());
    m_uploads->setValue(m_draft.allowClientUploads);
    connect(m_uploads, &TlSwitchRow::changed, this, [this](bool value) { setUploads(value); });
    rows->addWidget(m_uploads);

    m_save = new TlButton(l10n.save(), TlButtonVariant::primary);
    m_save->setCompact(true);
    connect(m_save, &TlButton::clicked, this, [this] { save(); });
    auto* saveRow = new QHBoxLayout;
    saveRow->setContentsMargins(0, 14, 0, 0);
    saveRow->addStretch(1);
    saveRow->addWidget(m_save);
    rows->addLayout(saveRow);

    auto* card = new DeskFinCard(l10n.deskCpjInfoTitle(), body, new TlPill(l10n.deskCpjShown(), TlTone::green));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);

    // Has to come after the fields are built: the first rebuild() fills m_contact, and refresh()
    // then touches the widgets made above, including the Save button.
    m_watcher = new StateWatcher(container, this, [this] { refreshContacts(); });
    m_watcher->rebuild();
    refresh();
}

// The progress: where it comes from (Tallowen or typed), the typed percent or the computed one with its hint.
QWidget* DeskCpInfoCard::makeProgressField() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* progress = new QWidget;
    auto* progressColumn = new QVBoxLayout(progress);
    progressColumn->setContentsMargins(0, 0, 0, 0);
    progressColumn->setSpacing(8);
    // The option values are the draft's progressManual flag itself: false for computed progress,
    // true for typed.
    m_source = new TlSegmented({{false, l10n.deskCpjProgressTl()}, {true, l10n.deskCpjProgressManual()}}, m_draft.progressManual);
    m_source->setAccessibleName(l10n.deskCpjProgress());
    connect(m_source, &TlSegmented::changed, this, [this](const QVariant& value) { setProgressManual(value.toBool()); });
    progressColumn->addWidget(m_source, 0, Qt::AlignLeft);
    // The typed and the computed box both exist from the start; refresh() shows one and hides the
    // other, so switching back and forth doesn't lose the typed percent.
    m_manualBox = new QWidget;
    auto* manualRow = new QHBoxLayout(m_manualBox);
    manualRow->setContentsMargins(0, 0, 0, 0);
    manualRow->setSpacing(6);
    m_progress = new TlTextField(QString());
    m_progress->setFixedWidth(120);
    m_progress->lineEdit()->setAccessibleName(l10n.deskCpjProgressManual());
    // Limits typing to three digits, which still allows up to 999; the clamp to 100 happens in
    // setManualProgressText(). A line edit doesn't own its validator, so the field is given as its
    // parent.
    m_progress->lineEdit()->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), m_progress));
    m_progress->setText(QString::number(m_draft.manualProgress.value_or(0)));
    connect(m_progress, &TlTextField::edited, this, [this](const QString& text) { setManualProgressText(text); });
    manualRow->addWidget(m_progress);
    manualRow->addWidget(deskCpLabel(QStringLiteral("%"), tlTextRoles().bodyStrong, &TlColors::text2));
    m_manualHint = deskCpLabel(l10n.deskCpjProgressManualHint(), tlTextRoles().caption, &TlColors::text3, true);
    manualRow->addWidget(m_manualHint, 1);
    progressColumn->addWidget(m_manualBox);
    m_autoBox = new QWidget;
    auto* autoRow = new QHBoxLayout(m_autoBox);
    autoRow->setContentsMargins(0, 0, 0, 0);
    autoRow->setSpacing(10);
    m_autoValue = deskCpLabel(QString(), tlTextRoles().headline, &TlColors::text);
    autoRow->addWidget(m_autoValue);
    m_autoHint = deskCpLabel(QString(), tlTextRoles().caption, &TlColors::text3, true);
    autoRow->addWidget(m_autoHint, 1);
    progressColumn->addWidget(m_autoBox);
    return progress;
}

// The start and expected dates, each a button that opens the date sheet, over their hint.
QWidget* DeskCpInfoCard::makeDatesField() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* dates = new QWidget;
    auto* datesColumn = new QVBoxLayout(dates);
    datesColumn->setContentsMargins(0, 0, 0, 14);
    datesColumn->setSpacing(6);
    auto* dateRow = new QHBoxLayout;
    dateRow->setSpacing(10);
    QList<TlButton*> dateButtons;
    // Builds the start button, then the end button. `start` is captured by value, so each button
    // opens the sheet for its own date. Their texts stay empty until refresh() fills them.
    for (bool start : {true, false}) {
        auto* holder = new QVBoxLayout;
        holder->setSpacing(6);
        holder->addWidget(deskCpLabel(start ? l10n.fieldStartDate() : l10n.deskCpjExpected(), tlTextRoles().captionStrong, &TlColors::text2));
        auto* button = new TlButton(QString(), TlButtonVariant::outline);
        button->setCompact(true);
        button->setLeadingIcon(cp_icon::calendar);
        button->setAccessibleName(start ? l10n.fieldStartDate() : l10n.deskCpjExpected());
        connect(button, &TlButton::clicked, this, [this, start] { pickDate(start); });
        holder->addWidget(button);
        dateRow->addLayout(holder, 1);
        (start ? m_start : m_end) = button;
    }
    datesColumn->addLayout(dateRow);
    m_datesHint = deskCpLabel(QString(), tlTextRoles().caption, &TlColors::text3, true);
    datesColumn->addWidget(m_datesHint);
    return dates;
}

QLineEdit* DeskCpInfoCard::progressEdit() const {
    return m_progress->lineEdit();
}

// Runs at construction and again when the staff list changes. While the staff are loading or
// couldn't be read, "not set" is the only choice, but the draft keeps its contact id, so saving in
// that state doesn't drop the contact.
void DeskCpInfoCard::refreshContacts() {
    const AppLocalizations& l10n = tlCatalogue(this);
    QList<TlComboOption> options{{QString(), l10n.notSet()}};
    const AsyncValue<QList<PortalRef>> value = m_watcher->watch(portalStaffProvider);
    if (const QList<PortalRef>* staff = value.valueOrNull())
        for (const PortalRef& member : *staff) options.append({member.id, member.name});
    // Options are replaced only when they differ. The selection is set afterwards from the draft,
    // because the id may have had no matching entry until the staff arrived.
    if (m_contact->options() != options) m_contact->setOptions(options);
    m_contact->setCurrent(m_draft.primaryContactId.value_or(QString()));
}

// Takes only the computed values from a newly read overview. m_draft and m_saved are left alone on
// purpose: copying the other fields here would overwrite what the user is editing.
void DeskCpInfoCard::setAutomatic(const ClientProjectOverview& overview) {
    m_autoProgress = overview.tallowenProgress;
    m_autoStart = overview.tallowenStartDate;
    m_autoEnd = overview.tallowenEndDate;
    refresh();
}

// Brings the controls in line with the draft and the saving flag. The setters end here, so a new
// field that affects the display or the Save button needs its update in this one place. The
// percent field and the summary editor are not written, as the user may be typing in them.
void DeskCpInfoCard::refresh() {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_status->setCurrent(wireText(m_draft.status));
    m_phase->setCurrent(m_draft.phase.value_or(QString()));
    m_contact->setCurrent(m_draft.primaryContactId.value_or(QString()));
    m_source->setSelected(m_draft.progressManual);
    const bool manual = m_draft.progressManual;
    m_manualBox->setVisible(manual);
    m_autoBox->setVisible(!manual);
    // The computed progress is fractional and shown rounded to the nearest whole percent: 66.4
    // reads 66%, 66.5 reads 67%.
    const int automatic = int(std::lround(m_autoProgress));
    m_autoValue->setText(QString::number(automatic) + u'%');
    m_autoHint->setText(l10n.deskCpjProgressTlHint(automatic));
    // Manual progress brings manual dates with it; otherwise the computed ones are shown and the
    // buttons are disabled. The draft's own dates stay untouched meanwhile and reappear when
    // manual is chosen again.
    const std::optional<QString> start = manual ? m_draft.startDate : m_autoStart;
    const std::optional<QString> end = manual ? m_draft.expectedCompletion : m_autoEnd;
    // A missing date and an empty text both read as "not set".
    m_start->setText(start && !start->isEmpty() ? *start : l10n.notSet());
    m_end->setText(end && !end->isEmpty() ? *end : l10n.notSet());
    m_start->setEnabled(manual);
    m_end->setEnabled(manual);
    m_datesHint->setText(manual ? l10n.deskCpjDatesBlank() : l10n.deskCpjDatesTl());
    m_uploads->setValue(m_draft.allowClientUploads);
    m_save->setEnabled(isDirty() && !m_saving);
    m_save->setLoading(m_saving);
}

void DeskCpInfoCard::setStatus(ClientProjectStatus status) {
    m_draft.status = status;
    refresh();
}

void DeskCpInfoCard::setPhase(std::optional<QString> phase) {
    m_draft.phase = std::move(phase);
    refresh();
}

// Flips the flag only. The typed percent and dates remain in the draft and are sent with the next
// save even when progress is computed.
void DeskCpInfoCard::setProgressManual(bool manual) {
    m_draft.progressManual = manual;
    refresh();
}

// Stores the parsed percent, then corrects the field if its text isn't the plain form of that
// number. "007" stores 7 and is rewritten as "7"; an emptied field stores 0 but is left blank. A
// second pass with the corrected text changes nothing, since "7" already equals its number.
void DeskCpInfoCard::setManualProgressText(const QString& text) {
    const int value = deskCpManualProgress(text);
    m_draft.manualProgress = value;
    // The field shows what is kept: "150" reads 100, "50.5" reads 0. An emptied field stays empty while typing.
    if (!text.isEmpty() && text != QString::number(value)) m_progress->setText(QString::number(value));
    refresh();
}

void DeskCpInfoCard::setContact(std::optional<QString> contact) {
    m_draft.primaryContactId = std::move(contact);
    refresh();
}

// Runs on each change reported by the editor; refresh() is needed here only to bring the Save
// button up to date.
void DeskCpInfoCard::setSummary(const QString& html) {
    m_draft.clientSummary = html;
    refresh();
}

void DeskCpInfoCard::setUploads(bool allow) {
    m_draft.allowClientUploads = allow;
    refresh();
}

// Changes the draft alone; nothing is sent until save(). The text is shown on the button exactly
// as it is stored.
void DeskCpInfoCard::setDate(bool start, const QString& day) {
    (start ? m_draft.startDate : m_draft.expectedCompletion) = day;
    refresh();
}

// Opens the date sheet for one of the two dates and writes the answer to the draft through
// setDate(). It does nothing while progress is computed, since the dates on display are then not
// the draft's.
void DeskCpInfoCard::pickDate(bool start) {
    if (!m_draft.progressManual) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    const QDateTime now = m_container.read(clockProvider)->now();
    const std::optional<QString>& text = start ? m_draft.startDate : m_draft.expectedCompletion;
    std::optional<QDateTime> current;
    // Text that isn't an ISO day leaves `current` empty, so the sheet opens without a chosen date.
    if (text) {
        const QDate day = QDate::fromString(*text, Qt::ISODate);
        // Noon lies well inside the day, whereas local midnight doesn't exist on some
        // daylight-saving days.
        if (day.isValid()) current = QDateTime(day, QTime(12, 0));
    }
    const DateSheetBounds bounds{QDate(2000, 1, 1), QDate(2100, 1, 1)};
    runFor(this, showDateSheet(this, current, now, start ? l10n.fieldStartDate() : l10n.deskCpjExpected(), bounds),
           [this, start](const std::optional<DateSheetResult>& result) {
               // Dismissed, or cleared: a date once set stays.
               if (!result || !result->date) return;
               // The day is taken in local time. In a zone two hours ahead of UTC, a result of
               // 22:00 UTC on 1 May is midnight on 2 May, and 2 May is the day to keep; reading
               // the date without converting would give 1 May.
               setDate(start, formatIsoDate(result->date->toLocalTime().date()));
           });
}

// Sends the whole draft, not just the changed fields. The guard covers calls that don't come
// through the button, which is disabled in the same cases.
void DeskCpInfoCard::save() {
    if (m_saving || !isDirty()) return;
    // A copy, because the draft can still change while the write runs; the saved state must be
    // what was really sent.
    const ClientOverviewEdit sent = m_draft;
    runBusyWrite(
        this, saveCall(m_container, m_id, sent),
        [this](bool busy) {
            // The flag goes through refresh(), which disables Save and shows it loading, so a
            // second click can't start another write.
            m_saving = busy;
            refresh();
        },
        [this, sent] {
            m_saved = sent;
            m_draft = sent;
            // Puts the stored number back into the field: one that was emptied and saved as 0 now
            // reads "0".
            m_progress->setText(QString::number(sent.manualProgress.value_or(0)));
            TlMessenger::of(this).success(tlCatalogue(this).deskCpjSaved());
        });
}

// ---- Side cards ------------------------------------------------------------------------------------

DeskCpSideCards::DeskCpSideCards(Container& container, QString projectId, const ClientProjectOverview& overview,
                                 QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_id(std::move(projectId)),
      m_notes(overview.internalNotes),
      m_savedNotes(overview.internalNotes),
      m_updates(overview.updates) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    auto* publishBody = new QWidget;
    auto* publishColumn = new QVBoxLayout(publishBody);
    publishColumn->setContentsMargins(0, 0, 0, 0);
    publishColumn->setSpacing(10);
    // The update editor sits in a layout of its own so that newUpdateEditor() can swap it without
    // disturbing the row and the list below.
    m_editorHolder = new QVBoxLayout;
    m_editorHolder->setContentsMargins(0, 0, 0, 0);
    publishColumn->addLayout(m_editorHolder);
    auto* publishRow = new QHBoxLayout;
    publishRow->setSpacing(10);
    publishRow->addWidget(deskCpLabel(l10n.deskCpjPublishAudience(), tlTextRoles().caption, &TlColors::text3, true), 1);
    m_publish = new TlButton(l10n.deskCpjPublish(), TlButtonVariant::primary);
    m_publish->setCompact(true);
    connect(m_publish, &TlButton::clicked, this, [this] { publish(); });
    publishRow->addWidget(m_publish);
    publishColumn->addLayout(publishRow);
    m_list = new QVBoxLayout;
    m_list->setContentsMargins(0, 6, 0, 0);
    m_list->setSpacing(0);
    publishColumn->addLayout(m_list);
    layout->addWidget(new DeskFinCard(l10n.deskCpjPublishTitle(), publishBody));

    auto* notesBody = new QWidget;
    auto* notesColumn = new QVBoxLayout(notesBody);
    notesColumn->setContentsMargins(0, 0, 0, 0);
    notesColumn->setSpacing(10);
    // Filled once with the notes from the first read. Later reads pass only updates to this card,
    // so notes being typed aren't replaced.
    auto* notesEditor = new DeskCpNotesEditor(m_notes, false);
    connect(notesEditor, &DeskCpNotesEditor::changed, this, [this](const QString& html) { setNotes(html); });
    notesColumn->addWidget(notesEditor);
    m_saveNotes = new TlButton(l10n.deskCprSaveNotes(), TlButtonVariant::outline);
    m_saveNotes->setCompact(true);
    connect(m_saveNotes, &TlButton::clicked, this, [this] { saveNotes(); });
    notesColumn->addWidget(m_saveNotes, 0, Qt::AlignRight);
    layout->addWidget(new DeskFinCard(l10n.deskCpjNotes(), notesBody, new TlPill(l10n.deskCpjNeverShown(), TlTone::gray)));
    layout->addStretch(1);

    // Comes last because newUpdateEditor() calls refresh(), which needs both buttons, and
    // setUpdates() needs the list layout.
    newUpdateEditor();
    setUpdates(m_updates);
}

// Gives the publish card an empty editor, at construction and after each published update.
// m_update is cleared along with it, so refresh() turns Publish off until something is typed.
void DeskCpSideCards::newUpdateEditor() {
    if (m_updateEditor) {
        m_editorHolder->removeWidget(m_updateEditor);
        // Deletion is deferred to the event loop, so a signal or event of the old editor that is
        // still being handled can finish first.
        m_updateEditor->deleteLater();
    }
    m_update.clear();
    m_updateEditor = new DeskCpNotesEditor(QString(), false);
    connect(m_updateEditor, &DeskCpNotesEditor::changed, this, [this](const QString& html) { setUpdateText(html); });
    m_editorHolder->addWidget(m_updateEditor);
    refresh();
}

// The widgets now in the update list, in order. With no updates this is the one text label, so a
// size of 1 doesn't prove there is an update.
QList<QWidget*> DeskCpSideCards::updateRows() const {
    QList<QWidget*> rows;
    for (int i = 0; i < m_list->count(); ++i)
        if (QWidget* w = m_list->itemAt(i)->widget()) rows.append(w);
    return rows;
}

void DeskCpSideCards::setUpdates(const QList<PortalProjectUpdate>& updates) {
    // The constructor passes m_updates itself; assigning a QList to itself leaves it intact, so
    // `updates` stays valid below.
    m_updates = updates;
    tlClearLayout(m_list);
    const AppLocalizations& l10n = tlCatalogue(this);
    if (updates.isEmpty()) {
        m_list->addWidget(deskCpLabel(l10n.deskCpjNoUpdates(), tlTextRoles().body, &TlColors::text3));
        return;
    }
    // Read once, so the ages in the list are all measured from the same moment.
    const QDateTime now = m_container.read(clockProvider)->now();
    // Shows the first four at most: six updates give rows 0 to 3, two give rows 0 and 1. Nothing
    // is sorted here; the first entry gets the "Latest" pill, so the list must arrive newest
    // first.
    for (int i = 0; i < std::min<qsizetype>(4, updates.size()); ++i)
        m_list->addWidget(new UpdateRow(l10n, updates.at(i), i == 0, now, i == 0));
}

void DeskCpSideCards::setUpdateText(const QString& html) {
    m_update = html;
    refresh();
}

void DeskCpSideCards::setNotes(const QString& html) {
    m_notes = html;
    refresh();
}

// The plain text decides, not the HTML, so formatting around nothing but spaces doesn't count as
// an update.
bool DeskCpSideCards::canPublish() const {
    return !m_publishing && !richToPlain(m_update).trimmed().isEmpty();
}

// Publishing and saving notes have separate flags, so one can run while the other's button stays
// usable.
void DeskCpSideCards::refresh() {
    m_publish->setEnabled(canPublish());
    m_publish->setLoading(m_publishing);
    m_saveNotes->setEnabled(m_notes != m_savedNotes && !m_savingNotes);
    m_saveNotes->setLoading(m_savingNotes);
}

// The text is copied into the coroutine's own parameter, so clearing m_update afterwards doesn't
// affect it. The new entry reaches the list through the invalidated overview, not through this
// method.
void DeskCpSideCards::publish() {
    if (!canPublish()) return;
    runBusyWrite(
        this, publishCall(m_container, m_id, m_update),
        [this](bool busy) {
            m_publishing = busy;
            refresh();
        },
        [this] {
            TlMessenger::of(this).success(tlCatalogue(this).deskCpjPublished());
            newUpdateEditor();
        });
}

void DeskCpSideCards::saveNotes() {
    if (m_savingNotes || m_notes == m_savedNotes) return;
    // Notes may be typed on while the write runs. If "a" was sent and the editor now holds "ab",
    // m_savedNotes becomes "a" and the rest still counts as unsaved.
    const QString sent = m_notes;
    runBusyWrite(
        this, notesCall(m_container, m_id, sent),
        [this](bool busy) {
            m_savingNotes = busy;
            refresh();
        },
        [this, sent] {
            m_savedNotes = sent;
            TlMessenger::of(this).success(tlCatalogue(this).deskCpjNotesSaved());
        });
}

// ---- The tab ---------------------------------------------------------------------------------------

DeskCpProjectOverview::DeskCpProjectOverview(Container& container, QString projectId, QWidget* parent)
    : QWidget(parent), m_container(container), m_id(std::move(projectId)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Stays empty until rebuild() has an overview to build the cards from.
    m_columns = new QWidget;
    auto* row = new QHBoxLayout(m_columns);
    row->setContentsMargins(0, 0, 0, 16);
    row->setSpacing(16);
    m_body = new DeskCpBody(6, deskCpScrollArea(m_columns));
    layout->addWidget(m_body);
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    // The first rebuild() shows loading, an error or the content in m_body, so the body has to
    // exist by now.
    m_watcher->rebuild();
}

// Runs at construction and whenever the watched overview changes. Loading and error views appear
// only when there is no value at all; as long as one is held, the cards are shown.
void DeskCpProjectOverview::rebuild() {
    const AsyncValue<ClientProjectOverview> value = m_watcher->watch(portalProjectOverviewProvider(m_id));
    const ClientProjectOverview* overview = value.valueOrNull();
    if (!overview) {
        // The retry handler invalidates the provider, so the overview is read again and the result
        // comes back through this method.
        if (value.hasError())
            m_body->showError(value.error(), [this] { m_container.invalidate(*portalProjectOverviewProvider(m_id)); });
        else m_body->showLoading();
        return;
    }
    // The cards are created once and then updated in place. Building them anew on each read would
    // throw away unsaved edits, and every save causes such a read.
    if (!m_info) {
        // The cast relies on the constructor having given m_columns a QHBoxLayout; changing that
        // layout's type means changing this line too.
        auto* row = static_cast<QHBoxLayout*>(m_columns->layout());
        m_info = new DeskCpInfoCard(m_container, m_id, *overview);
        m_side = new DeskCpSideCards(m_container, m_id, *overview);
        // Stretch 3 to 2: where the contents allow it, 1000 pixels besides the spacing are split
        // into 600 for the information card and 400 for the side cards.
        row->addWidget(m_info, 3, Qt::AlignTop);
        row->addWidget(m_side, 2, Qt::AlignTop);
    } else {
        m_info->setAutomatic(*overview);
        m_side->setUpdates(overview->updates);
    }
    m_body->showContent();
}

}  // namespace tallowen

#include "moc_overview_tab.cpp"
