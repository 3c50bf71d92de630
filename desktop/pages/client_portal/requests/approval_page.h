#pragma once
// One approval request, staff side ("/client-portal/approvals/<id>"): the linked item with its recorded
// version or free-form description and earlier revisions, the instructions, the client's decision, the
// approver card and the history; edit, send, cancel, resubmit as a new revision and the discussion.
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/widgets/tl_value_keys.h"
#include "features/portal/data/portal_approvals_api.h"

class QPlainTextEdit;
class QVBoxLayout;

namespace tallowen {

class Container;
class DeskCpBody;
class StateWatcher;
class TlButton;
class TlKeyedChildren;
class TlLabel;

class DeskCpApprovalPage : public QWidget {
    Q_OBJECT
public:
    DeskCpApprovalPage(Container& container, QString id, QWidget* parent = nullptr);

    bool isBusy() const { return m_busy; }
    const std::optional<PortalApproval>& shown() const { return m_shown; }
    DeskCpBody* body() const { return m_body; }
    // The header's buttons, as shown.
    const QList<TlButton*>& actionButtons() const { return m_actions; }
    // The texts of the two columns, top to bottom (for checks of what a state shows).
    QStringList shownTexts() const;

    void send();
    void cancel();
    void resubmit();
    void edit();

private:
    void rebuild();
    void build(const PortalApproval& request);
    void buildHeader(const PortalApproval& request);
    void run(QCoro::Task<> action, const QString& message);
    void go(const QString& location);
    void refreshButtons();

    Container& m_container;
    QString m_id;
    StateWatcher* m_watcher;
    bool m_busy = false;
    std::optional<PortalApproval> m_shown;

    DeskCpBody* m_body = nullptr;
    QVBoxLayout* m_header = nullptr;
    TlKeyedChildren* m_left = nullptr;
    TlKeyedChildren* m_right = nullptr;
    // The keys of the columns' cards, by what each is made from, and the language they were made in.
    TlValueKeys m_cardKeys;
    QString m_cardsLocale;
    QList<TlButton*> m_actions;
    QString m_headerKey;  // what the header shows: made again when it changes
    TlButton* m_editButton = nullptr;
    TlButton* m_cancelButton = nullptr;
    TlButton* m_primary = nullptr;
};

// The dialog that asks for the description of a free-form request's next revision; closes with the
// trimmed text, or with nothing.
class DeskCpReviseDialog : public QWidget {
    Q_OBJECT
public:
    explicit DeskCpReviseDialog(const PortalApproval& request, QWidget* parent = nullptr);
    QPlainTextEdit* editor() const { return m_editor; }
    TlButton* submitButton() const { return m_submit; }
    TlButton* closeButton() const { return m_close; }
    void submit();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPlainTextEdit* m_editor;
    TlButton* m_close;
    TlButton* m_submit;
};

}  // namespace tallowen
