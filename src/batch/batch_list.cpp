#include "batch/batch_list.h"

#include <algorithm>
#include <climits>

namespace mv {

SizeShown SizeForList(uint64_t bytes) {
    if (bytes < 10000) return {static_cast<double>(bytes), 0, ""};
    return {static_cast<double>(bytes) / 1024.0, 1, " K"};
}

namespace {

template <typename T> int Order(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

int CompareListItems(const ListKey& a, const ListKey& b, int column, const NameOrder& names) {
    if (column == 0) {
        // char_traits<char> compares as unsigned
        const int c = names ? names(a.caption, b.caption) : a.caption.compare(b.caption);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (column == 1) return Order(a.number, b.number);
    if (column == 2) return Order(a.size, b.size);
    return 0;
}

ProgressScale::ProgressScale(uint64_t total) : Total(total) {
    while ((Total >> Shift) > static_cast<uint64_t>(INT_MAX))
        ++Shift;
    Max = static_cast<int>(Total >> Shift);
}

int ProgressScale::Position(uint64_t done) const {
    return static_cast<int>(std::min(done, Total) >> Shift);
}

} // namespace mv
