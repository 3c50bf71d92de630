// The error model, the reply envelope and the error texts.
#include <gtest/gtest.h>

#include <QLocale>
#include <stdexcept>

#include "core/json/json_error.h"
#include "core/network/api_envelope.h"
#include "core/network/app_exception_text.h"
#include "core/network/http_types.h"
#include "core/utils/errors.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {
namespace {

using Kind = AppException::Kind;

// Method and path are fixed, so the rows of a table differ just in status and body. The body
// becomes a QByteArray from a C string and so ends at the first NUL; an empty string gives an
// empty body, as in the 409 row.
HttpFailure failureWith(int status, const char* body) {
    HttpRequest request;
    request.method = "GET";
    request.path = QStringLiteral("/api/v1/things");
    return HttpFailure(HttpFailure::Kind::BadResponse, request,
                       HttpResponse(request, status, {}, QByteArray(body)));
}

// make_exception_ptr copies the failure, so a temporary may be passed, as the loop over transport
// kinds does. The result is shared and const: tests read it and never change it.
std::shared_ptr<const AppException> fromFailure(const HttpFailure& failure) {
    return AppException::from(std::make_exception_ptr(failure));
}

// The kind is checked before the cast because static_cast does no check at run time. For other
// kinds the answer is nullopt, which is why their rows leave the code column empty.
std::optional<QString> code(const AppException& error) {
    if (error.kind() != Kind::Request) return std::nullopt;
    return static_cast<const RequestException&>(error).code();
}

TEST(AppException, MapsReplyStatusesAndBodies) {
    struct Case {
        int status;
        const char* body;
        Kind kind;
        std::optional<QString> message;
        std::optional<QString> code;
    };
    // The three 404 rows show how the kind is chosen. A bare message stays NotFound, "errorCode":
    // "TASK_MISSING" turns the same status into Request with that code, and the number 5 is not
    // taken as a code, so the kind is NotFound again. The 400 rows show the message: three blanks
    // give none and still keep "auth_error" out, while a null message lets " Wrong password "
    // through, trimmed.
    const Case cases[] = {
        {401, R"({"message": "Expired"})", Kind::SessionExpired, QStringLiteral("Expired"), {}},
        {403, R"({"message": "No access"})", Kind::Forbidden, QStringLiteral("No access"), {}},
        {404, R"({"message": "gone"})", Kind::NotFound, QStringLiteral("gone"), {}},
        {404, R"({"errorCode": "TASK_MISSING", "message": "gone"})", Kind::Request, QStringLiteral("gone"),
         QStringLiteral("TASK_MISSING")},
        {404, R"({"errorCode": 5, "message": "gone"})", Kind::NotFound, QStringLiteral("gone"), {}},
        {422, R"({"body": {"code": "FILE_TOO_LARGE"}})", Kind::Request, {}, QStringLiteral("FILE_TOO_LARGE")},
        // A present "errorCode" wins over "body"."code", even when it is not a text.
        {422, R"({"errorCode": null, "body": {"code": "FILE_TOO_LARGE"}})", Kind::Request, {}, {}},
        {400, R"({"message": "   ", "auth_error": "ignored"})", Kind::Request, {}, {}},
        {400,
         R"({"message": null, "auth_error": " Wrong password "})",
         Kind::Request,
         QStringLiteral("Wrong password"),
         {}},
        {400, R"({"message": 7})", Kind::Request, {}, {}},
        {500, R"({"message": "  boom  "})", Kind::Server, QStringLiteral("boom"), {}},
        {502, "<html>Bad gateway</html>", Kind::Server, {}, {}},
        {409, "", Kind::Request, {}, {}},
    };
    for (const Case& c : cases) {
        // Several rows share a status, so the trace needs the body as well to tell which row
        // failed.
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        const auto error = fromFailure(failureWith(c.status, c.body));
        EXPECT_EQ(error->kind(), c.kind);
        EXPECT_EQ(error->message(), c.message);
        EXPECT_EQ(code(*error), c.code);
        // A fatal check, since the next line dereferences the pointer. The original transport
        // failure has to stay reachable from the mapped error, with its status intact.
        ASSERT_NE(error->transportFailure(), nullptr);
        EXPECT_EQ(error->transportFailure()->status(), c.status);
    }
}

TEST(AppException, MapsTransportKindsAndOtherErrors) {
    HttpRequest request;
    // BadResponse is left out because its outcome depends on the status and body, which the table
    // in the test above covers.
    const std::pair<HttpFailure::Kind, Kind> kinds[] = {
        {HttpFailure::Kind::ConnectionTimeout, Kind::Network},
        {HttpFailure::Kind::SendTimeout, Kind::Network},
        {HttpFailure::Kind::ReceiveTimeout, Kind::Network},
        {HttpFailure::Kind::ConnectionError, Kind::Network},
        {HttpFailure::Kind::Cancelled, Kind::Cancelled},
        {HttpFailure::Kind::Unknown, Kind::Network},
        {HttpFailure::Kind::BadCertificate, Kind::Network},
    };
    for (const auto& [transport, kind] : kinds) {
        EXPECT_EQ(fromFailure(HttpFailure(transport, request))->kind(), kind)
            << HttpFailure::kindName(transport);
    }

    // An attached error is the answer.
    HttpFailure attached(HttpFailure::Kind::Unknown, request);
    // Unknown without an attached error maps to Network, as the table above shows, so getting the
    // RequestException back proves that the attached error was looked at before the transport
    // kind.
    attached.setAttached(std::make_shared<RequestException>(QStringLiteral("refused"), QStringLiteral("X")));
    EXPECT_EQ(*fromFailure(attached), RequestException(QStringLiteral("refused"), QStringLiteral("X")));

    // Errors of the model come back as they are; anything else is unknown, with its text.
    EXPECT_EQ(*AppException::from(std::make_exception_ptr(NotFoundException(QStringLiteral("m")))),
              NotFoundException(QStringLiteral("m")));
    const auto stateError = AppException::from(std::make_exception_ptr(std::logic_error("bad state")));
    EXPECT_EQ(*stateError, UnknownException(QStringLiteral("bad state")));
    // Just the JSON path is looked for in the message, so the wording around it can change without
    // breaking this test.
    const auto formatError =
        AppException::from(std::make_exception_ptr(JsonError("tasks[0].id", "expected a string")));
    EXPECT_EQ(formatError->kind(), Kind::Unknown);
    EXPECT_TRUE(formatError->message()->contains(QLatin1String("tasks[0].id")));
    // A thrown int is no std::exception and has no what(), so the mapping also needs a branch for
    // objects of any type.
    EXPECT_EQ(AppException::from(std::make_exception_ptr(42))->kind(), Kind::Unknown);
}

TEST(AppException, TextFormAndThrownType) {
    // The text is the type name with the message in parentheses. The code "X" does not appear, and
    // a missing message leaves the parentheses empty.
    EXPECT_STREQ(RequestException(QStringLiteral("No access"), QStringLiteral("X")).what(),
                 "RequestException(No access)");
    EXPECT_STREQ(NetworkException().what(), "NetworkException()");
    EXPECT_STREQ(CancelledException().what(), "CancelledException()");
    // raise() keeps the kind, so handlers catch it by type.
    const std::shared_ptr<const AppException> error =
        std::make_shared<ForbiddenException>(QStringLiteral("m"));
    // The pointer's static type is the base class. A plain throw of the dereferenced pointer would
    // slice the object to AppException and this check would fail, so raise() has to throw the
    // dynamic type.
    EXPECT_THROW(error->raise(), ForbiddenException);
    EXPECT_THROW(std::rethrow_exception(CancelledException().toExceptionPtr()), CancelledException);
}

// ---------------------------------------------------------------------------------------------------

TEST(ApiEnvelope, UnwrapsPayloadsAndFallsBack) {
    auto doc = [](const char* text) { return JsonDocument::parse(std::string_view(text)); };

    const auto mixed = doc(R"({"done": true, "body": [1, {"id": "a"}]})");
    // Elements that are not objects are dropped: of [1, {"id": "a"}] one entry remains, and index
    // 0 is the second element of the source array.
    const auto list = ApiEnvelope::bodyList(mixed.root());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["id"].toString(), QStringLiteral("a"));

    const auto nullBody = doc(R"({"body": null})");
    // A null "body" is present, so body() hands the null on, whereas bodyMap() turns it into an
    // empty object that callers can look fields up in without a check.
    EXPECT_TRUE(ApiEnvelope::body(nullBody.root()).isNull());
    EXPECT_TRUE(ApiEnvelope::bodyMap(nullBody.root()).isObject());
    EXPECT_EQ(ApiEnvelope::bodyMap(nullBody.root()).size(), 0u);

    const auto paged = doc(R"({"data": [{"id": 1}], "total": 1})");
    // With no "body", bodyList() takes the array under "data".
    ASSERT_EQ(ApiEnvelope::bodyList(paged.root()).size(), 1u);
    EXPECT_EQ(ApiEnvelope::bodyList(paged.root())[0]["id"].toInt(), 1);
    EXPECT_EQ(ApiEnvelope::body(paged.root())["total"].toInt(), 1);  // no "body": the map itself

    const auto scalar = doc(R"("text")");
    // A root that is no object has no envelope to unwrap: body() returns it as it is and
    // bodyList() gives an empty list.
    EXPECT_EQ(ApiEnvelope::body(scalar.root()).toString(), QStringLiteral("text"));
    EXPECT_TRUE(ApiEnvelope::bodyList(scalar.root()).empty());
    // Absent is a different state from null: no value in gives no value out, while the null "body"
    // above came out as null.
    EXPECT_TRUE(ApiEnvelope::body(JsonValue()).isAbsent());
    EXPECT_TRUE(ApiEnvelope::bodyList(JsonValue()).empty());
}

TEST(ApiEnvelope, RefusalRaisesRequestException) {
    struct Case {
        const char* body;
        std::optional<QString> message;
        std::optional<QString> code;
    };
    // A refusal inside a successful reply carries its code in "body"."error_code", unlike failed
    // replies, where "errorCode" or "body"."code" is read. The code 7 is dropped because it is not
    // text, yet its message "x" is kept.
    const Case cases[] = {
        {R"({"done": false, "message": "  No done status  ", "body": {"error_code": "NO_DONE_STATUS"}})",
         QStringLiteral("No done status"), QStringLiteral("NO_DONE_STATUS")},
        {R"({"done": false, "message": "x", "body": {"error_code": 7}})", QStringLiteral("x"), {}},
        {R"({"done": false})", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const auto document = JsonDocument::parse(std::string_view(c.body));
        try {
            ApiEnvelope::body(document.root());
            // Without this line a call that returns normally would skip the handler and the row
            // would pass unchecked. An exception of another type leaves the loop and fails the
            // test.
            ADD_FAILURE() << "no exception";
        } catch (const RequestException& e) {
            EXPECT_EQ(e.message(), c.message);
            EXPECT_EQ(e.code(), c.code);
        }
    }
    // "done" that is not the boolean false is no refusal.
    const auto notFalse = JsonDocument::parse(std::string_view(R"({"done": "false", "body": 3})"));
    EXPECT_EQ(ApiEnvelope::body(notFalse.root()).toInt(), 3);
}

TEST(ApiEnvelope, ExportBytesAreTheFileUnlessTheyRefuse) {
    // The samples hold no NUL, so the conversion from a C string keeps them whole. The space after
    // \x04 also ends the hex escape; a hex digit directly after it would be read as part of the
    // byte. "{not json" starts like an object but cannot be parsed, and the last sample has its
    // "done": false inside an array, so both count as file contents.
    const char* files[] = {
        "Date,Member\n2026-03-05,Ann\n",
        "PK\x03\x04 a spreadsheet",
        "",
        "{not json",
        R"({"done": true, "body": {"rows": []}})",  // an export that is JSON itself
        R"({"done": "false"})",
        R"([{"done": false}])",
    };
    for (const char* file : files) {
        EXPECT_EQ(exportReplyBytes(QByteArray(file)), QByteArray(file)) << file;
    }
    const struct {
        const char* bytes;
        std::optional<QString> message;
        std::optional<QString> code;
    } refusals[] = {
        {R"({"done": false, "message": "Not allowed"})", QStringLiteral("Not allowed"), {}},
        {"  \n{\"done\": false, \"body\": {\"error_code\": \"LIMIT\"}}\n", {}, QStringLiteral("LIMIT")},
    };
    // The second sample shows that white space around the object does not hide a refusal, and that
    // a refusal without "message" still gives its code, here "LIMIT".
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.bytes);
        try {
            exportReplyBytes(QByteArray(refusal.bytes));
            ADD_FAILURE() << "saved as a file";
        } catch (const RequestException& e) {
            EXPECT_EQ(e.message(), refusal.message);
            EXPECT_EQ(e.code(), refusal.code);
        }
    }
    HttpRequest request;
    // The status is 200 and the reply is of type Bytes, so nothing but the contents can reveal the
    // refusal. This goes through the overload that takes a whole response.
    const HttpResponse refused(request, 200, {}, R"({"done": false, "message": "No"})", ResponseType::Bytes);
    EXPECT_THROW(exportReplyBytes(refused), RequestException);
}

// ---------------------------------------------------------------------------------------------------

TEST(ErrorTexts, TitleAndMessageOfEveryKind) {
    // The locale is fixed because the expected texts are English; the system locale must not
    // decide the outcome.
    const auto l10n = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    const QString generic = QStringLiteral("Please try again in a moment.");
    struct Case {
        std::shared_ptr<const AppException> error;
        QString title;
        QString message;
    };
    const QString wrong = QStringLiteral("Something went wrong");
    // A known code picks the text before the message is considered: FILE_TOO_LARGE drops
    // "ignored", and PHASE_GUARD uses the message as the name in its sentence, giving "Only Ada
    // can...". Codes are case-sensitive, so "no_done_status" is unknown and "Name taken" is shown
    // instead. Forbidden shows its own message, while NotFound, Server and Unknown hide theirs
    // behind a fixed text.
    const Case cases[] = {
        {std::make_shared<RequestException>(std::nullopt, QStringLiteral("DEPENDENCIES_INCOMPLETE")), wrong,
         QStringLiteral("Finish the tasks this one depends on first.")},
        {std::make_shared<RequestException>(QStringLiteral("Ada"), QStringLiteral("PHASE_GUARD")), wrong,
         QStringLiteral("Only Ada can complete tasks in this phase.")},
        {std::make_shared<RequestException>(std::nullopt, QStringLiteral("NO_DONE_STATUS")), wrong,
         QStringLiteral("This project has no Done status.")},
        {std::make_shared<RequestException>(QStringLiteral("ignored"), QStringLiteral("FILE_TOO_LARGE")),
         wrong, QStringLiteral("This file is too large to upload.")},
        {std::make_shared<RequestException>(QStringLiteral("ignored"), QStringLiteral("INVALID_LINK")), wrong,
         QStringLiteral("This link is not valid.")},
        {std::make_shared<RequestException>(QStringLiteral("Name taken"), QStringLiteral("no_done_status")),
         wrong, QStringLiteral("Name taken")},
        {std::make_shared<RequestException>(), wrong, generic},
        {std::make_shared<NotFoundException>(QStringLiteral("Task 7 not found")), wrong,
         QStringLiteral("This item doesn't exist any more.")},
        {std::make_shared<ForbiddenException>(QStringLiteral("Only admins")), wrong,
         QStringLiteral("Only admins")},
        {std::make_shared<ForbiddenException>(), wrong, QStringLiteral("You don't have access to this.")},
        {std::make_shared<SessionExpiredException>(QStringLiteral("x")), wrong,
         QStringLiteral("Your session has expired. Please log in again.")},
        {std::make_shared<NetworkException>(), QStringLiteral("You're offline"),
         QStringLiteral("Check your connection and try again.")},
        {std::make_shared<UnknownException>(QStringLiteral("x")), wrong, generic},
        {std::make_shared<CancelledException>(), wrong, generic},
        {std::make_shared<ServerException>(QStringLiteral("x")), wrong, generic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error->what());
        EXPECT_EQ(errorTitle(*l10n, *c.error), c.title);
        // The title is asked with the error itself and the message with an exception_ptr, so both
        // ways of passing an error are covered.
        EXPECT_EQ(errorMessage(*l10n, c.error->toExceptionPtr()), c.message);
    }
    // A plain error reads as unknown.
    EXPECT_EQ(errorMessage(*l10n, std::logic_error("format")), generic);
    // A receive time-out is a network error.
    const HttpFailure timeout(HttpFailure::Kind::ReceiveTimeout, HttpRequest());
    EXPECT_EQ(errorTitle(*l10n, timeout), QStringLiteral("You're offline"));
}

}  // namespace
}  // namespace tallowen
