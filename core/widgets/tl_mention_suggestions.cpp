/*
 * Keeps a short list of people in step with the mention typed at an editor's caret, and writes the
 * chosen one back into the text. Caret moves, text changes and new people lead to refresh(), which
 * filters the people by query(), stores the matches in m_shown and gives their rows to the key
 * handler in the same order. A click or a key leads to pick(), whose edit itself triggers
 * refresh() through the editor's signals. Escape stores the index of the "@" in m_dismissedAt, and
 * query() gives nothing for it until refresh() finds another mention or none.
 */
#include "core/widgets/tl_mention_suggestions.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

#include "core/theme/tl_theme.h"
#include "core/utils/text_utils.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_suggestion_keys.h"

namespace tallowen {

namespace {

// One person offered: avatar, name and, when there is one, a second line. The keyboard stays in the editor,
// so the row takes no focus; the current row is painted as hovered.
class MentionRow : public TlButtonBase {
public:
    explicit MentionRow(QWidget* parent = nullptr) : TlButtonBase(1, parent) {
        setFocusPolicy(Qt::NoFocus);
        m_avatar = new TlAvatar(QString(), 28, this);
        m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void setPerson(const TlMentionPerson& person) {
        m_person = person;
        m_detail = person.detail;
        setText(person.name);
        setAccessibleName(person.name);
        m_avatar->setName(person.name);
        if (person.avatarUrl) m_avatar->setImageUrl(*person.avatarUrl);
        // m_detail has to be set by now, since sizeHint() reads it: the avatar sits 4 from the top
        // in a row 36 high and 8 from the top in one 44 high.
        m_avatar->move(8, (sizeHint().height() - 28) / 2);
        updateGeometry();
        update();
    }
    const TlMentionPerson& person() const { return m_person; }
    QSize sizeHint() const override { return {240, m_detail ? 44 : 36}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TlTheme& theme = TlTheme::of(this);
        const QPainterPath shape = tlRoundedPath(QRectF(rect()).adjusted(2, 1, -2, -1), 8);
        TlInkState ink = inkState();
        // The keyboard's current row may lie away from the pointer, so either one is enough for
        // the hover look.
        ink.hovered = ink.hovered || tlIsCurrentSuggestion(this);
        tlPaintInk(p, this, shape, ink);
        // The text starts 10 after the avatar, which covers 8 to 36.
        const qreal left = 46;
        const qreal width = this->width() - left - 8;
        if (!m_detail) {
            tlDrawTextLine(p, QRectF(left, 0, width, height()), theme.text().bodyMedium.withColor(theme.colors().text), text());
            return;
        }
        tlDrawTextLine(p, QRectF(left, 4, width, 20), theme.text().bodyMedium.withColor(theme.colors().text), text());
        tlDrawTextLine(p, QRectF(left, 22, width, 18), theme.text().bodySmall.withColor(theme.colors().text3), *m_detail);
    }

private:
    TlMentionPerson m_person;
    TlAvatar* m_avatar;
    std::optional<QString> m_detail;
};

// The "@" that starts the mention typed before `caret`, or -1.
qsizetype mentionStart(const QString& text, int caret) {
    // For "hi @an" with the caret at 6 this gives 3. The test for a caret above 0 matters because
    // lastIndexOf takes a start of -1 as the last character and would search the whole text.
    return caret > 0 && mentionQueryAt(text, caret) ? text.lastIndexOf(u'@', caret - 1) : -1;
}

}  // namespace

TlMentionSuggestions::TlMentionSuggestions(QPlainTextEdit* editor, int limit, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_limit(limit) {
    // The rows and the key handler must exist before the signals are connected, since refresh()
    // uses both.
    start(editor);
    // The caret moves with every letter typed, and also without one (a click, the arrow keys).
    connect(editor, &QPlainTextEdit::cursorPositionChanged, this, &TlMentionSuggestions::refresh);
    connect(editor, &QPlainTextEdit::textChanged, this, &TlMentionSuggestions::refresh);
}

TlMentionSuggestions::TlMentionSuggestions(QTextEdit* editor, int limit, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_limit(limit) {
    start(editor);
    // One typed letter can fire both signals; the second refresh() then finds the same matches and
    // returns early.
    connect(editor, &QTextEdit::cursorPositionChanged, this, &TlMentionSuggestions::refresh);
    connect(editor, &QTextEdit::textChanged, this, &TlMentionSuggestions::refresh);
}

void TlMentionSuggestions::start(QWidget* editor) {
    m_rows = new QVBoxLayout(this);
    m_rows->setContentsMargins(0, 0, 0, 6);
    m_rows->setSpacing(0);
    // Rows are matched by id, or by name for a person without one, so two people without ids are
    // told apart by name alone.
    m_list = new TlKeyedList<TlMentionPerson, QWidget>(
        m_rows, [](const TlMentionPerson& person) { return person.id.isEmpty() ? person.name : person.id; },
        [this](const TlMentionPerson&) -> QWidget* {
            auto* row = new MentionRow(this);
            // The person is read at the click, not captured here, because a row that is kept may
            // have been given newer data since it was made.
            connect(row, &QAbstractButton::clicked, this, [this, row] { pick(row->person()); });
            return row;
        },
        [](QWidget* row, const TlMentionPerson& person) { static_cast<MentionRow*>(row)->setPerson(person); });
    hide();
    m_keys = new TlSuggestionKeys(editor, this);
    // The index counts rows as refresh() handed them over, which is the order of m_shown; the
    // range check drops one that no longer fits.
    connect(m_keys, &TlSuggestionKeys::picked, this, [this](int index) {
        if (index >= 0 && index < m_shown.size()) pick(m_shown.at(index));
    });
    connect(m_keys, &TlSuggestionKeys::dismissed, this, [this] {
        // The place is stored first, so that the refresh() after it gets no query, finds no
        // matches and hides the list.
        m_dismissedAt = mentionStart(text(), caret().position());
        refresh();
    });
}

QTextCursor TlMentionSuggestions::caret() const {
    if (auto* plain = qobject_cast<QPlainTextEdit*>(m_editor)) return plain->textCursor();
    // The constructors accept just the two editor types, so what is not a QPlainTextEdit is a
    // QTextEdit here.
    return static_cast<QTextEdit*>(m_editor)->textCursor();
}

QString TlMentionSuggestions::text() const {
    if (auto* plain = qobject_cast<QPlainTextEdit*>(m_editor)) return plain->toPlainText();
    return static_cast<QTextEdit*>(m_editor)->toPlainText();
}

void TlMentionSuggestions::setPeople(std::function<QList<TlMentionPerson>()> people) {
    m_people = std::move(people);
    refresh();
}

void TlMentionSuggestions::setPeople(const QList<TlMentionPerson>& people) {
    // The function holds its own copy, so the caller's list may go away.
    setPeople([people] { return people; });
}

std::optional<QString> TlMentionSuggestions::query() const {
    const QTextCursor cursor = caret();
    // With a selection the position is merely one end of it, so no mention is offered.
    if (cursor.hasSelection()) return std::nullopt;
    const QString text = this->text();
    const int caret = cursor.position();
    std::optional<QString> typed = mentionQueryAt(text, caret);
    if (typed && m_dismissedAt >= 0 && text.lastIndexOf(u'@', caret - 1) == m_dismissedAt) return std::nullopt;
    return typed;
}

QStringList TlMentionSuggestions::shownNames() const {
    QStringList names;
    for (const TlMentionPerson& person : m_shown) names.append(person.name);
    return names;
}

void TlMentionSuggestions::refresh() {
    // Escape put one "@" away: another "@" (or none) ends that.
    const qsizetype at = mentionStart(text(), caret().position());
    // This has to come before query(), which holds back the "@" whose index is stored.
    if (at != m_dismissedAt) m_dismissedAt = -1;
    QList<TlMentionPerson> matches;
    // The people are asked for only while a mention is being typed. An empty query is contained in
    // each name, so a lone "@" offers the first m_limit people.
    if (const std::optional<QString> typed = query(); typed && m_people) {
        for (const TlMentionPerson& person : m_people()) {
            if (matches.size() >= m_limit) break;
            if (person.name.contains(*typed, Qt::CaseInsensitive)) matches.append(person);
        }
    }
    // The same people keep their rows, and the current row its place.
    if (matches == m_shown && isHidden() == matches.isEmpty()) return;
    m_shown = matches;
    // Kept by person: a letter typed keeps the rows still offered, and the marked one (a row picked with the
    // mouse may be reporting its click here; one that goes is deleted on the next turn).
    m_list->setValues(matches);
    QList<QAbstractButton*> rows;
    for (QWidget* row : m_list->widgets()) rows.append(static_cast<QAbstractButton*>(row));
    setVisible(!matches.isEmpty());
    m_keys->setRows(rows);
}

void TlMentionSuggestions::pick(const TlMentionPerson& chosen) {
    // A row's own person goes with its row when the list is made again below.
    const TlMentionPerson person = chosen;
    QTextCursor cursor = caret();
    const int position = cursor.position();
    const qsizetype at = mentionStart(text(), position);
    // Selecting from the "@" to the caret makes insertText() replace it: "hi @an" with the caret
    // at 6 and the name Ann becomes "hi @Ann ". Without a mention the cursor stays as it was and
    // the text goes in there.
    if (at >= 0) {
        cursor.setPosition(int(at));
        cursor.setPosition(position, QTextCursor::KeepAnchor);
    }
    cursor.insertText(u'@' + person.name + u' ');
    // caret() returned a copy, so the editor is given the cursor that now stands after the
    // trailing space.
    if (auto* plain = qobject_cast<QPlainTextEdit*>(m_editor)) plain->setTextCursor(cursor);
    else static_cast<QTextEdit*>(m_editor)->setTextCursor(cursor);
    m_editor->setFocus();
    refresh();
    // Reported last, when the text, the focus and the list are already up to date for whoever
    // listens.
    emit picked(person);
}

}  // namespace tallowen
