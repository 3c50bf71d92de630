/*
 * Builds one fixed in-memory document by cycling ten block kinds 500 times. Nothing in it is
 * random, so each call gives equal lines and timings stay comparable between runs.
 */
#pragma once
// The document of the docs benchmarks: 5,000 blocks of every kind, with marks, links, mentions and nested
// lists.
#include <QList>

#include "features/docs/data/doc_line.h"

namespace tallowen {

inline QList<DocLine> fiveThousandBlocks() {
    DocCharStyle bold;
    bold.marks = markBit(DocMark::bold);
    DocCharStyle link;
    link.href = QStringLiteral("https://example.com/spec");
    DocCharStyle mention;
    mention.mentionId = QStringLiteral("m7");
    mention.mentionKind = DocMentionKind::member;
    // Styles go one per character: "beta" and "spec" each take four, and the mention is a single
    // U+FFFC character with one style. Changing a word means changing its count too.
    const DocRichText words = DocRichText(QStringLiteral("Plan the launch of ")) +
                              DocRichText(QStringLiteral("beta"), QList<DocCharStyle>(4, bold)) +
                              DocRichText(QStringLiteral(" with ")) +
                              DocRichText(QStringLiteral("\uFFFC"), {mention}) +
                              DocRichText(QStringLiteral(" and read the ")) +
                              DocRichText(QStringLiteral("spec"), QList<DocCharStyle>(4, link)) +
                              DocRichText(QStringLiteral(" before Friday."));
    const DocBlockKind kinds[] = {DocBlockKind::heading2, DocBlockKind::paragraph, DocBlockKind::bullet,
                                  DocBlockKind::bullet,   DocBlockKind::check,     DocBlockKind::numbered,
                                  DocBlockKind::quote,    DocBlockKind::code,      DocBlockKind::paragraph,
                                  DocBlockKind::divider};
    QList<DocLine> lines;
    lines.reserve(5000);
    for (int i = 0; i < 5000; ++i) {
        const DocBlockKind kind = kinds[i % 10];
        const int depth = (i % 10 == 3) ? 1 : 0;  // a nested bullet under the one before
        // Dividers stay empty and code lines hold plain text, so 4,000 of the 5,000 lines carry
        // the styled words.
        lines.append(DocLine({.kind = kind,
                              .depth = depth,
                              .text = kind == DocBlockKind::divider ? DocRichText()
                                      : kind == DocBlockKind::code
                                          ? DocRichText(QStringLiteral("SELECT * FROM tasks;"))
                                          : words}));
    }
    return lines;
}

}  // namespace tallowen
