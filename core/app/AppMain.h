#pragma once

class QMainWindow;

// The library's entry, called by the host once it has registered the plug-ins:
// loads the stored preferences, initialises the window manager, then runs the
// root application in the window and shows it. A start-up that fails shows an
// error page with the error's text instead.
void appMain(QMainWindow *window);

// Ends the program's objects while the application object and its event loop
// still exist: the window's screens first, then the shared objects (sockets,
// timers, the network manager). The host calls it when its event loop has ended.
void appShutdown(QMainWindow *window);
