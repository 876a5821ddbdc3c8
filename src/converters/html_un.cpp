#include "converters/html_un.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "encodings/unicode.h"

namespace mv {

namespace {

constexpr std::size_t npos = std::string_view::npos;
constexpr std::string_view kCrLf = "\r\n";

// Lines are cut at 300 characters while word wrap is off.
constexpr int kUnwrappedLimit = 300;
// Line filling needs a width of 2 to make progress; a huge width from the settings would make a
// horizontal rule of that many hyphens.
constexpr int kMinLineWidth = 2;
constexpr int kMaxLineWidth = 32767;
// The longest entity name tried.
constexpr std::size_t kMaxEntityName = 7;
// Numeric entities name 16-bit units; a larger number has no Windows-1251 byte.
constexpr std::uint32_t kMaxEntityNumber = 0xFFFF;

// The Latin-1 entities in code order from 160, ten a string, each name between blanks.
constexpr std::array<std::string_view, 10> kLatinEntities = {
    " nbsp iexcl cent pound curren yen brvbar sect uml copy ",
    " ordf laquo not shy reg macr deg plusmn sup2 sup3 ",
    " acute micro para middot cedil sup1 ordm raquo frac14 frac12 ",
    " frac34 iquest Agrave Aacute Acirc Atilde Auml Aring AElig Ccedil ",
    " Egrave Eacute Ecirc Euml Igrave Iacute Icirc Iuml ETH Ntilde ",
    " Ograve Oacute Ocirc Otilde Ouml times Oslash Ugrave Uacute Ucirc ",
    " Uuml Yacute THORN szlig agrave aacute acirc atilde auml aring ",
    " aelig ccedil egrave eacute ecirc euml igrave iacute icirc iuml ",
    " eth ntilde ograve oacute ocirc otilde ouml divide oslash ugrave ",
    " uacute ucirc uuml yacute thorn yuml ",
};

enum class Tag {
    OL,
    EndOL,
    P,
    EndP,
    BR,
    TR,
    EndH1,
    H2,
    EndH2,
    H3,
    EndH3,
    H4,
    EndH4,
    H5,
    EndH5,
    CENTER,
    EndCENTER,
    PRE,
    EndPRE,
    LI,
    TITLE,
    EndTITLE,
    HR,
    PLAINTEXT,
    SCRIPT,
    COMMENT,
    None,
};

// The tags the converter knows, in the order they are looked up.
constexpr std::array<std::string_view, 26> kTagNames = {
    "OL",   "/OL", "P",     "/P",     "BR", "TR",        "/H1",    "H2",      "/H2",
    "H3",   "/H3", "H4",    "/H4",    "H5", "/H5",       "CENTER", "/CENTER", "PRE",
    "/PRE", "LI",  "TITLE", "/TITLE", "HR", "PLAINTEXT", "SCRIPT", "COMMENT",
};

static_assert(kTagNames.size() == static_cast<std::size_t>(Tag::None));

Tag LookUpTag(std::string_view upperName) {
    const auto it = std::find(kTagNames.begin(), kTagNames.end(), upperName);
    return it == kTagNames.end() ? Tag::None : static_cast<Tag>(it - kTagNames.begin());
}

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsAsciiAlnum(int c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Whether the text holds `upperTag` at `pos` once its ASCII letters are upper-cased.
bool TagAt(std::string_view text, std::size_t pos, std::string_view upperTag) {
    if (pos > text.size() || text.size() - pos < upperTag.size()) return false;
    for (std::size_t i = 0; i < upperTag.size(); ++i)
        if (AsciiUpper(text[pos + i]) != upperTag[i]) return false;
    return true;
}

// The first "<" from `from` on that begins `upperTag` in any letter case, or npos.
std::size_t FindTag(std::string_view text, std::size_t from, std::string_view upperTag) {
    for (std::size_t at = text.find('<', from); at != npos; at = text.find('<', at + 1))
        if (TagAt(text, at, upperTag)) return at;
    return npos;
}

// The width text read as a decimal integer; 0 for text that is none or does not fit an int.
int ReadWidth(const std::string& text) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++i;
    if (i == text.size()) return 0;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
        value = value * 10 + (text[i] - '0');
        if (value > 0x7FFFFFFFLL) return 0;
    }
    return static_cast<int>(negative ? -value : value);
}

// The conversion of one fragment; its state lives only for one `ConvertFragment` call.
class FragmentConverter {
public:
    // The lines are appended to `output`.
    FragmentConverter(const HtmlOptionsModel& form, std::string_view fragment, int width,
                      std::string& output)
        : form_(form), src_(fragment), output_(output), width_(width),
          limit_(form.CheckBox6 ? width : kUnwrappedLimit) {}

    void Run() {
        while (pos_ < src_.size()) {
            const int c = NextChar();
            if (plainText_) {
                paragraph_ += static_cast<char>(c);
                continue;
            }
            switch (c) {
            case '<':
                ReadTag();
                break;
            case '&':
                ParseEntity();
                break;
            case '\t':
            case '\n':
            case '\r':
            case ' ':
                if (preformatted_)
                    paragraph_ += static_cast<char>(c);
                else
                    AddSpace();
                break;
            case '=':
                QuotedPrintableRemnant();
                break;
            default:
                paragraph_ += static_cast<char>(c);
            }
        }
        if (!paragraph_.empty()) FlushParagraph();
    }

private:
    static constexpr int kEnd = -1;

    int NextChar() {
        if (pos_ >= src_.size()) return kEnd;
        return static_cast<unsigned char>(src_[pos_++]);
    }

    bool LineBreakAt(std::size_t at) const {
        if (at >= src_.size() || src_.size() - at < 2) return false;
        return (src_[at] == '\r' && src_[at + 1] == '\n') ||
               (src_[at] == '\n' && src_[at + 1] == '\r');
    }

    // A mail program's soft line breaks may split an entity anywhere.
    int NextEntityChar() {
        for (;;) {
            if (LineBreakAt(pos_))
                pos_ += 2;
            else if (pos_ < src_.size() && src_[pos_] == '=' && LineBreakAt(pos_ + 1))
                pos_ += 3;
            else
                return NextChar();
        }
    }

    // "=" left over from quoted-printable: a soft line break or an encoded blank before a line
    // break vanishes.
    void QuotedPrintableRemnant() {
        if (pos_ >= src_.size()) {
            return;
        }
        if (src_[pos_] == '\r' || src_[pos_] == '\n') {
            ++pos_;
            return;
        }
        if (src_.substr(pos_, 4) == "20\r\n") {
            pos_ += 3;
            return;
        }
        paragraph_ += '=';
    }

    void ReadTag() {
        tagStart_ = pos_ - 1;
        const std::size_t close = src_.find('>', pos_);
        const std::string_view body =
            src_.substr(pos_, (close == npos ? src_.size() : close) - pos_);
        pos_ = close == npos ? src_.size() : close + 1;
        std::string name(body.substr(0, body.find(' ')));
        std::transform(name.begin(), name.end(), name.begin(), AsciiUpper);

        switch (LookUpTag(name)) {
        case Tag::OL:
            numbered_ = true;
            counter_ = 1;
            break;
        case Tag::EndOL:
            numbered_ = false;
            break;
        case Tag::P:
            FlushParagraph();
            if (form_.ParaBox) FlushParagraph();
            break;
        case Tag::EndP:
        case Tag::BR:
        case Tag::TR:
        case Tag::EndH1:
        case Tag::H2:
        case Tag::EndH2:
        case Tag::H3:
        case Tag::EndH3:
        case Tag::H4:
        case Tag::EndH4:
        case Tag::H5:
        case Tag::EndH5:
        case Tag::CENTER:
        case Tag::EndCENTER:
            FlushParagraph();
            break;
        case Tag::PRE:
            preformatted_ = true;
            break;
        case Tag::EndPRE:
            preformatted_ = false;
            break;
        case Tag::LI:
            FlushParagraph();
            paragraph_ = numbered_ ? GetNumberPrefix() : GetBulletPrefix();
            break;
        case Tag::TITLE:
            if (!paragraph_.empty()) FlushParagraph();
            break;
        case Tag::EndTITLE:
            if (form_.CheckBox1)
                FlushParagraph();
            else
                paragraph_.clear();
            break;
        case Tag::HR:
            FlushParagraph();
            AddHorizontalRule();
            break;
        case Tag::PLAINTEXT:
            plainText_ = true;
            break;
        case Tag::SCRIPT:
            SkipElement("SCRIPT", form_.CheckBox2);
            break;
        case Tag::COMMENT:
            SkipElement("COMMENT", form_.CheckBox3);
            break;
        case Tag::None:
            break;
        }
    }

    std::string GetNumberPrefix() {
        // Letters run on past "Z" through the following codes; a code that comes round to NUL
        // would end the text early, so it becomes a blank.
        auto letter = [this](char first) {
            const auto code = static_cast<unsigned char>(first + (counter_ - 1) % 256);
            return std::string(1, code == 0 ? ' ' : static_cast<char>(code));
        };
        std::string prefix;
        switch (form_.NumberStyle) {
        case 1:
            prefix = std::to_string(counter_) + ".";
            break;
        case 2:
            prefix = std::to_string(counter_) + ")";
            break;
        case 3:
            prefix = letter('A') + ".";
            break;
        case 4:
            prefix = letter('A') + ")";
            break;
        case 5:
            prefix = letter('a') + ".";
            break;
        case 6:
            prefix = letter('a') + ")";
            break;
        default:
            break;
        }
        ++counter_;
        return prefix + "  ";
    }

    std::string GetBulletPrefix() const {
        switch (form_.BulletStyle) {
        case 1:
            return "\x97  ";
        case 2:
            return "\x95  ";
        case 3:
            return "*  ";
        case 4:
            return ">  ";
        case 5:
            return form_.Edit1 + " ";
        default:
            return {};
        }
    }

    // Moves the paragraph to the output as lines of fewer than L characters, cut at its own line
    // breaks, else at the last blank that fits, else inside the word.
    void FlushParagraph() {
        if (paragraph_.size() < 2 || paragraph_.compare(paragraph_.size() - 2, 2, kCrLf) != 0)
            paragraph_ += kCrLf;
        const std::size_t limit = static_cast<std::size_t>(limit_);
        std::size_t start = 0;
        std::size_t crlf = npos;
        while (start < paragraph_.size()) {
            if (crlf == npos || crlf < start) crlf = paragraph_.find(kCrLf, start);
            if (crlf - start + 1 < limit) {
                output_.append(paragraph_, start, crlf + 2 - start);
                start = crlf + 2;
                continue;
            }
            const std::size_t window = std::min(limit + 1, paragraph_.size() - start);
            const std::size_t blank = std::string_view(paragraph_).substr(start, window).rfind(' ');
            if (blank != npos) {
                output_.append(paragraph_, start, blank);
                start += blank + 1;
            } else {
                output_.append(paragraph_, start, limit - 1);
                start += limit - 1;
            }
            output_ += kCrLf;
        }
        paragraph_.clear();
    }

    void AddHorizontalRule() {
        paragraph_.clear();
        if (form_.CheckBox5) paragraph_.assign(static_cast<std::size_t>(width_ - 1), '-');
        FlushParagraph();
    }

    // SCRIPT and COMMENT run to their closing tag; shown, the element's source is a paragraph.
    void SkipElement(std::string_view name, bool show) {
        const std::string closing = "</" + std::string(name) + ">";
        const std::size_t at = FindTag(src_, pos_, closing);
        pos_ = at == npos ? src_.size() : at + closing.size();
        if (!show) return;
        FlushParagraph();
        paragraph_.assign(src_.substr(tagStart_, pos_ - tagStart_));
        FlushParagraph();
    }

    void AddSpace() {
        if (!paragraph_.empty() && paragraph_.back() != ' ' && paragraph_.back() != '\xA0')
            paragraph_ += ' ';
    }

    // After "&": a decimal numeric entity or the shortest known name of up to 7 letters and
    // digits; anything else leaves the "&" as written.
    void ParseEntity() {
        const std::size_t afterAmp = pos_;
        const int first = NextEntityChar();
        bool taken = false;
        if (first == '#') {
            taken = ParseNumericEntity();
        } else if (first != kEnd) {
            std::string name(1, static_cast<char>(first));
            while (name.size() < kMaxEntityName) {
                const int c = NextEntityChar();
                if (!IsAsciiAlnum(c)) break;
                name += static_cast<char>(c);
                if (const unsigned char b = EntityToChar(name)) {
                    paragraph_ += static_cast<char>(b);
                    taken = true;
                    break;
                }
            }
        }
        if (!taken) {
            paragraph_ += '&';
            pos_ = afterAmp;
            return;
        }
        if (pos_ < src_.size() && src_[pos_] == ';')
            ++pos_;
        else if (LineBreakAt(pos_) && pos_ + 2 < src_.size() && src_[pos_ + 2] == ';')
            pos_ += 3;
    }

    bool ParseNumericEntity() {
        std::uint32_t value = 0;
        bool tooLarge = false;
        std::size_t digits = 0;
        for (;;) {
            const std::size_t before = pos_;
            const int c = NextEntityChar();
            if (c < '0' || c > '9') {
                pos_ = before;
                break;
            }
            ++digits;
            if (!tooLarge) {
                value = value * 10 + static_cast<std::uint32_t>(c - '0');
                tooLarge = value > kMaxEntityNumber;
            }
        }
        if (digits == 0) return false;
        // A blank stands in for a number no byte can show, and for NUL, which would end the text.
        unsigned char b = ' ';
        if (!tooLarge) b = UnicodeToAnsiChar(static_cast<std::uint16_t>(value));
        paragraph_ += b == 0 ? ' ' : static_cast<char>(b);
        return true;
    }

    const HtmlOptionsModel& form_;
    std::string_view src_;
    std::string& output_;
    std::size_t pos_ = 0;
    std::string paragraph_;
    bool preformatted_ = false;
    bool numbered_ = false;
    bool plainText_ = false;
    std::uint64_t counter_ = 1;
    std::size_t tagStart_ = 0;
    int width_;
    int limit_;
};

// The line width of a fragment, fixed when its conversion starts.
int FragmentWidth(const HtmlOptionsModel& form) {
    int width = ReadWidth(form.Edit2);
    if (width == 0) width = form.DefaultLineWidth();
    return std::clamp(width, kMinLineWidth, kMaxLineWidth);
}

constexpr std::string_view kHtmlOpen = "<HTML>";
constexpr std::string_view kHtmlClose = "</HTML>";

} // namespace

unsigned char LatinEntityToChar(const std::string& name) {
    if (name.empty() || name.find(' ') != std::string::npos) return 0;
    const std::string key = " " + name + " ";
    for (std::size_t row = 0; row < kLatinEntities.size(); ++row) {
        const std::string_view names = kLatinEntities[row];
        const std::size_t at = names.find(key);
        if (at == npos) continue;
        const auto place =
            static_cast<std::size_t>(std::count(names.begin(), names.begin() + at, ' '));
        const std::size_t code = 160 + row * 10 + place;
        return code == 160 ? ' ' : static_cast<unsigned char>(code);
    }
    return 0;
}

unsigned char EntityToChar(const std::string& name) {
    struct Named {
        std::string_view name;
        unsigned char byte;
    };
    static constexpr std::array<Named, 6> kNamed = {{
        {"quot", 34},
        {"amp", 38},
        {"lt", 60},
        {"gt", 62},
        {"ldquo", 0x93},
        {"rdquo", 0x94},
    }};
    for (const Named& entry : kNamed)
        if (entry.name == name) return entry.byte;
    return LatinEntityToChar(name);
}

std::string HtmlOptionsModel::ConvertFragment(const std::string& fragment) const {
    std::string lines;
    FragmentConverter(*this, fragment, FragmentWidth(*this), lines).Run();
    return lines;
}

bool HoldsHtml(std::string_view text) {
    return FindTag(text, 0, kHtmlOpen) != npos;
}

std::string HtmlOptionsModel::HtmlToText(const std::string& text, const StatusFn& addStatus) const {
    // Room for the page's lines once its tags are gone and its paragraphs are wrapped: a little
    // more than the text, so that the result rarely has to grow (and be copied at twice its size).
    std::string result;
    result.reserve(text.size() + text.size() / 16);
    std::size_t pos = 0;
    bool found = false;
    for (;;) {
        const std::size_t open = FindTag(text, pos, kHtmlOpen);
        if (open == npos) {
            result.append(text, pos);
            break;
        }
        const std::size_t close = FindTag(text, open + kHtmlOpen.size(), kHtmlClose);
        const std::size_t end = close == npos ? text.size() : close + kHtmlClose.size();
        result.append(text, pos, open - pos);
        result += kCrLf;
        // Converted straight into the result: a large page is not held a second time as a
        // fragment or as its lines.
        FragmentConverter(*this, std::string_view(text).substr(open, end - open),
                          FragmentWidth(*this), result)
            .Run();
        result += kCrLf;
        pos = end;
        found = true;
    }
    if (found && addStatus) addStatus("html");
    return result;
}

} // namespace mv
