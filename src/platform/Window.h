// The main window as the program sees it: what it answers (paint, commands, close) and the
// description a backend builds it from. Not responsible for any toolkit object.
#pragma once

#include <string>

#include "platform/MenuTemplate.h"
#include "platform/Surface.h"

namespace tw {

class WindowClient {
public:
    virtual ~WindowClient() = default;
    // The surface is already begun, erased to white and shifted for the scroll position.
    virtual void Paint(Surface& surface) = 0;
    // A command number without a handler does nothing.
    virtual void OnCommand(int command) = 0;
    virtual bool CanClose() = 0;
    // The window is being destroyed; the loop ends after this.
    virtual void OnDestroy() {}
};

// Units in pixels, ranges in steps of a unit. With a PageDepth, the vertical range is the
// fewest steps, never fewer than RangeY, that bring the page's foot into the client area at
// its current height, worked out again whenever the window is resized.
struct ScrollerSpec {
    int UnitX = 8;
    int UnitY = 15;
    int RangeX = 0;
    int RangeY = 20;
    int PageDepth = 0;  // how far down the page reaches, in page units (0.01 inch)
};

struct MainWindowSpec {
    std::string Caption;
    int X = 0;
    int Y = 0;
    int Width = 640;
    int Height = 480;
    const MenuTemplate* Menu = nullptr;
    ScrollerSpec Scroller;
};

}  // namespace tw
