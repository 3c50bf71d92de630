#pragma once
// The preferences store: the application's one key-value store of user settings ("theme_mode", "locale",
// ...), read synchronously from its in-memory copy and written through at once.
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

class QSettings;

namespace tallowen {

class Preferences {
public:
    explicit Preferences(std::unique_ptr<QSettings> settings);
    ~Preferences();

    // The application's store (the platform's native settings of the application).
    static QCoro::Task<std::shared_ptr<Preferences>> open();
    // A store in an INI file (tests, tools).
    static std::shared_ptr<Preferences> openFile(const QString& path);

    bool containsKey(const QString& key) const;
    QVariant value(const QString& key) const;
    // The value when it is a text, else none.
    std::optional<QString> getString(const QString& key) const;
    // The value when it is a boolean (or the text "true" or "false", as text-based stores keep it), else
    // none.
    std::optional<bool> getBool(const QString& key) const;
    // The value when it is an integer (or a text holding one, as text-based stores keep it), else none.
    std::optional<qint64> getInt(const QString& key) const;
    // The value when it is a list of texts, else none. A text-based store gives a one-element list back
    // as a text and an empty list as nothing readable; both are taken as the list they were.
    std::optional<QStringList> getStringList(const QString& key) const;

    // Each write reaches the store before the returned task completes; a store that cannot be written fails
    // with an UnknownException (the in-memory copy already holds the change).
    QCoro::Task<> setString(QString key, QString value);
    QCoro::Task<> setBool(QString key, bool value);
    QCoro::Task<> setInt(QString key, qint64 value);
    QCoro::Task<> setStringList(QString key, QStringList value);
    QCoro::Task<> remove(QString key);

private:
    void sync(const QString& key);

    std::unique_ptr<QSettings> settings_;
};

}  // namespace tallowen
