/*
 * Wraps one QSettings object behind typed reads and write-through setters. The typed getters fetch
 * the raw QVariant and look at its stored type rather than let Qt convert it, so a value of
 * another kind comes back as none. Setters change the QSettings object first and then call sync,
 * which throws on failure. They are coroutines without a suspension point: the work is over when
 * the call returns, and an exception waits in the task until it is awaited.
 */
#include "core/storage/preferences.h"

#include <QSettings>

#include "core/utils/errors.h"

namespace tallowen {

Preferences::Preferences(std::unique_ptr<QSettings> settings) : settings_(std::move(settings)) {}

// Defined here because the header only forward-declares QSettings, and deleting it through the
// unique_ptr needs the full type.
Preferences::~Preferences() = default;

QCoro::Task<std::shared_ptr<Preferences>> Preferences::open() {
    co_return std::make_shared<Preferences>(
        std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tallowen"),
                                    QStringLiteral("preferences")));
}

std::shared_ptr<Preferences> Preferences::openFile(const QString& path) {
    return std::make_shared<Preferences>(std::make_unique<QSettings>(path, QSettings::IniFormat));
}

bool Preferences::containsKey(const QString& key) const {
    return settings_->contains(key);
}

QVariant Preferences::value(const QString& key) const {
    return settings_->value(key);
}

std::optional<QString> Preferences::getString(const QString& key) const {
    const QVariant stored = settings_->value(key);
    // A missing key gives an invalid QVariant, whose type is not QString either, so absent and
    // non-text values both end here.
    if (stored.typeId() != QMetaType::QString) return std::nullopt;
    return stored.toString();
}

std::optional<bool> Preferences::getBool(const QString& key) const {
    const QVariant stored = settings_->value(key);
    if (stored.typeId() == QMetaType::Bool) return stored.toBool();
    if (stored.typeId() == QMetaType::QString) {
        // The match is exact: "TRUE" and "1" give none.
        if (stored.toString() == QLatin1String("true")) return true;
        if (stored.toString() == QLatin1String("false")) return false;
    }
    return std::nullopt;
}

std::optional<qint64> Preferences::getInt(const QString& key) const {
    const QVariant stored = settings_->value(key);
    switch (stored.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
            return stored.toLongLong();
        case QMetaType::QString: {
            bool whole = false;
            // toLongLong clears `whole` unless the text is an integer that fits: "42" gives 42,
            // while "4.2" and "" give none.
            const qint64 value = stored.toString().toLongLong(&whole);
            return whole ? std::optional<qint64>(value) : std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

std::optional<QStringList> Preferences::getStringList(const QString& key) const {
    // Must come before the type switch: a missing key and an empty list from an INI file both read
    // as an invalid QVariant, and only contains tells them apart.
    if (!settings_->contains(key)) return std::nullopt;
    const QVariant stored = settings_->value(key);
    switch (stored.typeId()) {
        case QMetaType::QStringList:
            return stored.toStringList();
        case QMetaType::QString:
            return QStringList{stored.toString()};
        case QMetaType::UnknownType:
            return QStringList();  // how an INI file keeps an empty list
        case QMetaType::QVariantList: {
            QStringList texts;
            for (const QVariant& item : stored.toList()) {
                // One item that is not a text rejects the whole list; no partial list is returned.
                if (item.typeId() != QMetaType::QString) return std::nullopt;
                texts.push_back(item.toString());
            }
            return texts;
        }
        default:
            return std::nullopt;
    }
}

void Preferences::sync(const QString& key) {
    // QSettings::sync returns nothing, so the outcome is taken from status.
    settings_->sync();
    if (settings_->status() != QSettings::NoError) {
        throw UnknownException(QStringLiteral("the preference \"%1\" could not be stored in %2")
                                   .arg(key, settings_->fileName()));
    }
}

QCoro::Task<> Preferences::setString(QString key, QString value) {
    settings_->setValue(key, value);
    sync(key);
    co_return;
}

QCoro::Task<> Preferences::setBool(QString key, bool value) {
    settings_->setValue(key, value);
    sync(key);
    co_return;
}

QCoro::Task<> Preferences::setInt(QString key, qint64 value) {
    settings_->setValue(key, value);
    sync(key);
    co_return;
}

QCoro::Task<> Preferences::setStringList(QString key, QStringList value) {
    settings_->setValue(key, value);
    sync(key);
    co_return;
}

QCoro::Task<> Preferences::remove(QString key) {
    settings_->remove(key);
    sync(key);
    co_return;
}

}  // namespace tallowen
