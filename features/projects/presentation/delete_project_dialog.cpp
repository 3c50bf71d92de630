/*
 * Asks for confirmation before a project is deleted and then runs the deletion as one coroutine.
 * The dialog keeps a single flag that the check box, the delete button and the row's toggle all go
 * through, and it reports its answer by closing its overlay route with true or false. The
 * coroutine waits for that answer, calls the project's actions, and only after success navigates
 * and shows the notice.
 */
#include "features/projects/presentation/delete_project_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_check.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_texts.h"
#include "features/projects/application/project_actions.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// The check box row on its rounded panel; the whole row toggles.
class ConfirmRow : public QWidget {
public:
    // The row's layout makes it the parent of the box, which the caller creates but does not
    // delete. The row keeps no checked state: it only calls `toggle`, and the dialog updates the
    // box.
    ConfirmRow(const QString& label, TlCheckBox* box, std::function<void()> toggle) : m_toggle(std::move(toggle)) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(10);
        auto* text = new TlLabel(label);
        text->setStyleRole(&TlTextTheme::heading, &TlColors::text);
        text->setWrapping(true);
        box->setAccessibleName(label);
        row->addWidget(box, 0, Qt::AlignTop);
        row->addWidget(text, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath panel = tlRoundedPath(QRectF(rect()), 14);
        p.fillPath(panel, TlContext::tl(this).surface2);
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, panel);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The release must still be inside the row, so pressing and then dragging off before
        // letting go changes nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) m_toggle();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Space) return m_toggle();
        // Other keys go to the base class, which ignores them, so that they can reach the parent
        // widgets.
        QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> m_toggle;
};

}  // namespace

DeleteProjectDialog::DeleteProjectDialog(const QString& projectName, QWidget* parent) : QWidget(parent) {
    const AppLocalizations& l10n = tlCatalogue(this);
    m_box = new TlCheckBox(false);
    // The flag is read when the row is activated, not when the lambda is made, so each activation
    // flips the current state.
    m_row = new ConfirmRow(l10n.deleteProjectConfirm(), m_box, [this] { setConfirmed(!m_confirmed); });
    m_cancel = new TlButton(l10n.cancel(), TlButtonVariant::secondary);
    m_cancel->setCompact(true);
    m_cancel->setExpand(true);
    // The route is looked up on the click, when the dialog is already being shown, and not during
    // construction.
    connect(m_cancel, &TlButton::clicked, this, [this] { TlOverlayRoute::of(this)->close(false); });
    m_delete = new TlButton(l10n.deleteProject(), TlButtonVariant::danger);
    m_delete->setCompact(true);
    m_delete->setExpand(true);
    m_delete->setEnabled(false);
    connect(m_delete, &TlButton::clicked, this, [this] {
        // Checks the flag again, so the route closes with true only while the box is ticked,
        // whatever the button's enabled state.
        if (m_confirmed) TlOverlayRoute::of(this)->close(true);
    });
    auto* dialog = new TlDialog(l10n.deleteProjectTitle(projectName), {.message = l10n.deleteProjectBody(),
                                                                      .icon = TlIcons::deleteIcon,
                                                                      .tone = TlTone::red,
                                                                      .content = m_row,
                                                                      .actions = {m_cancel, m_delete}});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dialog);
}

// The one place that changes the flag, keeping the box and the delete button in step with it.
void DeleteProjectDialog::setConfirmed(bool confirmed) {
    m_confirmed = confirmed;
    m_box->setChecked(confirmed);
    m_delete->setEnabled(confirmed);
}

// The strings are taken by value because the coroutine outlives the caller's expression.
// `container` is a reference and must stay alive until the flow ends, whereas `context` is not
// used after the dialog has been answered.
QCoro::Task<> confirmDeleteProject(QWidget* context, Container& container, QString projectId, QString projectName,
                                   DeleteProjectNavigate navigate) {
    // Everything the flow needs is taken now: the settings page may close while the dialog is open.
    const auto l10n = tlCatalogueHandle(context);
    const TlMessenger messenger = TlMessenger::of(context);
    const std::optional<bool> answer = co_await showDeskDialog<bool>(context, new DeleteProjectDialog(projectName));
    // A dismissed dialog gives no value and counts as a cancel.
    if (!answer.value_or(false)) co_return;
    try {
        // The root scope outlives every screen; the actions hold their value until the deletion ends.
        const auto actions = container.read(projectActionsProvider(projectId));
        co_await actions->deleteProject();
    } catch (const CancelledException&) {
        // Cancellation must be caught before the general handler, or it would be shown to the user
        // as an error.
        throw;
    } catch (...) {
        messenger.error(std::current_exception());
        co_return;
    }
    // An empty `navigate` is allowed: the user then stays in place and still gets the notice.
    if (navigate) navigate(QStringLiteral("/projects"));
    messenger.success(l10n->projectDeleted(projectName));
}

}  // namespace tallowen
