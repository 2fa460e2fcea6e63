#pragma once

#include <QString>

// One buy/sell signal: the text the signal panel shows.
using ChanSignal = QString;
