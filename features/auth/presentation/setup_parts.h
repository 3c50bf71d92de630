#pragma once
// The pieces of the first-run setup screen: the stepper of its top bar, the template cards and the
// template browser of the project step, and the language and theme buttons of its bottom bar.
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

#include "core/widgets/tl_button.h"
#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_icon_button.h"
#include "features/projects/data/project_template.h"

class QGridLayout;

namespace tallowen {

class Container;
class StateWatcher;
class TlLabel;
class TlSearchField;

// The three steps with circles, connectors and labels; one accessible node ("Step n of 3").
class SetupStepper : public QWidget {
    Q_OBJECT
public:
    explicit SetupStepper(QWidget* parent = nullptr);
    void setLabels(const QStringList& labels);
    void setCurrent(int index);
    int current() const { return m_current; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void updateName();
    QStringList m_labels;
    int m_current = 0;
};

// One template to choose: its name and "n phases · m tasks"; a 2 px primary border when chosen.
class SetupTemplateCard : public TlButtonBase {
    Q_OBJECT
public:
    explicit SetupTemplateCard(const ProjectTemplate& entry, QWidget* parent = nullptr);
    const ProjectTemplate& entry() const { return m_entry; }
    // Another value of the same template (the list read again): the card, and the focus on it, stay.
    void setEntry(const ProjectTemplate& entry);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    QSize sizeHint() const override;
    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    void accessibleState(QAccessible::State& state) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ProjectTemplate m_entry;
    bool m_selected = false;
};

// The cards shown on the project step: the first four of the list, then any later one that is chosen.
QList<ProjectTemplate> setupShownTemplates(const QList<ProjectTemplate>& all,
                                           const std::optional<QString>& chosen);
// The browser's filter: the trimmed, lower-case text in the lower-case name; an empty text keeps all.
QList<ProjectTemplate> setupFilterTemplates(const QList<ProjectTemplate>& all, const QString& search);

// The dialog with every template and a search field; closes with the chosen template's id (a QString).
class SetupTemplateBrowser : public QWidget {
    Q_OBJECT
public:
    SetupTemplateBrowser(QList<ProjectTemplate> all, std::optional<QString> chosen,
                         QWidget* parent = nullptr);
    TlSearchField* searchField() const { return m_search; }
    QList<SetupTemplateCard*> cards() const;
    void setSearch(const QString& text);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    QList<ProjectTemplate> m_all;
    std::optional<QString> m_chosen;
    TlSearchField* m_search;
    QWidget* m_grid;
};

// The interface language: a globe and the current language's name; its menu lists the five languages.
// Choosing another one saves it on the account; a refusal is shown as an error notice.
class SetupLanguageButton : public TlButton {
    Q_OBJECT
public:
    explicit SetupLanguageButton(Container& container, QWidget* parent = nullptr);
    // Opens the menu.
    void openMenu();
    // What choosing the language with that application code does.
    void choose(const QString& appCode);

private:
    void refresh();
    Container& m_container;
    StateWatcher* m_watcher;
};

// Light or dark: a sun in the dark theme, a moon in the light one.
class SetupThemeButton : public TlIconButton {
    Q_OBJECT
public:
    explicit SetupThemeButton(Container& container, QWidget* parent = nullptr);
    void toggle();

protected:
    bool event(QEvent* event) override;

private:
    void refresh();
    Container& m_container;
};

}  // namespace tallowen
