// The six sections of the portal Settings. Each is built once and brought up to date in place: a field
// keeps its text, focus and selection while the page changes around it.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QUrl>
#include <QVBoxLayout>

#include "core/widgets/tl_children.h"
#include "core/state/state.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_chart_motion.h"
#include "core/widgets/tl_image_cache.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_segmented.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "desktop/pages/client_portal/settings/settings_page.h"
#include "features/portal/presentation/desk_cp_previews.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

using L = AppLocalizations;

constexpr TlIcon kLockIcon{0xe899};         // lock_outline
constexpr TlIcon kMailIcon{0xe0e1};         // mail_outline
constexpr TlIcon kCheckedIcon{0xe92d};      // check_circle_outline
constexpr TlIcon kInfoIcon{0xe88f};         // info_outline
constexpr TlIcon kUploadIcon{0xe2c6};       // file_upload
constexpr TlIcon kImageIcon{0xe3f4};        // image
constexpr TlIcon kBrokenImageIcon{0xe3ad};  // broken_image
constexpr TlIcon kCheckIcon{0xe5ca};        // check
constexpr TlIcon kDashIcon{0xe15b};         // remove

// Stands in wherever the stored brand colour is empty. It equals the first swatch, so a portal
// without a colour of its own shows that swatch as selected.
const QString kDefaultColor = QStringLiteral("#1677ff");
// Keep these in lower case: BrandingSection::sync lower-cases the stored colour and compares it
// with them as text, so a swatch written "#1677FF" would not get its ring.
const QStringList kSwatches{QStringLiteral("#1677ff"), QStringLiteral("#722ed1"), QStringLiteral("#52c41a"),
                            QStringLiteral("#faad14"), QStringLiteral("#ff4d4f"), QStringLiteral("#13c2c2")};

// A colour from "#" and six hexadecimal digits; medium grey for any other text.
QColor colorOf(const QString& text) {
    // The pattern is stricter than QColor, which by itself also takes names and short forms: "red"
    // and "#fff" both give the grey here. The expression is static so that it is compiled once.
    static const QRegularExpression hex(QStringLiteral("^#[0-9a-fA-F]{6}$"));
    if (!hex.match(text).hasMatch()) return QColor(0x9E, 0x9E, 0x9E);
    return QColor(text);
}

// A switch of the settings map: on unless the value is false.
bool flagOn(const DeskCpSettingsPage& page, const QString& key) {
    // A missing key gives an invalid QVariant and so counts as on. The type is tested as well as
    // the value: a number 0 or a text "false" does not switch the flag off, a real boolean false
    // does.
    const QVariant value = page.workingMap().value(key);
    return !(value.typeId() == QMetaType::Bool && !value.toBool());
}

// The colour is a pointer to a member of TlColors, not a colour value, so it names a role and
// leaves the theme open. The text starts empty; the sync or show of the owning section fills it
// from the current catalogue.
TlLabel* styledLabel(const TlTextStyle& style, TlColorRole color, bool wrap, QWidget* parent = nullptr) {
    auto* label = new TlLabel(QString(), parent);
    label->setFixedStyle(style, color);
    if (wrap) label->setWrapping(true);
    return label;
}

// A caption over a control: 12.5, semi-bold, in the second text colour.
TlLabel* sectionCaption(QWidget* parent = nullptr) {
    return styledLabel(tlTextRoles().captionStrong, &TlColors::text2, false, parent);
}

// A titled section card: an optional description line (12.5, muted) above its rows.
struct Card {
    // The three pointers do not own anything; the widgets belong to the Qt tree. `description`
    // stays null unless makeCard was asked for one, so a section may set its text only after
    // makeCard(true).
    DeskFinCard* card = nullptr;
    TlLabel* description = nullptr;
    QVBoxLayout* rows = nullptr;
};

// Builds the body first and then wraps it in the card. The title is left empty here, so a section
// has to set it through titleLabel() in its sync or show. New rows go into `rows`, below the
// description.
Card makeCard(bool withDescription, QWidget* trailing = nullptr) {
    Card out;
    auto* body = new QWidget;
    out.rows = new QVBoxLayout(body);
    out.rows->setContentsMargins(0, 0, 0, 0);
    out.rows->setSpacing(0);
    if (withDescription) {
        // The description wraps, so a long translation makes the card taller instead of wider. The
        // 12 below it are added only together with it; a card without a description starts
        // directly with its first row.
        out.description = styledLabel(tlTextRoles().caption, &TlColors::text3, true, body);
        out.rows->addWidget(out.description);
        out.rows->addSpacing(12);
    }
    out.card = new DeskFinCard(QString(), body, trailing);
    return out;
}

// An icon (16, muted) at the top left, 8 before one text of 12.5; 6 above and below.
class FactRow : public QWidget {
public:
    // The text takes all the width the icon leaves and wraps there, while the icon keeps to the
    // top beside the first line. The text itself comes later, through text().
    FactRow(const TlIcon& icon, QWidget* parent = nullptr) : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 6, 0, 6);
        row->setSpacing(8);
        auto* mark = new IconMark(icon, 16, &TlColors::text3, this);
        row->addWidget(mark, 0, Qt::AlignTop);
        m_text = styledLabel(tlTextRoles().caption.withHeight(1.4), &TlColors::text, true, this);
        row->addWidget(m_text, 1);
    }
    TlLabel* text() const { return m_text; }

    class IconMark : public QWidget {
    public:
        IconMark(const TlIcon& icon, int size, TlColorRole color, QWidget* parent)
            : QWidget(parent), m_icon(icon), m_size(size), m_color(color) {
            // Two pixels taller than wide because paintEvent draws the icon 2 down: a 16 icon gets
            // a 16 x 18 widget. With a height of 16 the last two rows of the icon would be cut
            // off.
            setFixedSize(size, size + 2);
        }
        void setIcon(const TlIcon& icon) {
            m_icon = icon;
            update();
        }

    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter p(this);
            // The role is resolved against the theme at paint time, so a repaint after a theme
            // change picks up the new colour without anything being set again.
            m_icon.paint(p, QRectF(0, 2, m_size, m_size), m_size, TlContext::tl(this).*m_color);
        }

    private:
        TlIcon m_icon;
        int m_size;
        TlColorRole m_color;
    };

private:
    TlLabel* m_text;
};

// An information box: rounded (12), tinted, an info icon (18) and one text of 13.
class Note : public QWidget {
public:
    explicit Note(QWidget* parent = nullptr) : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(10);
        // Borrows the mark of FactRow with a larger size and another colour role; the widget is 18
        // x 20 here.
        row->addWidget(new FactRow::IconMark(kInfoIcon, 18, &TlColors::primaryText, this), 0, Qt::AlignTop);
        m_text = styledLabel(tlTextRoles().body.withHeight(1.4), &TlColors::text, true, this);
        row->addWidget(m_text, 1);
        // The box paints its own background and holds its text in a child label, so the role is
        // what tells assistive technology that both form a note.
        tlSetAccessibleRole(this, QAccessible::Note);
    }
    TlLabel* text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(tlRoundedPath(QRectF(rect()), 12), TlContext::tl(this).primarySoft);
    }

private:
    TlLabel* m_text;
};

// A column of blocks 16 apart at the full width of the section.
QVBoxLayout* blockColumn(QWidget* owner) {
    // This installs the layout on `owner`. A widget can have one layout, so call it once for an
    // owner that has none yet.
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    return column;
}

// Two cells of equal width 16 apart, aligned at the top, 14 below; the second may stay empty.
QWidget* pair(QWidget* first, QWidget* second) {
    // The row is built without a parent; the layout it is added to adopts it, together with both
    // cells.
    auto* row = new QWidget;
    auto* grid = new QHBoxLayout(row);
    grid->setContentsMargins(0, 0, 0, 14);
    grid->setSpacing(16);
    // Both cells get stretch 1 and so share the width. When `second` is null, an empty stretch
    // with the same factor takes its place, which keeps a lone field, such as the phone or a
    // future odd one, to about half of the row instead of the full width.
    grid->addWidget(first, 1, Qt::AlignTop);
    if (second) grid->addWidget(second, 1, Qt::AlignTop);
    else grid->addStretch(1);
    return row;
}

// ---- Company Details ----

class CompanySection : public DeskCpsSection {
public:
    // Lays out the fields the page hands out for keys of its settings. The section holds no values
    // and keeps no pointer to the fields: sync touches the title, the description and the phone
    // error, so a field being typed in is left alone.
    explicit CompanySection(DeskCpSettingsPage& page) : DeskCpsSection(page) {
        auto* column = blockColumn(this);
        m_card = makeCard(true);
        column->addWidget(m_card.card);
        const L& l10n = tlCatalogue(&page);
        // Shortens the calls below: the key comes as a plain literal, and the hint and the input
        // method hints may be left out.
        auto f = [&](const char* key, QString label, QString hint = {}, Qt::InputMethodHints hints = Qt::ImhNone) {
            return page.field(QString::fromLatin1(key), label, hint, hints);
        };
        // The phone needs a cell of its own, because its error line has to sit directly under the
        // field, 4 below, and move with it. The cell then goes into pair() like any single field.
        auto* phoneCell = new QWidget;
        auto* phoneColumn = new QVBoxLayout(phoneCell);
        phoneColumn->setContentsMargins(0, 0, 0, 0);
        phoneColumn->setSpacing(4);
        phoneColumn->addWidget(f("contact_phone", l10n.deskCpsFPhone(), QStringLiteral("+1 234 567 8900"),
                                 Qt::ImhDialableCharactersOnly));
        m_phoneError = styledLabel(tlTextRoles().caption, &TlColors::redText, true, phoneCell);
        // As an alert, the line can be announced as a message and not just read as one more label
        // in the form.
        tlSetAccessibleRole(m_phoneError, QAccessible::AlertMessage);
        phoneColumn->addWidget(m_phoneError);
        m_card.rows->addWidget(pair(f("company_name", l10n.deskCpsFCompany()),
                                    f("contact_email", l10n.deskCpsFEmail(), {}, Qt::ImhEmailCharactersOnly)));
        m_card.rows->addWidget(pair(phoneCell, nullptr));
        m_card.rows->addWidget(pair(f("address_line_1", l10n.deskCpsFAddress1()), f("address_line_2", l10n.deskCpsFAddress2())));
        m_card.rows->addWidget(pair(f("city", l10n.deskCpsFCity()), f("state", l10n.deskCpsFState())));
        m_card.rows->addWidget(pair(f("zip_code", l10n.deskCpsFZip()), f("country", l10n.deskCpsFCountry())));
        column->addStretch(1);
    }
    void sync() override {
        const L& l10n = tlCatalogue(this);
        m_card.card->titleLabel()->setText(l10n.deskCpsNavCompany());
        m_card.description->setText(l10n.deskCpsCompanyDesc());
        m_phoneError->setText(l10n.deskCpsPhoneBad());
        // The page decides whether the number is wrong; this line only follows it. The text is set
        // in both cases, and a hidden label takes no room in the column, so the rows below move up
        // when the error goes away.
        m_phoneError->setVisible(m_page.hasPhoneError());
    }

private:
    Card m_card;
    TlLabel* m_phoneError;
};

// ---- Branding ----

// A round colour swatch of 28: a 2-pixel ring in the text colour while it is the brand colour.
class Swatch : public TlButtonBase {
public:
    // The colour doubles as the accessible name, since a painted dot has no text a screen reader
    // could use. It is fixed for the life of the swatch; only the selection changes.
    Swatch(const QString& color, QWidget* parent) : TlButtonBase(0.92, parent), m_color(color) {
        setFixedSize(32, 32);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(color);
    }
    const QString& color() const { return m_color; }
    void setSelected(bool selected) {
        if (selected == m_selected) return;
        m_selected = selected;
        // Marks which flag changed, not its value, so it is set when the ring is removed as well.
        // A reader gets the value from accessibleState, which is why m_selected is updated before
        // the notification.
        QAccessible::State changed;
        changed.checked = true;
        tlNotifyStateChanged(this, changed);
        update();
    }
    bool isSelected() const { return m_selected; }
    // A radio button rather than a push button, as the swatches are alternatives for one setting:
    // sync compares them all with a single colour, so at most one is checked.
    QAccessible::Role accessibleRole() const override { return QAccessible::RadioButton; }
    void accessibleState(QAccessible::State& state) const override {
        TlButtonBase::accessibleState(state);
        state.checkable = true;
        state.checked = m_selected;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The widget is 32 wide. The dot is inset by 2 and so 28 across; the ring's line runs 1
        // from the edge with a pen of 2 and covers the space from 0 to 2. Ring and dot therefore
        // touch without overlapping, and nothing is cut off at the edge.
        const QRectF outer = QRectF(rect()).adjusted(1, 1, -1, -1);
        const QRectF dot = QRectF(rect()).adjusted(2, 2, -2, -2);
        QPainterPath circle;
        circle.addEllipse(dot);
        p.fillPath(circle, QColor(m_color));
        if (m_selected) {
            p.setPen(QPen(TlContext::tl(this).text, 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(outer);
        }
        QPainterPath ring;
        ring.addEllipse(outer);
        tlPaintInk(p, this, ring, inkState());
    }

private:
    QString m_color;
    bool m_selected = false;
};

// The logo box (250 x 100): the picked logo, the image at the shown address, or an image icon.
class LogoBox : public QWidget {
public:
    explicit LogoBox(QWidget* parent) : QWidget(parent) {
        setFixedSize(250, 100);
        tlSetAccessibleRole(this, QAccessible::Graphic);
    }
    // Takes either the bytes of a picked file or an address; when both are given, the bytes win in
    // paintEvent. It hides QWidget::show() for callers holding a LogoBox pointer. Calling it on
    // each sync is cheap, because equal input returns before any repaint.
    void show(const std::optional<QByteArray>& bytes, const std::optional<QString>& address) {
        // The same pick means that both are absent, or that both arrays share one buffer. This
        // compares no contents, so a large file costs nothing to check. Equal bytes in a separate
        // buffer count as a new pick and are merely decoded again.
        const bool samePick = bytes.has_value() == m_bytes.has_value() && (!bytes || m_bytes->isSharedWith(*bytes));
        // Decoding happens here, once for a pick, and not in paintEvent, which may run often.
        // Bytes that are no readable image leave m_decoded null, and so does a change back to no
        // pick.
        if (!samePick) m_decoded = bytes ? QImage::fromData(*bytes) : QImage();
        if (samePick && address == m_address) return;
        m_bytes = bytes;
        m_address = address;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.fillPath(tlRoundedPath(box, 10), c.surface2);
        p.setPen(QPen(c.border, 1));
        p.drawPath(tlRoundedPath(box, 10));
        QImage image;
        // The fallback tells two cases apart: picked bytes that could not be decoded show the
        // broken image, while no logo, or an address whose image is not there yet or failed, shows
        // the plain image icon.
        TlIcon fallback = kImageIcon;
        if (m_bytes) {
            image = m_decoded;
            fallback = kBrokenImageIcon;
        } else if (m_address && !m_address->isEmpty()) {
            if (TlImageCache* cache = TlImageCache::of(this)) {
                const QUrl url(*m_address);
                // The width is asked for in device pixels: 250 at a ratio of 2 gives 500, so the
                // image is not blurred on a dense screen.
                image = cache->image(url, int(width() * devicePixelRatioF()));
                // A missing image is requested from within the paint, and the callback repaints so
                // that the next pass finds it in the cache. The test for a failure stops a loop:
                // without it, each repaint after a failed load would ask for the same address
                // again.
                if (image.isNull() && !cache->hasFailed(url)) cache->request(url, this, [this] { update(); });
            }
        }
        if (image.isNull()) {
            fallback.paint(p, QRectF(box.center().x() - 16, box.center().y() - 16, 32, 32), 32, c.text3);
            return;
        }
        const QRectF inner = box.adjusted(8, 8, -8, -8);
        // Scales to fit inside the box and keeps the proportions. The box is 249 x 99 after its
        // half-pixel inset and 233 x 83 inside the margins, so a square logo of 400 x 400 is drawn
        // at 83 x 83 in the middle. A smaller image is enlarged in the same way.
        const QSizeF fitted = QSizeF(image.size()).scaled(inner.size(), Qt::KeepAspectRatio);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(inner.center().x() - fitted.width() / 2, inner.center().y() - fitted.height() / 2,
                           fitted.width(), fitted.height()),
                    image);
    }

private:
    std::optional<QByteArray> m_bytes;
    std::optional<QString> m_address;
    QImage m_decoded;
};

// The label is left empty; the section's sync sets it, so it follows the language.
TlButton* smallButton(TlButtonVariant variant, QWidget* parent) {
    auto* button = new TlButton(QString(), variant, parent);
    button->setCompact(true);
    return button;
}

// The section's card beside its preview (300 wide), aligned at the top.
QHBoxLayout* cardBesidePreview(QWidget* owner, QWidget* card, QWidget* preview) {
    // Sets the layout of `owner`, so the section must not have one yet. The card takes the width
    // that is left after the preview's 300 and the gap of 20; the stretch at the end keeps both at
    // the top when the page is taller.
    auto* column = blockColumn(owner);
    auto* row = new QHBoxLayout;
    row->setSpacing(20);
    row->addWidget(card, 1, Qt::AlignTop);
    preview->setFixedWidth(300);
    row->addWidget(preview, 0, Qt::AlignTop);
    column->addLayout(row);
    column->addStretch(1);
    return row;
}

class BrandingSection : public DeskCpsSection {
public:
    // Builds the controls with empty texts and connects them. No control changes the section by
    // itself: it tells the page what was chosen, and sync then reads the page and updates logo,
    // swatches, theme and preview together, so they cannot disagree.
    explicit BrandingSection(DeskCpSettingsPage& page) : DeskCpsSection(page) {
        const L& l10n = tlCatalogue(&page);
        m_card = makeCard(false);
        QVBoxLayout* rows = m_card.rows;

        m_logoCaption = sectionCaption();
        rows->addWidget(m_logoCaption);
        rows->addSpacing(6);
        auto* logoRow = new QHBoxLayout;
        logoRow->setSpacing(16);
        m_logo = new LogoBox(m_card.card);
        logoRow->addWidget(m_logo, 0, Qt::AlignTop);
        auto* logoColumn = new QVBoxLayout;
        logoColumn->setSpacing(6);
        m_status = styledLabel(tlTextRoles().captionEmphasis, &TlColors::text, true);
        m_hint = styledLabel(tlTextRoles().caption, &TlColors::text3, true);
        logoColumn->addWidget(m_status);
        logoColumn->addWidget(m_hint);
        // The buttons wrap when the column is narrow.
        auto* buttonHost = new QWidget(m_card.card);
        // The layout covers all four buttons, though sync shows just those that fit the present
        // state of the logo. They keep this order whichever are visible.
        auto* buttons = new TlWrapLayout(buttonHost, 8, 6);
        m_change = smallButton(TlButtonVariant::outline, buttonHost);
        m_change->setLeadingIcon(kUploadIcon);
        m_keep = smallButton(TlButtonVariant::ghost, buttonHost);
        m_remove = smallButton(TlButtonVariant::ghost, buttonHost);
        m_useOrg = smallButton(TlButtonVariant::ghost, buttonHost);
        for (TlButton* button : {m_change, m_keep, m_remove, m_useOrg}) buttons->addWidget(button);
        logoColumn->addWidget(buttonHost);
        m_rules = styledLabel(tlTextRoles().caption, &TlColors::text3, true);
        logoColumn->addWidget(m_rules);
        logoRow->addLayout(logoColumn, 1);
        rows->addLayout(logoRow);
        rows->addSpacing(16);
        // The buttons only forward to the page, which holds the picked file and the removal. What
        // they mean for the picture, the status line and the other buttons is worked out again in
        // sync.
        connect(m_change, &QAbstractButton::clicked, this, [this] { m_page.pickLogo(); });
        connect(m_keep, &QAbstractButton::clicked, this, [this] { m_page.keepLogo(); });
        connect(m_remove, &QAbstractButton::clicked, this, [this] { m_page.removeLogo(); });
        connect(m_useOrg, &QAbstractButton::clicked, this, [this] { m_page.useOrganizationLogo(); });

        rows->addWidget(page.field(QStringLiteral("portal_title"), l10n.deskCpsPortalTitle(), l10n.deskCpsPortalTitleHint()));
        rows->addSpacing(14);

        m_colorCaption = sectionCaption();
        rows->addWidget(m_colorCaption);
        rows->addSpacing(6);
        auto* colorRow = new QHBoxLayout;
        colorRow->setSpacing(8);
        for (const QString& color : kSwatches) {
            auto* swatch = new Swatch(color, m_card.card);
            // The lambda takes a copy of the colour, so it does not depend on the loop's reference
            // after the constructor has returned.
            connect(swatch, &QAbstractButton::clicked, this, [this, color] { m_page.pickSwatch(color); });
            colorRow->addWidget(swatch, 0, Qt::AlignVCenter);
            m_swatches.push_back(swatch);
        }
        colorRow->addSpacing(8);
        // No label of its own, as the caption above serves both the swatches and this field; sync
        // gives the line edit that caption as its accessible name. The hint shows the colour used
        // while the field is empty.
        m_colorField = page.field(QStringLiteral("primary_color"), QString(), kDefaultColor);
        m_colorField->setFixedWidth(140);
        // The validator ignores the text it is given and asks the page instead, so the field shows
        // an error exactly when the page counts the colour as wrong. That state can change without
        // typing here, which is why sync calls validate().
        m_colorField->setValidator([this](const QString&) -> std::optional<QString> {
            if (!m_page.hasColorError()) return std::nullopt;
            return tlCatalogue(this).deskCpsBrandColorBad();
        });
        colorRow->addWidget(m_colorField, 0, Qt::AlignTop);
        colorRow->addStretch(1);
        rows->addLayout(colorRow);
        rows->addSpacing(14);

        m_themeCaption = sectionCaption();
        rows->addWidget(m_themeCaption);
        rows->addSpacing(6);
        // The two options start without labels; the first sync sees that they differ from the
        // catalogue's and fills them in. The stored values are "light" and "dark" whatever the
        // language.
        m_theme = new TlSegmented({{QStringLiteral("light"), QString()}, {QStringLiteral("dark"), QString()}},
                                  QStringLiteral("light"), m_card.card);
        connect(m_theme, &TlSegmented::changed, this,
                [this](const QVariant& value) { m_page.set(QStringLiteral("portal_theme"), value.toString()); });
        rows->addWidget(m_theme, 0, Qt::AlignLeft);
        rows->addSpacing(14);

        m_poweredBy = new TlSwitchRow(QString(), QString(), m_card.card);
        m_poweredBy->setIcon(TlIcon(0xe88e), TlTone::gray);  // info
        connect(m_poweredBy, &TlSwitchRow::changed, this,
                [this](bool on) { m_page.set(QStringLiteral("show_powered_by"), on); });
        rows->addWidget(m_poweredBy);

        // Created with default parameters and filled by sync, so it shows nothing of the settings
        // until the first sync has run.
        m_preview = new DeskCpPortalPreview({}, this);
        cardBesidePreview(this, m_card.card, m_preview);
    }

    // Recomputes everything visible from the page and keeps no state of its own between calls, so
    // it can run after any change and as often as needed. The order matters in one place: the logo
    // facts are derived first, and both the logo block and the preview at the end use them.
    void sync() override {
        const L& l10n = tlCatalogue(this);
        m_card.card->titleLabel()->setText(l10n.deskCpsNavBranding());
        m_logoCaption->setText(l10n.deskCpsLogo());
        m_colorCaption->setText(l10n.deskCpsBrandColor());
        m_themeCaption->setText(l10n.deskCpsTheme());
        m_rules->setText(l10n.deskCpsLogoRules());
        m_colorField->lineEdit()->setAccessibleName(l10n.deskCpsBrandColor());
        // The options are replaced only when the first label is out of date, which is the case on
        // the first sync and after a change of language. Other syncs leave the control as it is.
        if (m_theme->options().value(0).label != l10n.deskCpsThemeLight()) {
            m_theme->setOptions({{QStringLiteral("light"), l10n.deskCpsThemeLight()},
                                 {QStringLiteral("dark"), l10n.deskCpsThemeDark()}});
        }

        // What the logo block shows.
        const QString own = m_page.text(QStringLiteral("logo_url"));
        // The organization's logo is read from the saved settings. It stays absent while there are
        // none, or when the value is null or an empty text, so the code below can test the
        // optional alone.
        std::optional<QString> organization;
        if (const auto& saved = m_page.savedMap()) {
            const QVariant value = saved->value(QStringLiteral("organization_logo_url"));
            if (!isJsonNull(value) && !value.toString().isEmpty()) organization = value.toString();
        }
        const bool removing = m_page.removesLogo();
        const auto& picked = m_page.pickedLogo();
        // The portal's own logo stops counting once it is marked for removal. With an own logo A
        // and an organization logo B, marking A for removal makes `shown` B, so the box already
        // shows what will take its place.
        const bool ownShown = !own.isEmpty() && !removing;
        const std::optional<QString> shown = ownShown ? std::optional<QString>(own) : organization;
        // True only when the organization's logo is really what the box displays: a pick covers
        // it, and so does an own logo that is not being removed.
        const bool showingOrganization = !picked && !ownShown && organization.has_value();
        const bool hasLogo = picked.has_value() || shown.has_value();

        // Exactly one source is passed on: the bytes of a pick, or else the address. The optional
        // holds an implicitly shared copy of the array, not a second buffer, and this is what lets
        // LogoBox::show recognise an unchanged pick.
        m_logo->show(picked ? std::optional<QByteArray>(picked->bytes) : std::nullopt, picked ? std::nullopt : shown);
        // A removal comes first and a pick second, so their messages are not hidden by the logo
        // that is still there. The portal's own saved logo needs no remark and gets an empty text,
        // which hides the line.
        if (removing) m_status->setText(l10n.deskCpsLogoRemoving());
        else if (picked) m_status->setText(l10n.deskCpsLogoNew());
        else if (hasLogo) m_status->setText(showingOrganization ? l10n.deskCpsLogoOrg() : QString());
        else m_status->setText(l10n.deskCpsLogoNone());
        m_status->setVisible(!m_status->text().isEmpty());
        m_hint->setText(l10n.deskCpsLogoNoneHint());
        // The hint is for the empty box only. During a removal it stays away even when no
        // organization logo takes over, because the status line then speaks of the removal.
        m_hint->setVisible(!hasLogo && !removing);

        m_change->setText(hasLogo ? l10n.deskCpsLogoChange() : l10n.deskCpsLogoUpload());
        m_change->setVisible(!removing);
        m_keep->setText(l10n.deskCpsLogoUndo());
        // During a removal the other three buttons are hidden, so this one is drawn with an
        // outline as the single thing left to do. Next to a new pick it is a quieter choice beside
        // the change button.
        m_keep->setVariant(removing ? TlButtonVariant::outline : TlButtonVariant::ghost);
        m_keep->setVisible(removing || picked.has_value());
        m_remove->setText(l10n.deskCpsLogoRemove());
        // Needs an own logo in the settings. A fresh pick is undone with the keep button instead,
        // and an organization logo that is merely shown here cannot be removed from this page.
        m_remove->setVisible(!removing && !picked && !own.isEmpty());
        m_useOrg->setText(l10n.deskCpsLogoUseOrg());
        // Has the conditions of the remove button and one more: there must be an organization logo
        // to fall back to.
        m_useOrg->setVisible(!removing && !picked && !own.isEmpty() && organization.has_value());

        // The brand colour.
        const QString stored = m_page.text(QStringLiteral("primary_color"));
        // From here on an empty setting counts as the default colour, for the swatches and the
        // preview alike. The field itself keeps its empty text and shows the hint.
        const QString colorText = stored.isEmpty() ? kDefaultColor : stored;
        // Lower-casing lets a typed "#722ED1" select the second swatch. A colour outside the list
        // clears the ring on all of them.
        for (Swatch* swatch : m_swatches) swatch->setSelected(colorText.toLower() == swatch->color());
        m_colorField->validate();

        // Any value but "dark", including none, selects light. The preview below uses the same
        // test, so the two agree.
        m_theme->setSelected(m_page.text(QStringLiteral("portal_theme")) == QLatin1String("dark") ? QStringLiteral("dark")
                                                                                                  : QStringLiteral("light"));
        const bool poweredBy = flagOn(m_page, QStringLiteral("show_powered_by"));
        m_poweredBy->setValue(poweredBy);
        m_poweredBy->setTexts(l10n.deskCpsPoweredBy(), l10n.deskCpsPoweredByHint());

        DeskCpPortalPreview::Params params;
        // A half-typed colour such as "#16" is not refused here; colorOf turns it into grey, and
        // the preview gets its real colour back once six digits are there.
        params.brand = colorOf(colorText);
        params.title = m_page.text(QStringLiteral("portal_title"));
        params.dark = m_page.text(QStringLiteral("portal_theme")) == QLatin1String("dark");
        params.poweredBy = poweredBy;
        // The same choice as for the logo box: the bytes of a pick, or else the shown address,
        // which may be absent. `params` is new on each sync, so the source that is not chosen
        // stays at its default.
        if (picked) params.logoBytes = picked->bytes;
        else params.logoAddress = shown;
        m_preview->setParams(params);
    }

    DeskCpPortalPreview* preview() const { return m_preview; }

private:
    Card m_card;
    TlLabel* m_logoCaption;
    LogoBox* m_logo;
    TlLabel* m_status;
    TlLabel* m_hint;
    TlButton* m_change;
    TlButton* m_keep;
    TlButton* m_remove;
    TlButton* m_useOrg;
    TlLabel* m_rules;
    TlLabel* m_colorCaption;
    QList<Swatch*> m_swatches;
    TlTextField* m_colorField;
    TlLabel* m_themeCaption;
    TlSegmented* m_theme;
    TlSwitchRow* m_poweredBy;
    DeskCpPortalPreview* m_preview;
};

// ---- Invoice Template ----

class InvoiceSection : public DeskCpsSection {
public:
    // Has a switch and a footer field of its own but no colour control: the accent in the preview
    // comes from the brand colour edited in the Branding section, through the key both sections
    // read.
    explicit InvoiceSection(DeskCpSettingsPage& page) : DeskCpsSection(page) {
        const L& l10n = tlCatalogue(&page);
        m_card = makeCard(true);
        m_accent = styledLabel(tlTextRoles().caption, &TlColors::text, true);
        m_card.rows->addWidget(m_accent);
        m_card.rows->addSpacing(12);
        m_showLogo = new TlSwitchRow(QString(), QString(), m_card.card);
        m_showLogo->setIcon(TlIcon(0xe3f4), TlTone::gray);  // image
        connect(m_showLogo, &TlSwitchRow::changed, this,
                [this](bool on) { m_page.set(QStringLiteral("invoice_show_logo"), on); });
        m_card.rows->addWidget(m_showLogo);
        m_card.rows->addSpacing(14);
        m_card.rows->addWidget(page.field(QStringLiteral("invoice_footer_message"), l10n.deskCpsInvoiceFooter(),
                                          l10n.deskCpsInvoiceFooterHint()));
        m_preview = new DeskCpInvoicePreview({}, this);
        cardBesidePreview(this, m_card.card, m_preview);
    }
    void sync() override {
        const L& l10n = tlCatalogue(this);
        m_card.card->titleLabel()->setText(l10n.deskCpsNavInvoice());
        m_card.description->setText(l10n.deskCpsInvoiceDesc());
        m_accent->setText(l10n.deskCpsInvoiceAccent());
        // A portal that has not set this yet shows the logo, since a missing flag counts as on.
        const bool showLogo = flagOn(m_page, QStringLiteral("invoice_show_logo"));
        m_showLogo->setValue(showLogo);
        m_showLogo->setTexts(l10n.deskCpsInvoiceShowLogo(), l10n.deskCpsInvoiceShowLogoHint());
        const QString stored = m_page.text(QStringLiteral("primary_color"));
        // Trimmed for the preview only; the setting keeps what was typed. A footer of nothing but
        // spaces is thus treated as empty and shown as the default message.
        const QString footer = m_page.text(QStringLiteral("invoice_footer_message")).trimmed();
        m_preview->setParams({colorOf(stored.isEmpty() ? kDefaultColor : stored), showLogo,
                              footer.isEmpty() ? l10n.deskCpvDefaultFooter() : footer});
    }

private:
    Card m_card;
    TlLabel* m_accent;
    TlSwitchRow* m_showLogo;
    DeskCpInvoicePreview* m_preview;
};

// ---- The frame of the v2 sections ----

// Shows the section's body with the record to show, its error view (retry) or its skeleton.
class V2Section : public DeskCpsSection {
public:
    // Creates the empty body and the layout that switches it with an error or a skeleton. The base
    // constructor runs first, so a derived constructor can already fill main(). Derived sections
    // implement show() and leave sync alone.
    explicit V2Section(DeskCpSettingsPage& page) : DeskCpsSection(page) {
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        auto* host = new QWidget(this);
        m_main = new QWidget;
        m_state = new TlStateLayout(host, m_main);
        outer->addWidget(host);
        outer->addStretch(1);
    }
    void sync() final {
        // The record is looked at before the error. As long as the page has one to show, a failed
        // reload does not replace the body, and edits in progress stay on screen.
        const std::optional<PortalSettingsV2> record = m_page.shownV2();
        if (record) {
            // Switching to the body is done only when another face was up; show() below still runs
            // on each sync, because the record may have changed while the face has not.
            if (m_face != 1) m_state->showMain();
            m_face = 1;
            show(*record, m_page.v2Bundle());
            return;
        }
        const AsyncValue<PortalSettingsBundle> value = m_page.v2Value();
        if (value.hasError()) {
            // There is no test for the present face here, unlike for the skeleton: each sync in
            // this state builds a view from the current error, so a second failure with another
            // cause is not shown with the first one's text.
            m_face = 2;
            auto* view = new TlErrorState(value.error(), true);
            Container& container = m_page.container();
            // Retry only invalidates the provider. The section does not change its face here; a
            // later sync finds the value loading, loaded or failed again and picks the face from
            // that. The lambda refers to the container itself, not to a local copy.
            connect(view, &TlErrorState::retry, this, [&container] { container.invalidate(portalSettingsV2Provider); });
            m_state->showState(view);
        } else if (m_face != 3) {
            m_face = 3;
            m_state->showState(new TlSkeletonList(4));
        }
    }

protected:
    // Called from sync with a record at hand, and again on each sync, so it should update widgets
    // and not create them. The bundle may be absent even though there is a record, so it has to be
    // tested before use.
    virtual void show(const PortalSettingsV2& record, const std::optional<PortalSettingsBundle>& bundle) = 0;
    QWidget* main() const { return m_main; }
    // Keeps `build` of the record shown now as the edited record.
    void edit(const std::function<PortalSettingsV2(const PortalSettingsV2&)>& build) {
        // Passes on the function together with the record it is to start from. Without a shown
        // record nothing happens, as there would be nothing to base the change on.
        if (const std::optional<PortalSettingsV2> shown = m_page.shownV2()) m_page.change(build, *shown);
    }

private:
    QWidget* m_main;
    TlStateLayout* m_state;
    // The face last put up: 0 for none yet, 1 the body, 2 the error, 3 the skeleton. It starts at
    // 0 so that the first sync switches whatever it finds.
    int m_face = 0;
};

TlSwitchRow* v2Switch(QWidget* parent) {
    return new TlSwitchRow(QString(), QString(), parent);
}

// Creates empty rows that keep their place; setFactTexts later fills them by index. The count
// therefore has to match the number of texts given in show().
QList<FactRow*> addFacts(QVBoxLayout* rows, const TlIcon& icon, int count) {
    QList<FactRow*> out;
    for (int i = 0; i < count; ++i) {
        auto* fact = new FactRow(icon);
        rows->addWidget(fact);
        out.push_back(fact);
    }
    return out;
}

void setFactTexts(const QList<FactRow*>& facts, const QStringList& texts) {
    // Stops at the shorter of the two lists. With five rows and three texts the last two rows
    // would keep what they had; extra texts are dropped.
    for (qsizetype i = 0; i < facts.size() && i < texts.size(); ++i) facts[i]->text()->setText(texts[i]);
}

// ---- Sharing & Visibility ----

// A thin bar (6 high, radius 4) filled to a fraction that grows with the chart entrance.
class ShareBar : public QWidget {
public:
    // The value object gets the bar as its first argument and starts at 0, so a bar is empty until
    // its first fraction arrives.
    explicit ShareBar(QWidget* parent) : QWidget(parent), m_value(new TlChartValue(this, 0)) {
        setFixedHeight(6);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void setFraction(double fraction) { m_value->setValue(fraction); }
    double fraction() const { return m_value->value(); }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF track(rect());
        p.fillPath(tlRoundedPath(track, 4), c.surface2);
        // Limits what is painted, not what is stored: a fraction of 1.5 fills the track and no
        // more, and a negative one leaves it empty.
        const double shown = std::clamp(m_value->current(), 0.0, 1.0);
        // The filled part is a rounded shape of its own: 0.25 of a track of 200 is 50 wide. At 0
        // it is skipped altogether, so that an empty bar shows just its track.
        if (shown > 0) p.fillPath(tlRoundedPath(QRectF(0, 0, track.width() * shown, track.height()), 4), c.primary);
    }

private:
    TlChartValue* m_value;
};

class SharingSection : public V2Section {
public:
    explicit SharingSection(DeskCpSettingsPage& page) : V2Section(page) {
        auto* column = blockColumn(main());
        // Has to exist before the card, since makeCard takes it as the trailing widget of the
        // header.
        m_pill = new TlPill(QString(), TlTone::gray);
        m_rules = makeCard(false, m_pill);
        // Five rows for the five rules that show() sets, in the same order.
        m_ruleFacts = addFacts(m_rules.rows, kLockIcon, 5);
        column->addWidget(m_rules.card);

        m_shared = makeCard(true);
        // One row each for tasks, files and milestones. The index is the link: the three lists
        // filled below are parallel, and show() uses the same order for names and counts. The
        // fixed widths of 90 and 190 make the three bars start and end at the same place whatever
        // the texts are.
        for (int i = 0; i < 3; ++i) {
            auto* row = new QHBoxLayout;
            row->setContentsMargins(0, 6, 0, 6);
            row->setSpacing(12);
            auto* label = styledLabel(tlTextRoles().bodyEmphasis, &TlColors::text, false);
            label->setFixedWidth(90);
            auto* bar = new ShareBar(m_shared.card);
            auto* count = styledLabel(tlTextRoles().caption, &TlColors::text3, false);
            count->setFixedWidth(190);
            count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            row->addWidget(label);
            row->addWidget(bar, 1, Qt::AlignVCenter);
            row->addWidget(count);
            m_shared.rows->addLayout(row);
            m_shareLabels.push_back(label);
            m_bars.push_back(bar);
            m_counts.push_back(count);
        }
        column->addWidget(m_shared.card);

        m_sections = makeCard(false);
        m_showInvoices = v2Switch(m_sections.card);
        m_uploads = v2Switch(m_sections.card);
        m_sections.rows->addWidget(m_showInvoices);
        m_sections.rows->addWidget(m_uploads);
        connect(m_showInvoices, &TlSwitchRow::changed, this, [this](bool on) {
            // Changes one field on a copy of the record and leaves the others as they are. `on` is
            // captured by value, so the function stays usable after this handler has returned.
            edit([on](const PortalSettingsV2& r) { return r.copyWith({.showInvoices = on}); });
        });
        connect(m_uploads, &TlSwitchRow::changed, this, [this](bool on) {
            edit([on](const PortalSettingsV2& r) { return r.copyWith({.allowClientUploads = on}); });
        });
        column->addWidget(m_sections.card);
    }

    // An index outside the list gives null, as QList::value returns a default; the same goes for
    // count().
    ShareBar* bar(int index) const { return m_bars.value(index); }
    TlLabel* count(int index) const { return m_counts.value(index); }

protected:
    void show(const PortalSettingsV2& record, const std::optional<PortalSettingsBundle>& bundle) override {
        const L& l10n = tlCatalogue(this);
        m_rules.card->titleLabel()->setText(l10n.deskCpsSharingRulesTitle());
        m_pill->setLabel(l10n.deskCpsFixedRules());
        setFactTexts(m_ruleFacts, {l10n.deskCpsRuleDefaultInternal(), l10n.deskCpsRuleExplicit(), l10n.deskCpsRuleRevert(),
                                   l10n.deskCpsRuleNever(), l10n.deskCpsRuleNoHints()});
        m_shared.card->titleLabel()->setText(l10n.deskCpsSharedTitle());
        m_shared.description->setText(l10n.deskCpsSharedDesc());
        const QString names[] = {l10n.deskCpsSharedTasks(), l10n.deskCpsSharedFiles(), l10n.deskCpsSharedMilestones()};
        // Without a bundle the counts are default ones. The switches further down do not need it,
        // as they read the record.
        const PortalShareCount counts[] = {bundle ? bundle->tasks : PortalShareCount{},
                                           bundle ? bundle->files : PortalShareCount{},
                                           bundle ? bundle->milestones : PortalShareCount{}};
        for (int i = 0; i < 3; ++i) {
            m_shareLabels[i]->setText(names[i]);
            const PortalShareCount& n = counts[i];
            // The test keeps an empty project from dividing by zero; its bar is simply empty. The
            // casts matter too: 3 of 12 has to give 0.25, where whole numbers would give 0.
            m_bars[i]->setFraction(n.total > 0 ? double(n.shared) / double(n.total) : 0.0);
            m_counts[i]->setText(l10n.deskCpsSharedCount(n.shared, n.total));
        }
        m_sections.card->titleLabel()->setText(l10n.deskCpsSectionsTitle());
        m_showInvoices->setTexts(l10n.deskCpsShowInvoices(), l10n.deskCpsShowInvoicesHint());
        m_uploads->setTexts(l10n.deskCpsUploads(), l10n.deskCpsUploadsHint());
        // The switches are set from the record, not from the click that may have caused this call,
        // so they show what the page really holds.
        m_showInvoices->setValue(record.showInvoices);
        m_uploads->setValue(record.allowClientUploads);
    }

private:
    TlPill* m_pill;
    Card m_rules;
    QList<FactRow*> m_ruleFacts;
    Card m_shared;
    QList<TlLabel*> m_shareLabels;
    QList<ShareBar*> m_bars;
    QList<TlLabel*> m_counts;
    Card m_sections;
    TlSwitchRow* m_showInvoices;
    TlSwitchRow* m_uploads;
};

// ---- Client Roles ----

// A centred check mark ("Allowed") or a muted dash ("Not allowed"), read-only.
class CapabilityCell : public QWidget {
public:
    // A cell cannot change: when the roles change, the table throws its cells away and makes new
    // ones. `spoken` carries the meaning of the painted mark for a screen reader.
    CapabilityCell(bool allowed, const QString& spoken, QWidget* parent) : QWidget(parent), m_allowed(allowed) {
        setFixedHeight(20);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName(spoken);
        tlSetAccessibleRole(this, QAccessible::StaticText);
    }
    bool allowed() const { return m_allowed; }
    // The table centres the cell, so it gets this width and not that of its column. The mark of 18
    // then has 1 free on each side.
    QSize sizeHint() const override { return QSize(20, 20); }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        const QRectF mark(width() / 2.0 - 9, 1, 18, 18);
        if (m_allowed) kCheckIcon.paint(p, mark, 18, c.greenText);
        else kDashIcon.paint(p, mark, 18, c.text3);
    }

private:
    bool m_allowed;
};

// The capability matrix: the first column three times as wide as each role's, a line under every row.
class MatrixTable : public QWidget {
public:
    explicit MatrixTable(QWidget* parent) : QWidget(parent) {
        m_grid = new QGridLayout(this);
        m_grid->setContentsMargins(0, 0, 0, 0);
        m_grid->setSpacing(0);
    }
    void setRoles(const QList<PortalRoleDefinition>& roles, const L& l10n) {
        const QString head = l10n.deskCpsCapability();
        // Rebuilds only for other roles or another language, since show() calls this on each sync.
        // The header text stands for the language, as all texts come from the same catalogue.
        // m_built lets the first call through whatever it is given.
        if (m_built && roles == m_roles && head == m_head) return;
        m_built = true;
        m_roles = roles;
        m_head = head;
        // takeAt hands over the item but not its widget, so both are deleted. The box takes its
        // label or mark with it, which means that pointers obtained from cells() end with the next
        // rebuild.
        while (QLayoutItem* item = m_grid->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        // A grid keeps its column count and stretches after its items are gone. Without this
        // reset, going from five roles to four would leave an empty sixth column that still takes
        // its share of the width.
        for (int column = 0; column < m_grid->columnCount(); ++column) m_grid->setColumnStretch(column, 0);
        // Texts fill their cell (and wrap in it); marks sit centred.
        const auto cell = [this](QWidget* widget, int row, int column, Qt::Alignment align) {
            // Each label or mark sits in a box that carries the margins, so the grid itself needs
            // no spacing and the lines under the rows run through without gaps.
            auto* box = new QWidget(this);
            // The columns' stretch alone sets their widths: three parts for the capability, one per role.
            QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            policy.setHeightForWidth(true);
            box->setSizePolicy(policy);
            auto* lay = new QHBoxLayout(box);
            lay->setContentsMargins(8, 10, 8, 10);
            lay->addWidget(widget, 1, align);
            m_grid->addWidget(box, row, column);
        };
        auto* corner = styledLabel(tlTextRoles().captionStrong, &TlColors::text, false);
        corner->setText(head);
        cell(corner, 0, 0, {});
        // With four roles there are 3 + 4 = 7 parts: a table of 700 gives 300 to the capabilities
        // and 100 to each role.
        m_grid->setColumnStretch(0, 3);
        for (qsizetype r = 0; r < roles.size(); ++r) {
            auto* label = styledLabel(tlTextRoles().captionStrong, &TlColors::text, false);
            label->setText(roles[r].label);
            label->setAlignment(Qt::AlignCenter);
            label->setToolTip(roles[r].description);
            // Column 0 and row 0 hold the headings, so role r goes into column r + 1 and
            // capability k into row k + 1.
            cell(label, 0, int(r) + 1, {});
            m_grid->setColumnStretch(int(r) + 1, 1);
        }
        // labels[k] is the text for keys[k], so these have to stay in the order of
        // portalCapabilityKeys(), and that list may not hold more than these six.
        const QString labels[] = {l10n.deskCpsCapView(),   l10n.deskCpsCapComment(), l10n.deskCpsCapUpload(),
                                  l10n.deskCpsCapChange(), l10n.deskCpsCapApprove(), l10n.deskCpsCapManage()};
        const QStringList& keys = portalCapabilityKeys();
        for (int k = 0; k < keys.size(); ++k) {
            auto* label = styledLabel(tlTextRoles().caption, &TlColors::text, true);
            label->setText(labels[k]);
            cell(label, k + 1, 0, {});
            for (qsizetype r = 0; r < roles.size(); ++r) {
                // The role definition answers for each key; the table only displays it. The mark
                // and its spoken text both come from this one value, so they cannot contradict
                // each other.
                const bool allowed = roles[r].allows(keys[k]);
                cell(new CapabilityCell(allowed, allowed ? l10n.deskCpsAllowed() : l10n.deskCpsNotAllowed(), this), k + 1,
                     int(r) + 1, Qt::AlignCenter);
            }
        }
        update();
    }
    QList<CapabilityCell*> cells() const { return tlChildrenOfType<CapabilityCell>(this); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QColor line = TlContext::tl(this).border;
        // The lines are painted by the table at the bottom of each box in the first column, so
        // they follow rows that grew through wrapping. A position without a box is passed over.
        for (int row = 0; row < m_grid->rowCount(); ++row) {
            if (QLayoutItem* item = m_grid->itemAtPosition(row, 0))
                p.fillRect(QRect(0, item->geometry().bottom(), width(), 1), line);
        }
    }

private:
    QGridLayout* m_grid;
    QList<PortalRoleDefinition> m_roles;
    QString m_head;  // the header's text, which names the language it was built in
    bool m_built = false;
};

class RolesSection : public V2Section {
public:
    explicit RolesSection(DeskCpSettingsPage& page) : V2Section(page) {
        auto* column = blockColumn(main());
        m_matrix = makeCard(true);
        auto* host = new QWidget(m_matrix.card);
        m_table = new MatrixTable(nullptr);
        // A second state layout inside the body, for the matrix alone. The roles load separately
        // from the record, so when they are slow or fail, the switches and facts below remain
        // visible and usable.
        m_matrixState = new TlStateLayout(host, m_table);
        m_matrix.rows->addWidget(host);
        column->addWidget(m_matrix.card);

        m_self = makeCard(true);
        m_invite = v2Switch(m_self.card);
        m_remove = v2Switch(m_self.card);
        m_self.rows->addWidget(m_invite);
        m_self.rows->addWidget(m_remove);
        connect(m_invite, &TlSwitchRow::changed, this, [this](bool on) {
            edit([on](const PortalSettingsV2& r) { return r.copyWith({.adminsCanInvite = on}); });
        });
        connect(m_remove, &TlSwitchRow::changed, this, [this](bool on) {
            edit([on](const PortalSettingsV2& r) { return r.copyWith({.adminsCanRemove = on}); });
        });
        column->addWidget(m_self.card);

        m_signIn = makeCard(true);
        m_signInFacts = addFacts(m_signIn.rows, kMailIcon, 4);
        column->addWidget(m_signIn.card);
        m_always = makeCard(false);
        m_alwaysFacts = addFacts(m_always.rows, kCheckedIcon, 4);
        column->addWidget(m_always.card);
    }
    MatrixTable* table() const { return m_table; }

protected:
    void show(const PortalSettingsV2& record, const std::optional<PortalSettingsBundle>&) override {
        const L& l10n = tlCatalogue(this);
        m_matrix.card->titleLabel()->setText(l10n.deskCpsMatrixTitle());
        m_matrix.description->setText(l10n.deskCpsMatrixDesc());
        const AsyncValue<QList<PortalRoleDefinition>> roles = m_page.roles();
        // A list at hand is shown even if the value also carries an error. The faces are numbered
        // as in V2Section: 1 the table, 2 the error, 3 the skeleton.
        if (const QList<PortalRoleDefinition>* list = roles.valueOrNull()) {
            if (m_matrixFace != 1) m_matrixState->showMain();
            m_matrixFace = 1;
            m_table->setRoles(*list, l10n);
        } else if (roles.hasError()) {
            m_matrixFace = 2;
            auto* view = new TlErrorState(roles.error(), true);
            Container& container = m_page.container();
            // Invalidates the roles only; the settings record and any edits to it are not
            // reloaded.
            connect(view, &TlErrorState::retry, this, [&container] { container.invalidate(portalRolesProvider); });
            m_matrixState->showState(view);
        } else if (m_matrixFace != 3) {
            m_matrixFace = 3;
            m_matrixState->showState(new TlSkeletonList(4));
        }

        m_self.card->titleLabel()->setText(l10n.deskCpsSelfTitle());
        m_self.description->setText(l10n.deskCpsSelfDesc());
        m_invite->setTexts(l10n.deskCpsSelfInvite(), l10n.deskCpsSelfInviteHint());
        m_remove->setTexts(l10n.deskCpsSelfRemove(), l10n.deskCpsSelfRemoveHint());
        m_invite->setValue(record.adminsCanInvite);
        m_remove->setValue(record.adminsCanRemove);

        m_signIn.card->titleLabel()->setText(l10n.deskCpsSignInTitle());
        m_signIn.description->setText(l10n.deskCpsSignInDesc());
        setFactTexts(m_signInFacts, {l10n.deskCpsSignIn1(), l10n.deskCpsSignIn2(), l10n.deskCpsSignIn3(), l10n.deskCpsSignIn4()});
        m_always.card->titleLabel()->setText(l10n.deskCpsAlwaysTitle());
        setFactTexts(m_alwaysFacts, {l10n.deskCpsAlways1(), l10n.deskCpsAlways2(), l10n.deskCpsAlways3(), l10n.deskCpsAlways4()});
    }

private:
    Card m_matrix;
    MatrixTable* m_table;
    TlStateLayout* m_matrixState;
    int m_matrixFace = 0;
    Card m_self;
    TlSwitchRow* m_invite;
    TlSwitchRow* m_remove;
    Card m_signIn;
    QList<FactRow*> m_signInFacts;
    Card m_always;
    QList<FactRow*> m_alwaysFacts;
};

// ---- Notifications ----

struct EventInfo {
    // Links a row to its flag: the same key is used to read the state in EventTable::show and to
    // write it in the change handler. It is not meant for display.
    QString key;
    // Pointers to catalogue methods instead of texts, so that the list can be built once and still
    // give the name and description in whichever language is current when show() runs.
    QString (L::*name)() const;
    QString (L::*description)() const;
};

const QList<EventInfo>& clientEvents() {
    // The order here is the order of the rows. The list is static, built at the first call, and
    // returned by reference.
    static const QList<EventInfo> events{
        {QStringLiteral("approval_request"), &L::deskCpsEvApproval, &L::deskCpsEvApprovalDesc},
        {QStringLiteral("comment_or_reply"), &L::deskCpsEvComment, &L::deskCpsEvCommentDesc},
        {QStringLiteral("file_shared"), &L::deskCpsEvFile, &L::deskCpsEvFileDesc},
        {QStringLiteral("milestone_change"), &L::deskCpsEvMilestone, &L::deskCpsEvMilestoneDesc},
        {QStringLiteral("project_update"), &L::deskCpsEvProject, &L::deskCpsEvProjectDesc},
        {QStringLiteral("change_request_update"), &L::deskCpsEvChange, &L::deskCpsEvChangeDesc},
        {QStringLiteral("access_changes"), &L::deskCpsEvAccess, &L::deskCpsEvAccessDesc},
    };
    return events;
}

const QList<EventInfo>& teamEvents() {
    // These keys belong to the team's flags and are looked up there, apart from those of the
    // clients, even where the events resemble each other.
    static const QList<EventInfo> events{
        {QStringLiteral("client_comment"), &L::deskCpsEvTeamComment, &L::deskCpsEvTeamCommentDesc},
        {QStringLiteral("approval_decision"), &L::deskCpsEvTeamDecision, &L::deskCpsEvTeamDecisionDesc},
        {QStringLiteral("change_request"), &L::deskCpsEvTeamChange, &L::deskCpsEvTeamChangeDesc},
        {QStringLiteral("client_file_upload"), &L::deskCpsEvTeamFile, &L::deskCpsEvTeamFileDesc},
    };
    return events;
}

// A line above each event row.
class EventRow : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Drawn at the top of the row, so the first line also separates the headings and there is
        // none below the last event.
        p.fillRect(QRect(0, 0, width(), 1), TlContext::tl(this).border);
    }
};

// The card of one table of events: Event, In-app (always on), Email.
class EventTable : public QWidget {
public:
    // The rows are fixed by `events`; texts and states come with show(). The table does not know
    // which flags it edits: it reports key and new state through `onChange`, and the section
    // applies them to the clients' or the team's flags.
    EventTable(const QList<EventInfo>& events, std::function<void(const QString&, bool)> onChange, QWidget* parent)
        : QWidget(parent), m_events(events) {
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        m_card = makeCard(false);
        outer->addWidget(m_card.card);
        auto* head = new QHBoxLayout;
        head->setContentsMargins(0, 0, 0, 8);
        m_head[0] = styledLabel(tlTextRoles().captionStrong, &TlColors::text, false);
        head->addWidget(m_head[0], 1);
        for (int i = 1; i < 3; ++i) {
            m_head[i] = styledLabel(tlTextRoles().captionStrong, &TlColors::text, false);
            // The same 80 as the slots that hold the switches below, which keeps each switch
            // centred under its heading.
            m_head[i]->setFixedWidth(80);
            m_head[i]->setAlignment(Qt::AlignCenter);
            head->addWidget(m_head[i]);
        }
        m_card.rows->addLayout(head);
        for (const EventInfo& event : events) {
            auto* row = new EventRow(m_card.card);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 10, 0, 10);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(2);
            auto* name = styledLabel(tlTextRoles().bodyStrong, &TlColors::text, true);
            auto* description = styledLabel(tlTextRoles().caption, &TlColors::text3, true);
            texts->addWidget(name);
            texts->addWidget(description);
            line->addLayout(texts, 1);
            auto* inApp = new TlSwitch(row);
            // Set once here and not touched again by show(); no handler is connected to it either.
            inApp->setValue(true);
            inApp->setFocusPolicy(Qt::NoFocus);  // always on: nothing to change
            auto* email = new TlSwitch(row);
            // Copied for the lambda, which lives on after the loop's reference is gone.
            const QString key = event.key;
            connect(email, &TlSwitch::changeRequested, this, [onChange, key](bool on) { onChange(key, on); });
            for (TlSwitch* control : {inApp, email}) {
                // The switch sits in a slot of fixed width, so the column lines up with its
                // heading whatever size the switch itself has.
                auto* slot = new QWidget(row);
                slot->setFixedWidth(80);
                auto* centre = new QHBoxLayout(slot);
                centre->setContentsMargins(0, 0, 0, 0);
                centre->addWidget(control, 0, Qt::AlignCenter);
                line->addWidget(slot, 0, Qt::AlignVCenter);
            }
            m_card.rows->addWidget(row);
            // Four lists parallel to m_events: entry i of each belongs to event i, and show()
            // relies on that.
            m_names.push_back(name);
            m_descriptions.push_back(description);
            m_inApp.push_back(inApp);
            m_email.push_back(email);
        }
    }
    void show(const QString& title, const PortalEventFlags& flags, const L& l10n) {
        m_card.card->titleLabel()->setText(title);
        m_head[0]->setText(l10n.deskCpsColEvent());
        m_head[1]->setText(l10n.deskCpsColInApp());
        m_head[2]->setText(l10n.deskCpsColEmail());
        for (qsizetype i = 0; i < m_events.size(); ++i) {
            // Calls the catalogue method that the event points to. The name is kept, as it also
            // labels both switches of the row.
            const QString name = (l10n.*m_events[i].name)();
            m_names[i]->setText(name);
            m_descriptions[i]->setText((l10n.*m_events[i].description)());
            m_inApp[i]->setAccessibleName(l10n.deskCpsColInApp());
            // In this column all switches have the same name, so the event goes into the
            // description; the email switch has it in the name already.
            m_inApp[i]->setAccessibleDescription(name);
            m_email[i]->setAccessibleName(l10n.deskCpsEmailFor(name));
            m_email[i]->setValue(flags.value(m_events[i].key));
        }
    }
    TlSwitch* emailSwitch(int index) const { return m_email.value(index); }
    TlSwitch* inAppSwitch(int index) const { return m_inApp.value(index); }

private:
    QList<EventInfo> m_events;
    Card m_card;
    TlLabel* m_head[3];
    QList<TlLabel*> m_names;
    QList<TlLabel*> m_descriptions;
    QList<TlSwitch*> m_inApp;
    QList<TlSwitch*> m_email;
};

class NotificationsSection : public V2Section {
public:
    explicit NotificationsSection(DeskCpSettingsPage& page) : V2Section(page) {
        auto* column = blockColumn(main());
        m_note = new Note;
        column->addWidget(m_note);
        // with() is applied to the flags of the record passed in, so one event changes and the
        // rest of the map is carried over. The key and the state are captured by value for that
        // function.
        m_clients = new EventTable(clientEvents(), [this](const QString& key, bool on) {
            edit([key, on](const PortalSettingsV2& r) { return r.copyWith({.clientEmail = r.clientEmail.with(key, on)}); });
        }, nullptr);
        column->addWidget(m_clients);
        m_team = new EventTable(teamEvents(), [this](const QString& key, bool on) {
            edit([key, on](const PortalSettingsV2& r) { return r.copyWith({.teamEmail = r.teamEmail.with(key, on)}); });
        }, nullptr);
        column->addWidget(m_team);
    }

protected:
    void show(const PortalSettingsV2& record, const std::optional<PortalSettingsBundle>&) override {
        const L& l10n = tlCatalogue(this);
        m_note->text()->setText(l10n.deskCpsNotifBanner());
        // Both tables are filled from the same record, one with the clients' flags and one with
        // the team's; the bundle is not needed here.
        m_clients->show(l10n.deskCpsNotifClients(), record.clientEmail, l10n);
        m_team->show(l10n.deskCpsNotifTeam(), record.teamEmail, l10n);
    }

private:
    Note* m_note;
    EventTable* m_clients;
    EventTable* m_team;
};

}  // namespace

// The sections come back with empty titles and texts, so call sync() on a new one before it is
// seen.
DeskCpsSection* makeDeskCpsSection(DeskCpsSectionId section, DeskCpSettingsPage& page) {
    switch (section) {
        case DeskCpsSectionId::company:
            return new CompanySection(page);
        case DeskCpsSectionId::branding:
            return new BrandingSection(page);
        case DeskCpsSectionId::invoice:
            return new InvoiceSection(page);
        case DeskCpsSectionId::sharing:
            return new SharingSection(page);
        case DeskCpsSectionId::roles:
            return new RolesSection(page);
        case DeskCpsSectionId::notifications:
            return new NotificationsSection(page);
    }
    // Reached only by a value that is none of the enumerators; it falls back to the company
    // section, so the caller gets a section and not null.
    return new CompanySection(page);
}

}  // namespace tallowen
