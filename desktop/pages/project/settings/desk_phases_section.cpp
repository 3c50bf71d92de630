#include "desktop/pages/project/settings/desk_phases_section.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_icon_button.h"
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

QStringList deskPhasesMoved(QStringList ids, int position, int step) {
    const int target = position + step;
    if (position < 0 || position >= ids.size() || target < 0 || target >= ids.size()) return ids;
    const QString id = ids.takeAt(position);
    ids.insert(target, id);
    return ids;
}

namespace {

const char* const kPhaseColours[] = {"#722ed1", "#1677ff", "#eb2f96", "#13c2c2", "#fa8c16"};

// The phase's colour square; with a menu it opens the five colours.
class PhaseColourSquare : public DeskMenuChip {
public:
    PhaseColourSquare(const QColor& colour, const QString& tip, const QList<DeskChoice>& choices)
        : DeskMenuChip(QString(), TlIcon(), false, choices), m_colour(colour) {
        setFixedSize(22, 22);
        setToolTip(tip);
        setAccessibleName(tip);
    }

protected:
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

DeskPhasesSection::DeskPhasesSection(Container& container, QString projectId, bool canEdit, QWidget* parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)), m_canEdit(canEdit) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(2);
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

namespace {

// The write, then the phases (and the rows, which show them) loaded again. The reload is part of the work: a
// move's lock holds until the shown order is the new one, and the list is fresh also when the section went
// meanwhile. A failed reload is the list's failed refresh (it keeps the order shown), not a failed write.
QCoro::Task<> writeThenReload(QCoro::Task<> write, Container* container, QString projectId) {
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
    QString focusName;
    if (QWidget* focus = focusWidget(); focus && isAncestorOf(focus)) focusName = focus->objectName();
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // An unknown list offers no way to add to it: the error with a retry instead.
    if (!phases.hasValue()) {
        if (phases.hasError()) {
            auto* error = new TlErrorState(phases.error(), true);
            connect(error, &TlErrorState::retry, this, [this] { m_container.invalidate(*projectPhasesProvider(m_projectId)); });
            m_column->addWidget(error);
        } else {
            m_column->addWidget(psMuted(l10n.ppsNoPhases(), 13));
        }
        return;
    }
    const QList<PhaseOption> list = phases.value();
    m_shownIds.clear();
    for (const PhaseOption& phase : list) m_shownIds.append(phase->id);
    if (list.isEmpty()) m_column->addWidget(psMuted(l10n.ppsNoPhases(), 13));
    for (int i = 0; i < list.size(); ++i) {
        const PhaseOption& phase = list.at(i);
        const QString id = phase->id;
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("phase-") + id);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 4, 0, 4);
        line->setSpacing(10);
        QList<DeskChoice> colours;
        if (m_canEdit)
            for (const char* code : kPhaseColours) {
                const QString text = QString::fromLatin1(code);
                colours.append({text, false, [this, id, text] { recolour(id, text); }, false, colorFromHex(text)});
            }
        auto* square = new PhaseColourSquare(colorFromHex(phase->colorCode.value_or(QString())), l10n.ppsColor(), colours);
        square->setObjectName(QStringLiteral("phase-colour-") + id);
        square->setEnabled(m_canEdit);
        square->setAccessibleDescription(phase->name);  // which phase the control belongs to, for assistive technology
        line->addWidget(square);
        auto* name = psText(phase->name, 14, 500);
        line->addWidget(name, 1);
        if (m_canEdit) {
            auto icon = [&](const TlIcon& glyph, const QString& tip, const QString& key, bool enabled) {
                auto* button = new TlIconButton(glyph, tip, 28);
                button->setObjectName(key + id);
                button->setEnabled(enabled);
                button->setAccessibleDescription(phase->name);
                line->addWidget(button);
                return button;
            };
            auto* up = icon(TlIcons::arrowUpward, l10n.moveUp(), QStringLiteral("phase-up-"), i > 0 && !m_moving);
            connect(up, &TlIconButton::clicked, this, [this, i] { move(i, -1); });
            auto* down = icon(TlIcons::arrowDownward, l10n.moveDown(), QStringLiteral("phase-down-"),
                              i + 1 < list.size() && !m_moving);
            connect(down, &TlIconButton::clicked, this, [this, i] { move(i, 1); });
            auto* edit = icon(TlIcons::edit, l10n.rename(), QStringLiteral("phase-rename-"), true);
            const QString current = phase->name;
            connect(edit, &TlIconButton::clicked, this, [this, id, current] { rename(id, current); });
            auto* bin = icon(TlIcons::deleteIcon, l10n.delete_(), QStringLiteral("phase-delete-"), true);
            connect(bin, &TlIconButton::clicked, this, [this, id] { remove(id); });
        }
        m_column->addWidget(row);
    }
    if (m_canEdit) {
        auto* addButton = new TlButton(l10n.rmeAddPhase(), TlButtonVariant::ghost);
        addButton->setLeadingIcon(TlIcons::add);
        addButton->setObjectName(QStringLiteral("phase-add"));
        connect(addButton, &TlButton::clicked, this, &DeskPhasesSection::add);
        m_column->addWidget(addButton, 0, Qt::AlignLeft);
    }
    if (!focusName.isEmpty())
        if (auto* again = findChild<QWidget*>(focusName); again && again->isEnabled()) again->setFocus(Qt::OtherFocusReason);
}

void DeskPhasesSection::move(int position, int step) {
    // Two moves computed from one shown order would undo each other: one runs at a time.
    if (m_moving) return;
    const QStringList ids = deskPhasesMoved(m_shownIds, position, step);
    if (ids == m_shownIds) return;
    auto api = m_container.read(tasksApiProvider);
    run(api->reorderPhases(m_projectId, ids, position, position + step), true);
}

void DeskPhasesSection::add() {
    const AppLocalizations& l10n = tlCatalogue(this);
    runFor(this, showTlTextDialog(this, l10n.add(), l10n.rmeAddPhase()), [this](const std::optional<QString>& name) {
        if (!name || name->trimmed().isEmpty()) return;
        run(m_container.read(tasksApiProvider)->createPhase(m_projectId, name->trimmed()));
    });
}

void DeskPhasesSection::rename(const QString& phaseId, const QString& current) {
    const AppLocalizations& l10n = tlCatalogue(this);
    runFor(this, showTlTextDialog(this, l10n.save(), l10n.rename(), {.initial = current}),
           [this, phaseId, current](const std::optional<QString>& name) {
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

void DeskPhasesSection::recolour(const QString& phaseId, const QString& code) {
    run(m_container.read(tasksApiProvider)->setPhaseColor(m_projectId, phaseId, code));
}

}  // namespace tallowen
