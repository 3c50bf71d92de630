#pragma once
// Small pieces the client portal's pages and dialogs share.
#include <QStackedWidget>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_tones.h"
#include "core/theme/tl_text_theme.h"

class QDateTime;
class QLocale;
class QScrollArea;
class QWidget;

namespace tallowen {

class AppLocalizations;
class Container;
class DeskKpiCard;
class TlLabel;

// A label in a fixed style (line height 1.4), wrapping when asked.
TlLabel* deskCpLabel(const QString& text, const TlTextStyle& style, TlColorRole color, bool wrap = false);

// A table cell holding one pill at its start; `reuse` is the cell built before for another row.
QWidget* deskCpPillCell(QWidget* reuse, const QString& label, TlTone tone);
// A table cell of an avatar (`size` across) and a name on one line in `weight`.
QWidget* deskCpAvatarNameCell(QWidget* reuse, const QString& name, int size, int spacing, int weight);
// Puts the error view of `error` into `holder` (in place of what it held); its retry runs `retry`.
void deskCpShowError(QWidget* holder, const std::exception_ptr& error, std::function<void()> retry,
                     const QString& asked = {});
// Whether a load failed because the item does not exist.
bool cpIsNotFound(const std::exception_ptr& error);
// What an item's page shows when the service does not know the item: a title, a message and the way back.
struct DeskCpMissing {
    QString title;
    QString message;
    QString actionLabel;
    std::function<void()> onAction;
};
// Puts into `holder` (in place of what it held) the not-found view of `missing` when `error` is the service's
// "not found", else the error view whose retry runs `retry`. True for not found.
bool deskCpShowFailure(QWidget* holder, const std::exception_ptr& error, DeskCpMissing missing,
                       std::function<void()> retry);

// The body of a portal item's page: the loading rows, the not-found or the error view, or the content the
// page makes (kept until it drops it); `form()` names the one shown: "loading", "missing", "error" or
// "content".
class DeskCpItemStack : public QStackedWidget {
    Q_OBJECT
public:
    explicit DeskCpItemStack(QWidget* parent = nullptr);
    QWidget* content() const { return m_content; }
    // Takes in the page's content (not shown yet); the page fills it.
    void setContent(QWidget* content);
    // The content goes (deleted later), so that the page makes it again.
    void dropContent();
    void showLoading();
    void showContent();
    // The not-found view of `missing`, or the error view whose retry runs `retry` (deskCpShowFailure).
    void showFailure(const std::exception_ptr& error, DeskCpMissing missing, std::function<void()> retry);
    QString form() const { return m_form; }

private:
    QWidget* m_failure;
    QWidget* m_content = nullptr;
    QString m_form = QStringLiteral("loading");
};

// A figure card whose value takes `role` of the window's theme (also after a change of theme).
DeskKpiCard* deskCpKpiCard(const QString& caption, const QString& value, TlColorRole role);

// A frameless scroll area over `content` that lets the surface under it show (a dialog's, a page's);
// it scrolls up and down only.
QScrollArea* deskCpScrollArea(QWidget* content);

// When a message or an event happened ("Today 1:17 AM"), on the computer's clock as every screen reads times.
QString deskCpMomentText(const AppLocalizations& l10n, const QDateTime& at, const QDateTime& now, const QLocale& locale);

// The clients page's location.
inline const QString kCpClientsPath = QStringLiteral("/client-portal/clients");
// One client's workspace ("/client-portal/clients/<id>", with "?tab=<tab>" when a tab is named); none for an
// id that cannot stand in a location.
std::optional<QString> deskCpWorkspaceLocation(const QString& id, const QString& tab = QString());
// Goes to `location` when there is one.
void deskCpGo(Container& container, const std::optional<QString>& location);

}  // namespace tallowen
