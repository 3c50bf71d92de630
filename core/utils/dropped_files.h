#pragma once
// One drop of files from the desktop, held until whoever took it is done with it.
//
//   Dropped drop = Dropped::take(event->mimeData()->urls());
//   if (drop.files().isEmpty()) drop.release();      // nothing to hand on
//   else openUpload(drop);                            // the upload dialog releases it when it closes
//
// Folders and addresses that are not local files are left out. Copies share the one drop, and `release`
// ends it once, whichever copy calls it. The desktops this build runs on grant access to a dropped file by
// its path alone, so ending a drop keeps no file open and stops no access.
#include <QList>
#include <QUrl>
#include <memory>

#include "core/utils/picked_file.h"

namespace tallowen {

class Dropped {
public:
    Dropped();
    // The local files of a drop in drop order, folders left out.
    static Dropped take(const QList<QUrl>& urls);

    const QList<PickedFile>& files() const;
    // Ends the drop; later calls, from any copy, do nothing.
    void release();
    bool isReleased() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

}  // namespace tallowen
