#pragma once
// The "Project Settings" block of the library confirmation: the settings a library template carries
// (category, manager, estimates, advanced flags, budget), prefilled from the template. It keeps no form of
// its own: every edit hands a new form to its owner, which passes it back with setForm.
#include <QList>
#include <QString>
#include <QLocale>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/utils/ordered_set.h"
#include "features/projects/data/project_template.h"

class QLineEdit;

namespace tallowen {

class Container;
class DeskMenuChip;
class StateWatcher;
class TlLabel;

// The number a field's text stands for, in the interface language's marks: none when it does not read as a
// number; below `min` (or below 0 without one) the bound; above `max` the bound.
std::optional<double> libraryNumber(const QString& text, const QLocale& locale, std::optional<double> min = std::nullopt,
                                    std::optional<double> max = std::nullopt);
// The text a number field shows for a value, in the interface language's marks ("8", "7.5", "7,5" in
// German; empty for none), with up to four decimals.
QString libraryNumberText(const std::optional<double>& value, const QLocale& locale);

class DeskLibrarySettings : public QWidget {
    Q_OBJECT
public:
    using Changed = std::function<void(const LibrarySettingsForm&)>;
    DeskLibrarySettings(Container& container, TextSet included, LibrarySettingsForm form, Changed changed,
                        QWidget* parent = nullptr);
    ~DeskLibrarySettings() override;

    void setForm(const LibrarySettingsForm& form);
    const LibrarySettingsForm& form() const { return m_form; }
    // The number field of a group ("hoursPerDay", ...), or null when it is not shown.
    QLineEdit* numberField(const QString& group) const;
    DeskMenuChip* categoryMenu() const { return m_category; }
    DeskMenuChip* managerMenu() const { return m_manager; }
    QWidget* budgetRow() const { return m_budget; }

private:
    void rebuild();
    void change(const std::function<void(LibrarySettingsFormFields&)>& edit);

    Container& m_container;
    TextSet m_included;
    LibrarySettingsForm m_form;
    Changed m_changed;
    StateWatcher* m_watcher = nullptr;
    DeskMenuChip* m_category = nullptr;
    DeskMenuChip* m_manager = nullptr;
    QWidget* m_budget = nullptr;
    QList<std::pair<QString, QLineEdit*>> m_numbers;
    QList<std::pair<QString, QWidget*>> m_flags;
};

}  // namespace tallowen
