#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>

class AppContext;
class MemorySecretStore;

// The real preferences plug-in over a temporary folder and an in-memory
// secret store, both kept across restarts of the program.
class TestStorage {
public:
    TestStorage();
    ~TestStorage();

    // As at a program start: a fresh plug-in over the same files and the
    // context's storage service loaded from it.
    void start(AppContext &context);
    // What a fresh plug-in would read now, by stored key (with the prefix).
    QVariantMap persisted() const;

private:
    QString filePath() const;

    QTemporaryDir m_dir;
    std::shared_ptr<MemorySecretStore> m_secrets;
};
