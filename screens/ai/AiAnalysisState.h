#pragma once

#include <QJsonObject>
#include <QString>
#include <functional>
#include <optional>

enum class AiAnalysisStatus { idle, loading, done, error };

// The state of one open AI analysis page; it lives as long as the page.
struct AiAnalysisState {
    QString code;          // as the route gives it
    QString name;          // for the title
    QString completedCode; // with its market: the cache key's and the pushes' form
    AiAnalysisStatus status = AiAnalysisStatus::idle;
    std::optional<QJsonObject> result;
    QString errorText;
    std::function<void()> removeAiListener;
    // Counts the starts: only the newest may still end the wait with its failure.
    quint64 start = 0;
};
