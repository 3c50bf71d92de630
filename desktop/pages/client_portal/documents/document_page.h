#pragma once
// The pieces the quote page and the invoice page are built from: the stored lines, the notes, the labelled
// fields, the client and the linked change request, and the frame that loads the document (skeleton, error
// with retry, the earlier document kept while it reloads).
#include <QCoroTask>
#include <QList>
#include <QLocale>
#include <QStackedWidget>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

#include "core/state/async_value.h"
#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_keyed.h"
#include "features/portal/data/portal_quotes_api.h"

class QScrollArea;
class QVBoxLayout;

namespace tallowen {

class AppLocalizations;
class Container;
class TlStatePart;

// The totals as the service stored them: nothing is recomputed.
DocumentTotals storedTotals(const DocumentParts& parts, double total);
// The client's company, e-mail, phone and address that are not empty, in this order.
QStringList clientDetails(const DocumentClient& client);
// The signed-in user's team name, or empty.
QString issuerName(Container& container);
// The lines as the paper takes them (the stored amounts dropped).
QList<DocumentLine> paperLines(const QList<DocumentLineItem>& items);

// The card of the stored lines: description, quantity × rate, the stored amount.
QWidget* deskCpItemsCard(const QList<DocumentLineItem>& items, const QString& currency, const QLocale& locale);
// The notes card, or null when the notes hold no text.
QWidget* deskCpNotesCard(const QString& html);
// A document page's column: the widgets 16 apart from the top, the room left under them.
QWidget* deskCpDocColumn(const QList<QWidget*>& widgets);
// The left column of a document page: its lines, then its notes when they hold text.
QWidget* deskCpLinesColumn(const DocumentParts& parts, const QString& currency, const QLocale& locale);
// A titled card of labelled values, each a 12-point caption over its value, 10 apart.
QWidget* deskCpFieldsCard(const QString& title, const QList<std::pair<QString, QWidget*>>& fields);
// A value of a fields card: the text, "—" when empty.
QWidget* deskCpFieldText(const QString& text, TlColorRole color = nullptr);
QWidget* deskCpClientCard(const DocumentClient& client);

// A value of a kept fields card: its key, its caption, how to make its value and how to hand it what it
// shows now.
struct DeskCpField {
    QString key;
    QString label;
    std::function<QWidget*()> make;
    std::function<void(QWidget*)> update = {};
};
// A text value (deskCpFieldText) that takes a new text in place.
DeskCpField deskCpTextField(const QString& key, const QString& label, const QString& text, TlColorRole color = nullptr);
// A fields card as a part of a document's column: kept under `key`, its values kept by theirs, so a status
// pill just used keeps its place and its focus while the document reloads.
TlKeyedPart deskCpFieldsPart(const QString& key, const QString& title, QList<DeskCpField> fields);
// The client's card and the left column (lines and notes) as parts.
TlKeyedPart deskCpClientPart(const DocumentClient& client);
TlKeyedPart deskCpLinesPart(const DocumentParts& parts, const QString& currency, const QLocale& locale);
// The card of the change request a document came from, kept while its number and title stay; its button
// runs `open`.
TlKeyedPart deskCpLinkedRequestPart(const DocumentChangeRequest& request, std::function<void()> open);

// A compact button of a document page's header (with its icon when one is given) that runs `onClick`.
TlButton* deskCpDocButton(const QString& label, TlButtonVariant variant, std::function<void()> onClick,
                          const TlIcon& icon = {});
// The buttons both document pages' headers start with, in this order: back to the list, preview, download
// and duplicate.
struct DeskCpDocActions {
    QString backLabel;
    std::function<void()> back, preview, download, duplicate;
};
QList<QWidget*> deskCpDocButtons(const AppLocalizations& l10n, const DeskCpDocActions& actions);

// The document actions every quote and invoice screen runs: the call, then (whether or not the screen still
// lives) `refresh` of the values it changed, then the success notice when there is one and `then`; a failure
// is an error notice and nothing else.
void deskCpRun(QWidget* screen, QCoro::Task<> work, std::function<void()> refresh, const QString& success,
               std::function<void()> then = {});
// A duplicate: "Duplicated as <number>" once it is made.
void deskCpDuplicate(QWidget* screen, QCoro::Task<QString> work, std::function<void()> refresh);
// Asks "Delete <number>? ..." in the destructive style; only when confirmed runs `work` as deskCpRun does.
void deskCpConfirmDelete(QWidget* screen, const QString& title, const QString& number, std::function<QCoro::Task<>()> work,
                         std::function<void()> refresh, const QString& success, std::function<void()> then = {});

// A document page's frame: the skeleton, then the body a builder makes for the loaded value (again only
// when the value changed), or the error view whose retry reloads; an earlier body stays while it reloads
// or when a reload fails.
class DeskCpDocFrame : public QWidget {
    Q_OBJECT
public:
    explicit DeskCpDocFrame(QWidget* parent = nullptr);
    void showLoading();
    void showError(const std::exception_ptr& error, std::function<void()> retry);
    // Shows the body: the header above the two scrolling columns, each made of parts kept by key, so a
    // reload hands every kept part its new value and the view keeps its scroll position.
    void showBody(const TlKeyedPart& header, const QList<TlKeyedPart>& left, const QList<TlKeyedPart>& right,
                  int rightWidth);
    bool hasBody() const { return m_hasBody; }

    // A loaded document is built (by `build`) only when it differs from `shown`, which then keeps it; without
    // one, the loading view or the error view whose retry runs `retry`.
    template <class T>
    void showValue(const AsyncValue<T>& value, std::optional<T>& shown, const std::function<void(const T&)>& build,
                   std::function<void()> retry) {
        if (const T* loaded = value.valueOrNull()) {
            if (!shown || !(*shown == *loaded)) {
                shown = *loaded;
                build(*loaded);
            }
            return;
        }
        if (value.hasError()) showError(value.error(), std::move(retry));
        else showLoading();
    }

private:
    QStackedWidget* m_stack;
    TlStatePart* m_state;
    QWidget* m_bodyHolder;
    QWidget* m_right;
    TlKeyedChildren* m_header;
    TlKeyedChildren* m_left;
    TlKeyedChildren* m_rightParts;
    bool m_hasBody = false;
};

}  // namespace tallowen
