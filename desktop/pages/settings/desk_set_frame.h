#pragma once
// The frame of the personal settings pages: a scrolling column of the page header over the content,
// aligned to the start and at most `maxWidth` wide, with 24 px margins left, right and below.
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace tallowen {

class DeskFinHeader;
class TlButton;
class TlLabel;

class DeskSetFrame : public QWidget {
    Q_OBJECT
public:
    explicit DeskSetFrame(int maxWidth = 460, QWidget* parent = nullptr);

    void setTexts(const QString& title, const QString& subtitle);
    // Replaces the content below the header (the old one is deleted).
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    DeskFinHeader* header() const { return m_header; }

private:
    QVBoxLayout* m_column;
    DeskFinHeader* m_header;
    QWidget* m_holder = nullptr;
    QWidget* m_content = nullptr;
    int m_maxWidth;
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
