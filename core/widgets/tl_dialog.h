#pragma once
// The kit's dialog body and the two ready-made dialogs on it.
//
//   // a page asks, and acts only while it lives (runFor, core/utils/async.h)
//   runFor(this, showTlConfirm(this, l10n.delete_(), l10n.deleteTaskTitle(),
//                              {.message = l10n.deleteTaskBody(), .destructive = true}),
//          [this](bool confirmed) { if (confirmed) deleteTask(); });
//
//   // inside a coroutine the page runs through runFor
//   const std::optional<QString> name = co_await showTlTextDialog(this, l10n.save(), l10n.rename(),
//                                                                 {.initial = task->name});
//
// A TlDialog placed in an overlay closes it through its route (TlOverlayRoute::of(button)->close(v)).
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

#include "core/theme/tl_icon.h"
#include "core/theme/tl_tones.h"

class QVBoxLayout;

namespace tallowen {

class TlLabel;

// A dialog body: an optional tone tile with an icon, the title, an optional message, optional
// content, and the actions in one row of equal shares. Without content everything is centred; with
// content texts start at the left and the content spans the width. 280 to 420 wide (or the width a
// form asks for), on the dialog theme's surface.
class TlDialog : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString message;
        TlIcon icon;
        TlTone tone = TlTone::gray;
        QWidget* content = nullptr;  // owned
        QList<QWidget*> actions;     // owned
        int width = 420;             // the width taken where there is room
    };

    TlDialog(const QString& title, const Options& options, QWidget* parent = nullptr);

    TlLabel* titleLabel() const { return m_title; }
    QWidget* content() const { return m_content; }
    const QList<QWidget*>& actions() const { return m_actions; }
    bool isCentred() const { return m_content == nullptr; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class IconTile;
    TlLabel* m_title;
    QWidget* m_content;
    int m_width;
    QList<QWidget*> m_actions;
};

struct TlConfirmOptions {
    QString message;
    TlIcon icon;
    TlTone tone = TlTone::gray;
    // Red tone and a danger button, whatever `tone` says.
    bool destructive = false;
    // Empty: the catalogue's "Cancel".
    QString cancelLabel;
};

// Asks a question; true only when the confirm button was pressed (Escape, the scrim and the cancel
// button give false).
QCoro::Task<bool> showTlConfirm(QWidget* context, const QString& confirmLabel, const QString& title,
                                TlConfirmOptions options = {});
// The dialog showTlConfirm opens, for callers that connect to its route instead of awaiting.
TlDialog* tlConfirmDialog(const QString& confirmLabel, const QString& title, const TlConfirmOptions& options,
                          const QString& defaultCancel);

struct TlTextDialogOptions {
    QString hint;
    QString initial;
};

// Asks for one line of text; the text trimmed at both ends, or none when cancelled, dismissed or
// blank. Return in the field confirms.
QCoro::Task<std::optional<QString>> showTlTextDialog(QWidget* context, const QString& confirmLabel,
                                                     const QString& title, TlTextDialogOptions options = {});

}  // namespace tallowen
