#pragma once
// The done / doing / to do bar of the report tables and cards: one 8-pixel bar with rounded ends, made of
// up to three parts in proportion to the counts, in this order: done (green), doing (primary), to do
// (border grey); a part of 0 is left out.
//
//   auto* bar = new DeskTaskBar(row.done, row.doing, row.todo, DeskTaskBar::Empty::dashes);
//   bar->setToolTip(l10n.deskRqProgressTip(todo, doing, done));   // the caller's words, also its description
//
// With all three counts 0 the caller picks what shows: "--" in the muted text colour, or the whole bar as
// one part in the border colour.
#include <QStringList>
#include <QWidget>

#include "core/widgets/tl_accessible.h"

namespace tallowen {

class DeskTaskBar : public QWidget, public TlAccessibleControl {
    Q_OBJECT
public:
    enum class Empty { dashes, track };

    DeskTaskBar(qint64 done, qint64 doing, qint64 todo, Empty empty, QWidget* parent = nullptr);
    void setCounts(qint64 done, qint64 doing, qint64 todo);
    qint64 done() const { return m_done; }
    qint64 doing() const { return m_doing; }
    qint64 todo() const { return m_todo; }
    bool isEmpty() const { return m_done + m_doing + m_todo <= 0; }

    // The parts' widths along `width`, in the order done, doing, to do (0 for a part left out); they add
    // up to the width. Negative counts count as 0.
    static QList<qreal> partWidths(qreal width, qint64 done, qint64 doing, qint64 todo);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QAccessible::Role accessibleRole() const override { return QAccessible::Indicator; }
    QString accessibleNameText() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    qint64 m_done;
    qint64 m_doing;
    qint64 m_todo;
    Empty m_empty;
};

// The legend of the bars: for each part, in the bar's order, a dot in its colour and the caller's word for
// it, on one line (caption text, 16 px between the entries). Not a focus stop; assistive technology reads
// the three words.
//
//   legend->setLabels(l10n.deskRoColDone(), l10n.deskRoColOngoing(), l10n.deskRoColTodo());
class DeskTaskBarLegend : public QWidget, public TlAccessibleControl {
    Q_OBJECT
public:
    explicit DeskTaskBarLegend(QWidget* parent = nullptr);
    void setLabels(const QString& done, const QString& doing, const QString& todo);
    const QStringList& labels() const { return m_labels; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleNameText() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_labels;
};

}  // namespace tallowen
