#include "core/base/AppError.h"
#include "core/storage/PlatformChannels.h"
#include "core/base/Log.h"
#include "host/DesktopPlugins.h"
#include "host/FilePickerPlugin.h"
#include "host/SecretStore.h"
#include "tests/support/TestSupport.h"

#include <QMainWindow>
#include <QTemporaryDir>

namespace {
// The error text of a call; QCoro::waitFor never returns from a task that throws.
QCoro::Task<QString> failureTask(QString channel, QString method, QVariantMap args)
{
    QString text;
    try {
        co_await PlatformChannels::instance().invoke(channel, method, args);
    } catch (const std::exception &e) {
        text = errorText(e);
    }
    co_return text;
}

QString failureOf(const QString &channel, const QString &method, const QVariantMap &args)
{
    return QCoro::waitFor(failureTask(channel, method, args));
}

QVariant call(const QString &channel, const QString &method, const QVariantMap &args = {})
{
    return QCoro::waitFor(PlatformChannels::instance().invoke(channel, method, args));
}
} // namespace

class TestDesktopPlugins : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QMainWindow m_window;

private slots:
    void initTestCase()
    {
        qputenv("LUMERON_DATA_DIR", m_dir.path().toLocal8Bit());
        registerDesktopPlugins(&m_window);
    }

    void registeredInHostOrder()
    {
        const QStringList expected = {
            channels::charsetConverter, channels::deviceInfo, channels::filePicker, channels::photoAlbum,
            channels::packageInfo,      channels::screenInfo, channels::preferences, channels::urlLauncher,
            channels::videoPlayer,      channels::keepAwake,  channels::windowManager,
        };
        QCOMPARE(PlatformChannels::instance().channels(), expected);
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
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("preferences.json"))));
    }

    void urlLauncherRefuses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("relative") << QStringLiteral("/download/app.dmg");
        QTest::newRow("no scheme") << QStringLiteral("example.com/app.dmg");
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd");
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)");
        QTest::newRow("custom scheme") << QStringLiteral("smb://host/share");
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
        const QVariant text = call(channels::charsetConverter, QStringLiteral("decode"),
                                   {{QStringLiteral("charset"), QStringLiteral("gbk")}, {QStringLiteral("bytes"), gbk}});
        QCOMPARE(text.toString(), QStringLiteral("中文 K线"));
        QVERIFY(!failureOf(channels::charsetConverter, QStringLiteral("decode"),
                           {{QStringLiteral("charset"), QStringLiteral("no-such-charset")}, {QStringLiteral("bytes"), gbk}})
                     .isEmpty());
    }

    void packageVersion()
    {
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
        QVERIFY(!chooseSecretStore());
        qputenv("LUMERON_SECRET_STORE", store);
        if (!bus.isEmpty())
            qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().first().startsWith(QStringLiteral("[preferences] no usable secret service (no session bus)")));
    }

    // A gigabyte video picked with withData set still comes back as a path only.
    void pickedVideoBringsNoBytes_data()
    {
        QTest::addColumn<QString>("type");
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
            QVERIFY(sparse.resize(qint64(1) << 30));
        }
        if (bytes)
            QVERIFY(QFile::resize(path, 16));
        QString askedType;
        FilePickerPlugin::setChooser([&](const QString &t, bool) {
            askedType = t;
            return QStringList{path};
        });
        const QVariantList files = call(channels::filePicker, QStringLiteral("pickFiles"),
                                        {{QStringLiteral("type"), type}, {QStringLiteral("allowMultiple"), false},
                                         {QStringLiteral("withData"), true}})
                                       .toList();
        FilePickerPlugin::setChooser({});
        QFile::remove(path);
        QCOMPARE(askedType, type);
        QCOMPARE(files.size(), 1);
        const QVariantMap file = files.first().toMap();
        QCOMPARE(file.value(QStringLiteral("path")).toString(), path);
        QCOMPARE(file.value(QStringLiteral("name")).toString(), QStringLiteral("big.mp4"));
        QCOMPARE(file.contains(QStringLiteral("bytes")), bytes);
    }

    void videoPlayerRefusesNonWebAddress()
    {
        QVERIFY(!failureOf(channels::videoPlayer, QStringLiteral("create"), {{QStringLiteral("url"), QStringLiteral("file:///tmp/a.mp4")}})
                     .isEmpty());
    }
};

QTEST_MAIN(TestDesktopPlugins)
#include "test_desktop_plugins.moc"
