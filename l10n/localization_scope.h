#pragma once

#include <QLocale>
#include <QMetaObject>
#include <QObject>
#include <functional>
#include <memory>

class QTranslator;

namespace tallowen {

class AppLocalizations;

// Holds the catalogue of the current locale for everything below it, and tells when it changes.
//
// The root window owns one as a child (or the application object does); AppLocalizations::of(place) finds
// it by walking up place's QObject parents. A change of locale loads the new catalogue at once and emits
// localeChanged() once, so every visible screen can rebuild its texts without a restart. It also installs
// Qt's own translations of its standard dialogs for the new language, where Qt ships them.
class LocalizationScope : public QObject {
    Q_OBJECT

public:
    // Starts with the catalogue of `locale`; a language the catalogue lacks gives German, the first
    // supported locale.
    explicit LocalizationScope(const QLocale& locale, QObject* parent = nullptr);
    explicit LocalizationScope(QObject* parent = nullptr);
    ~LocalizationScope() override;

    // The current catalogue; hold this pointer when a callback must outlive a change of locale.
    std::shared_ptr<const AppLocalizations> catalogue() const { return catalogue_; }
    const QLocale& locale() const { return locale_; }

    // Loads the catalogue of `locale` (German for a language the catalogue lacks). Emits localeChanged()
    // when the language differs from the current one; setting the same language again does nothing.
    void setLocale(const QLocale& locale);

    // Runs `apply` with the current catalogue now, and again after every change of locale for as long as
    // `receiver` lives. The connection ends with the receiver (or the scope).
    QMetaObject::Connection bind(QObject* receiver, std::function<void(const AppLocalizations&)> apply);

    // The scope that serves `place`: `place` itself, a direct child of it or of one of its ancestors, or
    // else a direct child of the application object. Null when there is none.
    static LocalizationScope* find(const QObject* place);

signals:
    // The catalogue is already in place when this is emitted; `localeName` is its language code.
    void localeChanged(const QString& localeName);

private:
    void load(const QLocale& locale);
    void installQtTranslations();

    QLocale locale_;
    std::shared_ptr<const AppLocalizations> catalogue_;
    std::unique_ptr<QTranslator> qtTranslator_;
};

}  // namespace tallowen
