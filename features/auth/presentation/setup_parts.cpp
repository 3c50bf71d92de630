/*
 * Draws the setup screen's stepper and template cards, and runs the template browser and the
 * language and theme buttons. The stepper and the cards paint themselves without child widgets, so
 * their size hints and their painting must agree. The browser filters its list on each search and
 * recreates the cards; a click on a card closes the overlay route with that template's id, while
 * Cancel closes it without a value. The two buttons keep no choice of their own: they write
 * through the account actions or the theme provider, and refresh() shows what is in force.
 */
#include "features/auth/presentation/setup_parts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/storage/storage_providers.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_wrap_layout.h"
#include "core/widgets/tl_page.h"
#include "features/account/application/account_actions.h"
#include "features/account/application/account_providers.h"
#include "features/account/data/app_language.h"
#include "features/auth/presentation/widgets/auth_widgets.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kGlobe{0xe894}, kSun{0xe518}, kMoon{0xe51c};
// The circle's diameter, the connector's length and the gap at each end of a connector, used by
// both sizeHint() and paintEvent().
constexpr qreal kCircle = 22, kConnector = 28, kStepGap = 8;
constexpr int kCardWidth = 270;

TlTextStyle stepLabelStyle(bool current) {
    return (current ? tlTextRoles().bodyStrong : tlTextRoles().bodyEmphasis);
}

}  // namespace

// The Fixed policy in both directions holds the stepper to its size hint, so a layout neither
// stretches nor squeezes it.
SetupStepper::SetupStepper(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SetupStepper::setLabels(const QStringList& labels) {
    m_labels = labels;
    updateGeometry();
    updateName();
    update();
}

// Counts from 0. The geometry is updated as well as the picture, because the current label has its
// own text style and the total width can change with it.
void SetupStepper::setCurrent(int index) {
    m_current = index;
    updateGeometry();
    updateName();
    update();
}

// Turns the index into a count from 1: with m_current 1 and three labels the catalogue gets 2 and
// 3. It runs after either value changes.
void SetupStepper::updateName() {
    setAccessibleName(tlCatalogue(this).deskSetupStepOf(m_current + 1, int(m_labels.size())));
}

// Adds up the same distances that paintEvent() walks, so a change in one needs the same change in
// the other. A step takes 22 + 6 plus its label, and a step after the first also 28 + 2 * 8 for
// its connector. Labels 40, 50 and 60 wide give 3 * 28 + 2 * 44 + 150 = 322, so the hint is 324 by
// 30.
QSize SetupStepper::sizeHint() const {
    qreal width = 0;
    for (int i = 0; i < m_labels.size(); ++i) {
        if (i > 0) width += kConnector + 2 * kStepGap;
        width += kCircle + 6 + tlTextWidth(stepLabelStyle(i == m_current), m_labels[i]);
    }
    // The 2 extra pixels cover the start at x = 1 and the one pixel by which the last label's
    // rectangle exceeds its text.
    return QSize(int(std::ceil(width)) + 2, 30);
}

// paintEvent() reads the colours afresh each time, so a repaint is enough to take them from the
// new theme.
bool SetupStepper::event(QEvent* event) {
    if (event->type() == TlThemeChangeEvent::eventType()) update();
    return QWidget::event(event);
}

void SetupStepper::paintEvent(QPaintEvent*) {
    const TlColors& colors = TlContext::tl(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal mid = height() / 2.0;
    qreal x = 1;
    for (int i = 0; i < m_labels.size(); ++i) {
        // True for the steps done and the current one; a connector takes the state of the step it
        // leads to. With m_current 1 of three steps, the first is ticked, the second is outlined
        // in primary and the third in the border colour, and only the first connector is primary.
        const bool reached = i <= m_current;
        if (i > 0) {
            x += kStepGap;
            painter.setPen(QPen(reached ? colors.primary : colors.border, 2));
            painter.drawLine(QPointF(x, mid), QPointF(x + kConnector, mid));
            x += kConnector + kStepGap;
        }
        const QRectF circle(x, mid - kCircle / 2, kCircle, kCircle);
        if (i < m_current) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colors.primary);
            painter.drawEllipse(circle);
            TlIcons::check.paint(painter, circle, 15, colors.onAccent);
        } else {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(reached ? colors.primary : colors.border, 1.5));
            // Drawn inwards by half the 1.5 pen, so the outline keeps to the same 22 pixels as the
            // filled circle.
            painter.drawEllipse(circle.adjusted(0.75, 0.75, -0.75, -0.75));
            tlDrawTextLine(painter, circle, (reached ? tlTextRoles().captionStrong : tlTextRoles().captionEmphasis).withTabular().withHeight(1.0),
                           QString::number(i + 1), Qt::AlignHCenter, reached ? colors.primary : colors.text3);
        }
        x += kCircle + 6;
        const TlTextStyle style = stepLabelStyle(i == m_current);
        const qreal labelWidth = tlTextWidth(style, m_labels[i]);
        tlDrawTextLine(painter, QRectF(x, 0, labelWidth + 1, height()), style, m_labels[i], Qt::AlignLeft,
                       i == m_current ? colors.primary : colors.text3);
        x += labelWidth;
    }
}

SetupTemplateCard::SetupTemplateCard(const ProjectTemplate& entry, QWidget* parent)
    : TlButtonBase(0.98, parent), m_entry(entry) {
    setText(entry->name);
    // The choice is kept in m_selected, not in the button's checked state, so a click alone
    // selects nothing: the owner calls setSelected().
    setCheckable(false);
    setFixedSize(kCardWidth, 66);
    setCursor(Qt::PointingHandCursor);
}

// The button's text and m_entry both hold the name, and the painting uses m_entry, so the two have
// to change together.
void SetupTemplateCard::setEntry(const ProjectTemplate& entry) {
    if (entry == m_entry) return;
    m_entry = entry;
    setText(entry->name);
    update();
}

void SetupTemplateCard::setSelected(bool selected) {
    if (m_selected == selected) return;
    m_selected = selected;
    update();
}

// The base class does not know m_selected, so the selection is added here to what it reports.
void SetupTemplateCard::accessibleState(QAccessible::State& state) const {
    TlButtonBase::accessibleState(state);
    state.selectable = true;
    state.selected = m_selected;
}

QSize SetupTemplateCard::sizeHint() const {
    return QSize(kCardWidth, 66);
}

void SetupTemplateCard::paintEvent(QPaintEvent*) {
    const TlColors& colors = TlContext::tl(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal border = m_selected ? 2 : 1;
    // A pen is centred on its path, so the box shrinks by half the border: 1 pixel a side when
    // selected, 0.5 otherwise. The stroke's outer edge then stays on the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    const QPainterPath shape = tlRoundedPath(box, 12);
    painter.fillPath(shape, colors.surface);
    painter.setPen(QPen(m_selected ? colors.primary : colors.border, border));
    painter.drawPath(shape);
    tlPaintInk(painter, this, shape, inkState());
    // Measured from the widget, not from the border box, so the text does not shift when the card
    // is selected. Of the 66 pixels 46 remain: 24 for the name and 20 for the counts.
    const QRectF text = QRectF(rect()).adjusted(14, 10, -14, -10);
    tlDrawTextLine(painter, QRectF(text.left(), text.top(), text.width(), 24),
                   tlTextRoles().heading, m_entry->name, Qt::AlignLeft, colors.text);
    tlDrawTextLine(painter, QRectF(text.left(), text.top() + 24, text.width(), 20),
                   tlTextRoles().caption,
                   tlCatalogue(this).deskSetupTemplateMeta(m_entry->phaseCount, m_entry->taskCount),
                   Qt::AlignLeft, colors.text3);
}

// A chosen template at index 2 is already among the first four and adds nothing; one at index 6
// becomes the fifth card. A list of four or fewer comes back as it is, and so does the first part
// when nothing is chosen.
QList<ProjectTemplate> setupShownTemplates(const QList<ProjectTemplate>& all,
                                           const std::optional<QString>& chosen) {
    QList<ProjectTemplate> shown = all.mid(0, 4);
    for (qsizetype i = 4; i < all.size(); ++i)
        if (chosen && all[i]->id == *chosen) shown.append(all[i]);
    return shown;
}

// The text may stand anywhere in the name, and the list's order is kept: " Plan " finds "Floor
// plan".
QList<ProjectTemplate> setupFilterTemplates(const QList<ProjectTemplate>& all, const QString& search) {
    const QString text = search.trimmed().toLower();
    if (text.isEmpty()) return all;
    QList<ProjectTemplate> matching;
    for (const ProjectTemplate& entry : all)
        if (entry->name.toLower().contains(text)) matching.append(entry);
    return matching;
}

SetupTemplateBrowser::SetupTemplateBrowser(QList<ProjectTemplate> all, std::optional<QString> chosen,
                                           QWidget* parent)
    : QWidget(parent), m_all(std::move(all)), m_chosen(std::move(chosen)) {
    const AppLocalizations& l10n = tlCatalogue(this);
    setAccessibleName(l10n.deskSetupBrowseTemplates());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(22, 20, 22, 18);
    column->setSpacing(12);
    auto* title = new TlLabel(l10n.deskSetupBrowseTemplates());
    title->setStyleRole(&TlTextTheme::title, &TlColors::text);
    title->setAccessibleName(l10n.deskSetupBrowseTemplates());
    column->addWidget(title);
    m_search = new TlSearchField(l10n.search());
    m_search->setAutofocus(true);
    m_search->lineEdit()->setAccessibleName(l10n.search());
    connect(m_search, &TlSearchField::changed, this, [this] { rebuild(); });
    column->addWidget(m_search);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    m_grid = new QWidget;
    new TlWrapLayout(m_grid, 10, 10);
    tlSetScrollContent(scroll, m_grid);
    column->addWidget(scroll, 1);

    auto* cancel = new TlButton(l10n.cancel(), TlButtonVariant::secondary);
    cancel->setCompact(true);
    // The route is looked up at the click, as the browser may be built before it is placed in one.
    // Outside a route the click does nothing.
    connect(cancel, &QAbstractButton::clicked, this, [this] {
        if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close();
    });
    column->addWidget(cancel, 0, Qt::AlignRight);
    // The first fill, with every template while the search is empty. It comes last because
    // rebuild() reads both m_search and m_grid.
    rebuild();
}

// No separate list is kept: the cards are the grid's direct children, in the order rebuild()
// created them.
QList<SetupTemplateCard*> SetupTemplateBrowser::cards() const {
    return m_grid->findChildren<SetupTemplateCard*>(Qt::FindDirectChildrenOnly);
}

// The direct rebuild() makes the cards match on return without relying on the field's signal; a
// second run for the same text gives the same cards.
void SetupTemplateBrowser::setSearch(const QString& text) {
    m_search->lineEdit()->setText(text);
    rebuild();
}

void SetupTemplateBrowser::rebuild() {
    // Deleted at once, not later, so that cards() finds none of the old ones afterwards. The loop
    // runs over a returned list, which the deletions do not alter.
    for (SetupTemplateCard* card : cards()) delete card;
    for (const ProjectTemplate& entry : setupFilterTemplates(m_all, m_search->text())) {
        auto* card = new SetupTemplateCard(entry, m_grid);
        card->setSelected(m_chosen && *m_chosen == entry->id);
        m_grid->layout()->addWidget(card);
        // A child created in a parent that is already visible starts hidden.
        card->show();
        // Copied for the click handler, because entry refers into a temporary list that is gone
        // after the loop.
        const QString id = entry->id;
        connect(card, &QAbstractButton::clicked, this, [this, id] {
            if (TlOverlayRoute* route = TlOverlayRoute::of(this)) route->close(QVariant(id));
        });
    }
}

// Takes the window's height less 48, held between 280 and 620: a window of 500 gives 452, one of
// 900 gives 620 and one of 300 gives 280. While the browser is its own window there is no outer
// height to fit, and 620 is used.
QSize SetupTemplateBrowser::sizeHint() const {
    const int room = window() && window() != this ? window()->height() - 48 : 620;
    return QSize(640, qBound(280, 620, qMax(280, room)));
}

void SetupTemplateBrowser::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(tlRoundedPath(QRectF(rect()), 20), TlContext::tl(this).surface);
}

SetupLanguageButton::SetupLanguageButton(Container& container, QWidget* parent)
    : TlButton(QString(), TlButtonVariant::ghost, parent), m_container(container) {
    setCompact(true);
    setLeadingIcon(kGlobe);
    connect(this, &QAbstractButton::clicked, this, &SetupLanguageButton::openMenu);
    // m_watcher must be set before anything calls refresh(), which uses it; so the watcher is
    // created first, then started, and the texts are bound last.
    m_watcher = new StateWatcher(container, this, [this] { refresh(); });
    m_watcher->rebuild();
    authBindTexts(this, [this](const AppLocalizations&) { refresh(); });
}

void SetupLanguageButton::refresh() {
    m_watcher->watch(appLocaleProvider);
    setText(currentLanguage(m_container).displayName());
    setToolTip(tlCatalogue(this).appLanguage());
    // Has to follow setText(), since the label ends with the button's own text, the current
    // language's name.
    setSemanticLabel(tlCatalogue(this).appLanguage() + QStringLiteral(", ") + text());
}

void SetupLanguageButton::openMenu() {
    auto* menu = new TlPopoverMenu(200);
    const AppLanguage current = currentLanguage(m_container);
    for (const AppLanguage language : AppLanguage::values()) {
        const QString code = language.appCode();
        // The action holds a guarded pointer and its own copy of the code, so a menu item
        // triggered after the button is gone does nothing.
        menu->addItem(language == current ? TlIcons::check : TlIcon(), language.displayName(),
                      [self = QPointer<SetupLanguageButton>(this), code] {
                          if (self) self->choose(code);
                      });
    }
    TlPopover::toggle(this, menu);
}

// An unknown code or the language already in use ends here, so no request is made for a choice
// that changes nothing.
void SetupLanguageButton::choose(const QString& appCode) {
    const std::optional<AppLanguage> language = AppLanguage::fromApp(appCode);
    if (!language || *language == currentLanguage(m_container)) return;
    auto actions = m_container.read(accountActionsProvider);
    // Success needs no step here: the name on the button follows appLocaleProvider through
    // refresh(), not the click.
    runFor(
        this, actions->setLanguage(*language), [] {},
        [this](const AppException& error) { showErrorSnack(this, error.toExceptionPtr()); });
}

SetupThemeButton::SetupThemeButton(Container& container, QWidget* parent)
    : TlIconButton(kMoon, QString(), 40, parent), m_container(container) {
    connect(this, &QAbstractButton::clicked, this, &SetupThemeButton::toggle);
    authBindTexts(this, [this](const AppLocalizations&) { refresh(); });
}

// Decides by the theme in force at this button, the same test refresh() makes, so that a click
// does what the tip says.
void SetupThemeButton::toggle() {
    m_container.notifier(themeModeProvider).set(TlContext::isDark(this) ? ThemeMode::light : ThemeMode::dark);
}

bool SetupThemeButton::event(QEvent* event) {
    // The window's theme is known once the button is placed in it.
    if (event->type() == TlThemeChangeEvent::eventType() || event->type() == QEvent::Show ||
        event->type() == QEvent::ParentChange)
        refresh();
    return TlIconButton::event(event);
}

// The icon and the tip tell what a click will bring, not the present state: in the dark theme they
// are the sun and the light-mode text.
void SetupThemeButton::refresh() {
    const bool dark = TlContext::isDark(this);
    setIcon(dark ? kSun : kMoon);
    const AppLocalizations& l10n = tlCatalogue(this);
    const QString tip = dark ? l10n.deskSetupLightMode() : l10n.deskSetupDarkMode();
    setToolTip(tip);
    setAccessibleName(tip);
}

}  // namespace tallowen
