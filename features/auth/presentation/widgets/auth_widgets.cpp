/*
 * Supplies the pieces the sign-in forms share: text binding, the submit sequence, pictures
 * rendered from SVG, the password checklist, the prompt, the divider, the terms notice and the
 * error slot. Widgets hand authBindTexts() a function that fills in their texts, so construction
 * and a change of language take the same path. Colours are mostly kept as theme roles and looked
 * up when painting; where a colour is written into text or a picture, it has to be produced again
 * after a theme change. Forms send their request through submitAuthForm(), which drives the error
 * slot and the busy state together.
 */
#include "features/auth/presentation/widgets/auth_widgets.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPixmapCache>
#include <QPointer>
#include <QSvgRenderer>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

#include "core/network/app_exception_text.h"
#include "core/state/state.h"
#include "core/utils/async.h"
#include "core/utils/build_settings.h"
#include "core/utils/errors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_motion.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_texts.h"
#include "features/auth/application/social_sign_in.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {

constexpr TlIcon kRuleMet{0xe86c};    // a filled circle with a check mark
constexpr TlIcon kRuleOpen{0xe836};   // an empty circle

// Gives the resource path of a themed picture: "logo" with dark set becomes
// ":/assets/Splash/logo_dark.svg".
QString variant(const char* stem, bool dark) {
    return QStringLiteral(":/assets/Splash/%1_%2.svg").arg(QLatin1String(stem), dark ? u"dark" : u"light");
}

}  // namespace

// With a scope around the receiver, the function is handed over to it. Without one it runs a
// single time, in English, before this call returns, so a constructor must have created the
// widgets the function fills before it calls this.
void authBindTexts(QObject* receiver, std::function<void(const AppLocalizations&)> apply) {
    if (LocalizationScope* scope = LocalizationScope::find(receiver)) {
        scope->bind(receiver, std::move(apply));
        return;
    }
    // Loaded on the first call without a scope and then shared for the rest of the run.
    static const std::unique_ptr<AppLocalizations> english = lookupAppLocalizations(QLocale(QLocale::English));
    apply(*english);
}

TlLabel* makeAuthTitle() {
    auto* title = new TlLabel;
    // The style is taken from the light theme as a fixed value, while the colour is passed as a
    // role and not as a value.
    title->setFixedStyle(TlTextTheme::from(TlColors::light()).figureLarge, &TlColors::text);
    title->setWrapping(true);
    tlSetAccessibleRole(title, QAccessible::Heading);
    return title;
}

TlLabel* makeAuthSubtitle(TlTextStyle TlTextTheme::*style) {
    auto* subtitle = new TlLabel;
    subtitle->setStyleRole(style, &TlColors::text3);
    subtitle->setWrapping(true);
    return subtitle;
}

// Takes the focus away only when the form or something inside it has it; focus in another part of
// the window is left alone.
void clearFormFocus(QWidget* form) {
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == form || form->isAncestorOf(focus))) focus->clearFocus();
}

// Runs one request of a form: busy on, old error cleared, then the task. `busy` is called with
// false after success and after failure, so a caller needs no reset of its own. The caller guards
// against a second submit, as nothing here does.
void submitAuthForm(QWidget* form, QCoro::Task<> task, AuthErrorSlot* error, std::function<void(bool)> busy,
                    QWidget* retry) {
    busy(true);
    error->setError(nullptr);
    runFor(
        form, std::move(task), [busy] { busy(false); },
        [form, error, busy, retry = QPointer<QWidget>(retry)](const AppException& failure) {
            error->setError(failure.toExceptionPtr());
            busy(false);
            // The focus left the fields for the wait; unless the person has put it somewhere meanwhile, it
            // goes back to the field to correct, not to the start of the window.
            QWidget* focus = QApplication::focusWidget();
            // Focus in another window, or on the bare window itself, does not count as a choice by
            // the person, so the field still gets it back.
            const bool elsewhere = focus && focus->window() == form->window() && focus != form->window();
            if (retry && retry->isVisible() && !elsewhere) retry->setFocus(Qt::OtherFocusReason);
        });
}

// ---------------------------------------------------------------------------------------------------
// Pictures

namespace AuthAssets {

QString fullLogo(bool dark) {
    return variant("full_logo", dark);
}
QString logo(bool dark) {
    return variant("logo", dark);
}
QString name(bool dark) {
    return variant("name", dark);
}
QString googleMark() {
    return QStringLiteral(":/assets/icons/google_g.svg");
}
QString appleLogo() {
    return QStringLiteral(":/assets/icons/apple_logo.svg");
}

// An unreadable picture gives a default QSizeF, which isEmpty() reports as empty;
// AuthPicture::sizeHint() relies on that.
QSizeF naturalSize(const QString& path) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) return {};
    return renderer.viewBoxF().size();
}

// Renders an SVG as large as fits into `box` with its proportions kept, at the screen's pixel
// density, and keeps the result in the application-wide pixmap cache. An invalid `tint` leaves the
// picture's own colours.
QPixmap picture(const QString& path, const QSize& box, qreal devicePixelRatio, const QColor& tint) {
    // Whatever changes the pixels has to be part of the key: path, box, pixel ratio and tint.
    // Otherwise one theme or screen would get the picture rendered for another.
    const QString key = QStringLiteral("auth:%1:%2x%3@%4:%5")
                            .arg(path)
                            .arg(box.width())
                            .arg(box.height())
                            .arg(devicePixelRatio)
                            .arg(tint.isValid() ? tint.name(QColor::HexArgb) : QString());
    QPixmap cached;
    if (QPixmapCache::find(key, &cached)) return cached;
    QSvgRenderer renderer(path);
    // The null pixmap for an unreadable file or an empty box is not cached, so the next call tries
    // again.
    if (!renderer.isValid() || box.isEmpty()) return {};
    const QSizeF natural = renderer.viewBoxF().size();
    // Example: a natural 200 x 50 in a box of 100 x 100 becomes 100 x 25, and at a pixel ratio of
    // 2 an image of 200 x 50 pixels. The floor of 1 x 1 below keeps a very flat picture from
    // rounding to an empty image.
    const QSizeF fitted = natural.scaled(QSizeF(box), Qt::KeepAspectRatio);
    QImage image((fitted * devicePixelRatio).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The block ends the painter before the image gets its pixel ratio and is moved into the
        // pixmap.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(), QSizeF(image.size())));
        if (tint.isValid()) {
            // SourceIn keeps the alpha already drawn and replaces the colour, so the tint fills
            // the shape and its smooth edges but not the background.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(image.rect(), tint);
        }
    }
    // Set after the drawing, so that the renderer above works in plain image pixels.
    image.setDevicePixelRatio(devicePixelRatio);
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

}  // namespace AuthAssets

// The size is fixed once, from the picture and the wanted height; a theme change later swaps the
// picture but not the size.
AuthPicture::AuthPicture(PathFor path, int height, QWidget* parent) : QWidget(parent), m_path(path), m_height(height) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(sizeHint());
}

QString AuthPicture::currentPath() const {
    // A forced variant wins over the theme of the window.
    return m_path(m_forcedDark.value_or(TlContext::isDark(this)));
}

QSize AuthPicture::sizeHint() const {
    // Measured on the light picture for both themes, so the dark one should have the same
    // proportions; otherwise it is fitted into the light one's box.
    const QSizeF natural = AuthAssets::naturalSize(m_path(false));
    if (natural.isEmpty()) return QSize(m_height, m_height);
    // Rounded up so that the height, not the width, limits the fit. Example: height 20 with a
    // natural 200 x 30 gives 133.33, so 134; at 133 the picture would come out slightly lower than
    // 20.
    return QSize(int(std::ceil(m_height * natural.width() / natural.height())), m_height);
}

void AuthPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPixmap pixmap = AuthAssets::picture(currentPath(), size(), devicePixelRatioF());
    if (pixmap.isNull()) return;
    const QSizeF shown = pixmap.deviceIndependentSize();
    painter.drawPixmap(QPointF(0, (height() - shown.height()) / 2), pixmap);
}

bool AuthPicture::event(QEvent* event) {
    if (event->type() == TlThemeChangeEvent::eventType()) update();
    return QWidget::event(event);
}

// ---------------------------------------------------------------------------------------------------
// Password checklist

// Four segments of equal width, 4 apart, 4 high with round ends; a change of colour blends over 250 ms.
class PasswordChecklist::Bar : public QWidget {
public:
    explicit Bar(QWidget* parent) : QWidget(parent) {
        setFixedHeight(4);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        for (int i = 0; i < 4; ++i) {
            // The blend starts at 1, meaning finished, so the first paint shows the target colour
            // without a transition.
            m_blend[i] = new TlTween(1, this);
            connect(m_blend[i], &TlTween::changed, this, qOverload<>(&QWidget::update));
        }
    }

    // Segments below the score share one colour and the rest stay muted: score 1 gives one red
    // segment, 2 and 3 give amber ones, 4 gives four green ones, and 0 leaves the bar muted.
    static TlColorRole roleFor(int score, int index) {
        if (index >= score) return &TlColors::muted;
        if (score == 1) return &TlColors::red;
        if (score == 4) return &TlColors::green;
        return &TlColors::amber;
    }

    // Starts a blend only in segments whose role changes. From score 1 to 2, the first goes from
    // red to amber and the second from muted to amber; the last two are not touched.
    void setScore(int score) {
        const TlColors& colors = TlContext::tl(this);
        for (int i = 0; i < 4; ++i) {
            const TlColorRole next = roleFor(score, i);
            if (next == m_to[i]) continue;
            // Read before the target and the tween change, because shown() depends on both. A
            // change in the middle of a blend then continues from the colour on screen, without a
            // jump.
            m_from[i] = shown(colors, i);
            m_to[i] = next;
            m_blend[i]->jumpTo(0);
            m_blend[i]->animateTo(1, TlMotion::of(this, 250), TlCurves::linear());
        }
    }
    TlColorRole target(int index) const { return m_to[index]; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const TlColors& colors = TlContext::tl(this);
        const qreal gap = 4;
        // Three gaps are taken off before dividing by four: a width of 380 gives segments of 92,
        // starting at 0, 96, 192 and 288.
        const qreal width = (this->width() - 3 * gap) / 4;
        for (int i = 0; i < 4; ++i) {
            painter.setBrush(shown(colors, i));
            painter.drawRoundedRect(QRectF(i * (width + gap), 0, width, height()), 2, 2);
        }
    }

private:
    QColor shown(const TlColors& colors, int index) const {
        const qreal t = m_blend[index]->value();
        const QColor to = colors.*m_to[index];
        // m_from has no valid colour until the first change. The start of a blend is a fixed
        // colour but the target is a role, so a finished segment follows the theme.
        if (t >= 1 || !m_from[index].isValid()) return to;
        return tlLerpColor(m_from[index], to, t);
    }

    TlColorRole m_to[4] = {&TlColors::muted, &TlColors::muted, &TlColors::muted, &TlColors::muted};
    QColor m_from[4];
    TlTween* m_blend[4];
};

// One rule: a 15 px circle (checked when met), 5 px, the rule's text at 12.5; green text when met.
class PasswordChecklist::Rule : public QWidget, public TlAccessibleControl {
public:
    explicit Rule(QWidget* parent) : QWidget(parent), m_label(new TlLabel) {
        tlEnsureAccessibility();
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(20, 0, 0, 0);  // the icon (15) and its gap (5), painted
        row->setSpacing(0);
        row->addWidget(m_label);
        apply();
    }
    void setText(const QString& text) {
        m_label->setText(text);
        // The text decides the width of the rule, and Wrap places its items by their size hints.
        updateGeometry();
    }
    void setMet(bool met) {
        // An unchanged rule returns early, so assistive technology hears of a rule only when it
        // really flips, not on each new policy.
        if (met == m_met) return;
        m_met = met;
        apply();
        QAccessible::State changed;
        changed.checked = true;
        tlNotifyStateChanged(this, changed);
    }
    bool met() const { return m_met; }

    QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }
    QString accessibleNameText() const override { return m_label->text(); }
    void accessibleState(QAccessible::State& state) const override {
        state.checkable = true;
        state.checked = m_met;
        // Announced as a check box for its checked state, but read-only: the password decides it,
        // not the user.
        state.readOnly = true;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor color = m_met ? TlContext::tl(this).greenText : TlContext::tl(this).text3;
        (m_met ? kRuleMet : kRuleOpen).paint(painter, QRectF(0, (height() - 15) / 2.0, 15, 15), 15, color);
    }

private:
    void apply() {
        m_label->setStyleRole(&TlTextTheme::captionEmphasis, m_met ? &TlColors::greenText : &TlColors::text3);
        update();
    }

    TlLabel* m_label;
    bool m_met = false;
};

// The rules on lines that wrap: 14 px between items, 6 px between lines.
class PasswordChecklist::Wrap : public QWidget {
public:
    explicit Wrap(QWidget* parent) : QWidget(parent) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    // Neither places the item nor updates the geometry; the owner calls relayout() once the items
    // have their texts.
    void add(QWidget* item) {
        item->setParent(this);
        m_items.push_back(item);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return layout(width, false); }
    // The preferred width puts the items on one line. Each adds 14 and the last gap is taken off
    // again: widths of 100 and 80 give 194. qMax covers the empty list, which would otherwise give
    // -14.
    QSize sizeHint() const override {
        int width = 0;
        for (QWidget* item : m_items) width += item->sizeHint().width() + 14;
        return QSize(qMax(0, width - 14), layout(QWIDGETSIZE_MAX, false));
    }
    // No minimum width, so the lines may wrap as far as needed; 380 stands in for the width while
    // there is none.
    QSize minimumSizeHint() const override { return QSize(0, heightForWidth(width() > 0 ? width() : 380)); }
    // New texts can change the size of the items while this widget keeps its own, and then no
    // resize event comes, so the items are placed here directly.
    void relayout() {
        layout(width(), true);
        updateGeometry();
    }

protected:
    void resizeEvent(QResizeEvent*) override { layout(width(), true); }

private:
    // Measures and places with the same loop, so the height reported always matches the lines
    // drawn. Example at width 200 with items 90, 80 and 60 wide and 16 high: the second starts at
    // 104 and ends at 184; the third would start at 198 and does not fit, so it goes to y = 16 + 6
    // = 22, and the result is 38.
    int layout(int width, bool place) const {
        int x = 0, y = 0, line = 0;
        for (QWidget* item : m_items) {
            const QSize hint = item->sizeHint();
            // The first item of a line never wraps, or one wider than the line would leave an
            // empty line above it; its width is cut to the line below.
            if (x > 0 && x + hint.width() > width) {
                x = 0;
                y += line + 6;
                line = 0;
            }
            if (place) item->setGeometry(x, y, qMin(hint.width(), width), hint.height());
            x += hint.width() + 14;
            line = qMax(line, hint.height());
        }
        return y + line;
    }

    QList<QWidget*> m_items;
};

PasswordChecklist::PasswordChecklist(QWidget* parent) : QWidget(parent), m_bar(new Bar(this)), m_wrap(new Wrap(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_bar);
    column->addSpacing(10);
    column->addWidget(m_wrap);
    // The position of a rule is its identity: the texts below and ruleMet() use the same order of
    // length, cases, number and symbol, so the three have to change together.
    for (int i = 0; i < 4; ++i) {
        auto* rule = new Rule(m_wrap);
        m_wrap->add(rule);
        m_items.push_back(rule);
    }
    authBindTexts(this, [this](const AppLocalizations& l10n) {
        const QString texts[4] = {l10n.pwRuleLength(), l10n.pwRuleCase(), l10n.pwRuleNumber(), l10n.pwRuleSymbol()};
        for (int i = 0; i < 4; ++i) static_cast<Rule*>(m_items[i])->setText(texts[i]);
        // The rules have new widths now, so the lines are worked out again.
        m_wrap->relayout();
    });
}

bool PasswordChecklist::ruleMet(const PasswordPolicy& policy, int rule) {
    switch (rule) {
        case 0:
            return policy.hasLength();
        case 1:
            return policy.hasCases();
        case 2:
            return policy.hasNumber();
        default:
            return policy.hasSymbol();
    }
}

// The bar goes by the policy's score and the rules by the single checks; both are updated here, so
// they show the same password.
void PasswordChecklist::setPolicy(const PasswordPolicy& policy) {
    m_policy = policy;
    m_bar->setScore(policy.score());
    for (int i = 0; i < 4; ++i) static_cast<Rule*>(m_items[i])->setMet(ruleMet(policy, i));
}

QColor PasswordChecklist::segmentColor(int index) const {
    // The colour the segment is heading for, even while the blend on screen is still under way.
    return TlContext::tl(this).*m_bar->target(index);
}

// ---------------------------------------------------------------------------------------------------
// Prompt, divider

AuthPrompt::AuthPrompt(const QString& text, const QString& actionLabel, std::function<void()> action, QWidget* parent)
    : QWidget(parent), m_text(new TlLabel(text, this)), m_button(new TlTextButton(actionLabel, &TlTextTheme::lead, this)) {
    m_text->setStyleRole(&TlTextTheme::bodyMedium, &TlColors::text3);
    m_text->setWrapping(true);
    m_text->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The action is looked up at the click, so setAction() can replace it without a new
    // connection.
    connect(m_button, &TlTextButton::clicked, this, [this] {
        if (m_action) m_action();
    });
    setAction(std::move(action));
}

void AuthPrompt::setTexts(const QString& text, const QString& actionLabel) {
    m_text->setText(text);
    m_button->setText(actionLabel);
    // The new label can change the width of the button and so whether both still fit on one line.
    // place() is called directly because a resize event comes only if the widget's own size
    // changes.
    m_button->updateGeometry();
    updateGeometry();
    place(width());
}

void AuthPrompt::setAction(std::function<void()> action) {
    m_action = std::move(action);
    // An empty function disables the button, so a prompt without an action cannot be clicked.
    m_button->setEnabled(bool(m_action));
}

QSize AuthPrompt::sizeHint() const {
    const QSize text = m_text->sizeHint();
    const QSize button = m_button->sizeHint();
    return QSize(text.width() + button.width(), qMax(text.height(), button.height()));
}

// The button's label is not wrapped, so its width is the least that works; the height is what the
// text needs when wrapped to that width.
QSize AuthPrompt::minimumSizeHint() const {
    return QSize(m_button->sizeHint().width(), heightForWidth(m_button->sizeHint().width()));
}

int AuthPrompt::heightForWidth(int width) const {
    const QSize text = m_text->sizeHint();
    const QSize button = m_button->sizeHint();
    // The same test as in place(): if the two differed, the reserved height would not fit the
    // arrangement drawn.
    if (text.width() + button.width() <= width) return qMax(text.height(), button.height());
    return m_text->heightForWidth(width) + button.height();
}

void AuthPrompt::resizeEvent(QResizeEvent*) {
    place(width());
}

// Puts text and button on one centred line if they fit, otherwise the wrapped text above the
// centred button. Example: text 150 and button 90 wide, in 300, start at 30 and 180; in 200 the
// text takes the full width and the button stands below it at 55.
void AuthPrompt::place(int width) {
    const QSize text = m_text->sizeHint();
    const QSize button = m_button->sizeHint();
    if (text.width() + button.width() <= width) {
        const int line = qMax(text.height(), button.height());
        const int left = (width - text.width() - button.width()) / 2;
        m_text->setGeometry(left, (line - text.height()) / 2, text.width(), text.height());
        // The button's own padding (12) sits between the text and its label.
        m_button->setGeometry(left + text.width(), (line - button.height()) / 2, button.width(), button.height());
        return;
    }
    const int textHeight = m_text->heightForWidth(width);
    m_text->setGeometry(0, 0, width, textHeight);
    m_button->setGeometry((width - button.width()) / 2, textHeight, button.width(), button.height());
}

OrDivider::OrDivider(QWidget* parent) : QWidget(parent), m_label(new TlLabel) {
    m_label->setStyleRole(&TlTextTheme::bodySmall);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    // This gap and the one after the label are plain layout space; paintEvent() repeats the 12 to
    // end the lines there, so the numbers must stay equal.
    row->addSpacing(12);
    row->addWidget(m_label);
    row->addSpacing(12);
    row->addStretch(1);
    authBindTexts(this, [this](const AppLocalizations& l10n) { m_label->setText(l10n.orWithEmail()); });
}

void OrDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int y = height() / 2;
    const QRect label = m_label->geometry();
    painter.fillRect(QRect(0, y, qMax(0, label.left() - 12), 1), TlContext::tl(this).border);
    // QRect::right() is the last pixel inside the label, hence the + 1. A label at 100 with a
    // width of 80 has right() 179: the left line ends before 88 and the right one starts at 192.
    const int right = label.right() + 1 + 12;
    painter.fillRect(QRect(right, y, qMax(0, width() - right), 1), TlContext::tl(this).border);
}

// ---------------------------------------------------------------------------------------------------
// Terms notice

class TermsNotice::Text : public QLabel {
public:
    explicit Text(QWidget* parent) : QLabel(parent) {
        setWordWrap(true);
        setAlignment(Qt::AlignHCenter);
        setTextFormat(Qt::RichText);
        setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // The links carry the words "terms" and "privacy", not addresses. With this off the label
        // emits linkActivated, which leads to openLink().
        setOpenExternalLinks(false);
        setFocusPolicy(Qt::TabFocus);
    }
};

TermsNotice::TermsNotice(Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_text(new Text(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_text);
    connect(m_text, &QLabel::linkActivated, this, &TermsNotice::openLink);
    authBindTexts(this, [this](const AppLocalizations&) { rebuild(); });
}

// The path starts with a slash, so it replaces any path the site's address has and is not appended
// to it.
QUrl TermsNotice::termsUrl() {
    return QUrl(build_settings::publicSiteUrl()).resolved(QUrl(QStringLiteral("/terms")));
}

QUrl TermsNotice::privacyUrl() {
    return QUrl(build_settings::publicSiteUrl()).resolved(QUrl(QStringLiteral("/privacy")));
}

void TermsNotice::openLink(const QString& which) {
    // An unknown word gives an empty address, and the click does nothing.
    const QUrl url = which == u"terms" ? termsUrl() : which == u"privacy" ? privacyUrl() : QUrl();
    if (url.isEmpty()) return;
    // Not awaited: the browser opens or it does not.
    (void)m_container.read(browserOpenerProvider)(url);
}

QString TermsNotice::html() const {
    return m_text->text();
}

bool TermsNotice::event(QEvent* event) {
    // The link colour is written into the text: set it again once the notice knows its window's theme.
    if (event->type() == TlThemeChangeEvent::eventType() || event->type() == QEvent::Show) rebuild();
    return QWidget::event(event);
}

// Writes font, colours and text anew from the current catalogue and theme. It runs on a change of
// language or theme and on show, and needs nothing from an earlier run.
void TermsNotice::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    const TlTextStyle style = TlContext::text(this).bodySmall;
    m_text->setFont(style.font());
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, TlContext::tl(this).text3);
    m_text->setPalette(palette);
    const QString link = QStringLiteral(R"(<a href="%1" style="color:%2; font-weight:600; text-decoration:none">%3</a>)");
    const QString color = TlContext::tl(this).primaryText.name();
    // The catalogue texts are escaped because they are plain text placed in rich text: a "&" or
    // "<" in a translation would otherwise be read as markup. The three-argument arg() fills its
    // places in one pass, so a "%1" inside a translation stays as it is.
    const QString body = l10n.byContinuingAgree().toHtmlEscaped() + QLatin1Char(' ') +
                         link.arg(QStringLiteral("terms"), color, l10n.termsOfUse().toHtmlEscaped()) +
                         QLatin1Char(' ') + l10n.and_().toHtmlEscaped() + QLatin1Char(' ') +
                         link.arg(QStringLiteral("privacy"), color, l10n.privacyPolicy().toHtmlEscaped()) +
                         QLatin1Char('.');
    m_text->setText(QStringLiteral(R"(<p align="center" style="line-height:150%">%1</p>)").arg(body));
    // The same sentence without markup or escaping, for screen readers.
    m_text->setAccessibleName(l10n.byContinuingAgree() + QLatin1Char(' ') + l10n.termsOfUse() + QLatin1Char(' ') +
                              l10n.and_() + QLatin1Char(' ') + l10n.privacyPolicy() + QLatin1Char('.'));
}

// ---------------------------------------------------------------------------------------------------
// Error slot

AuthErrorSlot::AuthErrorSlot(int gap, QWidget* parent) : QWidget(parent), m_gap(gap) {
    auto* column = new QVBoxLayout(this);
    // The gap above the banner is the slot's own margin, so it disappears from the form's layout
    // together with the hidden slot.
    column->setContentsMargins(0, gap, 0, 0);
    column->setSpacing(0);
    hide();
    // The slot keeps the error and not its text, so a change of language can word the shown
    // message again.
    authBindTexts(this, [this](const AppLocalizations&) { showMessage(); });
}

// A null error clears the message and hides the slot.
void AuthErrorSlot::setError(std::exception_ptr error) {
    m_error = std::move(error);
    showMessage();
}

QString AuthErrorSlot::message() const {
    // Worded at the time of the call, in the current language; empty without an error.
    return m_error ? errorMessage(tlCatalogue(this), m_error) : QString();
}

void AuthErrorSlot::showMessage() {
    if (!m_error) {
        hide();
        return;
    }
    const QString text = message();
    // The banner is created with the first error and reused for later ones; while the slot is
    // hidden it may still hold an old text.
    if (!m_banner) {
        m_banner = new FormErrorBanner(text, this);
        layout()->addWidget(m_banner);
    } else {
        m_banner->setMessage(text);
    }
    show();
}

}  // namespace tallowen
