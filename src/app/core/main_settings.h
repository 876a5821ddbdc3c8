// The main window's settings: the values it reads when it is first shown and writes when it
// closes, the editor's font string, and the rules by which stored values reach the controls.
// Plain data and pure functions; the window copies the values to and from its widgets.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "encodings/texts.h"
#include "platform/core/settings_store.h"

namespace mv {

// The colour value of clWindowText: system colours are negative numbers.
inline constexpr std::int32_t kClWindowText = static_cast<std::int32_t>(0x80000008u);
// The Russian character set.
inline constexpr std::uint8_t kRussianCharSet = 204;

// A font as the font string stores it; strike-out is not stored. The name is Windows-1251 bytes.
// The defaults are the editor's font in the form design.
struct FontDescription {
    std::string Name = "Courier New";
    std::uint8_t CharSet = kRussianCharSet;
    std::int32_t Color = kClWindowText;
    std::int32_t Size = 10; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;

    bool operator==(const FontDescription&) const = default;
};

// "name, charset, colour, size, " and then "b", "i", "u" for bold, italic, underline.
std::string FontToStr(const FontDescription& font);
// Sets name, character set (the low byte), colour, size and style from a font string. When the
// character set, colour or size is not an integer the font stays as it was and false is returned.
bool StrToFont(FontDescription& font, std::string_view text);
// Takes the first field off a font string: the text before the first comma, removing it, the
// comma and the one character after it; the whole text when there is no comma.
std::string CutField(std::string& text);
// The field CutField takes off, read as a settings integer (nothing when it is not one).
std::optional<std::int32_t> CutIntField(std::string& text);

// The version this program writes; a stored Version equal to it clears the first-run greeting.
inline constexpr std::string_view kSettingsVersion = "3.0";
// The transliteration scheme of a first start.
inline constexpr std::string_view kDefaultLatSchemeSetting = "Универсальная"_ru;

// One field per stored value, named after it; the comment names the control it belongs to. The
// defaults are those of a first start (no stored values). Numbers are kept as read: the window
// applies them through the rules below.
struct MainSettings {
    std::string Font;      // editor font string; empty keeps the form's editor font
    std::string Version;   // never written from here: the close always writes kSettingsVersion
    std::int32_t Left = 0; // window bounds
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool Autodetect = true;                         // CheckBox1
    bool AutoLat = true;                            // CheckBox2
    bool Fragment = false;                          // FragBox
    bool Status = true;                             // StatBar visible
    bool Limited = true;                            // CheckBox5
    bool QuotedPr = true;                           // CheckBox3
    bool AutoClipboard = false;                     // CheckBox8
    bool ConfirmLong = true;                        // CheckBox4
    bool NewWindows = false;                        // CheckBox6
    bool CheckEncoded = true;                       // CheckBox7
    std::string WarnSize = "100";                   // MaxSizeEdit, as stored, not checked
    bool CatchClipboard = false;                    // CheckBox9
    bool OneLineTabs = true;                        // CheckBox11
    bool TryAsText = true;                          // CheckBox12
    bool Unicode = true;                            // CheckBox13
    std::array<bool, 3> Schemes{true, true, false}; // CheckBox14, CheckBox15, CheckBox16
    bool WordWrap = false;                          // WrdWrap checked, then the editor's word wrap
    bool AutoHtml = true;                           // AutoBox
    bool PanelVis = true;                           // PageC visible
    std::int32_t Depth = 4;                         // DepthTrack position (DepthTrackPosition)
    std::int32_t Grade = 2;                         // Track position (TrackPosition)
    std::string Edit2 = "txt";   // file types asked for; read from RegTypes, never written
    std::string Last;            // recent chains (SetRecentChains / GetRecentChains)
    std::string HtmlBullet;      // HtmlOptionsModel.Edit1
    std::string LineSize;        // HtmlOptionsModel.Edit2, replacing its form text even when empty
    std::string HtmlOptions;     // HtmlOptionsModel.SetOptions / GetOptions
    std::string RegisteredTypes; // types registered last time, stored as RegTypes
    std::string LatScheme{kDefaultLatSchemeSetting}; // SchemeStoreModel.CurrentScheme
    bool LatAddUniversal = true;                     // SchemeStoreModel.CheckBox1
    std::int32_t Hints = 0; // SetHintMode (HintModeFromSetting) / GetHintMode
    bool English = false;   // the language byte: 1 when true

    bool operator==(const MainSettings&) const = default;
};

// Reads every value in the order of the first show (RegTypes twice: for Edit2 with the default
// "txt", then for RegisteredTypes with an empty default).
MainSettings ReadMainSettings(const SettingsStore& store);
// Writes the 36 values of the close in their order. Values of other names stay in the store.
void WriteMainSettings(SettingsStore& store, const MainSettings& settings);

// The three step-family boxes from the stored text: checked where the character is "1"; a
// missing character counts as "0".
std::array<bool, 3> SchemesFromText(std::string_view text);
// "000" with "1" at the places of the checked boxes.
std::string SchemesToText(const std::array<bool, 3>& schemes);

// The editor's font after the stored font string: an empty text, or one that cannot be read,
// keeps the form's font.
FontDescription EditorFontFromSetting(std::string_view fontText, const FontDescription& formFont);
// True when the stored Version says the program ran before, so the greeting is cleared.
bool VersionClearsGreeting(std::string_view version);
// True when the stored bounds replace the form's: only a positive width and height.
bool SavedBoundsApply(const MainSettings& settings);

struct ScreenPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    bool operator==(const ScreenPoint&) const = default;
};
// Where the progress dialog goes: the stored Left + 20 and Top + 110, whether or not the bounds
// were applied (kept within the 32-bit range, so a huge stored number cannot overflow).
ScreenPoint ProgressFormPosition(const MainSettings& settings);

// The track bars keep their positions within their ranges: depth 1..10, strictness 0..4.
int DepthTrackPosition(std::int32_t depth);
int TrackPosition(std::int32_t grade);
// The hint mode a stored number selects: 0, 1 or 2; any other number leaves popup hints (0).
int HintModeFromSetting(std::int32_t hints);

} // namespace mv
