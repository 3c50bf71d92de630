/*
 * Builds an editor with a status menu, a short note and, for those who may edit, its own save
 * button. A watched provider feeds rebuild(), which seeds m_saved, m_chosen and the note field
 * from the first value and puts up a notice with a retry when loading fails. A pick or a typed
 * note ends in sync(), which derives the menu and the button from that shared state. save() sends
 * the chosen status with the trimmed note, and m_saved moves on only once the write has succeeded.
 */
#include "desktop/pages/project/settings/desk_delivery_confidence.h"

#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/network/app_exception_text.h"
#include "core/utils/async.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_text_area.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/project/settings/project_settings_parts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// The words of a delivery confidence, the same on every screen that shows one (Progress Tracking, Project
// Health): a project's health and a portal project's status have words of their own.
QString confidenceLabel(const AppLocalizations& l10n, const std::optional<QString>& status) {
    // An empty optional equals none of these strings, so a missing status falls through to the
    // "not set" text, as does a value that matches none of the three.
    if (status == QLatin1String(kConfidenceGreen)) return l10n.anStatOnTrack();
    if (status == QLatin1String(kConfidenceAmber)) return l10n.anStatAtRisk();
    if (status == QLatin1String(kConfidenceRed)) return l10n.anStatOffTrack();
    return l10n.pdcDeliveryConfidenceNotSet();
}

// Missing, empty and blank notes become the same nullopt, so isDirty() sees no difference between
// them. " On site " gives "On site", and "   " gives nullopt.
std::optional<QString> trimmedOrNone(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

}  // namespace

DeskDeliveryConfidence::DeskDeliveryConfidence(Container& container, QString projectId, bool canEdit, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)), m_canEdit(canEdit) {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(psText(l10n.pdcDeliveryConfidence(), tlTextRoles().bodyStrong));
    column->addSpacing(4);
    column->addWidget(psMuted(l10n.pdcDeliveryConfidenceHint(), tlTextRoles().caption));
    column->addSpacing(8);
    m_pickSlot = new QVBoxLayout;
    m_pickSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_pickSlot);
    column->addSpacing(10);
    m_note = new TlTextArea(l10n.pdcDeliveryConfidenceNotePlaceholder(), 2, 4);
    m_note->setAccessibleName(l10n.pdcDeliveryConfidenceNote());
    m_noteBox = psField(l10n.pdcDeliveryConfidenceNote(), m_note);
    column->addWidget(m_noteBox);
    connect(m_note, &TlTextArea::edited, this, [this](const QString& text) {
        // The note holds at most 280 characters.
        if (text.size() > 280) m_note->setText(text.left(280));
        sync();
    });
    // Without the right to edit no button is made and m_save stays null, so saveButton() can
    // return null and sync() has to check before using it.
    if (m_canEdit) {
        column->addSpacing(8);
        m_save = new TlButton(l10n.pdcSave(), TlButtonVariant::secondary);
        m_save->setCompact(true);
        connect(m_save, &TlButton::clicked, this, &DeskDeliveryConfidence::save);
        column->addWidget(m_save, 0, Qt::AlignLeft);
    }
    // The first pass is an explicit call because rebuild() reads through m_watcher, which must be
    // assigned by then. It also uses m_pickSlot, m_note and m_noteBox, so the watcher comes after
    // the layout.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

void DeskDeliveryConfidence::rebuild() {
    const AsyncValue<DeliveryConfidence> value = m_watcher->watch(deliveryConfidenceProvider(m_projectId));
    // The first value that arrives becomes the saved one; later reloads are not taken over.
    if (value.hasValue() && !m_saved) {
        // The note is stored trimmed while the field gets the raw text. noteValue() trims the
        // field too, so surrounding spaces in a loaded note don't make the form dirty.
        m_saved = DeliveryConfidence{trimmedOrNone(value.value().note), value.value().status};
        m_chosen = value.value().status;
        m_note->setText(value.value().note.value_or(QString()));
    }
    // A value that could not be loaded is unknown, not "Not set": the failure shows with a retry.
    const bool failed = !m_saved && value.hasError();
    // Once a value has arrived m_saved keeps failed false, so an error in a later reload leaves
    // the form usable. The test of m_loadError keeps repeated failures from stacking notices.
    if (failed && !m_loadError) {
        const AppLocalizations& l10n = tlCatalogue(this);
        auto* retry = new TlButton(l10n.ghSyncRetry(), TlButtonVariant::secondary);
        retry->setCompact(true);
        connect(retry, &TlButton::clicked, this, [this] { m_container.invalidate(*deliveryConfidenceProvider(m_projectId)); });
        m_loadError = new PsNotice(TlTone::red, TlIcons::errorOutline, QString(), errorMessage(l10n, value.error()), retry);
        m_pickSlot->insertWidget(0, m_loadError);
    } else if (!failed && m_loadError) {
        m_loadError->hide();
        m_loadError->deleteLater();
    }
    if (m_pick) m_pick->setVisible(!failed);
    m_noteBox->setVisible(!failed);
    sync();
}

std::optional<QString> DeskDeliveryConfidence::noteValue() const {
    return trimmedOrNone(m_note->text());
}

bool DeskDeliveryConfidence::isDirty() const {
    if (!m_saved) return false;
    // Both sides are trimmed, so a saved "Late" and a typed "Late " count as equal. Before the
    // first load nothing is dirty, which also keeps save() from sending an unloaded form.
    return m_chosen != m_saved->status || noteValue() != m_saved->note;
}

void DeskDeliveryConfidence::choose(const std::optional<QString>& status) {
    m_chosen = status;
    sync();
}

void DeskDeliveryConfidence::sync() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const bool enabled = m_canEdit && isLoaded() && !m_saving;
    QList<DeskChoice> choices;
    const std::optional<QString> values[] = {std::nullopt, QString::fromLatin1(kConfidenceGreen),
                                             QString::fromLatin1(kConfidenceAmber), QString::fromLatin1(kConfidenceRed)};
    // The order here is the menu's order, with "not set" first. Each entry captures its value by
    // copy because it is picked long after the loop has ended.
    for (const std::optional<QString>& value : values)
        choices.append({confidenceLabel(l10n, value), m_chosen == value, [this, value] { choose(value); }});
    // One drop-down, handed each new value: a note being typed leaves its menu open and its focus where it is.
    if (!m_pick) {
        // Made by the first sync(), which runs at the end of the first rebuild(), so m_pick is
        // still null earlier in that pass.
        m_pick = new PsPick(QString(), {}, false);
        m_pick->setFixedWidth(240);
        m_pickSlot->addWidget(m_pick, 0, Qt::AlignLeft);
    }
    m_pick->setValue(confidenceLabel(l10n, m_chosen), choices, enabled);
    m_pick->setObjectName(QStringLiteral("confidence-") + QString::fromLatin1(isLoaded() ? "true" : "false"));
    m_pick->setAccessibleName(l10n.pdcDeliveryConfidence());
    m_pick->setVisible(!m_loadError);
    // Unlike the menu, the note stays editable while a save runs; save() works on a copy taken
    // beforehand.
    m_note->setEnabled(m_canEdit && isLoaded());
    if (m_save) {
        m_save->setEnabled(isDirty() && !m_saving);
        m_save->setLoading(m_saving);
    }
}

void DeskDeliveryConfidence::save() {
    if (m_saving || !isDirty()) return;
    const DeliveryConfidence value{noteValue(), m_chosen};
    m_saving = true;
    sync();
    const TlMessenger messenger = TlMessenger::of(this);
    auto l10n = tlCatalogueHandle(this);
    auto api = m_container.read(deliveryConfidenceApiProvider);
    runFor(
        this, api->update(m_projectId, value),
        [this, value, messenger, l10n] {
            // Takes over the value that was sent, not the present field. If "A" was sent and the
            // note has grown to "AB" meanwhile, the form is dirty again and the button opens for
            // another save.
            m_saved = value;
            m_saving = false;
            sync();
            messenger.success(l10n->deskScSaved());
        },
        [this, messenger, l10n](const AppException&) {
            // m_saved is left alone, so the edits still count as dirty and the same save can be
            // tried again.
            m_saving = false;
            sync();
            messenger.show(l10n->pdcDeliveryConfidenceSaveFailed(), TlNoticeOptions{.kind = TlNoticeKind::error});
        });
}

}  // namespace tallowen

#include "moc_desk_delivery_confidence.cpp"
