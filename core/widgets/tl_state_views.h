#pragma once
// The faces of loaded data: a shimmering placeholder while loading, an error view with a retry
// button, the data, and the empty view.
//
//   auto* view = new AsyncValueView<QList<Project>>([](const QList<Project>& rows, QWidget* shown) {
//       auto* list = shown ? static_cast<ProjectList*>(shown) : new ProjectList;  // reuse, keep scroll
//       list->setRows(rows);
//       return list;
//   });
//   connect(view, &AsyncValueViewBase::retryRequested, this, [this] { container.refresh(projects); });
//   watcher = new StateWatcher(container, this, [this, view] { view->setValue(watcher->watch(projects)); });
//
// The root view mounts one TlEmptyArt (`new TlEmptyArt(root, deskEmptyArt)`), which gives empty views
// their pictures.
#include <QPointer>
#include <QStackedLayout>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>

#include "core/network/app_exception_text.h"
#include "core/state/async_value.h"
#include "core/theme/tl_icon.h"
#include "core/widgets/tl_answer.h"

class QVariantAnimation;

namespace tallowen {

class TlButton;
class TlLabel;
class TlStateSwitcher;

// Switches between the loading, error and data forms of one loaded value with a cross-fade; a new
// value of the same form replaces it in place. A value reloading over data or an error keeps showing
// that data or error. The typed part is AsyncValueView<T>.
class AsyncValueViewBase : public QWidget {
    Q_OBJECT
public:
    // Shows a retry button in the error form; the signal `retryRequested` reports a press.
    void setRetryEnabled(bool enabled);
    // Builds the loading form; none gives a TlSkeletonList of five rows.
    void setLoadingView(std::function<QWidget*()> make);

    // "loading", "error" or "data".
    QString form() const;
    QWidget* shown() const;
    TlStateSwitcher* switcher() const { return m_switcher; }

    QSize sizeHint() const override;

signals:
    void retryRequested();

protected:
    explicit AsyncValueViewBase(QWidget* parent);
    // `overError`: the loading form also in place of an error (a new query's read, not a reload).
    void showLoading(bool overError = false);
    // `asked` names what was asked for (TlErrorState::setAsked).
    void showError(const std::exception_ptr& error, const QString& asked = {});
    void markKept(bool kept);
    // The widget the data form shows now (null in the other forms).
    QWidget* dataWidget() const;
    void showData(QWidget* widget);

private:
    TlStateSwitcher* m_switcher;
    std::function<QWidget*()> m_makeLoading;
    std::exception_ptr m_error;
    QString m_asked;
    bool m_retry = false;
};

template <class T>
class AsyncValueView : public AsyncValueViewBase {
public:
    // Makes or updates the data form: it receives the data and the widget it returned last time (null
    // the first time, or after another form was shown) and returns the widget to show; returning the
    // same widget after updating it keeps its state (scroll position, focus).
    using Builder = std::function<QWidget*(const T& data, QWidget* shown)>;

    explicit AsyncValueView(Builder data, QWidget* parent = nullptr)
        : AsyncValueViewBase(parent), m_data(std::move(data)) {}

    void setValue(const AsyncValue<T>& value) {
        if (value.hasError()) {
            showError(value.error());
        } else if (value.hasValue()) {
            showData(m_data(value.value(), dataWidget()));
        } else {
            showLoading();
        }
    }

    // Shows what `answer` (tl_answer.h) shows: the answer to the query in use (marked while it is a kept one),
    // the failure of that query naming what it asked for, else the loading form (also over the failure of an
    // earlier query, which is not the one asked now).
    template <class Query>
    void setAnswer(const TlAnswer<Query, T>& answer, const QString& asked = {}) {
        if (const T* shown = answer.shown()) {
            showData(m_data(*shown, dataWidget()));
            markKept(answer.isKept());
        } else if (answer.hasFailed()) {
            showError(answer.error(), asked);
        } else {
            showLoading(true);
        }
    }

private:
    Builder m_data;
};

// The empty view: a picture (an asset, the window's TlEmptyArt for the icon, or the tilted blob
// with the icon), the title, an optional message and an optional action button.
class TlEmptyState : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString message;
        TlIcon icon;
        QString asset;        // a picture path ("assets/Images/...")
        QString actionLabel;  // a button that emits `action`
        bool compact = false;
        bool iconTile = false;  // the icon on its tile, not the window's picture for it (a place, not a list)
    };
    TlEmptyState(const QString& title, const Options& options, QWidget* parent = nullptr);

    // New texts in place (a change of language); an empty message hides it.
    void setTitle(const QString& title);
    void setMessage(const QString& message);
    QString title() const;
    QString message() const;

    // What the picture is: an asset or art path, "blob", or empty for none; and its side.
    QString picturePath() const { return m_picture; }
    int pictureSize() const { return m_pictureSize; }
    TlButton* actionButton() const { return m_action; }

signals:
    void action();

protected:
    bool event(QEvent* event) override;

private:
    void resolvePicture();

    Options m_options;
    QWidget* m_pictureWidget;
    QWidget* m_blob = nullptr;
    TlLabel* m_title;
    TlLabel* m_message;
    QWidget* m_messageGap;
    QWidget* m_gap;
    QString m_picture;
    int m_pictureSize = 0;
    TlButton* m_action = nullptr;
};

// Where a dead end leads in a window tree: for the person signed in, their first area ("Go to Home", "Go to
// Projects" for a guest), or the sign-in page. Error views (TlErrorState) and the pages that stand for a
// place that is not there or not open to the person offer it as their button. Owned by the root it is
// made for; `wayFor` is asked each time a view shows it (the person may have changed).
class TlWayOn : public QObject {
    Q_OBJECT
public:
    struct Way {
        QString label;
        std::function<void()> go;
    };
    using WayFor = std::function<std::optional<Way>(const QWidget* context)>;
    TlWayOn(QWidget* root, WayFor wayFor);
    ~TlWayOn() override;

    static TlWayOn* maybeOf(const QWidget* widget);
    std::optional<Way> wayFor(const QWidget* context) const;

private:
    QPointer<QWidget> m_root;
    WayFor m_wayFor;
};

// The error view, one of the family of state views (it has the empty view's layout: a picture, the title,
// the message and one button): the picture, title and message of the error's kind (not found, no access, an
// invalid invitation, a refusal, or a failure), and one way on. "Try again" when the caller offers retrying
// and the error is a failure that trying again can mend (emits `retry`); otherwise the window's way on
// (TlWayOn: the person's first area), so no error leaves a dead end.
class TlErrorState : public QWidget {
    Q_OBJECT
public:
    TlErrorState(const std::exception_ptr& error, bool canRetry, QWidget* parent = nullptr);
    QString title() const;
    QString message() const;
    // A line naming what was asked for that failed (a report's search, period and page), shown under the
    // message; empty hides it.
    void setAsked(const QString& asked);
    QString asked() const;
    TlButton* retryButton() const { return m_retry; }
    // The way-on button (null while the view offers a retry; hidden while there is no way on).
    TlButton* wayOnButton() const { return m_wayOn; }
    // A way on of its own, in place of the window's (a page that knows where the person goes); none gives
    // the window's back.
    void setWayOn(const std::optional<TlWayOn::Way>& way);
    ErrorFace face() const { return m_face; }

signals:
    void retry();

protected:
    bool event(QEvent* event) override;

private:
    void retranslate();
    void resolveWayOn();

    std::exception_ptr m_error;
    ErrorFace m_face;
    TlLabel* m_title;
    TlLabel* m_message;
    TlLabel* m_asked;
    QString m_askedText;
    TlButton* m_retry = nullptr;
    TlButton* m_wayOn = nullptr;
    std::optional<TlWayOn::Way> m_ownWay;
};

// Placeholder rows that shimmer while data loads (still with reduced motion); announced as
// "Loading...".
class TlSkeletonList : public QWidget {
    Q_OBJECT
public:
    explicit TlSkeletonList(int count = 5, QWidget* parent = nullptr);
    int count() const { return m_count; }
    // The width of the first bar of row `index` (180, 140, 180, ...).
    static int barWidth(int index) { return index % 2 == 0 ? 180 : 140; }
    bool isShimmering() const;
    qreal phase() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void sync();
    int m_count;
    QVariantAnimation* m_loop;
};

// The error line at the top of a form: brought into view when it appears or its message changes,
// and repeated as an error notice when it still cannot be seen.
class FormErrorBanner : public QWidget {
    Q_OBJECT
public:
    explicit FormErrorBanner(const QString& message, QWidget* parent = nullptr);
    void setMessage(const QString& message);
    QString message() const { return m_message; }
    // Reveals done (for tests).
    int revealCount() const { return m_reveals; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void scheduleReveal();
    void reveal();
    void checkInSight();

    QString m_message;
    TlLabel* m_label;
    bool m_pending = false;
    int m_reveals = 0;
};

// Which picture belongs to which icon for the empty views of a window tree: `pictureFor` gives a path
// for an icon (null: no icon), or an empty text for none. Owned by the root it is made for.
class TlEmptyArt : public QObject {
    Q_OBJECT
public:
    using PictureFor = std::function<QString(const QWidget* context, const TlIcon& icon)>;
    TlEmptyArt(QWidget* root, PictureFor pictureFor, int size = 112, int compactSize = 96);
    ~TlEmptyArt() override;

    static TlEmptyArt* maybeOf(const QWidget* widget);
    QString pictureFor(const QWidget* context, const TlIcon& icon) const;
    int size() const { return m_size; }
    int compactSize() const { return m_compactSize; }

private:
    QPointer<QWidget> m_root;
    PictureFor m_pictureFor;
    int m_size;
    int m_compactSize;
};

// The desktop's pictures of empty views, by icon (a null icon: none).
QString deskEmptyArt(const QWidget* context, const TlIcon& icon);

// The picture of a path of the kit's assets, fitted in a square of `side` and decoded for the
// device pixel ratio; null when there is no such picture.
QPixmap tlAssetPicture(const QString& path, int side, qreal devicePixelRatio);

// The small empty message inside cards and side panels: the empty-box picture `height` high and the
// text below it.
class DeskInlineEmpty : public QWidget {
    Q_OBJECT
public:
    DeskInlineEmpty(const QString& text, int height = 48, const QMargins& padding = QMargins(16, 16, 16, 16),
                    QWidget* parent = nullptr);
};

// The place of one loaded value's state among the parts around it (the rows of a list, a section's
// controls): nothing while the value is there, else the loading placeholder, the error view or the empty view.
// Showing a state replaces only this part; the same state shown again (the same error, the same empty text)
// keeps its view, so a focused "Try again" keeps the focus. Hidden while it shows nothing.
//
//   if (m_state->follow(phases, [this] { reload(); })) m_rows->setValues(phases.value());
class TlStatePart : public QWidget {
    Q_OBJECT
public:
    explicit TlStatePart(QWidget* parent = nullptr);

    // The loading placeholder (a TlSkeletonList of `rows`).
    void showLoading(int rows = 5);
    // The error view; "Try again" runs `retry` where the error offers it, `asked` names what was asked for.
    void showError(const std::exception_ptr& error, std::function<void()> retry = {}, const QString& asked = {});
    void showEmpty(const QString& title, const TlEmptyState::Options& options);
    // Any other view under `key`: made when the key differs from the one shown.
    void showView(const QString& key, const std::function<QWidget*()>& make);
    void clear();
    // Loading or error while `value` has no data (true: it has, and the part shows nothing).
    template <class T>
    bool follow(const AsyncValue<T>& value, std::function<void()> retry = {}) {
        if (value.hasValue()) {
            clear();
            return true;
        }
        if (value.hasError()) showError(value.error(), std::move(retry));
        else showLoading(m_loadingRows);
        return false;
    }
    void setLoadingRows(int rows) { m_loadingRows = rows; }

    QWidget* view() const { return m_view; }
    // "" while nothing shows, else the key of the view ("loading", "error:...", "empty:...", or a caller's).
    QString shownKey() const { return m_key; }

private:
    QPointer<QWidget> m_view;
    QString m_key;
    std::function<void()> m_retry;
    int m_loadingRows = 5;
};

// A page's area that shows either its main view (a table, a grid) or one state view in its place (the
// loading placeholder, an error, an empty view). A new state view replaces the one before, which is
// deleted; showing the main view deletes the state view.
//
// The focus in the main view when a state view takes its place goes back to where it was when the main view
// returns, unless the person moved it meanwhile: a page turned by the keyboard keeps its place on the pager.
class TlStateLayout : public QStackedLayout {
public:
    // `main` is added at once and shown first.
    TlStateLayout(QWidget* parent, QWidget* main);

    // Takes ownership of `view`; `key` names it (stateKey) for a caller that keeps a view it shows again.
    void showState(QWidget* view, const QString& key = {});
    void showMain();
    QWidget* stateView() const { return m_stateView; }
    QWidget* mainView() const { return m_main; }
    // The key the state view shown was given ("" while the main view shows).
    QString stateKey() const { return m_stateView ? m_stateKey : QString(); }

private:
    QWidget* m_main;
    QPointer<QWidget> m_stateView;
    QString m_stateKey;
    QPointer<QWidget> m_mainFocus;   // the focus in the main view when a state view took its place
    QPointer<QWidget> m_movedFocus;  // where the focus went then
};

// How tlShowAnswer shows the faces that stand in an answer's place.
struct TlAnswerFaces {
    int rows = 5;            // the loading placeholder's rows
    QString asked;           // what the query asked for, named by the error view (TlErrorState::setAsked)
    std::function<void()> retry;  // "Try again": reads the failed query again
    QWidget* kept = nullptr; // the view marked while it shows a kept answer (none: the stack's main view)
};

namespace detail {
enum class AnswerFace { loading, failed, answer, kept };
void showAnswerFace(TlStateLayout* stack, QObject* owner, AnswerFace face, const std::exception_ptr& error,
                    const TlAnswerFaces& faces);
}  // namespace detail

// Shows `answer`'s face on `stack`: its main view for an answer (marked while it is kept), else the loading
// placeholder or the error view in its place. The same failure shown again keeps its view, so a focused
// "Try again" keeps the focus.
template <class Query, class T>
void tlShowAnswer(TlStateLayout* stack, QObject* owner, const TlAnswer<Query, T>& answer, const TlAnswerFaces& faces) {
    detail::showAnswerFace(stack, owner, detail::AnswerFace(int(answer.face())), answer.error(), faces);
}

}  // namespace tallowen
