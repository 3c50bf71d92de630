#pragma once
// Whether an announcement of GitHub activity concerns a task. Kept apart from the provider's header: the
// payload is a JSON value.
#include <QString>

#include "core/json/json_writer.h"

namespace tallowen {

// True when the payload (a JSON value, or a text holding one) is an object whose "task_ids" list holds the
// task id, comparing the text form of each element (so the number 42 names the task "42"). Anything else,
// also a text that does not parse, is false; a payload that fails to read writes one debug line.
bool githubActivityTouches(const OrderedJson& payload, const QString& taskId);

}  // namespace tallowen
