#pragma once
// What the quotes and the invoices files read and write alike: the client block, the change request, the
// lines, the list query's common keys and the download. Included by their .cpp files only.
#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <memory>

#include "core/json/json_writer.h"
#include "core/network/http_types.h"
#include "features/portal/data/portal_quotes_api.h"

namespace tallowen::portal_documents {

// "currency" as sent, "usd" when absent or null.
QString currencyOf(const JsonValue& item);
// "clientName", else "name" of the "client" map, decoded; "" when neither holds a value.
QString clientNameOf(const JsonValue& item);
std::optional<QString> clientIdOf(const JsonValue& item);
DocumentClient clientOf(const JsonValue& detail);
std::optional<DocumentChangeRequest> changeRequestOf(const JsonValue& detail);
std::optional<QString> createdByOf(const JsonValue& detail);
QList<DocumentLineItem> linesOf(const JsonValue& detail);

// "lineItems" as sent: "description" trimmed, "quantity", "rate", "amount" by the line rule.
OrderedJson linesJson(const QList<DocumentLine>& lines);
// "page", "limit", then "search" when the trimmed text is not empty.
HttpQuery pageQuery(int page, int limit, const QString& search);

// GET of a document's PDF as bytes, never cached; a refusal in an envelope throws.
QCoro::Task<QByteArray> downloadBytes(std::shared_ptr<HttpClient> client, QString path);

}  // namespace tallowen::portal_documents
