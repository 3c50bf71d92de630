#!/usr/bin/env python3
"""The Spanish and Portuguese texts of the catalogue are written in their language.

    translated_texts_test.py GENERATE_PY TEXTS_DIR

Every key has five texts, so a missing translation shows as a copy of the English text, an English
word left in a translated sentence, or a count written with "(s)" instead of a plural choice.
"""
import glob
import importlib.util
import os
import re
import sys
import unittest

GENERATE, TEXTS = sys.argv[1], sys.argv[2]

LANGUAGES = ("es", "pt")

# Texts that read the same in the language as in English: names of products and services, file
# formats, abbreviations, symbols and argument-only patterns, and words the language shares.
SHARED = {
    "appName", "brandApple", "brandGoogle", "deskSmDiscord", "deskSmFacebook", "deskSmGitHub",
    "deskSmLinkedIn", "deskSmX", "deskSmYouTube", "svyHeardLinkedin", "svyHeardTwitter", "pdiSlackTitle",
    "impwAuthJiraDomainPlaceholder", "impwAuthJiraEmailPlaceholder",
    "anExportExcel", "anExportPdf", "anExportPng", "anExportSvg", "anFrameCsv", "deskExportCsv",
    "deskExportExcel", "deskFilesLinkUrl", "deskCpaColId", "deskCrVKpi", "deskCppPhaseUat", "deskFbColEtc",
    "anCfdWipLimit", "deskKeyAlt", "deskKeyCtrl", "deskAcLogo", "deskSpfZoom", "psePresetFibonacci",
    "ptdDefinitionMinutes", "deskCrPoints", "epcEpicPointsDone", "deskSchHours",
    "anUtilNoRole", "anBtAlertOk", "deskFinOk", "deskFbAlertOk", "deskAxChange", "deskCpqFileMeta",
    "deskCpdReactionCount", "deskCpfVersionNumber", "reactionCount", "taskStepperCount", "deskRqEstActual",
    "deskRtDateOn", "deskProjectTypeSoftware", "deskCppColPortal", "deskTabInfo", "deskTrTotal",
    "deskCptTotal", "deskCptSubtotal", "kindManual", "deskTlrManual", "svyOrgStartup",
    # Scrum's own words, used untranslated in both languages.
    "anKpiSprints", "anColSprint", "deskCrSrcSprints", "deskSrSprint", "deskSpNewName", "deskSrIdeal",
    # The names of GitHub's objects as GitHub shows them in both languages.
    "ghDevelopmentCommits", "ghDevelopmentPullRequests",
}
SAME_AS_ENGLISH = {
    "es": SHARED | {
        "anTisNo", "deskNo", "ghSyncError", "deskTimeOffPersonal", "deskScSwatch", "epcEpicColorOption",
        "deskPsGeneral", "deskProjectTypeGeneral", "ptdDefinitionColor", "deskScColor", "epcEpicColor",
    },
    "pt": SHARED | {
        "tlAskedSearch", "deskKeyShift", "psePresetLinear", "dfpVolume", "deskCpfCatDesign",
        "deskCppPhaseDesign", "svyRoleDesigner", "ghDevelopmentBranches", "docsLinkTitle", "deskLinkGroup",
        "deskFilesTabLinks", "deskCrTypeBug", "ciwIssueTypeBug", "qflQuickFilterBugs",
        # Portuguese takes "status" as its own word.
        "status", "deskColStatus", "anUtilColStatus", "anTisColStatus", "deskFinStatus", "deskInsColStatus", "imwFieldStatus",
        "ptdDefinitionStatus",
    },
}

# English words that have slipped into translations before, with the keys where the word is the name
# of something outside the product (GitHub's issues).
ENGLISH_WORDS = {
    "es": (re.compile(r"\b(issues?|epics?|story points?|powered by)\b", re.IGNORECASE), set()),
    "pt": (re.compile(r"\b(issues?|epics?|story points?|powered by)\b", re.IGNORECASE), {"deskSiGithubDesc"}),
}

# One name per thing: words of an older name for something the language now calls otherwise (Spanish
# calls an epic an épica, so no text says "épico").
OTHER_NAMES = {
    "es": re.compile(r"\b[ÉéEe]picos?\b"),
}

# "subtask(s)", "versión(es)", "versão(ões)": a count that a plural choice should word.
PAREN_PLURAL = re.compile(r"\w\((s|es|ões|n|en|e)\)")


def load_generator():
    spec = importlib.util.spec_from_file_location("l10n_generate", GENERATE)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


GEN = load_generator()


def read_entries():
    entries, errors = [], GEN.Errors()
    for path in sorted(glob.glob(os.path.join(TEXTS, "*.txt"))):
        GEN.read_file(path, entries, errors)
    if errors.items:
        raise AssertionError("the catalogue's data does not read: " + "; ".join(errors.items[:5]))
    return entries


ENTRIES = read_entries()


def plural_arguments(text):
    return {part.index for part in GEN._walk(GEN.parse_message(text)) if isinstance(part, GEN.Plural)}


def listing(found):
    return "\n" + "\n".join("  %s %s: %s" % item for item in found)


class TranslatedTextsTest(unittest.TestCase):
    def test_no_text_is_left_in_english(self):
        for lang in LANGUAGES:
            with self.subTest(lang=lang):
                found = [(lang, e.key, e.texts[lang][0]) for e in ENTRIES
                         if e.texts[lang][0] == e.texts["en"][0] and e.key not in SAME_AS_ENGLISH[lang]]
                self.assertEqual(found, [], listing(found))

    def test_the_shared_list_names_only_texts_that_are_the_same(self):
        # A key mended into the language leaves the list, so the list keeps catching what it names.
        by_key = {e.key: e for e in ENTRIES}
        for lang in LANGUAGES:
            with self.subTest(lang=lang):
                stale = sorted(k for k in SAME_AS_ENGLISH[lang]
                               if k not in by_key or by_key[k].texts[lang][0] != by_key[k].texts["en"][0])
                self.assertEqual(stale, [])

    def test_no_english_word_in_a_translation(self):
        for lang in LANGUAGES:
            words, allowed = ENGLISH_WORDS[lang]
            with self.subTest(lang=lang):
                found = [(lang, e.key, e.texts[lang][0]) for e in ENTRIES
                         if e.key not in allowed and words.search(e.texts[lang][0])]
                self.assertEqual(found, [], listing(found))

    def test_a_thing_keeps_its_one_name(self):
        for lang, words in OTHER_NAMES.items():
            with self.subTest(lang=lang):
                found = [(lang, e.key, e.texts[lang][0]) for e in ENTRIES if words.search(e.texts[lang][0])]
                self.assertEqual(found, [], listing(found))

    def test_a_capitalised_english_text_is_capitalised_in_the_translation(self):
        # Titles, menu entries and labels start with a capital in every language ("velocidad" titled a page).
        for lang in LANGUAGES:
            with self.subTest(lang=lang):
                found = [(lang, e.key, e.texts[lang][0]) for e in ENTRIES
                         if e.texts["en"][0][:1].isupper() and e.texts[lang][0][:1].islower()]
                self.assertEqual(found, [], listing(found))

    def test_counts_are_worded_by_a_plural_choice(self):
        for lang in ("en", "de") + LANGUAGES + ("sq",):
            with self.subTest(lang=lang):
                found = [(lang, e.key, e.texts[lang][0]) for e in ENTRIES if PAREN_PLURAL.search(e.texts[lang][0])]
                self.assertEqual(found, [], listing(found))

    def test_a_count_english_words_by_plural_is_worded_by_plural_in_the_translation(self):
        for lang in LANGUAGES:
            with self.subTest(lang=lang):
                found = [(lang, e.key, e.texts[lang][0]) for e in ENTRIES
                         if plural_arguments(e.texts["en"][0]) - plural_arguments(e.texts[lang][0])]
                self.assertEqual(found, [], listing(found))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
