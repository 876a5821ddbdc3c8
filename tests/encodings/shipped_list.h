// The encoding list that ships with the program, loaded as the editor loads it.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "encodings/coding_list.h"
#include "encodings/tables.h"

namespace mv::test {

inline std::filesystem::path ShippedNcdPath() {
    return std::filesystem::path(MORVENKAL_SOURCE_DIR) / "data" / "morvenkal.ncd";
}

inline CodingList ShippedCodings() {
    CodingStore store;
    store.Load(ShippedNcdPath(), ShippedNcdPath(), [](const std::string& text, unsigned) {
        ADD_FAILURE() << "unexpected message: " << text;
        return 1;
    });
    return store.CodeList;
}

// Tables built from the shipped list: A=WIN, B=KOI, C=DOS, D=ISO, E=MAC.
inline const ConversionTables& ShippedTables() {
    static const ConversionTables tables = [] {
        ConversionTables t;
        t.ApplyCodings(ShippedCodings());
        return t;
    }();
    return tables;
}

inline std::string Bytes(std::initializer_list<unsigned> values) {
    std::string s;
    for (unsigned v : values)
        s += static_cast<char>(v);
    return s;
}

} // namespace mv::test
