#pragma once
// The frame of the personal settings pages: a scrolling column of the page header over the content,
// aligned to the start and at most `maxWidth` wide, with 24 px margins left, right and below.
#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace tallowen {

class DeskFinHeader;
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

}  // namespace tallowen
