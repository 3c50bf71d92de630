#pragma once
// A generated task list reply (GET /api/v1/tasks/list/v3/{projectId}), the same bytes in every run.
#include <QByteArray>
#include <string>

#include "bench/support/reply_pieces.h"
#include "core/json/json_reader.h"

namespace tallowen::bench {

// A list reply grouped by status, every field of a row present, in the service's mixed key style. Like a
// real project's, its rows share 4 priorities, 8 members and a few colours and labels; ids, names, keys,
// descriptions and dates differ from row to row.
inline QByteArray taskListReply(int tasks, int groups) {
    Lcg rng;
    std::string members[8], priorities[4];
    for (auto& m : members) m = uuid(rng);
    for (auto& p : priorities) p = uuid(rng);
    std::string out = R"({"done":true,"body":{"groups":[)";
    for (int g = 0; g < groups; ++g) {
        const std::string status = "st-" + std::to_string(g);
        out += (g ? "," : "") + std::string(R"({"id":")") + status + R"(","title":"Status )" +
               std::to_string(g) + R"(","color":"#a3b4c5","category_id":"cat-1","tasks":[)";
        for (int i = 0; i < tasks / groups; ++i) {
            const int a = rng.below(8), b = rng.below(8);
            out +=
                (i ? "," : "") + std::string(R"({"id":")") + uuid(rng) + R"(","name":")" + words(rng, 3) +
                R"(","task_key":"TLW-)" + std::to_string(g * tasks + i) + R"(","originalStatusId":")" +
                status + R"(","statusColor":"#a3b4c5","originalPriorityId":")" + priorities[rng.below(4)] +
                R"(","priorityColor":"#ff8800","parent_task_id":null,"parent_is_subtask":false,"dueDate":)" +
                instant(rng) + R"(,"startDate":)" + instant(rng) + R"(,"completed_at":null,"progress":)" +
                std::to_string(rng.below(101)) + R"(,"assignees":[")" + members[a] + R"(",")" + members[b] +
                R"("],"assignee_names":[{"team_member_id":")" + members[a] +
                R"(","name":"Ada Lovelace","avatar_url":"https://cdn.example.com/a/)" + std::to_string(a) +
                R"(.png","user_id":"u-)" + std::to_string(a) + R"(","email":"ada@example.com"}])" +
                R"(,"all_labels":[{"id":"l-)" + std::to_string(a) +
                R"(","name":"Bug","color_code":"#e11d48"}])" + R"(,"sub_tasks_count":)" +
                std::to_string(rng.below(5)) + R"(,"comments_count":")" + std::to_string(rng.below(30)) +
                R"(","attachments_count":0,"has_dependencies":false)" +
                R"(,"assignee_scope_readonly":false,"description":"<p>)" + words(rng, 3) +
                R"(</p>","phase":"Build","due_time":"17:00","timeTracking":{"estimated":)" +
                std::to_string(rng.below(40)) + R"(.5,"logged":)" + std::to_string(rng.below(40)) +
                R"(},"createdAt":)" + instant(rng) + R"(,"updatedAt":)" + instant(rng) +
                R"(,"reporter":"Grace Hopper","story_points":3,"is_blocked":false,"issue_type":null)" +
                R"(,"latest_comment":")" + words(rng, 3) + R"(","latest_comment_author":"Ada Lovelace")" +
                R"(,"latest_comment_at":)" + instant(rng) +
                R"(,"custom_column_values":{"cost":12.5,"owner":"ops"}})";
        }
        out += "]}";
    }
    out += "]}}";
    // As the network layer hands replies over: with room for the parser to read ahead, so none is copied.
    QByteArray bytes;
    bytes.reserve(qsizetype(out.size()) + JsonDocument::kReadAhead);
    bytes.append(out.data(), qsizetype(out.size()));
    return bytes;
}

}  // namespace tallowen::bench
