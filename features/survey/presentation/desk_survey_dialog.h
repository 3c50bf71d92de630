#pragma once
// The account-setup survey: three steps (about you, your needs, discovery), sent at the end or skipped.
//
//   runFor(this, showDeskSurvey(this, container), [](bool sent) { ... });
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/utils/clock.h"
#include "features/survey/data/survey_api.h"

class QPlainTextEdit;
class QStackedWidget;
class QScrollArea;

namespace tallowen {

class AppLocalizations;
class Container;
class TlButton;
class TlCheckBox;
class TlIconButton;
class TlLabel;
class TlProgressBar;

// A survey choice (key and label) with an optional description.
struct SurveyOption {
    QString key;
    QString label;
    QString description;
};

class DeskSurveyDialog : public QWidget {
    Q_OBJECT
public:
    enum class Phase { asking, sending, done };

    // `context`: where the dialog opens (its texts follow that place's language).
    explicit DeskSurveyDialog(Container& container, const QWidget* context = nullptr, QWidget* parent = nullptr);
    ~DeskSurveyDialog() override;

    int step() const { return m_step; }
    Phase phase() const { return m_phase; }
    bool dontShowAgain() const { return m_dontShowAgain; }
    const SurveyAnswers& answers() const { return m_answers; }
    bool isStepValid() const;

    void chooseOrganization(const QString& key);
    void chooseRole(const QString& key);
    // Ticks the use case (appended) or unticks it.
    void toggleUseCase(const QString& key);
    void chooseHowHeard(const QString& key);
    void setDontShowAgain(bool on);
    QPlainTextEdit* toolsField() const { return m_tools; }
    TlButton* nextButton() const { return m_next; }
    TlButton* previousButton() const { return m_previous; }
    TlButton* skipButton() const { return m_skip; }
    // The progress line's percentage text ("33%").
    QString progressText() const;

    // The primary button (and Enter): the next step, or sending on the last.
    void next();
    void previous();
    // Records the skip in the local rules, then closes with false.
    void skip();
    void focusFirstOption();

    QSize sizeHint() const override;

signals:
    void changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class OptionButton;
    QWidget* buildStep(int step);
    QWidget* optionGrid(const QList<SurveyOption>& options, int group, std::function<void(const QString&)> pick);
    void requestDefinition();
    void send();
    void sendWith(const SurveyDefinition& definition);
    void sent();
    void failed();
    void closeWith(bool sent);
    void refresh();

    Container& m_container;
    std::shared_ptr<const AppLocalizations> m_l10n;
    int m_step = 0;
    Phase m_phase = Phase::asking;
    bool m_dontShowAgain = false;
    SurveyAnswers m_answers;
    // The survey's questions: requested when the dialog opens, awaited when sending.
    enum class DefinitionState { loading, ready, failed } m_definitionState = DefinitionState::loading;
    SurveyDefinition m_definition;
    bool m_sendWhenReady = false;
    TimerHandle m_closeTimer;

    TlLabel* m_title;
    TlIconButton* m_closeIcon;
    QWidget* m_titleRow;
    QStackedWidget* m_phases;
    QScrollArea* m_scroll;
    QStackedWidget* m_steps;
    TlLabel* m_stepLine;
    TlLabel* m_percent;
    TlProgressBar* m_progress;
    QWidget* m_actions;
    TlCheckBox* m_dontShowBox;
    TlButton* m_skip;
    TlButton* m_previous;
    QWidget* m_previousGap;
    TlButton* m_next;
    QPlainTextEdit* m_tools;
    TlLabel* m_selectedCount;
    QWidget* m_thanksBox;
    QList<OptionButton*> m_options;
};

// Opens the survey (a click outside does nothing); true when the answers were sent, false when skipped.
QCoro::Task<bool> showDeskSurvey(QWidget* context, Container& container);

}  // namespace tallowen
