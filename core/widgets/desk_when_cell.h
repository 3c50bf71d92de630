#pragma once
// A table cell of a moment: the local day semi-bold ("Dec 15, 2026"), then its time smaller in the muted
// colour; a dash without a moment. Read as the day and the time.
#include <QDateTime>
#include <QLocale>
#include <QWidget>
#include <optional>

namespace tallowen {

class TlLabel;

class DeskWhenCell : public QWidget {
public:
    explicit DeskWhenCell(QWidget* parent = nullptr);
    void set(const std::optional<QDateTime>& at, const QLocale& locale);

    // The width the longest day and time of the language need in the cell (a twelve-hour time with its day
    // part, as Albanian writes "12:59 e pasdites"), with the column's padding.
    static int widthFor(const QLocale& locale);

private:
    TlLabel* m_day;
    TlLabel* m_time;
};

}  // namespace tallowen
