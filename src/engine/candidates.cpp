// The candidates kept during a recognition and the decoding by fragments: in fragment mode every
// candidate that is best somewhere in the text is kept, paragraphs go to the candidates that read
// them well enough, and at the end every run of words is decoded with its own chain.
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

void Engine::AddCandidate(int32_t total, int32_t dict, std::string_view chain) {
    bool front = true;
    if (FragmentMode) {
        CandidateEntry entry{std::string(chain), TTextDescr{total, dict, CurrentDigits}};
        const int fragmentNumber = static_cast<int>(Fragments.size()) + 1;
        bool accepted = false;
        for (int w = 1; w <= WordCount;) {
            if (WordFragments[w] != 0) {
                ++w;
                continue;
            }
            const int to = RunEnd(w, 16);
            if (RunAcceptable(CurrentDigits, w, to)) {
                accepted = true;
                for (int k = w; k <= to; ++k) {
                    if (WordFragments[k] != 0) continue;
                    BestDigits[k - 1] = CurrentDigits[k - 1];
                    WordFragments[k] = fragmentNumber;
                }
            }
            w = to + 1;
        }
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
        // fragment holds yet.
        for (int w = 1; w <= WordCount; ++w)
            if (WordFragments[w] == 0) BestDigits[w - 1] = '0';
        for (size_t i = 0; i < Candidates.size(); ++i) {
            const std::string& digits = Candidates[i].Descr.ClassDigits;
            for (int w = 1; w <= WordCount; ++w)
                if (WordFragments[w] == 0 && digits[w - 1] > BestDigits[w - 1])
                    BestDigits[w - 1] = digits[w - 1];
            for (size_t j = Candidates.size() - 1; j > i; --j) {
                const std::string& later = Candidates[j].Descr.ClassDigits;
                bool better = false;
                for (int w = 1; w <= WordCount && !better; ++w)
                    better = WordFragments[w] == 0 && later[w - 1] > BestDigits[w - 1];
                if (!better) Candidates.erase(Candidates.begin() + static_cast<std::ptrdiff_t>(j));
            }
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
        if ((plain + known) * 100 >= static_cast<int64_t>(PlausiblePercent) * all &&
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

    // Gives the entry's acceptable runs at this level the fragment number; true when any.
    auto claimRuns = [&](const std::string& digits, int number, int level) {
        bool gained = false;
        for (int w = 1; w <= WordCount;) {
            if (WordFragments[w] != 0) {
                ++w;
                continue;
            }
            const int to = RunEnd(w, level);
            if (RunAcceptable(digits, w, to)) {
                gained = true;
                for (int k = w; k <= to; ++k)
                    if (WordFragments[k] == 0) WordFragments[k] = number;
            }
            w = to + 1;
        }
        return gained;
    };
    auto allHaveFragments = [&] {
        for (int w = 1; w <= WordCount; ++w)
            if (WordFragments[w] == 0) return false;
        return true;
    };

    for (int level = 8;; level /= 2) {
        for (size_t f = 0; f < Fragments.size(); ++f)
            claimRuns(Fragments[f].Descr.ClassDigits, static_cast<int>(f) + 1, level);
        for (size_t c = 0; c < Candidates.size();) {
            const int number = static_cast<int>(Fragments.size()) + 1;
            if (claimRuns(Candidates[c].Descr.ClassDigits, number, level)) {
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
    for (int x = 1; x <= WordCount;) {
        int y = x;
        while (y < WordCount && WordFragments[y + 1] == WordFragments[x])
            ++y;
        const auto from = static_cast<size_t>(WordEnds[x - 1] - 1);
        const auto to = static_cast<size_t>(WordEnds[y] - 1);
        std::string piece = text.substr(std::min(from, text.size()), to > from ? to - from : 0);
        const int number = WordFragments[x];
        if (number >= 1 && static_cast<size_t>(number) <= Fragments.size())
            Decoder.DecodeWithChain(Tables, piece, Fragments[number - 1].Chain);
        result += piece;
        x = y + 1;
    }
    text = std::move(result);
}

} // namespace mv
