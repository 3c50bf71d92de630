/*
 * Asks which parts of a task a copy should carry over, and returns the answer to the awaiting
 * caller. The option keys come in one fixed order from duplicateOptionKeys(); the dialog pairs
 * each with a flag that starts as on, and each row writes its flag back through a callback.
 * Closing goes through the overlay route: an empty QVariant for cancel, a list of key and flag
 * pairs for confirm. showDuplicateTaskDialog() turns that list back into typed options, so the
 * dialog's own state does not leave it.
 */
#include "desktop/pages/project/task_duplicate_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_check.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/project/task_dialog_frame.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// Maps an option key to its label. The last return has no test of its own: it serves
// "subscribers", and a key added to duplicateOptionKeys() without a branch here would show that
// label too.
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

// One option: the box in front of its text; the whole row toggles (a click, Space).
class DuplicateCheckRow : public QWidget {
public:
    // The box starts checked, which has to agree with the true that DuplicateDialog stores for
    // each key: changed runs on a toggle only, so a different start would go unnoticed until the
    // first press.
    DuplicateCheckRow(const QString& label, std::function<void(bool)> changed) : m_changed(std::move(changed)) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        // The row takes the focus itself, so it carries the label as its name, as the box does.
        setAccessibleName(label);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(6, 7, 6, 7);
        row->setSpacing(10);
        m_box = new TlCheckBox(true);
        m_box->setAccessibleName(label);
        auto* text = new TlLabel(label);
        text->setStyleRole(&TlTextTheme::bodyMedium);
        row->addWidget(m_box);
        row->addWidget(text, 1);
    }
    bool isChecked() const { return m_box->isChecked(); }
    // Flips the box first and then reports the state read back from it, so the callback gets the
    // new value: a checked box reports false.
    void toggle() {
        m_box->setChecked(!m_box->isChecked());
        m_changed(m_box->isChecked());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The row paints nothing of its own except the focus mark; without the focus the children
        // are the whole picture.
        if (!hasFocus()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        tlPaintFocusMark(p, this, tlRoundedPath(QRectF(rect()).adjusted(1, 1, -1, -1), 8));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Only a release still inside the row counts, so a press can be called off by dragging
        // away before letting go.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) toggle();
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Space ends here; other keys go on to QWidget, which lets them travel to the parent, so
        // keys the dialog's surroundings handle keep working.
        if (event->key() == Qt::Key_Space) return toggle();
        QWidget::keyPressEvent(event);
    }

private:
    TlCheckBox* m_box;
    std::function<void(bool)> m_changed;
};

class DuplicateDialog : public QWidget {
public:
    // Fills m_options before the rows are made, because the loop below makes one row per entry and
    // each row's callback refers to its entry by index.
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
        for (int i = 0; i < m_options.size(); ++i) {
            // The index is captured rather than a reference to the entry, and it stays right
            // because m_options is neither reordered nor resized after the constructor's first
            // loop. Unchecking the third row, for instance, sets m_options[2].second to false, the
            // flag of "dates".
            column->addWidget(new DuplicateCheckRow(duplicateOptionText(l10n, m_options.at(i).first),
                                                    [this, i](bool on) { m_options[i].second = on; }));
        }
        auto* cancel = new TlButton(l10n.cancel(), TlButtonVariant::ghost);
        cancel->setCompact(true);
        // An empty QVariant tells the caller that nothing was chosen, which differs from a
        // confirmed answer with each box unchecked: that one still lists the keys, with false
        // beside them.
        connect(cancel, &TlButton::clicked, this, [this] { TlOverlayRoute::of(this)->close(QVariant()); });
        auto* confirm = new TlButton(l10n.docsDuplicate(), TlButtonVariant::primary);
        confirm->setCompact(true);
        connect(confirm, &TlButton::clicked, this, [this] {
            // A copy: what the dialog does later cannot reach the caller.
            QVariantList result;
            // Each entry becomes a two-element list such as {"labels", true}, since the route
            // hands over a QVariant; showDuplicateTaskDialog() expects exactly this shape.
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

// One static list, built at the first call and then shared, so the returned reference stays valid.
// Its order is the order of the rows and of the returned options.
const QStringList& duplicateOptionKeys() {
    static const QStringList keys{QStringLiteral("subtasks"),     QStringLiteral("attachments"),
                                  QStringLiteral("dates"),        QStringLiteral("dependencies"),
                                  QStringLiteral("assignees"),    QStringLiteral("labels"),
                                  QStringLiteral("customFields"), QStringLiteral("subscribers")};
    return keys;
}

// The name is taken by value because a coroutine's frame keeps its parameters, whereas a reference
// could dangle once the caller has moved on.
QCoro::Task<std::optional<DuplicateOptions>> showDuplicateTaskDialog(QWidget* context, QString name) {
    const std::optional<QVariantList> answer = co_await showDeskDialog<QVariantList>(context, new DuplicateDialog(name));
    // No answer means that the dialog was left without confirming, and the caller gets nullopt
    // instead of an empty list of options.
    if (!answer) co_return std::nullopt;
    DuplicateOptions options;
    for (const QVariant& entry : *answer) {
        const QVariantList pair = entry.toList();
        // Entries that are not a pair are passed over, so at(0) and at(1) stay within the list.
        if (pair.size() == 2) options.append({pair.at(0).toString(), pair.at(1).toBool()});
    }
    co_return options;
}

}  // namespace tallowen
