#pragma once

#include <QJsonValue>
#include <QString>

class DevConnection;
class DevServer;
class ChartSeriesBook;

// Answers "RequestAIAnalysis" at once and pushes the "AIAnalysisResult" on the
// requester's control channel after a delay: a summary of the stock's daily
// series and key price levels at its fractal points, written as the real
// server mixes them (both key spellings, types as numbers and as names).
// Codes of the Beijing exchange get an "error" result.
class DevAiAnalysis {
public:
    enum class Reply { success, refusal, none };

    static inline const QString refusalText = QStringLiteral("AI分析服务繁忙");
    static inline const QString unsupportedText = QStringLiteral("北交所股票暂不支持AI分析");

    void install(DevServer &server);

    // Knobs.
    void setReply(Reply reply) { m_reply = reply; }
    void setPushResult(bool push) { m_pushResult = push; }
    void setResultDelay(int ms) { m_delayMs = ms; }

    // The result body for a code in server form, analysed today.
    static QString resultBody(ChartSeriesBook &charts, const QString &code);

private:
    void pushLater(DevConnection &connection, const QString &code, DevServer &server) const;

    Reply m_reply = Reply::success;
    bool m_pushResult = true;
    int m_delayMs = 1500;
};
