/*
 * Turns a widget into a drop target for one task's files through an event filter, so the widget's
 * own class needs no drag code. The filter keeps one dragging flag that shows and hides the
 * highlight, and a drop hands its file paths to a coroutine that awaits the uploader and reports
 * the outcome through the messenger. `attach` is the way in and may be repeated on the same
 * target: a later call updates the filter already there.
 */
#include "core/widgets/tl_file_drop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QUrl>
#include <QWidget>
#include <cmath>

#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

const TlTextStyle kPillText = tlTextRoles().captionStrong;
const TlTextStyle kLargePillText = tlTextRoles().bodyStrong;

// Takes its arguments by value, so the coroutine's frame owns them when the drop object is gone.
// That includes the uploader, whose captures must outlive the wait on its task.
QCoro::Task<> upload(TaskFileDrop::Uploader uploader, TlTaskRef task, QStringList files, TlMessenger messenger,
                     std::shared_ptr<const AppLocalizations> l10n) {
    try {
        co_await uploader(task, files);
        messenger.show(l10n->filesUploaded(files.size()));
    } catch (...) {
        // The error's own text: "This file is too large to upload." for a file above the limit.
        messenger.error(std::current_exception());
    }
}

}  // namespace

TlDropOverlay::TlDropOverlay(QWidget* parent, bool large) : QWidget(parent), m_large(large) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    tlSetAccessibleRole(this, QAccessible::AlertMessage);
    hide();
}

void TlDropOverlay::paintEvent(QPaintEvent*) {
    const TlTextStyle& style = m_large ? kLargePillText : kPillText;
    const qreal radius = m_large ? 10 : 8;
    const qreal padding = m_large ? 14 : 12;
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 2 px pen is centred on the path, so an inset of 1 keeps the frame's outer half inside
    // the widget.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.fillPath(tlRoundedPath(box, radius), tlWithAlpha(c.primary, 0.08));
    p.setPen(QPen(c.primary, 2));
    p.drawPath(tlRoundedPath(box, radius));
    const QString text = accessibleName();
    const qreal w = std::ceil(tlTextWidth(style, text)) + 2 * padding;
    const qreal h = std::ceil(style.lineHeight()) + padding;
    // The pill stays 4 px clear of both sides in a narrow view. With a text width of 151 and
    // padding 12 it wants 175; in a view 100 wide it gets 92 and starts at 4.
    const QRectF pill(qMax(4.0, (width() - w) / 2), (height() - h) / 2, qMin(w, width() - 8.0), h);
    p.fillPath(tlRoundedPath(pill, h / 2), c.primary);
    tlDrawTextLine(p, pill.adjusted(padding, 0, -padding, 0), style, text, Qt::AlignHCenter, c.onAccent);
}

TaskFileDrop::TaskFileDrop(QWidget* target) : QObject(target), m_target(target), m_overlay(new TlDropOverlay(target)) {
    setObjectName(QStringLiteral("tl-file-drop"));
    target->installEventFilter(this);
}

TaskFileDrop* TaskFileDrop::find(const QWidget* target) {
    // Looks at direct children only, so a row inside a larger target is not mistaken for the drop
    // of that target, or the other way round.
    return target ? target->findChild<TaskFileDrop*>(QStringLiteral("tl-file-drop"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

TaskFileDrop* TaskFileDrop::attach(QWidget* target, const TlTaskRef& task, bool enabled, Uploader upload) {
    TaskFileDrop* drop = find(target);
    if (!drop) drop = new TaskFileDrop(target);
    drop->m_task = task;
    // Read before the move below empties `upload`; a missing uploader disables the drop as well.
    drop->m_enabled = enabled && upload;
    drop->m_upload = std::move(upload);
    target->setAcceptDrops(drop->m_enabled);
    if (!drop->m_enabled) drop->setDragging(false);
    return drop;
}

QStringList TaskFileDrop::droppedFiles(const QList<QUrl>& urls) {
    QStringList files;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) continue;
        const QString path = url.toLocalFile();
        if (QFileInfo(path).isDir()) continue;
        files.append(path);
    }
    return files;
}

void TaskFileDrop::setDragging(bool dragging) {
    // Acts on a change only, so a repeated call neither moves the overlay nor announces it again.
    if (dragging == m_dragging || !m_target) return;
    m_dragging = dragging;
    if (dragging) {
        // The overlay paints its accessible name, so the words must be set before it shows.
        m_overlay->setAccessibleName(tlCatalogue(m_target).deskDropToAttach());
        m_overlay->setGeometry(m_target->rect());
        m_overlay->raise();
        m_overlay->show();
        QAccessibleEvent live(m_overlay, QAccessible::Alert);
        tlNotifyAccessible(&live);
    } else {
        m_overlay->hide();
    }
}

bool TaskFileDrop::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_target) return false;
    switch (event->type()) {
        case QEvent::DragEnter: {
            auto* e = static_cast<QDragEnterEvent*>(event);
            if (!m_enabled || !e->mimeData()->hasUrls()) return false;
            e->acceptProposedAction();
            setDragging(true);
            return true;
        }
        case QEvent::DragMove:
            if (!m_enabled) return false;
            static_cast<QDragMoveEvent*>(event)->acceptProposedAction();
            return true;
        case QEvent::DragLeave:
            setDragging(false);
            return m_enabled;
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            if (!m_enabled) return false;
            // A drop ends the drag without a DragLeave, so the highlight has to go here.
            setDragging(false);
            e->acceptProposedAction();
            attachFiles(droppedFiles(e->mimeData()->urls()));
            return true;
        }
        case QEvent::Resize:
            // No layout manages the overlay; it follows the target by hand, and the target still
            // gets its own resize.
            m_overlay->setGeometry(m_target->rect());
            return false;
        default:
            return false;
    }
}

void TaskFileDrop::attachFiles(const QStringList& files) {
    // A drop of folders alone ends here, with no upload and no notice.
    if (files.isEmpty() || !m_upload || !m_target) return;
    // Taken before the upload starts: the notice still comes if the view closes meanwhile.
    const TlMessenger messenger = TlMessenger::of(m_target);
    launch("ui", upload(m_upload, m_task, files, messenger, tlCatalogueHandle(m_target)));
}

}  // namespace tallowen
