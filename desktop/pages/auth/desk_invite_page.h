#pragma once
// The page of an invitation link ("/invite/team/:token", "/invite/project/:token") in the sign-in frame's
// card: the invitation is checked with the service, shown with who sent it, and joined on request. The
// page always has a signed-in user (a link opened while signed out waits as the pending link).
//
// Joining is accepting, reading the signed-in user again and opening the project (or the project list). An
// invitation the service has accepted is not accepted again: when reading the user back fails, the next
// press only reads the user again and navigates.
#include <QString>
#include <QWidget>
#include <optional>

#include "features/links/data/invite_api.h"

class QVBoxLayout;

namespace tallowen {

class Container;
class TlButton;
class TlErrorState;

class DeskInvitePage : public QWidget {
    Q_OBJECT
public:
    DeskInvitePage(Container& container, bool isProject, QString token, QWidget* parent = nullptr);

    bool isProject() const { return m_isProject; }
    const std::optional<InviteInfo>& details() const { return m_details; }
    bool isBusy() const { return m_busy; }
    // Shown with details; null before.
    TlButton* joinButton() const { return m_join; }
    TlButton* notNowButton() const { return m_notNow; }
    // What the content shows now: "loading", "error" or "details".
    QString form() const;

    void load();
    void join();

    // Where a finished join goes: the project of the reply, else the invitation's project, else the list.
    static QString destination(bool isProject, const std::optional<QString>& accepted,
                               const std::optional<QString>& invited);

signals:
    // A finished join, or "Not now": the location to open.
    void leaveRequested(const QString& location);

private:
    void show(QWidget* content);
    void showDetails();
    void setBusy(bool busy);

    Container& m_container;
    bool m_isProject;
    QString m_token;
    QVBoxLayout* m_column;
    QWidget* m_content = nullptr;
    std::optional<InviteInfo> m_details;
    bool m_busy = false;
    TlButton* m_join = nullptr;
    TlButton* m_notNow = nullptr;
    // The project id the service answered with, once it has accepted the invitation.
    std::optional<std::optional<QString>> m_accepted;
};

// "/unauthorized": the refusal, as the kit's "No access" view with the way to the person's first area.
class DeskUnauthorizedPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskUnauthorizedPage(QWidget* parent = nullptr);
    TlButton* homeButton() const;
    // The button's text: "Go to" the person's first area.
    void setHomeLabel(const QString& label);

signals:
    void homeRequested();

private:
    void setWay(const QString& label);

    TlErrorState* m_state;
    QString m_homeLabel;
};

}  // namespace tallowen
