#pragma once
// The interface languages and their codes.
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace tallowen {

// One interface language. Members in this order: english, german, spanish, portuguese, albanian.
class AppLanguage {
public:
    enum Member : unsigned char { english, german, spanish, portuguese, albanian };

    constexpr AppLanguage(Member member) : member_(member) {}
    constexpr Member member() const { return member_; }
    friend constexpr bool operator==(AppLanguage a, AppLanguage b) { return a.member_ == b.member_; }

    // Every member, in order (the language menus list them so).
    static QList<AppLanguage> values();

    // The language code of the interface locale: "en", "de", "es", "pt", "sq".
    QString appCode() const;
    // The code the service stores in the user's "language": "en", "de", "es", "pt", "alb".
    QString serverCode() const;
    // The name in its own language: "English", "Deutsch", "Español", "Português (Brasil)", "Shqip".
    QString displayName() const;

    // The first member with that application code, or server code; none otherwise.
    static std::optional<AppLanguage> fromApp(QStringView code);
    static std::optional<AppLanguage> fromServer(QStringView code);

private:
    Member member_;
};

}  // namespace tallowen
