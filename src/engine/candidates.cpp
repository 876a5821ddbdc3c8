// The candidates kept during a recognition and the decoding by fragments: in fragment mode every
// candidate that is best somewhere in the text is kept, paragraphs go to the candidates that read
// them well enough, and at the end every run of words is decoded with its own chain.
#include <algorithm>
#include <utility>

#include "engine/engine.h"

namespace mv {

int Engine::RunEnd(int from, int level) const {
    int to = from;
    while (to < WordCount && WordSeparators[to + 1] < level)
        ++to;
    return to;
}

bool Engine::RunAcceptable(const std::string& digits, int from, int to) const {
    int64_t bad = 0;
    int64_t plain = 0;
    int64_t known = 0;
    for (int w = from; w <= to; ++w) {
        const char d = digits[w - 1];
        if (d == '1' || d == '2')
            plain += WordLengths[w];
        else if (d == '3' || d == '4')
            known += WordLengths[w];
        else
            bad += WordLengths[w];
    }
    const int64_t all = bad + plain + known;
    return (plain + known) * 100 >= static_cast<int64_t>(PlausiblePercent) * all &&
           known * 100 >= static_cast<int64_t>(DictPercent) * all;
}

bool Engine::ClaimRuns(const std::string& digits, int number, int level, bool keepDigits) {
    bool gained = false;
    // Paragraph by paragraph: a run of these levels never goes past the end of one.
    for (size_t p = 0, first = 1; p < ParagraphEnds.size(); first = ParagraphEnds[p++] + 1) {
        if (ParagraphOpenWords[p] == 0) continue;
        for (int w = static_cast<int>(first); w <= ParagraphEnds[p];) {
            if (WordFragments[w] != 0) {
                ++w;
                continue;
            }
            const int to = RunEnd(w, level);
            if (RunAcceptable(digits, w, to)) {
                gained = true;
                for (int k = w; k <= to; ++k) {
                    if (WordFragments[k] != 0) continue;
                    if (keepDigits) BestDigits[k - 1] = digits[k - 1];
                    WordFragments[k] = number;
                    --ParagraphOpenWords[p];
                }
            }
            w = to + 1;
        }
    }
    return gained;
}

std::string Engine::DigitsByDistinctWord() const {
    // Every occurrence of a word in a paragraph no fragment holds decodes alike; the post-pass
    // may have dropped some of them, and it drops them again when the digits are expanded.
    std::string digits(static_cast<size_t>(DistinctWordCount), '0');
    for (int w = 1; w <= WordCount; ++w) {
        if (WordFragments[w] != 0) continue;
        char& d = digits[static_cast<size_t>(WordIds[w - 1])];
        d = std::max(d, CurrentDigits[w - 1]);
    }
    return digits;
}

const std::string& Engine::ExpandDigits(const TTextDescr& descr) {
    // The post-pass stays inside a paragraph and fragments take whole paragraphs until the
    // search ends, so the digits come out as they were wherever no fragment held a word then.
    // Paragraphs that fragments hold entirely are left as they are: nothing reads them any more.
    ExpandedDigits.resize(static_cast<size_t>(WordCount), '0');
    const std::string& byWord = descr.ClassDigits;
    int32_t first = 1;
    for (size_t p = 0; p < ParagraphEnds.size(); ++p) {
        const int32_t last = ParagraphEnds[p];
        if (ParagraphOpenWords[p] != 0) {
            for (int32_t w = first; w <= last; ++w) {
                const auto id = static_cast<size_t>(WordIds[static_cast<size_t>(w - 1)]);
                ExpandedDigits[static_cast<size_t>(w - 1)] = id < byWord.size() ? byWord[id] : '0';
            }
            DropLoneWords(ExpandedDigits, first, last);
        }
        first = last + 1;
    }
    return ExpandedDigits;
}

void Engine::AddCandidate(int32_t total, int32_t dict, std::string_view chain) {
    bool front = true;
    if (FragmentMode) {
        CandidateEntry entry{std::string(chain), TTextDescr{total, dict, DigitsByDistinctWord()}};
        const int fragmentNumber = static_cast<int>(Fragments.size()) + 1;
        const bool accepted = ClaimRuns(CurrentDigits, fragmentNumber, 16, true);
        if (accepted) {
            Fragments.push_back(std::move(entry));
        } else {
            size_t at = 0;
            for (; at < Candidates.size(); ++at) {
                const TTextDescr& d = Candidates[at].Descr;
                if (d.DictLetters <= dict && d.PlausibleLetters <= total &&
                    (d.DictLetters < dict || d.PlausibleLetters < total))
                    break;
            }
            Candidates.insert(Candidates.begin() + static_cast<std::ptrdiff_t>(at),
                              std::move(entry));
            front = at == 0;
        }

        // Keep a candidate only while it beats every candidate before it at some word that no
        // fragment holds yet; the first one always stays. BestDigits then holds the best digit
        // of every such word. On a long text this takes a while: the window stays live, and
        // after a stop the rest of the list is left as it is, since the search ends anyway.
        for (int w = 1; w <= WordCount; ++w)
            if (WordFragments[w] == 0) BestDigits[w - 1] = '0';
        bool stopped = false;
        for (size_t i = 0; i < Candidates.size() && !stopped;) {
            const std::string& digits = ExpandDigits(Candidates[i].Descr);
            bool better = i == 0;
            for (size_t p = 0, first = 1; p < ParagraphEnds.size();
                 first = ParagraphEnds[p++] + 1) {
                if (ParagraphOpenWords[p] == 0) continue;
                for (int w = static_cast<int>(first); w <= ParagraphEnds[p]; ++w)
                    if (WordFragments[w] == 0 && digits[w - 1] > BestDigits[w - 1]) {
                        BestDigits[w - 1] = digits[w - 1];
                        better = true;
                    }
            }
            if (better)
                ++i;
            else
                Candidates.erase(Candidates.begin() + static_cast<std::ptrdiff_t>(i));
            stopped = PumpIfDue();
        }

        // Coverage: the words left over read well enough with the best digits reached.
        int64_t bad = 0;
        int64_t plain = 0;
        int64_t known = 0;
        for (int w = 1; w <= WordCount; ++w) {
            if (WordFragments[w] != 0) continue;
            const char d = BestDigits[w - 1];
            (d == '1' || d == '2' ? plain : d == '3' || d == '4' ? known : bad) += WordLengths[w];
        }
        const int64_t all = bad + plain + known;
        if (!stopped && (plain + known) * 100 >= static_cast<int64_t>(PlausiblePercent) * all &&
            known * 100 >= static_cast<int64_t>(DictPercent) * all) {
            SearchRunning = false;
            FragmentCount = static_cast<int32_t>(Candidates.size() + Fragments.size());
        }
    }
    if (front) {
        BestTotal = total;
        BestDict = dict;
        BestChain.assign(chain);
        const int64_t percent =
            LetterCount > 0 ? static_cast<int64_t>(total) * 100 / LetterCount : 0;
        PercentText = std::to_string(percent) + "%";
        if (DetailsShown && Recognizing && Callbacks.ShowBestResult) Callbacks.ShowBestResult();
    }
}

void Engine::ClearCandidates() {
    if (Callbacks.ClearDetails) Callbacks.ClearDetails();
    Candidates.clear();
    Fragments.clear();
}

void Engine::ApplyFragments(std::string& text) {
    // A plain exchange sort by chain length: shorter chains are offered the runs first. It is not
    // stable, and the order it leaves among chains of one length decides ties.
    for (size_t i = 0; i + 1 < Candidates.size(); ++i)
        for (size_t j = i + 1; j < Candidates.size(); ++j)
            if (Candidates[i].Chain.size() > Candidates[j].Chain.size())
                std::swap(Candidates[i], Candidates[j]);

    // The words of each paragraph that no fragment holds yet.
    ParagraphOpenWords.assign(ParagraphEnds.size(), 0);
    for (size_t p = 0, first = 1; p < ParagraphEnds.size(); first = ParagraphEnds[p++] + 1)
        for (int w = static_cast<int>(first); w <= ParagraphEnds[p]; ++w)
            ParagraphOpenWords[p] += WordFragments[w] == 0;

    auto allHaveFragments = [&] {
        return std::all_of(ParagraphOpenWords.begin(), ParagraphOpenWords.end(),
                           [](int32_t open) { return open == 0; });
    };

    for (int level = 8;; level /= 2) {
        for (size_t f = 0; f < Fragments.size(); ++f)
            ClaimRuns(ExpandDigits(Fragments[f].Descr), static_cast<int>(f) + 1, level, false);
        for (size_t c = 0; c < Candidates.size();) {
            const int number = static_cast<int>(Fragments.size()) + 1;
            if (ClaimRuns(ExpandDigits(Candidates[c].Descr), number, level, false)) {
                Fragments.push_back(std::move(Candidates[c]));
                Candidates.erase(Candidates.begin() + static_cast<std::ptrdiff_t>(c));
            } else {
                ++c;
            }
        }
        if (level == 0 || allHaveFragments()) break;
    }

    for (int w = 2; w <= WordCount - 1; ++w)
        if (WordFragments[w] != WordFragments[w - 1] &&
            WordFragments[w - 1] == WordFragments[w + 1])
            WordFragments[w] = WordFragments[w - 1];
    if (WordCount >= 2) {
        if (WordFragments[1] == 0) WordFragments[1] = WordFragments[2];
        if (WordFragments[WordCount] == 0) WordFragments[WordCount] = WordFragments[WordCount - 1];
    }

    std::string result;
    result.reserve(text.size());
    for (const FragmentPiece& p : FragmentPieces(text.size())) {
        std::string piece = text.substr(p.From, p.To - p.From);
        if (p.Fragment >= 1 && static_cast<size_t>(p.Fragment) <= Fragments.size())
            Decoder.DecodeWithChain(Tables, piece, Fragments[p.Fragment - 1].Chain);
        result += piece;
    }
    text = std::move(result);
}

std::vector<Engine::FragmentPiece> Engine::FragmentPieces(size_t textSize) const {
    std::vector<FragmentPiece> pieces;
    for (int x = 1; x <= WordCount;) {
        int y = x;
        while (y < WordCount && WordFragments[y + 1] == WordFragments[x])
            ++y;
        const size_t from = std::min(static_cast<size_t>(WordEnds[x - 1] - 1), textSize);
        const size_t to = std::clamp(static_cast<size_t>(WordEnds[y] - 1), from, textSize);
        pieces.push_back({from, to, WordFragments[x]});
        x = y + 1;
    }
    return pieces;
}

} // namespace mv
