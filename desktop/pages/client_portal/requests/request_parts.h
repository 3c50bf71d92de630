#pragma once
// What the change-request and approval pages share: the body that shows loading rows, an error with its
// retry, a not-found view or the content; the numbers of estimates (shown and typed); the back link; the
// history card; and a row of wrapped buttons.
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QStackedWidget>
#include <QString>
#include <QStringView>
#include <exception>
#include <functional>
#include <optional>

#include "core/theme/tl_icon.h"
#include "core/widgets/tl_button.h"
#include "desktop/pages/client_portal/shared/glyphs.h"
#include "features/portal/data/portal_approvals_api.h"
#include "features/portal/data/portal_change_requests_api.h"

class QLayout;
class QLineEdit;
class QVBoxLayout;

namespace tallowen {

class TlStatePart;

class AppLocalizations;
class DeskPager;
class StateWatcher;
class TlButton;
class TlLabel;
class TlPill;
struct DeskCpMenuEntry;

// Loading rows, the error view, the not-found view or the content (kept, never rebuilt).
class DeskCpBody : public QStackedWidget {
    Q_OBJECT
public:
    DeskCpBody(int skeletonRows, QWidget* content, QWidget* parent = nullptr);
    void showLoading();
    void showContent();
    // A missing item (NotFoundException) shows the not-found view, anything else the error with a retry, which
    // names `asked` (what the failed read asked for, TlErrorState::setAsked).
    void showError(const std::exception_ptr& error, std::function<void()> retry, const QString& notFoundTitle = {},
                   const QString& notFoundMessage = {}, const QString& asked = {});
    // "loading", "error", "notFound" or "content".
    QString form() const { return m_form; }

private:
    QWidget* m_loading;
    QWidget* m_problem;
    TlStatePart* m_state;  // the failure or the not-found view
    QWidget* m_content;
    QString m_form;
};

// An estimate as the lists show it: grouping marks, at most two decimals, none for a whole number.
QString cpNum(const QString& localeTag, double value);

// The column of a request's page (no margins, no spacing) with its first row: the text button back to the
// list, which runs `back`.
QVBoxLayout* cpRequestColumn(QWidget* page, const QString& backText, std::function<void()> back);

// The history of a request, newest first: who (client or internal), what, when.
QWidget* cpHistoryCard(const AppLocalizations& l10n, const QList<PortalHistoryEntry>& entries, const QDateTime& now);

// The client filter's options: the first 100 client organizations as (id, name); none while they load or
// when they failed.
QList<std::pair<QString, QString>> cpClientOptions(StateWatcher* watcher);

// The name of an approval's linked item, with " · v" and the file version when it has one.
QString cpLinkedName(const ApprovalLinkedItem& item);

// A table cell of a title over at most two lines, centred in its row.
QWidget* cpTitleCell(QWidget* reuse, const QString& title);

// A table row's more-actions button with the row's label and entries (`reuse` is the one built for another row).
QWidget* cpRowMenuCell(QWidget* reuse, const QString& rowLabel, const QList<DeskCpMenuEntry>& entries);

// Asks with a destructive confirm button; true when it was pressed.
QCoro::Task<bool> cpConfirmDestructive(QWidget* context, QString confirm, QString title, QString message);
// Asks so, then runs `act`; true once it went through, false when declined.
QCoro::Task<bool> cpConfirmThen(QWidget* context, QString confirm, QString title, QString message,
                                std::function<QCoro::Task<>()> act);

// Whether a change request is over: completed, rejected or cancelled.
bool cpRequestClosed(ChangeRequestStatus status);

// A compact button, with an icon when one is given.
TlButton* cpButton(const QString& label, TlButtonVariant variant, const TlIcon& icon = {});

// The table card of a list page, 24 from the sides and the bottom.
QWidget* cpTableCard(QWidget* table, DeskPager* pager);

// The label above a dialog's field (13, semi-bold).
TlLabel* cpFieldLabel(const QString& text);

// Buttons wrapped over as many lines as the width needs, 8 apart both ways.
QWidget* cpWrapRow(const QList<QWidget*>& widgets);

}  // namespace tallowen
