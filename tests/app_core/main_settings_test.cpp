// The main window's settings: the font string, the values read at the first show and written at
// the close, and the rules by which they reach the controls.
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/main_settings.h"
#include "platform/core/settings_store.h"
#include "platform/temp_folder.h"

namespace mv {
namespace {

// Follows the settings from the store to the controls and back. A font is packed into one
// comma-separated string and unpacked again, ReadMainSettings and WriteMainSettings move a
// MainSettings through a SettingsStore, and small rules turn the stored values into what the
// window shows. Reading keeps numbers that are out of range, so the rules have to bound them at
// the time of use. The later tests run the whole round, first through serialized text and then
// through a file.
FontDescription Font(std::string name, int charSet, std::int32_t color, std::int32_t size,
                     bool bold, bool italic, bool underline) {
    FontDescription f;
    f.Name = std::move(name);
    f.CharSet = static_cast<std::uint8_t>(charSet);
    f.Color = color;
    f.Size = size;
    f.Bold = bold;
    f.Italic = italic;
    f.Underline = underline;
    return f;
}

TEST(FontString, WritesNameCharSetColourSizeAndStyleLetters) {
    // The style field is written even when no style is set, so the string ends in a comma and a
    // blank.
    EXPECT_EQ(FontToStr(FontDescription{}), "Courier New, 204, -2147483640, 10, ");
    EXPECT_EQ(FontToStr(Font("Arial", 0, 255, 12, true, false, false)), "Arial, 0, 255, 12, b");
    EXPECT_EQ(FontToStr(Font("Arial", 0, 0, 12, false, true, true)), "Arial, 0, 0, 12, iu");
    EXPECT_EQ(FontToStr(Font("Arial", 0, 0, 12, true, true, true)), "Arial, 0, 0, 12, biu");
}

// The character after the comma goes unseen, whatever it is. "ab,cd" therefore leaves "d", and
// "ab,  cd" keeps its second blank. Without a comma the whole text is the field and nothing is
// left.
TEST(FontString, CutFieldTakesTheFieldTheCommaAndOneCharacterMore) {
    struct Case {
        const char* text;
        const char* field;
        const char* rest;
    };
    const Case cases[] = {
        {"ab, cd", "ab", "cd"}, {"ab,cd", "ab", "d"}, {"ab,  cd", "ab", " cd"},
        {"ab,", "ab", ""},      {"ab, ", "ab", ""},   {"abc", "abc", ""},
        {"", "", ""},           {", x", "", "x"},     {"a, b, c", "a", "b, c"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(CutField(text), c.field) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }

    std::string text = " 12, x, ";
    // The first cut reads 12 past the leading blank and leaves "x, ". The second finds no number
    // but still takes its field away, so the text ends up empty.
    EXPECT_EQ(CutIntField(text), 12);
    EXPECT_EQ(CutIntField(text), std::nullopt);
    EXPECT_EQ(text, "");
}

TEST(FontString, StrToFontReadsEveryField) {
    const FontDescription start = Font("Start", 1, 1, 1, true, true, true);
    struct Case {
        const char* text;
        FontDescription expected;
    };
    // The character set keeps only its low byte: 300 - 256 = 44, and -1 becomes 255. Numbers may
    // be hexadecimal with $ or 0x, so $CC is 204 and 0x10 is 16. Style letters count in lower case
    // only. In "3,bu" the cut after the size takes the "b" along with the comma, which leaves
    // underline alone.
    const Case cases[] = {
        {"Arial, 0, 255, 12, b", Font("Arial", 0, 255, 12, true, false, false)},
        {"Courier New, 204, -2147483640, 10, ", FontDescription{}},
        {"X, 1, 2, 3, ub", Font("X", 1, 2, 3, true, false, true)}, // any order
        {"X, 1, 2, 3, uib", Font("X", 1, 2, 3, true, true, true)},
        {"X, 1, 2, 3, bold", Font("X", 1, 2, 3, true, false, false)}, // "b" anywhere
        {"X, 1, 2, 3, BIU", Font("X", 1, 2, 3, false, false, false)},
        {"X, 1, 2, 3", Font("X", 1, 2, 3, false, false, false)},      // no style field: plain
        {"X, 1, 2, 3,bu", Font("X", 1, 2, 3, false, false, true)},    // "b" taken as the blank
        {"X, 300, 2, 3, ", Font("X", 44, 2, 3, false, false, false)}, // the low byte
        {"X, -1, 2, 3, ", Font("X", 255, 2, 3, false, false, false)},
        {"X, $CC, 0x10, 10, ", Font("X", 204, 16, 10, false, false, false)},
        {"X,  204, -5, 10, i", Font("X", 204, -5, 10, false, true, false)}, // blank before
        {"\xCA\xF3\xF0\xFC\xE5\xF0, 204, 0, 9, ",
         Font("\xCA\xF3\xF0\xFC\xE5\xF0", 204, 0, 9, false, false, false)},
        {", 204, 0, 9, ", Font("", 204, 0, 9, false, false, false)},
    };
    for (const Case& c : cases) {
        // The start font has all three styles on, so a style missing from the string must be
        // switched off and not just left alone.
        FontDescription f = start;
        EXPECT_TRUE(StrToFont(f, c.text)) << c.text;
        EXPECT_EQ(f, c.expected) << c.text;
    }
}

TEST(FontString, AFieldThatIsNoNumberLeavesTheFontAsItWas) {
    const FontDescription start = Font("Start", 1, 1, 1, true, false, true);
    // A blank before a number is accepted, but "10 " with a blank behind it is not. An empty size
    // field fails too, and so does 99999999999, which is beyond 32 bits.
    const char* bad[] = {"",
                         "Arial",
                         "Arial, x, 0, 10, ",
                         "Arial, 204, blue, 10, ",
                         "Arial, 204, 0, ten, ",
                         "Arial, 204, 0, ",
                         "Arial, 204, 0, 10 , b",
                         "Arial, 204, 0, 99999999999, "};
    for (const char* text : bad) {
        FontDescription f = start;
        EXPECT_FALSE(StrToFont(f, text)) << text;
        // Reading is all or nothing: the name and the numbers before the bad field are good in
        // several of these strings, yet none of them may reach the font. A caller can go on using
        // its old font after a false.
        EXPECT_EQ(f, start) << text;
    }
}

TEST(FontString, RoundTrips) {
    // The fonts include the smallest 32-bit colour and a name of bytes above 0x7F, which have to
    // pass through the string unchanged.
    const FontDescription fonts[] = {
        FontDescription{},
        Font("Times New Roman", 0, 0x00FF00, 14, true, true, false),
        Font("DejaVu Sans Mono", 238, INT_MIN, 72, false, false, true),
        Font("\xD8\xF0\xE8\xF4\xF2", 204, -1, 1, true, true, true),
    };
    for (const FontDescription& font : fonts) {
        FontDescription back = Font("other", 0, 0, 0, false, false, false);
        EXPECT_TRUE(StrToFont(back, FontToStr(font))) << FontToStr(font);
        EXPECT_EQ(back, font);
    }
}

TEST(MainSettingsRules, EditorFontComesFromANonEmptyReadableString) {
    const FontDescription form;
    // An empty string and one that StrToFont refuses both give the form's own font, so a damaged
    // setting can't leave the editor with a half-read one.
    EXPECT_EQ(EditorFontFromSetting("", form), form);
    EXPECT_EQ(EditorFontFromSetting("Arial", form), form);
    EXPECT_EQ(EditorFontFromSetting("Arial, 204, 0, 12, b", form),
              Font("Arial", 204, 0, 12, true, false, false));
}

TEST(MainSettingsRules, GreetingBoundsProgressPlaceTracksAndHints) {
    // The version is compared as text and not as a number: "3.00" and "3.0 " don't match.
    EXPECT_TRUE(VersionClearsGreeting("3.0"));
    for (const char* other : {"", "2.9", "3.0 ", "3", "3.00"})
        EXPECT_FALSE(VersionClearsGreeting(other)) << other;

    MainSettings s;
    EXPECT_FALSE(SavedBoundsApply(s));
    // The progress window sits 20 to the right of the stored left and 110 below the stored top,
    // both 0 here. With 100 and -50 below, that gives 120 and 60.
    EXPECT_EQ(ProgressFormPosition(s), (ScreenPoint{20, 110}));
    s.Height = 500;
    // The stored bounds count only when width and height are both above 0; one good size is not
    // enough.
    EXPECT_FALSE(SavedBoundsApply(s)); // width absent or 0
    s.Width = -1;
    EXPECT_FALSE(SavedBoundsApply(s));
    s.Width = 600;
    EXPECT_TRUE(SavedBoundsApply(s));
    s.Left = 100;
    s.Top = -50;
    EXPECT_EQ(ProgressFormPosition(s), (ScreenPoint{120, 60}));
    // Adding 20 and 110 to these values would overflow an int, so the sums have to stop at
    // INT_MAX.
    s.Left = INT_MAX;
    s.Top = INT_MAX - 5;
    EXPECT_EQ(ProgressFormPosition(s), (ScreenPoint{INT_MAX, INT_MAX}));

    // The depth is held between 1 and 10 for its track bar: 25 shows as 10 and -3 as 1.
    const std::pair<std::int32_t, int> depth[] = {{25, 10}, {10, 10}, {4, 4},       {1, 1},
                                                  {0, 1},   {-3, 1},  {INT_MIN, 1}, {INT_MAX, 10}};
    for (const auto& [stored, shown] : depth)
        EXPECT_EQ(DepthTrackPosition(stored), shown) << stored;
    // The grade's range is 0 to 4, with values outside moved to the nearer end.
    const std::pair<std::int32_t, int> grade[] = {{-1, 0}, {0, 0}, {2, 2}, {4, 4}, {5, 4}};
    for (const auto& [stored, shown] : grade)
        EXPECT_EQ(TrackPosition(stored), shown) << stored;
    // Hints are not clamped like the tracks: a value outside 0 to 2 falls back to 0, so 3 gives 0
    // and not 2.
    const std::pair<std::int32_t, int> hints[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}};
    for (const auto& [stored, mode] : hints)
        EXPECT_EQ(HintModeFromSetting(stored), mode) << stored;
}

TEST(MainSettingsRules, SchemesAreThreeCharacters) {
    using S = std::array<bool, 3>;
    // Each position stands for one box, and only a "1" checks it. Missing characters leave their
    // boxes unchecked, other characters count as unchecked, and a fourth character is ignored, as
    // in "0111".
    const std::pair<const char*, S> read[] = {
        {"110", S{true, true, false}}, {"000", S{false, false, false}},
        {"111", S{true, true, true}},  {"1", S{true, false, false}},
        {"", S{false, false, false}},  {"0111", S{false, true, true}},
        {"x1y", S{false, true, false}}};
    for (const auto& [text, boxes] : read)
        EXPECT_EQ(SchemesFromText(text), boxes) << text;
    EXPECT_EQ(SchemesToText(S{false, false, false}), "000");
    EXPECT_EQ(SchemesToText(S{true, false, true}), "101");
    EXPECT_EQ(SchemesToText(S{true, true, false}), "110");
}

TEST(MainSettings, FirstStartTakesEveryDefault) {
    const MainSettings s = ReadMainSettings(SettingsStore{});
    // The defaults used for absent names and those of a fresh MainSettings must agree. A default
    // changed in one place only fails here.
    EXPECT_EQ(s, MainSettings{});
    EXPECT_EQ(s.Font, "");
    EXPECT_EQ(s.Version, "");
    EXPECT_FALSE(VersionClearsGreeting(s.Version));
    EXPECT_FALSE(SavedBoundsApply(s));
    for (bool checked : {s.Autodetect, s.AutoLat, s.QuotedPr, s.ConfirmLong, s.Limited,
                         s.CheckEncoded, s.OneLineTabs, s.TryAsText, s.Unicode, s.Schemes[0],
                         s.Schemes[1], s.AutoHtml, s.LatAddUniversal, s.Status, s.PanelVis})
        EXPECT_TRUE(checked);
    for (bool unchecked : {s.Fragment, s.NewWindows, s.AutoClipboard, s.CatchClipboard,
                           s.Schemes[2], s.WordWrap, s.English})
        EXPECT_FALSE(unchecked);
    EXPECT_EQ(s.WarnSize, "100");
    EXPECT_EQ(s.Depth, 4);
    EXPECT_EQ(s.Grade, 2);
    // With RegTypes absent the two fields it feeds differ: Edit2 gets "txt" while RegisteredTypes
    // stays empty.
    EXPECT_EQ(s.Edit2, "txt");
    EXPECT_EQ(s.RegisteredTypes, "");
    EXPECT_EQ(s.LatScheme, "\xD3\xED\xE8\xE2\xE5\xF0\xF1\xE0\xEB\xFC\xED\xE0\xFF");
    EXPECT_EQ(s.LineSize, "");
    EXPECT_EQ(s.Hints, 0);
}

TEST(MainSettings, ReadsStoredTextsAsTheyAreAndBadNumbersAsDefaults) {
    SettingsStore store;
    // Any number other than 0 switches a flag on, so "7" does, and so does the hexadecimal "$1".
    // "yes" is no number and gives the flag's own default, which is on for AutoLat and off for
    // Fragment.
    const std::pair<const char*, const char*> stored[] = {
        {"Autodetect", "7"}, {"AutoLat", "yes"},       {"Fragment", "yes"}, {"Status", "0"},
        {"WarnSize", "abc"}, {"Depth", "25"},          {"Grade", "-1"},     {"Width", "0"},
        {"Height", "500"},   {"RegTypes", "doc, txt"}, {"Schemes", "000"},  {"Version", "2.0"},
        {"LineSize", ""},    {"Hints", "1"},           {"English", "$1"},   {"Left", "junk"},
        {"Top", " 40"},
    };
    for (const auto& [name, value] : stored)
        store.SetValue(name, value);

    const MainSettings s = ReadMainSettings(store);
    EXPECT_TRUE(s.Autodetect);
    EXPECT_TRUE(s.AutoLat);   // the default
    EXPECT_FALSE(s.Fragment); // the default
    EXPECT_FALSE(s.Status);
    // WarnSize is kept as text, so even a value that is no number comes through and is not
    // replaced by "100".
    EXPECT_EQ(s.WarnSize, "abc");
    // The reader hands on 25 as stored; only the track position is brought down to 10.
    EXPECT_EQ(s.Depth, 25);
    EXPECT_EQ(DepthTrackPosition(s.Depth), 10);
    EXPECT_EQ(TrackPosition(s.Grade), 0);
    // The stored width is 0, so the good height of 500 doesn't help.
    EXPECT_FALSE(SavedBoundsApply(s));
    // "junk" gives a left of 0, hence 20, and " 40" is read as 40 despite its blank, hence 40 +
    // 110 = 150.
    EXPECT_EQ(ProgressFormPosition(s), (ScreenPoint{20, 150}));
    EXPECT_EQ(s.Edit2, "doc, txt"); // RegTypes goes to both
    EXPECT_EQ(s.RegisteredTypes, "doc, txt");
    EXPECT_EQ(s.Schemes, (std::array<bool, 3>{false, false, false}));
    EXPECT_FALSE(VersionClearsGreeting(s.Version));
    EXPECT_EQ(s.LineSize, "");
    EXPECT_EQ(HintModeFromSetting(s.Hints), 1);
    EXPECT_TRUE(s.English);
}

// Each single flag is the opposite of its default, so one that is left out of the writing or the
// reading comes back as the default and fails the comparison. A new setting should get a changed
// value here as well.
MainSettings EveryValueChanged() {
    MainSettings s;
    s.Font = "Arial, 204, -2147483640, 12, bi";
    // This text must not reach the store, as the writer puts "3.0" under Version whatever the
    // settings hold.
    s.Version = "ignored";
    s.Left = -5;
    s.Top = 7;
    s.Width = 800;
    s.Height = 600;
    s.Autodetect = false;
    s.AutoLat = false;
    s.Fragment = true;
    s.Status = false;
    s.Limited = false;
    s.QuotedPr = false;
    s.AutoClipboard = true;
    s.ConfirmLong = false;
    s.NewWindows = true;
    s.CheckEncoded = false;
    // The leading blank and the letter have to survive, because the value is stored as text and
    // not as a number.
    s.WarnSize = " 2048x";
    s.CatchClipboard = true;
    s.OneLineTabs = false;
    s.TryAsText = false;
    s.Unicode = false;
    s.Schemes = {false, true, true};
    s.WordWrap = true;
    s.AutoHtml = false;
    s.PanelVis = false;
    s.Depth = 7;
    s.Grade = 0;
    // Edit2 has no name of its own in the store; at the next reading it is filled from RegTypes.
    s.Edit2 = "not written";
    s.Last = "ABC,DE;F G";
    // The blank at the end is part of the value, so neither writing nor parsing may trim it.
    s.HtmlBullet = "\x95 ";
    s.LineSize = "";
    s.HtmlOptions = "10101010101010101";
    s.RegisteredTypes = "txt, doc, htm";
    s.LatScheme = "\xCC\xEE\xFF \xF1\xF5\xE5\xEC\xE0";
    s.LatAddUniversal = false;
    s.Hints = 2;
    s.English = true;
    return s;
}

TEST(MainSettings, CloseWritesTheValuesInOrderAndTheNextStartReadsThemBack) {
    SettingsStore store;
    const MainSettings written = EveryValueChanged();
    WriteMainSettings(store, written);

    // The store lists its entries in the order they were first set, which makes the order of the
    // calls in WriteMainSettings visible. A new setting needs its name at the matching place in
    // this list.
    const std::vector<std::string> order = {"Version",       "Font",
                                            "RegTypes",      "LatScheme",
                                            "HtmlBullet",    "LineSize",
                                            "HtmlOptions",   "Last",
                                            "Autodetect",    "AutoLat",
                                            "Fragment",      "Status",
                                            "Limited",       "QuotedPr",
                                            "AutoHtml",      "WordWrap",
                                            "PanelVis",      "ConfirmLong",
                                            "NewWindows",    "CheckEncoded",
                                            "AutoClipboard", "CatchClipboard",
                                            "OneLineTabs",   "TryAsText",
                                            "Unicode",       "LatAddUniversal",
                                            "WarnSize",      "Depth",
                                            "Grade",         "Hints",
                                            "Left",          "Top",
                                            "Width",         "Height",
                                            "English",       "Schemes"};
    std::vector<std::string> names;
    for (const auto& entry : store.Entries())
        names.push_back(entry.first);
    EXPECT_EQ(names, order);

    EXPECT_EQ(store.Value("Version"), "3.0");
    EXPECT_EQ(store.Value("Schemes"), "011");
    EXPECT_EQ(store.Value("Autodetect"), "0");
    EXPECT_EQ(store.Value("Fragment"), "1");
    EXPECT_EQ(store.Value("Left"), "-5");
    EXPECT_EQ(store.Value("English"), "1");
    EXPECT_EQ(store.Value("RegTypes"), "txt, doc, htm");

    // Two fields differ after the round by design: the version becomes the written "3.0", and
    // Edit2 takes the registered types.
    MainSettings expected = written;
    expected.Version = "3.0";
    expected.Edit2 = written.RegisteredTypes;
    // Going through Serialize and Parse checks the text form too, so blanks at the ends and bytes
    // above 0x7F must come through it.
    EXPECT_EQ(ReadMainSettings(SettingsStore::Parse(store.Serialize())), expected);
}

TEST(MainSettings, CloseKeepsValuesOfOtherNamesAndWritesSchemesBackAsRead) {
    SettingsStore store;
    store.SetValue("Schemes", "000");
    store.SetValue("SomethingElse", "kept");
    WriteMainSettings(store, ReadMainSettings(store));
    EXPECT_EQ(store.Value("Schemes"), "000");
    EXPECT_EQ(store.Value("SomethingElse"), "kept");
    // Writing sets 36 names, and the foreign one makes 37. Schemes was there before and is
    // replaced, not added a second time.
    EXPECT_EQ(store.Entries().size(), 37u);
}

class MainSettingsFile : public test::TempFolder {};

TEST_F(MainSettingsFile, SettingsSurviveTheFileBetweenRuns) {
    // The test makes neither the folder nor the file, so the first Load must give an empty store
    // and Save must cope with the missing folder.
    const auto path = dir_ / "morvenkal" / "settings";
    MainSettings first = ReadMainSettings(SettingsStore::Load(path)); // first start
    EXPECT_EQ(first, MainSettings{});
    // 25 is above the track's range and is saved as it is; the limit of 10 applies only when the
    // position is worked out from it.
    first.Depth = 25;
    first.Font = FontToStr(FontDescription{});
    SettingsStore store = SettingsStore::Load(path);
    WriteMainSettings(store, first);
    ASSERT_TRUE(store.Save(path));

    const MainSettings next = ReadMainSettings(SettingsStore::Load(path));
    EXPECT_TRUE(VersionClearsGreeting(next.Version));
    EXPECT_EQ(DepthTrackPosition(next.Depth), 10);
    // The fallback differs from the saved font in every field checked, so getting the default font
    // back proves that the stored string was read.
    EXPECT_EQ(EditorFontFromSetting(next.Font, Font("x", 0, 0, 8, true, true, true)),
              FontDescription{});
    EXPECT_EQ(next.RegisteredTypes, "");
    EXPECT_EQ(next.Edit2, ""); // the stored, empty RegTypes is not absent
}

} // namespace
} // namespace mv
