#pragma once
// The window's keyboard commands: each is a label, a key combination and an action. The frame builds its
// command set on every rebuild; the in-window menu bar (DeskMenus) carries the combinations, so they work
// wherever the window has the focus, and the keyboard-shortcuts sheet lists the same set.
//
//   const DeskCommandSet set = deskCommands(l10n, user, actions);
//   menus->setCommands(set);                          // the menu bar with its shortcuts
//   showDeskShortcuts(this, set.all());               // the sheet
//
// On Linux Ctrl stands where a Mac has Command; labels read as the desktop writes them ("Ctrl+K").
#include <QKeyCombination>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QMenuBar;
class QMenu;

namespace tallowen {

class AppLocalizations;
class AuthUser;
class DeskHistory;

struct DeskCommand {
    QString label;
    QKeyCombination keys;
    std::function<void()> action;
    // A second combination that Linux desktops use for the same command (Alt+Left for Back); the menu and
    // the sheet show the first.
    std::optional<QKeyCombination> alsoKeys = std::nullopt;
};

// Six members in menu order; `all` lists them in that order.
struct DeskCommandSet {
    DeskCommand settings;
    QList<DeskCommand> file;
    QList<DeskCommand> view;
    QList<DeskCommand> go;
    QList<DeskCommand> areas;
    QList<DeskCommand> help;

    QList<DeskCommand> all() const;
};

// What the commands do; the frame fills these in.
struct DeskCommandActions {
    std::function<void(const std::optional<QString>&)> go;  // replaces the location; nothing for none
    std::function<void()> newTask;
    std::function<void()> jumpTo;
    std::function<void()> toggleSidebar;
    // Opens the shortcuts sheet with the set's commands.
    std::function<void(const QList<DeskCommand>&)> showShortcuts;
    // The run's history, read when a back or forward command runs.
    std::function<DeskHistory*()> history;
    // Runs a way out once the open page lets go (the router's leave guard); at once when not given.
    std::function<void(std::function<void()>)> leave;
};

// The command set for `user`: settings (Ctrl+,), New task (Ctrl+N), Jump to (Ctrl+K), the sidebar
// (Ctrl+Alt+S), Back (Ctrl+[ and Alt+Left), Forward (Ctrl+] and Alt+Right), one Go to command per visible area that is not pinned to
// the bottom (Ctrl+1 to Ctrl+9), Keyboard shortcuts (Ctrl+/).
DeskCommandSet deskCommands(const AppLocalizations& l10n, const AuthUser& user, DeskCommandActions actions);

// Ctrl with `key`, and Shift when asked.
QKeyCombination deskShortcut(Qt::Key key, bool shift = false);
// The combination as the interface language writes it ("Ctrl+K", German "Strg+K"), whatever language
// the system gives Qt's own texts.
QString deskShortcutLabel(const AppLocalizations& l10n, QKeyCombination keys);

// A key cap: the caption in 11 px, weight 600, on `surface` with a line, radius 6.
class DeskKey : public QWidget {
    Q_OBJECT
public:
    explicit DeskKey(const QString& caption, QWidget* parent = nullptr);
    void setCaption(const QString& caption);
    QString caption() const { return m_caption; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
};

// The in-window menu bar over the frame it wraps: File, View, Go, Window, Help. Each command item shows
// its label and keys and runs its action from the menu or by its keys; the window items (full screen,
// minimise, maximise, quit) act on the window.
class DeskMenus : public QWidget {
    Q_OBJECT
public:
    DeskMenus(QWidget* frame, QWidget* parent = nullptr);
    // Replaces every menu with the set's commands and the labels of the current language.
    void setCommands(const DeskCommandSet& commands, const AppLocalizations& l10n);
    QMenuBar* menuBar() const { return m_bar; }
    QWidget* frame() const { return m_frame; }
    // The menus in order (for tests): File, View, Go, Window, Help.
    QList<QMenu*> menus() const;

private:
    QMenuBar* m_bar;
    QWidget* m_frame;
};

// Opens the keyboard-shortcuts sheet over `context`'s window: one row per command, its label and key cap.
// Closed by Escape or a click beside it.
void showDeskShortcuts(QWidget* context, const QList<DeskCommand>& commands);

}  // namespace tallowen
