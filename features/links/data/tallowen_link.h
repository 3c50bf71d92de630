#pragma once
// Links into the application: "tallowen://t/42?comment=7", "https://<any host>/tallowen/projects/9", the
// invitation addresses "https://<any host>/invite/team/<token>", and the shell's own task and comment links.
// A link is parsed into one of four values; the shell then resolves it to a location and opens that.
#include <QCoroTask>
#include <QString>
#include <optional>
#include <variant>

#include "features/links/data/link_ids.h"

namespace tallowen {

class LinksApi;

// A project, or a task of it when `taskId` is given; `tab` names the project page's tab.
struct ProjectLink {
    QString projectId;
    std::optional<QString> taskId;
    std::optional<QString> tab;
    bool operator==(const ProjectLink&) const = default;

    // The task location when a task is named (the tab is then dropped), else the project location with
    // "?tab=" and the encoded tab when one is given. Fails like TaskLink::resolve for unsafe ids.
    QCoro::Task<QString> resolve(const LinksApi& api) const;
    QString route() const;
};

// A task, optionally opened at one of its comments; the project is asked of the service.
struct TaskLink {
    QString taskId;
    std::optional<QString> commentId;
    bool operator==(const TaskLink&) const = default;

    // The task's location in the project the service names, with the comment. Fails with
    // the invalid-link error (before any request) for an unsafe id, NotFoundException when the service
    // does not know the task.
    QCoro::Task<QString> resolve(const LinksApi& api) const;
};

// A comment; its task and project are asked of the service.
struct CommentLink {
    QString commentId;
    bool operator==(const CommentLink&) const = default;

    QCoro::Task<QString> resolve(const LinksApi& api) const;
};

// An invitation to a project (`isProject`) or to a team.
struct InviteLink {
    bool isProject = false;
    QString token;
    bool operator==(const InviteLink&) const = default;

    // "/invite/project/" or "/invite/team/" followed by the token; throws the invalid-link error when the
    // token holds anything but the safe characters.
    QString route() const;
};

// One parsed link.
struct TallowenLink {
    std::variant<ProjectLink, TaskLink, CommentLink, InviteLink> value;
    bool operator==(const TallowenLink&) const = default;

    // The link a text stands for, or none when it is not a link of this application: the scheme
    // "tallowen" (host and path segments), or "http"/"https" with a path that starts with "invite" or
    // "tallowen". Segments are percent-decoded; empty ones are skipped; further ones are ignored.
    static std::optional<TallowenLink> parse(const QString& text);

    // The location to open (invitations without asking the service).
    QCoro::Task<QString> resolve(const LinksApi& api) const;
};

// `route` with "?comment=" and the comment id encoded as a query component, when the id is given and not
// empty; otherwise `route` unchanged.
QString withComment(const QString& route, const std::optional<QString>& commentId);

}  // namespace tallowen
