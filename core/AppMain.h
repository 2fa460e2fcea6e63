#pragma once

class QMainWindow;

// The library's entry, run by the host once its plug-ins are registered.
void appMain(QMainWindow *window);
