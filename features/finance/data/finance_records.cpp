/*
 * Turns the decoded JSON of the finance replies into typed records and report structs. A report's
 * reader takes its totals from the summary map and hands its lists to rowsOf, which calls the row
 * type's fromJson on each element; both fill their fields through shared readers for numbers,
 * texts, currencies and instants. Unreadable numbers become 0 and unreadable instants become none,
 * while a row that is no map or an optional text of the wrong kind fails the reply. The functions
 * share no changing state, so they can be called in any order.
 */
#include "features/finance/data/finance_records.h"

#include <QByteArray>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/json/record_json.h"
#include "core/network/api_envelope.h"
#include "core/utils/text_utils.h"

namespace tallowen {

namespace {

// Any value but null and absent in its text form; those two give the empty text.
QString textOf(const JsonValue& value) {
    return value.isNullOrAbsent() ? QString() : record_json::textFormOf(value);
}

// A name: its text form with HTML entities decoded.
QString nameOf(const JsonValue& value) {
    return decodeHtmlEntities(textOf(value));
}

// A text or nothing; any other kind of value fails the reply.
std::optional<QString> optionalText(const JsonValue& value) {
    // Only null and absent give nothing; an empty text stays a present value, and a caller that
    // wants it gone has to drop it, as FinanceMemberUtilization::fromJson does for the role.
    if (value.isNullOrAbsent()) return std::nullopt;
    if (!value.isString()) value.failExpected("a text or null");
    return value.toString();
}

// "USD" stands in only for null and absent. A currency sent as an empty text stays empty, and
// "eur" becomes "EUR".
QString currencyOf(const JsonValue& value) {
    const QString code = textOf(value);
    return code.isEmpty() && value.isNullOrAbsent() ? QStringLiteral("USD") : code.toUpper();
}

std::optional<double> parseDecimal(const QString& text) {
    static const QRegularExpression decimal(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
    if (!decimal.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number)) return std::nullopt;
    return number;
}

// The range from tab to carriage return also takes in line feed, vertical tab and form feed. These
// are the characters \s stands for in the pattern above, so both parsers trim alike.
bool asciiSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The decimal grammar above over ASCII text, without a regular expression (a reply of 5,000 rows has ten
// thousand such texts): none for text that does not match. Text with other characters goes the long way.
std::optional<double> parseAsciiDecimal(std::string_view text, bool& ascii) {
    // `ascii` tells the caller how to take an empty result: true means the text is no number,
    // false means it was not examined and parseDecimal must decide. The cast matters where char is
    // signed, since a byte from 0x80 up would be negative there and pass as ASCII.
    ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) return std::nullopt;
    std::size_t from = 0, to = text.size();
    while (from < to && asciiSpace(text[from])) ++from;
    while (to > from && asciiSpace(text[to - 1])) --to;
    const std::string_view number = text.substr(from, to - from);
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) ++i;
    // Digits are counted on each side of the point because one side may be empty but not both:
    // "5." and ".5" are numbers, while "", "-" and "." are not.
    std::size_t whole = 0, fraction = 0;
    while (i < number.size() && digit(number[i])) ++i, ++whole;
    if (i < number.size() && number[i] == '.') {
        ++i;
        while (i < number.size() && digit(number[i])) ++i, ++fraction;
    }
    if (whole == 0 && fraction == 0) return std::nullopt;
    // An exponent mark needs at least one digit after its optional sign, so "12e" and "12e+" give
    // none. " -1.5e2 " is trimmed to "-1.5e2", counts one whole, one fraction and one exponent
    // digit, and gives -150.
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        if (i < number.size() && (number[i] == '+' || number[i] == '-')) ++i;
        std::size_t exponent = 0;
        while (i < number.size() && digit(number[i])) ++i, ++exponent;
        if (exponent == 0) return std::nullopt;
    }
    // Anything left over rejects the whole text: "12 EUR" stops at the inner space with i at 2 of
    // 6, so it gives none and not 12.
    if (i != number.size()) return std::nullopt;
    bool ok = false;
    // fromRawData wraps the view's bytes without copying them, with an explicit length because a
    // view need not end in a null byte. The wrapper lives only within this expression, while the
    // caller's text still exists.
    const double value = QByteArray::fromRawData(number.data(), qsizetype(number.size())).toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The limits are compared before the cast because converting a double beyond the range of int is
// undefined. 2.5 gives 3, -2.5 gives -3 and 1e12 gives the largest int.
int roundedWhole(double value) {
    const double rounded = std::round(value);  // halves away from zero
    if (rounded >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (rounded <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(rounded);
}

// An instant in the ISO form, in local time; none when the text is no instant.
std::optional<QDateTime> instantOf(const JsonValue& value) {
    if (value.isNullOrAbsent()) return std::nullopt;
    const QString text = textOf(value);
    // A text with "Z" or an offset is shifted to local time below, so 10:00Z reads 12:00 at two
    // hours ahead of UTC. A text without either is taken as local time already and keeps its clock
    // time.
    QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!at.isValid()) return std::nullopt;
    return at.toLocalTime();
}

// A map, or an empty map when the value is null or absent; anything else fails the reply.
JsonValue summaryOf(const JsonValue& value) {
    // The empty map lets the caller read its totals as usual, each coming out as 0 or none. The
    // profitability and forecast readers use this strict form.
    if (value.isNullOrAbsent()) return emptyJsonObject();
    if (!value.isObject()) value.failExpected("a map or null");
    return value;
}

// A map when it is one, else an empty map.
JsonValue mapOrEmpty(const JsonValue& value) {
    // The lenient counterpart of summaryOf, used by the invoice, billable time and team
    // utilisation readers: a summary of the wrong kind costs only the totals, and the rows are
    // still read.
    return value.isObject() ? value : emptyJsonObject();
}

// R needs a static fromJson that takes a JsonValue. The rows keep the order of the reply, and none
// is skipped or merged: an element that R cannot read fails the whole list.
template <class R>
QList<R> rowsOf(const JsonValue& value) {
    QList<R> rows;
    for (const JsonValue& item : asJsonList(value)) rows.append(R::fromJson(item));
    return rows;
}

}  // namespace

// A JSON number is taken directly and only a text is parsed, so 12.5 and "12.50" both give 12.5.
// Booleans, lists and maps count as 0, so true never becomes 1. Each branch returns a finite
// number, which callers can add up without checking.
double financeNumber(const JsonValue& value) {
    if (value.isNullOrAbsent() || value.isBool()) return 0;
    if (value.isNumber()) {
        const double number = value.toDouble();
        return std::isfinite(number) ? number : 0;
    }
    if (!value.isString()) return 0;
    const QString text = value.toString();
    // The limit equals the buffer's size, so n cannot run past its end: each ASCII character takes
    // exactly one byte.
    if (text.size() < 64) {  // short texts, the usual amounts, without the regular expression
        char ascii[64];
        qsizetype n = 0;
        for (const QChar c : text) {
            if (c.unicode() >= 0x80) break;
            ascii[n++] = char(c.unicode());
        }
        // A character outside ASCII ends the copy early and leaves n below the text's size. Such a
        // text, like one of 64 characters or more, goes to the regular expression instead of being
        // read from a cut-off copy.
        if (n == text.size()) return financeDecimal(std::string_view(ascii, std::size_t(n)));
    }
    return parseDecimal(text).value_or(0);
}

// This function and the next three make the readers of the unnamed namespace available through the
// header, so records read elsewhere follow the same rules as the ones here.
QString financeText(const JsonValue& value) {
    return textOf(value);
}

QString financeName(const JsonValue& value) {
    return nameOf(value);
}

std::optional<QString> financeOptionalText(const JsonValue& value) {
    return optionalText(value);
}

std::optional<QDateTime> financeInstant(const JsonValue& value) {
    return instantOf(value);
}

// Parses first and rounds after, so the text "66.5" gives 67 and an unreadable value gives 0.
int financeWhole(const JsonValue& value) {
    return roundedWhole(financeNumber(value));
}

double financeDecimal(std::string_view text) {
    bool ascii = false;
    const std::optional<double> quick = parseAsciiDecimal(text, ascii);
    // For ASCII text the quick parser's answer is final, and a failure means 0. Only other text is
    // decoded from UTF-8 and matched against the pattern.
    if (ascii) return quick.value_or(0);
    return parseDecimal(QString::fromUtf8(text.data(), qsizetype(text.size()))).value_or(0);
}

int financeRounded(double value) {
    return roundedWhole(value);
}

// Stricter than financeWhole: the text must be an integer that fits an int. The texts "12.5" and
// "1e3" give 0 here, where financeWhole gives 13 and 1000, and a number too large gives 0 instead
// of the largest int.
int financeCount(const JsonValue& value) {
    if (value.isNullOrAbsent()) return 0;
    bool ok = false;
    const int count = textOf(value).trimmed().toInt(&ok);
    return ok ? count : 0;
}

// The comparison is exact, so "High" gives none. A value that is no text gives none too and does
// not fail the reply.
FinanceAlert financeAlertFrom(const JsonValue& value) {
    if (!value.isString()) return FinanceAlert::none;
    const QString text = value.toString();
    if (text == u"high") return FinanceAlert::high;
    if (text == u"watch") return FinanceAlert::watch;
    if (text == u"ok") return FinanceAlert::ok;
    return FinanceAlert::none;
}

// Unlike currencyOf, this also answers "USD" for an empty text and for a value that is no text.
QString readBaseCurrency(const JsonValue& body) {
    const JsonValue base = body["base_currency"];
    if (!base.isString() || base.toString().isEmpty()) return QStringLiteral("USD");
    return base.toString().toUpper();
}

FinanceRates readFinanceRates(const JsonValue& body, const QString& asked) {
    FinanceRates result;
    const JsonValue base = body["base"];
    result.base = (base.isNullOrAbsent() ? asked : record_json::textFormOf(base)).toUpper();
    const JsonValue rates = body["rates"];
    if (rates.isObject()) {
        for (const auto& [key, value] : rates.fields()) {
            const QString text = value.isString() ? value.toString() : record_json::textFormOf(value);
            // An entry that does not parse is left out, not stored as 0, so the code counts as
            // having no rate. Zero and negative rates are stored as sent; telling them apart is
            // left to the conversion.
            if (const std::optional<double> rate = parseDecimal(text)) {
                // Upper-casing can bring two keys together, and the later readable one then
                // replaces the earlier.
                const QString code = QString::fromUtf8(key.data(), qsizetype(key.size())).toUpper();
                result.rates.insert(code, *rate);
                // The set has to follow the rate that was stored last, hence the removal: "eur"
                // with the text "0.9" followed by "EUR" with the number 0.92 leaves the rate 0.92
                // and no "EUR" in textRates.
                if (!value.isNumber()) result.textRates.insert(code);
                else result.textRates.remove(code);
            }
        }
    }
    result.fetchedAt = instantOf(body["fetched_at"]);
    return result;
}

// The named initialisers must stand in the order in which FinancePortfolioRowFields declares its
// members, or the code does not compile. A new field therefore goes to the same place in both, and
// into forEachField as well.
FinancePortfolioRow FinancePortfolioRow::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    return FinancePortfolioRow({.id = textOf(json["id"]),
                                .name = nameOf(json["name"]),
                                .color = optionalText(json["color_code"]),
                                .clientName = optionalText(json["client_name"]),
                                .budget = financeNumber(json["budget"]),
                                .fixedCost = financeNumber(json["fixed_cost"]),
                                .timeBasedCost = financeNumber(json["time_based_cost"]),
                                .actualCost = financeNumber(json["actual_cost"]),
                                .estimatedHours = financeNumber(json["estimated_hours"]),
                                .currency = currencyOf(json["currency"])});
}

// The profit is read as sent, not worked out: a month without one shows 0 whatever its revenue and
// cost.
FinanceTrendMonth FinanceTrendMonth::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    return FinanceTrendMonth({.key = textOf(json["month_key"]),
                              .label = textOf(json["month_label"]),
                              .revenue = financeNumber(json["revenue"]),
                              .cost = financeNumber(json["cost"]),
                              .profit = financeNumber(json["profit"])});
}

// The cost is read on its own and is not checked against the sum of fixedCost and timeBasedCost.
// The utilisation is rounded to whole percent, so 79.5 becomes 80.
FinanceProfitProject FinanceProfitProject::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    return FinanceProfitProject({.id = textOf(json["id"]),
                                 .name = nameOf(json["name"]),
                                 .color = optionalText(json["color_code"]),
                                 .clientName = optionalText(json["client_name"]),
                                 .currency = currencyOf(json["currency"]),
                                 .cost = financeNumber(json["cost"]),
                                 .fixedCost = financeNumber(json["fixed_cost"]),
                                 .timeBasedCost = financeNumber(json["time_based_cost"]),
                                 .utilization = financeWhole(json["utilization_pct"]),
                                 .health = financeAlertFrom(json["health"])});
}

FinanceProfitability FinanceProfitability::fromJson(const JsonValue& body) {
    const JsonValue summary = summaryOf(body["summary"]);
    FinanceProfitability result;
    result.revenue = financeNumber(summary["revenue"]);
    result.invoicedRevenue = financeNumber(summary["invoiced_revenue"]);
    result.trackedCost = financeNumber(summary["tracked_cost"]);
    result.profit = financeNumber(summary["profit"]);
    result.margin = financeNumber(summary["profit_margin_pct"]);
    result.billableUtilization = financeWhole(summary["billable_utilization_pct"]);
    const JsonValue hasRevenue = summary["has_revenue"];
    // Only the JSON value true sets the flag; 1 or the text "true" leaves it false.
    result.hasRevenue = hasRevenue.isBool() && hasRevenue.toBool();
    // The first entry of each key wins: two "fixed" entries of 100 and 50 give 100. Flags record
    // this because the first amount may itself be 0, which could not be told from an amount not
    // yet read. Other keys are passed over, and a share without an entry stays 0.
    bool fixedSeen = false;
    bool timeSeen = false;
    for (const JsonValue& entry : asJsonList(body["cost_breakdown"])) {
        const JsonValue key = entry["key"];
        if (!key.isString()) continue;
        if (!fixedSeen && key.toString() == u"fixed") {
            result.fixedCost = financeNumber(entry["amount"]);
            fixedSeen = true;
        } else if (!timeSeen && key.toString() == u"timeBased") {
            result.timeBased = financeNumber(entry["amount"]);
            timeSeen = true;
        }
    }
    result.trend = rowsOf<FinanceTrendMonth>(body["trend"]);
    result.projects = rowsOf<FinanceProfitProject>(body["projects"]);
    return result;
}

// The remaining amount, the burn and `etc` are taken from the reply and not derived from budget
// and spent. Numbers keep their sign, so remaining can be below 0, and only the burn is rounded to
// a whole number.
FinanceBudgetRow FinanceBudgetRow::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    return FinanceBudgetRow({.id = textOf(json["id"]),
                             .name = nameOf(json["name"]),
                             .color = optionalText(json["color_code"]),
                             .clientName = optionalText(json["client_name"]),
                             .currency = currencyOf(json["currency"]),
                             .budget = financeNumber(json["budget"]),
                             .spent = financeNumber(json["spent"]),
                             .remaining = financeNumber(json["remaining"]),
                             .burn = financeWhole(json["burn_pct"]),
                             .etc = financeNumber(json["etc"]),
                             .alert = financeAlertFrom(json["alert"])});
}

FinanceForecastMonth FinanceForecastMonth::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    const JsonValue projected = json["projected"];
    return FinanceForecastMonth({.label = textOf(json["month_label"]),
                                 .revenue = financeNumber(json["revenue"]),
                                 .profit = financeNumber(json["profit"]),
                                 .isProjected = projected.isBool() && projected.toBool()});
}

FinanceForecast FinanceForecast::fromJson(const JsonValue& body) {
    const JsonValue summary = summaryOf(body["summary"]);
    // Uses parseDecimal and not financeNumber, which would turn a missing or unreadable change
    // into 0. None keeps "no change known" apart from a real change of 0 percent.
    const auto change = [](const JsonValue& value) -> std::optional<double> {
        if (value.isNullOrAbsent()) return std::nullopt;
        return parseDecimal(record_json::textFormOf(value));
    };
    FinanceForecast result;
    result.projectedRevenue = financeNumber(summary["projected_revenue"]);
    result.projectedProfit = financeNumber(summary["projected_profit"]);
    result.revenueChange = change(summary["revenue_delta_pct"]);
    result.profitChange = change(summary["profit_delta_pct"]);
    result.months = rowsOf<FinanceForecastMonth>(body["chart"]);
    return result;
}

FinanceInvoiceRow FinanceInvoiceRow::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    // Kept as a value of its own so that a null project gives no name at all; nameOf alone would
    // turn it into an empty text.
    const JsonValue project = json["project_name"];
    const JsonValue due = json["due_date"];
    std::optional<QDate> dueDate;
    // Only the first ten characters count, so the due date is a calendar day that no time zone
    // moves: "2024-03-31T23:00:00Z" is 31 March everywhere, whereas issuedAt is shifted to local
    // time. A shorter text or an impossible day such as "2024-02-30" gives no date.
    if (due.isString() && due.toString().size() >= 10) {
        const QDate day = QDate::fromString(due.toString().left(10), Qt::ISODate);
        if (day.isValid()) dueDate = day;
    }
    return FinanceInvoiceRow({.amount = financeNumber(json["amount"]),
                              .clientName = optionalText(json["client_name"]),
                              .currency = currencyOf(json["currency"]),
                              .dueDate = dueDate,
                              .id = textOf(json["id"]),
                              .issuedAt = instantOf(json["issued_at"]),
                              .number = textOf(json["invoice_no"]),
                              .paidAmount = financeNumber(json["paid_amount"]),
                              .paymentStatus = textOf(json["payment_status"]),
                              .projectColor = optionalText(json["project_color"]),
                              .projectName = project.isNullOrAbsent() ? std::nullopt
                                                                      : std::optional<QString>(nameOf(project)),
                              .status = textOf(json["status"])});
}

FinanceInvoices FinanceInvoices::fromJson(const JsonValue& body) {
    const JsonValue summary = mapOrEmpty(body["summary"]);
    FinanceInvoices result;
    result.totalInvoiced = financeNumber(summary["total_invoiced"]);
    result.totalPaid = financeNumber(summary["total_paid"]);
    result.totalOutstanding = financeNumber(summary["total_outstanding"]);
    // The total comes from the reply and not from the number of rows, because the rows are one
    // page only.
    result.total = financeCount(body["total"]);
    result.rows = rowsOf<FinanceInvoiceRow>(body["invoices"]);
    return result;
}

// The value is read as sent and not multiplied out from hours and rate.
FinanceBillableEntry FinanceBillableEntry::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    const JsonValue billable = json["billable"];
    return FinanceBillableEntry({.avatarUrl = optionalText(json["avatar_url"]),
                                 .billable = billable.isBool() && billable.toBool(),
                                 .currency = currencyOf(json["currency"]),
                                 .hours = financeNumber(json["hours"]),
                                 .id = textOf(json["id"]),
                                 .loggedAt = instantOf(json["logged_at"]),
                                 .memberColor = optionalText(json["color_code"]),
                                 .memberName = textOf(json["member_name"]),
                                 .projectColor = optionalText(json["project_color"]),
                                 .projectId = textOf(json["project_id"]),
                                 .projectName = nameOf(json["project_name"]),
                                 .rate = financeNumber(json["rate"]),
                                 .taskId = textOf(json["task_id"]),
                                 .taskName = nameOf(json["task_name"]),
                                 .value = financeNumber(json["value"])});
}

FinanceBillableTime FinanceBillableTime::fromJson(const JsonValue& body) {
    const JsonValue summary = mapOrEmpty(body["summary"]);
    FinanceBillableTime result;
    result.loggedHours = financeNumber(summary["logged_hours"]);
    result.billableHours = financeNumber(summary["billable_hours"]);
    // Read by itself, not as logged minus billable hours, so the three figures agree only as far
    // as the reply's do.
    result.nonBillableHours = financeNumber(summary["non_billable_hours"]);
    result.billableValue = financeNumber(summary["billable_value"]);
    result.total = financeCount(body["total"]);
    result.rows = rowsOf<FinanceBillableEntry>(body["entries"]);
    return result;
}

FinanceMemberUtilization FinanceMemberUtilization::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    std::optional<QString> role = optionalText(json["role_name"]);
    // An empty role becomes none, so whoever shows the member has one case of "no role" to test,
    // not two.
    if (role && role->isEmpty()) role.reset();
    return FinanceMemberUtilization({.avatarUrl = optionalText(json["avatar_url"]),
                                     .billableHours = financeNumber(json["billable_hours"]),
                                     .color = optionalText(json["color_code"]),
                                     .id = textOf(json["team_member_id"]),
                                     .name = textOf(json["member_name"]),
                                     .role = role,
                                     .status = financeAlertFrom(json["status"]),
                                     .totalHours = financeNumber(json["total_hours"]),
                                     .utilization = financeWhole(json["utilization_pct"])});
}

FinanceTeamUtilization FinanceTeamUtilization::fromJson(const JsonValue& body) {
    const JsonValue summary = mapOrEmpty(body["summary"]);
    FinanceTeamUtilization result;
    result.teamUtilization = financeWhole(summary["team_utilization_pct"]);
    result.billableHours = financeNumber(summary["billable_hours"]);
    result.nonBillableHours = financeNumber(summary["non_billable_hours"]);
    // Goes through financeWhole, so a count sent as the text "3.0" still gives 3, which
    // financeCount would read as 0.
    result.overallocated = financeWhole(summary["overallocated_count"]);
    result.capacityHours = financeNumber(summary["capacity_hours"]);
    result.members = rowsOf<FinanceMemberUtilization>(body["members"]);
    return result;
}

}  // namespace tallowen
