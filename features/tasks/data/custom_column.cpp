/*
 * Turns a project's column definitions from service JSON into records and back, and reads the
 * loosely typed task values stored under those columns. Definitions arrive through the fromJson
 * functions, nested as column, configuration, options, while customColumnConfiguration builds the
 * differently keyed payload for a dialog's form. Parent links between selection columns are not
 * resolved while reading: parentOf looks them up in the list it is given, so the answer depends on
 * that list. The value readers check a QVariant's type first and return nothing for shapes they do
 * not take. Apart from one constant pattern, the functions here share no state.
 */
#include "features/tasks/data/custom_column.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

#include "core/json/record_json.h"
#include "core/utils/field_numbers.h"
#include "core/utils/number_texts.h"

namespace tallowen {

QString toWire(CustomFieldType type) {
    switch (type) {
        case CustomFieldType::people: return QStringLiteral("people");
        case CustomFieldType::date: return QStringLiteral("date");
        case CustomFieldType::number: return QStringLiteral("number");
        case CustomFieldType::text: return QStringLiteral("text");
        case CustomFieldType::selection: return QStringLiteral("selection");
        case CustomFieldType::unsupported: break;
    }
    return QStringLiteral("unsupported");
}

// Compares with toWire of each listed type, so both directions use the same texts. A new type
// needs an entry in this list as well as a case in toWire. The match is exact: "Date" gives
// unsupported.
CustomFieldType customFieldTypeFromWire(const std::optional<QString>& text) {
    if (!text) return CustomFieldType::unsupported;
    for (const CustomFieldType type : {CustomFieldType::people, CustomFieldType::date, CustomFieldType::number,
                                       CustomFieldType::text, CustomFieldType::selection}) {
        if (*text == toWire(type)) return type;
    }
    return CustomFieldType::unsupported;
}

QString toWire(CustomNumberFormat format) {
    switch (format) {
        case CustomNumberFormat::plain: break;
        case CustomNumberFormat::formatted: return QStringLiteral("formatted");
        case CustomNumberFormat::percentage: return QStringLiteral("percentage");
        case CustomNumberFormat::withLabel: return QStringLiteral("withLabel");
    }
    return QStringLiteral("unformatted");
}

CustomOption CustomOption::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    return CustomOption({.id = json["selection_id"].toString(),
                         .name = json["selection_name"].toString(),
                         .color = json["selection_color"].toOptionalString(),
                         .parentId = json["parent_selection_id"].toOptionalString()});
}

JsonObjectWriter CustomOption::toJson() const {
    const CustomOptionFields& f = **this;
    JsonObjectWriter json;
    json.set("selection_id", f.id).set("selection_name", f.name).setOptional("selection_color", f.color);
    json.setOptional("parent_selection_id", f.parentId);
    return json;
}

CustomNumberFormat CustomColumnConfig::numberFormat() const {
    // An empty optional equals none of these texts, so a column without a number type falls
    // through to plain.
    const std::optional<QString>& type = (*this)->numberType;
    if (type == QStringLiteral("formatted")) return CustomNumberFormat::formatted;
    if (type == QStringLiteral("percentage")) return CustomNumberFormat::percentage;
    if (type == QStringLiteral("withLabel")) return CustomNumberFormat::withLabel;
    return CustomNumberFormat::plain;
}

QString CustomColumnConfig::formatNumber(double value, const QLocale& locale) const {
    const CustomColumnConfigFields& f = **this;
    // The clamp bounds the pattern built below: 2 gives "0.00", 0 or a negative count gives "0"
    // without a point, and 25 gives ten zeros after the point.
    const int decimals = std::clamp(f.decimals, 0, 10);
    // Exactly `decimals` digits, halves away from zero on the value's shortest decimal text, no grouping.
    const QString fixed =
        patternNumber(value, decimals > 0 ? QStringLiteral("0.") + QString(decimals, u'0') : QStringLiteral("0"), locale);
    const QString label = f.label.value_or(QString());
    QString text;
    switch (numberFormat()) {
        case CustomNumberFormat::formatted: text = fixed; break;
        // The value is not scaled: 45 with no decimals reads "45%", and 0.45 with two decimals
        // reads "0.45%".
        case CustomNumberFormat::percentage: text = fixed + u'%'; break;
        case CustomNumberFormat::withLabel:
            // Every position other than "left", a missing one included, puts the label last: 12
            // with "kg" reads "12 kg".
            text = f.labelPosition == QStringLiteral("left") ? label + u' ' + fixed : fixed + u' ' + label;
            break;
        case CustomNumberFormat::plain:
            // Plain ignores the decimals setting and writes only the digits the value needs, so
            // 2.5 stays "2.5" even with decimals at 0. The 'f' form has no group marks, so the
            // only point to replace is the decimal one.
            text = QString::number(value, 'f', QLocale::FloatingPointShortest).replace(u'.', numberMarks(locale).decimal);
            break;
    }
    // An empty label leaves the joining space at one end, "12 " or " 12"; trimming removes it.
    return text.trimmed();
}

CustomColumnConfig CustomColumnConfig::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    CustomColumnConfigFields f;
    f.fieldType = json["fieldType"].toOptionalString();
    f.numberType = json["numberType"].toOptionalString();
    // No range is applied here. formatNumber clamps a local copy, so toJson writes the field's own
    // number.
    f.decimals = record_json::looseInt(json["decimals"]);
    f.label = json["label"].toOptionalString();
    f.labelPosition = json["labelPosition"].toOptionalString();
    f.selectionsList = record_json::readList<CustomOption>(json["selectionsList"]);
    f.parentColumnId = json["parentColumnId"].toOptionalString();
    f.parentColumnKey = json["parentColumnKey"].toOptionalString();
    return CustomColumnConfig(std::move(f));
}

JsonObjectWriter CustomColumnConfig::toJson() const {
    const CustomColumnConfigFields& f = **this;
    JsonObjectWriter json;
    json.setOptional("fieldType", f.fieldType).setOptional("numberType", f.numberType).set("decimals", f.decimals);
    json.setOptional("label", f.label).setOptional("labelPosition", f.labelPosition);
    json.set("selectionsList", f.selectionsList);
    json.setOptional("parentColumnId", f.parentColumnId).setOptional("parentColumnKey", f.parentColumnKey);
    return json;
}

CustomColumn CustomColumn::withVisible(bool visible) const {
    return copyWith([visible](CustomColumnFields& f) { f.isVisible = visible; });
}

CustomColumn CustomColumn::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    CustomColumnFields f;
    f.id = json["id"].toString();
    f.key = json["key"].toString();
    f.name = json["name"].toString();
    // Visibility travels under the key "pinned", here and in toJson; true is the fallback.
    f.isVisible = json["pinned"].toBoolOr(true);
    f.width = record_json::looseInt(json["width"]);
    const JsonValue config = json["custom_column_obj"];
    // A null or absent configuration keeps the default one, whose missing field type makes type()
    // return unsupported.
    if (!config.isNullOrAbsent()) f.config = CustomColumnConfig::fromJson(config);
    return CustomColumn(std::move(f));
}

JsonObjectWriter CustomColumn::toJson() const {
    const CustomColumnFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id).set("key", f.key).set("name", f.name).set("pinned", f.isVisible).set("width", f.width);
    json.set("custom_column_obj", f.config);
    return json;
}

OrderedJson customColumnConfiguration(const CustomColumnForm& form) {
    const bool selection = form.type == CustomFieldType::selection;
    OrderedJson options = OrderedJson::array();
    // For any other type the form's options are ignored and "selections_list" goes out as an empty
    // array.
    if (selection) {
        int order = 0;
        for (const CustomOption& option : form.options) {
            const QString name = option->name.trimmed();
            if (name.isEmpty()) continue;
            JsonObjectWriter entry;
            entry.set("selection_id", option->id).set("selection_name", name);
            // The counter moves only for options that are written, so the order has no gaps: the
            // names "A", " ", "B" give A order 0 and B order 1.
            entry.setOptional("selection_color", option->color).set("selection_order", order++);
            // Without a parent column on the form, parent ids still held by the options are not
            // passed on.
            entry.setOptional("parent_selection_id", form.parentColumnId ? option->parentId : std::nullopt);
            options.push_back(std::move(entry).take());
        }
    }
    JsonObjectWriter json;
    json.set("field_title", form.name.trimmed()).set("field_type", toWire(form.type));
    json.set("number_type", toWire(form.numberFormat)).set("decimals", form.decimals);
    json.set("label", form.label).setOptional("label_position", form.labelPosition);
    json.set("preview_value", 100).set("expression", "add");
    json.set("first_numeric_column_key", nullptr).set("second_numeric_column_key", nullptr);
    // A parent id still on the form counts only while the type is selection.
    json.setOptional("parent_column_id", selection ? form.parentColumnId : std::nullopt);
    json.set("selections_list", std::move(options)).set("labels_list", OrderedJson::array());
    return std::move(json).take();
}

std::optional<CustomOption> findCustomOption(const QList<CustomOption>& options, const QVariant& stored) {
    // Checks the type instead of converting: a stored number 5 does not find an option named "5".
    if (stored.typeId() != QMetaType::QString) return std::nullopt;
    const QString text = stored.toString();
    if (text.isEmpty()) return std::nullopt;
    // The whole list is searched by name before any id is looked at. With options (id "B", name
    // "A") and (id "x", name "B"), the stored text "B" finds the second.
    for (const CustomOption& option : options) {
        if (option->name == text) return option;
    }
    for (const CustomOption& option : options) {
        if (option->id == text) return option;
    }
    return std::nullopt;
}

namespace {

bool namesParent(const CustomColumn& column) {
    const CustomColumnConfigFields& config = *column->config;
    return config.parentColumnId || config.parentColumnKey;
}

}  // namespace

// Takes the first column in list order that matches by id or by key. A column that names a parent
// absent from the list gets none, although namesParent is still true for it.
std::optional<CustomColumn> parentOf(const QList<CustomColumn>& columns, const CustomColumn& column) {
    if (column.type() != CustomFieldType::selection || !namesParent(column)) return std::nullopt;
    const CustomColumnConfigFields& config = *column->config;
    for (const CustomColumn& candidate : columns) {
        if ((config.parentColumnId && candidate->id == *config.parentColumnId) ||
            (config.parentColumnKey && candidate->key == *config.parentColumnKey)) {
            return candidate;
        }
    }
    return std::nullopt;
}

QList<CustomColumn> eligibleParents(const QList<CustomColumn>& columns, const std::optional<QString>& columnId) {
    if (columnId) {
        for (const CustomColumn& column : columns) {
            // columnId is set here, so a column without a parent id cannot match the way two empty
            // optionals would.
            if (column->config->parentColumnId == columnId) return {};
        }
    }
    QList<CustomColumn> out;
    for (const CustomColumn& column : columns) {
        // A column that names a parent is left out even when that parent is not in the list,
        // because namesParent looks only at the configuration.
        if (column.type() != CustomFieldType::selection || namesParent(column)) continue;
        if (columnId && column->id == *columnId) continue;
        out.push_back(column);
    }
    return out;
}

QList<CustomColumn> dependentsOf(const QList<CustomColumn>& columns, const CustomColumn& column) {
    QList<CustomColumn> out;
    for (const CustomColumn& candidate : columns) {
        // Goes through parentOf so that both directions follow the same matching rule. Each
        // candidate scans the list again, so the work grows with the square of the column count.
        const std::optional<CustomColumn> parent = parentOf(columns, candidate);
        if (parent && (*parent)->id == column->id) out.push_back(candidate);
    }
    return out;
}

QString newCustomKey() {
    static constexpr char kAlphabet[] = "useandom-26T198340PX75pxJACKVERYMINDBUSHWOLF_GQZbfghjklqvwyzrict";
    QString key;
    key.reserve(21);
    QRandomGenerator* random = QRandomGenerator::system();
    // The alphabet has exactly 64 characters, so the low six bits give an index from 0 to 63 and
    // each character is equally likely. An alphabet of another length would need a different way
    // to pick.
    for (int i = 0; i < 21; ++i) key.push_back(QLatin1Char(kAlphabet[random->generate() & 63U]));
    return key;
}

// ---- stored values ----

std::optional<QDateTime> customDateValue(const QVariant& value) {
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    QDateTime read = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (!read.isValid()) read = QDateTime::fromString(value.toString(), Qt::ISODate);
    if (!read.isValid()) return std::nullopt;
    // A text with an offset moves to the local zone, which can change the day: 22:30Z is 00:30 the
    // next day at UTC+2. A text without one is already read as local time.
    return read.toLocalTime();
}

std::optional<double> customNumber(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Float: return value.toDouble();
        case QMetaType::QString: {
            static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
            const QString text = value.toString();
            if (!number.match(text).hasMatch()) return std::nullopt;
            bool ok = false;
            const double read = text.trimmed().toDouble(&ok);
            // A digit string too large for a double passes the pattern but fails the conversion,
            // and so gives none.
            return ok ? std::optional<double>(read) : std::nullopt;
        }
        default: return std::nullopt;
    }
}

// Entries that are not texts are skipped in both list forms. Order and duplicates are kept.
QStringList customPeopleIds(const QVariant& value) {
    QStringList ids;
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        for (const QVariant& v : value.toList())
            if (v.typeId() == QMetaType::QString) ids.append(v.toString());
        return ids;
    }
    if (value.typeId() != QMetaType::QString) return ids;
    const QString text = value.toString();
    if (text.isEmpty()) return ids;
    QJsonParseError error;
    // A scalar JSON text ("5") is JSON too: wrap it so the parser takes any value.
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray("[") + text.toUtf8() + "]", &error);
    // Text that is not JSON is taken as a single id. The size check covers texts such as "1,2",
    // which become a valid array only through the added brackets.
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1) return {text};
    const QJsonValue inner = doc.array().at(0);
    // JSON that is not a list gives no ids: "42" wraps to [42], whose element is a number.
    if (!inner.isArray()) return ids;
    for (const QJsonValue& v : inner.toArray())
        if (v.isString()) ids.append(v.toString());
    return ids;
}

CustomNumberInput readCustomNumberInput(const QString& typed) {
    QString text = typed.trimmed();
    if (text.isEmpty()) return {true, std::nullopt};
    // Commas are only ever decimal marks: "1,5" reads as 1.5 and "1,234" as 1.234, while "1,234.5"
    // becomes "1.234.5" and is refused for its second point.
    text.replace(u',', u'.');
    const std::optional<double> number = customNumber(QVariant(text));
    if (!number) return {false, std::nullopt};
    return {true, number};
}

QString customNumberInputText(const std::optional<double>& value) {
    // customNumber passes a stored double through unchecked, so infinity and NaN can arrive here;
    // they have no digits to edit.
    if (!value || !std::isfinite(*value)) return QString();
    // customNumber refuses exponents, hence the 'f' form: 1e21 is written as 1 and 21 zeros.
    return QString::number(*value, 'f', QLocale::FloatingPointShortest);
}

}  // namespace tallowen
