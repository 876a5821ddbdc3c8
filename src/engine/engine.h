// The recognition engine: word extraction and scoring, the dictionary, the candidate and fragment
// lists, the chain search and the recognition driver. One Engine holds all of the recognizer's
// state, so a test (or a second window) can make a fresh one.
//
// Everything runs on the user-interface thread. The engine never touches a widget: where it has to
// pump the message queue, show progress, report in the status bar or show a message, it calls one
// of the callbacks in `Callbacks`; the text converters that run before the search and the
// transliteration fallback come in through `Hooks`, which do nothing until the program fills them.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "encodings/tables.h"
#include "util/callbacks.h"

namespace mv {

// 128 codes 0x80..0xFF as a chain turns them, then a NUL.
using ComposedTable = std::array<uint8_t, 129>;

// The composed table of the empty chain: 0x80, 0x81, .. 0xFF, NUL.
const ComposedTable& IdentityComposedTable();

// The main window's recognition controls, copied just before a recognition or a batch detection.
struct EngineOptions {
    int Track = 2;          // strictness 0..4; 0 is express mode
    bool CheckBox5 = true;  // "Ограниченная длина": judge only the first 100 words
    bool FragBox = false;   // "По фрагментам"
    int DepthTrack = 4;     // maximum chain length 1..10
    bool CheckBox15 = true; // full steps
    bool CheckBox14 = true; // letters-only steps
    bool CheckBox16 = false; // fixed steps
    bool CheckBox2 = true;   // transliteration fallback for texts without Cyrillic words
    bool AutoBox = true;     // HTML to text before the search
    bool CheckBox3 = true;   // quoted-printable decoding before the search
    bool CheckBox7 = true;   // encoded insertions before the search
    uint8_t Language = 0;    // 0 Russian, 1 English
};

// What the engine asks of the windows. Every member may be left empty.
struct EngineCallbacks {
    // Process pending window events once (the progress dialog's buttons, its timer).
    std::function<void()> PumpMessages;
    // The progress dialog's chain label has a new text.
    std::function<void(const std::string& text)> ProgressLabel;
    // Show the progress dialog (non-modal) for the deep search / close it again.
    std::function<void()> ShowProgress;
    std::function<void()> CloseProgress;
    // A new best candidate while the details memo is shown (see DetailsShown); the dialog reads
    // BestResultHeader() and BestResultSample() and wraps the sample to its width.
    std::function<void()> ShowBestResult;
    // Empty the details memo.
    std::function<void()> ClearDetails;
    // The status bar: the message panel gets the text and the time panel is emptied.
    std::function<void(const std::string& text)> ShowStatus;
    // The status bar's time panel ("0:00:02").
    std::function<void(const std::string& text)> ShowTime;
    // A message box (the dictionary's load error).
    MessageBoxFn ShowMessageBox;
};

// The text converters and the transliteration schemes, filled in by the program. A pre-pass changes
// the text in place and adds its own words to the status list through the StatusFn it is given.
struct ConverterHooks {
    using TextPass = std::function<void(std::string& text, const StatusFn& addStatus)>;
    TextPass DecodeInsertions;      // encoded insertions (uuencode, base64, escapes...)
    TextPass HtmlToText;            // HTML to plain text
    TextPass DecodeQuotedPrintable; // "=E0=E1" escapes
    // The transliteration schemes: their names in the scheme box's order (the scheme file is loaded
    // on first need), the name of the scheme selected now, selecting one by name, and converting
    // a text Latin to Cyrillic with the selected scheme.
    std::function<std::vector<std::string>()> SchemeNames;
    std::function<std::string()> CurrentScheme;
    std::function<void(const std::string& name)> SelectScheme;
    std::function<void(std::string& text)> TransliterateToCyrillic;
};

// One kept candidate of fragment mode.
struct TTextDescr {
    int32_t PlausibleLetters = 0;
    int32_t DictLetters = 0;
    // One class digit for each distinct word of the text, in the order the words first occur
    // (Engine::WordIds): a word decodes the same wherever it stands, and a text has far fewer
    // distinct words than words. Engine::ExpandDigits gives the digits word by word.
    std::string ClassDigits;
};

// A chain with its descriptor: an entry of the candidate or the fragment list.
struct CandidateEntry {
    std::string Chain;
    TTextDescr Descr;
};

// Letter-case and letter helpers of the scoring.
uint8_t NormalizeLetter(uint8_t c);
int GetLetterCase(uint8_t c);
// True for '*', a..z, ё and а..я: the characters a dictionary entry is made of.
bool IsDictChar(uint8_t c);

// Strictness table: percentages of plausible and of dictionary letters by level 0..4.
extern const std::array<int32_t, 5> kPlausiblePercents;
extern const std::array<int32_t, 5> kDictPercents;

// Bit j of a row stands for the letter 0xE0 + j (after NormalizeLetter).
constexpr uint32_t FirstLetterMask = 0xE3FFFFFF;
extern const std::array<uint32_t, 32> InitialPairs;
extern const std::array<uint32_t, 32> GeneralPairs;

// The strength a byte adds to the gap between two words; `gapSoFar` is what the gap holds already
// (a second carriage return in one gap marks a paragraph).
uint8_t SeparatorStrength(uint8_t c, uint8_t gapSoFar);

// The fixed step that converts between the same two code pages the other way ('A'..'Z').
char FixedInverse(char step);

// True when a decoded word (letters up to its blank) passes the four word rules.
bool IsPlausibleWord(const uint8_t* word);

// Yes-or-no answers about short byte strings, kept in a fixed number of slots chosen by a hash of
// the bytes; a slot holds the last string stored in it, so the memory never grows.
class WordMemo {
public:
    static constexpr size_t kMaxLength = 30;
    static constexpr uint32_t kHashStart = 2166136261u;
    static constexpr uint32_t HashStep(uint32_t hash, uint8_t c) { return (hash ^ c) * 16777619u; }
    static uint32_t Hash(const uint8_t* bytes, size_t length);

    // Forgets every answer. `slots` is a power of two, or 0 for a memo that keeps nothing. The
    // room of the largest memo so far is kept and nothing is cleared: each slot carries the
    // number of the reset it was stored after, so that starting afresh costs nothing.
    void Reset(size_t slots);
    // 1 or 0 when the answer for these bytes is known, -1 when it is not.
    int Find(const uint8_t* bytes, size_t length, uint32_t hash) const;
    // Strings longer than kMaxLength are not kept.
    void Store(const uint8_t* bytes, size_t length, uint32_t hash, bool answer);

private:
    struct Slot {
        uint32_t Stamp = 0; // the reset it was stored after; another one's is empty
        uint8_t Length = 0;
        bool Answer = false;
        std::array<uint8_t, kMaxLength> Bytes{};
    };
    std::vector<Slot> Slots; // at least SlotCount of them
    size_t SlotCount = 0;
    uint32_t Stamp = 0;
    size_t SlotOf(uint32_t hash) const { return (hash ^ hash >> 15) & (SlotCount - 1); }
};

class Engine {
public:
    Engine();

    // ---- set up by the program -------------------------------------------------------------
    ConversionTables Tables;              // filled with Tables.ApplyCodings(list)
    ChainDecoder Decoder;                 // DecodeTable and ChainBuffer
    std::filesystem::path DictionaryPath; // the .vcb file, read at the first recognition
    EngineCallbacks Callbacks;
    ConverterHooks Hooks;

    // ---- entry points --------------------------------------------------------------------------
    // Recognizes and decodes the text in place and reports in the status bar. Refused (the text is
    // left as it is, false returned) while another recognition or detection runs.
    bool RecognizeText(std::string& text, const EngineOptions& options);
    // The first active encoding (0 .. ActiveCodingCount - 1) in which the block reads as Russian,
    // -1 when it holds no word with letters, -3 when none fits; -1 as well when refused because
    // the engine is busy. `work` is overwritten.
    int DetectEncoding(std::string_view block, const EngineOptions& options,
                       const ComposedTable& identity, ComposedTable& work);
    // True when the last recognition ended on a candidate that passed the thresholds.
    bool Passed = false;
    // True while a recognition or a detection runs: the windows disable their commands.
    bool IsBusy() const { return Busy; }

    // ---- the progress dialog's side ---------------------------------------------------------
    // The dialog's timer sets this; the label then changes at the next candidate.
    bool LabelRefreshDue = false;
    std::string LastShownChain = "1111";
    bool DetailsShown = false; // the dialog's details memo is shown
    std::string PercentText;   // "95%" of the best candidate
    void StopSearch();         // the stop button: also asks for decoding by fragments
    void AbortSearch();        // Esc or closing the dialog
    // The memo's header ("WIN—>KOI  (96%)" and CR LF) and the word sample decoded with BestChain.
    std::string BestResultHeader() const;
    std::string BestResultSample();
    // The display form of a chain: every step name followed by two blanks.
    std::string ChainDisplayName(std::string_view chain) const;

    // ---- status list and recent chains ------------------------------------------------------
    std::string StatusList;
    std::vector<std::string> RecentChains;
    void AddStatus(const std::string& word);
    void ClearStatus() { StatusList.clear(); }
    void AddRecentChain(const std::string& chain);
    std::string GetRecentChains() const;
    void SetRecentChains(std::string_view text);
    uint8_t GetLanguage() const { return Options.Language; }

    // ---- dictionary -------------------------------------------------------------------------
    std::string DictText;
    std::vector<const char*> DictEntries;
    int32_t DictCount = 0; // entries
    int32_t DictStep = 0;
    bool DictionaryUsable = true;
    bool DictionaryLoaded() const { return DictStep != 0 || DictLoadTried; }
    void LoadDictionary();
    // The word is bytes up to a blank.
    bool InDictionary(const uint8_t* word) const;
    // The same answer through an index of the entries when there is one (the search uses it).
    bool InDictionaryIndexed(const uint8_t* word) const;

    // ---- word extraction and scoring ------------------------------------------------------
    std::vector<uint8_t> WordBuffer;
    std::vector<uint8_t> WordScratch;
    int32_t WordCount = 0;
    int32_t LetterCount = 0;
    std::string WordSample;
    int32_t PlausiblePercent = 0;
    int32_t DictPercent = 0;
    int32_t PlausibleThreshold = 0;
    int32_t DictThreshold = 0;
    // Positions and lengths are 64-bit: a text may be longer than 2 GiB.
    std::vector<int64_t> WordEnds; // text positions from 1
    std::vector<int64_t> WordLengths;
    std::vector<uint8_t> WordSeparators;
    std::vector<int32_t> WordFragments;
    std::string BestDigits;
    std::string CurrentDigits;
    // In fragment mode, for every word (from 0) the number of its distinct word, counted in the
    // order the distinct words first occur; DistinctWordCount of them.
    std::vector<int32_t> WordIds;
    int32_t DistinctWordCount = 0;
    // In fragment mode the last word of every paragraph, in text order, and how many words of
    // each no fragment holds yet (kept up by the registration and the decoding by fragments).
    std::vector<int32_t> ParagraphEnds;
    std::vector<int32_t> ParagraphOpenWords;
    bool ExpressMode = false;
    bool FragmentMode = false;
    int64_t CandidateCount = 0; // a deep search scores more than 2^31 candidates
    // The shortcuts of the scoring and the search: stop scoring a candidate (outside fragment
    // mode) once it can neither pass nor become the best, judge each distinct word once, and
    // invert only what the words need. Off, every candidate is composed, inverted and scored word
    // by word in text order; the results are the same either way.
    bool EarlyExit = true;

    const std::vector<uint8_t>& PrepareWords(std::string_view text);
    bool TestCandidate(const uint8_t* composed, std::string_view chain);
    void UpdateProgressLabel(std::string_view chain);
    // Inside a long candidate (and a long registration) the engine pumps the message queue once
    // this much time has passed since the last pump, so that the stop button and Esc are seen.
    std::chrono::milliseconds PumpInterval{100};
    // The fragment post-pass over the class digits of every word: a plausible word whose two
    // neighbours in its paragraph are not plausible counts as not plausible either.
    void DropLoneWords(std::string& digits) const;
    static void DropLoneWords(std::string& digits, int32_t first, int32_t last); // one paragraph
    // A kept candidate's class digits word by word, as they were when it was registered, for
    // every word of a paragraph that no fragment held then. Valid until the next call.
    const std::string& ExpandDigits(const TTextDescr& descr);

    // ---- candidates and fragments -----------------------------------------------------------
    int32_t BestTotal = 0;
    int32_t BestDict = 0;
    std::string BestChain;
    // The dictionary guard: once the text as it stands has dictionary letters (outside express
    // mode, with the dictionary usable), a chain that does not find more of them than that would
    // only turn known words into unknown ones. -1 while there is no guard.
    int32_t DictGuard = -1;
    bool GuardRefuses(int32_t dict) const { return dict <= DictGuard; }
    std::vector<CandidateEntry> Candidates;
    std::vector<CandidateEntry> Fragments;
    void AddCandidate(int32_t total, int32_t dict, std::string_view chain);
    // The class digits of CurrentDigits by distinct word, for a descriptor.
    std::string DigitsByDistinctWord() const;
    void ClearCandidates();
    void ApplyFragments(std::string& text);
    // The runs of words with one fragment number as pieces of a text of `textSize` bytes: bytes
    // From up to, not including, To, decoded with the chain of fragment number Fragment (0: left
    // as they are). The pieces follow one another and cover the text.
    struct FragmentPiece {
        size_t From;
        size_t To;
        int32_t Fragment;
    };
    std::vector<FragmentPiece> FragmentPieces(size_t textSize) const;

    // ---- chain search -----------------------------------------------------------------------
    std::array<ComposedTable, 10> DepthBuffers{};
    bool FullStepsOn = true;
    bool LettersOnlyStepsOn = true;
    bool FixedStepsOn = false;
    bool SearchRunning = false;
    int32_t FragmentCount = 0;
    bool SearchChains(const uint8_t* source, int level, std::string_view chain);
    // True when a stored recent chain may be applied to the current list.
    bool IsUsableChain(std::string_view chain) const;

    EngineOptions Options; // the copy taken at the start of the running recognition

private:
    std::chrono::steady_clock::time_point LastPump{};
    std::string ExpandedDigits; // ExpandDigits' result
    // Pumps the message queue and notes when.
    void Pump();
    // Inside a long piece of work: pumps when PumpInterval has passed since the last pump, and
    // answers whether the search has been stopped meanwhile (always false outside a
    // recognition, which neither pumps nor can be stopped).
    bool PumpIfDue();

    bool Busy = false;
    bool Recognizing = false;
    bool DictLoadTried = false;
    std::string SearchChain; // the chain being built; its capacity is reserved once
    // The last candidate that passed: the driver makes it the chain found.
    std::string PassedChain;
    int32_t PassedTotal = 0;
    int32_t PassedDict = 0;

    // One distinct word of the text: where it is in WordBuffer, its length, how often it occurs
    // and the letters it adds up to.
    struct ScoredWord {
        uint32_t Offset;
        int32_t Length;
        int32_t Count;
        int32_t Letters;
    };
    std::vector<ScoredWord> ScoringOrder;
    // Where BuildScoringOrder finds a word's entry of ScoringOrder: slots chosen by a hash of its
    // bytes, -1 for a free one. A short text's slots are kept for the next text.
    std::vector<int32_t> WordSlots;
    std::vector<uint8_t> WordBytes;         // the distinct bytes of the words
    std::array<bool, 256> IsWordByte{};     // true for the bytes of WordBytes
    std::array<int32_t, 256> ByteWeights{}; // letters of the words each byte occurs in
    std::vector<uint8_t> HeavyBytes;        // WordBytes, heaviest first
    std::vector<int32_t> HeavyWeights;      // their weights, in the same order
    int32_t HeavySlack = -1;                // the slack HeavyCount was counted for
    size_t HeavyCount = 0;                  // how many of HeavyWeights are above it
    // For every step the search can take, the codes it sends to each byte of the words, byte by
    // byte in the order of HeavyBytes: y, n, x1..xn (n = 0 when the step sends no code to y).
    // A step's list is made when the search first takes the step for the text: a text that a
    // single step decodes needs a handful of the lists.
    std::vector<std::vector<uint8_t>> StepCodes; // by step slot
    std::vector<uint8_t> StepCodesMade;          // by step slot: 1 once made for this text
    bool SearchPrepared = false;
    // The slot of a step in StepCodes: full steps, letters-only steps, fixed steps.
    static constexpr size_t kStepSlots = 26 * 26 * 2 + 26;
    static size_t StepIndex(char first, char second) {
        if (first >= 'A' && first <= 'Z')
            return static_cast<size_t>(first - 'A') * 26 + static_cast<size_t>(second - 'A');
        if (first >= 'a' && first <= 'z')
            return 676 + static_cast<size_t>(first - 'a') * 26 + static_cast<size_t>(second - 'a');
        return 1352 + static_cast<size_t>(second - 'A');
    }
    std::array<uint8_t, 256> NodeInverse{}; // the inverse of the chain below the last step
    struct LastStep {
        const std::vector<uint8_t>* Codes; // its entry of StepCodes
        size_t Slot;
        char First;
        char Second;
    };
    std::vector<LastStep> LastSteps; // made by SearchChains from the step families switched on
    // What LastSteps was made for: the families, the last codings they reach and the lists.
    struct LastStepsKey {
        bool Full = false;
        bool LettersOnly = false;
        bool Fixed = false;
        char LastUpper = 0;
        char LastLower = 0;
        const std::vector<uint8_t>* Codes = nullptr;
        bool operator==(const LastStepsKey&) const = default;
    };
    LastStepsKey LastStepsMadeFor;
    bool LastStepCodesMade = false; // true once the lists of all of them are made
    // What the dictionary said of the words the search has looked up: a text's words decode to
    // few distinct forms over all the candidates.
    WordMemo DictMemo;
    // The same for detections, kept from one block to the next: the dictionary's answers do not
    // change until it is loaded again, which makes the memo start afresh.
    WordMemo DetectMemo;
    bool DetectMemoValid = false;
    bool InDictionaryMemo(const uint8_t* word, size_t length, uint32_t hash);

    // Decodes and judges the words with DecodeTable as it stands, or, given the last step's codes,
    // decodes the bytes of the words through NodeInverse first, the heaviest ones as they are
    // judged.
    bool ScoreCandidate(std::string_view chain, const std::vector<uint8_t>* lastStep = nullptr);
    bool ScoreCandidateInline(std::string_view chain, const std::vector<uint8_t>* lastStep);
    // What a candidate that may pass or become the best does then.
    bool SettleCandidate(int32_t total, int32_t dict, std::string_view chain);
    // `asRead`/`AsRead`: the text as it stands, judged as a reader sees it.
    bool ScoreWordsInOrder(int32_t& total, int32_t& dict, bool asRead);
    template <bool AsRead>
    bool ScoreDistinctWords(int32_t& total, int32_t& dict, const std::vector<uint8_t>* lastStep);
    // True when a candidate with these counts so far can neither pass nor become the best.
    bool Hopeless(int32_t total, int32_t dict, int32_t remaining) const;
    bool CannotMatter(int32_t maxTotal, int32_t maxDict) const;
    // Made when the dictionary has no prefix entries: the first entry whose first two bytes are
    // at least k, for every two bytes k (and the entry count at 65536).
    std::vector<uint32_t> DictIndex;
    // Within each two bytes that begin an entry, the same by the third byte: where its 257
    // bounds lie in DictThirdBytes (kNoThirdBytes for two bytes that begin no entry). An entry
    // of one byte counts as one whose third byte is 0.
    static constexpr uint32_t kNoThirdBytes = UINT32_MAX;
    std::vector<uint32_t> DictThirdStart;
    std::vector<uint32_t> DictThirdBytes;
    void BuildDictIndex(bool prefixEntries);

    void BuildScoringOrder();
    void PrepareSearch();
    // Makes the codes of one step for the text.
    void MakeStepCodes(size_t slot, char first, char second);
    bool SearchLevel(const uint8_t* source, int level);
    bool SearchLastSteps();
    bool TryStep(const uint8_t* source, int level, char first, char second);
    void BuildFragmentArrays(std::string_view text);
    bool RunAcceptable(const std::string& digits, int from, int to) const;
    int RunEnd(int from, int level) const;
    // Gives the acceptable runs of `digits` at `level` that no fragment holds yet the fragment
    // `number` (and, with `keepDigits`, their digits to BestDigits); true when any.
    bool ClaimRuns(const std::string& digits, int number, int level, bool keepDigits);
    void RecognizeWords(std::string& text);
    void TransliterationFallback(std::string& text);
    void FinishRecognition();
    void ReleaseWordBuffers();
};

} // namespace mv
