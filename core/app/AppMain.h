#pragma once

class QMainWindow;

// The library's entry, called by the host once it has registered the plug-ins:
// loads the stored preferences, initialises the window manager, then runs the
// root application in the window.
void appMain(QMainWindow *window);
