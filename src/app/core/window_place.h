// The main window's place on the screen as the settings keep it (Left, Top, Width, Height).
//
// A window manager puts a frame with a title bar around the window, and the program learns how
// large that frame is only once the window is on the screen. The place read at the first show is
// applied before that, so it can only be the client area's place; the close must therefore write
// the client area too. Saving the frame's corner and restoring it as the client's would move the
// window up by its title bar at every start.
#pragma once

#include <cstdint>
#include <vector>

namespace mv {

struct PlaceRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool operator==(const PlaceRect&) const = default;
};

// What a shown window knows of itself: its client area and the frame around it.
struct ShownPlace {
    PlaceRect Client;
    PlaceRect Frame;
};

// The place the close writes: the client area, the same rectangle the next start restores.
PlaceRect PlaceToStore(const ShownPlace& shown);

// The client area the first show asks for. The stored place as it is while the strip above it,
// `titleHeight` high, where the window manager puts the title bar, meets one of the screens
// (their available areas). Otherwise the place is off every screen: the same size moves onto the
// nearest screen, as far inside it as it fits, title bar included. Without screens the stored
// place stays.
PlaceRect PlaceToRestore(const PlaceRect& stored, std::int32_t titleHeight,
                         const std::vector<PlaceRect>& screens);

} // namespace mv
