#pragma once

namespace sylvoran {

// The program: command-line jobs without a window, or the main window.
int RunApplication(int argc, char** argv);

} // namespace sylvoran
