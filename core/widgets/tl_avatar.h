#pragma once
#include <QImage>
#include <QList>
#include <QUrl>
#include <QWidget>
#include <optional>

namespace tallowen {

// The first user-perceived character (grapheme cluster) of a text; empty for an empty text.
QString tlFirstGrapheme(const QString& text);
// Initials of a name: the first character of the first word and, with two or more words, of the
// last word, upper-cased; "?" for a blank name.
QString tlInitials(const QString& name);
// The eight avatar colours (the same in both themes).
const QList<QColor>& tlAvatarPalette();

// Paints one avatar circle in `rect`: the picture when given (cover, clipped to the circle), else
// the initials in white on `color`.
void tlPaintAvatar(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color,
                   const QImage& picture);

// A person: a circle with their picture (through the TlImageCache of the window) or their
// initials on a colour derived from the name. A picture that fails to load leaves the initials.
class TlAvatar : public QWidget {
    Q_OBJECT
public:
    TlAvatar(const QString& name, qreal size, QWidget* parent = nullptr);

    // A stable colour for a name: a 31-based hash of its UTF-16 code units, low 31 bits, mod 8.
    static QColor colorFor(const QString& name);

    QString name() const { return m_name; }
    void setName(const QString& name);
    void setImageUrl(const QString& url);
    QString imageUrl() const { return m_imageUrl; }
    // A colour that replaces the name's colour.
    void setColor(const std::optional<QColor>& color);
    QColor effectiveColor() const { return m_color.value_or(colorFor(m_name)); }
    qreal avatarSize() const { return m_size; }
    void setAvatarSize(qreal size);
    // The picture as currently shown (null while showing the initials).
    QImage picture() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void load();

    QString m_name;
    QString m_imageUrl;
    std::optional<QColor> m_color;
    qreal m_size;
};

// A person of an avatar stack.
struct TlPerson {
    QString name;
    QString imageUrl;
};

// Overlapping avatars: at most `max` people and a "+N" bubble for the rest. Each item sits in a
// 2-wide ring of the surface colour; item i is placed at i * (size - 8), later items on top.
class TlAvatarStack : public QWidget {
    Q_OBJECT
public:
    TlAvatarStack(qreal size, int max, QWidget* parent = nullptr);

    void setPeople(const QList<TlPerson>& people);
    const QList<TlPerson>& people() const { return m_people; }
    void setMax(int max);

    struct Geometry {
        int shown = 0;        // avatars drawn
        int extra = 0;        // people behind the bubble
        int count = 0;        // circles in all (avatars and the bubble)
        QSizeF size;          // of the whole stack
        QList<QRectF> items;  // each item's ring box, left to right
    };
    static Geometry geometryFor(int people, int max, qreal size);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<TlPerson> m_people;
    qreal m_size;
    int m_max;
};

// A project's tile: a rounded square in the project's colour with the first character of its name.
class TlProjectIcon : public QWidget {
    Q_OBJECT
public:
    TlProjectIcon(const QString& name, const QColor& color, qreal size, QWidget* parent = nullptr);

    void setName(const QString& name);
    void setColor(const QColor& color);
    // The character shown: the first of the trimmed name, upper-cased; "?" when blank.
    static QString letterFor(const QString& name);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    QColor m_color;
    qreal m_size;
};

}  // namespace tallowen
