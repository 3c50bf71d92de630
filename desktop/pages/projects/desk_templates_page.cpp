/*
 * Shows templates as cards in a scrolling grid and runs the actions behind them. State changes,
 * tab switches, searches and language changes reach rebuild() through the watcher; it reads the
 * open tab's provider, turns the list into card data and gives that to the grid, or shows a
 * loading, error or empty view instead. Requests the page sends itself go through run(), which
 * keeps a key per template in m_running while one is under way. A finished change to a library
 * list invalidates its provider, which leads back to rebuild().
 */
#include "desktop/pages/projects/desk_templates_page.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "core/state/clock_provider.h"
#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/colour_codes.h"
#include "core/utils/date_texts.h"
#include "core/utils/routes.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/widgets/task_dialog_frame.h"
#include "desktop/pages/projects/desk_new_project_dialog.h"
#include "desktop/pages/projects/desk_project_template_dialog.h"
#include "desktop/widgets/desk_task_template_dialog.h"
#include "desktop/pages/projects/desk_template_dialogs.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/projects/application/project_list_state.h"
#include "features/projects/application/template_providers.h"
#include "features/projects/data/project_templates_api.h"
#include "features/projects/data/task_templates_api.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"

namespace tallowen {

namespace {

// The grid works out the place of each card from this height by arithmetic, also for cards that
// have no widget yet, so all cards must share one height.
constexpr int kCardHeight = 104;
// An upper limit, not the usual width: Grid::columns() adds a column as soon as cards of this
// width would leave room over, and place() then narrows the cards to fit.
constexpr int kCardMaxWidth = 300;
constexpr int kGap = 14;
// The limit applies while typing and counts the outer spaces that NameDialog::submit() later trims
// away.
constexpr int kTemplateNameMaxLength = 100;

constexpr TlIcon kFolder{0xe2c7};
constexpr TlIcon kChecklist{0xe6b1};
constexpr TlIcon kDownload{0xf090};
constexpr TlIcon kEditNote{0xe745};
constexpr TlIcon kEye{0xe8f4};
constexpr TlIcon kPencil{0xe3c9};
constexpr TlIcon kGlobe{0xe80b};
constexpr TlIcon kRename{0xe262};
constexpr TlIcon kCopy{0xe14d};
constexpr TlIcon kBin{0xe872};
constexpr TlIcon kMore{0xe5d3};

// A template without a scope counts as not shared.
bool isShared(const std::optional<QString>& scope) {
    return scope && *scope == QLatin1String(kTemplateScopeOrganization);
}

// The small dialog that asks for one name: the trimmed text, or none when cancelled.
class NameDialog : public QWidget {
public:
    // The dialog must be shown inside an overlay route, because both ways out of it, cancel and
    // submit, close the route found from this widget.
    NameDialog(const QString& title, const QString& label, const QString& initial, const QString& submitLabel) {
        setObjectName(QStringLiteral("templateNameDialog"));
        const AppLocalizations& l10n = tlCatalogue(this);
        m_field = new TlTextField(label);
        m_field->setObjectName(QStringLiteral("name"));
        m_field->lineEdit()->setMaxLength(kTemplateNameMaxLength);
        m_field->setText(initial);
        m_field->setAutofocus(true);
        // The validator ignores the text and looks only at m_showError, which submit() sets. An
        // empty field is therefore not marked as wrong before the member has tried to submit it.
        m_field->setValidator([this](const QString&) -> std::optional<QString> {
            if (m_showError) return tlCatalogue(this).deskProjectNameRequired();
            return std::nullopt;
        });
        // The first edit after a failed submit takes the error away. The flag has to be reset
        // before validate() runs, since the validator reads it; in the other order the message
        // would stay.
        connect(m_field, &TlTextField::edited, this, [this] {
            if (!m_showError) return;
            m_showError = false;
            m_field->validate();
        });
        connect(m_field, &TlTextField::submitted, this, [this] { submit(); });
        auto* cancel = new TlButton(l10n.cancel(), TlButtonVariant::ghost);
        cancel->setObjectName(QStringLiteral("cancel"));
        cancel->setCompact(true);
        // Closing with an invalid QVariant is what tells a cancel from a name; submit() closes
        // with a string that is not empty.
        connect(cancel, &TlButton::clicked, this, [this] { TlOverlayRoute::of(this)->close(QVariant()); });
        auto* ok = new TlButton(submitLabel, TlButtonVariant::primary);
        ok->setObjectName(QStringLiteral("submit"));
        ok->setCompact(true);
        connect(ok, &TlButton::clicked, this, [this] { submit(); });
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new TaskDialogFrame(title, m_field, {cancel, ok}, 392));
    }
    TlTextField* field() const { return m_field; }

private:
    // The Return key and the button both end here. A name of blanks such as "   " trims to
    // nothing, so the dialog stays open with the error, while " Launch " closes it with "Launch".
    void submit() {
        const QString text = m_field->text().trimmed();
        if (text.isEmpty()) {
            m_showError = true;
            m_field->validate();
            return;
        }
        TlOverlayRoute::of(this)->close(text);
    }
    TlTextField* m_field;
    bool m_showError = false;
};

// The reference parameters are read while the dialog is built, before the coroutine first
// suspends. Code added after the co_await must not use them, as the caller's strings may be gone
// by then.
QCoro::Task<std::optional<QString>> askName(QWidget* context, const QString& title, const QString& label,
                                            const QString& initial, const QString& submit) {
    co_return co_await showDeskDialog<QString>(context, new NameDialog(title, label, initial, submit));
}

// Runs `action` and shows `done` through a messenger taken before it started, also when the page that
// asked has closed meanwhile.
QCoro::Task<> withNotice(QCoro::Task<> action, TlMessenger messenger, std::optional<QString> done) {
    // When the action throws, the exception leaves here and the notice is skipped, so the error
    // handler in run() is the one that reports. An empty `done` makes a success silent.
    co_await std::move(action);
    if (done) messenger.show(*done);
}

}  // namespace

QString builtInTemplateSubtitle(const AppLocalizations& l10n, int tasks, int phases) {
    return l10n.deskTaskCount(tasks) + QStringLiteral(" · ") + l10n.deskTemplatePhases(phases);
}

// The comparison ignores case and the blanks around the search text, and it finds the text
// anywhere in the name: " web " matches "My Website". A search of blanks alone matches every name.
bool templateMatches(const QString& name, const QString& search) {
    const QString needle = search.trimmed().toLower();
    return needle.isEmpty() || name.toLower().contains(needle);
}

// ---------------------------------------------------------------------------------------------------------
// The card.

DeskTemplateCard::DeskTemplateCard(TemplateCardData data, QWidget* parent) : QWidget(parent), m_data(std::move(data)) {
    setObjectName(QStringLiteral("templateCard"));
    setAccessibleName(m_data.title);
    setAccessibleDescription(m_data.subtitle);
    // A card without `tap` takes no focus of its own and keeps the normal cursor. Its menu button,
    // if it has actions, is then the only control on it.
    if (m_data.tap) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }
    // Cards whose data has no colour, such as those of the built-in and task lists, take the
    // theme's primary colour. It is read once here and paintEvent() uses the stored value.
    m_color = m_data.color ? colorFromHex(*m_data.color) : TlContext::tl(this).primary;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 10, 12);
    column->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    top->addSpacing(36 + 10);  // the tile is painted
    auto* title = new TlLabel(m_data.title);
    title->setObjectName(QStringLiteral("cardTitle"));
    title->setStyleRole(&TlTextTheme::heading, &TlColors::text);
    title->setWrapping(true, 2);  // beside the tile there is room for two lines: a long name is not cut at once
    // The ignored width hint lets the layout give the title less room than its text wants. The
    // grid sets the card's width, and a long name must not ask for more.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Clicks on the text pass through the label to the card, so the whole surface except the menu
    // button reacts to `tap`. The subtitle below is set up in the same way.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    top->addWidget(title, 1, Qt::AlignVCenter);
    if (!m_data.actions.isEmpty()) {
        m_more = new TlIconButton(kMore, tlCatalogue(this).deskTemplateMore(), 28);
        m_more->setObjectName(QStringLiteral("more"));
        m_more->setAccessibleDescription(m_data.title);  // the template it acts on
        connect(m_more, &QAbstractButton::clicked, this, [this] { toggleMenu(); });
        top->addWidget(m_more, 0, Qt::AlignTop);
    }
    column->addLayout(top);
    column->addStretch(1);
    if (!m_data.subtitle.isEmpty()) {
        auto* subtitle = new TlLabel(m_data.subtitle);
        subtitle->setObjectName(QStringLiteral("cardSubtitle"));
        subtitle->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
        subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(subtitle);
    }
}

// Builds a new menu from the card's actions on each call. The result is that menu only if the
// popover now shows it; it is null for a card without actions and when the toggle left no popover
// with this menu, so callers must expect null.
QWidget* DeskTemplateCard::toggleMenu() {
    if (!m_more) return nullptr;
    auto* menu = new TlPopoverMenu(220);
    menu->setObjectName(QStringLiteral("templateMenu"));
    for (const TemplateCardAction& action : m_data.actions) {
        TlPopoverItem* item = menu->addItem(action.icon, action.label, action.run,
                                            action.destructive ? &TlColors::redText : nullptr);
        // A checked action, such as sharing on a template that is already shared, is marked with a
        // tick in the place of the key hint.
        if (action.checked) {
            item->setKeyHint(QStringLiteral("✓"));
        }
    }
    TlPopover* popover = TlPopover::toggle(m_more, menu, QPoint(0, 4));
    return popover && popover->content() == menu ? menu : nullptr;
}

void DeskTemplateCard::paintEvent(QPaintEvent*) {
    const TlColors& c = TlContext::tl(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixel on each side puts the one pixel outline on whole pixels; without it the line
    // would be smeared over two and partly cut at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(c.border, 1));
    p.setBrush(c.surface);
    p.drawRoundedRect(box, 12, 12);
    // The tile: the card colour at 14 % with a line of it, and the icon.
    const QRectF tile(14.5, 14.5, 35, 35);
    QColor tint = m_color;
    tint.setAlphaF(0.14);
    p.setPen(QPen(m_color, 1));
    p.setBrush(tint);
    p.drawRoundedRect(tile, 8, 8);
    m_data.icon.paint(p, tile, 20, m_color);
    if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, tlRoundedPath(box, 12));
}

// The release counts only inside the card, so a member who pressed by mistake can drag out and let
// go without effect. Other buttons, and cards without `tap`, go to the base class.
void DeskTemplateCard::mouseReleaseEvent(QMouseEvent* event) {
    if (m_data.tap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        m_data.tap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void DeskTemplateCard::keyPressEvent(QKeyEvent* event) {
    // These keys do the same as a click, so a card with focus can be used without a mouse. Both
    // Return and the Enter of the number pad are listed because Qt reports them as different keys.
    if (m_data.tap && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        m_data.tap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DeskTemplateCard::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The focus mark is drawn in paintEvent(), so a change of focus needs a repaint here and in
    // focusOutEvent() to show or remove it.
    update();
}

void DeskTemplateCard::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

// ---------------------------------------------------------------------------------------------------------
// The grid: cards of 104 px in as many columns of at most 300 px as fit; only the rows in view have widgets.

class DeskTemplatesPage::Grid : public QScrollArea {
public:
    Grid() {
        setObjectName(QStringLiteral("templateGrid"));
        setFrameShape(QFrame::NoFrame);
        // The canvas gets its size from layoutCanvas(). A scroll area that resized it would take
        // away the height that stands for the rows without widgets, and with it the scroll range.
        setWidgetResizable(false);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_canvas = new QWidget;
        m_canvas->setAutoFillBackground(false);
        setWidget(m_canvas);
        m_canvas->setAutoFillBackground(false);  // setWidget turns it on
        viewport()->setAutoFillBackground(false);
        // Scrolling builds the rows that come into view; without this connection the member would
        // scroll into empty space.
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { place(); });
    }

    // Replaces the whole list. The built cards are keyed by their index in the old list, so they
    // have to go: place() would otherwise reuse the card at an index and show the old template
    // there.
    void setCards(const QList<TemplateCardData>& cards) {
        m_data = cards;
        for (DeskTemplateCard* card : std::as_const(m_built)) delete card;
        m_built.clear();
        layoutCanvas();
    }
    // Returns only the cards that have a widget now, those in or near the view, not the whole
    // list. QHash has no order, so they are sorted by index to give the reading order that
    // chainCards() relies on.
    QList<DeskTemplateCard*> cards() const {
        QList<DeskTemplateCard*> list;
        for (auto it = m_built.cbegin(); it != m_built.cend(); ++it) list.append(it.value());
        std::sort(list.begin(), list.end(), [this](DeskTemplateCard* a, DeskTemplateCard* b) {
            return m_built.key(a) < m_built.key(b);
        });
        return list;
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        layoutCanvas();
    }

private:
    // Rounds up, so columns are added before cards would pass their maximum width. A viewport of
    // 1000 px leaves 952 after the side margins; 966 / 314 is 3 with a rest of 24, which gives 4
    // columns. With 928 px left the division is exact and 3 columns of 300 px fill the row. The
    // lower limits keep at least one column in a very narrow window, so the divisions by the
    // column count are valid.
    int columns() const {
        const int inner = qMax(1, viewport()->width() - 48);
        return qMax(1, (inner + kGap) / (kCardMaxWidth + kGap) + ((inner + kGap) % (kCardMaxWidth + kGap) ? 1 : 0));
    }
    // Gives the canvas the height of all rows, built or not, so the scroll bar covers the full
    // list. Ten cards in 4 columns make 3 rows and 4 + 3 * 104 + 2 * 14 + 24 = 368 px; an empty
    // list makes 0 rows and 28 px.
    void layoutCanvas() {
        const int cols = columns();
        const int rows = int((m_data.size() + cols - 1) / cols);
        const int height = 4 + rows * kCardHeight + qMax(0, rows - 1) * kGap + 24;
        m_canvas->resize(viewport()->width(), height);
        // Called directly because a new size can change the columns while the scroll position, and
        // so its signal, stays the same.
        place();
    }
    // Builds the cards of the rows in view, drops the others, and places them.
    void place() {
        const int cols = columns();
        const int inner = qMax(1, viewport()->width() - 48);
        // The gaps come off before the division: 952 px in 4 columns give (952 - 42) / 4 = 227 px
        // per card.
        const int cardWidth = qMin(kCardMaxWidth, (inner - (cols - 1) * kGap) / cols);
        const int top = verticalScrollBar()->value();
        const int bottom = top + viewport()->height();
        QHash<int, DeskTemplateCard*> keep;
        for (int i = 0; i < m_data.size(); ++i) {
            const int row = i / cols;
            const int col = i % cols;
            // With 4 columns of 227 px the card at index 5 is in row 1, column 1, so it starts at
            // x = 24 + 241 = 265 and y = 4 + 118 = 122.
            const QRect box(24 + col * (cardWidth + kGap), 4 + row * (kCardHeight + kGap), cardWidth, kCardHeight);
            if (box.bottom() < top || box.top() > bottom) continue;
            // take() moves a card out of m_built, or gives null when the index has no widget.
            // After the loop m_built therefore holds just the cards that left the view. Reusing
            // the others keeps their focus and any open menu while scrolling.
            DeskTemplateCard* card = m_built.take(i);
            if (!card) {
                card = new DeskTemplateCard(m_data.at(i), m_canvas);
                card->show();
            }
            card->setGeometry(box);
            keep.insert(i, card);
        }
        // Deletion waits for the event loop because place() also runs from scroll and resize
        // signals, when an event for one of these cards may still be in progress.
        for (DeskTemplateCard* card : std::as_const(m_built)) card->deleteLater();
        m_built = keep;
        // The set of cards may have changed, and new widgets join the end of the window's Tab
        // chain, so the order is set again after each placement.
        chainCards();
    }

public:
    // Tab goes from the grid through the cards in reading order.
    void chainCards() {
        QWidget* previous = this;
        for (DeskTemplateCard* card : cards()) {
            QWidget::setTabOrder(previous, card);
            // The next card is linked after the menu button of this one, not after the card
            // itself, so Tab does not pass over the menu.
            previous = card->menuButton() ? static_cast<QWidget*>(card->menuButton()) : card;
        }
    }

private:

    QWidget* m_canvas;
    QList<TemplateCardData> m_data;
    QHash<int, DeskTemplateCard*> m_built;
};

// ---------------------------------------------------------------------------------------------------------
// The page.

DeskTemplatesPage::DeskTemplatesPage(Container& container, std::optional<DeskTemplatesOnly> only, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_only(only),
      m_tab(!only ? Tab::builtIn : *only == DeskTemplatesOnly::project ? Tab::project : Tab::task) {
    setObjectName(QStringLiteral("deskTemplatesPage"));
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 20, 0, 0);
    column->setSpacing(14);

    auto* head = new QVBoxLayout;
    head->setContentsMargins(24, 0, 24, 0);
    head->setSpacing(2);
    m_title = new TlLabel;
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setStyleRole(&TlTextTheme::headline, &TlColors::text);
    tlSetAccessibleRole(m_title, QAccessible::Heading);
    head->addWidget(m_title);
    m_subtitle = new TlLabel;
    m_subtitle->setStyleRole(&TlTextTheme::body, &TlColors::text3);
    head->addWidget(m_subtitle);
    column->addLayout(head);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(24, 0, 24, 0);
    bar->setSpacing(10);
    // A page limited to one kind has no tabs, so m_tabs stays null and its other uses check for
    // that. m_tab was fixed by the initialiser and setTab() refuses to change it.
    if (!m_only) {
        // The control carries plain QVariant values, so the tabs travel as integers and are cast
        // back both for their labels and in the changed signal.
        m_tabs = new DeskSegmented({int(Tab::builtIn), int(Tab::project), int(Tab::task)}, int(m_tab),
                                   [this](const QVariant& v) {
                                       // The catalogue is looked up on each call, not captured, so
                                       // that a label asked for after a language change is in the
                                       // new language.
                                       const AppLocalizations& t = tlCatalogue(this);
                                       switch (Tab(v.toInt())) {
                                       case Tab::builtIn: return t.deskTemplatesTabBuiltIn();
                                       case Tab::project: return t.deskTemplatesTabProject();
                                       case Tab::task: return t.deskTemplatesTabTask();
                                       }
                                       return QString();
                                   });
        m_tabs->setObjectName(QStringLiteral("templateTabs"));
        connect(m_tabs, &DeskSegmented::changed, this, [this](const QVariant& v) { setTab(Tab(v.toInt())); });
        bar->addWidget(m_tabs);
    }
    bar->addStretch(1);
    m_searchSlot = new QWidget;
    auto* slot = new QHBoxLayout(m_searchSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(m_searchSlot);
    column->addLayout(bar);
    // Made before the grid, so Tab reaches it before the cards.
    m_searchField = new DeskSearchField(l10n.deskSearchTemplates(), QString(), 220);
    m_searchField->setObjectName(QStringLiteral("templateSearch"));
    connect(m_searchField, &DeskSearchField::changed, this, [this](const QString& text) { setSearch(text); });
    slot->addWidget(m_searchField);

    m_stack = new QStackedWidget;
    m_grid = new Grid;
    m_stateHolder = new QWidget;
    auto* state = new QVBoxLayout(m_stateHolder);
    state->setContentsMargins(24, 4, 24, 24);
    m_state = new TlStatePart;
    state->addWidget(m_state);
    m_stack->addWidget(m_grid);
    m_stack->addWidget(m_stateHolder);
    column->addWidget(m_stack, 1);

    // Made after the stack, the grid and the state part, since rebuild() uses all three, and
    // before the text binding, whose function calls the watcher.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations& t) {
        m_title->setText(!m_only ? t.deskTemplates()
                         : *m_only == DeskTemplatesOnly::project ? t.deskProjectTemplates()
                                                                : t.deskTaskTemplates());
        m_subtitle->setText(t.deskTemplatesSubtitle());
        if (m_tabs) m_tabs->setSelected(int(m_tab));
        // The search field's hint follows the language; its text stays.
        if (m_searchField) m_searchField->setHint(t.deskSearchTemplates());
        // Card subtitles, menu labels and empty texts are finished strings inside the built data,
        // so a new language reaches them only through a rebuild.
        m_watcher->rebuild();
    });
    m_watcher->rebuild();
}

DeskTemplatesPage::~DeskTemplatesPage() = default;

// The grid keeps its last cards while a loading, error or empty view is in front, because
// rebuild() returns before it touches the grid. The check keeps those outdated cards out of the
// result.
QList<DeskTemplateCard*> DeskTemplatesPage::cards() const {
    return m_stack->currentWidget() == m_grid ? m_grid->cards() : QList<DeskTemplateCard*>();
}

QWidget* DeskTemplatesPage::stateView() const {
    if (m_stack->currentWidget() != m_stateHolder) return nullptr;
    return m_state->view();
}

void DeskTemplatesPage::setTab(Tab tab) {
    if (m_only) return;
    // A new tab: an empty search field, in the same rebuild.
    m_tab = tab;
    // The tab and the search text are set before the controls are touched: a changed signal from
    // the field would lead to setSearch() and a rebuild, which must already find the new tab.
    m_search.clear();
    if (m_tabs) m_tabs->setSelected(int(tab));
    // The field is emptied in place: one made anew would join the end of the window's Tab chain.
    m_searchField->lineEdit()->clear();
    m_watcher->rebuild();
}

void DeskTemplatesPage::setSearch(const QString& text) {
    // The text is kept as typed; templateMatches() trims it. The search filters the list already
    // loaded and sends no request.
    m_search = text;
    m_watcher->rebuild();
}

// The key decides whether a view is kept or made anew. Callers put the shown text into it, so a
// language change gives a new key and a fresh view. The `make` functions capture locals by
// reference and are valid only during this call.
void DeskTemplatesPage::showState(const QString& key, const std::function<QWidget*()>& make) {
    // The same state again keeps its view (and a focused Try again the focus).
    m_state->showView(key, make);
    m_stack->setCurrentWidget(m_stateHolder);
}

// Joins up to two parts, the sharing mark and the age. With neither, the text is empty and the
// card leaves its subtitle label out. The age is worked out when the card data is built and does
// not advance until the next rebuild.
QString DeskTemplatesPage::datedSubtitle(const std::optional<QString>& scope,
                                         const std::optional<QDateTime>& createdAt) const {
    const AppLocalizations& l10n = tlCatalogue(this);
    QStringList parts;
    if (isShared(scope)) parts << l10n.deskCpvOrganization();
    if (createdAt) {
        const QDateTime now = m_container.read(clockProvider)->now();
        parts << relativeTime(l10n, *createdAt, now, tlLocale(this));
    }
    return parts.join(QStringLiteral(" · "));
}

QList<TemplateCardData> DeskTemplatesPage::builtInCards(const QList<ProjectTemplate>& list) {
    const AppLocalizations& l10n = tlCatalogue(this);
    QList<TemplateCardData> cards;
    for (const ProjectTemplate& t : list) {
        if (!templateMatches(t->name, m_search)) continue;
        TemplateCardData card{.key = t->id, .title = t->name, .icon = kFolder,
                              .subtitle = builtInTemplateSubtitle(l10n, t->taskCount, t->phaseCount)};
        // The actions capture their own copy of the template handle, so an open menu does not
        // depend on the list passed in here.
        card.actions = {
            {l10n.deskUseTemplate(), kDownload, [this, t] { useBuiltIn(t); }},
            {l10n.ptdCopyAndCustomize(), kEditNote, [this, t] { copyBuiltIn(t); }},
        };
        card.tap = [this, t] { useBuiltIn(t); };
        cards.append(std::move(card));
    }
    return cards;
}

QList<TemplateCardData> DeskTemplatesPage::libraryCards(const QList<ProjectTemplate>& list) {
    const AppLocalizations& l10n = tlCatalogue(this);
    QList<TemplateCardData> cards;
    for (const ProjectTemplate& t : list) {
        if (!templateMatches(t->name, m_search)) continue;
        // This is the key for m_running, not the card's key. The prefix keeps a project template
        // and a task template with equal ids apart, and share(), duplicate() and remove() read
        // from it which list to reload.
        const QString key = QStringLiteral("project:") + t->id;
        TemplateCardData card{.key = t->id, .title = t->name, .icon = kFolder, .color = t->colorCode,
                              .subtitle = datedSubtitle(t->scope, t->createdAt)};
        card.actions = {
            {l10n.deskUseTemplate(), kDownload, [this, t] { useLibrary(t); }},
            {l10n.preview(), kEye, [this, t] { previewLibrary(t); }},
        };
        // Members who may not manage the template get only the two actions that leave it as it is.
        if (t->canManage) {
            const auto api = m_container.read(projectTemplatesApiProvider);
            const QString id = t->id;
            card.actions.append({l10n.edit(), kPencil, [this, t] { editLibrary(t); }});
            card.actions.append({l10n.deskTemplateShare(), kGlobe,
                                 [this, key, shared = isShared(t->scope), api, id] {
                                     // This lambda is no coroutine itself: it hands back the task
                                     // of the api. What it captures is therefore needed only for
                                     // the call, and the captured api pointer keeps the api
                                     // reachable after the card is gone.
                                     share(key, shared, [api, id](QString scope) -> QCoro::Task<> {
                                         return api->setScope(id, std::move(scope));
                                     });
                                 },
                                 isShared(t->scope)});
            card.actions.append({l10n.rename(), kRename, [this, t] { renameLibrary(t); }});
            card.actions.append({l10n.deskCptMenuDuplicate(), kCopy, [this, key, api, id] {
                                     duplicate(key, [api, id]() -> QCoro::Task<> { return api->duplicate(id); });
                                 }});
            // The two values at the end are `checked` and `destructive`; the second one gives the
            // menu item its red text.
            card.actions.append({l10n.delete_(), kBin,
                                 [this, key, api, id, name = t->name] {
                                     remove(key, name, [api, id]() -> QCoro::Task<> { return api->deleteTemplate(id); });
                                 },
                                 false, true});
        }
        // A click on a library card opens the preview, from which the member can go on to use it,
        // while a click on a built-in card starts the creation at once.
        card.tap = [this, t] { previewLibrary(t); };
        cards.append(std::move(card));
    }
    return cards;
}

QList<TemplateCardData> DeskTemplatesPage::taskCards(const QList<TaskTemplateSummary>& list) {
    const AppLocalizations& l10n = tlCatalogue(this);
    QList<TemplateCardData> cards;
    for (const TaskTemplateSummary& t : list) {
        if (!templateMatches(t->name, m_search)) continue;
        const QString key = QStringLiteral("task:") + t->id;
        // Task cards get no `tap`, so they cannot be clicked or focused. One the member may not
        // manage has no actions either and is there for information only.
        TemplateCardData card{.key = t->id, .title = t->name, .icon = kChecklist,
                              .subtitle = datedSubtitle(t->scope, t->createdAt)};
        if (t->canManage) {
            const auto api = m_container.read(taskTemplatesApiProvider);
            const QString id = t->id;
            card.actions = {
                {l10n.edit(), kPencil, [this, t] { editTask(t); }},
                {l10n.deskTemplateShare(), kGlobe,
                 [this, key, shared = isShared(t->scope), api, id] {
                     share(key, shared,
                           [api, id](QString scope) -> QCoro::Task<> { return api->setScope(id, std::move(scope)); });
                 },
                 isShared(t->scope)},
                {l10n.deskCptMenuDuplicate(), kCopy,
                 [this, key, api, id] { duplicate(key, [api, id]() -> QCoro::Task<> { return api->duplicate(id); }); }},
                {l10n.delete_(), kBin,
                 [this, key, api, id, name = t->name] {
                     remove(key, name, [api, id]() -> QCoro::Task<> { return api->deleteTemplate(id); });
                 },
                 false, true},
            };
        }
        cards.append(std::move(card));
    }
    return cards;
}

// The label has no parent yet; whoever asks for it, here the state part through showState(), has
// to take it over. The same holds for the result of stepsView().
QWidget* DeskTemplatesPage::emptyText(const QString& text) const {
    auto* label = new TlLabel(text);
    label->setObjectName(QStringLiteral("emptyText"));
    label->setStyleRole(&TlTextTheme::lead, &TlColors::text3);
    label->setAlignment(Qt::AlignCenter);
    label->setWrapping(true);
    return label;
}

// Stretches above and below centre the block as long as it fits. In a low window the scroll area
// takes over, so no step gets out of reach.
QWidget* DeskTemplatesPage::stepsView(const QString& title, const QStringList& steps) const {
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("templateSteps"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* holder = new QWidget;
    auto* outer = new QVBoxLayout(holder);
    outer->addStretch(1);
    auto* box = new QWidget;
    box->setMaximumWidth(380);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* heading = new TlLabel(title);
    heading->setStyleRole(&TlTextTheme::section, &TlColors::text);
    heading->setWrapping(true);
    column->addWidget(heading);
    for (int i = 0; i < steps.size(); ++i) {
        auto* line = new QHBoxLayout;
        line->setSpacing(10);
        // A small circle in the primary soft colour with the step's number.
        class StepNumber : public QWidget {
        public:
            explicit StepNumber(int n) : m_n(n) { setFixedSize(22, 22); }

        protected:
            void paintEvent(QPaintEvent*) override {
                const TlColors& c = TlContext::tl(this);
                QPainter p(this);
                p.setRenderHint(QPainter::Antialiasing);
                QColor ring = c.primary;
                ring.setAlphaF(0.4);
                p.setPen(QPen(ring, 1));
                p.setBrush(c.primarySoft);
                p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
                p.setPen(c.primary);
                p.setFont(tlTextRoles().microStrong.withTabular().font());
                p.drawText(rect(), Qt::AlignCenter, QString::number(m_n));
            }

        private:
            int m_n;
        };
        // The index starts at 0 and the numbers shown at 1.
        line->addWidget(new StepNumber(i + 1), 0, Qt::AlignTop);
        auto* text = new TlLabel(steps.at(i));
        text->setObjectName(QStringLiteral("step"));
        text->setFixedStyle(tlTextRoles().body.withHeight(1.4), &TlColors::text2);
        text->setWrapping(true);
        line->addWidget(text, 1);
        column->addLayout(line);
    }
    outer->addWidget(box, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    scroll->setWidget(holder);
    return scroll;
}

void DeskTemplatesPage::rebuild() {
    const AppLocalizations& l10n = tlCatalogue(this);
    // The tab's list: its error without data, the skeleton before data, else the latest list.
    std::exception_ptr error;
    bool loading = false;
    std::function<void()> retry;
    bool emptyList = false;
    // Cleared first, so that after an error or during loading m_cards holds nothing from the tab
    // or list shown before.
    m_cards.clear();
    switch (m_tab) {
    case Tab::builtIn: {
        // Only the provider of the open tab is watched in a run. The value is asked for before the
        // error, so a reload that failed while older data is still there leaves the cards on
        // screen.
        const auto list = m_watcher->watch(tallowenTemplatesProvider);
        if (const auto* value = list.valueOrNull()) {
            m_cards = builtInCards(*value);
            emptyList = value->isEmpty();
        } else if (list.hasError()) {
            error = list.error();
        } else {
            loading = true;
        }
        // Invalidating the provider is how Try again works: it makes the list load anew, and the
        // watch above brings the result back here.
        retry = [this] { m_container.invalidate(tallowenTemplatesProvider); };
        break;
    }
    case Tab::project: {
        const auto list = m_watcher->watch(libraryTemplatesProvider);
        if (const auto* value = list.valueOrNull()) {
            m_cards = libraryCards(*value);
            emptyList = value->isEmpty();
        } else if (list.hasError()) {
            error = list.error();
        } else {
            loading = true;
        }
        retry = [this] { m_container.invalidate(libraryTemplatesProvider); };
        break;
    }
    case Tab::task: {
        const auto list = m_watcher->watch(taskTemplatesProvider);
        if (const auto* value = list.valueOrNull()) {
            m_cards = taskCards(*value);
            emptyList = value->isEmpty();
        } else if (list.hasError()) {
            error = list.error();
        } else {
            loading = true;
        }
        retry = [this] { m_container.invalidate(taskTemplatesProvider); };
        break;
    }
    }
    Q_UNUSED(emptyList);
    if (error) {
        m_state->showError(error, retry);
        m_stack->setCurrentWidget(m_stateHolder);
        return;
    }
    if (loading) {
        m_state->showLoading(4);
        m_stack->setCurrentWidget(m_stateHolder);
        return;
    }
    if (m_cards.isEmpty()) {
        // The search is looked at first, because a filter may be the reason that no card is left.
        // The steps for making a first template would mislead a member who already has some.
        if (!m_search.isEmpty()) {
            showState(QStringLiteral("empty:") + l10n.deskTemplatesNoMatch(), [&] { return emptyText(l10n.deskTemplatesNoMatch()); });
        } else if (m_tab == Tab::builtIn) {
            showState(QStringLiteral("empty:") + l10n.deskTemplatesNoBuiltIn(), [&] { return emptyText(l10n.deskTemplatesNoBuiltIn()); });
        } else if (m_tab == Tab::project) {
            showState(QStringLiteral("empty:") + l10n.deskTemplatesNoProject(), [&] {
                return stepsView(l10n.deskTemplatesNoProject(),
                                 {l10n.deskTemplatesNoProjectStep1(), l10n.deskTemplatesNoProjectStep2()});
            });
        } else {
            showState(QStringLiteral("empty:") + l10n.deskTemplatesNoTask(), [&] {
                return stepsView(l10n.deskTemplatesNoTask(),
                                 {l10n.deskTemplatesNoProjectStep1(), l10n.deskTemplatesNoTaskStep2(),
                                  l10n.deskTemplatesNoTaskStep3()});
            });
        }
        return;
    }
    m_state->clear();
    // The cards are set before the grid comes to the front, so it never appears with the old list.
    // If it gets another size on being shown, resizeEvent() places them again.
    m_grid->setCards(m_cards);
    m_stack->setCurrentWidget(m_grid);
}

// ---------------------------------------------------------------------------------------------------------
// Actions.

void DeskTemplatesPage::run(const QString& key, QCoro::Task<> action, std::optional<QString> done,
                            std::function<void()> after) {
    // Taken while the page surely exists, and copied into both the notice and the error handler,
    // so neither has to look it up through the page later.
    const TlMessenger messenger = TlMessenger::of(this);
    // The caller must check m_running before it makes the task: QCoro tasks start at once, so the
    // request is already on its way when it arrives here. A second one under the same key would
    // also lose its mark when the first ends.
    m_running.insert(key);
    runFor(
        this, withNotice(std::move(action), messenger, std::move(done)),
        [this, key, after = std::move(after)] {
            // The key is released before `after` runs, so that step may start another action on
            // the same template. The error handler releases it too; otherwise one failed request
            // would block the template for as long as the page lives.
            m_running.remove(key);
            if (after) after();
        },
        [this, key, messenger](const AppException& error) {
            m_running.remove(key);
            messenger.error(error);
        });
}

void DeskTemplatesPage::open(const QString& projectId) {
    openCreatedProject(m_container, projectId);
}

void DeskTemplatesPage::useBuiltIn(const ProjectTemplate& templ) {
    const QString key = QStringLiteral("builtIn:") + templ->id;
    if (m_running.contains(key)) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    // The dialog starts with the template's own name, so confirming it unchanged is enough to
    // create a project.
    runFor(this,
           askName(this, l10n.deskCreateFromTemplateTitle(templ->name), l10n.projectName(), templ->name,
                   l10n.deskUseTemplate()),
           [this, key, templ](const std::optional<QString>& name) {
               // Checked a second time because the name dialog was open in between and another
               // creation from this template may have started.
               if (!name || m_running.contains(key)) return;
               // run() takes a task without a result, so the new project's id comes back through
               // this shared string. Both the coroutine and the final step hold it, whichever ends
               // last.
               auto projectId = std::make_shared<QString>();
               const auto api = m_container.read(projectTemplatesApiProvider);
               // The lambda captures nothing on purpose to be kept: a coroutine copies its
               // parameters into its own frame, but captures live in the lambda object, which is
               // gone when this function returns and the request is still waiting.
               auto create = [](std::shared_ptr<ProjectTemplatesApi> api, QString id, QString name,
                                std::shared_ptr<QString> out) -> QCoro::Task<> {
                   *out = co_await api->createFromTallowen(std::move(id), projectColourCodes().first(),
                                                           std::move(name));
               };
               run(key, create(api, templ->id, *name, projectId), std::nullopt, [this, projectId] {
                   // An empty id opens nothing.
                   if (!projectId->isEmpty()) open(*projectId);
               });
           });
}

void DeskTemplatesPage::copyBuiltIn(const ProjectTemplate& templ) {
    // The names already taken go to the dialog. The list is read as it stands and not waited for,
    // so the names are empty while the library has no data yet.
    QStringList names;
    if (const auto* library = m_container.read(libraryTemplatesProvider).valueOrNull()) {
        for (const ProjectTemplate& t : *library) names << t->name;
    }
    // The dialog calls back at a time of its own, when the page may be closed; the guarded pointer
    // turns null then and the callback does nothing.
    QPointer<DeskTemplatesPage> self(this);
    ProjectTemplateDialogArgs args{.builtInId = templ->id, .sourceName = templ->name, .existingNames = names,
                                   .onSaved = [self] {
                                       if (!self) return;
                                       // The project templates tab, unfiltered, in one rebuild.
                                       if (self->m_only) return;
                                       self->setTab(Tab::project);
                                   }};
    runFor(this, showProjectTemplateDialog(this, m_container, std::move(args)), [] {});
}

void DeskTemplatesPage::previewLibrary(const ProjectTemplate& templ) {
    runFor(this, showTemplatePreview(this, m_container, templ, true), [this, templ](bool use) {
        // Closing the preview in another way gives false and ends the flow here.
        if (use) useLibrary(templ);
    });
}

void DeskTemplatesPage::useLibrary(const ProjectTemplate& templ) {
    // The creation outlives its dialog and can outlive the page as well, so the callback holds the
    // container and not `this`. The container must therefore live longer than the page.
    Container* container = &m_container;
    showLibraryTemplateDialog(this, m_container, templ,
                              [container](const QString& id) { openCreatedProject(*container, id); });
}

void DeskTemplatesPage::editLibrary(const ProjectTemplate& templ) {
    Container* container = &m_container;
    // A library template is named by `libraryId`, where copyBuiltIn() passes `builtInId` and a
    // source name. Saving reloads the library list through the container, which works without the
    // page.
    ProjectTemplateDialogArgs args{.libraryId = templ->id,
                                   .onSaved = [container] { container->invalidate(libraryTemplatesProvider); }};
    runFor(this, showProjectTemplateDialog(this, m_container, std::move(args)), [] {});
}

void DeskTemplatesPage::renameLibrary(const ProjectTemplate& templ) {
    const QString key = QStringLiteral("project:") + templ->id;
    const AppLocalizations& l10n = tlCatalogue(this);
    runFor(this,
           askName(this, l10n.deskTemplateRenameTitle(), l10n.deskTemplateRenameTitle(), templ->name, l10n.save()),
           [this, key, templ](const std::optional<QString>& name) {
               // A cancel, an unchanged name or a request already running for this template ends
               // the rename without a call. The dialog returns trimmed text, so added blanks at
               // the ends do not count as a change.
               if (!name || *name == templ->name || m_running.contains(key)) return;
               const auto api = m_container.read(projectTemplatesApiProvider);
               Container* container = &m_container;
               auto rename = [](std::shared_ptr<ProjectTemplatesApi> api, Container* container, QString id,
                                QString name) -> QCoro::Task<> {
                   // The list is invalidated only after the server has answered; earlier, the
                   // reload could still bring the old name. If the call throws, the list stays as
                   // it is.
                   co_await api->rename(std::move(id), std::move(name));
                   container->invalidate(libraryTemplatesProvider);
               };
               // No notice is passed: the new name on the card shows the success.
               run(key, rename(api, container, templ->id, *name), std::nullopt);
           });
}

void DeskTemplatesPage::editTask(const TaskTemplateSummary& templ) {
    Container* container = &m_container;
    // The result of the dialog is not needed, since the list is reloaded by the callback given to
    // it.
    runFor(this,
           showTaskTemplateDialog(this, m_container, templ->id, {},
                                  [container] { container->invalidate(taskTemplatesProvider); }),
           [](bool) {});
}

void DeskTemplatesPage::share(const QString& key, bool shared, std::function<QCoro::Task<void>(QString)> setScope) {
    if (m_running.contains(key)) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    // `shared` is the state when the menu data was built and the call asks for the opposite. A
    // template shared with the organization is set to the team scope and reported as no longer
    // shared.
    const bool sharing = !shared;
    const bool task = key.startsWith(QLatin1String("task:"));
    Container* container = &m_container;
    // All inputs are parameters, so they live in the coroutine's frame until it ends. That
    // includes the function object, which has to stay alive while its task is awaited.
    auto action = [](std::function<QCoro::Task<void>(QString)> setScope, QString scope, Container* container,
                     bool task) -> QCoro::Task<> {
        co_await setScope(std::move(scope));
        if (task) {
            container->invalidate(taskTemplatesProvider);
        } else {
            container->invalidate(libraryTemplatesProvider);
        }
    };
    run(key,
        action(std::move(setScope),
               QString::fromLatin1(sharing ? kTemplateScopeOrganization : kTemplateScopeTeam), container, task),
        sharing ? l10n.deskTemplateShared() : l10n.deskTemplateUnshared());
}

// Needs no question first, unlike remove(). The copy appears on the page through the reload that
// follows the call.
void DeskTemplatesPage::duplicate(const QString& key, std::function<QCoro::Task<void>()> work) {
    if (m_running.contains(key)) return;
    const bool task = key.startsWith(QLatin1String("task:"));
    Container* container = &m_container;
    auto action = [](std::function<QCoro::Task<void>()> work, Container* container, bool task) -> QCoro::Task<> {
        co_await work();
        if (task) {
            container->invalidate(taskTemplatesProvider);
        } else {
            container->invalidate(libraryTemplatesProvider);
        }
    };
    run(key, action(std::move(work), container, task), tlCatalogue(this).deskTemplateDuplicated());
}

void DeskTemplatesPage::remove(const QString& key, const QString& name, std::function<QCoro::Task<void>()> work) {
    if (m_running.contains(key)) return;
    const AppLocalizations& l10n = tlCatalogue(this);
    runFor(this,
           showTlConfirm(this, l10n.delete_(), l10n.deskTodoDeleteTitle(name),
                         {.message = l10n.deskTemplateDeleteBody(), .icon = kBin, .destructive = true}),
           [this, key, work = std::move(work)](bool confirmed) mutable {
               // Another action on this template may have started while the question was open, so
               // the key is checked again before the deletion is sent.
               if (!confirmed || m_running.contains(key)) return;
               const bool task = key.startsWith(QLatin1String("task:"));
               Container* container = &m_container;
               auto action = [](std::function<QCoro::Task<void>()> work, Container* container,
                                bool task) -> QCoro::Task<> {
                   co_await work();
                   if (task) {
                       container->invalidate(taskTemplatesProvider);
                   } else {
                       container->invalidate(libraryTemplatesProvider);
                   }
               };
               // `work` is moved on because it is needed once, which is why the lambda is mutable.
               // The catalogue is fetched again here, as the one from above belongs to the time
               // before the question was answered.
               run(key, action(std::move(work), container, task), tlCatalogue(this).deskTemplateDeleted());
           });
}

}  // namespace tallowen

#include "moc_desk_templates_page.cpp"
