#include "app/core/window_place.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mv {

namespace {

// Edges as 64-bit numbers, right and bottom exclusive, so that no stored number can overflow.
struct Edges {
    std::int64_t Left, Top, Right, Bottom;
};

Edges EdgesOf(const PlaceRect& r) {
    return {r.Left, r.Top, std::int64_t{r.Left} + std::max<std::int32_t>(r.Width, 1),
            std::int64_t{r.Top} + std::max<std::int32_t>(r.Height, 1)};
}

// The band where the title bar goes: above the client area, or its top row without a title.
Edges TitleStrip(const PlaceRect& client, std::int32_t titleHeight) {
    const Edges e = EdgesOf(client);
    if (titleHeight <= 0) return {e.Left, e.Top, e.Right, e.Top + 1};
    return {e.Left, e.Top - titleHeight, e.Right, e.Top};
}

bool Meet(const Edges& a, const Edges& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

double Distance(const Edges& a, const Edges& b) {
    const double dx =
        static_cast<double>(std::max<std::int64_t>({0, b.Left - a.Right, a.Left - b.Right}));
    const double dy =
        static_cast<double>(std::max<std::int64_t>({0, b.Top - a.Bottom, a.Top - b.Bottom}));
    return std::hypot(dx, dy);
}

// The start of a span of `length` inside [low, high), as near `wanted` as it fits; `low` when it
// does not fit.
std::int64_t Inside(std::int64_t wanted, std::int64_t length, std::int64_t low, std::int64_t high) {
    if (length >= high - low) return low;
    return std::clamp(wanted, low, high - length);
}

} // namespace

PlaceRect PlaceToStore(const ShownPlace& shown) {
    return shown.Client;
}

PlaceRect PlaceToRestore(const PlaceRect& stored, std::int32_t titleHeight,
                         const std::vector<PlaceRect>& screens) {
    titleHeight = std::max<std::int32_t>(titleHeight, 0);
    const Edges strip = TitleStrip(stored, titleHeight);
    const PlaceRect* nearest = nullptr;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (const PlaceRect& screen : screens) {
        const Edges area = EdgesOf(screen);
        if (Meet(strip, area)) return stored;
        const double distance = Distance(strip, area);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = &screen;
        }
    }
    if (!nearest) return stored;

    const Edges area = EdgesOf(*nearest);
    const std::int64_t width = std::max<std::int32_t>(stored.Width, 1);
    const std::int64_t frameHeight =
        std::int64_t{std::max<std::int32_t>(stored.Height, 1)} + titleHeight;
    PlaceRect place = stored;
    place.Left = static_cast<std::int32_t>(Inside(stored.Left, width, area.Left, area.Right));
    const std::int64_t frameTop =
        Inside(std::int64_t{stored.Top} - titleHeight, frameHeight, area.Top, area.Bottom);
    place.Top = static_cast<std::int32_t>(
        std::min<std::int64_t>(frameTop + titleHeight, std::numeric_limits<std::int32_t>::max()));
    return place;
}

} // namespace mv
