// The chain search and the recognition driver: the text unchanged, every single step, the recent
// chains, then ever longer chains with the progress dialog shown, until a candidate passes or the
// user stops; then the decoding and the report. Also the batch dialog's one-step detection, the
// status list and the recent chains.
#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>

#include "encodings/texts.h"
#include "engine/engine.h"

namespace mv {

namespace {

ComposedTable MakeIdentity() {
    ComposedTable table{};
    for (int i = 0; i < 128; ++i)
        table[i] = static_cast<uint8_t>(0x80 + i);
    table[128] = 0;
    return table;
}

constexpr TextPair kByFragments{"По фрагментам."_ru, "By fragments"};
constexpr TextPair kNoConversions{"Без преобразований."_ru, "No convertions."};
constexpr TextPair kNotRecognized{"не распознано"_ru, "not recognized"};
constexpr TextPair kNoRussianWords{"В тексте русских слов не обнаружено."_ru,
                                   "No russian words found in text."};

// The elapsed time as a time of day: hours without a leading zero, minutes and seconds with one.
std::string FormatElapsed(std::chrono::steady_clock::duration elapsed) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

// Clears the busy flag however a recognition or detection ends.
struct BusyGuard {
    bool& flag;
    explicit BusyGuard(bool& f) : flag(f) { flag = true; }
    ~BusyGuard() { flag = false; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
};

// The bounds of the search's dictionary memo, in slots.
constexpr size_t kMinMemoSlots = 64;
constexpr size_t kMaxMemoSlots = 4096;

} // namespace

const ComposedTable& IdentityComposedTable() {
    static const ComposedTable identity = MakeIdentity();
    return identity;
}

char FixedInverse(char step) {
    static constexpr char inverse[] = "EIMQAJNRBFOSCGKTDHLPVUXWZY";
    if (step < 'A' || step > 'Z') return 0;
    return inverse[step - 'A'];
}

Engine::Engine() {
    SearchChain.reserve(32);
}

void Engine::AddStatus(const std::string& word) {
    if (!StatusList.empty()) StatusList += ", ";
    StatusList += word;
}

void Engine::AddRecentChain(const std::string& chain) {
    if (chain.size() < 4) return;
    if (auto it = std::find(RecentChains.begin(), RecentChains.end(), chain);
        it != RecentChains.end())
        RecentChains.erase(it);
    RecentChains.insert(RecentChains.begin(), chain);
    if (RecentChains.size() > 10) RecentChains.erase(RecentChains.begin() + 10);
}

std::string Engine::GetRecentChains() const {
    std::string text;
    for (const std::string& chain : RecentChains) {
        text += chain;
        text += ';';
    }
    return text;
}

void Engine::SetRecentChains(std::string_view text) {
    RecentChains.clear();
    while (!text.empty()) {
        const size_t end = text.find(';');
        if (end == std::string_view::npos) {
            // A hand-edited value may lack the last ";": the rest is still a chain.
            RecentChains.emplace_back(text);
            break;
        }
        RecentChains.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
}

bool Engine::IsUsableChain(std::string_view chain) const {
    if (chain.empty() || chain.size() % 2 != 0 || chain.size() > 2 * DepthBuffers.size())
        return false;
    const int n = std::min(Tables.ActiveCodingCount, 26);
    for (size_t i = 0; i < chain.size(); i += 2) {
        const char a = chain[i];
        const char b = chain[i + 1];
        const bool full = a >= 'A' && a < 'A' + n && b >= 'A' && b < 'A' + n;
        const bool lettersOnly = a >= 'a' && a < 'a' + n && b >= 'a' && b < 'a' + n;
        const bool fixed = a == '1' && b >= 'A' && b <= 'Z';
        if (!full && !lettersOnly && !fixed) return false;
    }
    return true;
}

std::string Engine::ChainDisplayName(std::string_view chain) const {
    std::string name;
    for (size_t i = 0; i + 1 < chain.size(); i += 2) {
        name += Tables.GetStepName(chain[i], chain[i + 1]);
        name += "  ";
    }
    return name;
}

std::string Engine::BestResultHeader() const {
    return ChainDisplayName(BestChain) + "(" + PercentText + ")\r\n";
}

std::string Engine::BestResultSample() {
    std::string sample = WordSample;
    Decoder.DecodeWithChain(Tables, sample, BestChain);
    return sample;
}

void Engine::StopSearch() {
    SearchRunning = false;
    if (FragmentMode) FragmentCount = static_cast<int32_t>(Candidates.size() + Fragments.size());
}

void Engine::AbortSearch() {
    SearchRunning = false;
}

void Engine::Pump() {
    if (Callbacks.PumpMessages) Callbacks.PumpMessages();
    LastPump = std::chrono::steady_clock::now();
}

bool Engine::PumpIfDue() {
    if (!Recognizing || std::chrono::steady_clock::now() - LastPump < PumpInterval) return false;
    Pump();
    return !SearchRunning;
}

void Engine::PrepareSearch() {
    // For every step, which codes it sends to each byte that occurs in the words: only those
    // bytes are ever decoded, so only they need an inverse. The lists keep their room from one
    // recognition to the next and are made again, for the new text's bytes, as the steps come.
    StepCodes.resize(kStepSlots);
    StepCodesMade.assign(kStepSlots, 0);
    // The dictionary's answers for the decoded forms of the words: many forms of each distinct
    // word come up again and again over the candidates of a deep search.
    DictMemo.Reset(std::clamp<size_t>(std::bit_ceil(32 * static_cast<size_t>(DistinctWordCount)),
                                      kMinMemoSlots, kMaxMemoSlots));
    SearchPrepared = true;
}

void Engine::MakeStepCodes(size_t slot, char first, char second) {
    // The codes that reach a byte are gathered in counted runs rather than in lists of their own,
    // in rising order, written in place: a run's room is known from the count of its codes.
    const StepTable& table = Tables.GetStepTable(first, second);
    std::array<uint8_t, 256> count{};
    for (int x = 0x80; x < 0x100; ++x)
        ++count[table[x]];
    std::vector<uint8_t>& codes = StepCodes[slot];
    codes.resize(2 * HeavyBytes.size() + 128);
    uint8_t* const out = codes.data();
    std::array<uint16_t, 256> next; // where the next code reaching a byte of the words goes
    size_t size = 0;
    for (const uint8_t y : HeavyBytes) {
        out[size++] = y;
        out[size++] = count[y];
        next[y] = static_cast<uint16_t>(size);
        size += count[y];
    }
    for (int x = 0x80; x < 0x100; ++x) {
        const uint8_t y = table[x];
        if (IsWordByte[y]) out[next[y]++] = static_cast<uint8_t>(x);
    }
    codes.resize(size);
    StepCodesMade[slot] = 1;
}

bool Engine::SearchChains(const uint8_t* source, int level, std::string_view chain) {
    if (!SearchPrepared) PrepareSearch();
    // The steps a chain may end with, in the order they are tried. The list stays from one
    // search to the next while the families, the codings and the lists it points to do.
    const LastStepsKey key{FullStepsOn,
                           LettersOnlyStepsOn,
                           FixedStepsOn,
                           Tables.LastDetectUpper,
                           Tables.LastDetectLower,
                           StepCodes.data()};
    if (key != LastStepsMadeFor) {
        LastSteps.clear();
        auto add = [&](char first, char second) {
            const size_t slot = StepIndex(first, second);
            LastSteps.push_back({&StepCodes[slot], slot, first, second});
        };
        if (FullStepsOn)
            for (char f = 'A'; f <= Tables.LastDetectUpper; ++f)
                for (char t = 'A'; t <= Tables.LastDetectUpper; ++t)
                    if (t != f) add(f, t);
        if (LettersOnlyStepsOn)
            for (char f = 'a'; f <= Tables.LastDetectLower; ++f)
                for (char t = 'a'; t <= Tables.LastDetectLower; ++t)
                    if (t != f) add(f, t);
        if (FixedStepsOn)
            for (char x = 'A'; x <= 'Z'; ++x)
                add('1', x);
        LastStepsMadeFor = key;
    }
    LastStepCodesMade = false;
    SearchChain.assign(chain);
    return SearchLevel(source, std::clamp(level, 0, static_cast<int>(DepthBuffers.size()) - 1));
}

bool Engine::TryStep(const uint8_t* source, int level, char first, char second) {
    const StepTable& table = Tables.GetStepTable(first, second);
    SearchChain.push_back(first);
    SearchChain.push_back(second);
    bool found;
    if (level > 0) {
        uint8_t* target = DepthBuffers[static_cast<size_t>(level)].data();
        for (int i = 0; i < 128; ++i)
            target[i] = table[source[i]];
        target[128] = 0;
        found = SearchLevel(target, level - 1);
    } else {
        uint8_t* decode = Decoder.DecodeTable.data();
        for (int c = 0x80; c < 0x100; ++c)
            decode[c] = static_cast<uint8_t>(c);
        for (uint8_t c : LetterFrequencyOrder)
            decode[table[source[c - 0x80]]] = c;
        found = ScoreCandidate(SearchChain);
    }
    SearchChain.resize(SearchChain.size() - 2);
    return found;
}

bool Engine::SearchLevel(const uint8_t* source, int level) {
    Pump();
    if (level == 0 && EarlyExit) {
        // The inverse of the chain so far, shared by every last step tried below: for each byte,
        // the latest code in the inversion order that reaches it (0 for none).
        NodeInverse.fill(0);
        for (uint8_t c : LetterFrequencyOrder)
            NodeInverse[source[c - 0x80]] = c;
        return SearchLastSteps();
    }
    bool found = false;
    if (FullStepsOn)
        for (char f = 'A'; f <= Tables.LastDetectUpper && !found && SearchRunning; ++f)
            for (char t = 'A'; t <= Tables.LastDetectUpper && !found && SearchRunning; ++t)
                if (t != f) found = TryStep(source, level, f, t);
    if (LettersOnlyStepsOn)
        for (char f = 'a'; f <= Tables.LastDetectLower && !found && SearchRunning; ++f)
            for (char t = 'a'; t <= Tables.LastDetectLower && !found && SearchRunning; ++t)
                if (t != f) found = TryStep(source, level, f, t);
    if (FixedStepsOn) {
        const size_t n = SearchChain.size();
        const char excluded =
            n >= 2 && SearchChain[n - 2] == '1' ? FixedInverse(SearchChain[n - 1]) : 0;
        for (char x = 'A'; x <= 'Z' && !found && SearchRunning; ++x)
            if (x != excluded) found = TryStep(source, level, '1', x);
    }
    return found;
}

void Engine::RecognizeWords(std::string& text) {
    const uint8_t* identity = IdentityComposedTable().data();
    bool found = TestCandidate(identity, {});
    if (!ExpressMode && DictionaryUsable && BestDict > 0) DictGuard = BestDict;
    if (!found) found = SearchChains(identity, 0, {});
    if (!found) {
        for (const std::string& chain : RecentChains) {
            if (!IsUsableChain(chain)) continue;
            const uint8_t* source = identity;
            for (size_t i = 0; i < chain.size() / 2; ++i) {
                Tables.TranslateBuffer(source, DepthBuffers[i].data(), chain[2 * i],
                                       chain[2 * i + 1]);
                source = DepthBuffers[i].data();
            }
            found = TestCandidate(source, chain);
            if (found) break;
        }
    }
    if (!found) {
        if (Callbacks.ShowProgress) Callbacks.ShowProgress();
        const int maxDepth = std::clamp(Options.DepthTrack, 1, 10);
        for (int level = 1; level < maxDepth && !found && SearchRunning; ++level)
            found = SearchChains(identity, level, {});
        // Every chain was tried and the kept candidates never covered the text: the paragraphs
        // they read well are decoded with their own chains, as after the stop button, rather
        // than the whole text with the one best chain.
        if (!found && FragmentMode && SearchRunning)
            FragmentCount = static_cast<int32_t>(Candidates.size() + Fragments.size());
    }
    Passed = found;
    // Every chain was tried and none passed: the best one still decodes the text, and the status
    // says that it is only the best guess.
    const bool exhausted = !found && SearchRunning;
    if (found) {
        // The chain that decodes the text and is remembered is always one that passed, even
        // when an earlier candidate that failed had more dictionary letters.
        BestChain = PassedChain;
        BestTotal = PassedTotal;
        BestDict = PassedDict;
        AddRecentChain(BestChain);
        FragmentCount = 1;
    }

    const uint8_t language = GetLanguage();
    std::string status;
    if (FragmentCount > 1) {
        ApplyFragments(text);
        status = kByFragments.Str(language);
    } else if (BestChain.empty()) {
        status = kNoConversions.Str(language);
    } else {
        if (exhausted) AddStatus(kNotRecognized.Str(language));
        status = ChainDisplayName(BestChain);
        Decoder.DecodeWithChain(Tables, text, BestChain);
    }
    AddStatus(status);
}

void Engine::TransliterationFallback(std::string& text) {
    bool applied = false;
    if (Options.CheckBox2 && Hooks.SchemeNames && Hooks.SelectScheme &&
        Hooks.TransliterateToCyrillic) {
        FragmentMode = false;
        const std::vector<std::string> names = Hooks.SchemeNames();
        const std::string saved = Hooks.CurrentScheme ? Hooks.CurrentScheme() : std::string();
        std::string bestName;
        int32_t bestTotal = 0;
        int32_t bestDict = 0;
        for (const std::string& name : names) {
            Hooks.SelectScheme(name);
            std::string sample = text.substr(0, 5000);
            Hooks.TransliterateToCyrillic(sample);
            PrepareWords(sample);
            ClearCandidates();
            const bool passed =
                LetterCount > 0 && TestCandidate(IdentityComposedTable().data(), {});
            // BestTotal and BestDict run on across the schemes: a scheme counts only when its
            // sample also became the best candidate so far.
            if (passed && BestDict >= bestDict && (BestTotal > bestTotal || BestDict > bestDict)) {
                bestName = name;
                bestTotal = BestTotal;
                bestDict = BestDict;
            }
        }
        if (bestTotal > 0) {
            Hooks.SelectScheme(bestName);
            Hooks.TransliterateToCyrillic(text);
            AddStatus("lat (" + bestName + ") ->win");
            applied = true;
        }
        Hooks.SelectScheme(saved);
    }
    if (!applied) AddStatus(kNoRussianWords.Str(GetLanguage()));
}

bool Engine::RecognizeText(std::string& text, const EngineOptions& options) {
    if (Busy) return false;
    BusyGuard busy(Busy);
    Options = options;
    Passed = false;
    const StatusFn addStatus = [this](const std::string& word) { AddStatus(word); };
    try {
        if (Options.CheckBox7 && Hooks.DecodeInsertions) Hooks.DecodeInsertions(text, addStatus);
        if (Options.AutoBox && Hooks.HtmlToText) Hooks.HtmlToText(text, addStatus);
        // The clock starts here: quoted-printable decoding counts, the two passes above do not.
        CandidateCount = 0;
        const auto start = std::chrono::steady_clock::now();
        BestDict = 0;
        BestTotal = 0;
        BestChain.clear();
        DictGuard = -1;
        ExpressMode = std::clamp(Options.Track, 0, 4) == 0;
        FragmentMode = Options.FragBox && !ExpressMode;
        FragmentCount = 0;
        ClearCandidates();
        Pump();
        LettersOnlyStepsOn = Options.CheckBox14;
        FullStepsOn = Options.CheckBox15;
        FixedStepsOn = Options.CheckBox16;
        if (!DictLoadTried && DictionaryUsable) LoadDictionary();
        if (Callbacks.ClearDetails) Callbacks.ClearDetails();
        if (Options.CheckBox3 && Hooks.DecodeQuotedPrintable)
            Hooks.DecodeQuotedPrintable(text, addStatus);
        SearchRunning = true;
        Recognizing = true;
        PrepareWords(text);
        if (LetterCount == 0)
            TransliterationFallback(text);
        else
            RecognizeWords(text);
        if (CandidateCount > 1) StatusList += " (" + std::to_string(CandidateCount) + ")";
        if (Callbacks.ShowStatus) Callbacks.ShowStatus(StatusList);
        FinishRecognition();
        if (Callbacks.ShowTime)
            Callbacks.ShowTime(FormatElapsed(std::chrono::steady_clock::now() - start));
    } catch (const std::exception&) {
        // Memory ran out on a huge text: the text stays as far as it got, the engine is reset.
        FinishRecognition();
    }
    return true;
}

void Engine::ReleaseWordBuffers() {
    // Text after text: the word buffers keep their room for the next one, and only a long
    // text's are given back.
    constexpr size_t kKeptRoom = 1 << 16;
    if (WordBuffer.capacity() > kKeptRoom) WordBuffer = {};
    if (WordScratch.capacity() > kKeptRoom) WordScratch = {};
    WordBuffer.clear();
    WordScratch.clear();
}

void Engine::FinishRecognition() {
    ReleaseWordBuffers();
    WordEnds = {};
    WordFragments = {};
    WordSeparators = {};
    WordIds = {};
    ParagraphEnds = {};
    ParagraphOpenWords = {};
    ExpandedDigits = {};
    DictGuard = -1;
    SearchRunning = false;
    Recognizing = false;
    if (Callbacks.CloseProgress) Callbacks.CloseProgress();
    ClearCandidates();
}

int Engine::DetectEncoding(std::string_view block, const EngineOptions& options,
                           const ComposedTable& identity, ComposedTable& work) {
    if (Busy) return -1;
    BusyGuard busy(Busy);
    Options = options;
    int result = -1;
    bool detectMemoLent = false;
    try {
        ExpressMode = false;
        FragmentMode = false;
        FragmentCount = 0;
        DictGuard = -1; // the batch's detection keeps its own rules
        ClearCandidates();
        if (!DictLoadTried && DictionaryUsable) LoadDictionary();
        PrepareWords(block);
        BestDict = 0;
        BestTotal = 0;
        BestChain.clear();
        if (LetterCount > 0) {
            // Blocks of one language share most of their words: what the dictionary said of them
            // is kept for the next block.
            if (!DetectMemoValid) {
                DetectMemo.Reset(4096);
                DetectMemoValid = true;
            }
            std::swap(DictMemo, DetectMemo);
            detectMemoLent = true;
            // The caller's identity table, made safe to read up to its NUL.
            ComposedTable source = identity;
            source[128] = 0;
            result = -3;
            const int n = std::min(Tables.ActiveCodingCount, 26);
            for (int k = 0; k < n; ++k) {
                const char letter = static_cast<char>('A' + k);
                Tables.TranslateBuffer(source.data(), work.data(), 'A', letter);
                const char chain[2] = {'A', letter};
                if (TestCandidate(work.data(), std::string_view(chain, 2))) {
                    result = k;
                    break;
                }
            }
        }
    } catch (const std::exception&) {
        result = -1;
    }
    if (detectMemoLent) std::swap(DictMemo, DetectMemo);
    // The batch list detects file after file, block by block.
    ReleaseWordBuffers();
    return result;
}

} // namespace mv
