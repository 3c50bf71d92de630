#pragma once
// The small task badges every task screen shows (the list, the board, Home, my tasks, the task panel):
// a priority pill, a label tag and the stack of assignee avatars.
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_tones.h"
#include "core/widgets/tl_pill.h"
#include "features/tasks/data/task_options.h"

class QPainter;

namespace tallowen {

class AppLocalizations;
struct TlColors;

// The first option with that id; none without options or without a match.
std::optional<PriorityOption> priorityById(const std::optional<QList<PriorityOption>>& options, const QString& id);
// The tone of a priority value: 3 and more crit, 2 red, 1 amber, anything below 1 green.
TlTone priorityTone(int value);
// The palette role of a priority value's swatch: 0 or less green, 1 amber, 2 red, 3 and more dark red. Widgets
// that keep a priority's colour keep the role and read it when they paint, so a change of theme recolours them.
TlColorRole taskPriorityRole(int value);
// The swatch colour of a priority value in the palette.
QColor taskPriorityColor(const TlColors& colors, int value);

// The value of a priority the service names in English ("Low" 0, "Medium" 1, "High" 2, "Critical" and
// "Urgent" 3), in any letter case; none for any other name.
std::optional<int> priorityValueOfName(const QString& name);
// A priority's name as every screen shows it: the catalogue's name of one of the fixed priorities (in the
// interface language, one letter case), any other name as it came.
QString priorityLabel(const AppLocalizations& l10n, const QString& name);
// The tone of a priority known only by name (gray for a name that is none of the fixed ones).
TlTone priorityToneOfName(const QString& name);

// A priority as a pill in the tone of its value.
class PriorityPill : public TlPill {
    Q_OBJECT
public:
    explicit PriorityPill(const PriorityOption& option, QWidget* parent = nullptr);
};

// The pill of a priority known by name (and the colour the service gave it): a fixed priority in its tone
// with the catalogue's name, any other name in the given colour.
TlPill* priorityPillNamed(const QString& name, const std::optional<QString>& colorHex = std::nullopt);

// A label as a gray tag in the label's own colour (the kit's gray when the code is missing or unreadable).
class LabelTag : public TlTag {
    Q_OBJECT
public:
    explicit LabelTag(const TaskLabel& label, QWidget* parent = nullptr);
};

// Overlapping avatars of a task's people: the first three, then a disc "+n" for the rest and for the
// people the list leaves out (`hidden`). Each circle starts 0.68 of the size after the one before and sits
// in a 2 px ring of the surface colour; later circles lie over earlier ones. Nothing at all without people.
class AssigneeStack : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxShown = 3;

    AssigneeStack(const QList<TaskMember>& members, int hidden, qreal size, QWidget* parent = nullptr);

    struct Geometry {
        int shown = 0;  // avatars drawn
        int extra = 0;  // the count on the disc (0: no disc)
        int circles = 0;
        QSizeF size{0, 0};  // of the whole row
        QList<QRectF> boxes;  // each circle's box, left to right
    };
    static Geometry geometryFor(int members, int hidden, qreal size, int max = kMaxShown);

    // Paints a stack with its top-left at `origin` (also for painted table cells); `pictures` may hold
    // the members' pictures by index (null images show the initials). The width it took.
    static qreal paint(QPainter& painter, const QPointF& origin, const TlColors& colors, const QStringList& names,
                       int hidden, qreal size, const QList<QImage>& pictures = {});

    const QList<TaskMember>& members() const { return m_members; }
    int hidden() const { return m_hidden; }
    Geometry geometry() const { return geometryFor(int(m_members.size()), m_hidden, m_size); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<TaskMember> m_members;
    int m_hidden;
    qreal m_size;
};

}  // namespace tallowen
