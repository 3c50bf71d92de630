#pragma once
// The last shown result of a view that reads one query at a time (a report with its search, filters, period
// and page): the view shows an answer only under the query it answers.
//
//  - The answer to the query in use shows. A reload of that same query keeps it while it runs, and after it
//    failed (a refresh in the background that did not come through leaves what the query gave).
//  - A changed query whose read runs shows the loading placeholder: the last answer is dropped, so no row,
//    total or figure of it stays under the new controls. A view whose figures stay while a new read runs
//    (`Keep::marked`) shows the last answer marked as kept (`isKept`: dimmed and said to be updating), never
//    as the answer.
//  - A read of a changed query that failed shows the failure where the answer would be, naming the query
//    (`asked`), with a retry; the last answer is gone.
//
//   // the page holds one, and takes each read in its rebuild
//   TlAnswer<MembersReportQuery, MembersReportResult> m_answer;
//   const auto read = m_watcher->watch(membersReportProvider(m_query));
//   const MembersReportResult* shown = m_answer.take(m_query, read);
//   tlShowAnswer(m_stack, this, m_answer, {.rows = 8, .asked = describe(m_query), .retry = ...});
//   if (!shown) return;  // the loading placeholder or the error stands in the answer's place
//
// The state views show an answer (tl_state_views.h: `tlShowAnswer` on a TlStateLayout,
// `AsyncValueView::setAnswer`); this header knows nothing of them.
#include <QObject>
#include <QString>
#include <QStringList>
#include <any>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

#include "core/state/async_value.h"

class QWidget;

namespace tallowen {

class AppLocalizations;

template <class Query, class T>
class TlAnswer {
public:
    enum class Keep {
        none,    // a changed query shows the loading placeholder while it reads
        marked,  // a changed query keeps the last answer, marked as kept, while it reads
    };
    enum class Face { loading, failed, answer, kept };

    explicit TlAnswer(Keep keep = Keep::none) : m_keep(keep) {}

    // Takes the read of `query` and returns the answer to show: the answer to `query`, or the kept answer of
    // an earlier one (`isKept`); null while the read of `query` runs or after it failed.
    const T* take(const Query& query, const AsyncValue<T>& read) {
        const bool same = m_answered && *m_answered == query;
        m_error = nullptr;
        if (read.hasData()) {
            m_value = read.value();
            m_answered = query;
            m_face = Face::answer;
        } else if (read.hasValue() && (same || !m_answered)) {
            // A reload of the query shown (its read keeps its data while it runs and after it failed), or a
            // view made while such a reload runs: the data is that query's.
            m_value = read.value();
            m_answered = query;
            m_face = Face::answer;
        } else if (read.hasError()) {
            m_value.reset();
            m_answered.reset();
            m_error = read.error();
            m_face = Face::failed;
        } else if (m_keep == Keep::marked && m_value) {
            m_face = Face::kept;
        } else {
            m_value.reset();
            m_answered.reset();
            m_face = Face::loading;
        }
        return shown();
    }

    // The same for a value read again whenever what it depends on changes (a provider without a key, which
    // reads the filters itself): every new read is taken for a changed query, so a reload is loading (or kept)
    // and a failed reload is a failure.
    const T* takeLatest(const AsyncValue<T>& read) {
        m_error = nullptr;
        if (read.hasData()) {
            m_value = read.value();
            m_face = Face::answer;
        } else if (read.hasError()) {
            m_value.reset();
            m_error = read.error();
            m_face = Face::failed;
        } else if (m_keep == Keep::marked && m_value) {
            m_face = Face::kept;
        } else {
            m_value.reset();
            m_face = Face::loading;
        }
        m_answered.reset();
        return shown();
    }

    Face face() const { return m_face; }
    // The answer shown (to the query in use, or kept while `isKept`), or null.
    const T* shown() const { return (m_face == Face::answer || m_face == Face::kept) && m_value ? &*m_value : nullptr; }
    bool isKept() const { return m_face == Face::kept; }
    bool isLoading() const { return m_face == Face::loading; }
    bool hasFailed() const { return m_face == Face::failed; }
    // The failure of the query in use (null unless `hasFailed`).
    std::exception_ptr error() const { return m_error; }
    // The query the answer shown belongs to.
    const std::optional<Query>& answered() const { return m_answered; }
    // Drops the answer: the next read shows as if it were the first.
    void forget() {
        m_value.reset();
        m_answered.reset();
        m_error = nullptr;
        m_face = Face::loading;
    }

private:
    Keep m_keep;
    Face m_face = Face::loading;
    std::optional<T> m_value;
    std::optional<Query> m_answered;
    std::exception_ptr m_error;
};

// The one answer of a frame that pages of several kinds share (each page reads one query of its own type):
// made for the types its first use names.
class TlHeldAnswer {
public:
    template <class Query, class T>
    TlAnswer<Query, T>& of() {
        using Answer = TlAnswer<Query, T>;
        if (!std::any_cast<Answer>(&m_answer)) m_answer = Answer();
        return *std::any_cast<Answer>(&m_answer);
    }

private:
    std::any m_answer;
};

// What a query asked for, as an error view names it: the parts that are not empty, joined by " · ".
QString tlAsked(const QStringList& parts);
// A search text as a part of it (empty for no search), and a page number.
QString tlAskedSearch(const AppLocalizations& l10n, const QString& search);
QString tlAskedPage(const AppLocalizations& l10n, int page);

// Marks `view` as showing a kept answer while a new read runs (dimmed, described as updating), or unmarks it.
void tlMarkKept(QWidget* view, bool kept);
bool tlIsMarkedKept(const QWidget* view);

}  // namespace tallowen
