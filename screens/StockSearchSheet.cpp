/*
 * Creates the panel as a child of the context's window, or without a parent when context is null,
 * and shows it.
 */
#include "screens/StockSearchSheet.h"

StockSearchSheet *StockSearchSheet::open(QWidget *context, PickCallback onPick)
{
    auto *sheet = new StockSearchSheet(std::move(onPick), context ? context->window() : nullptr);
    sheet->show();
    return sheet;
}

StockSearchSheet::StockSearchSheet(PickCallback onPick, QWidget *parent) : QWidget(parent), m_onPick(std::move(onPick))
{
}
