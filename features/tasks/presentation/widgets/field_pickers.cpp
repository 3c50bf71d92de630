/*
 * Builds the two sheets from which a task's status and phase are chosen, and the functions that
 * open them. Each sheet turns its options into rows inside a scroll area of limited height, and a
 * click on a row closes the overlay route around it with the chosen value, which is the result
 * type its opener asks showTlSheet for. The sheets change nothing themselves: they only mark the
 * current choice and report the new one. The small painted tiles ask the theme while painting, so
 * they hold no theme colours.
 */
#include "features/tasks/presentation/widgets/field_pickers.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_motion.h"
#include "core/theme/tl_shadow.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/utils/date_texts.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "core/widgets/tl_page.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

// ---- the status sheet ----

QList<StatusGroup> statusGroups(const QList<StatusOption>& statuses) {
    QList<StatusGroup> groups;
    for (const StatusOption& status : statuses) {
        const QString category = status->categoryName.value_or(QString());
        // The search through a plain list keeps the order of first meeting, which a sorted map
        // would lose. Categories Open, Done, Open give two groups: Open with the first and third
        // status, then Done with the second.
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const StatusGroup& g) { return g.category == category; });
        if (group == groups.end()) {
            groups.append(StatusGroup{category, {status}});
        } else {
            group->statuses.append(status);
        }
    }
    return groups;
}

SheetTintDot::SheetTintDot(const QColor& color, QWidget* parent) : QWidget(parent), m_color(color) {
    setFixedSize(32, 32);
}

void SheetTintDot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The theme is asked at each paint, so a repaint after a theme switch picks the other tint
    // strength.
    p.fillPath(tlRoundedPath(QRectF(0, 0, 32, 32), 10), tlWithAlpha(m_color, TlTheme::of(this).isDark() ? 0.22 : 0.14));
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    // 11 + 10 + 11 = 32: the dot is centred only for the fixed size set in the constructor.
    p.drawEllipse(QRectF(11, 11, 10, 10));
}

StatusSheet::StatusSheet(const QList<StatusOption>& statuses, const std::optional<QString>& currentId, QWidget* parent)
    : QWidget(parent) {
    const AppLocalizations& l10n = tlCatalogue(this);
    const QList<StatusGroup> groups = statusGroups(statuses);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const StatusGroup& group : groups) {
        // A single group named Open gets no caption; with an unnamed group beside it, Open gets
        // one and the unnamed rows stand bare.
        if (!group.category.isEmpty() && groups.size() >= 2) {
            auto* caption = new TlLabel(group.category.toUpper());
            caption->setStyleRole(&TlTextTheme::overline, &TlColors::text3);
            caption->setContentsMargins(4, 6, 0, 0);
            m_captions.append(caption);
            column->addWidget(caption);
        }
        QList<QWidget*> rows;
        for (const StatusOption& status : group.statuses) {
            auto* row = new TlOptionRow(new SheetTintDot(colorFromHex(status->colorCode.value_or(QString()))),
                                        status->name, {}, currentId && *currentId == status->id);
            // The status is captured by copy, because the groups are local to the constructor
            // while the click comes later.
            connect(row, &TlOptionRow::clicked, this, [this, status] {
                // The signal goes out before the close is asked for; outside an overlay route the
                // signal is the only result.
                emit picked(status);
                if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close(QVariant::fromValue(status));
            });
            m_rows.append(row);
            rows.append(row);
        }
        column->addWidget(new TlSheetList(rows, true));
    }
    auto* scroll = new QScrollArea;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    // Short lists ask for their own height and long ones scroll: content of 300 gives a minimum of
    // 300, content of 900 one of 480.
    scroll->setMinimumHeight(qMin(content->sizeHint().height(), 480));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new TlSheet(l10n.changeStatus(), {.child = scroll}));
}

QStringList StatusSheet::captions() const {
    QStringList texts;
    for (const TlLabel* caption : m_captions) texts.append(caption->text());
    return texts;
}

QCoro::Task<std::optional<StatusOption>> showStatusSheet(QWidget* context, QList<StatusOption> statuses,
                                                         std::optional<QString> currentId) {
    // Not a coroutine itself: the sheet is built during the call, and the task handed back is the
    // one from showTlSheet.
    return showTlSheet<StatusOption>(context, new StatusSheet(statuses, currentId));
}

// ---- the phase sheet ----

namespace {

// A phase's mark: a rounded square tinted with the colour around a dot of it.
class PhaseTintDot : public QWidget {
public:
    explicit PhaseTintDot(QColor color) : m_color(std::move(color)) { setFixedSize(32, 32); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor tint = m_color;
        // setAlphaF replaces whatever alpha the colour came with; the dot below uses the colour
        // unchanged.
        tint.setAlphaF(TlContext::isDark(this) ? 0.22 : 0.14);
        p.fillPath(tlRoundedPath(QRectF(rect()), 10), tint);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(QRectF(11, 11, 10, 10));
    }

private:
    QColor m_color;
};

// The no-phase row's mark: a block icon in the faint text colour.
class NoPhaseMark : public QWidget {
public:
    NoPhaseMark() { setFixedSize(32, 32); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        TlIcon(0xe14b).paint(p, QRectF(rect()), 18, TlTheme::of(this).colors().text3);
    }
};

}  // namespace

PhaseSheet::PhaseSheet(const QList<PhaseOption>& phases, const std::optional<QString>& currentId, QWidget* parent)
    : QWidget(parent) {
    QList<QWidget*> rows;
    for (const PhaseOption& phase : phases) {
        auto* row = new TlOptionRow(new PhaseTintDot(colorFromHex(phase->colorCode.value_or(QString()))), phase->name,
                                    {}, currentId == phase->id);
        // The id is copied into the handler, so the result does not depend on the phase list after
        // construction.
        connect(row, &TlOptionRow::clicked, this, [row, id = phase->id] {
            if (TlOverlayRoute* route = TlOverlayRoute::of(row)) route->close(QVariant::fromValue(PhaseChoice{id}));
        });
        m_rows.append(row);
        rows.append(row);
    }
    // Marked exactly when there is no current id; an id that matches none of the phases leaves
    // every row unmarked. The title is empty until the text binding below fills it.
    auto* none = new TlOptionRow(new NoPhaseMark, QString(), {}, !currentId.has_value());
    connect(none, &TlOptionRow::clicked, this, [none] {
        // An empty PhaseChoice is still a value, so the route closes with a result here.
        if (TlOverlayRoute* route = TlOverlayRoute::of(none)) route->close(QVariant::fromValue(PhaseChoice{}));
    });
    m_rows.append(none);
    rows.append(none);

    auto* list = new TlSheetList(rows, true);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    tlSetScrollContent(scroll, list);
    scroll->setMinimumHeight(qMin(list->sizeHint().height(), 420));
    auto* sheet = new TlSheet(QString(), {.child = scroll});
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(sheet);
    tlBindTexts(this, [sheet, none](const AppLocalizations& l10n) {
        sheet->titleLabel()->setText(l10n.phase());
        // The row's title follows the language like the heading.
        none->setText(l10n.taskNoPhase());
        // findChild gives the first label it finds in the row, so the title has to stay that
        // label.
        if (auto* title = none->findChild<TlLabel*>()) title->setText(none->text());
    });
}

QCoro::Task<std::optional<PhaseChoice>> showPhaseSheet(QWidget* context, QList<PhaseOption> phases,
                                                       std::optional<QString> currentId) {
    return showTlSheet<PhaseChoice>(context, new PhaseSheet(phases, currentId));
}

}  // namespace tallowen
