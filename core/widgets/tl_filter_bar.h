#pragma once
// The rest of a filter row and the paging bar under server-paged tables.
//
//   auto* search = new DeskSearchField(l10n.searchTasks(), query.text, 220);
//   connect(search, &DeskSearchField::changed, this, [this](const QString& text) { setSearch(text); });  // 300 ms after typing
//   auto* pager = new DeskPager(page, 20, total, {10, 20, 50, 100});
//   connect(pager, &DeskPager::pageRequested, this, &MyPage::goTo);
//   connect(pager, &DeskPager::pageSizeRequested, this, &MyPage::setPageSize);
#include <QLineEdit>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_table_logic.h"

namespace tallowen {

class Debouncer;
class DeskMenuChip;
class TlIconButton;
class TlLabel;

// A compact segmented control: segments on a `surface2` track, the selected one on `surface`. A tap
// reports the segment's value, also when it is already selected; the caller passes the selection back.
class DeskSegmented : public QWidget {
    Q_OBJECT
public:
    DeskSegmented(const QList<QVariant>& values, const QVariant& selected,
                  std::function<QString(const QVariant&)> labelOf, QWidget* parent = nullptr);
    void setSelected(const QVariant& selected);
    QVariant selected() const { return m_selected; }
    // A count badge after a segment's label (primary fill, white digits, "99+" above 99); 0 shows none.
    void setCount(const QVariant& value, int count);
    QList<QAbstractButton*> segments() const;

signals:
    void changed(const QVariant& value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Segment;
    QList<QVariant> m_values;
    QVariant m_selected;
    QList<Segment*> m_segments;
};

// A 32-high search box that reports its text 300 ms after the last change (through the window's
// clock). Escape empties it. Destroying it drops a report still waiting.
class DeskSearchField : public QWidget {
    Q_OBJECT
public:
    DeskSearchField(const QString& hint, const QString& initial, int width, QWidget* parent = nullptr);
    ~DeskSearchField() override;
    QString text() const;
    QLineEdit* lineEdit() const { return m_edit; }
    // The hint in the empty box, which is also the box's name for assistive technology.
    void setHint(const QString& hint);
    bool isPending() const;

    QSize sizeHint() const override;

signals:
    void changed(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_edit;
    int m_width;
    std::unique_ptr<Debouncer> m_debouncer;
};

// The paging bar: rows per page (when sizes are offered), the range ("21–40 of 95") and the previous
// and next buttons. It never changes its page itself: it reports the page or size asked for.
class DeskPager : public QWidget {
    Q_OBJECT
public:
    DeskPager(int page, int pageSize, qint64 total, const QList<int>& sizes = {}, QWidget* parent = nullptr);
    // Show the given values (the screen passes them back after a report).
    void setValues(int page, int pageSize, qint64 total);
    void setSizes(const QList<int>& sizes);
    // Replaces the range text ("from–to of total").
    void setRangeText(std::function<QString(qint64 from, qint64 to, qint64 total)> rangeText);

    TlPageWindow window() const { return TlPageWindow::of(m_page, m_pageSize, m_total); }
    QString rangeText() const;
    TlIconButton* previousButton() const { return m_previous; }
    TlIconButton* nextButton() const { return m_next; }
    DeskMenuChip* sizeChip() const { return m_sizeChip; }

    QSize sizeHint() const override;

signals:
    void pageRequested(int page);
    void pageSizeRequested(int size);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void refresh();
    int m_page;
    int m_pageSize;
    qint64 m_total;
    QList<int> m_sizes;
    std::function<QString(qint64, qint64, qint64)> m_rangeText;
    TlLabel* m_perPage;
    DeskMenuChip* m_sizeChip;
    TlLabel* m_range;
    TlIconButton* m_previous;
    TlIconButton* m_next;
};

}  // namespace tallowen
