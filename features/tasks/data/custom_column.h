#pragma once
// A project's own task fields: the custom columns of the task table and fields of the task panel, with their
// types, number formats, selection options and the dependencies between selection columns.
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QStringList>
#include <QString>
#include <QVariant>
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "core/utils/record.h"

namespace tallowen {

class JsonValue;
class JsonObjectWriter;
using OrderedJson = nlohmann::ordered_json;

// The kinds of custom column. The wire text is the name; `unsupported` is never matched by name and
// stands for every type this client does not know (screens show nothing for it).
enum class CustomFieldType { people, date, number, text, selection, unsupported };
QString toWire(CustomFieldType type);
CustomFieldType customFieldTypeFromWire(const std::optional<QString>& text);
inline QString fieldText(CustomFieldType type) {
    return toWire(type);
}

// How a number column writes its values.
enum class CustomNumberFormat { plain, formatted, percentage, withLabel };
// The payload's "number_type": "unformatted", "formatted", "percentage", "withLabel".
QString toWire(CustomNumberFormat format);
inline QString fieldText(CustomNumberFormat format) {
    return toWire(format);
}

struct CustomOptionFields {
    QString id;
    QString name;
    std::optional<QString> color;     // a hex colour text
    std::optional<QString> parentId;  // the option of the parent column this one belongs to

    bool operator==(const CustomOptionFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("color", color), visit("parentId", parentId);
    }
};

// One option of a selection column ("selection_id", "selection_name", "selection_color",
// "parent_selection_id"). Id and name are required texts.
class CustomOption : public Record<CustomOption, CustomOptionFields> {
public:
    static constexpr const char* kTypeName = "CustomOption";
    using Record::Record;

    static CustomOption fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

struct CustomColumnConfigFields {
    std::optional<QString> fieldType;
    std::optional<QString> numberType;
    int decimals = 0;
    std::optional<QString> label;
    std::optional<QString> labelPosition;  // "left" puts the label before the number
    QList<CustomOption> selectionsList;
    std::optional<QString> parentColumnId;
    std::optional<QString> parentColumnKey;

    bool operator==(const CustomColumnConfigFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("fieldType", fieldType), visit("numberType", numberType), visit("decimals", decimals);
        visit("label", label), visit("labelPosition", labelPosition), visit("selectionsList", selectionsList);
        visit("parentColumnId", parentColumnId), visit("parentColumnKey", parentColumnKey);
    }
};

// The configuration of a column ("custom_column_obj"; camel-case keys).
class CustomColumnConfig : public Record<CustomColumnConfig, CustomColumnConfigFields> {
public:
    static constexpr const char* kTypeName = "CustomColumnConfig";
    using Record::Record;

    CustomFieldType type() const { return customFieldTypeFromWire((*this)->fieldType); }
    // "formatted", "percentage" and "withLabel" name their format; anything else is plain.
    CustomNumberFormat numberFormat() const;
    // The text of a number in this column, in the decimal mark of `locale` and without grouping: decimals
    // clamped to 0 ... 10 (halves away from zero as the value reads), then by the format (plain: the shortest
    // form, 2.0 as "2"), trimmed.
    QString formatNumber(double value, const QLocale& locale) const;

    static CustomColumnConfig fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

struct CustomColumnFields {
    QString id;
    QString key;  // tasks keep their values for the column under it
    QString name;
    bool isVisible = true;
    int width = 0;
    CustomColumnConfig config;

    bool operator==(const CustomColumnFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("key", key), visit("name", name), visit("isVisible", isVisible);
        visit("width", width), visit("config", config);
    }
};

// A custom column of a project. Given by GET /api/v1/custom-columns/project/{projectId}/columns.
class CustomColumn : public Record<CustomColumn, CustomColumnFields> {
public:
    static constexpr const char* kTypeName = "CustomColumn";
    using Record::Record;

    CustomFieldType type() const { return (*this)->config.type(); }
    CustomColumn withVisible(bool visible) const;

    static CustomColumn fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

// What the column dialog collects for a create or an update.
struct CustomColumnForm {
    int decimals = 0;
    QString label;
    std::optional<QString> labelPosition;
    QString name;
    CustomNumberFormat numberFormat = CustomNumberFormat::plain;
    QList<CustomOption> options;
    std::optional<QString> parentColumnId;
    CustomFieldType type = CustomFieldType::text;
};

// The "configuration" map of the create and update payloads.
OrderedJson customColumnConfiguration(const CustomColumnForm& form);

// The option a stored selection value names: by name first, else by id; none for a value that is not a
// non-empty text.
std::optional<CustomOption> findCustomOption(const QList<CustomOption>& options, const QVariant& stored);

// Dependencies between the selection columns of one project (a dependent column offers, for a task, only
// the options that belong to the option chosen in its parent column).
// The parent of a dependent selection column; none otherwise.
std::optional<CustomColumn> parentOf(const QList<CustomColumn>& columns, const CustomColumn& column);
// The columns that may be the parent of the column with that id (none: a new column). A column that has
// dependents gets no parent: chains are one level deep.
QList<CustomColumn> eligibleParents(const QList<CustomColumn>& columns, const std::optional<QString>& columnId);
QList<CustomColumn> dependentsOf(const QList<CustomColumn>& columns, const CustomColumn& column);

// A new random key of 21 URL-safe characters (the nanoid scheme) from the system's secure random source;
// the keys of new columns and the ids of new options.
// ---- stored values ----

// A date value: a text that reads as an ISO-8601 date-time, in local time; else none.
std::optional<QDateTime> customDateValue(const QVariant& value);
// A number value: itself, or read from a text ("." as decimal point); else none.
std::optional<double> customNumber(const QVariant& value);
// The member ids of a people value: a list's texts, a text's JSON list, or the text itself when it is no JSON.
QStringList customPeopleIds(const QVariant& value);
// What a number cell's typed text writes: none for an empty text (clears), the number, or an error when the
// text does not read as one (after every "," became ".").
struct CustomNumberInput {
    bool valid = true;
    std::optional<double> value;
    bool operator==(const CustomNumberInput&) const = default;
};
CustomNumberInput readCustomNumberInput(const QString& typed);
// The text a custom number's field opens with: every digit of the stored value, with a point, never in
// exponent form, so that readCustomNumberInput reads it back to the same value (empty for none).
QString customNumberInputText(const std::optional<double>& value);

QString newCustomKey();

}  // namespace tallowen
