#include "desktop/pages/auth/desk_auth_frame.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_brand.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_cards.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_texts.h"
#include "desktop/utils/desk_texts.h"
#include "features/account/application/app_version.h"
#include "features/auth/presentation/widgets/auth_widgets.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// The form's card: `surface`, a 1 px `border`, radius 20, the large shadow; 32 by 28 inside.
class AuthCard : public TlSurface {
public:
    AuthCard() : TlSurface(1, 20, &TlColors::shadowLg, nullptr) {
        setPadding(QMargins(32, 28, 32, 28));
        setFixedWidth(DeskAuthFrame::kCardWidth);
    }
    // Never shorter than its form at its one width: a form taller than the window makes the pane scroll
    // instead of being squeezed and cut at the bottom.
    QSize minimumSizeHint() const override {
        const int height = hasHeightForWidth() ? heightForWidth(width()) : sizeHint().height();
        return QSize(DeskAuthFrame::kCardWidth, qMax(height, sizeHint().height()));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const TlColors& colors = TlContext::tl(this);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(colors.border, 1));
        painter.setBrush(colors.surface);
        painter.drawRoundedRect(box, cornerRadius(), cornerRadius());
    }
};

// The brand pane: `ink`, padded 56 at the sides, 64 at the top and 40 at the bottom.
class BrandPane : public QWidget {
public:
    BrandPane() { setContentsMargins(56, 64, 56, 40); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), TlContext::tl(this).ink); }
};

TlLabel* whiteText(const TlTextStyle& style, qreal opacity) {
    auto* label = new TlLabel;
    label->setFixedStyle(style);
    label->setColorOverride(tlWithAlpha(TlBrand::white(), opacity));
    label->setWrapping(true);
    return label;
}

}  // namespace

DeskAuthFrame::DeskAuthFrame(Container& container, QWidget* content, QWidget* parent)
    : QWidget(parent), m_content(content), m_brand(new BrandPane), m_card(new AuthCard), m_scroll(new QScrollArea) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // The brand pane: the logo, then the headline and tagline between two equal spaces, then the version.
    auto* brand = new QVBoxLayout(m_brand);
    brand->setContentsMargins(0, 0, 0, 0);
    brand->setSpacing(0);
    // The pane always shows the dark theme's logo (white letters on ink); it is decoration only.
    auto* brandLogo = new AuthPicture(&AuthAssets::fullLogo, 28);
    brandLogo->setForcedDark(true);
    brand->addWidget(brandLogo, 0, Qt::AlignLeft);
    brand->addStretch(1);
    TlLabel* headline = whiteText(tlTextRoles().display, 1);
    tlSetAccessibleRole(headline, QAccessible::Heading);
    brand->addWidget(headline);
    brand->addSpacing(14);
    TlLabel* tagline = whiteText(tlTextRoles().bodyLarge, 0.7);
    tagline->setMaximumWidth(440);
    brand->addWidget(tagline);
    brand->addStretch(1);
    m_version = whiteText(tlTextRoles().caption, 0.7);
    m_version->hide();
    brand->addWidget(m_version);
    row->addWidget(m_brand, 5);

    // The form pane: the card centred in a scrolling area, 24 from the sides and 40 from the ends.
    auto* inside = new QWidget;
    auto* column = new QVBoxLayout(inside);
    column->setContentsMargins(24, 40, 24, 40);
    column->setSpacing(0);
    // Centred by stretches, not by alignment: an aligned item gets its size hint, while the card's height
    // depends on its width (wrapping texts).
    auto* centred = new QHBoxLayout;
    centred->setSpacing(0);
    centred->addStretch(1);
    centred->addWidget(m_card);
    centred->addStretch(1);
    column->addStretch(1);
    column->addLayout(centred);
    column->addStretch(1);
    auto* cardColumn = new QWidget;
    auto* cardLayout = new QVBoxLayout(cardColumn);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(0);
    auto* logo = new AuthPicture(&AuthAssets::fullLogo, 26);
    cardLayout->addWidget(logo, 0, Qt::AlignLeft);
    cardLayout->addSpacing(18);
    cardLayout->addWidget(content);
    static_cast<TlSurface*>(m_card)->setChild(cardColumn);
    m_scroll->setWidget(inside);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);  // a container: Tab goes to the form's fields
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->viewport()->setAutoFillBackground(false);
    inside->setAutoFillBackground(false);
    row->addWidget(m_scroll, 6);

    // A field that takes the focus (Tab, Shift+Tab, a form's own moves) is scrolled into view with its label.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        QWidget* form = m_scroll->widget();
        if (!now || !form || !form->isAncestorOf(now)) return;
        // The whole field (not only its cursor, as the scroll area's own ensureWidgetVisible does for text).
        const QRect field(now->mapTo(form, QPoint()), now->size());
        m_scroll->ensureVisible(field.center().x(), field.center().y(), field.width() / 2 + 1, field.height() / 2 + 32);
    });

    // The two panes share the width 5 to 6, whatever their contents ask for.
    m_brand->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_scroll->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    deskBindTexts(this, [this, logo, headline, tagline](const AppLocalizations& l10n) {
        logo->setAccessibleName(l10n.appName());
        headline->setText(l10n.deskAuthHeadline());
        tagline->setText(l10n.deskAuthTagline());
        showVersion();
    });
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

void DeskAuthFrame::rebuild() {
    const auto version = m_watcher->watch(appVersionProvider);
    m_knownVersion = version.hasValue() ? version.value() : std::nullopt;
    showVersion();
}

void DeskAuthFrame::showVersion() {
    // Only once the version is known: absent while it loads or when it cannot be read.
    m_version->setVisible(m_knownVersion.has_value());
    if (m_knownVersion) m_version->setText(tlCatalogue(this).deskAuthVersion(*m_knownVersion));
}

void DeskAuthFrame::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), TlContext::tl(this).background);
}

void DeskAuthFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_brand->setVisible(width() >= kTwoPaneWidth);
}

}  // namespace tallowen

#include "moc_desk_auth_frame.cpp"
