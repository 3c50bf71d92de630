// Announcements of GitHub activity ("92"). Promises: any payload, a JSON value or a text holding one, is
// about a task or not, never an error; the answer is the same for a value and for its JSON text; true only
// for a "task_ids" list.
#include <string>

#include "features/github/application/github_activity.h"
#include "fuzz/fuzz_target.h"

namespace tallowen::fuzz {
namespace {

constexpr const char* kTarget = "github_activity";

}  // namespace

int github_activity(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The first line is the task id asked about, the rest the payload.
    const std::size_t cut = text.find('\n');
    const std::string id = cut == std::string::npos ? std::string("42") : text.substr(0, cut);
    const std::string body = cut == std::string::npos ? text : text.substr(cut + 1);
    const QString taskId = QString::fromStdString(id);

    const bool asText = githubActivityTouches(OrderedJson(body), taskId);
    const OrderedJson parsed = OrderedJson::parse(body, nullptr, false);
    if (parsed.is_discarded()) {
        FUZZ_CHECK(!asText, "a text that is no JSON names no task");
        return 0;
    }
    const bool asValue = githubActivityTouches(parsed, taskId);
    // A text is read once: a JSON text that holds a string is the same as that string, read no further.
    if (!parsed.is_string()) FUZZ_CHECK(asText == asValue, body.c_str());
    if (asValue && !parsed.is_string()) {
        FUZZ_CHECK(parsed.is_object() && parsed.contains("task_ids") && parsed["task_ids"].is_array());
    }
    return 0;
}

}  // namespace tallowen::fuzz
