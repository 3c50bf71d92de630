#pragma once
// The recurring tasks of the team across projects: one page of the list per RecurringQuery, and the team
// members for the assignee filter.
#include <QCoroTask>
#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "core/state/family.h"
#include "core/state/providers.h"
#include "core/utils/ordered_set.h"
#include "features/projects/data/assignee_ref.h"
#include "features/tasks/data/recurring_schedule.h"

namespace tallowen {

class HttpClient;
class JsonValue;

inline size_t qHash(RecurringMode mode, size_t seed = 0) { return ::qHash(int(mode), seed); }
inline size_t qHash(RepeatType type, size_t seed = 0) { return ::qHash(int(type), seed); }

// One page of the list. The sets keep the order in which ids were added (the order of the request) but
// compare and hash as sets, so two screens with the same filters share one loaded page.
struct RecurringQuery {
    int page = 1;
    int size = 20;
    TextSet projectIds;
    TextSet assigneeIds;
    OrderedSet<RecurringMode> modes;
    OrderedSet<RepeatType> types;
    TextSet priorityIds;
    std::optional<QString> field;  // the service's sort field; none for its default order
    bool isAscending = true;

    // The query parameters in the service's order.
    QList<std::pair<QString, QString>> params() const;

    bool operator==(const RecurringQuery&) const = default;
    friend size_t qHash(const RecurringQuery& q, size_t seed = 0) {
        return qHashMulti(seed, q.page, q.size, q.projectIds, q.assigneeIds, q.modes, q.types, q.priorityIds,
                          q.field.has_value(), q.field.value_or(QString()), q.isAscending);
    }
};

struct RecurringTaskRow {
    QList<AssigneeRef> assignees;
    std::optional<int> dateOfMonth;
    QList<int> daysOfWeek;
    std::optional<QDateTime> endDate;
    QString estimate;
    std::optional<int> intervalDays;
    std::optional<int> intervalMonths;
    std::optional<int> intervalWeeks;
    RecurringMode mode = RecurringMode::createTask;
    QString name;
    std::optional<QString> priorityColor;
    std::optional<QString> priorityName;
    std::optional<QString> projectColor;
    QString projectId;
    QString projectName;
    std::optional<QDateTime> startDate;
    QString taskId;
    QString taskKey;
    RepeatType type = RepeatType::daily;

    static RecurringTaskRow fromJson(const JsonValue& json);
    bool operator==(const RecurringTaskRow&) const = default;
};

struct RecurringPage {
    QList<RecurringTaskRow> rows;
    int total = 0;
    bool operator==(const RecurringPage&) const = default;
};

struct RecurringMember {
    QString id;
    QString name;
    bool operator==(const RecurringMember&) const = default;
};

class RecurringTasksApi {
public:
    explicit RecurringTasksApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    QCoro::Task<RecurringPage> page(RecurringQuery query) const;
    // Named by "name", else by "email".
    QCoro::Task<QList<RecurringMember>> members() const;

private:
    std::shared_ptr<HttpClient> client_;
};

// Not disposed automatically.
extern const Provider<std::shared_ptr<RecurringTasksApi>> recurringTasksApiProvider;
TALLOWEN_EXTERN_PROVIDER(recurringTasksApiProvider);
extern const FutureProviderFamily<RecurringPage, RecurringQuery> recurringPageProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(recurringPageProvider);
extern const FutureProvider<QList<RecurringMember>> recurringMembersProvider;
TALLOWEN_EXTERN_FUTURE(recurringMembersProvider);

}  // namespace tallowen
