#pragma once
// The small views the signed-out forms are made of: the product's pictures, the password checklist, the
// prompt under a form, the "or with email" divider, the terms notice, and the error line of a form.
//
//   auto* checklist = new PasswordChecklist;
//   connect(password->lineEdit(), &QLineEdit::textChanged, checklist,
//           [checklist](const QString& text) { checklist->setPolicy(PasswordPolicy(text)); });
#include <QCoroTask>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>

#include "core/utils/password_policy.h"

namespace tallowen {

class AppLocalizations;
class AuthErrorSlot;
class Container;
class FormErrorBanner;
class TlLabel;
class TlTextButton;
class TlTween;
struct TlTextStyle;
struct TlTextTheme;

// Runs `apply` with the catalogue now and again after every change of language while `receiver` lives
// (the LocalizationScope of the run; without one the English catalogue, once).
void authBindTexts(QObject* receiver, std::function<void(const AppLocalizations&)> apply);

// The title of a signed-out form (the small display style at 28, a heading) and the text under it (`style`
// in the third text colour); both wrap.
TlLabel* makeAuthTitle();
TlLabel* makeAuthSubtitle(TlTextStyle TlTextTheme::*style);
// Takes the keyboard focus away from the fields of `form` (before a submission waits).
void clearFormFocus(QWidget* form);
// Sends a form: `busy(true)` and the error line cleared now; when `task` ends, its error on the line if it
// failed, then `busy(false)` and, after a failure, the keyboard focus on `retry` (when given) so that the
// next attempt can be typed at once. Nothing happens after `form` is gone.
void submitAuthForm(QWidget* form, QCoro::Task<> task, AuthErrorSlot* error, std::function<void(bool)> busy,
                    QWidget* retry = nullptr);

// The pictures of the sign-in screens (vector files among the application's resources).
namespace AuthAssets {
// The mark and the name side by side (sign-in card, brand pane).
QString fullLogo(bool dark);
// The mark alone and the name alone (the splash screen's intro).
QString logo(bool dark);
QString name(bool dark);
QString googleMark();
QString appleLogo();

// The picture at `path` fitted into `box` (its aspect kept), drawn for `devicePixelRatio`; a null pixmap
// when the file is missing. `tint`, when valid, paints every opaque pixel in that colour.
QPixmap picture(const QString& path, const QSize& box, qreal devicePixelRatio, const QColor& tint = {});
// The picture's own size (its aspect); empty when the file is missing.
QSizeF naturalSize(const QString& path);
}  // namespace AuthAssets

// A picture of the current theme's variant, `height` high (width from its aspect), at the left of its
// box. With a name it is announced as an image of that name, without one it is hidden from assistive
// technology.
class AuthPicture : public QWidget {
    Q_OBJECT
public:
    using PathFor = QString (*)(bool dark);
    AuthPicture(PathFor path, int height, QWidget* parent = nullptr);

    // Shows one theme's variant whatever the theme (a logo on a fixed dark fill).
    void setForcedDark(bool dark) {
        m_forcedDark = dark;
        update();
    }
    QString currentPath() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    PathFor m_path;
    int m_height;
    std::optional<bool> m_forcedDark;
};

// The strength bar (four segments in the colour of the score) and the four rules of a new password
// (length, cases, number, symbol) with their met state. Rebuilt by its owner whenever the text changes.
class PasswordChecklist : public QWidget {
    Q_OBJECT
public:
    explicit PasswordChecklist(QWidget* parent = nullptr);

    void setPolicy(const PasswordPolicy& policy);
    const PasswordPolicy& policy() const { return m_policy; }

    // The colour segment `index` (0 to 3) settles on: the score's colour for the segments below the
    // score, `muted` for the others.
    QColor segmentColor(int index) const;
    // The rule items in order (length, cases, number, symbol).
    QList<QWidget*> ruleItems() const { return m_items; }
    static bool ruleMet(const PasswordPolicy& policy, int rule);

private:
    class Bar;
    class Rule;
    class Wrap;

    PasswordPolicy m_policy{QString()};
    Bar* m_bar;
    Wrap* m_wrap;
    QList<QWidget*> m_items;
};

// A question and a link-like action under a form, centred, wrapping when narrow. Without an action the
// action shows greyed out and ignores clicks.
class AuthPrompt : public QWidget {
    Q_OBJECT
public:
    AuthPrompt(const QString& text, const QString& actionLabel, std::function<void()> action,
               QWidget* parent = nullptr);

    void setTexts(const QString& text, const QString& actionLabel);
    // Replaces the action (none disables it).
    void setAction(std::function<void()> action);
    TlTextButton* actionButton() const { return m_button; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(int width);
    TlLabel* m_text;
    TlTextButton* m_button;
    std::function<void()> m_action;
};

// A line, "or with email", and a line.
class OrDivider : public QWidget {
    Q_OBJECT
public:
    explicit OrDivider(QWidget* parent = nullptr);
    TlLabel* label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TlLabel* m_label;
};

// "By continuing you agree to the Terms of use and Privacy Policy.": the two links open the public web
// site's "/terms" and "/privacy" pages in the system browser, without waiting for the result.
class TermsNotice : public QWidget {
    Q_OBJECT
public:
    explicit TermsNotice(Container& container, QWidget* parent = nullptr);

    // The addresses the links open.
    static QUrl termsUrl();
    static QUrl privacyUrl();
    // Opens a link of the notice, as a click on it does ("terms" or "privacy").
    void openLink(const QString& which);
    QString html() const;

protected:
    bool event(QEvent* event) override;

private:
    void rebuild();

    Container& m_container;
    class Text;
    Text* m_text;
};

// The error of a form's last attempt: nothing while there is none, else `gap` pixels of space and the
// kit's error banner with the error's localised message (which follows a change of language).
class AuthErrorSlot : public QWidget {
    Q_OBJECT
public:
    explicit AuthErrorSlot(int gap, QWidget* parent = nullptr);

    void setError(std::exception_ptr error);
    std::exception_ptr error() const { return m_error; }
    // The message shown; empty while there is no error.
    QString message() const;
    FormErrorBanner* banner() const { return m_banner; }

private:
    void showMessage();

    int m_gap;
    std::exception_ptr m_error;
    FormErrorBanner* m_banner = nullptr;
};

}  // namespace tallowen
