#pragma once
// A counter per project that ticks 600 ms after the last change announcement of the project's tasks, so that
// open pages refresh their task mentions. It starts again at 0 when the realtime connection changes.
#include <QString>
#include <utility>

#include "core/state/state.h"

namespace tallowen {

class DocsTaskPing final : public Notifier<int> {
public:
    explicit DocsTaskPing(QString projectId) : projectId_(std::move(projectId)) {}
    int build() override;

private:
    QString projectId_;
};

// By project id; not disposed automatically.
extern const NotifierProviderFamily<DocsTaskPing, QString> docsTaskPingProvider;
TALLOWEN_EXTERN_NOTIFIER_FAMILY(docsTaskPingProvider);

}  // namespace tallowen
