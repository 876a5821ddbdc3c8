// Engines for the tests: the shipped encoding list (A=WIN, B=KOI, C=DOS, D=ISO, E=MAC detected),
// a dictionary written into a temporary file or the shipped one, and callbacks that record what
// the engine asked of the windows.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "encodings/coding_list.h"
#include "encodings/cp1251.h"
#include "encodings/shipped_list.h"
#include "engine/engine.h"

namespace mv::test {

inline const CodingList& ShippedList() {
    static const CodingList list = ShippedCodings();
    return list;
}

inline std::filesystem::path ShippedDictionary() {
    return MORVENKAL_VCB_FILE;
}

// Windows-1251 bytes of a UTF-8 literal.
inline std::string W(const char* utf8) {
    return Utf8ToWin1251(utf8);
}

// A file in the test's own temporary folder, removed with the fixture.
class TempFiles {
public:
    TempFiles() {
        dir_ = std::filesystem::temp_directory_path() /
               ("mv_engine_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        std::filesystem::create_directories(dir_);
    }
    ~TempFiles() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path Write(const std::string& name, const std::string& bytes) {
        const auto path = dir_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::filesystem::path Dir() const { return dir_; }

private:
    static inline int counter_ = 0;
    std::filesystem::path dir_;
};

// What the engine reported through its callbacks.
struct Recorded {
    std::vector<std::string> messages;
    int progressShown = 0;
    int progressClosed = 0;
    int pumps = 0;
    std::string status;
    std::string time;
};

inline std::unique_ptr<Engine> MakeEngine(const std::filesystem::path& dictionary,
                                          Recorded* recorded = nullptr) {
    auto engine = std::make_unique<Engine>();
    engine->Tables.ApplyCodings(ShippedList());
    engine->DictionaryPath = dictionary;
    if (recorded) {
        engine->Callbacks.ShowMessageBox = [recorded](const std::string& text, unsigned) {
            recorded->messages.push_back(text);
            return 1;
        };
        engine->Callbacks.ShowProgress = [recorded] { ++recorded->progressShown; };
        engine->Callbacks.CloseProgress = [recorded] { ++recorded->progressClosed; };
        engine->Callbacks.PumpMessages = [recorded] { ++recorded->pumps; };
        engine->Callbacks.ShowStatus = [recorded](const std::string& s) { recorded->status = s; };
        engine->Callbacks.ShowTime = [recorded](const std::string& s) { recorded->time = s; };
    }
    return engine;
}

// Garbles a Windows-1251 text with a chain, step by step, through the engine's own tables.
inline std::string Garble(const Engine& engine, std::string text, const std::string& chain) {
    for (size_t i = 0; i + 1 < chain.size(); i += 2)
        engine.Tables.TranslateString(text, chain[i], chain[i + 1]);
    return text;
}

// A Russian text of ordinary words (Windows-1251), and the dictionary of its word forms. It has
// no ё, which some chains of two steps cannot bring back.
inline std::string SampleText() {
    return W("Мороз и солнце; день чудесный! Еще ты дремлешь, друг прелестный. Пора, красавица, "
             "проснись: открой сомкнуты негой взоры навстречу северной Авроры, звездою севера "
             "явись. Вечор, ты помнишь, вьюга злилась, на мутном небе мгла носилась; луна, как "
             "бледное пятно, сквозь тучи мрачные желтела, и ты печальная сидела.");
}

// The same text with typographic quotes glued to a few of its words, as books and web pages print
// them: « », „ “ and the ellipsis sign.
inline std::string QuotedText() {
    return W("Мороз и солнце; день чудесный! Еще ты дремлешь, друг прелестный… Пора, «красавица», "
             "проснись: открой сомкнуты негой взоры навстречу „северной Авроры“, звездою севера "
             "явись. Вечор, ты помнишь, вьюга злилась, на мутном небе мгла носилась; луна, как "
             "бледное пятно, сквозь тучи мрачные желтела, и ты печальная сидела.");
}

// Quotes around most of the words: more of them than the strictest levels leave room for.
inline std::string DenselyQuotedText() {
    return W("«Мороз и солнце; день чудесный!» Еще ты дремлешь, „друг прелестный“. Пора, "
             "«красавица», проснись… открой „сомкнуты негой взоры“ навстречу «северной Авроры», "
             "звездою севера явись… Вечор, ты помнишь, «вьюга злилась», на мутном небе мгла "
             "носилась; луна, как „бледное пятно“, сквозь тучи мрачные желтела…");
}

// The same text with no-break spaces glued to the ends of words, as web pages and word processors
// leave them: before a number or a hyphen, after a full stop, before a blank.
inline std::string NoBreakText() {
    return W("Мороз и солнце; день чудесный! Еще ты дремлешь, друг прелестный\u00A0- пора, "
             "красавица, проснись: открой сомкнуты негой взоры навстречу северной Авроры, звездою "
             "севера явись.\u00A0Вечор, ты помнишь, вьюга злилась, на\u00A02 мутном небе мгла "
             "носилась; луна, как «бледное пятно», сквозь тучи мрачные желтела, и ты\u00A0 "
             "печальная сидела.");
}

inline std::string SampleDictionary() {
    return W("авроры\nбеле\nбледное\nвзоры\nвечор\nвьюга\nдень\nдремлешь\nдруг\nеще\nжелтела\n"
             "звездою\nзлилась\nи\nкак\nкрасавица\nлуна\nмгла\nмороз\nмрачные\nмутном\nна\n"
             "навстречу\nнебе\nнегой\nносилась\nоткрой\nпечальная\nпомнишь\nпора\nпрелестный\n"
             "проснись\nпятно\nсевера\nсеверной\nсидела\nсквозь\nсолнце\nсомкнуты\nты\nтучи\n"
             "чудесный\nявись\n");
}

} // namespace mv::test
