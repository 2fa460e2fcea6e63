#pragma once

#include <QCoroTask>

// Placeholder until the storage service lands: only what start-up awaits.
class StorageService {
public:
    QCoro::Task<> init();
};
