// The scheme store: loading the .lat file once, the scheme names, selecting, saving and deleting
// schemes, the auto-replacement section and the editor's close question.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "converters/scheme_store.h"
#include "encodings/cp1251.h"
#include "platform/temp_folder.h"
#include "test_translit_text.h"
#include "util/safe_file.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

using translit_test::U;
using translit_test::W;

// The lines of a file in UTF-8 for readable comparisons.
std::string Lines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

class SchemeStore : public test::TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        file = File("morvenkal.lat");
    }

    // A form over `file` (or the given paths) with recorded messages and hints.
    SchemeStoreModel& MakeForm(const fs::path& read, const fs::path& write) {
        form = std::make_unique<SchemeStoreModel>(read, write);
        form->SetMessageBox([this](const std::string& text, unsigned flags) {
            messages.push_back(U(text));
            flagsSeen.push_back(flags);
            if (answers.empty()) return int(ID_NONE);
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
        form->SetLatHint([this](const std::string& hint) { hints.push_back(U(hint)); });
        return *form;
    }
    SchemeStoreModel& MakeForm() { return MakeForm(file, file); }

    void WriteFile(const std::string& utf8) { ASSERT_TRUE(WriteFileAtomically(file, W(utf8))); }
    std::string ReadFile() const { return U(ReadWholeFile(file).value_or("<missing>")); }

    // The standard test file: attributions, three schemes (one with a name in lower case), the
    // auto-replacement section.
    void WriteSample() {
        WriteFile(
            Lines({"Attribution line", "", ":beta", "   б=b", "", "  в=v", "", ":Альфа", " а=a", "",
                   ":alpha", " x=y", "", "@ Автозамена:", "*ыи -> ый", "", "*иы -> ий"}));
    }

    fs::path file;
    std::unique_ptr<SchemeStoreModel> form;
    std::vector<std::string> messages;
    std::vector<unsigned> flagsSeen;
    std::deque<int> answers;
    std::vector<std::string> hints;
};

TEST_F(SchemeStore, LoadReadsNamesSchemeAndAutoReplacement) {
    WriteSample();
    SchemeStoreModel& f = MakeForm();
    f.SetCurrentScheme("beta");
    EXPECT_FALSE(f.SchemeLines().has_value());
    f.LoadSchemes();
    EXPECT_TRUE(messages.empty());
    ASSERT_TRUE(f.SchemeLines().has_value());
    EXPECT_EQ(f.SchemeLines()->size(), 17u);

    std::vector<std::string> names{"first"};
    f.GetSchemeNames(names); // appends
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[1], "alpha");
    EXPECT_EQ(names[2], "beta");
    EXPECT_EQ(U(names[3]), "Альфа");

    EXPECT_EQ(f.SchComboText(), "beta");
    EXPECT_EQ(U(f.ConvText()), "б=b\r\nв=v"); // leading blanks and empty lines dropped
    EXPECT_FALSE(f.ConvModified());
    EXPECT_EQ(f.CurrentScheme(), "beta");
    EXPECT_EQ(U(f.AutoCorText()), "*ыи -> ый\r\n*иы -> ий");
    ASSERT_FALSE(hints.empty());
    EXPECT_EQ(hints.back(), "Латинская транскрипция (beta)");
}

TEST_F(SchemeStore, LoadedOnceAndFailedLoadNotRetried) {
    WriteSample();
    SchemeStoreModel& f = MakeForm();
    f.LoadSchemes();
    WriteFile(Lines({":other"}));
    f.LoadSchemes();
    EXPECT_EQ(f.GetSchemeNames().size(), 3u);

    fs::remove(file);
    SchemeStoreModel& g = MakeForm();
    std::string text = W("Shchuka SHCHUKA");
    g.Transliterate(text, false); // loads on first need
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Не удается загрузить файл со схемами транслитерации: " + file.string());
    EXPECT_EQ(flagsSeen[0], unsigned(MB_ERROR_OK));
    EXPECT_EQ(U(text), "Щука ЩУКА"); // the standard scheme alone
    g.LoadSchemes();
    EXPECT_TRUE(g.GetSchemeNames().empty());
    EXPECT_EQ(messages.size(), 1u);

    // A missing file is created by the next save.
    g.SetSchComboText("new");
    g.SetConvText(W("а=a"));
    EXPECT_TRUE(g.SaveBtnClick());
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(ReadFile(), Lines({":new", " а=a", ""}));
}

// A file that exists but cannot be read is never replaced by a save from the empty store.
TEST_F(SchemeStore, FailedReadOfExistingFileRefusesSaving) {
    const fs::path unreadable = dir_ / "is-a-folder.lat";
    fs::create_directories(unreadable / "inside");
    SchemeStoreModel& f = MakeForm(unreadable, unreadable);
    f.LoadSchemes();
    ASSERT_EQ(messages.size(), 1u);
    f.SetSchComboText("x");
    f.SetConvText("a=b");
    EXPECT_TRUE(f.SaveBtnClick());
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1],
              "Не удается сохранить файл со схемами транслитерации: " + unreadable.string());
    EXPECT_EQ(flagsSeen[1], unsigned(MB_ERROR_OK));
    EXPECT_TRUE(fs::is_directory(unreadable / "inside"));
    EXPECT_TRUE(f.ConvModified()); // not saved: the edit is still marked

    // The same when the save would go to another copy.
    const fs::path copy = dir_ / "copy.lat";
    SchemeStoreModel& g = MakeForm(unreadable, copy);
    g.LoadSchemes();
    g.SetSchComboText("x");
    g.DelBtnClick(); // no answer: nothing deleted, nothing written
    answers = {ID_OK};
    g.DelBtnClick();
    EXPECT_FALSE(fs::exists(copy));
}

TEST_F(SchemeStore, StoredSchemeMissingFromFile) {
    WriteSample();
    SchemeStoreModel& f = MakeForm();
    f.SetCurrentScheme(W("Нет такой"));
    f.LoadSchemes();
    EXPECT_EQ(U(f.SchComboText()), "Нет такой");
    EXPECT_TRUE(f.ConvLines().empty());

    // A file without schemes leaves the box alone.
    WriteFile(Lines({"@", "a -> b"}));
    SchemeStoreModel& g = MakeForm();
    g.LoadSchemes();
    EXPECT_EQ(g.SchComboText(), "");
    EXPECT_EQ(g.AutoCorText(), "a -> b");
}

TEST_F(SchemeStore, SelectSchemeAndHint) {
    WriteSample();
    SchemeStoreModel& f = MakeForm();
    f.SetCurrentScheme("alpha");
    f.LoadSchemes();
    hints.clear();
    f.SelectScheme("alpha"); // already shown: nothing
    EXPECT_TRUE(hints.empty());
    f.SetConvText("edited");
    f.SelectScheme(W("Альфа")); // drops the unsaved edit
    EXPECT_EQ(f.ConvText(), W("а=a"));
    EXPECT_FALSE(f.ConvModified());
    EXPECT_EQ(U(f.CurrentScheme()), "Альфа");
    EXPECT_EQ(hints.back(), "Латинская транскрипция (Альфа)");

    // Names are matched exactly in the file.
    f.SelectScheme("ALPHA");
    EXPECT_TRUE(f.ConvLines().empty());

    f.SetSchComboText("typed");
    f.SchComboChange();
    EXPECT_EQ(hints.back(), "Латинская транскрипция (typed)");
    EXPECT_EQ(f.CurrentScheme(), "ALPHA");

    f.SetLanguage(1);
    f.SchComboChange();
    EXPECT_EQ(hints.back(), "Transliteration (typed)");
}

TEST_F(SchemeStore, EmptyNameIsAScheme) {
    WriteFile(Lines({":", " a=b", ":x", " c=d"}));
    SchemeStoreModel& f = MakeForm();
    f.SetCurrentScheme("");
    f.LoadSchemes();
    ASSERT_EQ(f.GetSchemeNames().size(), 2u);
    EXPECT_EQ(f.GetSchemeNames()[0], "");
    f.SelectScheme("x");
    f.SelectScheme("");
    EXPECT_EQ(f.ConvText(), "a=b");
}

TEST_F(SchemeStore, SaveNewSchemeBeforeAutoSection) {
    WriteSample();
    SchemeStoreModel& f = MakeForm();
    f.SetCurrentScheme("beta");
    f.FormShow();
    f.SetSchComboText("gamma");
    f.SetConvText(W("  г=g\r\n\r\n; a comment\r\n   ;also\r\n:colon\r\n@at\r\n д=d"));
    EXPECT_TRUE(f.SaveBtnClick());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(ReadFile(), Lines({"Attribution line",
                                 "",
                                 ":beta",
                                 "   б=b",
                                 "",
                                 "  в=v",
                                 "",
                                 ":Альфа",
                                 " а=a",
                                 "",
                                 ":alpha",
                                 " x=y",
                                 "",
                                 ":gamma",
                                 " г=g",
                                 " :colon",
                                 " @at",
                                 " д=d",
                                 "",
                                 "@ Автозамена:",
                                 "*ыи -> ый",
                                 "",
                                 "*иы -> ий"}));
    const auto names = f.GetSchemeNames();
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[2], "gamma"); // sorted in
    EXPECT_EQ(f.CurrentScheme(), "gamma");
    EXPECT_FALSE(f.ConvModified());

    // Read back: the lines beginning with ":" and "@" survive.
    SchemeStoreModel& g = MakeForm();
    g.SetCurrentScheme("gamma");
    g.LoadSchemes();
    EXPECT_EQ(U(g.ConvText()), "г=g\r\n:colon\r\n@at\r\nд=d");
    EXPECT_EQ(g.AutoCorLines().size(), 2u);
}

TEST_F(SchemeStore, SaveRewritesEditedSchemeAndAlwaysWrites) {
    WriteFile("junk\n:a\n x\n:b\n y\n"); // LF line ends come back as CR LF
    SchemeStoreModel& f = MakeForm();
    f.SetCurrentScheme("a");
    f.FormShow();
    EXPECT_TRUE(f.SaveBtnClick()); // nothing edited: the file is still written
    EXPECT_EQ(ReadFile(), Lines({"junk", ":a", " x", ":b", " y"}));

    f.SetConvText("x2");
    EXPECT_TRUE(f.SaveBtnClick()); // no "@" line: the block goes to the end
    EXPECT_EQ(ReadFile(), Lines({"junk", ":b", " y", ":a", " x2", ""}));
    EXPECT_EQ(f.GetSchemeNames().size(), 2u);
}

TEST_F(SchemeStore, SaveUnderNameInOtherCase) {
    WriteSample();
    SchemeStoreModel& f = MakeForm();
    f.SetCurrentScheme("alpha");
    f.FormShow();
    f.SetSchComboText("ALPHA");
    EXPECT_TRUE(f.SaveBtnClick()); // held by the box, Conv unedited: no block written
    EXPECT_EQ(ReadFile().find(":ALPHA"), std::string::npos);

    f.SetConvText("z=w");
    EXPECT_TRUE(f.SaveBtnClick()); // a new block beside the old one, no new item
    EXPECT_NE(ReadFile().find(Lines({":alpha", " x=y", "", ":ALPHA", " z=w", ""}) + "@ "),
              std::string::npos);
    EXPECT_EQ(f.GetSchemeNames().size(), 3u);
}

TEST_F(SchemeStore, SaveWithEmptyNameWarns) {
    WriteSample();
    const std::string before = ReadFile();
    SchemeStoreModel& f = MakeForm();
    f.FormShow();
    f.SetSchComboText("");
    f.SetConvText("a=b");
    EXPECT_FALSE(f.SaveBtnClick());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Введите название схемы.");
    EXPECT_EQ(flagsSeen[0], 0x30u);
    EXPECT_TRUE(f.ConvModified());
    EXPECT_EQ(ReadFile(), before);
}

TEST_F(SchemeStore, AutoSectionRewrittenOnlyWhenEdited) {
    WriteFile(Lines({":a", " x"}));
    SchemeStoreModel& f = MakeForm();
    f.SetCurrentScheme("a");
    f.FormShow();
    f.SaveBtnClick();
    EXPECT_EQ(ReadFile(), Lines({":a", " x"}));

    f.SetAutoCorText(W("*ыи -> ый\r\n\r\n*ця -> тся"));
    f.SaveBtnClick();
    EXPECT_EQ(ReadFile(), Lines({":a", " x", "@ Автозамена:", "*ыи -> ый", "", "*ця -> тся"}));
    EXPECT_EQ(U(f.SavedAutoCor()), "*ыи -> ый\r\n\r\n*ця -> тся");
    EXPECT_FALSE(f.AutoCorModified());

    f.SetAutoCorText("a -> b");
    f.SaveBtnClick();
    EXPECT_EQ(ReadFile(), Lines({":a", " x", "@ Автозамена:", "a -> b"}));
}

// A name may begin with "@": only an "@" line of its own opens the auto-replacement section.
TEST_F(SchemeStore, NameBeginningWithAt) {
    WriteFile(Lines({":a", " x", "", "@ Автозамена:", "p -> q"}));
    SchemeStoreModel& f = MakeForm();
    f.FormShow();
    f.SetSchComboText("@mail");
    f.SetConvText("m=n");
    f.SaveBtnClick();

    SchemeStoreModel& g = MakeForm();
    g.SetCurrentScheme("@mail");
    g.FormShow();
    EXPECT_EQ(g.GetSchemeNames().size(), 2u);
    EXPECT_EQ(g.ConvText(), "m=n");
    EXPECT_EQ(g.AutoCorText(), "p -> q");
    g.SetAutoCorText("r -> s");
    g.SaveBtnClick();
    EXPECT_EQ(ReadFile(), Lines({":a", " x", "", ":@mail", " m=n", "", "@ Автозамена:", "r -> s"}));
}

// Looking a scheme up by name never reads the auto-replacement lines.
TEST_F(SchemeStore, LookUpStopsAtAutoSection) {
    WriteFile(Lines({":a", " x", "@", ":ghost", " y"}));
    SchemeStoreModel& f = MakeForm();
    f.SetCurrentScheme("a");
    f.FormShow();
    EXPECT_EQ(f.GetSchemeNames().size(), 1u);
    f.SelectScheme("ghost");
    EXPECT_TRUE(f.ConvLines().empty());
    f.DeleteSchemeBlock("ghost");
    EXPECT_EQ(f.SchemeLines()->size(), 5u);
}

TEST_F(SchemeStore, DeleteScheme) {
    WriteSample();
    SchemeStoreModel& f = MakeForm();
    f.SetCurrentScheme("beta");
    f.FormShow();
    answers = {ID_CANCEL};
    f.DelBtnClick();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Удалить схему beta?");
    EXPECT_EQ(flagsSeen[0], unsigned(MB_QUESTION_OK_CANCEL));
    EXPECT_EQ(f.GetSchemeNames().size(), 3u);

    answers = {ID_OK};
    f.DelBtnClick();
    EXPECT_EQ(ReadFile(), Lines({"Attribution line", "", ":Альфа", " а=a", "", ":alpha", " x=y", "",
                                 "@ Автозамена:", "*ыи -> ый", "", "*иы -> ий"}));
    EXPECT_EQ(f.GetSchemeNames().size(), 2u);
    EXPECT_EQ(f.SchComboText(), "alpha"); // the first item
    EXPECT_EQ(f.ConvText(), "x=y");
    EXPECT_EQ(f.CurrentScheme(), "alpha");

    // A typed name that differs in letter case removes the item but not the block.
    f.SetSchComboText(W("АЛЬФА"));
    answers = {ID_OK};
    f.DelBtnClick();
    EXPECT_EQ(f.GetSchemeNames().size(), 1u);
    EXPECT_NE(ReadFile().find(":Альфа"), std::string::npos);
}

TEST_F(SchemeStore, DeleteLastAndOnlyScheme) {
    WriteFile(Lines({"head", ":a", " x", "", ":b", " y", "", ""}));
    SchemeStoreModel& f = MakeForm();
    f.SetCurrentScheme("b");
    f.FormShow();
    answers = {ID_OK};
    f.DelBtnClick(); // the last block runs to the end of the file
    EXPECT_EQ(ReadFile(), Lines({"head", ":a", " x", ""}));

    answers = {ID_OK};
    f.DelBtnClick();
    EXPECT_EQ(ReadFile(), Lines({"head"}));
    EXPECT_TRUE(f.GetSchemeNames().empty());
    EXPECT_EQ(f.SchComboText(), "");
    EXPECT_TRUE(f.ConvLines().empty());
    EXPECT_EQ(f.CurrentScheme(), "");
}

TEST_F(SchemeStore, CloseQuestion) {
    WriteSample();
    SchemeStoreModel& f = MakeForm();
    f.SetCurrentScheme("beta");
    f.FormShow();
    EXPECT_TRUE(f.FormCloseQuery()); // nothing edited: no question
    EXPECT_TRUE(messages.empty());

    // Cancel drops the edits of both memos and keeps the editor open.
    f.SetConvText("edited");
    f.SetAutoCorText("edited -> x");
    answers = {ID_CANCEL};
    EXPECT_FALSE(f.FormCloseQuery());
    EXPECT_EQ(messages.back(), "Сохранить исправления?");
    EXPECT_EQ(flagsSeen.back(), unsigned(MB_QUESTION_YES_NO_CANCEL));
    EXPECT_EQ(U(f.ConvText()), "б=b\r\nв=v");
    EXPECT_EQ(U(f.AutoCorText()), "*ыи -> ый\r\n*иы -> ий");
    EXPECT_FALSE(f.ConvModified());
    EXPECT_FALSE(f.AutoCorModified());

    // Save, edit again, answer No: the saved lines come back.
    f.SetAutoCorText("one -> two");
    f.SaveBtnClick();
    f.SetAutoCorText("three -> four");
    answers = {ID_NO};
    EXPECT_TRUE(f.FormCloseQuery());
    EXPECT_EQ(f.AutoCorText(), "one -> two");
    EXPECT_NE(ReadFile().find("one -> two"), std::string::npos);

    // Yes saves and closes, unless the name is empty.
    f.SetConvText("q=r");
    answers = {ID_YES};
    EXPECT_TRUE(f.FormCloseQuery());
    EXPECT_NE(ReadFile().find(Lines({":beta", " q=r", ""})), std::string::npos);
    f.SetSchComboText("");
    f.SetConvText("s=t");
    answers = {ID_YES};
    EXPECT_FALSE(f.FormCloseQuery());
    EXPECT_EQ(messages.back(), "Введите название схемы.");
}

TEST_F(SchemeStore, WriteFailureKeepsLinesInMemory) {
    WriteSample();
    const fs::path blocked = dir_ / "plain-file";
    ASSERT_TRUE(WriteFileAtomically(blocked, "x"));
    const fs::path target = blocked / "morvenkal.lat"; // a folder that can't be made
    SchemeStoreModel& f = MakeForm(file, target);
    f.SetCurrentScheme("beta");
    f.FormShow();
    f.SetConvText("n=m");
    f.SaveBtnClick();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "Не удается сохранить файл со схемами транслитерации: " + target.string());
    EXPECT_TRUE(f.ConvModified());
    f.SelectScheme("alpha");
    f.SelectScheme("beta");
    EXPECT_EQ(f.ConvText(), "n=m");

    f.SetLanguage(1);
    f.SaveBtnClick();
    EXPECT_EQ(messages.back(), "Can't save file with transliteration schemes: " + target.string());
}

// A save that fails leaves the edits marked: closing asks, a Yes that fails again keeps the
// editor open, a later save that works writes them all.
TEST_F(SchemeStore, FailedSaveKeepsTheEditsMarked) {
    WriteSample();
    const fs::path blocked = dir_ / "not-yet-a-folder";
    ASSERT_TRUE(WriteFileAtomically(blocked, "x"));
    const fs::path target = blocked / "morvenkal.lat";
    const std::string failure =
        "Не удается сохранить файл со схемами транслитерации: " + target.string();
    for (const int lastAnswer : {ID_YES, ID_NO}) {
        ASSERT_TRUE(fs::is_regular_file(blocked));
        SchemeStoreModel& f = MakeForm(file, target);
        f.SetCurrentScheme("beta");
        f.FormShow();
        f.SetConvText("n=m");
        f.SetAutoCorText("one -> two");
        EXPECT_TRUE(f.SaveBtnClick());
        EXPECT_EQ(messages.back(), failure);
        EXPECT_TRUE(f.ConvModified());
        EXPECT_TRUE(f.AutoCorModified());
        EXPECT_EQ(U(f.SavedAutoCor()), "*ыи -> ый\r\n*иы -> ий");

        messages.clear();
        answers = {ID_YES};
        EXPECT_FALSE(f.FormCloseQuery());
        EXPECT_EQ(messages, (std::vector<std::string>{"Сохранить исправления?", failure}));
        EXPECT_TRUE(f.ConvModified());
        EXPECT_TRUE(f.AutoCorModified());

        messages.clear();
        answers = {lastAnswer};
        if (lastAnswer == ID_YES) {
            // The folder can be made now: the edits reach the file.
            fs::remove(blocked);
            fs::create_directory(blocked);
            EXPECT_TRUE(f.FormCloseQuery());
            EXPECT_EQ(messages, std::vector<std::string>{"Сохранить исправления?"});
            const std::string written = U(ReadWholeFile(target).value_or("<missing>"));
            EXPECT_NE(written.find(Lines({":beta", " n=m", ""})), std::string::npos);
            EXPECT_NE(written.find(Lines({"@ Автозамена:", "one -> two"})), std::string::npos);
            EXPECT_FALSE(f.ConvModified());
            EXPECT_FALSE(f.AutoCorModified());
            EXPECT_EQ(f.SavedAutoCor(), "one -> two");
            fs::remove_all(blocked);
            ASSERT_TRUE(WriteFileAtomically(blocked, "x"));
        } else {
            // No drops the auto-replacement edit back to what was last saved.
            EXPECT_TRUE(f.FormCloseQuery());
            EXPECT_EQ(U(f.AutoCorText()), "*ыи -> ый\r\n*иы -> ий");
            EXPECT_FALSE(f.AutoCorModified());
        }
        messages.clear();
    }
}

TEST_F(SchemeStore, TransliterateReadsTheControls) {
    WriteSample();
    SchemeStoreModel& f = MakeForm();
    f.SetCurrentScheme("beta");
    f.LoadSchemes();
    std::string text = W("bv d");
    f.Transliterate(text, false);
    EXPECT_EQ(U(text), "бв д");
    f.SetCheckBox1Checked(false);
    text = "bv d";
    f.Transliterate(text, false);
    EXPECT_EQ(U(text), "бв d");
    f.SetConvText(W("д=d")); // an unsaved edit counts
    text = "bv d";
    f.Transliterate(text, false);
    EXPECT_EQ(U(text), "bv д");
    f.SetCheckBox1Checked(true);
    text = W("новыи");
    f.Transliterate(text, true);
    EXPECT_EQ(U(text), "novyi"); // the auto-replacement lines are Cyrillic: no match in Latin
}

TEST(SchemeNameOrder, CaseInsensitiveCodeOrder) {
    const std::vector<std::string> sorted = {"A",        "a",       "abc",     "ABD",    W("ё"),
                                             W("Альфа"), W("Бета"), W("бета"), W("яхта")};
    for (size_t i = 0; i + 1 < sorted.size(); ++i) {
        EXPECT_TRUE(SchemeNameLess(sorted[i], sorted[i + 1])) << i;
        EXPECT_FALSE(SchemeNameLess(sorted[i + 1], sorted[i])) << i;
    }
    EXPECT_FALSE(SchemeNameLess("x", "x"));
}

} // namespace
} // namespace mv
