/*
 * Drives StorageService through the real preferences plug-in, backed by a JSON file in a temporary
 * folder and an in-memory secret store. A value goes from set() through the platform channel into
 * one of these two homes, and a restart is imitated by a new plug-in and a new AppContext over the
 * same file and secrets. Reads through get() and getJson() see the copy the service holds in
 * memory, whereas storedValues(), fileBytes() and m_secrets look behind it. The channel has to be
 * registered before init(), because init() loads through it.
 */
#include "core/app/AppContext.h"
#include "core/base/Log.h"
#include "core/base/OrderedJson.h"
#include "core/storage/PlatformChannels.h"
#include "core/storage/StorageService.h"
#include "host/MemorySecretStore.h"
#include "host/PreferencesPlugin.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <limits>
#include <sys/stat.h>

namespace {
const QString notInitialised = StorageService::notInitialisedMessage;
}

class TestStorageService : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Held here rather than by one plug-in, so secrets outlive each imitated restart. A null
    // pointer means the plug-in runs without a secret store.
    std::shared_ptr<MemorySecretStore> m_secrets;
    // Replaced by every freshService() call, so a StorageService reference from before a restart
    // should not be used after it.
    std::unique_ptr<AppContext> m_context;
    // Counts "getAll" calls that pass through the wrapper in registerPlugin(). storedValues() adds
    // to it too, so a test that checks this number must not call that helper first.
    int m_loads = 0;

    QString filePath() const { return m_dir.filePath(QStringLiteral("preferences.json")); }

    // A fresh plug-in over the same file and secret store, as after a restart.
    void registerPlugin(std::shared_ptr<SecretStore> secrets)
    {
        PlatformChannels::Handler real = PreferencesPlugin::handler(std::make_shared<PreferencesPlugin>(filePath(), secrets));
        // The wrapper only counts and then passes the call on unchanged. It captures this, which
        // is why cleanup() takes the channel away again.
        PlatformChannels::instance().registerChannel(channels::preferences, [this, real](QString method, QVariantMap args) {
            if (method == QLatin1String("getAll"))
                ++m_loads;
            return real(method, args);
        });
    }

    StorageService &freshService()
    {
        m_context = std::make_unique<AppContext>();
        AppContext::setInstance(m_context.get());
        return StorageService::instance();
    }

    StorageService &restart()
    {
        // Registered first, since init() asks the channel for the stored values. The file and
        // m_secrets are left untouched, so whatever the previous service wrote is what the new one
        // finds.
        registerPlugin(m_secrets);
        StorageService &storage = freshService();
        QCoro::waitFor(storage.init());
        return storage;
    }

    QVariantMap storedValues()
    {
        // Asks the plug-in directly, so the result shows the stored type and the full prefixed key
        // rather than what the service makes of them.
        return QCoro::waitFor(PlatformChannels::instance().invoke(channels::preferences, QStringLiteral("getAll"))).toMap();
    }

    QByteArray fileBytes() const
    {
        // A file that cannot be opened gives an empty array. A check that some text is absent
        // would then pass by itself, so it needs a check beside it that some other text is
        // present.
        QFile f(filePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void init()
    {
        // The temporary folder lives as long as the test object, so without this a test or data
        // row would start with the file left by the one before.
        QFile::remove(filePath());
        QFile::remove(filePath() + QStringLiteral(".corrupt"));
        m_secrets = std::make_shared<MemorySecretStore>();
        m_loads = 0;
    }

    void cleanup()
    {
        m_context.reset();
        PlatformChannels::instance().unregisterChannel(channels::preferences);
    }

    void kindsSurviveRestart_data()
    {
        // storedType is the type the plug-in hands back after a restart, which may differ from the
        // type given to set(): an int 42 returns as LongLong, and a list of maps returns as JSON
        // text.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("storedType");
        QTest::newRow("text") << QVariant(QStringLiteral("13800138000")) << int(QMetaType::QString);
        QTest::newRow("empty text") << QVariant(QString()) << int(QMetaType::QString);
        QTest::newRow("int") << QVariant(42) << int(QMetaType::LongLong);
        // The two limits need all 64 bits. Passed through a double, 9223372036854775807 would
        // round to 9223372036854775808 and no longer fit.
        QTest::newRow("int64 max") << QVariant(std::numeric_limits<qint64>::max()) << int(QMetaType::LongLong);
        QTest::newRow("int64 min") << QVariant(std::numeric_limits<qint64>::min()) << int(QMetaType::LongLong);
        QTest::newRow("double") << QVariant(0.1) << int(QMetaType::Double);
        // Must come back as a double although it has no fraction. Written as a bare 6 it could not
        // be told from an integer.
        QTest::newRow("integral double") << QVariant(6.0) << int(QMetaType::Double);
        QTest::newRow("huge double") << QVariant(-1.5e300) << int(QMetaType::Double);
        // JSON has no number for infinity, so this row fails if the value is simply written as a
        // JSON number.
        QTest::newRow("infinite double") << QVariant(std::numeric_limits<double>::infinity()) << int(QMetaType::Double);
        QTest::newRow("true") << QVariant(true) << int(QMetaType::Bool);
        QTest::newRow("false") << QVariant(false) << int(QMetaType::Bool);
        // An empty entry, non-ASCII text and a quotation mark in one list show that entries are
        // neither dropped, split nor wrongly escaped.
        QTest::newRow("list of texts") << QVariant(QStringList{QStringLiteral("600519"), QString(), QStringLiteral("中文\"")})
                                       << int(QMetaType::QStringList);
        QTest::newRow("list of maps") << QVariant(QVariantList{QVariantMap{{QStringLiteral("code"), QStringLiteral("sh600519")}}})
                                      << int(QMetaType::QString);
    }
    void kindsSurviveRestart()
    {
        QFETCH(QVariant, value);
        QFETCH(int, storedType);
        StorageService &first = restart();
        QCoro::waitFor(first.set(QStringLiteral("k"), value));

        restart();
        // The service puts "rudazar_" before its keys, so "k" is stored as "rudazar_k".
        const QVariant stored = storedValues().value(QStringLiteral("rudazar_k"));
        QCOMPARE(stored.typeId(), storedType);
        // Stored as text though not given as text: this is the list of maps, and its exact JSON is
        // compared. Integers are compared as 64-bit numbers because an int goes in and a LongLong
        // comes out. The other rows must equal the value they started from.
        if (storedType == QMetaType::QString && value.typeId() != QMetaType::QString)
            QCOMPARE(stored.toString(), QStringLiteral("[{\"code\":\"sh600519\"}]"));
        else if (storedType == QMetaType::LongLong)
            QCOMPARE(stored.toLongLong(), value.toLongLong());
        else
            QCOMPARE(stored, value);
    }

    void readsEachKind()
    {
        // There is no second restart here, so these reads are answered from the values set in the
        // same session.
        StorageService &storage = restart();
        QCoro::waitFor(storage.set(QStringLiteral("n"), 7));
        QCoro::waitFor(storage.set(QStringLiteral("d"), 2.5));
        QCoro::waitFor(storage.set(QStringLiteral("b"), true));
        QCoro::waitFor(storage.set(QStringLiteral("codes"), QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QCoro::waitFor(storage.set(QStringLiteral("token"), QStringLiteral("123")));

        QCOMPARE(storage.get<qint64>(QStringLiteral("n")), std::optional<qint64>(7));
        QCOMPARE(storage.get<double>(QStringLiteral("d")), std::optional<double>(2.5));
        QCOMPARE(storage.get<bool>(QStringLiteral("b")), std::optional<bool>(true));
        QCOMPARE(storage.get<QStringList>(QStringLiteral("codes")), std::optional<QStringList>({QStringLiteral("a"), QStringLiteral("b")}));
        // The same stored list can also be asked for as a JSON array.
        QCOMPARE(storage.get<QJsonArray>(QStringLiteral("codes"))->size(), 2);
        // A text asked for as text is never decoded; asked for as a number it is.
        QCOMPARE(storage.get<QString>(QStringLiteral("token")), std::optional<QString>(QStringLiteral("123")));
        // The text "123" is decoded as JSON when a number is wanted, so one stored value answers
        // both requests.
        QCOMPARE(storage.get<qint64>(QStringLiteral("token")), std::optional<qint64>(123));
        // Another native kind than asked: nothing, silently.
        LogCapture log;
        // A kind that does not fit and a key that does not exist both give an empty optional.
        // Neither counts as an error, unlike the undecodable texts in jsonValues().
        QVERIFY(!storage.get<QString>(QStringLiteral("n")));
        QVERIFY(!storage.get<bool>(QStringLiteral("missing")));
        QVERIFY(log.lines().isEmpty());
    }

    void jsonValues()
    {
        StorageService &storage = restart();
        OrderedJson user;
        user.add(u"phone", "13800138000").add(u"token", "t-1").add(u"codeCount", 3);
        QCoro::waitFor(storage.set(QStringLiteral("user_info"), user));
        QCoro::waitFor(storage.set(QStringLiteral("alerts"), QVariantList{QVariantMap{{QStringLiteral("id"), 1}}}));
        QCoro::waitFor(storage.set(QStringLiteral("empty"), QString()));
        QCoro::waitFor(storage.set(QStringLiteral("broken"), QStringLiteral("{\"a\":")));

        // Created after the writes, so the counts below belong to the reads alone.
        LogCapture log;
        // The record keeps its key order as written.
        QCOMPARE(*storage.get<QString>(QStringLiteral("user_info")), user.toJsonText());
        QCOMPARE(storage.getJson(QStringLiteral("user_info"))->value(QStringLiteral("codeCount")).toInt(), 3);
        QCOMPARE(storage.get<QVariantList>(QStringLiteral("alerts"))->first().toMap().value(QStringLiteral("id")).toInt(), 1);
        // Empty text is treated like a missing key: no value and no log line, although it is not
        // valid JSON.
        QVERIFY(!storage.getJson(QStringLiteral("empty")));
        QVERIFY(!storage.getJson(QStringLiteral("missing")));
        QVERIFY(log.lines().isEmpty());

        // This text is valid JSON but holds an array, and getJson() accepts only an object, so it
        // logs an error and returns nothing.
        QVERIFY(!storage.getJson(QStringLiteral("alerts")));
        QCOMPARE(log.count(QStringLiteral("StorageService.getJson error: ")), 1);
        // Two ways to fail under get(): "broken" cannot be parsed, while "alerts" parses to an
        // array instead of an object. With the getJson() error above that makes three lines in
        // all.
        QVERIFY(!storage.get<QJsonObject>(QStringLiteral("broken")));
        QVERIFY(!storage.get<QJsonObject>(QStringLiteral("alerts")));
        QCOMPARE(log.count(QStringLiteral("StorageService.get error: ")), 2);
        QCOMPARE(log.lines().size(), 3);
        // Unreadable data stays for its owner to remove.
        QCOMPARE(*storage.get<QString>(QStringLiteral("broken")), QStringLiteral("{\"a\":"));
    }

    void removeSurvivesRestart()
    {
        // One key for each home: "last_phone" lives in the file and "token" in the secret store,
        // so both removal paths are covered.
        StorageService &storage = restart();
        QCoro::waitFor(storage.set(QStringLiteral("last_phone"), QStringLiteral("13800138000")));
        QCoro::waitFor(storage.set(QStringLiteral("token"), QStringLiteral("t-1")));
        QCoro::waitFor(storage.remove(QStringLiteral("last_phone")));
        QCoro::waitFor(storage.remove(QStringLiteral("token")));
        QVERIFY(!storage.get<QString>(QStringLiteral("last_phone")));

        StorageService &after = restart();
        QVERIFY(!after.get<QString>(QStringLiteral("last_phone")));
        QVERIFY(!after.get<QString>(QStringLiteral("token")));
        // Looks into the store itself, since an empty get() alone would not show that the secret
        // is gone from there.
        QVERIFY(!m_secrets->contains(QStringLiteral("rudazar_token")));
    }

    void beforeInit_data()
    {
        // The row's name selects the call to make, and the column holds the start of the log line
        // expected from it.
        QTest::addColumn<QString>("operation");
        QTest::newRow("get") << QStringLiteral("StorageService.get error: ");
        QTest::newRow("getJson") << QStringLiteral("StorageService.getJson error: ");
        QTest::newRow("set") << QStringLiteral("StorageService.set error: ");
        QTest::newRow("remove") << QStringLiteral("StorageService.remove error: ");
    }
    void beforeInit()
    {
        QFETCH(QString, operation);
        registerPlugin(m_secrets);
        // init() is left out on purpose: the channel is ready, but the service has not loaded
        // anything yet.
        StorageService &storage = freshService();
        LogCapture log;
        // A name that matches none of the three comparisons below ends in the remove() branch, so
        // a new row needs a branch of its own.
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        if (tag == QLatin1String("get"))
            QVERIFY(!storage.get<QString>(QStringLiteral("token")));
        else if (tag == QLatin1String("getJson"))
            QVERIFY(!storage.getJson(QStringLiteral("user_info")));
        else if (tag == QLatin1String("set"))
            QCoro::waitFor(storage.set(QStringLiteral("token"), QStringLiteral("t")));
        else
            QCoro::waitFor(storage.remove(QStringLiteral("token")));
        // Comparing the whole list also proves that nothing else was logged. The two checks after
        // it show that the refused call neither triggered a load nor created the file.
        QCOMPARE(log.lines(), QStringList{operation + notInitialised});
        QCOMPARE(m_loads, 0);
        QVERIFY(!QFile::exists(filePath()));
    }

    void initOnlyOnce()
    {
        registerPlugin(m_secrets);
        StorageService &storage = freshService();
        // Two callers while the store is loading share the one load.
        QCoro::Task<> first = storage.init();
        // A QCoro task starts running when it is created, so the first init() is already under way
        // here without having been awaited.
        QCoro::Task<> second = storage.init();
        QCoro::waitFor(std::move(first));
        QCoro::waitFor(std::move(second));
        QVERIFY(storage.isInitialised());
        // Has to happen while the channel is still registered, because a write goes through it.
        QCoro::waitFor(storage.set(QStringLiteral("n"), 1));

        // Done: a later init asks the plug-in nothing and keeps the same copy.
        PlatformChannels::instance().unregisterChannel(channels::preferences);
        QCoro::Task<> again = storage.init();
        // With the channel gone, a new load could not be answered. Being ready at once shows that
        // init() returned without waiting for anything.
        QVERIFY(again.isReady());
        QCoro::waitFor(std::move(again));
        // One load for three init() calls: the two that overlapped and the late one.
        QCOMPARE(m_loads, 1);
        QCOMPARE(storage.get<qint64>(QStringLiteral("n")), std::optional<qint64>(1));
    }

    void unreadableFileMovedAside()
    {
        // JSON cut off in the middle of an entry, as a partly written file would look.
        const QByteArray garbage("{\"rudazar_token\": {\"type\":");
        {
            QFile f(filePath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(garbage);
        }
        // Must exist before restart(), since the message is logged while the file is being loaded.
        LogCapture log;
        StorageService &storage = restart();
        QVERIFY(!storage.get<QString>(QStringLiteral("token")));
        // The single line is the plug-in's. The get() above adds none, because the token is simply
        // missing.
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().first().startsWith(QStringLiteral("[preferences] cannot read ")));
        QVERIFY(log.contains(QStringLiteral(".corrupt")));
        QFile aside(filePath() + QStringLiteral(".corrupt"));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        // The damaged file is kept byte for byte under the new name, so its contents can still be
        // examined.
        QCOMPARE(aside.readAll(), garbage);

        // Moving the file aside leaves the store usable: a new value can be written, and the next
        // start reads it.
        QCoro::waitFor(storage.set(QStringLiteral("last_phone"), QStringLiteral("1")));
        QCOMPARE(*restart().get<QString>(QStringLiteral("last_phone")), QStringLiteral("1"));
    }

    void sessionKeysGoToSecretStore()
    {
        StorageService &storage = restart();
        QCoro::waitFor(storage.set(QStringLiteral("token"), QStringLiteral("secret-token-1")));
        QCoro::waitFor(storage.set(QStringLiteral("user_info"), QStringLiteral("{\"token\":\"secret-token-2\"}")));
        QCoro::waitFor(storage.set(QStringLiteral("admin_info"), QStringLiteral("{\"token\":\"secret-token-3\"}")));
        QCoro::waitFor(storage.set(QStringLiteral("last_phone"), QStringLiteral("13800138000")));

        // This check gives the next one its meaning, since it proves the file exists and was read.
        QVERIFY(fileBytes().contains("13800138000"));
        // The three secrets share the beginning "secret-token", so one search covers them all.
        QVERIFY(!fileBytes().contains("secret-token"));
        // Takes the keys from the plug-in's own list, so a key added there fails here until this
        // test stores a value for it as well.
        for (const QString &key : PreferencesPlugin::secretKeys())
            QVERIFY2(m_secrets->contains(key), qPrintable(key));

        StorageService &after = restart();
        // The caller uses the same get() wherever the value is kept, and both homes are merged
        // again on loading.
        QCOMPARE(*after.get<QString>(QStringLiteral("token")), QStringLiteral("secret-token-1"));
        QCOMPARE(after.getJson(QStringLiteral("admin_info"))->value(QStringLiteral("token")).toString(), QStringLiteral("secret-token-3"));
    }

    // A token the server sent with an unpaired surrogate (as a JSON escape)
    // reads back after a restart as it came, alone and inside the user record,
    // from the secret store and from the file.
    void textsReadBackAsTheyCame_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("secretStore");
        // Half of a surrogate pair has no valid UTF-8 form. An ordinary conversion to UTF-8 puts a
        // replacement in its place, and the token would come back changed.
        const QString loneHigh = QStringLiteral("tok-") + QChar(0xd800) + QStringLiteral("-1");
        const QString loneLow = QString(QChar(0xdfff)) + QStringLiteral("tok");
        // Both halves are present but the low one comes first, so they do not form a pair either.
        const QString reversed = QStringLiteral("tok") + QChar(0xdc00) + QChar(0xd800);
        QTest::newRow("lone high, secret store") << loneHigh << true;
        QTest::newRow("lone low, secret store") << loneLow << true;
        QTest::newRow("reversed pair, secret store") << reversed << true;
        QTest::newRow("lone high, file") << loneHigh << false;
        QTest::newRow("reversed pair, file") << reversed << false;
    }
    void textsReadBackAsTheyCame()
    {
        QFETCH(QString, text);
        QFETCH(bool, secretStore);
        // restart() hands m_secrets to the plug-in, so clearing it here sends the session keys to
        // the file for both the write and the later read.
        if (!secretStore)
            m_secrets.reset();
        StorageService &storage = restart();
        QCoro::waitFor(storage.set(QStringLiteral("token"), text));
        QCoro::waitFor(storage.set(QStringLiteral("user_info"), OrderedJson().add(u"phone", "13800138000").add(u"token", text)));
        // "codes" is not a session key, so the list goes through the file in either mode.
        QCoro::waitFor(storage.set(QStringLiteral("codes"), QStringList{text}));

        StorageService &after = restart();
        // value_or() turns a missing value into empty text, so the comparison fails with a
        // readable difference instead of reading an empty optional.
        QCOMPARE(after.get<QString>(QStringLiteral("token")).value_or(QString()), text);
        QCOMPARE(after.getJson(QStringLiteral("user_info")).value_or(QJsonObject()).value(QLatin1String("token")).toString(), text);
        QCOMPARE(after.get<QStringList>(QStringLiteral("codes")).value_or(QStringList()), QStringList{text});
    }

    void withoutSecretStoreTheFileKeepsThem()
    {
        // Registers by hand because restart() would pass the store that init() created.
        registerPlugin(nullptr);
        StorageService &storage = freshService();
        QCoro::waitFor(storage.init());
        QCoro::waitFor(storage.set(QStringLiteral("token"), QStringLiteral("secret-token-1")));
        QVERIFY(fileBytes().contains("secret-token-1"));
    }

    void fileIsOwnerOnly()
    {
        StorageService &storage = restart();
        QCoro::waitFor(storage.set(QStringLiteral("last_phone"), QStringLiteral("1")));
        // The second write meets an existing file, so the check below also covers the permissions
        // after a rewrite.
        QCoro::waitFor(storage.set(QStringLiteral("last_phone"), QStringLiteral("2")));
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(filePath()).constData(), &info), 0);
        // The mask drops the file type bits. 0600 leaves reading and writing to the owner and
        // nothing to group or others.
        QCOMPARE(int(info.st_mode & 0777), 0600);
    }

    void failedWriteKeepsMemoryCopy()
    {
        // The service has to load successfully first. Only then is the plug-in beneath it
        // exchanged for one that cannot write.
        StorageService &storage = restart();
        // The file's folder cannot be created: a plain file is in the way.
        QFile blocker(m_dir.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        PlatformChannels::instance().registerChannel(
            channels::preferences,
            PreferencesPlugin::handler(std::make_shared<PreferencesPlugin>(blocker.fileName() + QStringLiteral("/p.json"), m_secrets)));
        LogCapture log;
        QCoro::waitFor(storage.set(QStringLiteral("last_phone"), QStringLiteral("1")));
        QCOMPARE(log.count(QStringLiteral("StorageService.set error: ")), 1);
        // The failure is logged and not rolled back: the new value stays readable for this session
        // though it never reached the disk.
        QCOMPARE(*storage.get<QString>(QStringLiteral("last_phone")), QStringLiteral("1"));
    }
};

QTEST_GUILESS_MAIN(TestStorageService)
#include "test_storage_service.moc"
