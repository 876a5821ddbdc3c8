// The document list's rules: the file name of a tab, which document a new one replaces, which one
// is shown after a close, and the documents following their buttons after an encoding edit.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/documents.h"

namespace mv {
namespace {

DocumentEntry Document(const std::string& fileName, const std::string& text = "x",
                       char encoding = 'A') {
    auto data = std::make_unique<TFileData>();
    data->FileName = fileName;
    data->Text = text;
    data->Encoding = encoding;
    return {FileNameWithoutFolder(fileName), std::move(data)};
}

struct NameCase {
    std::string Path;
    std::string Name;
};

class FileNameOf : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileNameOf, DropsTheFolder) {
    EXPECT_EQ(FileNameWithoutFolder(GetParam().Path), GetParam().Name);
}

INSTANTIATE_TEST_SUITE_P(Paths, FileNameOf,
                         ::testing::Values(NameCase{"/home/u/notes.txt", "notes.txt"},
                                           NameCase{"notes.txt", "notes.txt"},
                                           NameCase{"/home/u/", ""},
                                           NameCase{"<Clipboard>", "<Clipboard>"},
                                           NameCase{"", ""}));

struct ClampCase {
    std::int32_t Value, Low, High, Expected;
};

class Clamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(Clamp, KeepsAStoredPositionInsideTheText) {
    const ClampCase& c = GetParam();
    EXPECT_EQ(ClampPosition(c.Value, c.Low, c.High), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Positions, Clamp,
                         ::testing::Values(ClampCase{5, 0, 10, 5}, ClampCase{-1, 0, 10, 0},
                                           ClampCase{11, 0, 10, 10}, ClampCase{3, 0, 0, 0},
                                           // A text shorter than the start: low wins.
                                           ClampCase{3, 0, -2, 0}));

TEST(DocumentToReplace, TheSameFileFirstThenABlankDocumentElseNone) {
    std::vector<DocumentEntry> documents;
    EXPECT_EQ(DocumentToReplace(documents, "/a.txt"), -1);
    documents.push_back(Document("/a.txt"));
    documents.push_back(Document("", ""));
    documents.push_back(Document("/b.txt"));
    EXPECT_EQ(DocumentToReplace(documents, "/b.txt"), 2);
    EXPECT_EQ(DocumentToReplace(documents, "/c.txt"), 1);
    // A document with text but no file, or with an undo record, is no blank one.
    documents[1].Data->Text = "typed";
    EXPECT_EQ(DocumentToReplace(documents, "/c.txt"), -1);
    documents[1].Data->Text.clear();
    documents[1].Data->SetWholeUndo("former", 0);
    EXPECT_EQ(DocumentToReplace(documents, "/c.txt"), -1);
}

struct AfterCloseCase {
    int Closed;
    std::size_t Remaining;
    std::size_t Shown;
};

class AfterClose : public ::testing::TestWithParam<AfterCloseCase> {};

TEST_P(AfterClose, TheOneBeforeOrTheFirst) {
    EXPECT_EQ(DocumentAfterClose(GetParam().Closed, GetParam().Remaining), GetParam().Shown);
}

INSTANTIATE_TEST_SUITE_P(Closes, AfterClose,
                         ::testing::Values(AfterCloseCase{0, 2, 0}, AfterCloseCase{1, 2, 0},
                                           AfterCloseCase{2, 2, 1}, AfterCloseCase{3, 3, 2},
                                           AfterCloseCase{0, 1, 0}, AfterCloseCase{5, 2, 1}));

const std::vector<ButtonCaption> kBefore = {{'A', "WIN"}, {'B', "KOI"}, {'C', "DOS"}};

TEST(RecordButtonCaptions, EachDocumentWithItsButtonsCaption) {
    std::vector<DocumentEntry> documents;
    documents.push_back(Document("/a.txt", "a", 'B'));
    documents.push_back(Document("/b.txt", "b", 'C'));
    documents.push_back(Document("/c.txt", "c", 'F')); // a letter without a button
    const ButtonCaptionRecord record = RecordButtonCaptions(documents, kBefore);
    ASSERT_EQ(record.size(), 3u);
    EXPECT_EQ(record[0], std::make_pair(documents[0].Data->Serial, std::string("KOI")));
    EXPECT_EQ(record[1], std::make_pair(documents[1].Data->Serial, std::string("DOS")));
    EXPECT_EQ(record[2], std::make_pair(documents[2].Data->Serial, std::string()));
}

struct RemapCase {
    const char* Name;
    std::vector<ButtonCaption> After;
    std::string Letters; // the documents' letters after the re-mapping
    std::string Notice;
};

class Remap : public ::testing::TestWithParam<RemapCase> {};

// Three documents in KOI, DOS and WIN; then a fourth opened while the editor is open.
TEST_P(Remap, DocumentsFollowTheirCaptions) {
    std::vector<DocumentEntry> documents;
    documents.push_back(Document("/d/koi.txt", "k", 'B'));
    documents.push_back(Document("/d/dos.txt", "d", 'C'));
    documents.push_back(Document("/d/win.txt", "w", 'A'));
    const ButtonCaptionRecord record = RecordButtonCaptions(documents, kBefore);
    documents.push_back(Document("/d/new.txt", "n", 'B'));
    const std::string notice = RemapDocumentEncodings(documents, record, GetParam().After);
    std::string letters;
    for (const DocumentEntry& entry : documents)
        letters += entry.Data->Encoding;
    EXPECT_EQ(letters, GetParam().Letters);
    EXPECT_EQ(notice, GetParam().Notice);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, Remap,
    ::testing::Values(
        RemapCase{"Unchanged", kBefore, "BCAA", ""},
        RemapCase{"Reordered", {{'A', "DOS"}, {'B', "WIN"}, {'C', "KOI"}}, "CABA", ""},
        RemapCase{
            "OneButtonGone", {{'A', "WIN"}, {'B', "KOI"}}, "BAAA", "\r\ndos.txt : DOS -> WIN"},
        RemapCase{"FirstButtonRenamed",
                  {{'A', "CP1251"}, {'B', "KOI"}, {'C', "DOS"}},
                  "BCAA",
                  "\r\nwin.txt : WIN -> CP1251"},
        RemapCase{"NoButtonsLeft",
                  {},
                  "AAAA",
                  "\r\nkoi.txt : KOI -> \r\ndos.txt : DOS -> \r\nwin.txt : WIN -> "}),
    [](const ::testing::TestParamInfo<RemapCase>& info) { return info.param.Name; });

} // namespace
} // namespace mv
