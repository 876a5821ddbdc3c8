// The main window's controls as the tests reach them: the window holds them as one private member,
// and this fixture is the tests' one way in.
#pragma once

#include <memory>

#include "app/main_window.h"

namespace mvtest {
class StartedWindow;
}

namespace mv {

struct MainWindowTestAccess {
    static MainWindowControls& Of(TMainMorvenkalForm& form) { return form.Ui; }
};

} // namespace mv

namespace mvtest {

inline mv::MainWindowControls& Controls(mv::TMainMorvenkalForm& form) {
    return mv::MainWindowTestAccess::Of(form);
}
inline mv::MainWindowControls& Controls(mv::TMainMorvenkalForm* form) {
    return mv::MainWindowTestAccess::Of(*form);
}
inline mv::MainWindowControls& Controls(const std::unique_ptr<mv::TMainMorvenkalForm>& form) {
    return mv::MainWindowTestAccess::Of(*form);
}
mv::MainWindowControls& Controls(StartedWindow& window);
inline mv::MainWindowControls& Controls(const std::unique_ptr<StartedWindow>& window) {
    return Controls(*window);
}

} // namespace mvtest
