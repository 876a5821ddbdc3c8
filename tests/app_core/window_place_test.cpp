// The main window's stored place: the rectangle written at the close is the one restored at the
// next start, whatever frame a window manager puts around it, and a place off every screen comes
// back onto the nearest one.
#include <climits>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/window_place.h"

namespace mv {
namespace {

struct Frame {
    std::int32_t Left, Top, Right, Bottom;
};

// A window manager as X11 ones behave with a client that asks for its client area's place: the
// client area goes where it was asked for, and the frame is put around it.
ShownPlace ShownByWindowManager(const PlaceRect& client, const Frame& frame) {
    return {client,
            {client.Left - frame.Left, client.Top - frame.Top,
             client.Width + frame.Left + frame.Right, client.Height + frame.Top + frame.Bottom}};
}

TEST(WindowPlace, RestartsUnderAWindowManagerKeepThePlace) {
    const std::vector<PlaceRect> screens = {{0, 0, 1024, 768}};
    const Frame frames[] = {{0, 0, 0, 0}, {1, 20, 1, 1}, {2, 2, 2, 2}, {4, 30, 4, 4}};
    for (const Frame& frame : frames) {
        const PlaceRect first = {200, 150, 580, 314};
        PlaceRect stored = first;
        for (int start = 0; start < 5; ++start) {
            const PlaceRect asked = PlaceToRestore(stored, frame.Top, screens);
            stored = PlaceToStore(ShownByWindowManager(asked, frame));
            EXPECT_EQ(stored, first) << "frame top " << frame.Top << ", start " << start;
        }
    }
}

TEST(WindowPlace, PlaceOnAScreenStaysAsStored) {
    const std::vector<PlaceRect> screens = {{0, 0, 1024, 768}};
    const PlaceRect places[] = {
        {100, 100, 580, 314},   // inside
        {900, 100, 580, 314},   // mostly off to the right, its title bar still reachable
        {-500, 100, 580, 314},  // mostly off to the left
        {100, 5, 580, 314},     // the title bar partly above the top
        {100, 700, 580, 314},   // mostly below the bottom
        {0, 20, 1024, 748},     // a maximized window's client area
        {-100, 30, 3000, 2000}, // larger than the screen
    };
    for (const PlaceRect& place : places)
        EXPECT_EQ(PlaceToRestore(place, 20, screens), place) << place.Left << ", " << place.Top;
}

TEST(WindowPlace, PlaceOffEveryScreenComesBackOntoTheNearest) {
    struct Case {
        const char* what;
        std::vector<PlaceRect> screens;
        PlaceRect stored;
        PlaceRect restored;
    };
    const std::vector<PlaceRect> one = {{0, 0, 1024, 768}};
    const std::vector<PlaceRect> sideBySide = {{0, 0, 1024, 768}, {1024, 0, 1280, 1024}};
    const std::vector<PlaceRect> withGap = {{0, 0, 1024, 768}, {2000, 0, 1024, 768}};
    const std::vector<PlaceRect> panelOnTop = {{0, 30, 1024, 738}};
    const Case cases[] = {
        {"title bar above the top", one, {100, -30, 580, 314}, {100, 20, 580, 314}},
        {"crept past the top", one, {100, -400, 580, 314}, {100, 20, 580, 314}},
        {"far right", one, {5000, 100, 580, 314}, {444, 100, 580, 314}},
        {"far below", one, {100, 5000, 580, 314}, {100, 454, 580, 314}},
        {"far left", one, {-3000, 100, 580, 314}, {0, 100, 580, 314}},
        {"far up and left", one, {-3000, -3000, 580, 314}, {0, 20, 580, 314}},
        {"below a panel", panelOnTop, {100, 20, 580, 314}, {100, 50, 580, 314}},
        {"right of the second screen", sideBySide, {5000, 100, 580, 314}, {1724, 100, 580, 314}},
        {"below the first screen", sideBySide, {100, 900, 580, 314}, {100, 454, 580, 314}},
        {"in a gap, nearer the first", withGap, {1100, 100, 580, 314}, {444, 100, 580, 314}},
        {"in a gap, nearer the second", withGap, {1900, 100, 50, 50}, {2000, 100, 50, 50}},
        {"larger than the screen", one, {5000, 5000, 2000, 1000}, {0, 20, 2000, 1000}},
        {"largest numbers", one, {INT_MAX, INT_MAX, 580, 314}, {444, 454, 580, 314}},
        {"smallest numbers", one, {INT_MIN, INT_MIN, 580, 314}, {0, 20, 580, 314}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceToRestore(c.stored, 20, c.screens), c.restored) << c.what;
}

TEST(WindowPlace, WithoutTitleOrScreens) {
    const std::vector<PlaceRect> one = {{0, 0, 1024, 768}};
    // No title bar expected: the client area's top row has to be on a screen.
    EXPECT_EQ(PlaceToRestore({100, 0, 580, 314}, 0, one), (PlaceRect{100, 0, 580, 314}));
    EXPECT_EQ(PlaceToRestore({100, -1, 580, 314}, 0, one), (PlaceRect{100, 0, 580, 314}));
    // Nothing known of the screens: nothing to pull back onto.
    EXPECT_EQ(PlaceToRestore({5000, 5000, 580, 314}, 20, {}), (PlaceRect{5000, 5000, 580, 314}));
}

} // namespace
} // namespace mv
