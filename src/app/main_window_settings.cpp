// The settings: read once when the window is first shown, written once when it closes, and the
// editor's font as one text.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "app/core/window_place.h"
#include "app/crazy_btn.h"
#include "app/dialogs/progr_form.h"
#include "app/main_window.h"
#include "app/status_bar.h"
#include "encodings/texts.h"
#include "platform/core/settings_store.h"
#include "platform/qt/ansi_editor.h"
#include "platform/qt/qt_text.h"

namespace mv {

namespace {

// The status of a start whose settings file is there but could not be read: the file's path
// stands between the two.
constexpr TextPair UnreadableSettingsText{"Не могу прочитать файл настроек "_ru,
                                          "Can't read the settings file "};
constexpr TextPair NotSavedText{"; настройки не будут сохранены."_ru,
                                "; the settings will not be saved."};

// Font sizes are kept in points, while the editor's font is set in pixels so that a font whose
// family is missing keeps its size when the Cyrillic fallback replaces it.
int PointsToPixels(std::int32_t points, int dpi) {
    const double pixels = std::round(static_cast<double>(points) * dpi / 72.0);
    return static_cast<int>(std::clamp(pixels, 1.0, 1000.0));
}

std::int32_t PixelsToPoints(int pixels, int dpi) {
    return static_cast<std::int32_t>(std::lround(static_cast<double>(pixels) * 72.0 / dpi));
}

PlaceRect ToPlace(const QRect& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

std::vector<PlaceRect> AvailableScreens() {
    std::vector<PlaceRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back(ToPlace(screen->availableGeometry()));
    return screens;
}

// The title bar a window manager will put above the window: known once a window of ours has been
// framed, else as tall as the style draws one.
std::int32_t ExpectedTitleHeight(const QWidget* window) {
    const int framed = window->frameGeometry().top() - window->geometry().top();
    if (framed < 0) return -framed;
    return window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
}

int ScreenDpi(const QWidget* widget) {
    const int dpi = widget->logicalDpiY();
    return dpi > 0 ? dpi : 96;
}

} // namespace

// ---- the font string ----------------------------------------------------------------------------

FontDescription TMainMorvenkalForm::EditorFontDescription() const {
    const QFont font = Ui.Editor->font();
    FontDescription description;
    description.Name = ToAnsi(font.family());
    description.CharSet = EditorFontCharSet;
    description.Color = EditorFontColor;
    description.Size = font.pointSize() > 0
                           ? font.pointSize()
                           : PixelsToPoints(font.pixelSize(), ScreenDpi(Ui.Editor));
    description.Bold = font.bold();
    description.Italic = font.italic();
    description.Underline = font.underline();
    return description;
}

std::string TMainMorvenkalForm::EditorFontToStr() const {
    return FontToStr(EditorFontDescription());
}

void TMainMorvenkalForm::EditorStrToFont(const std::string& text) {
    // A text that cannot be read keeps the editor's font as it is.
    FontDescription description;
    if (!StrToFont(description, text)) return;

    QFont font = AnsiEditor::CyrillicFont(PointsToPixels(description.Size, ScreenDpi(Ui.Editor)));
    QStringList families = font.families();
    const QString name = FromAnsi(description.Name);
    families.removeAll(name);
    families.prepend(name);
    font.setFamilies(families);
    font.setBold(description.Bold);
    font.setItalic(description.Italic);
    font.setUnderline(description.Underline);
    font.setStrikeOut(false);
    Ui.Editor->setFont(font);
    EditorFontCharSet = description.CharSet;
    EditorFontColor = description.Color;

    // A colour value of its own is 0x00BBGGRR; a negative one names a system colour, which is the
    // palette's text colour here.
    QPalette palette = Ui.Editor->palette();
    const QPalette system = QApplication::palette(Ui.Editor);
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QColor color = system.color(group, QPalette::Text);
        if (EditorFontColor >= 0)
            color = QColor(EditorFontColor & 0xFF, (EditorFontColor >> 8) & 0xFF,
                           (EditorFontColor >> 16) & 0xFF);
        palette.setColor(group, QPalette::Text, color);
    }
    Ui.Editor->setPalette(palette);
}

// ---- the first show -----------------------------------------------------------------------------

void TMainMorvenkalForm::ReadSettingsAtShow() {
    // The store is read once; every value below comes from it.
    const SettingsStore store = SettingsStore::Load();
    const MainSettings s = ReadMainSettings(store);

    // The font, then the greeting, which goes once the program has closed before.
    if (!s.Font.empty()) EditorStrToFont(s.Font);
    if (VersionClearsGreeting(s.Version)) SetEditorText(std::string());

    // Bounds without a width and a height are no bounds: the design's stay. The window is not on
    // the screen yet and its frame unknown, so the stored place is the client area's, as the
    // close writes it; one off every screen comes back onto the nearest.
    if (SavedBoundsApply(s)) {
        const PlaceRect place = PlaceToRestore({s.Left, s.Top, s.Width, s.Height},
                                               ExpectedTitleHeight(this), AvailableScreens());
        setGeometry(place.Left, place.Top, place.Width, place.Height);
    }

    // The options of the panel's pages and the status bar.
    Ui.CheckBox1->setChecked(s.Autodetect);
    Ui.CheckBox2->setChecked(s.AutoLat);
    Ui.FragBox->setChecked(s.Fragment);
    Ui.StatBar->setVisible(s.Status);
    Ui.CheckBox5->setChecked(s.Limited);
    Ui.CheckBox3->setChecked(s.QuotedPr);
    Ui.CheckBox8->setChecked(s.AutoClipboard);
    Ui.CheckBox4->setChecked(s.ConfirmLong);
    Ui.CheckBox6->setChecked(s.NewWindows);
    Ui.CheckBox7->setChecked(s.CheckEncoded);
    Ui.MaxSizeEdit->setText(FromAnsi(s.WarnSize));
    Ui.CheckBox9->setChecked(s.CatchClipboard);
    Ui.CheckBox11->setChecked(s.OneLineTabs);
    Ui.CheckBox12->setChecked(s.TryAsText);
    Ui.CheckBox13->setChecked(s.Unicode);
    Ui.CheckBox14->setChecked(s.Schemes[0]);
    Ui.CheckBox15->setChecked(s.Schemes[1]);
    Ui.CheckBox16->setChecked(s.Schemes[2]);
    // Only now: the rule that keeps one step family checked is for the changes made after the
    // settings were read (a click or assistive technology), and "000" from the settings stays as
    // stored.
    for (QCheckBox* box : {Ui.CheckBox14, Ui.CheckBox15, Ui.CheckBox16})
        connect(box, &QCheckBox::toggled, this, [this, box] { CheckBox14Click(box); });
    CBStatusChange();
    CheckBox11Click();

    // Word wrap, HTML conversion, the option panel and the depth of search.
    Ui.WrdWrap->setChecked(s.WordWrap);
    Ui.Editor->SetWordWrap(Ui.WrdWrap->isChecked());
    Ui.AutoBox->setChecked(s.AutoHtml);
    Ui.PageC->setVisible(s.PanelVis);
    Ui.DepthTrack->setValue(DepthTrackPosition(s.Depth));
    DepthTrackChange();

    // The strictness, the file types, the recent chains and the other windows' options.
    Ui.Track->setValue(TrackPosition(s.Grade));
    Ui.Edit2->setText(FromAnsi(s.Edit2));
    RecognitionEngine.SetRecentChains(s.Last);
    HtmlModel.Edit1 = s.HtmlBullet;
    HtmlModel.Edit2 = s.LineSize;
    HtmlModel.SetOptions(s.HtmlOptions);
    RegisteredTypes = s.RegisteredTypes;
    SchemeModel.SetCurrentScheme(s.LatScheme);
    SchemeModel.SetCheckBox1Checked(s.LatAddUniversal);
    Ui.LatBtn->setToolTip(FromAnsi(std::string(lat_texts::HintPrefix.In(Language)) +
                                   SchemeModel.CurrentScheme() + ")"));

    // The hint mode and where hints show; express mode's options shown or hidden by the strictness.
    SetHintMode(s.Hints);
    ChangeHintDisplay();
    TrackChange();

    // A stored Russian leaves every design text in place.
    SetLanguage(s.English ? 1 : 0);

    // A settings file that is there but could not be read is not saved over at the close, so that
    // its values are not lost; the user is told why this run has the defaults.
    if (store.Unreadable()) {
        ShowStatus(UnreadableSettingsText.Str(Language) +
                   ToAnsi(FromNativePath(SettingsStore::DefaultPath().string())) +
                   NotSavedText.Str(Language));
    }

    // The progress dialog at the stored corner, whether or not the window's bounds were used, and
    // pulled onto a screen like the window. The dialog has not been shown yet, so the corner is
    // its frame's: its title bar starts there.
    if (ProgrForm) {
        const ScreenPoint corner = ProgressFormPosition(s);
        const std::int32_t title = ExpectedTitleHeight(ProgrForm);
        const PlaceRect place = PlaceToRestore({corner.X,
                                                static_cast<std::int32_t>(std::min<std::int64_t>(
                                                    std::int64_t{corner.Y} + title, INT32_MAX)),
                                                ProgrForm->width(), ProgrForm->height()},
                                               title, AvailableScreens());
        ProgrForm->move(place.Left, place.Top - title);
    }
    // The store is released here.
}

// ---- the close ----------------------------------------------------------------------------------

void TMainMorvenkalForm::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted()) FormClose();
}

void TMainMorvenkalForm::FormClose() {
    // The uninstall removed the settings; writing them now would bring them back.
    if (Uninstalled) return;
    // The desktop follows the field first, so the types stored are those registered.
    UpdateFileTypes();
    MainSettings s;
    s.Font = EditorFontToStr();
    s.RegisteredTypes = RegisteredTypes;
    s.LatScheme = SchemeModel.CurrentScheme();
    s.HtmlBullet = HtmlModel.Edit1;
    s.LineSize = HtmlModel.Edit2;
    s.HtmlOptions = HtmlModel.GetOptions();
    s.Last = RecognitionEngine.GetRecentChains();
    s.Autodetect = Ui.CheckBox1->isChecked();
    s.AutoLat = Ui.CheckBox2->isChecked();
    s.Fragment = Ui.FragBox->isChecked();
    s.Status = Ui.StatBar->isVisibleTo(this);
    s.Limited = Ui.CheckBox5->isChecked();
    s.QuotedPr = Ui.CheckBox3->isChecked();
    s.AutoHtml = Ui.AutoBox->isChecked();
    s.WordWrap = Ui.WrdWrap->isChecked();
    s.PanelVis = Ui.PageC->isVisibleTo(this);
    s.ConfirmLong = Ui.CheckBox4->isChecked();
    s.NewWindows = Ui.CheckBox6->isChecked();
    s.CheckEncoded = Ui.CheckBox7->isChecked();
    s.AutoClipboard = Ui.CheckBox8->isChecked();
    s.CatchClipboard = Ui.CheckBox9->isChecked();
    s.OneLineTabs = Ui.CheckBox11->isChecked();
    s.TryAsText = Ui.CheckBox12->isChecked();
    s.Unicode = Ui.CheckBox13->isChecked();
    s.LatAddUniversal = SchemeModel.CheckBox1Checked();
    s.WarnSize = ToAnsi(Ui.MaxSizeEdit->text());
    s.Depth = Ui.DepthTrack->value();
    s.Grade = Ui.Track->value();
    s.Hints = GetHintMode();
    // The bounds the window has now, maximized or not: its client area, the rectangle the next
    // start restores.
    const PlaceRect place = PlaceToStore({ToPlace(geometry()), ToPlace(frameGeometry())});
    s.Left = place.Left;
    s.Top = place.Top;
    s.Width = place.Width;
    s.Height = place.Height;
    s.English = Language == 1;
    s.Schemes = {Ui.CheckBox14->isChecked(), Ui.CheckBox15->isChecked(),
                 Ui.CheckBox16->isChecked()};

    // Values of other names stay as they are; a store that cannot be written keeps its old file,
    // and so does one whose file could not be read; the window closes all the same.
    SettingsStore store = SettingsStore::Load();
    WriteMainSettings(store, s);
    store.Save();
}

} // namespace mv
