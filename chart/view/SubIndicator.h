#pragma once

// What the sub-chart under the candles shows.
enum class SubIndicator { macd, vol };
