#pragma once
// The keys of a suggestion list that belongs to a text field (the @mention suggestions under a composer):
// while the list shows, Down and Up in the field move the current suggestion, Return, Enter or Tab picks
// it (as a click of its row does) and Escape puts the list away; the keyboard focus stays in the field.
// The current row is marked for painting (tlIsCurrentSuggestion) and announced as the focused item.
//
//   m_keys = new TlSuggestionKeys(m_field->editor(), this);
//   connect(m_keys, &TlSuggestionKeys::picked, this, [this](int index) { insertMention(m_matches.at(index)); });
//   connect(m_keys, &TlSuggestionKeys::dismissed, this, [this] { hideSuggestions(); });
//   ...
//   m_keys->setRows(rows);   // each time the list is made again; none while it is hidden
#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QWidget;

namespace tallowen {

class TlSuggestionKeys : public QObject {
    Q_OBJECT
public:
    // `field`: the widget that has the keyboard focus while the list shows (a text edit).
    TlSuggestionKeys(QWidget* field, QObject* parent);

    // The rows shown, top to bottom (empty while the list is hidden). The current row stays where it was
    // while the same number of rows shows (the names of a narrowing search change), else the first.
    void setRows(const QList<QAbstractButton*>& rows);
    int current() const { return m_current; }
    QAbstractButton* currentRow() const;

signals:
    // Return, Enter or Tab on the current row (the owner does what a click of it does; the list may be
    // made again meanwhile).
    void picked(int index);
    // Escape while the list showed: the owner hides it until the typed query changes.
    void dismissed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setCurrent(int index);

    QPointer<QWidget> m_field;
    QList<QPointer<QAbstractButton>> m_rows;
    int m_current = -1;
};

// Whether `row` is the current suggestion of its list (its paint shows it as hovered).
bool tlIsCurrentSuggestion(const QWidget* row);

}  // namespace tallowen
