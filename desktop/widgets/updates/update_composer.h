#pragma once
// The input box under a project's updates thread: text with "@" mentions picked from the project's
// people, an optional reply, and attached files. Enter sends (or, while suggestions show, picks the first
// person); Shift+Enter breaks the line.
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/utils/picked_file.h"
#include "core/widgets/tl_keyed.h"
#include "features/project_updates/data/project_update.h"

class QVBoxLayout;

namespace tallowen {

class Container;
class StateWatcher;
class TlButton;
class TlIconButton;
class TlSuggestionKeys;
class TlTextArea;

class UpdateComposer : public QWidget {
    Q_OBJECT
public:
    UpdateComposer(Container& container, QString projectId, std::function<void()> cancelReply,
                   std::function<void()> afterPost, QWidget* parent = nullptr);
    ~UpdateComposer() override;

    // A new target (another id than before) takes the focus into the text field.
    void setReplyTarget(const std::optional<ProjectUpdate>& target);
    TlTextArea* textArea() const { return m_text; }
    TlButton* sendButton() const { return m_send; }
    const QList<PickedFile>& files() const { return m_files; }
    void addFiles(const QList<PickedFile>& files);
    // The people offered for the "@" before the caret (at most 6); picked from the field with Up, Down and
    // Return (suggestionKeys), or by a click.
    QList<UpdatePerson> suggestions() const { return m_suggestions; }
    TlSuggestionKeys* suggestionKeys() const { return m_keys; }
    bool canSend() const;
    void send();
    void mention(const UpdatePerson& person);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void rebuildFiles();
    std::optional<QString> mentionQuery() const;

    Container& m_container;
    QString m_projectId;
    std::function<void()> m_cancelReply;
    std::function<void()> m_afterPost;
    std::optional<ProjectUpdate> m_reply;
    QList<UpdatePerson> m_mentioned;
    QList<PickedFile> m_files;
    TlKeyedChildren* m_fileChips = nullptr;
    TlKeyedList<UpdatePerson, QWidget>* m_suggestionList = nullptr;
    QList<UpdatePerson> m_suggestions;
    bool m_sending = false;
    StateWatcher* m_watcher = nullptr;
    QWidget* m_suggestionBox = nullptr;
    QVBoxLayout* m_suggestionRows = nullptr;
    QWidget* m_replyBanner = nullptr;
    class TlLabel* m_replyLabel = nullptr;
    TlIconButton* m_replyClose = nullptr;
    QWidget* m_fileBox = nullptr;
    TlIconButton* m_attach = nullptr;
    TlTextArea* m_text = nullptr;
    TlButton* m_send = nullptr;
    TlSuggestionKeys* m_keys = nullptr;
    qsizetype m_dismissedAt = -1;  // the "@" whose suggestions Escape put away
};

}  // namespace tallowen
