#include "converters/html_options.h"

#include <array>
#include <cstddef>

namespace mv {

namespace {

constexpr std::size_t kOptionsLength = 17;
constexpr std::size_t kCheckBoxCount = 6;
constexpr int kBulletStyles = 5;
constexpr int kNumberStyles = 6;

// Without a measuring editor the width of a fresh form is as good a guess as any.
constexpr int kUnmeasuredWidth = 60;
// A font whose "W" draws with no width would never fill the editor.
constexpr int kMaxMeasuredChars = 10000;

} // namespace

std::string HtmlOptionsModel::GetOptions() const {
    std::string options;
    options.reserve(kOptionsLength);
    auto AddFlag = [&options](bool on) { options += on ? '1' : '0'; };
    for (bool box : {CheckBox1, CheckBox2, CheckBox3, ParaBox, CheckBox5, CheckBox6})
        AddFlag(box);
    for (int style = 1; style <= kBulletStyles; ++style)
        AddFlag(BulletStyle == style);
    for (int style = 1; style <= kNumberStyles; ++style)
        AddFlag(NumberStyle == style);
    return options;
}

void HtmlOptionsModel::SetOptions(const std::string& options) {
    if (options.size() < kOptionsLength) return;
    const std::array<bool*, kCheckBoxCount> boxes = {&CheckBox1, &CheckBox2, &CheckBox3,
                                                     &ParaBox,   &CheckBox5, &CheckBox6};
    for (std::size_t i = 0; i < kCheckBoxCount; ++i)
        *boxes[i] = options[i] == '1';
    // Checking a radio button sets its group's style, so in position order the last "1" wins.
    std::size_t pos = kCheckBoxCount;
    for (int style = 1; style <= kBulletStyles; ++style, ++pos)
        if (options[pos] == '1') BulletStyle = style;
    for (int style = 1; style <= kNumberStyles; ++style, ++pos)
        if (options[pos] == '1') NumberStyle = style;
}

int HtmlOptionsModel::DefaultLineWidth() const {
    if (!EditorTextWidth || !EditorWidth) return kUnmeasuredWidth;
    const int editorWidth = EditorWidth();
    std::string ws;
    do {
        ws += 'W';
    } while (EditorTextWidth(ws) < editorWidth && ws.size() < kMaxMeasuredChars);
    return static_cast<int>(ws.size()) - 5;
}

} // namespace mv
