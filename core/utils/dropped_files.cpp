/*
 * Filters the URLs of a drop into a list kept in shared state, so a release through one copy shows
 * in the others; it only sets a flag, and the list stays readable.
 */
#include "core/utils/dropped_files.h"

#include <QFileInfo>

namespace tallowen {

struct Dropped::State {
    QList<PickedFile> files;
    bool released = false;
};

Dropped::Dropped() : m_state(std::make_shared<State>()) {}

Dropped Dropped::take(const QList<QUrl>& urls) {
    Dropped drop;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) continue;
        const QString path = url.toLocalFile();
        if (QFileInfo(path).isDir()) continue;
        drop.m_state->files.append(PickedFile{.path = path});
    }
    return drop;
}

const QList<PickedFile>& Dropped::files() const { return m_state->files; }

void Dropped::release() { m_state->released = true; }

bool Dropped::isReleased() const { return m_state->released; }

}  // namespace tallowen
