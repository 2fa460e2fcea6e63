#include "admin/AdminScreens.h"
#include "core/app/AppContext.h"
#include "core/app/AppMain.h"
#include "core/app/Router.h"
#include "core/base/Settings.h"
#include "core/storage/PlatformChannels.h"
#include "devserver/DevServer.h"
#include "host/DesktopPlugins.h"
#include "screens/UserScreens.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QMainWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// The title as the X server holds it, read by another client: on X11 Qt may
// add to the title it is given (an application display name), which the
// offscreen platform of the other tests never shows.
class TestWindowTitleOnX11 : public QObject {
    Q_OBJECT

    QTemporaryDir m_data;
    std::unique_ptr<DevServer> m_server;
    QMainWindow *m_window = nullptr;

    // The window's property as xprop prints it ("NAME = "text""); the whole output when it is not that.
    QString property(const QString &name)
    {
        QProcess xprop;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8")); // the text as UTF-8, not escaped
        xprop.setProcessEnvironment(env);
        xprop.start(QStringLiteral("xprop"),
                    {QStringLiteral("-notype"), QStringLiteral("-id"), QString::number(m_window->winId()), name});
        if (!xprop.waitForFinished(5000))
            return QStringLiteral("xprop did not run: ") + xprop.errorString();
        const QString out = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(name) + QStringLiteral(" = \"(.*)\"$")).match(out);
        return m.hasMatch() ? m.captured(1) : out;
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(m_data.isValid());
        qputenv("LUMERON_DATA_DIR", m_data.path().toLocal8Bit());
        qputenv("LUMERON_SECRET_STORE", "memory");
        m_server = std::make_unique<DevServer>();
        m_server->listen();
        m_server->installDefaultHandlers();
        Settings::current().serverUrl = m_server->url().toString();

        // As the host starts the program.
        m_window = new QMainWindow;
        m_window->resize(480, 800);
        registerDesktopPlugins(m_window);
        registerUserScreens(AppContext::instance().get<Router>());
        registerAdminScreens(AppContext::instance().get<Router>());
        appMain(m_window);
        QVERIFY(waitUntil([&] { return m_window->isVisible(); }));
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }
    void cleanupTestCase()
    {
        appShutdown(m_window);
        for (const QString &channel : PlatformChannels::instance().channels())
            PlatformChannels::instance().unregisterChannel(channel);
        m_server.reset();
    }

    void titleReachesTheXServerExactly_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("title");
        QTest::newRow("back office") << QStringLiteral("/admin/login") << QStringLiteral("Lumeron后台管理");
        QTest::newRow("user side") << QStringLiteral("/") << QStringLiteral("Lumeron");
    }
    void titleReachesTheXServerExactly()
    {
        QFETCH(QString, location);
        QFETCH(QString, title);
        AppContext::instance().get<Router>().go(location);
        QVERIFY(waitUntil([&] { return m_window->windowTitle() == title; }));
        // The server gets the title a moment after Qt has it.
        waitUntil([&] { return property(QStringLiteral("_NET_WM_NAME")) == title; }, 2000);
        // What window managers show; Qt adds the display name to this one only.
        QCOMPARE(property(QStringLiteral("_NET_WM_NAME")), title);
        QCOMPARE(property(QStringLiteral("WM_NAME")), title);
    }
};

// An X server of the test's own, on a display no other test uses; it ends
// with the test, also when the test crashes.
class Xvfb {
public:
    Xvfb()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        // -displayfd: the server picks a free display and writes its number there.
        const std::string fd = std::to_string(fds[1]);
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "800x900x24", nullptr);
            _exit(127);
        }
        close(fds[1]);
        pollfd ready{fds[0], POLLIN, 0};
        char buffer[32];
        ssize_t n = 0;
        while (!m_display.endsWith('\n') && poll(&ready, 1, 10000) > 0 && (n = read(fds[0], buffer, sizeof buffer)) > 0)
            m_display.append(buffer, n);
        close(fds[0]);
        m_display = m_display.endsWith('\n') ? ":" + m_display.trimmed() : QByteArray();
    }
    ~Xvfb()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    Xvfb(const Xvfb &) = delete;
    Xvfb &operator=(const Xvfb &) = delete;

    // ":N", or empty when the server did not come up.
    QByteArray display() const { return m_display; }

private:
    pid_t m_pid = -1;
    QByteArray m_display;
};

int main(int argc, char *argv[])
{
    const Xvfb xvfb;
    if (xvfb.display().isEmpty()) {
        qCritical("Xvfb did not start; scripts/setup installs it");
        return 1;
    }
    qputenv("DISPLAY", xvfb.display());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumeron"));
    TestWindowTitleOnX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_window_title_on_x11.moc"
