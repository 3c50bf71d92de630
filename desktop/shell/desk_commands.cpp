/*
 * Turns a user and a bundle of callbacks into the window's keyboard commands and shows them in two
 * places, the in-window menu bar and the shortcuts sheet. `deskCommands` builds the set,
 * `DeskMenus::setCommands` makes one menu action per command, which carries the key combinations,
 * and `showDeskShortcuts` takes the flat list from `all()`. Both places write the keys through
 * `deskShortcutLabel`, so menu and sheet read alike. A set is a snapshot: labels, visible areas
 * and target locations are fixed when it is built, so a change of user or language needs a new set
 * and another `setCommands`. The history alone is looked up when a command runs.
 */
#include "desktop/shell/desk_commands.h"

#include <QAction>
#include <QKeySequence>
#include <QStringList>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_keys.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_texts.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_page.h"
#include "desktop/navigation/desk_history.h"
#include "desktop/navigation/desk_nav.h"
#include "features/auth/data/auth_user.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

QList<DeskCommand> DeskCommandSet::all() const {
    QList<DeskCommand> list{settings};
    list << file << view << go << areas << help;
    return list;
}

QKeyCombination deskShortcut(Qt::Key key, bool shift) {
    return QKeyCombination(shift ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier, key);
}

// The modifiers come out in the fixed order Ctrl, Alt, Shift, whatever order the combination was
// put together in: the sidebar's keys give "Ctrl+Alt+S" with English names. Other modifiers are
// left out of the label.
QString deskShortcutLabel(const AppLocalizations& l10n, QKeyCombination keys) {
    const Qt::KeyboardModifiers modifiers = keys.keyboardModifiers();
    QStringList parts;
    if (modifiers & Qt::ControlModifier) parts.append(l10n.deskKeyCtrl());
    if (modifiers & Qt::AltModifier) parts.append(l10n.deskKeyAlt());
    if (modifiers & Qt::ShiftModifier) parts.append(l10n.deskKeyShift());
    // The key itself in the portable form, which no translation of Qt's texts changes.
    parts.append(QKeySequence(keys.key()).toString(QKeySequence::PortableText));
    return parts.join(QLatin1Char('+'));
}

// The callbacks are copied into the commands, so the set may outlive `actions`. `go` is called
// without a check and must be set; `newTask`, `jumpTo` and `toggleSidebar` are passed on as they
// are and may be empty, since the menu tests an action before it runs it.
DeskCommandSet deskCommands(const AppLocalizations& l10n, const AuthUser& user, DeskCommandActions actions) {
    const auto go = actions.go;
    DeskCommandSet set;
    const QString settings = deskSettings().firstLocationFor(user);
    set.settings = {l10n.deskMenuSettings(), deskShortcut(Qt::Key_Comma), [go, settings] { go(settings); }};
    set.file = {{l10n.deskMenuNewTask(), deskShortcut(Qt::Key_N), actions.newTask},
                {l10n.deskMenuJumpTo(), deskShortcut(Qt::Key_K), actions.jumpTo}};
    set.view = {{l10n.deskMenuToggleSidebar(),
                 QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_S), actions.toggleSidebar}};
    const auto history = actions.history;
    // The history's cursor moves only once the page shown lets go, so a held step leaves it where it was.
    const auto leave = actions.leave ? actions.leave : [](std::function<void()> run) { run(); };
    // Back and Forward hand their whole step to `leave`. The history is fetched, and its cursor
    // moved, inside the inner function, so nothing happens to it until the page has let go.
    // Without a history the step does nothing.
    set.go = {{l10n.back(), deskShortcut(Qt::Key_BracketLeft),
               [go, history, leave] {
                   leave([go, history] {
                       if (DeskHistory* h = history ? history() : nullptr) go(h->back());
                   });
               },
               QKeyCombination(Qt::AltModifier, Qt::Key_Left)},
              {l10n.deskMenuForward(), deskShortcut(Qt::Key_BracketRight),
               [go, history, leave] {
                   leave([go, history] {
                       if (DeskHistory* h = history ? history() : nullptr) go(h->forward());
                   });
               },
               QKeyCombination(Qt::AltModifier, Qt::Key_Right)}};
    // Counts only the areas that get a command: pinned and hidden ones are skipped before the
    // increment, so the digits have no gaps. With a visible, a hidden and another visible area,
    // the first gets Ctrl+1 and the third Ctrl+2. A tenth area would raise the count to 10 and
    // ends the loop.
    int digit = 0;
    for (const DeskArea& area : deskAreas()) {
        if (area.pinnedBottom || !area.isVisibleTo(user)) continue;
        if (++digit > 9) break;
        const QString target = area.firstLocationFor(user);
        set.areas.append({l10n.deskGoToArea(deskLabel(l10n, area.label)),
                          deskShortcut(static_cast<Qt::Key>(Qt::Key_0 + digit)), [go, target] { go(target); }});
    }
    // Made without an action at first: the action needs the complete list, and that list has to
    // contain this entry too.
    set.help = {{l10n.deskMenuShortcuts(), deskShortcut(Qt::Key_Slash), {}}};
    // The sheet lists this very set, as it stands now.
    const QList<DeskCommand> everything = set.all();
    const auto show = actions.showShortcuts;
    // `everything` was copied before this assignment, so the help entry inside it still has an
    // empty action. That is enough for the sheet, which reads only labels and keys, and it keeps
    // the action from holding a copy of itself.
    set.help.first().action = [show, everything] {
        if (show) show(everything);
    };
    return set;
}

// ---- Key cap ----

namespace {
// Used both to measure the cap and to draw it; with two different styles the text would no longer
// fit its box.
const TlTextStyle kKeyStyle = tlTextRoles().microStrong.withHeight(1.2);
}

DeskKey::DeskKey(const QString& caption, QWidget* parent) : QWidget(parent), m_caption(caption) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(caption);
}

// The width depends on the caption, so the layout has to be told through `updateGeometry`;
// `update` alone would repaint at the old size.
void DeskKey::setCaption(const QString& caption) {
    m_caption = caption;
    setAccessibleName(caption);
    updateGeometry();
    update();
}

// Text size rounded up, plus padding and one pixel of line on each side. A caption 30.2 px wide
// gives 31 + 12 + 2 = 45 px.
QSize DeskKey::sizeHint() const {
    return QSize(int(std::ceil(tlTextWidth(kKeyStyle, m_caption))) + 12 + 2,
                 int(std::ceil(kKeyStyle.lineHeight())) + 4 + 2);
}

void DeskKey::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(c.border, 1));
    p.setBrush(c.surface);
    // The half-pixel inset puts the middle of the 1 px pen on pixel centres, so the straight edges
    // stay sharp and the line is not cut off at the widget's border.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    tlDrawTextLine(p, QRectF(rect()), kKeyStyle.withColor(c.text3), m_caption, Qt::AlignHCenter);
}

// ---- Menu bar ----

DeskMenus::DeskMenus(QWidget* frame, QWidget* parent) : QWidget(parent), m_frame(frame) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new QMenuBar(this);
    // Keeps the bar inside the window also on platforms that would otherwise move it to a global
    // menu bar.
    m_bar->setNativeMenuBar(false);
    layout->addWidget(m_bar);
    layout->addWidget(frame, 1);
    // F10 opens the first menu; the arrows go on through the bar from there.
    auto* open = new QAction(this);
    open->setShortcut(QKeySequence(Qt::Key_F10));
    open->setShortcutContext(Qt::WindowShortcut);
    connect(open, &QAction::triggered, this, [this] {
        const QList<QAction*> menus = m_bar->actions();
        if (!menus.isEmpty()) m_bar->setActiveAction(menus.first());
    });
    // A shortcut works only while its action belongs to a widget, so the action is added here
    // although no menu shows it.
    addAction(open);
}

QList<QMenu*> DeskMenus::menus() const {
    QList<QMenu*> list;
    for (QAction* action : m_bar->actions())
        if (action->menu()) list.append(action->menu());
    return list;
}

// Can be called again at any time; nothing of the earlier set is kept. The menus are deleted later
// rather than at once, because the call may come from an action of one of these very menus.
void DeskMenus::setCommands(const DeskCommandSet& commands, const AppLocalizations& l10n) {
    // The old menus go with their actions (and so with their shortcuts).
    for (QMenu* menu : menus()) menu->deleteLater();
    // Must follow the loop above: `menus()` finds the old menus through the bar's actions, which
    // are gone after this.
    m_bar->clear();
    const auto addCommand = [this, &l10n](QMenu* menu, const DeskCommand& command) {
        // The menu writes the shortcut after the tab in the interface language, not Qt's.
        QAction* action = menu->addAction(command.label + u'\t' + deskShortcutLabel(l10n, command.keys));
        QList<QKeySequence> keys{QKeySequence(command.keys)};
        if (command.alsoKeys) keys.append(QKeySequence(*command.alsoKeys));
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        // Holding the keys down runs the command repeatedly.
        action->setAutoRepeat(true);
        // Copied, since `commands` is only borrowed for this call while the menu item stays.
        const auto run = command.action;
        connect(action, &QAction::triggered, this, [run] {
            if (run) run();
        });
        return action;
    };
    // For items that act on the window itself. The window is looked up when the item is triggered,
    // not when the menu is built. An empty key sequence means the item has no shortcut of its own.
    const auto addWindowItem = [this](QMenu* menu, const QString& label, const QKeySequence& keys,
                                      std::function<void(QWidget*)> run) {
        QAction* action = menu->addAction(label);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, run] { run(window()); });
    };

    // Each menu's title takes a mnemonic, so Alt and a letter opens it (Alt+F the File menu): its first
    // letter that no menu before it took, in whatever language the titles are.
    QString taken;
    // Shares `taken` between calls, so the titles must be made in menu order. After "File" has
    // taken F, a title "Format" becomes "F&ormat". An ampersand in the title itself is doubled to
    // show as a character, and a title with no free letter stays without a mnemonic.
    const auto titled = [&taken](const QString& title) {
        QString escaped = title;
        escaped.replace(u'&', QStringLiteral("&&"));
        for (qsizetype i = 0; i < escaped.size(); ++i) {
            const QChar c = escaped.at(i);
            if (c == u'&' || !c.isLetterOrNumber() || taken.contains(c.toCaseFolded())) continue;
            taken.append(c.toCaseFolded());
            escaped.insert(i, u'&');
            break;
        }
        return escaped;
    };
    QMenu* file = m_bar->addMenu(titled(l10n.deskMenuFile()));
    for (const DeskCommand& c : commands.file) addCommand(file, c);
    file->addSeparator();
    addCommand(file, commands.settings);
    file->addSeparator();
    // The window itself takes the quit key on every page (the root view): the entry names it and closes.
    addWindowItem(file, l10n.deskMenuQuit() + u'\t' + deskShortcutLabel(l10n, tlQuitKeys().first()[0]), QKeySequence(),
                  [](QWidget* w) { w->close(); });

    QMenu* view = m_bar->addMenu(titled(l10n.deskMenuView()));
    for (const DeskCommand& c : commands.view) addCommand(view, c);
    view->addSeparator();
    addWindowItem(view, l10n.deskMenuFullScreen(), QKeySequence(QKeySequence::FullScreen), [](QWidget* w) {
        // Flips only the full-screen bit. A maximized window keeps its other bit and is maximized
        // again after full screen ends.
        w->setWindowState(w->windowState() ^ Qt::WindowFullScreen);
    });

    QMenu* goMenu = m_bar->addMenu(titled(l10n.deskMenuGo()));
    for (const DeskCommand& c : commands.go) addCommand(goMenu, c);
    goMenu->addSeparator();
    for (const DeskCommand& c : commands.areas) addCommand(goMenu, c);

    QMenu* windowMenu = m_bar->addMenu(titled(l10n.deskMenuWindow()));
    addWindowItem(windowMenu, l10n.deskMenuMinimize(), QKeySequence(Qt::ControlModifier | Qt::Key_M),
                  [](QWidget* w) { w->showMinimized(); });
    addWindowItem(windowMenu, l10n.deskMenuMaximize(), QKeySequence(), [](QWidget* w) {
        w->setWindowState(w->windowState() ^ Qt::WindowMaximized);
    });

    QMenu* helpMenu = m_bar->addMenu(titled(l10n.deskMenuHelp()));
    for (const DeskCommand& c : commands.help) addCommand(helpMenu, c);
}

// ---- Shortcuts sheet ----

namespace {

// A heading that stays in place above a scrolling list of rows. Everything is read from the
// commands in the constructor, so an open sheet does not follow later changes to the set.
class ShortcutsSheet : public QWidget {
public:
    ShortcutsSheet(const AppLocalizations& l10n, const QString& title, const QList<DeskCommand>& commands) {
        setAccessibleName(title);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* heading = new TlLabel(title);
        heading->setStyleRole(&TlTextTheme::title, &TlColors::text);
        heading->setAccessibleName(title);
        heading->setContentsMargins(20, 18, 20, 6);
        column->addWidget(heading);

        auto* rows = new QWidget;
        auto* list = new QVBoxLayout(rows);
        list->setContentsMargins(20, 6, 20, 20);
        list->setSpacing(0);
        for (const DeskCommand& command : commands) {
            auto* row = new QWidget;
            row->setFixedHeight(36);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            auto* label = new TlLabel(command.label);
            label->setStyleRole(&TlTextTheme::body, &TlColors::text2);
            line->addWidget(label, 1);
            line->addWidget(new DeskKey(deskShortcutLabel(l10n, command.keys)));
            list->addWidget(row);
        }
        m_scroll = new QScrollArea;
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        tlSetScrollContent(m_scroll, rows);
        column->addWidget(m_scroll, 1);
        // Measured from the heading and the rows themselves, because the scroll area takes
        // whatever height `sizeHint` grants and cannot tell how much its content needs.
        m_natural = heading->sizeHint().height() + rows->sizeHint().height();
    }

    // As tall as the content, but at most 620 px and at least 48 px less than the window. Content
    // of 700 px in a window 600 px high gives 552 px, and the rows scroll.
    QSize sizeHint() const override {
        const int windowHeight = window() ? window()->height() - 48 : 620;
        return QSize(480, qMin(qMin(620, windowHeight), m_natural));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(TlTheme::of(this).colors().surface);
        p.drawRoundedRect(QRectF(rect()), 20, 20);
    }

private:
    QScrollArea* m_scroll;
    int m_natural = 0;
};

}  // namespace

// `context` supplies the language, the theme and the window. The catalogue is used only while the
// sheet is being built.
void showDeskShortcuts(QWidget* context, const QList<DeskCommand>& commands) {
    const AppLocalizations& l10n = tlCatalogue(context);
    const QString title = l10n.deskMenuShortcuts();
    TlDialogOptions options;
    options.barrierColor = TlTheme::of(context).colors().scrim;
    tlOpenDeskDialog(context, new ShortcutsSheet(l10n, title, commands), options);
}

}  // namespace tallowen

#include "moc_desk_commands.cpp"
