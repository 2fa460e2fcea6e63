#include "core/AppMain.h"

#include <QMainWindow>
#include <QPalette>
#include <QWidget>

void appMain(QMainWindow *window)
{
    auto *page = new QWidget(window);
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, QColor(0x05, 0x0B, 0x14));
    page->setPalette(palette);
    window->setCentralWidget(page);
}
