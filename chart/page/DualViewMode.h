#pragma once

// The K-line page's layout: one chart, or a second chart below or beside it.
enum class DualViewMode { none, vertical, horizontal };
