/*
 * Carries method calls between two ends in one process, turning each argument and each successful
 * reply into bytes and back, so that only values the codec knows get across. A call passes from
 * invokeMethod through a queued turn to the peer's receive and its handler; the reply returns
 * through another queued turn on the calling end. A caller's reply callback therefore never runs
 * inside its own invokeMethod. Encoder and decoder must agree on tags, field widths, order and
 * stream version.
 */
#include "host/method_channel.h"

#include <QDataStream>
#include <QIODevice>
#include <QStringList>
#include <limits>
#include <memory>

namespace tallowen {

namespace {

// Each value starts with one of these as a single byte, from 0 for null to 7 for a map.
// Renumbering or reordering them changes the encoding on both sides.
enum Tag : quint8 { kNull = 0, kFalse, kTrue, kInt, kDouble, kString, kList, kMap };
constexpr int kMaxDepth = 32;

bool encodeInto(QDataStream& out, const QVariant& value, int depth) {
    // The top value has depth 0, so a number inside 32 nested variant lists passes and one inside
    // 33 is refused. The limit also bounds the recursion.
    if (depth > kMaxDepth) return false;
    if (!value.isValid() || value.typeId() == QMetaType::Nullptr) {
        out << quint8(kNull);
        return true;
    }
    switch (value.typeId()) {
        case QMetaType::Bool:
            out << quint8(value.toBool() ? kTrue : kFalse);
            return true;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::UInt:
            // Every integer type handled here is widened to signed 64 bits, so the original width
            // is not kept: a short comes back as a qlonglong.
            out << quint8(kInt) << qint64(value.toLongLong());
            return true;
        case QMetaType::ULongLong: {
            const qulonglong n = value.toULongLong();
            // An unsigned value above 9223372036854775807 would turn negative as qint64, so it is
            // refused instead of altered.
            if (n > qulonglong(std::numeric_limits<qint64>::max())) return false;
            out << quint8(kInt) << qint64(n);
            return true;
        }
        case QMetaType::Double:
        case QMetaType::Float:
            out << quint8(kDouble) << value.toDouble();
            return true;
        case QMetaType::QString:
            out << quint8(kString) << value.toString();
            return true;
        case QMetaType::QStringList: {
            const QStringList list = value.toStringList();
            out << quint8(kList) << quint32(list.size());
            // Each string carries its own tag, because the decoder knows only one kind of list and
            // reads a tag before every item. The list comes back as a QVariantList.
            for (const QString& item : list) out << quint8(kString) << item;
            return true;
        }
        case QMetaType::QVariantList: {
            const QVariantList list = value.toList();
            out << quint8(kList) << quint32(list.size());
            for (const QVariant& item : list) {
                if (!encodeInto(out, item, depth + 1)) return false;
            }
            return true;
        }
        case QMetaType::QVariantMap: {
            const QVariantMap map = value.toMap();
            out << quint8(kMap) << quint32(map.size());
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                // Keys are strings by type and go without a tag; the decoder reads the bare key
                // first and then the tagged value.
                out << it.key();
                if (!encodeInto(out, it.value(), depth + 1)) return false;
            }
            return true;
        }
        case QMetaType::QVariantHash: {
            const QVariantHash hash = value.toHash();
            // Copying into a map sorts the keys, so the bytes do not depend on the hash's order.
            // The depth stays the same because this is still the same level of nesting.
            QVariantMap map;
            for (auto it = hash.cbegin(); it != hash.cend(); ++it) map.insert(it.key(), it.value());
            return encodeInto(out, map, depth);
        }
        default:
            return false;  // pointers, dates, byte arrays, objects: not carried
    }
}

bool decodeFrom(QDataStream& in, QVariant& value, int depth) {
    if (depth > kMaxDepth) return false;
    quint8 tag = 0;
    in >> tag;
    // A failed read leaves the tag at 0, which is null, so without this check empty or cut-off
    // bytes would decode as a null value.
    if (in.status() != QDataStream::Ok) return false;
    switch (tag) {
        case kNull:
            value = QVariant();
            return true;
        case kFalse:
        case kTrue:
            value = QVariant(tag == kTrue);
            return true;
        case kInt: {
            qint64 n = 0;
            in >> n;
            value = QVariant(qlonglong(n));
            break;
        }
        case kDouble: {
            double d = 0;
            in >> d;
            value = QVariant(d);
            break;
        }
        case kString: {
            QString s;
            in >> s;
            value = QVariant(s);
            break;
        }
        case kList: {
            quint32 count = 0;
            in >> count;
            QVariantList list;
            // The count comes from the bytes and is not used to reserve memory. If it promises
            // more items than follow, the first missing one fails and ends the loop.
            for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
                QVariant item;
                if (!decodeFrom(in, item, depth + 1)) return false;
                list.append(item);
            }
            value = list;
            break;
        }
        case kMap: {
            quint32 count = 0;
            in >> count;
            QVariantMap map;
            for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
                QString key;
                in >> key;
                QVariant item;
                // A failed key read needs no check of its own: the stream keeps its error status,
                // so this call returns false.
                if (!decodeFrom(in, item, depth + 1)) return false;
                map.insert(key, item);
            }
            value = map;
            break;
        }
        default:
            return false;
    }
    // Catches content cut short after a good tag, such as an integer tag followed by only three
    // bytes.
    return in.status() == QDataStream::Ok;
}

}  // namespace

std::optional<QByteArray> encodeChannelValue(const QVariant& value) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The layout of streamed types depends on the stream version, so encoder and decoder set the
    // same one and do not follow the default of the Qt in use.
    out.setVersion(QDataStream::Qt_6_4);
    if (!encodeInto(out, value, 0)) return std::nullopt;
    return bytes;
}

std::optional<QVariant> decodeChannelValue(const QByteArray& bytes) {
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    QVariant value;
    // Bytes left over after the value make the whole input malformed: a single 0 byte is null, but
    // two 0 bytes are refused.
    if (!decodeFrom(in, value, 0) || !in.atEnd()) return std::nullopt;
    return value;
}

// One end of a LocalMethodChannel.
class LocalChannelEnd final : public ChannelEndpoint {
public:
    LocalChannelEnd(QString name, QObject* parent) : ChannelEndpoint(parent), name_(std::move(name)) {}

    void setPeer(LocalChannelEnd* peer) { peer_ = peer; }

    QString name() const override { return name_; }

    void invokeMethod(const QString& method, const QVariant& argument, ChannelResult onReply) override {
        QPointer<LocalChannelEnd> self(this);
        const std::optional<QByteArray> bytes = encodeChannelValue(argument);
        if (!bytes) {
            // Early failures are answered through the queue as well, so callers see the same order
            // of events whether a call fails at once or is delivered.
            answerLater(std::move(onReply),
                        ChannelReply::error(QStringLiteral("invalid-argument"),
                                            QStringLiteral("value not carried by the channel")));
            return;
        }
        if (!peer_) {
            answerLater(std::move(onReply), ChannelReply::notImplemented());
            return;
        }
        // The peer is the context of the queued call: if it is destroyed before its turn, Qt drops
        // the call and no reply follows. Otherwise calls arrive in the order they were made.
        QMetaObject::invokeMethod(
            peer_.data(),
            [peer = peer_, self, method, bytes = *bytes, onReply = std::move(onReply)]() mutable {
                auto deliver = [self, onReply = std::move(onReply)](ChannelReply reply) mutable {
                    // The handler may keep its result callback for longer than the calling end
                    // lives; the reply is then dropped.
                    if (self) self->answerLater(std::move(onReply), std::move(reply));
                };
                peer->receive(method, bytes, std::move(deliver));
            },
            Qt::QueuedConnection);
    }

    void setMethodCallHandler(ChannelHandler handler) override { handler_ = std::move(handler); }

private:
    void receive(const QString& method, const QByteArray& bytes, ChannelResult deliver) {
        const std::optional<QVariant> argument = decodeChannelValue(bytes);
        if (!argument) {
            deliver(ChannelReply::error(QStringLiteral("invalid-argument")));
            return;
        }
        if (!handler_) {
            deliver(ChannelReply::notImplemented());
            return;
        }
        // The handler may answer later or never twice: only the first answer counts.
        auto answered = std::make_shared<bool>(false);
        // The flag is held by shared pointer, so copies of this callback count as one answer. A
        // handler that never calls it leaves the caller without a reply, as nothing here times
        // out.
        ChannelResult result = [answered, deliver = std::move(deliver)](ChannelReply reply) mutable {
            if (*answered) return;
            *answered = true;
            // Only a successful reply has its value passed through the codec, so the caller gets
            // the same types as for an argument, for example a qlonglong for an int. Other replies
            // go back unchanged.
            if (reply.isSuccess()) {
                std::optional<QByteArray> value = encodeChannelValue(reply.value);
                std::optional<QVariant> copy = value ? decodeChannelValue(*value) : std::nullopt;
                if (!copy) {
                    deliver(ChannelReply::error(QStringLiteral("invalid-reply"),
                                                QStringLiteral("reply not carried by the channel")));
                    return;
                }
                reply.value = *copy;
            }
            deliver(std::move(reply));
        };
        const ChannelHandler handler = handler_;  // the handler may replace itself while it runs
        handler(method, *argument, std::move(result));
    }

    void answerLater(ChannelResult onReply, ChannelReply reply) {
        // A caller that passed no callback wants no answer, so no turn is queued for it.
        if (!onReply) return;
        QMetaObject::invokeMethod(
            this,
            [onReply = std::move(onReply), reply = std::move(reply)]() mutable { onReply(std::move(reply)); },
            Qt::QueuedConnection);
    }

    QString name_;
    QPointer<LocalChannelEnd> peer_;
    ChannelHandler handler_;
};

LocalMethodChannel::LocalMethodChannel(const QString& name, QObject* parent)
    : QObject(parent), host_(new LocalChannelEnd(name, this)), library_(new LocalChannelEnd(name, this)) {
    // Joined only now, because each end needs the other to exist first.
    host_->setPeer(library_);
    library_->setPeer(host_);
}

LocalMethodChannel::~LocalMethodChannel() = default;

ChannelEndpoint* LocalMethodChannel::hostEnd() const {
    return host_;
}
ChannelEndpoint* LocalMethodChannel::libraryEnd() const {
    return library_;
}

}  // namespace tallowen
