#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

class AppContext;

// The signed-in user. Placeholder until the session provider lands: only the
// login the login screen calls.
class UserSession : public QObject {
    Q_OBJECT
public:
    explicit UserSession(AppContext &context) : m_context(context) {}

    // Fails with an AppError carrying the text to show.
    QCoro::Task<> login(QString phone, QString password, QString captcha);

private:
    AppContext &m_context;
};
