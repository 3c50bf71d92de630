/*
 * Collects a channel and a set of notification types in a form and sends them as one write. The
 * member fields hold the state: handlers change a field, then sync() copies the fields into the
 * widgets. The first show starts load(), refresh() asks for the channels to be fetched anew and
 * then runs load() again, and add() checks the input before it writes. While a save runs, m_saving
 * locks the inputs and makes add(), refresh() and the chip clicks return early.
 */
#include "desktop/pages/project/settings/desk_slack_project_dialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/utils/async.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_dialog_write.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/pages/project/planning_form.h"
#include "desktop/pages/project/settings/project_settings_parts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

// This order is shared: the constructor makes one chip per entry, sync() pairs chips with entries
// by index, and slackTypesInOrder() sorts by it. A new type also needs a branch in typeLabel().
QStringList slackNotificationTypes() {
    return {QStringLiteral("task_created"),   QStringLiteral("task_assigned"),  QStringLiteral("status_changed"),
            QStringLiteral("task_completed"), QStringLiteral("comment_added"), QStringLiteral("due_date_changed")};
}

// QSet has no fixed order, so the table is walked and not the set: {comment_added, task_created}
// gives [task_created, comment_added]. A type that isn't in the table is dropped.
QStringList slackTypesInOrder(const QSet<QString>& chosen) {
    QStringList list;
    for (const QString& type : slackNotificationTypes())
        if (chosen.contains(type)) list.append(type);
    return list;
}

namespace {

QString typeLabel(const AppLocalizations& l10n, const QString& type) {
    if (type == QLatin1String("task_created")) return l10n.pdiNotificationTypesTaskCreated();
    if (type == QLatin1String("task_assigned")) return l10n.pdiNotificationTypesTaskAssigned();
    if (type == QLatin1String("status_changed")) return l10n.pdiNotificationTypesStatusChanged();
    if (type == QLatin1String("task_completed")) return l10n.pdiNotificationTypesTaskCompleted();
    if (type == QLatin1String("comment_added")) return l10n.pdiNotificationTypesCommentAdded();
    if (type == QLatin1String("due_date_changed")) return l10n.pdiNotificationTypesDueDateChanged();
    // A type without a text of its own shows its raw identifier.
    return type;
}

}  // namespace

// Three types start out chosen: task_created, task_assigned and status_changed. No request is made
// here; showEvent() starts the first one.
DeskSlackProjectDialog::DeskSlackProjectDialog(Container& container, QString projectId, std::optional<QString> projectName,
                                               QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)),
      m_chosen{QStringLiteral("task_created"), QStringLiteral("task_assigned"), QStringLiteral("status_changed")} {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* content = new QWidget;
    content->setFixedWidth(440);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (projectName && !projectName->isEmpty()) {
        column->addWidget(psText(l10n.anPhColProject() + QStringLiteral(": ") + *projectName, tlTextRoles().body, &TlColors::text2));
        column->addSpacing(12);
    }
    auto* head = new QHBoxLayout;
    head->addWidget(psText(l10n.pdiSlackSelectChannel(), tlTextRoles().captionStrong), 1);
    m_refresh = new TlButton(l10n.iccRefresh(), TlButtonVariant::ghost);
    m_refresh->setCompact(true);
    m_refresh->setLeadingIcon(TlIcons::refresh);
    connect(m_refresh, &TlButton::clicked, this, &DeskSlackProjectDialog::refresh);
    head->addWidget(m_refresh);
    column->addLayout(head);
    m_box = new PlanningChoiceBox(l10n.pdiSlackSelectChannel());
    // Stores the id only; the next sync() hands it back to the box as the selection. No value
    // means the placeholder entry was picked, which add() rejects.
    connect(m_box, &PlanningChoiceBox::chosen, this, [this](const std::optional<QString>& id) { m_selected = id; });
    column->addWidget(m_box);
    column->addSpacing(14);
    column->addWidget(psText(l10n.pdiSlackSelectNotifications(), tlTextRoles().captionStrong));
    column->addSpacing(6);
    auto* chips = new QWidget;
    auto* wrap = new TlWrapLayout(chips, 6, 6);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (const QString& type : slackNotificationTypes()) {
        auto* chip = new TlChip(typeLabel(l10n, type));
        chip->setObjectName(QStringLiteral("slack-type-") + type);
        connect(chip, &TlChip::clicked, this, [this, type] {
            // The request already carries its own list of types, so a change made during the save
            // would show chips that differ from what was sent.
            if (m_saving) return;
            if (m_chosen.contains(type)) m_chosen.remove(type);
            else m_chosen.insert(type);
            sync();
        });
        // Appended in table order, which the index lookup in sync() relies on.
        m_chips.append(chip);
        wrap->addWidget(chip);
    }
    column->addWidget(chips);
    column->addSpacing(12);
    column->addWidget(psText(l10n.pdiSlackInviteBotTip(), tlTextRoles().caption, &TlColors::amberText));
    m_errorLabel = psText(QString(), tlTextRoles().caption, &TlColors::redText);
    column->addSpacing(10);
    column->addWidget(m_errorLabel);

    m_cancel = new TlButton(l10n.cancel(), TlButtonVariant::outline);
    connect(m_cancel, &TlButton::clicked, this, [this] {
        // The route is looked up at the click, since the dialog is not yet placed in an overlay
        // while it is being constructed. Without a route, Cancel does nothing.
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close();
    });
    m_add = new TlButton(l10n.pdiSlackAddButton(), TlButtonVariant::primary);
    m_add->setObjectName(QStringLiteral("slack-add"));
    connect(m_add, &TlButton::clicked, this, &DeskSlackProjectDialog::add);
    auto* dialog = new TlDialog(l10n.pdiSlackQuickAddTitle(), TlDialog::Options{.content = content, .actions = {m_cancel, m_add}});
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(dialog);
    // Has to come last, because sync() touches the box, the chips, the error label and all three
    // buttons.
    sync();
}

void DeskSlackProjectDialog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A widget can be shown more than once; the flag keeps later shows from loading again.
    if (m_started) return;
    m_started = true;
    load();
}

// Writes the whole state into the widgets and may be called at any time after construction. It
// reads the fields without changing them, so a handler sets its fields first and calls this
// afterwards.
void DeskSlackProjectDialog::sync() {
    const AppLocalizations& l10n = tlCatalogue(this);
    QList<PlanningChoice> choices;
    // The first entry carries no id, so the box can show that nothing is selected. It reads "…"
    // until the first load has ended, whether well or badly.
    choices.append({m_loading ? QStringLiteral("…") : l10n.pdiSlackSelectChannelPlaceholder(), std::nullopt});
    for (const SlackChannelOption& channel : m_channels)
        choices.append({(channel.isPrivate ? QStringLiteral("🔒 ") : QString()) + QLatin1Char('#') + channel.name, channel.id});
    m_box->setChoices(choices, m_selected);
    m_box->setEnabled(!m_saving);
    m_refresh->setEnabled(!m_refreshing && !m_saving);
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        // Chip i stands for entry i of the table: chip 2 is selected when m_chosen holds
        // status_changed.
        m_chips.at(i)->setSelected(m_chosen.contains(slackNotificationTypes().at(i)));
        m_chips.at(i)->setEnabled(!m_saving);
    }
    m_errorLabel->setText(m_error);
    m_errorLabel->setVisible(!m_error.isEmpty());
    m_cancel->setEnabled(!m_saving);
    m_add->setLoading(m_saving);
}

void DeskSlackProjectDialog::setChosen(const QSet<QString>& types) {
    m_chosen = types;
    sync();
}

void DeskSlackProjectDialog::selectChannel(const std::optional<QString>& id) {
    m_selected = id;
    sync();
}

void DeskSlackProjectDialog::load() {
    // The handle is captured by value because the failure text is needed only after this method
    // has returned.
    auto l10n = tlCatalogueHandle(this);
    runFor(
        this, m_container.read(integrationsApiProvider)->slackAvailableChannels(),
        [this](const QList<SlackChannelOption>& channels) {
            m_channels = channels;
            m_loading = false;
            sync();
        },
        [this, l10n](const AppException&) {
            // m_channels is left alone, so channels from an earlier load stay selectable beside
            // the error.
            m_error = l10n->pdiErrorsLoadChannelsFailed();
            m_loading = false;
            sync();
        });
}

void DeskSlackProjectDialog::refresh() {
    if (m_refreshing || m_saving) return;
    m_refreshing = true;
    // Takes away the message of an earlier attempt before the new one starts.
    m_error.clear();
    sync();
    auto l10n = tlCatalogueHandle(this);
    runFor(
        this, m_container.read(integrationsApiProvider)->slackRefreshChannels(),
        [this] {
            m_refreshing = false;
            sync();
            // The refresh call brings back no channels itself, so the list is read in a second
            // request. m_refreshing is already false by then, and a failure of that request shows
            // the load error instead of the refresh error.
            load();
        },
        [this, l10n](const AppException&) {
            m_error = l10n->pdiErrorsRefreshChannelsFailed();
            m_refreshing = false;
            sync();
        });
}

void DeskSlackProjectDialog::add() {
    if (m_saving) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    // The channel is checked before the types, so with both missing only the channel message
    // appears. The check also guarantees that m_selected holds a value when it is dereferenced
    // below.
    if (!m_selected) {
        m_error = l10n.pdiValidationSelectChannel();
        sync();
        return;
    }
    if (m_chosen.isEmpty()) {
        m_error = l10n.pdiValidationSelectNotifications();
        sync();
        return;
    }
    m_error.clear();
    // The landed callback captures this pointer and a copy of the id instead of the dialog, which
    // may be gone when the write completes. The container therefore has to outlive the dialog.
    Container* container = &m_container;
    const QString projectId = m_projectId;
    // The list's refresh and the notice follow the write, also when the dialog was dismissed meanwhile.
    runDialogWrite<void>(
        this, container->read(integrationsApiProvider)->slackAddProjectChannel(projectId, *m_selected, slackTypesInOrder(m_chosen)),
        {.busy =
             [this](bool busy) {
                 // Locks the box, refresh, chips and Cancel for the length of the write, and frees
                 // them again when it ends.
                 m_saving = busy;
                 sync();
             },
         .landed = [container, projectId] { container->invalidate(*slackProjectChannelsProvider(projectId)); },
         .notice = [](const AppLocalizations& l10n) { return l10n.pdiMessagesIntegrationAdded(); },
         .failureNotice = [](const AppLocalizations& l10n, const AppException&) { return l10n.pdiErrorsAddIntegrationFailed(); },
         .failed =
             [this](const AppException&) {
                 m_error = tlCatalogue(this).pdiErrorsAddIntegrationFailed();
             },
         .closeWith = QVariant()});
}

}  // namespace tallowen

#include "moc_desk_slack_project_dialog.cpp"
