#pragma once
// The "@" suggestions of a text editor, one mechanism for every composer that mentions people:
//
// - while a mention is typed at the caret ("@" at the start of a word, then what follows it up to the caret:
//   mentionQueryAt of core/utils/text_utils.h), the list shows the people whose name holds the typed text, ignoring case, in the order
//   given, at most `limit` of them; an "@" alone offers the first ones;
// - Down and Up move the current row, Return, Enter or Tab picks it (a click of a row does the same), Escape
//   puts the list away until the next "@" (TlSuggestionKeys); the keyboard focus stays in the editor;
// - a pick writes "@", the name and a space over the "@" and the typed text, and reports the person.
//
// The owner places the widget (above or below its editor), hands the people through setPeople (asked again
// each time the list is renewed, so it may watch a value only while a mention is typed) and calls refresh()
// when they change.
//
//   m_mentions = new TlMentionSuggestions(editor, 5);
//   m_mentions->setPeople([this] { return peopleOfTheProject(); });
//   connect(m_mentions, &TlMentionSuggestions::picked, this, [this](const TlMentionPerson& p) { remember(p); });
#include <QList>
#include <QString>
#include <QTextCursor>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QPlainTextEdit;
class QTextEdit;
class QVBoxLayout;

namespace tallowen {

class TlSuggestionKeys;
template <class Value, class Child>
class TlKeyedList;

struct TlMentionPerson {
    QString id;
    QString name;
    std::optional<QString> avatarUrl;
    std::optional<QString> detail;  // a second line under the name (an e-mail address)
    friend bool operator==(const TlMentionPerson&, const TlMentionPerson&) = default;
};

class TlMentionSuggestions : public QWidget {
    Q_OBJECT
public:
    TlMentionSuggestions(QPlainTextEdit* editor, int limit, QWidget* parent = nullptr);
    // The same over a rich editor (the text of a DocEditor): the mention is written in the caret's format.
    TlMentionSuggestions(QTextEdit* editor, int limit, QWidget* parent = nullptr);

    void setPeople(std::function<QList<TlMentionPerson>()> people);
    // The people as a fixed list.
    void setPeople(const QList<TlMentionPerson>& people);
    // Renews the list from the editor's caret and the people.
    void refresh();

    // The mention typed at the caret, none when there is none or Escape put its list away.
    std::optional<QString> query() const;
    // The people offered now (empty while the list is hidden), and their names.
    const QList<TlMentionPerson>& shown() const { return m_shown; }
    QStringList shownNames() const;
    TlSuggestionKeys* keys() const { return m_keys; }
    // Writes "@Name " over the "@" and the text typed after it before the caret (at the caret when no
    // mention is typed there), and reports the person.
    void pick(const TlMentionPerson& person);

signals:
    void picked(const TlMentionPerson& person);

private:
    void start(QWidget* editor);
    QTextCursor caret() const;
    QString text() const;

    QWidget* m_editor;  // a QPlainTextEdit or a QTextEdit
    int m_limit;
    std::function<QList<TlMentionPerson>()> m_people;
    QList<TlMentionPerson> m_shown;
    QVBoxLayout* m_rows;
    TlKeyedList<TlMentionPerson, QWidget>* m_list;  // the rows, by person
    TlSuggestionKeys* m_keys;
    qsizetype m_dismissedAt = -1;  // the "@" whose suggestions Escape put away
};

}  // namespace tallowen
