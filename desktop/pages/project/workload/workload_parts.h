#pragma once
// Small pieces the workload table, chart and calendar share.
#include <QColor>
#include <QString>
#include <QWidget>

namespace tallowen {

// An hours figure: the number with at most one decimal in the screen's locale, with the hours unit.
QString deskWorkloadHours(const QObject* place, double hours);

// A round 8 px status dot.
class DeskWorkloadDot : public QWidget {
public:
    explicit DeskWorkloadDot(QColor color, QWidget* parent = nullptr);
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

}  // namespace tallowen
