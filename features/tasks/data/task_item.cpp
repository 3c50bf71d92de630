#include "features/tasks/data/task_item.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/json/json_fields.h"
#include "core/json/record_json.h"

namespace tallowen {

namespace {

// One entry of "assignee_names" read by the member's own reader; none for an entry that is not a map and
// for the closing entry marked "end".
std::optional<TaskMember> readAssigneeEntry(const JsonValue& item) {
    if (!item.isObject()) return std::nullopt;
    const JsonValue end = item["end"];
    if (end.isBool() && end.toBool()) return std::nullopt;
    return TaskMember::fromJson(item);
}

// The wanted fields of a small map (a member or a label: every row repeats a few), taken in one walk over
// the map instead of one lookup per key. Only texts and nulls are taken; false when a wanted field holds
// anything else or is named twice, and the caller then reads the map with the record's own reader, which
// converts leniently or fails naming the field.
template <std::size_t N>
struct SmallMapTexts {
    std::array<std::string_view, N> text{};
    std::array<JsonValue::Type, N> type{};  // Absent for a field not given

    SmallMapTexts() { type.fill(JsonValue::Type::Absent); }

    bool isText(std::size_t i) const { return type[i] == JsonValue::Type::String; }
    // As sharedTextOr(field, QString()) and sharedOptionalText(field) with the pool open.
    QString textOr(SharedTexts& pool, std::size_t i) const { return isText(i) ? pool.text(text[i]) : QString(); }
    std::optional<QString> optionalText(SharedTexts& pool, std::size_t i) const {
        return isText(i) ? std::optional(pool.text(text[i])) : std::nullopt;
    }

    // The place of the key in keys; N for none. Lengths and first letters tell nearly all keys apart.
    static std::size_t indexOf(const std::array<std::string_view, N>& keys, std::string_view key) {
        for (std::size_t i = 0; i < N; ++i) {
            if (!key.empty() && keys[i].size() == key.size() && keys[i][0] == key[0] && sameBytes(keys[i], key)) {
                return i;
            }
        }
        return N;
    }

    // `endKey` (when below N) may hold any value: the walk only notes whether it is true.
    bool read(const JsonValue& map, const std::array<std::string_view, N>& keys, std::size_t endKey = N,
              bool* endMarked = nullptr) {
        JsonFieldCursor field(map);
        while (field.next()) {
            const std::size_t i = indexOf(keys, field.key());
            if (i == N) continue;
            if (type[i] != JsonValue::Type::Absent) return false;
            type[i] = field.type();
            if (i == endKey) {
                *endMarked = field.type() == JsonValue::Type::Bool && field.boolean();
            } else if (field.type() == JsonValue::Type::String) {
                text[i] = field.string();
            } else if (field.type() != JsonValue::Type::Null) {
                return false;
            }
        }
        return true;
    }
};

// The records made from the small maps read before, by the maps' wanted fields. Rows mostly name a few
// people and labels over and over: the same bytes give the very same texts from the pool and so the very
// same record, found here by a comparison of the bytes instead of a lookup of each text in the pool. The
// views point into the document being read, the records come from the pool: keep this no longer than both.
template <class R, std::size_t N>
class RecentRecords {
public:
    const R* find(const SmallMapTexts<N>& map) const {
        for (const Entry& entry : entries_) {
            if (entry.map.type == map.type &&
                std::equal(map.text.begin(), map.text.end(), entry.map.text.begin(), sameBytes)) {
                return &entry.record;
            }
        }
        return nullptr;
    }
    void remember(const SmallMapTexts<N>& map, const R& record) {
        if (entries_.size() < kMaxEntries) entries_.push_back({map, record});
        else entries_[next_++ % kMaxEntries] = {map, record};
    }

private:
    static constexpr std::size_t kMaxEntries = 32;
    struct Entry {
        SmallMapTexts<N> map;
        R record;
    };
    std::vector<Entry> entries_;
    std::size_t next_ = 0;
};

constexpr std::size_t kMemberKeyCount = 7;
constexpr std::size_t kLabelKeyCount = 4;
using RecentMembers = RecentRecords<TaskMember, kMemberKeyCount>;
using RecentLabels = RecentRecords<TaskLabel, kLabelKeyCount>;

// The members of "assignee_names": entries that are not maps, and the closing entry marked "end", are
// left out. With a pool open the plain entries are read in one walk each, into the very records the
// member's reader makes.
SharedList<TaskMember> readAssignees(const JsonValue& value, RecentMembers& recent) {
    using List = SharedList<TaskMember>;
    SharedTexts* pool = SharedTexts::current();
    if (!pool) return record_json::readSharedList<TaskMember, List>(value, "assignees", readAssigneeEntry);
    return record_json::readSharedList<
        TaskMember,
        List>(value, "assignees", [pool, &recent](const JsonValue& item) -> std::optional<TaskMember> {
        if (!item.isObject()) return std::nullopt;
        enum : std::size_t { memberId, id, name, avatarUrl, userId, email, end, keyCount };
        static_assert(std::size_t(keyCount) == kMemberKeyCount);
        static constexpr std::array<std::string_view, keyCount> kKeys = {"team_member_id", "id", "name",
                                                                         "avatar_url", "user_id", "email", "end"};
        SmallMapTexts<keyCount> map;
        bool ended = false;
        if (!map.read(item, kKeys, end, &ended)) return readAssigneeEntry(item);
        if (ended) return std::nullopt;
        if (const TaskMember* known = recent.find(map)) return *known;
        TaskMemberFields f;
        f.teamMemberId = map.textOr(*pool, map.isText(memberId) ? memberId : id);
        f.name = map.textOr(*pool, name);
        f.avatarUrl = map.optionalText(*pool, avatarUrl);
        f.userId = map.optionalText(*pool, userId);
        f.email = map.optionalText(*pool, email);
        using T = SharedTexts;
        TaskMember member = pool->record<TaskMember>(
            TaskMember::kTypeName,
            {T::identity(f.teamMemberId), T::identity(f.name), T::identity(f.avatarUrl), T::identity(f.userId),
             T::identity(f.email)},
            [&] { return TaskMember(std::move(f)); });
        recent.remember(map, member);
        return member;
    });
}

// The labels of "all_labels", read like readAssignees.
SharedList<TaskLabel> readLabels(const JsonValue& value, RecentLabels& recent) {
    using List = SharedList<TaskLabel>;
    const auto byRecord = [](const JsonValue& item) { return std::optional(TaskLabel::fromJson(item)); };
    SharedTexts* pool = SharedTexts::current();
    if (!pool) return record_json::readSharedList<TaskLabel, List>(value, "labels", byRecord);
    return record_json::readSharedList<
        TaskLabel, List>(value, "labels", [pool, &byRecord, &recent](const JsonValue& item) {
        enum : std::size_t { id, name, colorCode, color, keyCount };
        static_assert(std::size_t(keyCount) == kLabelKeyCount);
        static constexpr std::array<std::string_view, keyCount> kKeys = {"id", "name", "color_code", "color"};
        SmallMapTexts<keyCount> map;
        if (!item.isObject() || !map.read(item, kKeys) || !map.isText(id)) return byRecord(item);
        if (const TaskLabel* known = recent.find(map)) return std::optional(*known);
        TaskLabelFields f;
        f.id = pool->text(map.text[id]);
        f.name = map.textOr(*pool, name);
        f.colorCode = map.optionalText(*pool, map.isText(colorCode) ? colorCode : color);
        using T = SharedTexts;
        TaskLabel label = pool->record<TaskLabel>(TaskLabel::kTypeName,
                                                  {T::identity(f.id), T::identity(f.name), T::identity(f.colorCode)},
                                                  [&] { return TaskLabel(std::move(f)); });
        recent.remember(map, label);
        return std::optional(label);
    });
}

}  // namespace

int TaskItem::depth() const {
    if (!(*this)->parentTaskId) return 0;
    return (*this)->parentIsSubtask ? 2 : 1;
}

int TaskItem::hiddenAssignees() const {
    const qsizetype hidden = (*this)->assigneeIds.size() - (*this)->assignees.size();
    return int(std::clamp<qsizetype>(hidden, 0, 999));
}

namespace {

// The keys of a row. A reply has ten thousand rows of some thirty-five keys each: the reader walks each row
// once and dispatches on the key, instead of looking every key up.
enum class RowKey : unsigned char {
    unknown, id, name, taskKey, statusId, statusColor, priorityId, priorityColor, parentTaskId, parentIsSubtask,
    dueDate, startDate, completedAt, progress, assignees, assigneeNames, allLabels, subTasksCount,
    commentsCount, attachmentsCount, hasDependencies, readOnly, description, phase, dueTime, timeTracking,
    createdAt, updatedAt, reporter, storyPoints, isBlocked, issueType, latestComment, latestCommentAuthor,
    latestCommentAt, customValues,
};
constexpr std::size_t kRowKeyCount = std::size_t(RowKey::customValues) + 1;

// A key's bytes with room after them, so that the comparison with a key of the document reads whole words.
struct KeyName {
    KeyName(const char* text, RowKey rowKey) : key(rowKey) {
        const std::size_t size = std::strlen(text);
        Q_ASSERT(size < sizeof bytes);
        std::memcpy(bytes, text, size);
        name = std::string_view(bytes, size);
    }
    KeyName(const KeyName&) = delete;
    char bytes[32] = {};
    std::string_view name;
    RowKey key;
};

const KeyName kRowKeys[] = {
    {"id", RowKey::id},
    {"name", RowKey::name},
    {"task_key", RowKey::taskKey},
    {"originalStatusId", RowKey::statusId},
    {"statusColor", RowKey::statusColor},
    {"originalPriorityId", RowKey::priorityId},
    {"priorityColor", RowKey::priorityColor},
    {"parent_task_id", RowKey::parentTaskId},
    {"parent_is_subtask", RowKey::parentIsSubtask},
    {"dueDate", RowKey::dueDate},
    {"startDate", RowKey::startDate},
    {"completed_at", RowKey::completedAt},
    {"progress", RowKey::progress},
    {"assignees", RowKey::assignees},
    {"assignee_names", RowKey::assigneeNames},
    {"all_labels", RowKey::allLabels},
    {"sub_tasks_count", RowKey::subTasksCount},
    {"comments_count", RowKey::commentsCount},
    {"attachments_count", RowKey::attachmentsCount},
    {"has_dependencies", RowKey::hasDependencies},
    {"assignee_scope_readonly", RowKey::readOnly},
    {"description", RowKey::description},
    {"phase", RowKey::phase},
    {"due_time", RowKey::dueTime},
    {"timeTracking", RowKey::timeTracking},
    {"createdAt", RowKey::createdAt},
    {"updatedAt", RowKey::updatedAt},
    {"reporter", RowKey::reporter},
    {"story_points", RowKey::storyPoints},
    {"is_blocked", RowKey::isBlocked},
    {"issue_type", RowKey::issueType},
    {"latest_comment", RowKey::latestComment},
    {"latest_comment_author", RowKey::latestCommentAuthor},
    {"latest_comment_at", RowKey::latestCommentAt},
    {"custom_column_values", RowKey::customValues},
};

// The key's entry: keys in the service's order are found at the next place after the previous one.
RowKey rowKeyOf(std::string_view name, std::size_t& next) {
    constexpr std::size_t count = std::size(kRowKeys);
    if (next < count && sameTexts(kRowKeys[next].name, name)) return kRowKeys[next++].key;
    for (std::size_t tried = 0; tried < count; ++tried) {
        const std::size_t i = (next + tried) % count;
        if (sameTexts(kRowKeys[i].name, name)) {
            next = i + 1;
            return kRowKeys[i].key;
        }
    }
    return RowKey::unknown;
}

using Type = JsonValue::Type;

// The repeated text of these bytes, looked up once per reply while a SharedTextScope is open.
OptionalInternedText repeatedTextOf(std::string_view bytes) {
    if (SharedTexts* pool = SharedTexts::current()) return pool->internedText(bytes);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

// The text of these bytes for a value of this row alone (an id, a name): packed beside the other rows'
// while a SharedTextScope is open.
CompactText rowText(std::string_view bytes) {
    if (SharedTexts* pool = SharedTexts::current()) return pool->packed(bytes);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

// The repeated texts of the row read before, by key. Neighbouring rows mostly name the same status,
// priority, colours, phase and people: one comparison with the neighbour's bytes costs less than a lookup in
// the reply's pool, and gives the very same text.
class NeighbourTexts {
public:
    OptionalInternedText optionalText(RowKey key, const JsonFieldCursor& field) {
        if (field.type() != Type::String) return record_json::sharedOptionalText(field.value());
        const std::string_view bytes = field.string();
        Last& last = last_[std::size_t(key)];
        if (last.text && sameTexts(last.bytes, bytes)) return last.text;
        last.bytes = bytes;
        last.text = repeatedTextOf(bytes);
        return last.text;
    }

private:
    struct Last {
        std::string_view bytes;  // a view into the document being read
        OptionalInternedText text;
    };
    std::array<Last, kRowKeyCount> last_;
};

// The values of one key read before, by their content. Rows mostly repeat a few lists of assignees, of
// members and of labels, and a few custom values (often none at all, or a column's defaults): a comparison
// with the value read before from the same content costs less than reading the value again, and the rows
// share the very same list or map. What a value reads as depends on its content alone, so the one read
// before is the one this value would read as. The places point into the document being read: keep this no
// longer than it.
template <class Value>
class RepeatedValues {
public:
    template <class Read>
    Value read(const JsonFieldCursor& field, Read&& read) {
        const std::uint64_t hash = field.valueHash();
        const auto found = known_.find(hash);
        if (found != known_.end() && field.sameValueAs(found->second.place)) {
            // The latest copy is the one the next comparison finds in the processor's caches: in a long
            // reply the first may be megabytes back.
            found->second.place = field.valuePlace();
            return found->second.value;
        }
        Value value = read(field.value());
        if (found == known_.end() && known_.size() < kMaxEntries) {
            known_.emplace(hash, Entry{field.valuePlace(), value});
        }
        return value;
    }

private:
    // Beyond this many distinct values a list's values hardly repeat: the rest are read as they come.
    static constexpr std::size_t kMaxEntries = 256;
    struct Entry {
        std::size_t place;
        Value value;
    };
    std::unordered_map<std::uint64_t, Entry> known_;
};

// The repeated values of the rows read before, by key.
struct Neighbour {
    NeighbourTexts texts;
    RepeatedValues<SharedList<QString>> assigneeIds;
    RepeatedValues<SharedList<TaskMember>> assignees;
    RepeatedValues<SharedList<TaskLabel>> labels;
    RepeatedValues<JsonMap> customValues;
    RecentMembers recentMembers;
    RecentLabels recentLabels;
};

// The readers of single fields take the plain case straight from the document and hand anything else to
// the value's own conversion, which reads it leniently or fails naming the field.
CompactText text(const JsonFieldCursor& field) {
    return field.type() == Type::String ? rowText(field.string()) : CompactText(field.value().toString());
}

OptionalCompactText optionalRowText(const JsonFieldCursor& field) {
    if (field.type() == Type::String) return rowText(field.string());
    if (field.type() == Type::Null) return std::nullopt;
    return field.value().toOptionalString();
}

bool flag(const JsonFieldCursor& field) {
    if (field.type() == Type::Bool) return field.boolean();
    if (field.type() == Type::Null) return false;
    return field.value().toBoolOr(false);
}

int count(const JsonFieldCursor& field) {
    if (field.type() == Type::Int64) return int(std::clamp<qint64>(field.int64(), INT_MIN, INT_MAX));
    if (field.type() == Type::Null) return 0;
    if (field.type() == Type::String) {
        // Counts the service sends as texts of plain decimal digits ("17"), read as the lenient
        // conversion reads them without making a QString first.
        const std::string_view digits = field.string();
        if (!digits.empty() && digits.size() <= 18 &&
            std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            qint64 value = 0;
            for (const char c : digits) value = value * 10 + (c - '0');
            return int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
        }
    }
    return record_json::looseInt(field.value());
}

OptionalDateTime dateTime(const JsonFieldCursor& field) {
    if (field.type() == Type::Null) return std::nullopt;
    if (field.type() == Type::String) {
        if (auto value = parseIsoDateTime(field.string())) return value;
    }
    return field.value().toOptionalDateTime();
}

// The hours of a "timeTracking" map of numbers (or nulls), each key given once; false for anything else,
// which the map's full reading takes (and converts, or fails naming the field).
bool plainHours(const JsonValue& value, TaskItemFields& f) {
    if (value.type() != Type::Object) return false;
    JsonFieldCursor field(value);
    bool estimated = false, logged = false;
    while (field.next()) {
        const bool isEstimated = field.key() == "estimated";
        if (!isEstimated && field.key() != "logged") continue;
        bool& seen = isEstimated ? estimated : logged;
        if (seen) return false;
        seen = true;
        double hours = 0;
        if (field.type() == Type::Int64 || field.type() == Type::UInt64 || field.type() == Type::Double) {
            hours = field.number();
        } else if (field.type() != Type::Null) {
            return false;
        }
        (isEstimated ? f.estimatedHours : f.loggedHours) = hours;
    }
    return true;
}

// Fills f, which holds the fields' defaults, from the row's map.
void readRowInto(TaskItemFields& f, const JsonValue& json, Neighbour& neighbour) {
    record_json::requireMap(json);
    bool hasId = false;
    bool hasName = false;
    std::size_t next = 0;
    JsonFieldCursor field(json);
    while (field.next()) {
        const RowKey key = rowKeyOf(field.key(), next);
        switch (key) {
            case RowKey::unknown: break;
            case RowKey::id: f.id = text(field), hasId = true; break;
            case RowKey::name: f.name = text(field), hasName = true; break;
            case RowKey::taskKey:
                f.taskKey = optionalRowText(field);
                break;
            case RowKey::statusId: f.statusId = neighbour.texts.optionalText(key, field); break;
            case RowKey::statusColor: f.statusColor = neighbour.texts.optionalText(key, field); break;
            case RowKey::priorityId: f.priorityId = neighbour.texts.optionalText(key, field); break;
            case RowKey::priorityColor: f.priorityColor = neighbour.texts.optionalText(key, field); break;
            case RowKey::parentTaskId: f.parentTaskId = neighbour.texts.optionalText(key, field); break;
            case RowKey::parentIsSubtask: f.parentIsSubtask = flag(field); break;
            case RowKey::dueDate: f.endDate = dateTime(field); break;
            case RowKey::startDate: f.startDate = dateTime(field); break;
            case RowKey::completedAt: f.completedAt = dateTime(field); break;
            case RowKey::progress: f.progress = count(field); break;
            case RowKey::assignees:
                f.assigneeIds = neighbour.assigneeIds.read(field, record_json::readSharedTexts);
                break;
            case RowKey::assigneeNames:
                f.assignees = neighbour.assignees.read(
                    field, [&](const JsonValue& value) { return readAssignees(value, neighbour.recentMembers); });
                break;
            case RowKey::allLabels:
                f.labels = neighbour.labels.read(
                    field, [&](const JsonValue& value) { return readLabels(value, neighbour.recentLabels); });
                break;
            case RowKey::subTasksCount: f.subTasksCount = count(field); break;
            case RowKey::commentsCount: f.commentsCount = count(field); break;
            case RowKey::attachmentsCount: f.attachmentsCount = count(field); break;
            case RowKey::hasDependencies: f.hasDependencies = flag(field); break;
            case RowKey::readOnly: f.isReadOnly = flag(field); break;
            case RowKey::description:
                if (field.type() == Type::String)
                    f.description = rowText(field.string());
                else if (field.type() == Type::Null) f.description = QString();
                else f.description = field.value().toStringOr(QString());
                break;
            case RowKey::phase:
                // A phase name, or none for an empty text or a value that is not a text.
                if (field.type() == Type::String && !field.string().empty()) f.phase = repeatedTextOf(field.string());
                else f.phase = std::nullopt;
                break;
            case RowKey::dueTime: f.dueTime = neighbour.texts.optionalText(key, field); break;
            case RowKey::timeTracking:
                f.estimatedHours = f.loggedHours = 0;
                if (field.type() != Type::Null) {
                    const JsonValue value = field.value();
                    if (!plainHours(value, f)) {
                        record_json::requireMap(value);
                        f.estimatedHours = value["estimated"].toDoubleOr(0);
                        f.loggedHours = value["logged"].toDoubleOr(0);
                    }
                }
                break;
            case RowKey::createdAt: f.createdAt = dateTime(field); break;
            case RowKey::updatedAt: f.updatedAt = dateTime(field); break;
            case RowKey::reporter: f.reporter = neighbour.texts.optionalText(key, field); break;
            case RowKey::storyPoints:
                if (field.type() == Type::Null) f.storyPoints = std::nullopt;
                else if (field.type() == Type::Int64 || field.type() == Type::Double) {
                    const double points = field.number();
                    if (std::isfinite(points)) f.storyPoints = points;
                    else f.storyPoints = std::nullopt;
                } else
                    f.storyPoints = record_json::looseDouble(field.value());
                break;
            case RowKey::isBlocked: f.isBlocked = flag(field); break;
            case RowKey::issueType: f.issueType = neighbour.texts.optionalText(key, field); break;
            case RowKey::latestComment:
                f.latestComment = optionalRowText(field);
                break;
            case RowKey::latestCommentAuthor: f.latestCommentAuthor = neighbour.texts.optionalText(key, field); break;
            case RowKey::latestCommentAt: f.latestCommentAt = dateTime(field); break;
            case RowKey::customValues:
                f.customValues = neighbour.customValues.read(field, record_json::readJsonMap);
                break;
        }
    }
    // A missing id or name fails the way a lookup does: "tasks[3].id: missing, expected a string".
    if (!hasId) (void)json["id"].toString();
    if (!hasName) (void)json["name"].toString();
}

TaskItem readRow(const JsonValue& json, Neighbour& neighbour) {
    return TaskItem::built([&](TaskItemFields& f) { readRowInto(f, json, neighbour); });
}

}  // namespace

TaskItem TaskItem::fromJson(const JsonValue& json) {
    Neighbour neighbour;
    return readRow(json, neighbour);
}

JsonObjectWriter TaskItem::toJson() const {
    const TaskItemFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id.toString())
        .set("name", f.name.toString())
        .setOptional("task_key", std::optional<QString>(f.taskKey));
    json.setOptional("originalStatusId", std::optional<QString>(f.statusId))
        .setOptional("statusColor", std::optional<QString>(f.statusColor));
    json.setOptional("originalPriorityId", std::optional<QString>(f.priorityId))
        .setOptional("priorityColor", std::optional<QString>(f.priorityColor));
    json.setOptional("parent_task_id", std::optional<QString>(f.parentTaskId))
        .set("parent_is_subtask", f.parentIsSubtask);
    json.setOptional("dueDate", std::optional<QDateTime>(f.endDate))
        .setOptional("startDate", std::optional<QDateTime>(f.startDate));
    json.setOptional("completed_at", std::optional<QDateTime>(f.completedAt)).set("progress", f.progress);
    json.set("assignees", f.assigneeIds.list())
        .set("assignee_names", f.assignees.list())
        .set("all_labels", f.labels.list());
    json.set("sub_tasks_count", f.subTasksCount).set("comments_count", f.commentsCount);
    json.set("attachments_count", f.attachmentsCount).set("has_dependencies", f.hasDependencies);
    json.set("assignee_scope_readonly", f.isReadOnly).set("description", f.description.toString());
    json.setOptional("phase", std::optional<QString>(f.phase))
        .setOptional("due_time", std::optional<QString>(f.dueTime));
    // The hours go back where the reader finds them.
    JsonObjectWriter tracking;
    tracking.set("estimated", f.estimatedHours).set("logged", f.loggedHours);
    json.setObject("timeTracking", std::move(tracking));
    json.setOptional("createdAt", std::optional<QDateTime>(f.createdAt))
        .setOptional("updatedAt", std::optional<QDateTime>(f.updatedAt));
    json.setOptional("reporter", std::optional<QString>(f.reporter))
        .setOptional("story_points", std::optional<double>(f.storyPoints));
    json.set("is_blocked", f.isBlocked).setOptional("issue_type", std::optional<QString>(f.issueType));
    json.setOptional("latest_comment", std::optional<QString>(f.latestComment))
        .setOptional("latest_comment_author", std::optional<QString>(f.latestCommentAuthor));
    json.setOptional("latest_comment_at", std::optional<QDateTime>(f.latestCommentAt))
        .set("custom_column_values", f.customValues);
    return json;
}

TaskGroup TaskGroup::fromJson(const JsonValue& json) {
    // Rows repeat the same few ids, colours, people and labels: share them (within the whole reply when
    // the caller opened a scope around it).
    const SharedTextScope shared;
    record_json::requireMap(json);
    TaskGroupFields f;
    f.id = json["id"].toString();
    f.title = json["title"].toString();
    f.color = json["color"].toOptionalString();
    f.categoryId = json["category_id"].toOptionalString();
    const JsonArrayRange rows = json["tasks"].itemsOrEmpty();
    Neighbour neighbour;
    auto row = rows.begin();
    f.tasks = TaskItem::builtTogether(qsizetype(rows.size()), [&](TaskItemFields& task) {
        readRowInto(task, *row, neighbour);
        ++row;
    });
    return TaskGroup(std::move(f));
}

JsonObjectWriter TaskGroup::toJson() const {
    const TaskGroupFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id).set("title", f.title).setOptional("color", f.color);
    json.setOptional("category_id", f.categoryId).set("tasks", f.tasks);
    return json;
}

}  // namespace tallowen
