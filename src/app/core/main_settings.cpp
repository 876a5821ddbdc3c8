#include "app/core/main_settings.h"

#include <algorithm>
#include <limits>

namespace mv {

std::string FontToStr(const FontDescription& font) {
    std::string s = font.Name;
    s += ", ";
    s += std::to_string(static_cast<unsigned>(font.CharSet));
    s += ", ";
    s += std::to_string(font.Color);
    s += ", ";
    s += std::to_string(font.Size);
    s += ", ";
    if (font.Bold) s += 'b';
    if (font.Italic) s += 'i';
    if (font.Underline) s += 'u';
    return s;
}

std::string CutField(std::string& text) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos) {
        std::string field = std::move(text);
        text.clear();
        return field;
    }
    std::string field = text.substr(0, comma);
    // The comma and the blank FontToStr writes after it, whatever that character is.
    text.erase(0, std::min(text.size(), comma + 2));
    return field;
}

std::optional<std::int32_t> CutIntField(std::string& text) {
    return ParseSettingsInteger(CutField(text));
}

bool StrToFont(FontDescription& font, std::string_view text) {
    std::string rest(text);
    FontDescription f = font;
    f.Name = CutField(rest);
    const std::optional<std::int32_t> charSet = CutIntField(rest);
    const std::optional<std::int32_t> color = CutIntField(rest);
    const std::optional<std::int32_t> size = CutIntField(rest);
    if (!charSet || !color || !size) return false;
    f.CharSet = static_cast<std::uint8_t>(static_cast<std::uint32_t>(*charSet) & 0xFFu);
    f.Color = *color;
    f.Size = *size;
    f.Bold = rest.find('b') != std::string::npos;
    f.Italic = rest.find('i') != std::string::npos;
    f.Underline = rest.find('u') != std::string::npos;
    font = std::move(f);
    return true;
}

std::array<bool, 3> SchemesFromText(std::string_view text) {
    std::array<bool, 3> schemes{};
    for (size_t i = 0; i < schemes.size(); ++i)
        schemes[i] = i < text.size() && text[i] == '1';
    return schemes;
}

std::string SchemesToText(const std::array<bool, 3>& schemes) {
    std::string text = "000";
    for (size_t i = 0; i < schemes.size(); ++i)
        if (schemes[i]) text[i] = '1';
    return text;
}

MainSettings ReadMainSettings(const SettingsStore& store) {
    MainSettings s;
    s.Font = store.ReadString("Font", "");
    s.Version = store.ReadString("Version", "");
    s.Left = store.ReadInteger("Left", 0);
    s.Top = store.ReadInteger("Top", 0);
    s.Width = store.ReadInteger("Width", 0);
    s.Height = store.ReadInteger("Height", 0);
    s.Autodetect = store.ReadBool("Autodetect", true);
    s.AutoLat = store.ReadBool("AutoLat", true);
    s.Fragment = store.ReadBool("Fragment", false);
    s.Status = store.ReadBool("Status", true);
    s.Limited = store.ReadBool("Limited", true);
    s.QuotedPr = store.ReadBool("QuotedPr", true);
    s.AutoClipboard = store.ReadBool("AutoClipboard", false);
    s.ConfirmLong = store.ReadBool("ConfirmLong", true);
    s.NewWindows = store.ReadBool("NewWindows", false);
    s.CheckEncoded = store.ReadBool("CheckEncoded", true);
    s.WarnSize = store.ReadString("WarnSize", "100");
    s.CatchClipboard = store.ReadBool("CatchClipboard", false);
    s.OneLineTabs = store.ReadBool("OneLineTabs", true);
    s.TryAsText = store.ReadBool("TryAsText", true);
    s.Unicode = store.ReadBool("Unicode", true);
    s.Schemes = SchemesFromText(store.ReadString("Schemes", "110"));
    s.WordWrap = store.ReadBool("WordWrap", false);
    s.AutoHtml = store.ReadBool("AutoHtml", true);
    s.PanelVis = store.ReadBool("PanelVis", true);
    s.Depth = store.ReadInteger("Depth", 4);
    s.Grade = store.ReadInteger("Grade", 2);
    s.Edit2 = store.ReadString("RegTypes", "txt");
    s.Last = store.ReadString("Last", "");
    s.HtmlBullet = store.ReadString("HtmlBullet", "");
    s.LineSize = store.ReadString("LineSize", "");
    s.HtmlOptions = store.ReadString("HtmlOptions", "");
    s.RegisteredTypes = store.ReadString("RegTypes", "");
    s.LatScheme = store.ReadString("LatScheme", kDefaultLatSchemeSetting);
    s.LatAddUniversal = store.ReadBool("LatAddUniversal", true);
    s.Hints = store.ReadInteger("Hints", 0);
    s.English = store.ReadBool("English", false);
    return s;
}

void WriteMainSettings(SettingsStore& store, const MainSettings& s) {
    store.WriteString("Version", kSettingsVersion);
    store.WriteString("Font", s.Font);
    store.WriteString("RegTypes", s.RegisteredTypes);
    store.WriteString("LatScheme", s.LatScheme);
    store.WriteString("HtmlBullet", s.HtmlBullet);
    store.WriteString("LineSize", s.LineSize);
    store.WriteString("HtmlOptions", s.HtmlOptions);
    store.WriteString("Last", s.Last);
    store.WriteBool("Autodetect", s.Autodetect);
    store.WriteBool("AutoLat", s.AutoLat);
    store.WriteBool("Fragment", s.Fragment);
    store.WriteBool("Status", s.Status);
    store.WriteBool("Limited", s.Limited);
    store.WriteBool("QuotedPr", s.QuotedPr);
    store.WriteBool("AutoHtml", s.AutoHtml);
    store.WriteBool("WordWrap", s.WordWrap);
    store.WriteBool("PanelVis", s.PanelVis);
    store.WriteBool("ConfirmLong", s.ConfirmLong);
    store.WriteBool("NewWindows", s.NewWindows);
    store.WriteBool("CheckEncoded", s.CheckEncoded);
    store.WriteBool("AutoClipboard", s.AutoClipboard);
    store.WriteBool("CatchClipboard", s.CatchClipboard);
    store.WriteBool("OneLineTabs", s.OneLineTabs);
    store.WriteBool("TryAsText", s.TryAsText);
    store.WriteBool("Unicode", s.Unicode);
    store.WriteBool("LatAddUniversal", s.LatAddUniversal);
    store.WriteString("WarnSize", s.WarnSize);
    store.WriteInteger("Depth", s.Depth);
    store.WriteInteger("Grade", s.Grade);
    store.WriteInteger("Hints", s.Hints);
    store.WriteInteger("Left", s.Left);
    store.WriteInteger("Top", s.Top);
    store.WriteInteger("Width", s.Width);
    store.WriteInteger("Height", s.Height);
    store.WriteBool("English", s.English);
    store.WriteString("Schemes", SchemesToText(s.Schemes));
}

FontDescription EditorFontFromSetting(std::string_view fontText, const FontDescription& formFont) {
    FontDescription font = formFont;
    if (!fontText.empty()) StrToFont(font, fontText);
    return font;
}

bool VersionClearsGreeting(std::string_view version) {
    return version == kSettingsVersion;
}

bool SavedBoundsApply(const MainSettings& settings) {
    return settings.Width > 0 && settings.Height > 0;
}

namespace {
std::int32_t OffsetWithin32Bits(std::int32_t value, std::int32_t offset) {
    const std::int64_t sum = static_cast<std::int64_t>(value) + offset;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}
} // namespace

ScreenPoint ProgressFormPosition(const MainSettings& settings) {
    return {OffsetWithin32Bits(settings.Left, 20), OffsetWithin32Bits(settings.Top, 110)};
}

int DepthTrackPosition(std::int32_t depth) {
    return std::clamp<std::int32_t>(depth, 1, 10);
}

int TrackPosition(std::int32_t grade) {
    return std::clamp<std::int32_t>(grade, 0, 4);
}

int HintModeFromSetting(std::int32_t hints) {
    return (hints >= 0 && hints <= 2) ? hints : 0;
}

} // namespace mv
