#pragma once
#include <QString>
#include <utility>

namespace tallowen {

// The rules a new password must meet, for the sign-up and password forms and their checklist.
// The text is kept as typed; only the length rule ignores surrounding white space.
class PasswordPolicy {
public:
    explicit PasswordPolicy(QString password) : password_(std::move(password)) {}

    const QString& password() const { return password_; }
    // 8 to 32 characters once surrounding white space is removed.
    bool hasLength() const;
    // An ASCII lower-case and an ASCII upper-case letter.
    bool hasCases() const;
    bool hasNumber() const;
    // One of the 32 printable ASCII characters that are neither a letter, a digit nor the blank.
    bool hasSymbol() const;
    // How many of the four rules hold, 0 to 4.
    int score() const;
    bool isValid() const { return score() == 4; }

    friend bool operator==(const PasswordPolicy&, const PasswordPolicy&) = default;

private:
    QString password_;
};

}  // namespace tallowen
