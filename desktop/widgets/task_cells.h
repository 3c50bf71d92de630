#pragma once
// The widgets of the task table's cells: one painted cell that shows what it is given and reports clicks
// on itself or on its hot spots, and the inline text field of a cell in edit mode.
#include <QLineEdit>
#include <QList>
#include <QWidget>
#include <functional>

#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_menu_chip.h"

class QPainter;

namespace tallowen {

struct TlColors;

class TaskCell : public QWidget, public TlAccessibleControl {
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter&, const QRectF&, const TlColors&)>;
    struct HotSpot {
        QRectF rect;  // in cell coordinates
        std::function<void()> action;
        QString tooltip;
    };
    struct Content {
        QString text;  // what the cell says (assistive technology, tests)
        Painter paint;
        std::function<void()> tap;  // a click anywhere else in the cell; none lets the click reach the row
        QList<HotSpot> spots;
        QString tooltip;
        qreal opacity = 1.0;
    };

    explicit TaskCell(QWidget* parent = nullptr);
    void setContent(Content content);
    const Content& content() const { return m_content; }
    QString text() const { return m_content.text; }
    bool isTappable() const { return bool(m_content.tap); }
    // Runs the tap as a click does.
    void tap();
    // The whole cell: as high as a row, as wide as the column gives.
    QSize sizeHint() const override { return QSize(4000, 42); }

    QAccessible::Role accessibleRole() const override;
    QString accessibleNameText() const override { return m_content.text; }
    // A cell that opens a picker or an editor is pressed like a button (the table's Return and Space).
    QStringList accessibleActions() const override;
    void doAccessibleAction(const QString& name) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const HotSpot* spotAt(const QPointF& pos) const;
    Content m_content;
    bool m_pressed = false;
};

// The text field of a cell in edit mode: the whole text selected and focused at once. Return and a press
// outside commit, Escape cancels; only the first of these counts. A numeric field takes only "[-0-9.,]"
// and stands aligned to the end. A commit that answers false keeps the field open (an error is shown).
class TaskInlineField : public QLineEdit {
    Q_OBJECT
public:
    TaskInlineField(const QString& initial, const QString& hint, bool numeric, QWidget* parent = nullptr);
    ~TaskInlineField() override;

    // The commit answers whether the edit ended; the cancel always ends it.
    void setActions(std::function<bool(const QString&)> commit, std::function<void()> cancel);
    void setError(const QString& message);
    QSize sizeHint() const override { return QSize(4000, 30); }
    QString error() const { return m_error; }
    bool isFinished() const { return m_finished; }
    QString editingKey;  // the cell it edits: column key and task id
    QString editingTask;

    void commit();
    void cancel();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::function<bool(const QString&)> m_commit;
    std::function<void()> m_cancel;
    QString m_error;
    bool m_finished = false;
    bool m_focused = false;
};

// Opens a popup menu of the entries at a point on the screen (or under the anchor when no point is given).
TlMenu* openTaskMenu(const QList<DeskChoice>& entries, QWidget* anchor, std::optional<QPoint> globalPos = {});

}  // namespace tallowen
