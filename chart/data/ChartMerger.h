#pragma once

#include "chart/data/ChartPushPayload.h"

#include <QHash>
#include <QJsonValue>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>

class ChanDataStore;

// Holds back incremental bar pushes ("LastChangedKLine-…") for a short window
// and applies only the newest per stock code and level, in one batch.
class ChartMerger : public QObject {
    Q_OBJECT
public:
    explicit ChartMerger(ChanDataStore &store, QObject *parent = nullptr);

    void bufferLastChangedKLine(const QString &name, const QJsonValue &body, const std::optional<QString> &code);
    // The same with the Body already read into the model.
    void bufferLastChangedKLine(const QString &name, std::shared_ptr<const ChartPushPayload> payload,
                                const std::optional<QString> &code);
    // Forgets the buffered push of one code and level; the timer keeps running.
    void dropBufferedBars(const std::optional<QString> &code, const QString &level);
    // Cancels the timer and forgets everything buffered.
    void resetMerger();

    bool isArmed() const { return m_armed; }
    // Merge keys ("code_level") of the buffered pushes, in the order they were first buffered.
    QStringList bufferedKeys() const { return m_order; }

private:
    struct BufferedPush {
        QString name;
        QJsonValue body; // as received; the store decodes it when applied
        std::optional<QString> code;
        std::shared_ptr<const ChartPushPayload> payload; // in place of body when set
    };

    void buffer(BufferedPush push);
    static QString mergeKey(const std::optional<QString> &code, const QString &level);
    void arm();
    void flush();

    ChanDataStore &m_store;
    QHash<QString, BufferedPush> m_buffered;
    QStringList m_order;
    QTimer m_timer;
    bool m_armed = false;
};
