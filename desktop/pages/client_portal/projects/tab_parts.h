#pragma once
// What a portal project's tabs and their dialogs share: the two-line and switch cells of their tables, a
// label beside its value, the actions, keys and save of a dialog that saves itself, and the list of tasks or
// files a dialog links.
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

#include "core/theme/tl_colors.h"

class QKeyEvent;
class QPaintEvent;
class QScrollArea;
class QVBoxLayout;

namespace tallowen {

class TlButton;
class TlLabel;

// A table cell of a title line (hidden when empty) over a 12-pt detail line in `detailColor`.
QWidget* deskCpTwoLineCell(QWidget* reuse, const QString& title, const QString& detail, TlColorRole detailColor,
                           int titleWeight = 600);
// A table cell holding a switch; `onChange` hears the value asked for (the switch shows what it is given).
// A `busy` switch (its own write runs) keeps the focus and shows it is busy.
QWidget* deskCpSwitchCell(QWidget* reuse, bool value, bool enabled, const QString& accessibleName,
                          std::function<void(bool)> onChange, bool busy = false);
// A muted label on the left and its value on the right.
QWidget* deskCpLabelValueRow(const QString& label, const QString& value);

// The two actions of a dialog that saves itself: "Cancel" (outline), which closes it unless a save runs,
// and the primary `confirmLabel`, which runs `submit`.
struct DeskCpDialogActions {
    TlButton* cancel;
    TlButton* confirm;
};
DeskCpDialogActions deskCpDialogActions(QWidget* dialog, const QString& confirmLabel, std::function<bool()> busy,
                                        std::function<void()> submit);
// The keys of such a dialog: Return outside its text editors submits (Escape waits while a save runs: the
// overlay holds while its write runs). True when the key was taken.
bool deskCpDialogKey(QKeyEvent* event, const QList<QWidget*>& editors, const std::function<void()>& submit);
// Runs the dialog's save as a dialog's write (runDialogWrite): `busy` shows it running; once it landed `saved`
// runs (what it changes on the page, also after the dialog was closed), the notice `done` shows and the dialog
// closes with true; a refusal shows its error and the dialog is handed back, with everything typed still in it.
void deskCpSaveDialog(QWidget* dialog, QCoro::Task<> save, QString done, std::function<void(bool)> busy,
                      std::function<void()> saved = {});

// One tickable item of a link list: a task or a file, with whether the client sees it.
struct DeskCpLinkItem {
    QString key;  // unique in the list
    QString label;
    bool clientVisible = false;
    bool checked = false;
    bool operator==(const DeskCpLinkItem&) const = default;
};

// A bordered box (corners of 8, scrolling past `maxHeight`) of dense check rows, each ending with the
// tag of its item's visibility; the rows are kept by key when the items change. Without items it shows
// the empty text.
class DeskCpLinkList : public QWidget {
    Q_OBJECT
public:
    DeskCpLinkList(const QString& emptyText, int maxHeight, QWidget* parent = nullptr);
    void setItems(const QList<DeskCpLinkItem>& items);
    const QList<DeskCpLinkItem>& items() const { return m_items; }
    void setEmptyText(const QString& text);
    // Presses the row of `key` as a click would.
    void toggle(const QString& key);

signals:
    void toggled(const QString& key);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Row;
    QList<DeskCpLinkItem> m_items;
    QList<Row*> m_rows;
    QVBoxLayout* m_column;
    TlLabel* m_empty;
    QScrollArea* m_scroll;
    int m_maxHeight;
};

}  // namespace tallowen
