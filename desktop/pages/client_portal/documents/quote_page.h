#pragma once
// One saved quote ("/client-portal/quotes/:id"): its lines, notes and stored totals, its details and the
// client's, the status changed from its pill, the paper preview, the PDF, duplicate, delete, and the
// change request it came from.
#include <QString>
#include <QWidget>
#include <optional>

#include "features/portal/data/portal_quotes_api.h"

namespace tallowen {

class Container;
class DeskCpDocFrame;
class StateWatcher;

class DeskCpQuotePage : public QWidget {
    Q_OBJECT
public:
    DeskCpQuotePage(Container& container, QString id, QWidget* parent = nullptr);

    void setStatus(QuoteStatus status);
    void preview();
    void download();
    void duplicate();
    void remove();
    const std::optional<QuoteDetail>& shown() const { return m_shown; }

private:
    void rebuild();
    void build(const QuoteDetail& detail);

    Container& m_container;
    QString m_id;
    StateWatcher* m_watcher;
    DeskCpDocFrame* m_frame;
    std::optional<QuoteDetail> m_shown;
};

}  // namespace tallowen
