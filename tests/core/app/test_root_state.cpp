/*
 * Checks the dialogs and snackbars that RootState lays over the root widget: update offers, the
 * kick notice, the protocol mismatch, and the clipboard fallback when the browser can't be opened.
 * The fixture builds a real window through runRootApp and replaces the URL launcher with a handler
 * that records its calls in m_opened and answers as m_reply says. The tests call RootState
 * directly, look for the resulting dialog in the widget tree and press its buttons with simulated
 * mouse clicks.
 */
#include "core/app/AppContext.h"
#include "core/link/ReLoginRecord.h"
#include "core/session/UserSession.h"
#include "core/base/AppError.h"
#include "core/app/AppUpdateInfo.h"
#include "core/base/Log.h"
#include "core/ui/OverlayDialog.h"
#include "core/storage/PlatformChannels.h"
#include "core/app/RootApp.h"
#include "core/app/RootState.h"
#include "core/base/Timings.h"
#include "core/ui/ToastOverlay.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QStackedWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

using namespace std::chrono_literals;

namespace {
enum class LauncherReply { opened, declined, fails };

// Being a coroutine, it keeps the exception in the task, so the failure appears where the reply is
// awaited. A declined launch is no exception but a reply of false.
QCoro::Task<QVariant> launcherReply(LauncherReply reply)
{
    if (reply == LauncherReply::fails)
        throw AppError(QStringLiteral("no browser"));
    co_return QVariant(reply == LauncherReply::opened);
}

// Tells null from empty: a null string becomes an absent field, while "" stays a field that is
// present but empty. The data rows use both, since the two are separate cases for the links.
std::optional<QString> optionalText(const QString &text)
{
    return text.isNull() ? std::nullopt : std::optional<QString>(text);
}

// Keeps the order of the buttons, so comparing the list checks their order as well as their texts.
QStringList labels(const OverlayDialog *dialog)
{
    QStringList out;
    for (const QPushButton *button : dialog->buttons())
        out.append(button->text());
    return out;
}
} // namespace

// Lets the enum be used as a test data column and fetched with QFETCH.
Q_DECLARE_METATYPE(LauncherReply)

class TestRootState : public QObject {
    Q_OBJECT

    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QMainWindow> m_window;
    // Not owned here: the root belongs to m_window and is gone after m_window.reset().
    RootApp *m_root = nullptr;
    QStringList m_opened;
    LauncherReply m_reply = LauncherReply::opened;
    // Timings are shared by the whole process, so init() keeps a copy here and cleanup() puts it
    // back, whatever a test has changed.
    Timings m_saved;

    RootState *state() const { return m_root->state(); }

    // Searches below every top-level widget, not just m_window, so a dialog opened elsewhere would
    // be found too. Hidden ones are skipped because a dismissed dialog can stay in the tree for a
    // while before it is deleted.
    QList<OverlayDialog *> openDialogs() const
    {
        QList<OverlayDialog *> out;
        for (QWidget *top : QApplication::topLevelWidgets())
            for (OverlayDialog *d : top->findChildren<OverlayDialog *>())
                if (d->isVisible())
                    out.append(d);
        return out;
    }
    // Gives null both for no dialog and for more than one, so checking the result also proves that
    // nothing is stacked.
    OverlayDialog *onlyDialog() const
    {
        const auto dialogs = openDialogs();
        return dialogs.size() == 1 ? dialogs.first() : nullptr;
    }
    // Gives null when no button has exactly this text.
    QPushButton *button(OverlayDialog *dialog, const QString &label) const
    {
        for (QPushButton *b : dialog->buttons())
            if (b->text() == label)
                return b;
        return nullptr;
    }
    QString snackbar() const { return ToastOverlay::of(m_root)->currentText(); }

    // A press on the dimmed barrier beside the card.
    void pressOutside(OverlayDialog *dialog)
    {
        // The dialog widget includes the barrier around the card, so a point near its corner
        // misses the card.
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3));
    }

private slots:
    void init()
    {
        m_saved = Timings::current();
        // Long enough for a test to read a snackbar before it disappears.
        Timings::current().toastMedium = 2000ms;
        m_context = std::make_unique<AppContext>();
        AppContext::setInstance(m_context.get());
        m_opened.clear();
        m_reply = LauncherReply::opened;
        PlatformChannels::instance().registerChannel(channels::urlLauncher, [this](QString method, QVariantMap args) {
            m_opened.append(method + QLatin1Char(' ') + args.value(QStringLiteral("url")).toString());
            return launcherReply(m_reply);
        });
        QGuiApplication::clipboard()->clear();
        m_window = std::make_unique<QMainWindow>();
        m_window->resize(800, 600);
        m_root = runRootApp(m_window.get());
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup()
    {
        // The window goes first, so the root and its dialogs are destroyed while the context still
        // exists.
        m_window.reset();
        PlatformChannels::instance().unregisterChannel(channels::urlLauncher);
        m_context.reset();
        Timings::current() = m_saved;
    }

    void updateDialog_data()
    {
        QTest::addColumn<bool>("force");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("plainLink");
        QTest::addColumn<QString>("windowsLink");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("snack");

        const QStringList both{QStringLiteral("下次再说"), QStringLiteral("立即更新")};
        const QStringList forcedOnly{QStringLiteral("立即更新")};
        const QString none;
        // With both links given, the Windows one wins: app.exe is launched and app.dmg is not.
        QTest::newRow("forced, message, both links: Windows link")
            << true << "请更新" << "https://x.cn/app.dmg" << "https://x.cn/app.exe" << "版本过低，需要更新" << "请更新"
            << forcedOnly << "launch https://x.cn/app.exe" << none;
        QTest::newRow("optional, no message, plain link only")
            << false << none << "https://x.cn/app.dmg" << none << "发现新版本" << "最新版本: 2.6.0" << both
            << "launch https://x.cn/app.dmg" << none;
        QTest::newRow("empty Windows link falls back to the plain one")
            << false << none << "http://x.cn/app.dmg" << "" << "发现新版本" << "最新版本: 2.6.0" << both
            << "launch http://x.cn/app.dmg" << none;
        // The markup must come out letter for letter, which together with the text format check
        // shows that a message from outside is not rendered as rich text.
        QTest::newRow("no links") << true << "<b>msg</b>" << none << none << "版本过低，需要更新" << "<b>msg</b>"
                                  << forcedOnly << none << "下载链接不可用，请联系客服";
        QTest::newRow("empty plain link") << false << none << "" << "" << "发现新版本" << "最新版本: 2.6.0" << both << none
                                          << "下载链接不可用，请联系客服";
        // A file address is treated like a missing link and gets the same snackbar. The rows that
        // do launch something use http or https.
        QTest::newRow("no web address is not opened")
            << false << none << none << "file:///etc/passwd" << "发现新版本" << "最新版本: 2.6.0" << both << none
            << "下载链接不可用，请联系客服";
    }
    void updateDialog()
    {
        QFETCH(bool, force);
        QFETCH(QString, message);
        QFETCH(QString, plainLink);
        QFETCH(QString, windowsLink);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QStringList, buttons);
        QFETCH(QString, opened);
        QFETCH(QString, snack);

        AppUpdateInfo info;
        info.appVersion = QStringLiteral("2.6.0");
        // Without a message the dialog builds its text from appVersion, here "最新版本: 2.6.0".
        info.updateMessage = optionalText(message);
        info.downloadUrl = optionalText(plainLink);
        info.downloadUrlWindows = optionalText(windowsLink);
        info.force = force;
        state()->onUpdateAvailable(info);

        OverlayDialog *dialog = onlyDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->title(), title);
        QCOMPARE(dialog->text(), text);
        // Title and text are the two labels, so the loop below covers both, and a further label
        // would fail here.
        QCOMPARE(dialog->findChildren<QLabel *>().size(), 2);
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(labels(dialog), buttons);

        QTest::mouseClick(button(dialog, QStringLiteral("立即更新")), Qt::LeftButton);
        // The dialog closes with the press itself, without waiting for the launcher to answer.
        QVERIFY(openDialogs().isEmpty());
        if (opened.isEmpty()) {
            // With no usable link nothing asynchronous is involved, so the snackbar can be read at
            // once.
            QCOMPARE(snackbar(), snack);
            QVERIFY(m_opened.isEmpty());
        } else {
            QVERIFY(waitUntil([&] { return !m_opened.isEmpty(); }));
            QCOMPARE(m_opened, QStringList{opened});
            // Gives a wrongly shown snackbar time to appear after the launcher has answered; a
            // successful launch shows none.
            QTest::qWait(20);
            QCOMPARE(snackbar(), QString());
        }
    }

    // Each GetVersion push announces the update again: the dialog shown takes
    // the newer record instead of a second one stacking over it.
    void newerPushReplacesTheShownUpdate_data()
    {
        QTest::addColumn<bool>("secondForced");
        QTest::newRow("same kind") << false;
        QTest::newRow("now forced") << true;
    }
    void newerPushReplacesTheShownUpdate()
    {
        QFETCH(bool, secondForced);
        AppUpdateInfo first;
        first.appVersion = QStringLiteral("2.6.0");
        state()->onUpdateAvailable(first);
        QVERIFY(onlyDialog());
        AppUpdateInfo second;
        second.appVersion = QStringLiteral("2.7.0");
        second.force = secondForced;
        state()->onUpdateAvailable(second);
        // The same record a second time must not add a dialog either. After three announcements
        // onlyDialog() still has to find exactly one.
        state()->onUpdateAvailable(second);
        OverlayDialog *dialog = onlyDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->text(), QStringLiteral("最新版本: 2.7.0"));
        // The first update was optional and had two buttons. When the second is forced, one is
        // left, so the buttons must follow the newer record just as the text does.
        QCOMPARE(dialog->buttons().size(), secondForced ? 1 : 2);
    }

    void laterClosesWithoutOpening()
    {
        AppUpdateInfo info;
        info.downloadUrl = QStringLiteral("https://x.cn/app.dmg");
        state()->onUpdateAvailable(info);
        OverlayDialog *dialog = onlyDialog();
        QVERIFY(dialog);
        // No version was set, so the text ends right after its label.
        QCOMPARE(dialog->text(), QStringLiteral("最新版本: "));
        QTest::mouseClick(button(dialog, QStringLiteral("下次再说")), Qt::LeftButton);
        QVERIFY(openDialogs().isEmpty());
        // Launching is asynchronous, so the list is checked after a short wait; an immediate check
        // could pass too early.
        QTest::qWait(20);
        QVERIFY(m_opened.isEmpty());
    }

    void browserFailureCopiesTheLink_data()
    {
        QTest::addColumn<LauncherReply>("reply");
        QTest::newRow("launcher fails") << LauncherReply::fails;
        QTest::newRow("launcher reports not opened") << LauncherReply::declined;
    }
    void browserFailureCopiesTheLink()
    {
        QFETCH(LauncherReply, reply);
        // Set before the press, because the handler reads m_reply at the moment it is called.
        m_reply = reply;
        AppUpdateInfo info;
        info.downloadUrlWindows = QStringLiteral("https://x.cn/app.exe");
        state()->onUpdateAvailable(info);
        QTest::mouseClick(button(onlyDialog(), QStringLiteral("立即更新")), Qt::LeftButton);
        // An exception from the launcher and a plain false must both end in the same snackbar with
        // the link on the clipboard.
        QVERIFY(waitUntil([&] { return !snackbar().isEmpty(); }));
        QCOMPARE(snackbar(), QStringLiteral("无法打开浏览器，下载链接已复制到剪贴板"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://x.cn/app.exe"));
    }

    void snackbarStaysThreeSeconds()
    {
        // The duration has to be taken when the snackbar is shown. It starts with 60 ms and the
        // setting goes back to 2000 ms right after; if the setting were read later, the snackbar
        // would outlast the 1000 ms wait and the test would fail.
        Timings::current().toastMedium = 60ms;
        state()->showSnackbar(QStringLiteral("a"));
        Timings::current().toastMedium = 2000ms;
        QCOMPARE(snackbar(), QStringLiteral("a"));
        QVERIFY(waitUntil([&] { return snackbar().isEmpty(); }, 1000));
    }

    void barrierAndEscape_data()
    {
        // The number picks the call: 0 and 1 are updates that differ in force, 2 is the kick and 3
        // the protocol mismatch.
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("dismissible");
        QTest::newRow("forced update") << 0 << false;
        QTest::newRow("optional update") << 1 << true;
        QTest::newRow("kick") << 2 << false;
        QTest::newRow("protocol mismatch") << 3 << true;
    }
    void barrierAndEscape()
    {
        QFETCH(int, which);
        QFETCH(bool, dismissible);
        // Two rounds, because a dismissible dialog is closed by the first attempt: the press
        // outside gets one dialog and Escape a fresh one.
        for (int attempt = 0; attempt < 2; ++attempt) {
            AppUpdateInfo info;
            info.force = which == 0;
            if (which <= 1)
                state()->onUpdateAvailable(info);
            else if (which == 2)
                state()->onKicked();
            else
                state()->onProtocolMismatch(QStringLiteral("1"), QStringLiteral("2"));
            OverlayDialog *dialog = onlyDialog();
            QVERIFY(dialog);
            QCOMPARE(dialog->barrierDismissible(), dismissible);
            // A press on the card itself never closes it.
            QTest::mouseClick(dialog->card(), Qt::LeftButton, {}, QPoint(5, 5));
            QCOMPARE(openDialogs().size(), 1);
            if (attempt == 0)
                pressOutside(dialog);
            else
                QTest::keyClick(dialog->buttons().first(), Qt::Key_Escape);
            QCOMPARE(openDialogs().isEmpty(), dismissible);
            // A dialog that withstood the attempt is closed by code; otherwise it would still be
            // open when the next round starts.
            if (!dismissible)
                dialog->dismiss();
        }
    }

    void barrierKeepsPressesFromThePage()
    {
        auto *page = new QPushButton(QStringLiteral("behind"));
        // The stacked widget takes ownership of the page, so it needs no delete here.
        m_root->pages()->addWidget(page);
        m_root->pages()->setCurrentWidget(page);
        int pressed = 0;
        connect(page, &QPushButton::clicked, this, [&] { ++pressed; });
        AppUpdateInfo info;
        info.force = true;
        state()->onUpdateAvailable(info);
        OverlayDialog *dialog = onlyDialog();
        // Through the window, so that the press goes to whatever lies on top.
        const QPoint onPage = page->mapTo(m_window.get(), QPoint(4, 4));
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, onPage);
        QCOMPARE(pressed, 0);
        QVERIFY(onlyDialog() == dialog);
        // Without the dialog the same press reaches the page.
        dialog->dismiss();
        // Waits until the dialog has left the widget tree, not merely until it is hidden, before
        // pressing again.
        QTRY_VERIFY(m_window->findChildren<OverlayDialog *>().isEmpty());
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, onPage);
        QCOMPARE(pressed, 1);
    }

    void notices_data()
    {
        QTest::addColumn<bool>("kick");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("button");
        QTest::newRow("kick") << true << "账号提醒" << "您的账户在另一台设备登录，当前已自动退出" << "我知道了";
        QTest::newRow("protocol mismatch") << false << "版本过低"
                                           << "当前协议版本[25.6.23]过低，服务端要求[26.1.1]，请更新到最新版本" << "确定";
    }
    void notices()
    {
        QFETCH(bool, kick);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QString, button);
        UserSession &session = m_context->get<UserSession>();
        // Gives the session a user first. Without it the final check would hold for the kick even
        // if the kick logged nobody out.
        session.onReLoginRecord(ReLoginRecord{});
        if (kick)
            state()->onKicked();
        else
            state()->onProtocolMismatch(QStringLiteral("25.6.23"), QStringLiteral("26.1.1"));
        OverlayDialog *dialog = onlyDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->title(), title);
        QCOMPARE(dialog->text(), text);
        // Inside this test the fetched text hides the button() helper, so the press below goes
        // through buttons() instead.
        QCOMPARE(labels(dialog), QStringList{button});
        QTest::mouseClick(dialog->buttons().first(), Qt::LeftButton);
        QVERIFY(openDialogs().isEmpty());
        QCOMPARE(session.user().has_value(), !kick); // the kick logs the user out
    }

    void withoutContextNothingShows()
    {
        // The function passed in supplies the widget to show things on; here it gives null, as
        // when no root is there.
        RootState detached([] { return static_cast<QWidget *>(nullptr); });
        LogCapture log;
        AppUpdateInfo info;
        info.force = true;
        detached.onUpdateAvailable(info);
        detached.onProtocolMismatch(QStringLiteral("1"), QStringLiteral("2"));
        // Updates and mismatches are dropped silently in this state. The kick below is the one
        // that leaves a log line.
        QVERIFY(log.lines().isEmpty());
        detached.onKicked();
        QCOMPARE(log.lines(), QStringList{QStringLiteral("[app] onTwoLogin: navigatorKey.currentContext is null")});
        detached.showSnackbar(QStringLiteral("x"));
        QVERIFY(openDialogs().isEmpty());
        QVERIFY(!m_window->findChild<ToastOverlay *>());
    }
};

QTEST_MAIN(TestRootState)
#include "test_root_state.moc"
