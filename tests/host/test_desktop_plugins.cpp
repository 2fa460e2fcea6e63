/*
 * Calls the desktop plugins the way the program does, by channel and method name through
 * PlatformChannels, and checks the results, the errors and what they leave on disk. The plugins
 * are registered once, before the first test, on a window and a data folder that the tests share.
 * Calls expected to succeed go through call, refused ones through failureOf, which turns the
 * exception into text. Helpers that change the process's environment or limits put them back when
 * they go out of scope.
 */
#include "core/base/AppError.h"
#include "core/storage/PlatformChannels.h"
#include "core/base/Log.h"
#include "host/DesktopPlugins.h"
#include "host/FilePickerPlugin.h"
#include "host/SecretStore.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QMainWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>

namespace {
// The error text of a call; QCoro::waitFor never returns from a task that throws.
QCoro::Task<QString> failureTask(QString channel, QString method, QVariantMap args)
{
    // Stays empty when the call succeeds, which is how the tests tell a refusal from a success.
    QString text;
    try {
        co_await PlatformChannels::instance().invoke(channel, method, args);
    } catch (const std::exception &e) {
        text = errorText(e);
    }
    co_return text;
}

// The task catches the exception inside itself, so waitFor sees it end normally in either case.
QString failureOf(const QString &channel, const QString &method, const QVariantMap &args)
{
    return QCoro::waitFor(failureTask(channel, method, args));
}

// Only for calls that must succeed: a throwing one would leave waitFor hanging, so use failureOf
// for those.
QVariant call(const QString &channel, const QString &method, const QVariantMap &args = {})
{
    return QCoro::waitFor(PlatformChannels::instance().invoke(channel, method, args));
}

// Writes past this many bytes fail as on a full disk, while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        rlimit limit = m_before;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
        // By default this signal ends the process when a write passes the limit. Ignored, it lets
        // the write fail with an error the plugin can report.
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit()
    {
        // The limit is lifted before the old signal handling returns, so there is no moment when
        // an oversized write could kill the test.
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_before{};
    void (*m_signal)(int) = nullptr;
};

// The user's home (and with it the pictures folder) in a folder of its own, while it lives.
class HomeFolder {
public:
    // The old values are read before the body replaces them. m_dir is declared first, so the
    // folder exists by then.
    HomeFolder() : m_home(qgetenv("HOME")), m_config(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", m_dir.path().toLocal8Bit());
        // A user-dirs.dirs file in the real config folder could send the pictures elsewhere; the
        // new config folder has none.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toLocal8Bit());
    }
    ~HomeFolder()
    {
        qputenv("HOME", m_home);
        // qgetenv gives a null array for an unset variable, and setting it to empty would not be
        // the same as unsetting it. This runs before m_dir's destructor removes the folder.
        m_config.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", m_config);
    }
    HomeFolder(const HomeFolder &) = delete;
    HomeFolder &operator=(const HomeFolder &) = delete;
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_home;
    QByteArray m_config;
};
} // namespace

class TestDesktopPlugins : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The window given to the plugins at registration; it lives as long as the test object, so the
    // window manager can be checked on it directly.
    QMainWindow m_window;

private slots:
    void initTestCase()
    {
        // Set before registration, so that no plugin starts out with the user's own data folder.
        qputenv("LUMERON_DATA_DIR", m_dir.path().toLocal8Bit());
        registerDesktopPlugins(&m_window);
    }

    void registeredInHostOrder()
    {
        // Compared as a list, so order counts as well as content: a new channel needs its entry
        // here at the place where it is registered.
        const QStringList expected = {
            channels::charsetConverter, channels::deviceInfo, channels::filePicker, channels::photoAlbum,
            channels::packageInfo,      channels::screenInfo, channels::preferences, channels::urlLauncher,
            channels::videoPlayer,      channels::keepAwake,  channels::windowManager,
        };
        QCOMPARE(PlatformChannels::instance().channels(), expected);
    }

    // A picture the disk has no room for is reported and leaves nothing in
    // the album, whether the write itself or the flush at the end fails; one
    // that fits is saved whole, next to a picture of the same name.
    void albumKeepsWholePicturesOnly_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("roomForIt");
        QTest::addColumn<bool>("nameTaken");
        QTest::newRow("room for it") << 40000 << true << false;
        QTest::newRow("room for it, name taken") << 40000 << true << true;
        QTest::newRow("full while writing") << 40000 << false << false;
        // The size decides where the 2048-byte limit strikes. 40000 bytes are more than Qt's file
        // buffer holds and fail during the write; 5000 wait in the buffer and fail only when it is
        // flushed.
        QTest::newRow("full at the flush") << 5000 << false << false;
        QTest::newRow("full, name taken") << 5000 << false << true;
    }
    void albumKeepsWholePicturesOnly()
    {
        QFETCH(int, size);
        QFETCH(bool, roomForIt);
        QFETCH(bool, nameTaken);
        HomeFolder home;
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        // Stops the test before it writes anything if the pictures folder still lies outside the
        // temporary home.
        QVERIFY(pictures.startsWith(home.path()));
        const QString name = QStringLiteral("ranking_1700000000000");
        QStringList expectedFiles;
        if (nameTaken) {
            // The other rows leave the folder uncreated, so there the plugin has to make it.
            QVERIFY(QDir().mkpath(pictures));
            QFile earlier(QDir(pictures).filePath(name + QStringLiteral(".png")));
            QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier") == 7);
            expectedFiles.append(name + QStringLiteral(".png"));
        }
        const QByteArray png(size, 'p');
        const QVariantMap args{{QStringLiteral("bytes"), png}, {QStringLiteral("name"), name}};
        if (roomForIt) {
            // A taken name gets a number before the extension: ranking_1700000000000.png is there,
            // so the new picture becomes ranking_1700000000000_1.png.
            const QString saved = name + (nameTaken ? QStringLiteral("_1.png") : QStringLiteral(".png"));
            QCOMPARE(call(channels::photoAlbum, QStringLiteral("saveImage"), args).toString(), QDir(pictures).filePath(saved));
            QFile file(QDir(pictures).filePath(saved));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), png);
            expectedFiles.append(saved);
        } else {
            QString failure;
            {
                // The limit holds for the whole process, test output sent to a file included, so
                // it covers just this one call and ends before the checks.
                FileSizeLimit full(2048);
                failure = failureOf(channels::photoAlbum, QStringLiteral("saveImage"), args);
            }
            QVERIFY2(failure.startsWith(QStringLiteral("Could not save the picture: ")), qPrintable(failure));
        }
        // Hidden files are listed too, so a leftover temporary file would show. The order is by
        // name, and '.' sorts before '_', so the earlier picture comes first, as it was appended.
        QCOMPARE(QDir(pictures).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), expectedFiles);
        if (nameTaken) {
            QFile earlier(QDir(pictures).filePath(name + QStringLiteral(".png")));
            QVERIFY(earlier.open(QIODevice::ReadOnly));
            QCOMPARE(earlier.readAll(), QByteArray("earlier"));
        }
    }

    void windowManagerSetsTitle()
    {
        call(channels::windowManager, QStringLiteral("ensureInitialized"));
        call(channels::windowManager, QStringLiteral("setTitle"), {{QStringLiteral("title"), QStringLiteral("Lumeron - 登录")}});
        QCOMPARE(m_window.windowTitle(), QStringLiteral("Lumeron - 登录"));
    }

    void preferencesFileInDataFolder()
    {
        call(channels::preferences, QStringLiteral("setInt"), {{QStringLiteral("key"), QStringLiteral("rudazar_n")}, {QStringLiteral("value"), 5}});
        // The call returns only when its task has ended, so the file has to be on disk by now.
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("preferences.json"))));
    }

    void urlLauncherRefuses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("relative") << QStringLiteral("/download/app.dmg");
        // Without a scheme the host name is read as part of a relative path.
        QTest::newRow("no scheme") << QStringLiteral("example.com/app.dmg");
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd");
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)");
        QTest::newRow("custom scheme") << QStringLiteral("smb://host/share");
        // The scheme alone would pass here; the address is refused because it names no host.
        QTest::newRow("no host") << QStringLiteral("https:///path");
        QTest::newRow("empty") << QString();
    }
    void urlLauncherRefuses()
    {
        QFETCH(QString, url);
        QVERIFY(!failureOf(channels::urlLauncher, QStringLiteral("launch"), {{QStringLiteral("url"), url}}).isEmpty());
    }

    void charsetConverterDecodesGbk()
    {
        // "中文 K线" in GBK
        const QByteArray gbk("\xD6\xD0\xCE\xC4 K\xCF\xDF");
        // The sample mixes two-byte characters with plain ASCII, so the decoder has to tell the
        // two apart.
        const QVariant text = call(channels::charsetConverter, QStringLiteral("decode"),
                                   {{QStringLiteral("charset"), QStringLiteral("gbk")}, {QStringLiteral("bytes"), gbk}});
        QCOMPARE(text.toString(), QStringLiteral("中文 K线"));
        // An unknown charset must be an error, not empty or garbled text.
        QVERIFY(!failureOf(channels::charsetConverter, QStringLiteral("decode"),
                           {{QStringLiteral("charset"), QStringLiteral("no-such-charset")}, {QStringLiteral("bytes"), gbk}})
                     .isEmpty());
    }

    void packageVersion()
    {
        // The version is written out here, so a release that changes it has to change this test as
        // well.
        QCOMPARE(call(channels::packageInfo, QStringLiteral("getAll")).toMap().value(QStringLiteral("version")).toString(),
                 QStringLiteral("2.5.0"));
    }

    void withoutSessionBusTheFileKeepsSecrets()
    {
        const QByteArray store = qgetenv("LUMERON_SECRET_STORE");
        const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qunsetenv("LUMERON_SECRET_STORE");
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        LogCapture log;
        // With both variables unset no bus can be found, and the null result means that the
        // preferences file keeps the secrets.
        QVERIFY(!chooseSecretStore());
        qputenv("LUMERON_SECRET_STORE", store);
        // Set back only if it had a value, so that an unset address does not turn into an empty
        // one.
        if (!bus.isEmpty())
            qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().first().startsWith(QStringLiteral("[preferences] no usable secret service (no session bus)")));
    }

    // A gigabyte video picked with withData set still comes back as a path only.
    void pickedVideoBringsNoBytes_data()
    {
        QTest::addColumn<QString>("type");
        // Says whether the bytes are expected, and also picks the file's size below.
        QTest::addColumn<bool>("bytes");
        QTest::newRow("video") << QStringLiteral("video") << false;
        QTest::newRow("image") << QStringLiteral("image") << true;
    }
    void pickedVideoBringsNoBytes()
    {
        QFETCH(QString, type);
        QFETCH(bool, bytes);
        const QString path = m_dir.filePath(QStringLiteral("big.mp4"));
        {
            QFile sparse(path);
            QVERIFY(sparse.open(QIODevice::WriteOnly));
            // 1 << 30 is 1073741824 bytes. Resizing writes no data, so where the file system keeps
            // sparse files the gigabyte takes hardly any space.
            QVERIFY(sparse.resize(qint64(1) << 30));
        }
        // The image row really reads the file, so 16 bytes are enough. Its name still ends in
        // .mp4: the type asked for decides, not the extension.
        if (bytes)
            QVERIFY(QFile::resize(path, 16));
        QString askedType;
        // Takes the place of the file dialog, which would wait for a user.
        FilePickerPlugin::setChooser([&](const QString &t, bool) {
            askedType = t;
            return QStringList{path};
        });
        const QVariantList files = call(channels::filePicker, QStringLiteral("pickFiles"),
                                        {{QStringLiteral("type"), type}, {QStringLiteral("allowMultiple"), false},
                                         {QStringLiteral("withData"), true}})
                                       .toList();
        // The chooser refers to locals of this test, so it must be gone before they are. Both
        // cleanups come ahead of the checks, because a failed check returns at once.
        FilePickerPlugin::setChooser({});
        QFile::remove(path);
        QCOMPARE(askedType, type);
        QCOMPARE(files.size(), 1);
        const QVariantMap file = files.first().toMap();
        QCOMPARE(file.value(QStringLiteral("path")).toString(), path);
        QCOMPARE(file.value(QStringLiteral("name")).toString(), QStringLiteral("big.mp4"));
        // For a video the key must be missing altogether, not present with an empty value.
        QCOMPARE(file.contains(QStringLiteral("bytes")), bytes);
    }

    void videoPlayerRefusesNonWebAddress()
    {
        // The ending looks like a video, but a local file address has to be refused when the
        // player is created.
        QVERIFY(!failureOf(channels::videoPlayer, QStringLiteral("create"), {{QStringLiteral("url"), QStringLiteral("file:///tmp/a.mp4")}})
                     .isEmpty());
    }
};

// The test object holds a QMainWindow, which needs a QApplication to exist first; the guiless main
// would not provide one.
QTEST_MAIN(TestDesktopPlugins)
#include "test_desktop_plugins.moc"
