/*
 * Asks which parts of a task its duplicate takes over, and hands the answer back to the awaiting
 * caller. duplicateOptionKeys fixes both the keys and their order; the dialog makes one ticked row
 * per key and keeps the ticks in m_options. On confirm the list is packed into a QVariantList,
 * because the overlay route closes with a QVariant, and showDuplicateTaskDialog unpacks it into
 * typed pairs. Cancelling closes with an invalid QVariant, which the caller receives as nullopt.
 */
#include "desktop/pages/project/task_list/task_duplicate_dialog.h"

#include <QVBoxLayout>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/project/planning_form.h"
#include "desktop/widgets/task_dialog_frame.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// The last return serves "subscribers" and also any key without a branch, so a key added to
// duplicateOptionKeys needs its own line here or its row shows the subscribers text.
QString duplicateOptionText(const AppLocalizations& l10n, const QString& key) {
    if (key == QLatin1String("subtasks")) return l10n.deskDupSubtasks();
    if (key == QLatin1String("attachments")) return l10n.deskColAttachments();
    if (key == QLatin1String("dates")) return l10n.deskDupDates();
    if (key == QLatin1String("dependencies")) return l10n.satOptDependencies();
    if (key == QLatin1String("assignees")) return l10n.deskDupAssignees();
    if (key == QLatin1String("labels")) return l10n.deskDupLabels();
    if (key == QLatin1String("customFields")) return l10n.deskCustomFields();
    return l10n.deskDupSubscribers();
}

class DuplicateDialog : public QWidget {
public:
    explicit DuplicateDialog(const QString& name) {
        const AppLocalizations& l10n = tlCatalogue(this);
        for (const QString& key : duplicateOptionKeys()) m_options.append({key, true});
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* taskName = new TlLabel(name);
        taskName->setStyleRole(&TlTextTheme::bodySmall, &TlColors::text3);
        column->addWidget(taskName);
        column->addSpacing(8);
        auto* body = new TlLabel(l10n.deskDuplicateBody());
        body->setStyleRole(&TlTextTheme::bodySmall, &TlColors::text3);
        body->setWrapping(true);
        column->addWidget(body);
        column->addSpacing(8);
        // Row i edits entry i. The captured index stays right because m_options is filled before
        // this loop and never grows, shrinks or reorders afterwards. Rows and entries both start
        // as true, so they agree before the first toggle.
        for (int i = 0; i < m_options.size(); ++i) {
            auto* row = new PlanningCheckRow(duplicateOptionText(l10n, m_options.at(i).first));
            row->setChecked(true);
            row->layout()->setContentsMargins(6, 7, 6, 7);
            connect(row, &PlanningCheckRow::toggled, this, [this, i](bool on) { m_options[i].second = on; });
            column->addWidget(row);
        }
        auto* cancel = new TlButton(l10n.cancel(), TlButtonVariant::ghost);
        cancel->setCompact(true);
        connect(cancel, &TlButton::clicked, this, [this] { TlOverlayRoute::of(this)->close(QVariant()); });
        auto* confirm = new TlButton(l10n.docsDuplicate(), TlButtonVariant::primary);
        confirm->setCompact(true);
        connect(confirm, &TlButton::clicked, this, [this] {
            // A copy: what the dialog does later cannot reach the caller.
            QVariantList result;
            // Each entry becomes a two-element list, such as ["dates", false]. The outer QVariant
            // matters: appending a bare QVariantList would join its elements onto the result
            // instead of nesting them.
            for (const auto& [key, on] : std::as_const(m_options)) result.append(QVariant(QVariantList{key, on}));
            TlOverlayRoute::of(this)->close(result);
        });
        auto* frame = new TaskDialogFrame(l10n.deskDuplicateTitle(), content, {cancel, confirm}, 372);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(frame);
    }

private:
    DuplicateOptions m_options;
};

}  // namespace

const QStringList& duplicateOptionKeys() {
    // Built once, on the first call, so the returned reference stays valid between calls.
    static const QStringList keys{QStringLiteral("subtasks"),     QStringLiteral("attachments"),
                                  QStringLiteral("dates"),        QStringLiteral("dependencies"),
                                  QStringLiteral("assignees"),    QStringLiteral("labels"),
                                  QStringLiteral("customFields"), QStringLiteral("subscribers")};
    return keys;
}

QCoro::Task<std::optional<DuplicateOptions>> showDuplicateTaskDialog(QWidget* context, QString name) {
    const std::optional<QVariantList> answer = co_await showDeskDialog<QVariantList>(context, new DuplicateDialog(name));
    if (!answer) co_return std::nullopt;
    DuplicateOptions options;
    for (const QVariant& entry : *answer) {
        // An entry that is not a pair is skipped, not filled with a default.
        const QVariantList pair = entry.toList();
        if (pair.size() == 2) options.append({pair.at(0).toString(), pair.at(1).toBool()});
    }
    co_return options;
}

}  // namespace tallowen
