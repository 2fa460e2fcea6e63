#pragma once

#include <QString>

class DevServer;

// Answers "SearchStock" (a code or name fragment, matched over the known
// stocks; some names come with "\u" escapes as the real server leaves them)
// and "GetHotStocks" (the known stocks with made-up subscriber counts).
void installStockSearchHandlers(DevServer &server);

// A name with every character written as a "\uXXXX" escape.
QString escapedName(const QString &name);
