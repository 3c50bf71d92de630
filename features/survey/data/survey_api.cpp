/*
 * Loads the account-setup survey and its status and posts the user's answers. accountSetup()
 * yields a SurveyDefinition that maps question keys to the service's ids, and submit() needs it
 * because surveyResponseBody() uses that map to label each answer. The replies are unwrapped by
 * ApiEnvelope before they are read. Each call is a coroutine that holds its own reference to the
 * HTTP client.
 */
#include "features/survey/data/survey_api.h"

#include "core/json/record_json.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"

namespace tallowen {

namespace {

// The kind is checked first, so the text "true" or the number 1 counts as false.
bool isJsonTrue(const JsonValue& value) { return value.isBool() && value.toBool(); }

QString textOrEmpty(const JsonValue& value) {
    return value.isNullOrAbsent() ? QString() : record_json::textFormOf(value);
}

}  // namespace

SurveyStatus SurveyStatus::fromJson(const JsonValue& body) {
    return SurveyStatus{.isCompleted = isJsonTrue(body["is_completed"]),
                        .isNewUser = isJsonTrue(body["is_new_user"]),
                        .joinedViaInvitation = isJsonTrue(body["joined_via_invitation"])};
}

SurveyDefinition SurveyDefinition::fromJson(const JsonValue& body) {
    SurveyDefinition definition{.id = textOrEmpty(body["id"]), .questionIds = {}};
    for (const JsonValue& question : asJsonList(body["questions"])) {
        const JsonValue key = question["question_key"];
        // Without a key no answer could be matched to the question, so it is passed over. When a
        // key occurs twice, insert() replaces the earlier id and the last one counts.
        if (key.isNullOrAbsent()) continue;
        definition.questionIds.insert(record_json::textFormOf(key), textOrEmpty(question["id"]));
    }
    return definition;
}

QByteArray surveyResponseBody(const SurveyDefinition& definition, const SurveyAnswers& answers) {
    OrderedJson list = OrderedJson::array();
    // Appends one entry, or nothing when the definition lacks the key. With "user_role" mapped to
    // "q2", the answer "designer" becomes an entry with question_id "q2" and answer_text
    // "designer".
    const auto add = [&](const char* key, const char* field, OrderedJson value) {
        const auto id = definition.questionIds.constFind(QString::fromLatin1(key));
        if (id == definition.questionIds.constEnd()) return;
        OrderedJson entry = OrderedJson::object();
        entry["question_id"] = jsonOf(*id);
        entry[field] = std::move(value);
        list.push_back(std::move(entry));
    };
    if (answers.organizationType) add("organization_type", "answer_text", jsonOf(*answers.organizationType));
    if (answers.userRole) add("user_role", "answer_text", jsonOf(*answers.userRole));
    // The one answer with several values: it goes as a list under "answer_json", in the order of
    // ticking, while the others are text.
    if (!answers.mainUseCases.isEmpty()) add("main_use_cases", "answer_json", jsonOf(QStringList(answers.mainUseCases)));
    // Trimmed first, so a field holding only spaces or line breaks counts as empty and is not
    // sent.
    const QString tools = answers.previousTools.trimmed();
    if (!tools.isEmpty()) add("previous_tools", "answer_text", jsonOf(tools));
    if (answers.howHeardAbout) add("how_heard_about", "answer_text", jsonOf(*answers.howHeardAbout));
    JsonObjectWriter body;
    body.set("survey_id", definition.id);
    body.set("answers", std::move(list));
    return body.toBytes();
}

const Provider<std::shared_ptr<SurveyApi>> surveyApiProvider(
    [](Ref ref) { return std::make_shared<SurveyApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "surveyApiProvider"});

QCoro::Task<SurveyStatus> SurveyApi::status() const {
    // Held in the coroutine's frame so the client outlives the request even if this SurveyApi is
    // released meanwhile.
    const std::shared_ptr<HttpClient> client = client_;
    const HttpResponse reply = co_await client->get(QStringLiteral("/api/v1/surveys/account-setup/status"));
    co_return SurveyStatus::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<SurveyDefinition> SurveyApi::accountSetup() const {
    const std::shared_ptr<HttpClient> client = client_;
    const HttpResponse reply = co_await client->get(QStringLiteral("/api/v1/surveys/account-setup"));
    co_return SurveyDefinition::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<> SurveyApi::submit(SurveyDefinition definition, SurveyAnswers answers) const {
    // The body is complete before the first suspension. Both parameters are taken by value, so the
    // caller's own objects may change or disappear while the request runs.
    const QByteArray body = surveyResponseBody(definition, answers);
    const std::shared_ptr<HttpClient> client = client_;
    // The reply carries nothing the caller needs; it is unwrapped only so that a refusal surfaces
    // as an exception.
    const HttpResponse reply = co_await client->post(QStringLiteral("/api/v1/surveys/responses"), body);
    (void)ApiEnvelope::body(reply);
}

}  // namespace tallowen
