#pragma once
// The comment input at the foot of the task panel: text with @mentions picked from the project's members,
// attached files, and a send button. No key sends: Return starts a new line.
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

#include "core/utils/picked_file.h"
#include "core/widgets/tl_keyed.h"
#include "features/tasks/data/comments_api.h"
#include "features/tasks/data/task_key.h"

class QHBoxLayout;
class QVBoxLayout;

namespace tallowen {

class Container;
class StateWatcher;
class TlIconButton;
class TlMentionSuggestions;
class TlSpinner;
class TlSuggestionKeys;
class TlTextArea;

// The longest comment.
inline constexpr int kCommentMaxLength = 5000;

class CommentComposer : public QWidget {
    Q_OBJECT
public:
    CommentComposer(Container& container, TaskKey key, QWidget* parent = nullptr);
    ~CommentComposer() override;

    TlTextArea* field() const { return m_field; }
    TlIconButton* sendButton() const { return m_send; }
    TlIconButton* attachButton() const { return m_attach; }
    const QList<CommentMention>& mentions() const { return m_mentions; }
    const QList<PickedFile>& files() const { return m_files; }
    bool isSending() const { return m_sending; }

    // The mention being typed at the caret, if any.
    std::optional<QString> query() const;
    // The names offered for the query, at most five, in the members' order; picked from the field with
    // Up, Down and Return (suggestionKeys), or by a click.
    QStringList suggestions() const;
    TlSuggestionKeys* suggestionKeys() const;
    // Replaces the "@" and query before the caret with "@", the name and a space, and remembers the mention.
    void insertMention(const QString& name, const QString& teamMemberId);
    void addFiles(const QList<PickedFile>& files);
    void removeFileAt(int index);
    void send();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void attach();
    void sync();
    void rebuildFiles();

    Container& m_container;
    TaskKey m_key;
    StateWatcher* m_watcher;
    QList<CommentMention> m_mentions;
    QList<PickedFile> m_files;
    bool m_sending = false;
    TlMentionSuggestions* m_suggestions;
    QWidget* m_strip;
    QHBoxLayout* m_chips;
    TlKeyedChildren* m_fileChips = nullptr;
    TlIconButton* m_attach;
    TlTextArea* m_field;
    TlIconButton* m_send;
    TlSpinner* m_spinner;
};

}  // namespace tallowen
