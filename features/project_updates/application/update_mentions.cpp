/*
 * Finds "@name" spans by scanning a text left to right against a list of names. The other two
 * functions build on that scan: one rewrites the spans as numbered placeholders, the other narrows
 * a list of people to those named. Both pass names parallel to their own list, so a span's index
 * leads back to its entry.
 */
#include "features/project_updates/application/update_mentions.h"

#include <QSet>

namespace tallowen {

namespace {

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c.isMark();
}

}  // namespace

QList<UpdateMentionSpan> updateMentionSpans(const QString& text, const QList<QString>& names) {
    QList<UpdateMentionSpan> spans;
    qsizetype at = text.indexOf(u'@');
    while (at >= 0) {
        const QStringView rest = QStringView(text).mid(at + 1);
        qsizetype best = -1;
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString& name = names.at(i);
            if (name.isEmpty() || !rest.startsWith(name)) continue;
            // The boundary test needs name characters on both sides: "Ana" fails in "@Anabel", but
            // a name ending in "." may have a letter after it.
            if (rest.size() > name.size() && isNameChar(rest.at(name.size())) && isNameChar(name.back())) continue;
            if (best < 0 || name.size() > names.at(best).size()) best = i;
        }
        if (best >= 0) {
            spans.push_back({at, names.at(best).size() + 1, best});
            at = text.indexOf(u'@', at + names.at(best).size() + 1);
        } else {
            at = text.indexOf(u'@', at + 1);
        }
    }
    return spans;
}

QString withMentionPlaceholders(const QString& text, const QList<UpdateMention>& mentions) {
    QList<QString> names;
    names.reserve(mentions.size());
    for (const UpdateMention& mention : mentions) names.push_back(mention->userName);
    QString out;
    qsizetype from = 0;
    // With mentions Ana and Bo, "Hi @Bo!" has the span start 3, length 3, name 1 and becomes "Hi
    // {1}!".
    for (const UpdateMentionSpan& span : updateMentionSpans(text, names)) {
        // The same name twice in the list stands for its first position.
        const qsizetype index = names.indexOf(names.at(span.name));
        out += QStringView(text).mid(from, span.start - from);
        out += u'{' + QString::number(index) + u'}';
        from = span.start + span.length;
    }
    out += QStringView(text).mid(from);
    return out;
}

QList<UpdatePerson> peopleNamedIn(const QString& content, const QList<UpdatePerson>& people) {
    QList<QString> names;
    names.reserve(people.size());
    for (const UpdatePerson& person : people) names.push_back(person.name);
    // Collected by name and not by span index, so people who share a name are all kept.
    QSet<QString> named;
    for (const UpdateMentionSpan& span : updateMentionSpans(content, names)) named.insert(names.at(span.name));
    QList<UpdatePerson> out;
    QSet<QString> ids;
    for (const UpdatePerson& person : people) {
        if (!named.contains(person.name) || ids.contains(person.id)) continue;
        ids.insert(person.id);
        out.push_back(person);
    }
    return out;
}

}  // namespace tallowen
