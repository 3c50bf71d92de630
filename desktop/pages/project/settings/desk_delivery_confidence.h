#pragma once
// A project's delivery confidence, set by hand: not set, on track, at risk or off track, with a short
// note. Loads on its own and saves with its own button; no part of the settings form.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include "features/projects/data/project_delivery_api.h"

class QScrollArea;
class QVBoxLayout;

namespace tallowen {

class Container;
class PsPick;
class StateWatcher;
class TlButton;
class TlTextArea;

class DeskDeliveryConfidence : public QWidget {
    Q_OBJECT
public:
    DeskDeliveryConfidence(Container& container, QString projectId, bool canEdit, QWidget* parent = nullptr);

    bool isLoaded() const { return m_saved.has_value(); }
    bool isDirty() const;
    const std::optional<QString>& chosen() const { return m_chosen; }
    void choose(const std::optional<QString>& status);
    void save();
    TlButton* saveButton() const { return m_save; }
    TlTextArea* noteField() const { return m_note; }

private:
    void rebuild();
    void sync();
    std::optional<QString> noteValue() const;

    Container& m_container;
    QString m_projectId;
    bool m_canEdit;
    StateWatcher* m_watcher;
    std::optional<DeliveryConfidence> m_saved;
    std::optional<QString> m_chosen;
    bool m_saving = false;
    PsPick* m_pick = nullptr;
    TlTextArea* m_note;
    TlButton* m_save = nullptr;
    QVBoxLayout* m_pickSlot;
    QPointer<QWidget> m_loadError;
    QWidget* m_noteBox = nullptr;
};

}  // namespace tallowen
