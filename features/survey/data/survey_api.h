#pragma once
// The account-setup survey on the service: whether the user should be asked, the survey's questions, and
// sending the answers.
#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QString>
#include <memory>
#include <optional>

#include "core/state/providers.h"

namespace tallowen {

class HttpClient;
class JsonValue;

// Given by GET /api/v1/surveys/account-setup/status. Each flag is true only for the JSON value true.
struct SurveyStatus {
    bool isCompleted = false;
    bool isNewUser = false;
    bool joinedViaInvitation = false;

    // True when any flag rules the survey out.
    bool rulesOut() const { return isCompleted || isNewUser || joinedViaInvitation; }
    static SurveyStatus fromJson(const JsonValue& body);
    bool operator==(const SurveyStatus&) const = default;
};

// Given by GET /api/v1/surveys/account-setup: the survey's id and the id of each question by its key.
struct SurveyDefinition {
    QString id;
    QMap<QString, QString> questionIds;

    static SurveyDefinition fromJson(const JsonValue& body);
    bool operator==(const SurveyDefinition&) const = default;
};

// What the dialog collected; option keys as the service knows them.
struct SurveyAnswers {
    std::optional<QString> organizationType;
    std::optional<QString> userRole;
    QList<QString> mainUseCases;  // in the order they were ticked
    QString previousTools;
    std::optional<QString> howHeardAbout;

    bool operator==(const SurveyAnswers&) const = default;
};

// The body of POST /api/v1/surveys/responses: answers in a fixed order, each with the question's id;
// an answer whose question the definition does not name is left out, as are empty ones.
QByteArray surveyResponseBody(const SurveyDefinition& definition, const SurveyAnswers& answers);

class SurveyApi {
public:
    explicit SurveyApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    QCoro::Task<SurveyStatus> status() const;
    QCoro::Task<SurveyDefinition> accountSetup() const;
    // A refusal ("done": false) raises RequestException.
    QCoro::Task<> submit(SurveyDefinition definition, SurveyAnswers answers) const;

private:
    std::shared_ptr<HttpClient> client_;
};

extern const Provider<std::shared_ptr<SurveyApi>> surveyApiProvider;
TALLOWEN_EXTERN_PROVIDER(surveyApiProvider);

}  // namespace tallowen
