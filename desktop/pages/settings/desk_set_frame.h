#pragma once
// The frame of the personal settings pages and the integrations: a scrolling column of the page header over the
// content, which stands in the form pages' column (deskFormColumn): one left and one right edge with the other
// settings pages.
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

#include "desktop/widgets/desk_page_frame.h"

class QVBoxLayout;

namespace tallowen {

class DeskFinHeader;
class TlButton;
class TlLabel;

class DeskSetFrame : public QWidget {
    Q_OBJECT
public:
    explicit DeskSetFrame(QWidget* parent = nullptr);

    void setTexts(const QString& title, const QString& subtitle);
    // Replaces the content below the header (the old one is deleted). A form narrower by its own rule gives its
    // `width`: it starts at the column's left edge.
    void setContent(QWidget* content, int width = kDeskFormWidth);
    QWidget* content() const { return m_content; }
    DeskFinHeader* header() const { return m_header; }

private:
    QVBoxLayout* m_column;
    DeskFinHeader* m_header;
    QWidget* m_holder = nullptr;
    QWidget* m_content = nullptr;
};

// A small text in the third text colour that wraps.
TlLabel* deskSetNote(const QString& text, QWidget* parent = nullptr);

// The column inside a card, 20 px from its edges: the children added to it stretch.
class TlCard;
QVBoxLayout* deskSetCardColumn(TlCard* card);

// The organisation-wide settings are the owner's and the administrators': whether the signed-in user (as
// `watcher` sees it) is one of them; false without a signed-in user.
class StateWatcher;
bool deskSetManages(StateWatcher* watcher);

// The Cancel and save buttons of a settings dialog, and its saving state. Cancel closes the dialog with false
// unless a save runs. `run` runs the write as a dialog's write (runDialogWrite): it spins the save button and
// turns Cancel off while the write runs; once it is saved, `saved` runs (when given: what the save changes on
// the page, also after the dialog was closed), the notice says `savedText` and the dialog closes with true; a
// failure is an error notice, and the buttons come back for another try.
class DeskSetDialogButtons {
public:
    DeskSetDialogButtons(QWidget* dialog, const QString& saveLabel, std::function<void()> save);
    QList<QWidget*> actions() const;
    bool saving() const { return m_saving; }
    void run(QCoro::Task<> work, const QString& savedText, std::function<void()> saved = {});

private:
    void setSaving(bool saving);

    QWidget* m_dialog;
    TlButton* m_cancel;
    TlButton* m_save;
    bool m_saving = false;
};

}  // namespace tallowen
