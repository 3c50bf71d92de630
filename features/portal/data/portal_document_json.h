#pragma once
// What the quotes and the invoices files read and write alike: the client block, the change request, the
// lines, the list query's common keys and the download. Included by their .cpp files only.
#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <memory>

#include "core/json/json_writer.h"
#include "core/network/http_types.h"
#include "features/portal/data/portal_documents.h"
#include "features/portal/data/portal_readers.h"

namespace tallowen::portal_documents {

// "currency" as sent, "usd" when absent or null.
QString currencyOf(const JsonValue& item);
// "clientName", else "name" of the "client" map, decoded; "" when neither holds a value.
QString clientNameOf(const JsonValue& item);
std::optional<QString> clientIdOf(const JsonValue& item);

// The list fields a quote and an invoice share, read from a list item (a map) into `document`.
template <class Document>
void readListFields(Document& document, const JsonValue& item) {
    document.id = portalId(item["id"]);
    document.amount = portalAmount(item["amount"]);
    document.currency = currencyOf(item);
    document.projectName = portalOptionalText(item["projectName"]);
    document.createdAt = portalDate(item["createdAt"]);
    document.changeRequestNumber = portalOptionalText(item["changeRequestNumber"]);
    document.serviceName = portalOptionalText(item["serviceName"]);
    document.clientId = clientIdOf(item);
    document.clientName = clientNameOf(item);
}
// The change request, client block, author, notes, lines and stored figures of a detail map.
DocumentParts documentPartsOf(const JsonValue& detail);

// "lineItems" as sent: "description" trimmed, "quantity", "rate", "amount" by the line rule.
OrderedJson linesJson(const QList<DocumentLine>& lines);
// "sortBy": the service's field of the column `key` (by creation for any other key), then "sortOrder".
void addDocumentSort(HttpQuery& query, const QList<std::pair<QString, QString>>& columns, const QString& key,
                     bool descending);

// GET of a document's PDF as bytes, never cached; a refusal in an envelope throws.
QCoro::Task<QByteArray> downloadBytes(std::shared_ptr<HttpClient> client, QString path);

}  // namespace tallowen::portal_documents
