#pragma once
// The base of every record: an immutable value read from the service and handed around whole.
//
//   struct TaskLabelFields {
//       QString id;
//       QString name;
//       std::optional<QString> colorCode;
//
//       bool operator==(const TaskLabelFields&) const = default;
//       template <class Visit>
//       void forEachField(Visit&& visit) const {
//           visit("id", id), visit("name", name), visit("colorCode", colorCode);
//       }
//   };
//
//   class TaskLabel : public Record<TaskLabel, TaskLabelFields> {
//   public:
//       static constexpr const char* kTypeName = "TaskLabel";
//       using Record::Record;
//   };
//
//   TaskLabel bug({.id = "l1", .name = "Bug"});
//   bug->name;                                               // fields read through ->
//   TaskLabel red = bug.copyWith([](auto& f) { f.colorCode = "#e11d48"; });
//   TaskLabel plain = red.copyWith([](auto& f) { f.colorCode = std::nullopt; });  // clears the field
//
// The fields live in one shared, never-changed block: copying a record is one reference count, and the
// fields (lists included) can only be read. copyWith copies the block, lets the edit change what it names
// and keeps every other field; collections it does not touch stay shared with the source. An edit that
// sets an optional field to std::nullopt clears it, so "not given" and "none" stay apart.
//
// Equality compares every field (a record type is only ever compared with itself); records that share
// their block are equal without looking further. qHash combines the type name and every field in
// declaration order, so records key families of observable values. toString() is the text form for logs:
// "TaskLabel(id: l1, name: Bug, colorCode: null)".
#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <concepts>
#include <cstddef>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/utils/compact_text.h"
#include "core/utils/interned_text.h"
#include "core/utils/optional_date_time.h"
#include "core/utils/optional_number.h"
#include "core/utils/shared_list.h"

namespace tallowen {

namespace record_detail {

inline std::size_t combine(std::size_t seed, std::size_t hash) noexcept {
    return seed ^ (hash + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// Hash of one field. Types of the area add their own `fieldHash` overload beside the type (found by
// argument-dependent lookup); records, sets and maps with a qHash are taken as they are.
inline std::size_t fieldHash(const QString& v) {
    return qHash(v);
}
inline std::size_t fieldHash(bool v) {
    return qHash(v);
}
inline std::size_t fieldHash(int v) {
    return qHash(v);
}
inline std::size_t fieldHash(qint64 v) {
    return qHash(v);
}
inline std::size_t fieldHash(double v) {
    return v == 0 ? 0 : qHash(v);
}  // 0.0 and -0.0 are equal
inline std::size_t fieldHash(const QDateTime& v) {
    return qHash(v);
}
template <class E>
requires std::is_enum_v<E> std::size_t fieldHash(E v) {
    return qHash(static_cast<std::underlying_type_t<E>>(v));
}
template <class T>
requires(!std::is_arithmetic_v<T> && !std::is_enum_v<T> &&
         requires(const T& v) { qHash(v, std::size_t{0}); }) std::size_t fieldHash(const T& v) {
    return qHash(v, std::size_t{0});
}
template <class T>
std::size_t fieldHash(const std::optional<T>& v) {
    return v ? combine(1, fieldHash(*v)) : 0;
}
template <class T>
std::size_t fieldHash(const QList<T>& list) {
    std::size_t seed = std::size_t(list.size());
    for (const T& item : list) seed = combine(seed, fieldHash(item));
    return seed;
}
template <class T>
std::size_t fieldHash(const SharedList<T>& list) {
    return fieldHash(list.list());
}
inline std::size_t fieldHash(const OptionalDouble& v) {
    return fieldHash(std::optional<double>(v));
}

// Text of one field in a record's text form. Types of the area add their own `fieldText` overload beside
// the type; anything with toString() is taken as it is.
inline QString fieldText(const QString& v) {
    return v;
}
inline QString fieldText(bool v) {
    return v ? QStringLiteral("true") : QStringLiteral("false");
}
inline QString fieldText(int v) {
    return QString::number(v);
}
inline QString fieldText(qint64 v) {
    return QString::number(v);
}
inline QString fieldText(double v) {
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}
QString fieldText(const QDateTime& v);
template <class T>
requires requires(const T& v) {
    { v.toString() } -> std::convertible_to<QString>;
}
QString fieldText(const T& v) {
    return v.toString();
}
template <class T>
QString fieldText(const std::optional<T>& v) {
    return v ? fieldText(*v) : QStringLiteral("null");
}
inline QString fieldText(const OptionalCompactText& v) {
    return v ? *v : QStringLiteral("null");
}
inline QString fieldText(const OptionalDateTime& v) {
    return v ? fieldText(*v) : QStringLiteral("null");
}
inline QString fieldText(const OptionalInternedText& v) {
    return v ? *v : QStringLiteral("null");
}
inline QString fieldText(const OptionalDouble& v) {
    return v ? fieldText(*v) : QStringLiteral("null");
}
template <class T>
QString fieldText(const QList<T>& list) {
    QStringList parts;
    parts.reserve(list.size());
    for (const T& item : list) parts.push_back(fieldText(item));
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}
template <class T>
QString fieldText(const SharedList<T>& list) {
    return fieldText(list.list());
}

// Asks the system to map this memory in huge pages: a long list's rows, touched for the first time as they
// are read, then cost a few page faults instead of one for every 4 KiB.
void preferHugePages(const void* data, std::size_t bytes);

// The fields of records made together, side by side in one allocation: each is made in place (from its
// defaults) as the next record is read, and all go with the block.
template <class Fields>
class FieldsBlock {
public:
    explicit FieldsBlock(std::size_t capacity)
        : capacity_(capacity),
          fields_(static_cast<Fields*>(::operator new(capacity * sizeof(Fields), std::align_val_t(alignof(Fields))))) {
        preferHugePages(fields_, capacity * sizeof(Fields));
    }
    ~FieldsBlock() {
        for (std::size_t i = made_; i-- > 0;) fields_[i].~Fields();
        ::operator delete(fields_, std::align_val_t(alignof(Fields)));
    }
    FieldsBlock(const FieldsBlock&) = delete;
    FieldsBlock& operator=(const FieldsBlock&) = delete;

    // The next fields, at their defaults; at most `capacity` in all.
    Fields& add() {
        Fields* fields = new (fields_ + made_) Fields();
        ++made_;
        return *fields;
    }
    std::size_t capacity() const noexcept { return capacity_; }

private:
    std::size_t capacity_;
    std::size_t made_ = 0;
    Fields* fields_;
};

}  // namespace record_detail

template <class Self, class Fields>
class Record {
public:
    // A record with every field at its default.
    Record() : d_(defaults()) {}
    explicit Record(Fields fields) : d_(std::make_shared<const Fields>(std::move(fields))) {}

    const Fields& operator*() const noexcept { return *d_; }
    const Fields* operator->() const noexcept { return d_.get(); }

    // A new record: a copy of these fields after `edit(Fields&)` has changed the ones it names.
    template <class Edit>
    requires std::invocable<Edit&, Fields&> Self copyWith(Edit&& edit)
    const {
        Fields fields = *d_;
        edit(fields);
        return Self(std::move(fields));
    }

    // A record whose fields `build(Fields&)` fills in place, starting from their defaults: for readers of
    // long lists, which then neither move nor destroy a second copy of every row's fields.
    template <class Build>
    requires std::invocable<Build&, Fields&>
    static Self built(Build&& build) {
        auto fields = std::make_shared<Fields>();
        build(*fields);
        Self self;
        static_cast<Record&>(self).d_ = std::move(fields);
        return self;
    }

    // `count` records made together, for the rows of a long list: their fields lie side by side in one
    // allocation that they share, and `build(Fields&)` fills each in turn, in place, from the defaults. The
    // allocation goes with the last of them (a record kept alone keeps it all); copyWith gives a record
    // with a block of its own as always.
    template <class Build>
    requires std::invocable<Build&, Fields&>
    static QList<Self> builtTogether(qsizetype count, Build&& build) {
        QList<Self> out;
        if (count <= 0) return out;
        out.reserve(count);
        auto block = std::make_shared<record_detail::FieldsBlock<Fields>>(std::size_t(count));
        for (qsizetype i = 0; i < count; ++i) {
            Fields& fields = block->add();
            build(fields);
            Self self;
            static_cast<Record&>(self).d_ = std::shared_ptr<const Fields>(block, &fields);
            out.push_back(std::move(self));
        }
        return out;
    }

    // The same record, not merely an equal one.
    bool isSameAs(const Self& other) const noexcept { return d_ == other.d_; }

    QString toString() const {
        QStringList parts;
        d_->forEachField([&parts](const char* name, const auto& value) {
            using record_detail::fieldText;  // and the overloads that the field's own type brings
            parts.push_back(QLatin1String(name) + QStringLiteral(": ") + fieldText(value));
        });
        return QLatin1String(Self::kTypeName) + u'(' + parts.join(QStringLiteral(", ")) + u')';
    }

    friend bool operator==(const Self& a, const Self& b) { return a.d_ == b.d_ || *a.d_ == *b.d_; }

    friend std::size_t qHash(const Self& record, std::size_t seed = 0) {
        seed = record_detail::combine(seed, qHash(QLatin1String(Self::kTypeName)));
        record.d_->forEachField([&seed](const char*, const auto& value) {
            using record_detail::fieldHash;
            seed = record_detail::combine(seed, fieldHash(value));
        });
        return seed;
    }

private:
    static const std::shared_ptr<const Fields>& defaults() {
        static const std::shared_ptr<const Fields> fields = std::make_shared<const Fields>();
        return fields;
    }

    std::shared_ptr<const Fields> d_;
};

}  // namespace tallowen
