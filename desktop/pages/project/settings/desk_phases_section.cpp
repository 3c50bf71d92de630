/*
 * Shows a project's phases as rows and lets an editor add, rename, recolour, reorder and delete
 * them. rebuild() watches the phases provider and feeds a keyed list of rows, which hand their
 * clicks back to the section. The writes go through run(), which sends the request and then loads
 * the phases again, so the rows follow the reloaded data and not a local edit. Only a move takes
 * the m_moving lock, which keeps the arrow buttons off until its reload is over.
 */
#include "desktop/pages/project/settings/desk_phases_section.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/colour_codes.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/project/settings/project_settings_parts.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/task_list_controller.h"
#include "features/tasks/data/tasks_api.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

// Moves one id by `step` places. A position or target outside the list returns the ids unchanged,
// which move() reads as nothing to do. The target needs no correction after takeAt(), as it is the
// index in the finished list: for a, b, c with position 0 and step 1, taking a leaves b, c, and
// inserting at 1 gives b, a, c.
QStringList deskPhasesMoved(QStringList ids, int position, int step) {
    const int target = position + step;
    if (position < 0 || position >= ids.size() || target < 0 || target >= ids.size()) return ids;
    const QString id = ids.takeAt(position);
    ids.insert(target, id);
    return ids;
}

namespace {

// The phase's colour square; with a menu it opens the five colours.
class PhaseColourSquare : public DeskMenuChip {
public:
    PhaseColourSquare(const QString& tip, const QList<DeskChoice>& choices)
        : DeskMenuChip(QString(), TlIcon(), false, choices) {
        setFixedSize(22, 22);
        setToolTip(tip);
        setAccessibleName(tip);
    }
    void setColour(const QColor& colour) {
        if (colour == m_colour) return;
        m_colour = colour;
        update();
    }

protected:
    // Replaces the chip's own painting entirely. The 14-pixel square sits 4 pixels in from each
    // side (4 + 14 + 4 = 22, the fixed size), which leaves room for the focus ring around it.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_colour);
        p.drawRoundedRect(QRectF(4, 4, 14, 14), 3, 3);
        if (hasFocus()) {
            QPainterPath ring;
            ring.addRoundedRect(QRectF(rect()), 5, 5);
            tlPaintFocusMark(p, this, ring);
        }
    }

private:
    QColor m_colour;
};

}  // namespace

// One phase's row: its colour, its name and, for an editor, move up and down, rename and delete.
class DeskPhaseRow : public QWidget {
public:
    // Sets up what stays the same for this phase: its id and its controls. Name, colour and
    // position come from setPhase(). For a viewer the colour list is empty, m_up and m_down stay
    // null and m_buttons stays empty.
    DeskPhaseRow(DeskPhasesSection* section, const PhaseOption& phase, bool canEdit) : m_id(phase->id) {
        const AppLocalizations& l10n = tlCatalogue(section);
        setObjectName(QStringLiteral("phase-") + m_id);
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(0, 4, 0, 4);
        line->setSpacing(10);
        QList<DeskChoice> colours;
        if (canEdit)
            for (const QString& code : planningColourCodes())
                colours.append({code, false, [section, id = m_id, code] { section->recolour(id, code); }, false,
                                colorFromHex(code)});
        m_square = new PhaseColourSquare(l10n.ppsColor(), colours);
        m_square->setObjectName(QStringLiteral("phase-colour-") + m_id);
        m_square->setEnabled(canEdit);
        line->addWidget(m_square);
        m_name = psText(QString(), tlTextRoles().leadEmphasis);
        line->addWidget(m_name, 1);
        if (canEdit) {
            // Adds a button to the row in the order of the calls and records it in m_buttons, from
            // which setPhase() gives each one its description. The phase id at the end of the
            // object name keeps the rows' buttons apart.
            auto icon = [&](const TlIcon& glyph, const QString& tip, const QString& key) {
                auto* button = new TlIconButton(glyph, tip, 28);
                button->setObjectName(key + m_id);
                line->addWidget(button);
                m_buttons.append(button);
                return button;
            };
            m_up = icon(TlIcons::arrowUpward, l10n.moveUp(), QStringLiteral("phase-up-"));
            // m_position is read at the click, so a row that has changed place moves from where it
            // is now.
            connect(m_up, &TlIconButton::clicked, section, [this, section] { section->move(m_position, -1); });
            m_down = icon(TlIcons::arrowDownward, l10n.moveDown(), QStringLiteral("phase-down-"));
            connect(m_down, &TlIconButton::clicked, section, [this, section] { section->move(m_position, 1); });
            auto* edit = icon(TlIcons::edit, l10n.rename(), QStringLiteral("phase-rename-"));
            connect(edit, &TlIconButton::clicked, section, [this, section] { section->rename(m_id, m_name->text()); });
            auto* bin = icon(TlIcons::deleteIcon, l10n.delete_(), QStringLiteral("phase-delete-"));
            connect(bin, &TlIconButton::clicked, section, [this, section] { section->remove(m_id); });
        }
    }

    // The phase as it is now, at `position` of `count`; the moves wait while one runs.
    void setPhase(const PhaseOption& phase, int position, int count, bool moving) {
        m_position = position;
        m_square->setColour(colorFromHex(phase->colorCode.value_or(QString())));
        // Which phase the controls belong to, for assistive technology.
        m_square->setAccessibleDescription(phase->name);
        for (TlIconButton* button : std::as_const(m_buttons)) button->setAccessibleDescription(phase->name);
        m_name->setText(phase->name);
        // The pointers are null for a viewer. With a count of 3, position 0 has no way up and
        // position 2 has no way down (2 + 1 is not below 3); the row between them has both, unless
        // a move is running.
        if (m_up) m_up->setEnabled(position > 0 && !moving);
        if (m_down) m_down->setEnabled(position + 1 < count && !moving);
    }

private:
    QString m_id;
    int m_position = 0;
    PhaseColourSquare* m_square;
    TlLabel* m_name;
    TlIconButton* m_up = nullptr;
    TlIconButton* m_down = nullptr;
    QList<TlIconButton*> m_buttons;
};

DeskPhasesSection::DeskPhasesSection(Container& container, QString projectId, bool canEdit, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)), m_canEdit(canEdit) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_state = new TlStatePart;
    column->addWidget(m_state);
    // Rows are matched by phase id, so a reorder or a rename updates an existing row instead of
    // making a new one. They start at index 1 of the column because m_state takes index 0.
    m_rows = new TlKeyedList<PhaseOption, DeskPhaseRow>(
        column, [](const PhaseOption& phase) { return phase->id; },
        [this](const PhaseOption& phase) { return new DeskPhaseRow(this, phase, m_canEdit); },
        [this](DeskPhaseRow* row, const PhaseOption& phase) {
            row->setPhase(phase, int(m_shownIds.indexOf(phase->id)), int(m_shownIds.size()), m_moving);
        },
        1);
    m_column = column;
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

namespace {

// The write, then the phases (and the rows, which show them) loaded again. The reload is part of the work: a
// move's lock holds until the shown order is the new one, and the list is fresh also when the section went
// meanwhile. A failed reload is the list's failed refresh (it keeps the order shown), not a failed write.
QCoro::Task<> writeThenReload(QCoro::Task<> write, Container* container, QString projectId) {
    // A failed write throws here, so nothing is invalidated and the error reaches run(). The
    // coroutine works with the container and its own copy of the project id, and does not touch
    // the section.
    co_await std::move(write);
    container->invalidate(*taskListProvider(projectId));
    const auto phases = projectPhasesProvider(projectId);
    container->invalidate(*phases);
    (void)co_await readAfterWrite("phases", container->future(phases), QStringLiteral("reloading the phases"));
}

}  // namespace

template <class Work>
void DeskPhasesSection::run(Work work, bool isMove) {
    if (isMove) {
        m_moving = true;
        m_watcher->rebuild();
    }
    Container* container = &m_container;
    const QString projectId = m_projectId;
    const TlMessenger messenger = TlMessenger::of(this);
    runFor(
        this, writeThenReload(std::move(work), container, projectId),
        [this, isMove] {
            // Both handlers lower the lock, so a failed move also gives the arrows back. The flag
            // is touched only for a move: a rename that ends while a move is running must not
            // release that move's lock. The rebuild then passes the new state to the rows.
            if (isMove) m_moving = false;
            m_watcher->rebuild();
        },
        [this, messenger, isMove](const AppException& error) {
            messenger.error(error);
            if (isMove) m_moving = false;
            m_watcher->rebuild();
        });
}

void DeskPhasesSection::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const AsyncValue<QList<PhaseOption>> phases = m_watcher->watch(projectPhasesProvider(m_projectId));
    // An unknown list offers no way to add to it: the error with a retry instead.
    const bool known = phases.hasValue();
    if (m_canEdit && known && !m_add) {
        m_add = new TlButton(l10n.rmeAddPhase(), TlButtonVariant::ghost);
        m_add->setLeadingIcon(TlIcons::add);
        m_add->setObjectName(QStringLiteral("phase-add"));
        connect(m_add, &TlButton::clicked, this, &DeskPhasesSection::add);
        m_column->addWidget(m_add, 0, Qt::AlignLeft);
    } else if (!known && m_add) {
        // deleteLater() acts only when control is back in the event loop, so the button is hidden
        // first. Clearing the pointer lets a later rebuild make a new one once the list is known
        // again.
        m_add->hide();
        m_add->deleteLater();
        m_add = nullptr;
    }
    const QList<PhaseOption> list = known ? phases.value() : QList<PhaseOption>();
    // The error takes the view only when no list is held; after a failed refresh the earlier rows
    // stay.
    if (phases.hasError() && !known) {
        m_state->showError(phases.error(), [this] { m_container.invalidate(*projectPhasesProvider(m_projectId)); });
    } else if (list.isEmpty()) {
        m_state->showView(QStringLiteral("none"), [&l10n] { return psMuted(l10n.ppsNoPhases(), tlTextRoles().body); });
    } else {
        m_state->clear();
    }
    // Filled before setValues(), because the row updater looks up each row's position and the
    // count in m_shownIds.
    m_shownIds.clear();
    for (const PhaseOption& phase : list) m_shownIds.append(phase->id);
    m_rows->setValues(list);
}

void DeskPhasesSection::move(int position, int step) {
    // Two moves computed from one shown order would undo each other: one runs at a time.
    if (m_moving) return;
    const QStringList ids = deskPhasesMoved(m_shownIds, position, step);
    // An unchanged order means the step would lead outside the list, so no request is sent.
    if (ids == m_shownIds) return;
    auto api = m_container.read(tasksApiProvider);
    // The service gets the full new order along with the old and new index: moving the third row
    // up sends 2 and 1.
    run(api->reorderPhases(m_projectId, ids, position, position + step), true);
}

void DeskPhasesSection::add() {
    const AppLocalizations& l10n = tlCatalogue(this);
    runFor(this, showTlTextDialog(this, l10n.add(), l10n.rmeAddPhase()), [this](const std::optional<QString>& name) {
        // A cancelled dialog and a name of spaces alone both end here; otherwise the trimmed name
        // is sent.
        if (!name || name->trimmed().isEmpty()) return;
        run(m_container.read(tasksApiProvider)->createPhase(m_projectId, name->trimmed()));
    });
}

void DeskPhasesSection::rename(const QString& phaseId, const QString& current) {
    const AppLocalizations& l10n = tlCatalogue(this);
    runFor(this, showTlTextDialog(this, l10n.save(), l10n.rename(), {.initial = current}),
           [this, phaseId, current](const std::optional<QString>& name) {
               // The id and the old name are captured as copies, since the row may be gone by the
               // time the dialog closes. An empty name or one equal to the old after trimming
               // sends nothing.
               if (!name) return;
               const QString trimmed = name->trimmed();
               if (trimmed.isEmpty() || trimmed == current) return;
               run(m_container.read(tasksApiProvider)->renamePhase(m_projectId, phaseId, trimmed));
           });
}

void DeskPhasesSection::remove(const QString& phaseId) {
    const AppLocalizations& l10n = tlCatalogue(this);
    runFor(this,
           showTlConfirm(this, l10n.delete_(), l10n.ppsDeleteTitle(), {.message = l10n.ppsDeleteBody(), .destructive = true}),
           [this, phaseId](bool yes) {
               if (yes) run(m_container.read(tasksApiProvider)->deletePhase(m_projectId, phaseId));
           });
}

// Takes no lock, as the order is not involved. The square changes its colour when the reloaded
// phases arrive.
void DeskPhasesSection::recolour(const QString& phaseId, const QString& code) {
    run(m_container.read(tasksApiProvider)->setPhaseColor(m_projectId, phaseId, code));
}

}  // namespace tallowen

#include "moc_desk_phases_section.cpp"
