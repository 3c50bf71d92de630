#pragma once
// The host's implementation of the window channel: two ends in one process, joined through the value codec.

#include <QByteArray>
#include <QPointer>
#include <optional>

#include "host/window_channel.h"

namespace tallowen {

// Encodes a channel value; none when the value (or anything inside it) is of a kind the channel does not
// carry. Maps must have string keys; nesting is limited to 32 levels.
std::optional<QByteArray> encodeChannelValue(const QVariant& value);
// Decodes what encodeChannelValue produced: strings as QString, numbers as qlonglong or double, lists as
// QVariantList, maps as QVariantMap, null as an invalid QVariant. None when the bytes are malformed.
std::optional<QVariant> decodeChannelValue(const QByteArray& bytes);

class LocalChannelEnd;

// A channel whose two ends live in this process on one thread. The ends are children of the channel and
// end with it.
class LocalMethodChannel : public QObject {
public:
    explicit LocalMethodChannel(const QString& name, QObject* parent = nullptr);
    ~LocalMethodChannel() override;

    ChannelEndpoint* hostEnd() const;
    ChannelEndpoint* libraryEnd() const;

private:
    LocalChannelEnd* host_;
    LocalChannelEnd* library_;
};

}  // namespace tallowen
