#pragma once
// "/account/delete": what deleting the account removes, the typed confirmation word, the deletion request
// and the sign-out after it. Also `confirmSignOut`, the question every screen that offers to sign out asks.
#include <QCoroTask>
#include <QString>
#include <QWidget>

namespace tallowen {

class Container;
class TlButton;
class TlLabel;
class TlTextField;

class DeleteAccountScreen : public QWidget {
    Q_OBJECT
public:
    // The word to type, the same in every language.
    static inline const QString kConfirmWord = QStringLiteral("DELETE");
    // Whether `typed` confirms: trimmed and in upper case, it is the word.
    static bool confirms(const QString& typed);

    explicit DeleteAccountScreen(Container& container, QWidget* parent = nullptr);

    bool isDeleting() const { return m_deleting; }
    void deleteAccount();

    TlTextField* confirmField() const { return m_field; }
    TlButton* deleteButton() const { return m_delete; }
    TlButton* keepButton() const { return m_keep; }

signals:
    // "Keep my account": leave the screen.
    void keepRequested();

private:
    void refresh();

    Container& m_container;
    TlTextField* m_field;
    TlButton* m_delete;
    TlButton* m_keep;
    bool m_deleting = false;
};

// Asks "Sign out of Tallowen?" over `context`; signs out only when confirmed.
QCoro::Task<> confirmSignOut(QWidget* context, Container& container);

}  // namespace tallowen
