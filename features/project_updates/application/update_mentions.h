#pragma once
// "@name" in the text of an update. A name counts only as a whole word: "@Ana" inside "@Anabel" is not Ana,
// and where several names fit at one "@" the longest wins ("@Ana Lima" over "@Ana").
#include <QList>
#include <QString>

#include "features/project_updates/data/project_update.h"

namespace tallowen {

struct UpdateMentionSpan {
    qsizetype start = 0;   // of the "@"
    qsizetype length = 0;  // "@" and the name
    qsizetype name = 0;    // index into the names given
};

// Every "@name" of `text`, left to right, not overlapping. Empty names never match.
QList<UpdateMentionSpan> updateMentionSpans(const QString& text, const QList<QString>& names);

// An edited text as it is stored: each "@name" of one of `mentions` becomes "{i}", i its position.
QString withMentionPlaceholders(const QString& text, const QList<UpdateMention>& mentions);

// The people whose "@name" is in `content`, one per id, in the order given.
QList<UpdatePerson> peopleNamedIn(const QString& content, const QList<UpdatePerson>& people);

}  // namespace tallowen
