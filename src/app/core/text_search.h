// Searching, replacing and swapping characters in a Windows-1251 text, apart from the editor: the
// find and replace commands and the manual swap run these on the editor's text and put the result
// back. Positions are byte offsets of the text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace mv {

// The letters a whole-word search will not cut: A..Z, a..z, Ё, ё and А..я. Digits, the underscore
// and the other Cyrillic letters of the code page end a word.
bool IsLetter(unsigned char c);

struct SearchOptions {
    bool Down = true;
    bool MatchCase = false;
    bool WholeWord = false;
};

// The first hit of `pattern` in `text`, trying `first`, first + 1, ... when searching down and
// `first`, first - 1, ... down to 0 when searching up (positions past the last place a hit fits
// are skipped). Without MatchCase every character is folded to upper case on both sides. -1 when
// there is no hit, and always for an empty pattern.
std::int64_t FindInText(std::string_view text, std::string_view pattern, std::int64_t first,
                        const SearchOptions& options);

// Every hit of `pattern` replaced by `replacement`, left to right; text a replacement brought
// in is never searched again. For the whole-word test the character before a hit is the last one
// already written to the result. `progress` is called with the count after every replacement.
struct ReplaceAllResult {
    std::string Text;
    std::int64_t Count = 0;
    std::int64_t Last = 0; // the position right after the last replacement in Text
};
ReplaceAllResult ReplaceAllInText(std::string_view text, std::string_view pattern,
                                  std::string_view replacement, const SearchOptions& options,
                                  const std::function<void(std::int64_t count)>& progress = {});

// The status line after a replace-all: "Сделано 3 замены" with the Russian plural of the count,
// then CR LF and 'pattern' -> 'replacement'.
std::string ReplaceAllMessage(std::int64_t count, std::string_view pattern,
                              std::string_view replacement);

// Every `a` becomes `b` and every `b` becomes `a`, in one pass.
void SwapCharacters(std::string& text, char a, char b);

} // namespace mv
