/*
 * Draws 128 random bits, stamps the version and variant over a few of them, and spells the bytes
 * out as dashed hexadecimal.
 */
#include "features/docs/data/doc_id.h"

#include <QRandomGenerator>
#include <array>

namespace tallowen {

QString newDocId() {
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    std::array<unsigned char, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<unsigned char>(words[i / 4] >> (8 * (i % 4)));
    }
    // Six bits are fixed: byte 6 gets the high digit 4 (0xAB becomes 0x4B) and byte 8 the top bits
    // 10 (0xFF becomes 0xBF).
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    static constexpr char kHex[] = "0123456789abcdef";
    QString id;
    id.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) id.append(u'-');
        id.append(QLatin1Char(kHex[bytes[i] >> 4]));
        id.append(QLatin1Char(kHex[bytes[i] & 0x0F]));
    }
    return id;
}

}  // namespace tallowen
