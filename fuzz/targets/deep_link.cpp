// Deep links and invitation addresses. Promises: a text is a link or not, never an error; a link's location,
// when it can be made, is one path of safe segments (no dot segments, no empty ones) with at most one encoded
// query value; an unsafe id or token fails as the invalid-link request error and nothing else.
#include <QRegularExpression>

#include "core/utils/errors.h"
#include "core/utils/routes.h"
#include "features/links/data/tallowen_link.h"
#include "fuzz/fuzz_target.h"

namespace tallowen::fuzz {
namespace {

constexpr const char* kTarget = "deep_link";

void checkLocation(const QString& location) {
    static const QRegularExpression shape(
        QStringLiteral("^(/[A-Za-z0-9_.~%-]+)+(\\?(tab|comment)=[A-Za-z0-9_.~%-]*)?$"));
    FUZZ_CHECK(shape.match(location).hasMatch(), location.toUtf8().constData());
    const QString path = location.section(u'?', 0, 0);
    for (const QString& segment : path.split(u'/', Qt::SkipEmptyParts)) {
        FUZZ_CHECK(segment != u"." && segment != u"..", location.toUtf8().constData());
    }
}

template <class Make>
void tryLocation(Make&& make) {
    try {
        checkLocation(make());
    } catch (const RequestException& refused) {
        FUZZ_CHECK(refused.code() == QString::fromLatin1(kInvalidLinkCode));
    } catch (const InvalidPathIdError&) {
    }
}

}  // namespace

int deep_link(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)Routes::isSafeId(text);
    (void)link_ids::isSafeToken(text);
    (void)isPublicLocation(text);

    const std::optional<TallowenLink> link = TallowenLink::parse(text);
    if (!link) return 0;
    FUZZ_CHECK(*link == *TallowenLink::parse(text));
    if (const auto* project = std::get_if<ProjectLink>(&link->value)) {
        tryLocation([&] { return project->route(); });
    } else if (const auto* task = std::get_if<TaskLink>(&link->value)) {
        tryLocation([&] {
            link_ids::requireSafeId(task->taskId);
            return withComment(Routes::task(QStringLiteral("p1"), task->taskId), task->commentId);
        });
    } else if (const auto* comment = std::get_if<CommentLink>(&link->value)) {
        tryLocation([&] {
            link_ids::requireSafeId(comment->commentId);
            return withComment(Routes::task(QStringLiteral("p1"), QStringLiteral("t1")), comment->commentId);
        });
    } else {
        tryLocation([&] { return std::get<InviteLink>(link->value).route(); });
    }
    return 0;
}

}  // namespace tallowen::fuzz
