// What the batch dialog's file list shows and sorts by, and how its progress bar counts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace mv {

// The size column: below 10000 bytes the byte count with no decimals, from 10000 on the size in
// kilobytes with one decimal followed by " K". The number is formatted with the locale's
// separators by the window.
struct SizeShown {
    double value = 0;
    int decimals = 0;
    const char* suffix = ""; // "" or " K"
};
SizeShown SizeForList(uint64_t bytes);

// What an item is sorted by.
struct ListKey {
    std::string caption; // the file name (column 0)
    int number = 0;      // the source encoding number (column 1)
    uint64_t size = 0;   // bytes (column 2)
};

// How two file names order, below, equal to or above zero: the window gives the user's locale's
// order of text, which the core cannot know.
using NameOrder = std::function<int(const std::string& a, const std::string& b)>;

// Ascending order by the column: -1, 0 or 1. The names are compared by `names`, byte by byte
// without one. Numbers are compared, never subtracted, so sizes of any length order right.
int CompareListItems(const ListKey& a, const ListKey& b, int column, const NameOrder& names = {});

// A progress bar's range is an int: byte counts beyond it are scaled down together.
class ProgressScale {
public:
    explicit ProgressScale(uint64_t total);
    int Maximum() const { return Max; }
    int Position(uint64_t done) const;

private:
    uint64_t Total = 0;
    int Shift = 0;
    int Max = 0;
};

} // namespace mv
