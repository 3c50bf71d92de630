#pragma once
// The rows of the dialog table (dialog_writes_standin_test.cpp) and the helpers they share. The rows are built
// in units of their own (dialog_writes_rows.cpp, dialog_writes_task_rows.cpp): with the table's tests and the
// kit's other tests they would make one unit of over 20 CPU-seconds.
#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <ostream>

#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_overlay.h"
#include "desktop/app/tallowen_desktop_app.h"
#include "desktop/navigation/desk_router_view.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/standin_client.h"

namespace tallowen {
class TlButton;
}

namespace tallowen::dialog_table {

using render::ScreenSession;

enum class Dismissal { scrim, escape, close };

// One dialog that writes: where its page is, how it opens and is filled for the write of `name`, which
// request the write is, and how its page shows it once it landed.
struct DialogRow {
    const char* name;
    QString location;
    QByteArray method;
    QString path;        // the write's request (a stand-in path pattern)
    QString notice;      // a part of the notice that follows it
    bool sidePanel = false;  // a panel beside its page (no scrim) rather than a dialog over it
    bool tells = true;       // a notice follows the write (else what follows it is the page it opens)
    // The dialog stays open once its write landed (a list whose rows each write, or a dialog that shows what
    // the write made), handed back for the next one.
    bool staysOpen = false;
    // The realtime event the write is sent as, in place of a request (method and path then stay empty).
    QString event = {};
    // Prepares the stand-in before the session starts.
    std::function<void(test::StandinClient&)> prepare = {};
    // Opens the dialog (or panel) on the shown page and fills it for `name`; returns the widget whose write it
    // is, once it is ready to save, or null.
    std::function<QWidget*(ScreenSession&, const QString& name)> open;
    // Starts the write.
    std::function<void(QWidget* dialog)> save;
    // Whether the page shows the write of `name`.
    std::function<bool(ScreenSession&, const QString& name)> shows;
};

inline void PrintTo(const Dismissal& d, std::ostream* os) {
    *os << (d == Dismissal::scrim ? "scrim" : d == Dismissal::escape ? "escape" : "close");
}

// The rows of the pages (dialog_writes_rows.cpp), and of the tasks, the teams and their integrations
// (dialog_writes_task_rows.cpp).
QList<DialogRow> dialogRows();
QList<DialogRow> taskDialogRows();

inline const QString kProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");

template <class W>
W* screenOf(ScreenSession& session) {
    return qobject_cast<W*>(session.app()->routerView()->screen());
}

// Whether `done` holds once the screen settled; a settle waits for every pending request, so what has not
// come after a few seconds is not coming.
bool until(ScreenSession& session, const std::function<bool()>& done);

// The overlay on top in the window `anywhere` is in, or null.
TlOverlayRoute* topRoute(QWidget* anywhere);

// The top overlay's widget of type W when `ready` holds for it now, else null.
template <class W>
W* topNow(QWidget* anywhere, const std::function<bool(W*)>& ready = {}) {
    TlOverlayRoute* route = topRoute(anywhere);
    W* found = route ? route->findChild<W*>() : nullptr;
    return found && (!ready || ready(found)) ? found : nullptr;
}

// The top overlay's widget of type W once `ready` holds for it, or null.
template <class W>
W* topOnce(ScreenSession& session, const std::function<bool(W*)>& ready = {}) {
    W* found = nullptr;
    return until(session, [&] { return (found = topNow<W>(session.window(), ready)) != nullptr; }) ? found : nullptr;
}

TlButton* buttonIn(QWidget* root, const QString& text);
// Clicks the visible button reading `text` in `root`, when there is one.
void clickIn(QWidget* root, const QString& text);
int optionIndex(const TlComboField* field, const std::function<bool(const TlComboOption&)>& match);
// The top overlay's body once it holds a button with `text`, or null.
QWidget* topWithButton(ScreenSession& s, const QString& text);
// A task of the project's list named `name`, as the list holds it now.
bool projectListsTask(ScreenSession& s, const QString& name);

template <class Row>
bool rowsHold(const TlDataTable<Row>* table, const std::function<bool(const Row&)>& match) {
    if (!table) return false;
    const QList<Row> rows = table->rows();
    return std::any_of(rows.begin(), rows.end(), match);
}

// The first table of rows of type Row in the window.
template <class Row>
TlDataTable<Row>* tableIn(ScreenSession& s) {
    for (TlDataTableBase* table : s.window()->findChildren<TlDataTableBase*>())
        if (auto* typed = dynamic_cast<TlDataTable<Row>*>(table)) return typed;
    return nullptr;
}

// Whether the list `read` gives holds an item that `match` finds, once the screen settled.
template <class Read, class Match>
bool heldHas(ScreenSession& s, const Read& read, const Match& match) {
    return until(s, [&] {
        const auto held = read();
        if (!held.hasValue()) return false;
        const auto list = held.value();
        return std::any_of(list.begin(), list.end(), match);
    });
}

}  // namespace tallowen::dialog_table
