#pragma once
// A software project's story-point scale: four presets, the values typed as a comma-separated list and
// shown as chips, saved with its own button.
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

#include "core/widgets/tl_keyed.h"
#include "features/projects/data/story_points.h"

namespace tallowen {

class Container;
class TlButton;
class TlChip;
class TlOptionRow;
class TlLabel;
class TlTextField;
class StateWatcher;

class DeskEstimationSection : public QWidget {
    Q_OBJECT
public:
    DeskEstimationSection(Container& container, QString projectId, bool editable, QWidget* parent = nullptr);

    TlTextField* field() const { return m_field; }
    TlButton* saveButton() const { return m_save; }
    bool isChanged() const;
    void save();

private:
    void projectChanged(QList<double> scale);
    void sync();

    Container& m_container;
    QString m_projectId;
    bool m_editable;
    bool m_saving = false;
    QList<double> m_saved;
    TlTextField* m_field;
    TlLabel* m_error;
    QWidget* m_presets;
    TlKeyedList<StoryPointPreset, TlOptionRow>* m_presetCards;
    QWidget* m_chips;
    TlKeyedList<QString, TlChip>* m_chipList;
    TlButton* m_reset;
    TlButton* m_save;
    StateWatcher* m_watcher;
    std::optional<QList<double>> m_lastSeen;
};

}  // namespace tallowen
