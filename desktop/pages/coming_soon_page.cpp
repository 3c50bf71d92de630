#include "desktop/pages/coming_soon_page.h"

#include <QPainter>
#include <QPainterPath>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"
#include "desktop/utils/desk_texts.h"
#include "desktop/widgets/desk_icon_tile.h"
#include "features/auth/application/social_sign_in.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kOpenInNew{0xe89e};

// "Phase 3 · Time & reports": 11 bold in the third text colour on the second surface, corner radius 6.
class PhasePill : public QWidget {
public:
    explicit PhasePill(QWidget* parent) : QWidget(parent) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setText(const QString& text) {
        m_text = text;
        setAccessibleName(text);
        updateGeometry();
        update();
    }
    QSize sizeHint() const override {
        const QFontMetricsF metrics(style().font());
        return QSizeF(metrics.horizontalAdvance(m_text) + 14, style().lineHeight() + 4).toSize();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& tl = TlContext::tl(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(box, tl.surface2);
        tlDrawTextLine(painter, QRectF(rect()).adjusted(7, 2, -7, -2), style(), m_text, Qt::AlignHCenter,
                       tl.text3);
    }

private:
    static TlTextStyle style() { return TlTextStyle{.size = 11, .weight = 700}; }
    QString m_text;
};

}  // namespace

ComingSoonPage::ComingSoonPage(Container& container, const DeskArea& area, const DeskPage& page, QWidget* parent)
    : QWidget(parent), m_container(container), m_area(area), m_page(page) {
    // Centred in the body, at most 440 wide; the wrapped texts take the height they need at that width.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    auto* column = new QWidget(this);
    column->setMaximumWidth(440);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addStretch(1);
    row->addWidget(column, 100);
    row->addStretch(1);
    outer->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(1);

    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(0);
    layout->addWidget(new DeskIconTile(page.icon, column), 0, Qt::AlignHCenter);
    layout->addSpacing(14);
    auto* pill = new PhasePill(column);
    layout->addWidget(pill, 0, Qt::AlignHCenter);
    layout->addSpacing(14);
    auto* title = new TlLabel({}, column);
    // The small headline at 24, weight 800.
    title->setFixedStyle(TlTextStyle{.size = 24, .weight = 800, .height = 1.2, .letterSpacing = -0.44},
                         &TlColors::text);
    title->setWrapping(true);
    title->setAlignment(Qt::AlignHCenter);
    layout->addWidget(title);
    layout->addSpacing(14);
    auto* body = new TlLabel({}, column);
    body->setFixedStyle(TlTextStyle{.size = 14, .height = 1.55}, &TlColors::text2);
    body->setWrapping(true);
    body->setAlignment(Qt::AlignHCenter);
    layout->addWidget(body);
    layout->addSpacing(20);
    m_open = new TlButton({}, TlButtonVariant::primary, column);
    m_open->setCompact(true);
    m_open->setLeadingIcon(kOpenInNew);
    layout->addWidget(m_open, 0, Qt::AlignHCenter);

    connect(m_open, &TlButton::clicked, this, [this] {
        // Handed to the system; nothing waits for it and nothing is reported.
        (void)m_container.read(browserOpenerProvider)(m_area.webUrl(m_page));
    });
    deskBindTexts(this, [this, pill, title, body](const AppLocalizations& l10n) {
        pill->setText(l10n.deskPhase(deskPhaseNumber(m_page.phase), deskPhaseLabel(m_page.phase, l10n)));
        title->setText(l10n.deskComingSoonTitle(deskLabel(l10n, m_page.label)));
        body->setText(l10n.deskComingSoonBody());
        m_open->setText(l10n.deskOpenOnWeb());
    });
}

}  // namespace tallowen
