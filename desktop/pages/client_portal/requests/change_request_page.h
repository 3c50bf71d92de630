#pragma once
// One change request, staff side ("/client-portal/change-requests/<id>"): what the client asked for, the
// assignee, the estimate, the response and the decisions of its status, and the tabs of the conversation,
// the internal assessment, the linked work (conversion, quotes, invoices) and the history.
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "features/portal/data/portal_change_requests_api.h"

class QScrollArea;
class QVBoxLayout;

namespace tallowen {

class Container;
class DeskCpBody;
class DeskRichField;
class StateWatcher;
class TlButton;
class TlComboField;
class TlLabel;
class TlTabBar;
class TlTextField;

class DeskCpChangeRequestPage : public QWidget {
    Q_OBJECT
public:
    enum class Tab { request, conversation, assessment, work, history };
    // The tab a location names ("request", "conversation", "assessment", "work", "history", exactly), else
    // the request tab.
    static Tab tabNamed(const std::optional<QString>& name);

    DeskCpChangeRequestPage(Container& container, QString id, std::optional<QString> tab, bool convert,
                            QWidget* parent = nullptr);

    Tab tab() const { return m_tab; }
    void setTab(Tab tab);
    bool isBusy() const { return m_busy; }
    const std::optional<PortalChangeRequest>& shown() const { return m_shown; }
    DeskCpBody* body() const { return m_body; }
    TlTabBar* tabBar() const { return m_tabBar; }
    TlTextField* hoursField() const { return m_hours; }
    TlTextField* costField() const { return m_cost; }
    TlComboField* assigneeField() const { return m_assignee; }
    DeskRichField* replyField() const { return m_reply; }
    DeskRichField* assessmentField() const { return m_assessment; }
    int replyGeneration() const { return m_replyGeneration; }
    int assessmentGeneration() const { return m_assessmentGeneration; }
    TlButton* saveEstimateButton() const { return m_saveEstimate; }
    TlButton* sendResponseButton() const { return m_sendResponse; }
    TlButton* saveNotesButton() const { return m_saveNotes; }
    // The decision buttons the status offers, in order.
    const QList<TlButton*>& actionButtons() const { return m_actions; }
    // The buttons of the linked-work tab (convert, view details, create quote, create invoice), as shown.
    QList<TlButton*> workButtons() const;
    // The texts shown on the current tab, top to bottom (for checks of what a state shows).
    QStringList shownTexts() const;
    // How often the conversion dialog was opened.
    int conversionsOpened() const { return m_conversionsOpened; }
    // Whether a conversion still waits for the first loaded build.
    bool convertPending() const { return m_convertPending; }

    // A typed figure; none when blank or unreadable.
    std::optional<double> parsed(const TlTextField* field) const;
    // Whether a figure was typed that does not read as a number.
    bool unreadable(const TlTextField* field) const;
    // The two fields as an estimate to send: a field the same as the stored figure sends the stored one.
    ChangeRequestEstimate typedEstimate(const PortalChangeRequest& request) const;
    bool estimateDirty(const PortalChangeRequest& request) const;

    // The operations of the page (each checks busy).
    void act(const PortalChangeRequest& request, ChangeRequestAction action, const QString& message, bool estimate = false,
             bool needsReply = false);
    void saveEstimate(const PortalChangeRequest& request);
    void saveNotes(const PortalChangeRequest& request);
    void assign(const PortalChangeRequest& request, const QString& assigneeId);
    void cancel(const PortalChangeRequest& request);
    void convert(const PortalChangeRequest& request);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void sync(const PortalChangeRequest& request);
    void run(QCoro::Task<> action, const QString& message, bool clearReply = false);
    void go(const QString& location);
    void build(const PortalChangeRequest& request);
    void refreshControls(const PortalChangeRequest& request);
    void makeReplyEditor();
    void makeAssessmentEditor();
    void placeReply();
    QWidget* requestTab();
    QWidget* conversationTab();
    QWidget* assessmentTab();
    void fillStatic(const PortalChangeRequest& request);
    void fillClientRequest(const PortalChangeRequest& request);
    void fillMessages(const PortalChangeRequest& request);
    void fillActions(const PortalChangeRequest& request);
    void fillWork(const PortalChangeRequest& request);

    Container& m_container;
    QString m_id;
    StateWatcher* m_watcher;
    Tab m_tab;
    bool m_convertPending;
    bool m_convertAfterPaint = false;
    bool m_seenLoaded = false;
    bool m_busy = false;
    int m_conversionsOpened = 0;

    std::optional<QString> m_replyHtml;
    QString m_replyText;
    int m_replyGeneration = 0;
    std::optional<QString> m_assessmentHtml;
    QString m_assessmentText;
    int m_assessmentGeneration = 0;
    std::optional<QString> m_lastSignature;
    QString m_storedHours;
    QString m_storedCost;
    QString m_storedAssessment;

    std::optional<PortalChangeRequest> m_shown;
    QList<PortalRef> m_staff;
    std::optional<ChangeRequestStatus> m_actionsFor;

    DeskCpBody* m_body = nullptr;
    TlLabel* m_number = nullptr;
    QWidget* m_pills = nullptr;
    TlLabel* m_title = nullptr;
    TlLabel* m_line = nullptr;
    TlTabBar* m_tabBar = nullptr;
    QList<QWidget*> m_tabs;
    // Request tab.
    TlLabel* m_banner = nullptr;
    QWidget* m_bannerBox = nullptr;
    QVBoxLayout* m_clientRequest = nullptr;
    TlComboField* m_assignee = nullptr;
    TlTextField* m_hours = nullptr;
    TlTextField* m_cost = nullptr;
    TlButton* m_saveEstimate = nullptr;
    TlLabel* m_waiting = nullptr;
    QVBoxLayout* m_replySlotRequest = nullptr;
    TlLabel* m_respondHint = nullptr;
    QVBoxLayout* m_actionRow = nullptr;
    QList<TlButton*> m_actions;
    TlLabel* m_closed = nullptr;
    // Conversation tab.
    QVBoxLayout* m_messages = nullptr;
    QWidget* m_composer = nullptr;
    QVBoxLayout* m_replySlotConversation = nullptr;
    TlButton* m_sendResponse = nullptr;
    // Assessment tab.
    QVBoxLayout* m_assessmentSlot = nullptr;
    TlButton* m_saveNotes = nullptr;
    // Work and history tabs.
    QVBoxLayout* m_work = nullptr;
    QList<TlButton*> m_workButtons;
    QString m_workKey;  // what the work card shows
    QString m_clientRequestKey;  // what the client's request shows
    QString m_messagesKey;       // what the messages show
    QVBoxLayout* m_history = nullptr;

    DeskRichField* m_reply = nullptr;
    DeskRichField* m_assessment = nullptr;
};

}  // namespace tallowen
