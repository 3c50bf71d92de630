#pragma once
// A list one pointer wide, for the fields of records that long lists hold. A QList takes three words even
// when it is empty or shared with the next row's; a task list has tens of thousands of rows with several
// lists each, most of them empty or the very list the row before holds.
//
//   SharedList<QString> ids = QList<QString>{"a", "b"};   // made from a QList, implicitly
//   const QList<QString>& plain = ids;                     // read as the QList it holds
//   for (const QString& id : ids) use(id);
//   ids.push_back("c");                                    // copies the items first if they are shared
//
// Copying is one reference count; an empty list holds nothing at all. Reading goes through the same calls
// as a const QList's; a change copies the items first when another list shares them, as QList does.
#include <QList>
#include <QSharedData>
#include <algorithm>
#include <initializer_list>
#include <utility>

namespace tallowen {

template <class T>
class SharedList {
public:
    using value_type = T;
    using size_type = qsizetype;
    using const_iterator = typename QList<T>::const_iterator;
    using iterator = const_iterator;  // items are changed through the calls below, never in place
    using const_reference = const T&;
    using reference = const T&;

    SharedList() noexcept = default;
    SharedList(QList<T> items) {  // NOLINT: stands in for QList fields, so made implicitly
        if (!items.isEmpty()) d_ = new Node(std::move(items));
    }
    SharedList(std::initializer_list<T> items) : SharedList(QList<T>(items)) {}

    const QList<T>& list() const noexcept { return d_ ? d_->items : emptyList(); }
    operator const QList<T>&() const noexcept { return list(); }  // NOLINT: read as the QList it is
    // The very same items, not merely equal ones.
    bool isSharedWith(const SharedList& other) const noexcept { return d_ == other.d_; }

    const_iterator begin() const noexcept { return list().cbegin(); }
    const_iterator end() const noexcept { return list().cend(); }
    const_iterator cbegin() const noexcept { return list().cbegin(); }
    const_iterator cend() const noexcept { return list().cend(); }
    auto rbegin() const noexcept { return list().crbegin(); }
    auto rend() const noexcept { return list().crend(); }

    qsizetype size() const noexcept { return d_ ? d_->items.size() : 0; }
    qsizetype count() const noexcept { return size(); }
    qsizetype length() const noexcept { return size(); }
    bool isEmpty() const noexcept { return size() == 0; }
    bool empty() const noexcept { return isEmpty(); }
    const T* constData() const noexcept { return list().constData(); }

    const T& at(qsizetype i) const { return list().at(i); }
    const T& operator[](qsizetype i) const { return list().at(i); }
    const T& first() const { return list().first(); }
    const T& last() const { return list().last(); }
    const T& constFirst() const { return list().constFirst(); }
    const T& constLast() const { return list().constLast(); }
    const T& front() const { return list().front(); }
    const T& back() const { return list().back(); }
    T value(qsizetype i) const { return list().value(i); }
    T value(qsizetype i, const T& fallback) const { return list().value(i, fallback); }
    template <class U>
    bool contains(const U& item) const {
        return list().contains(item);
    }
    template <class U>
    qsizetype indexOf(const U& item, qsizetype from = 0) const {
        return list().indexOf(item, from);
    }
    template <class U>
    qsizetype count(const U& item) const {
        return list().count(item);
    }
    QList<T> mid(qsizetype pos, qsizetype length = -1) const { return list().mid(pos, length); }
    QList<T> first(qsizetype n) const { return list().first(n); }
    QList<T> sliced(qsizetype pos) const { return list().sliced(pos); }
    QList<T> sliced(qsizetype pos, qsizetype n) const { return list().sliced(pos, n); }

    // Changes; each copies the items first when another list shares them.
    QList<T>& edit() {
        if (!d_) d_ = new Node(QList<T>());
        else d_.detach();
        return d_->items;
    }
    void push_back(T item) { edit().push_back(std::move(item)); }
    void append(T item) { edit().append(std::move(item)); }
    void append(const QList<T>& items) {
        if (!items.isEmpty()) edit().append(items);
    }
    void prepend(T item) { edit().prepend(std::move(item)); }
    void push_front(T item) { edit().push_front(std::move(item)); }
    void insert(qsizetype i, T item) { edit().insert(i, std::move(item)); }
    void replace(qsizetype i, T item) { edit().replace(i, std::move(item)); }
    void removeAt(qsizetype i) { edit().removeAt(i); }
    void removeFirst() { edit().removeFirst(); }
    void removeLast() { edit().removeLast(); }
    T takeAt(qsizetype i) { return edit().takeAt(i); }
    template <class U>
    qsizetype removeAll(const U& item) {
        return contains(item) ? edit().removeAll(item) : 0;
    }
    template <class U>
    bool removeOne(const U& item) {
        return contains(item) && edit().removeOne(item);
    }
    template <class Predicate>
    qsizetype removeIf(Predicate pred) {
        if (std::none_of(begin(), end(), pred)) return 0;
        return edit().removeIf(pred);
    }
    void clear() noexcept { d_.reset(); }
    void reserve(qsizetype n) {
        if (n > size()) edit().reserve(n);
    }
    SharedList& operator+=(T item) {
        push_back(std::move(item));
        return *this;
    }
    SharedList& operator+=(const QList<T>& items) {
        append(items);
        return *this;
    }
    SharedList& operator<<(T item) {
        push_back(std::move(item));
        return *this;
    }

    friend bool operator==(const SharedList& a, const SharedList& b) {
        return a.d_ == b.d_ || a.list() == b.list();
    }
    friend bool operator==(const SharedList& a, const QList<T>& b) { return a.list() == b; }

private:
    struct Node : QSharedData {
        explicit Node(QList<T> list) : items(std::move(list)) {}
        QList<T> items;
    };
    static const QList<T>& emptyList() noexcept {
        static const QList<T> empty;
        return empty;
    }

    QExplicitlySharedDataPointer<Node> d_;
};

}  // namespace tallowen
