/*
 * Checks the back office's free functions against tables of literal inputs and results. Qt Test
 * runs a slot whose name ends in _data first, then calls its namesake once per row, which fetches
 * the columns by name and compares the outcome of one call. Expected texts are written out in
 * full, so a change of wording, key order or rounding in a helper fails a row here. The tests
 * share no state and need no window.
 */
#include "admin/broadcasts/BroadcastRequests.h"
#include "admin/common/AdminListReply.h"
#include "admin/common/LooseInt.h"
#include "admin/managers/ManagerPermissions.h"
#include "admin/online/OnlineFormats.h"
#include "core/base/AppError.h"
#include "core/base/OrderedJson.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

// The back office's pure helpers: list replies, loose numbers, the manager
// permissions, the online list's formats and the like answers.
class TestAdminHelpers : public QObject {
    Q_OBJECT

    static NetSocketMessage reply(std::optional<bool> success, std::optional<QJsonValue> body)
    {
        // Empty optionals are passed on as they are, so a row can present a reply without a
        // success flag or without a body.
        NetSocketMessage m;
        m.DoAction = QStringLiteral("AdminManagerList");
        m.Success = success;
        m.Body = std::move(body);
        return m;
    }

private slots:
    void parseAdminListReply_data()
    {
        QTest::addColumn<std::optional<bool>>("success");
        QTest::addColumn<QJsonValue>("body");
        QTest::addColumn<int>("entries");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("error"); // empty: no failure
        // Gives the body as a string holding JSON, not as a parsed value. The row "body as an
        // object" passes the object itself, and both forms must be read alike.
        const auto text = [](const char *json) { return QJsonValue(QString::fromUtf8(json)); };
        QTest::newRow("refused with a text") << std::optional<bool>(false) << text("没有该模块的权限") << 0 << qint64(0)
                                             << "没有该模块的权限";
        // Undefined is this table's mark for no body at all. With no text to show, the refusal
        // falls back to a general message, and the next row asks the same of an empty text.
        QTest::newRow("refused without a text") << std::optional<bool>(false) << QJsonValue(QJsonValue::Undefined) << 0 << qint64(0) << "请求失败";
        QTest::newRow("refused with an empty text") << std::optional<bool>(false) << text("") << 0 << qint64(0) << "请求失败";
        // A body that is a JSON array, or no JSON at all, gives an empty page and no error as long
        // as the reply was not refused.
        QTest::newRow("body a list") << std::optional<bool>(true) << text("[1,2]") << 0 << qint64(0) << "";
        QTest::newRow("body plain text") << std::optional<bool>(true) << text("ok") << 0 << qint64(0) << "";
        // A missing success flag does not count as a refusal; the rows that are refused carry an
        // explicit false.
        QTest::newRow("no body") << std::optional<bool>() << QJsonValue(QJsonValue::Undefined) << 0 << qint64(0) << "";
        QTest::newRow("list and count") << std::optional<bool>(true) << text(R"({"list":[{"aid":1},{"aid":2}],"totalCount":150})")
                                        << 2 << qint64(150) << "";
        QTest::newRow("body as an object") << std::optional<bool>(true)
                                           << QJsonValue(QJsonObject{{"list", QJsonArray{1}}, {"totalCount", 3}}) << 1
                                           << qint64(3) << "";
        QTest::newRow("both absent") << std::optional<bool>(true) << text("{}") << 0 << qint64(0) << "";
        QTest::newRow("both null") << std::optional<bool>(true) << text(R"({"list":null,"totalCount":null})") << 0 << qint64(0)
                                   << "";
        // A key that is absent or null falls back to its default, but one of the wrong type throws
        // and names the key. The zeros in such rows are never compared, because the call does not
        // return.
        QTest::newRow("list of another type") << std::optional<bool>(true) << text(R"({"list":"x","totalCount":1})") << 0
                                              << qint64(0) << "list: expected list";
        QTest::newRow("count of another type") << std::optional<bool>(true) << text(R"({"list":[],"totalCount":"5"})") << 0
                                               << qint64(0) << "totalCount: expected number";
        // The fraction is cut off, not rounded: 7.9 gives 7. The like count further down rounds
        // instead.
        QTest::newRow("count with a fraction") << std::optional<bool>(true) << text(R"({"totalCount":7.9})") << 0 << qint64(7)
                                               << "";
    }
    void parseAdminListReply()
    {
        QFETCH(std::optional<bool>, success);
        QFETCH(QJsonValue, body);
        QFETCH(int, entries);
        QFETCH(qint64, total);
        QFETCH(QString, error);
        // A QJsonValue column cannot be empty by itself, so undefined is turned into an empty
        // optional here.
        const NetSocketMessage m = reply(success, body.isUndefined() ? std::nullopt : std::optional<QJsonValue>(body));
        try {
            // The leading :: is needed because this slot has the same name as the function and
            // would hide it. The other slots named after their function do the same.
            const AdminListPage page = ::parseAdminListReply(m);
            // Reached only when nothing was thrown, so a row that expects an error fails here. An
            // unexpected AppError fails in the catch block instead, where its text is compared
            // with the empty string.
            QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("no failure, expected ") + error));
            QCOMPARE(page.list.size(), entries);
            QCOMPARE(page.totalCount, total);
        } catch (const AppError &e) {
            QCOMPARE(e.text(), error);
        }
    }

    void toIntLoose_data()
    {
        // Whole numbers and whole decimal text, with blanks around it allowed, give their value;
        // the other inputs give 0 and no error. A caller therefore can't tell a real 0 from an
        // unreadable value.
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("integer") << QJsonValue(12) << qint64(12);
        QTest::newRow("negative") << QJsonValue(-3) << qint64(-3);
        QTest::newRow("decimal text") << QJsonValue("1") << qint64(1);
        QTest::newRow("text with blanks") << QJsonValue(" 42 ") << qint64(42);
        QTest::newRow("text with a fraction") << QJsonValue("1.5") << qint64(0);
        // A fraction is not cut down to 2; the whole value counts as unreadable, just as the text
        // "1.5" does.
        QTest::newRow("number with a fraction") << QJsonValue(2.5) << qint64(0);
        QTest::newRow("words") << QJsonValue("很多") << qint64(0);
        QTest::newRow("empty text") << QJsonValue("") << qint64(0);
        // Twenty digits exceed the largest qint64, 9223372036854775807. The result is 0, neither a
        // clamped nor a wrapped number.
        QTest::newRow("too long to parse") << QJsonValue("99999999999999999999") << qint64(0);
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << qint64(0);
        QTest::newRow("null") << QJsonValue() << qint64(0);
        QTest::newRow("truth value") << QJsonValue(true) << qint64(0);
        QTest::newRow("object") << QJsonValue(QJsonObject{{"a", 1}}) << qint64(0);
    }
    void toIntLoose()
    {
        QFETCH(QJsonValue, value);
        QFETCH(qint64, expected);
        QCOMPARE(::toIntLoose(value), expected);
    }

    void permissionSummary_data()
    {
        QTest::addColumn<QString>("qx");
        QTest::addColumn<QString>("expected");
        QTest::newRow("six ids") << "1,2,3,4,5,6" << "全部权限";
        QTest::newRow("six ids in another order") << "6,5,4,3,2,1" << "全部权限";
        // Pieces are trimmed and empty ones dropped, which leaves 3, 1, 2, 4, 5, 6, 9, 3. The ids
        // 1 to 6 are all among them, so the extra 9 and the second 3 don't matter.
        QTest::newRow("all with blanks, repeats and extras") << " 3,1 ,2,,4,5,6,9,3" << "全部权限";
        QTest::newRow("five ids") << "1,2,3,4,5" << "大盘播报, 视频管理, 留言管理, 在线列表, 用户管理";
        QTest::newRow("blanks around two ids") << " 2 , 5 " << "视频管理, 用户管理";
        // Six pieces but only five different ids: 6 is missing, so the names are listed, and the
        // repeated 1 is listed twice. Counting pieces would wrongly report all permissions.
        QTest::newRow("six pieces with a repeat") << "1,1,2,3,4,5" << "大盘播报, 大盘播报, 视频管理, 留言管理, 在线列表, 用户管理";
        // Six different ids are not enough either; they must be the known ones. An unknown id is
        // shown as it was written.
        QTest::newRow("six unknown ids") << "7,8,9,10,11,12" << "7, 8, 9, 10, 11, 12";
        QTest::newRow("unknown among known") << "6,x" << "管理员管理, x";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("only commas and blanks") << " , ," << "";
    }
    void permissionSummary()
    {
        QFETCH(QString, qx);
        QFETCH(QString, expected);
        QCOMPARE(::permissionSummary(qx), expected);
    }

    void saveMapQx_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("qx");
        QTest::newRow("chosen 6, 1, 3") << QStringList{"6", "1", "3"} << "1,3,6";
        // As text "10" would sort before "9"; the ids are ordered by their numeric value.
        QTest::newRow("10 and 9 by value") << QStringList{"10", "9"} << "9,10";
        // Sorted as the number 10 but written back with its zero, so ordering never rewrites an
        // id.
        QTest::newRow("leading zero") << QStringList{"010", "9"} << "9,010";
        QTest::newRow("unknown decimal ids kept") << QStringList{"42", "2", "7"} << "2,7,42";
        QTest::newRow("non-decimal after, in text order") << QStringList{"b", "3", "a", "1"} << "1,3,a,b";
        // Only digits make an id decimal, so "-1" joins the text ids after the numbers and does
        // not sort before 2 as a value would.
        QTest::newRow("a sign is not decimal") << QStringList{"-1", "2"} << "2,-1";
        QTest::newRow("none") << QStringList{} << "";
    }
    void saveMapQx()
    {
        QFETCH(QStringList, selected);
        QFETCH(QString, qx);
        // The leading true stands for an existing account, where an empty password is left out of
        // the map. The comparison is on JSON text, so the order of the keys is checked too.
        const OrderedJson map = managerSaveMap({true, 7, QStringLiteral("ops"), QString(), selected});
        QCOMPARE(map.toJsonText(), QStringLiteral("{\"aid\":7,\"account\":\"ops\",\"qx\":\"%1\"}").arg(qx));
    }

    void saveMapKeysAndRefusals()
    {
        // For a new account the id is left out. The account loses the blanks around it, while
        // those in the password are kept because they may be part of it.
        QCOMPARE(managerSaveMap({false, 0, QStringLiteral("  new "), QStringLiteral(" pw "), {"2"}}).toJsonText(),
                 QStringLiteral(R"({"account":"new","password":" pw ","qx":"2"})"));
        // With no permission chosen, qx is still sent as an empty string.
        QCOMPARE(managerSaveMap({true, 3, QStringLiteral("ops"), QStringLiteral("x"), {}}).toJsonText(),
                 QStringLiteral(R"({"aid":3,"account":"ops","password":"x","qx":""})"));
        // Returns the text of the AppError thrown for a form, or an empty string when the form is
        // accepted.
        const auto refusal = [](const ManagerForm &form) {
            try {
                managerSaveMap(form);
            } catch (const AppError &e) {
                return e.text();
            }
            return QString();
        };
        QCOMPARE(refusal({false, 0, QStringLiteral("   "), QStringLiteral("pw"), {}}), QStringLiteral("账号不能为空"));
        QCOMPARE(refusal({false, 0, QStringLiteral("new"), QString(), {}}), QStringLiteral("密码不能为空"));
        // The same empty password that stops a new account is accepted for an existing one.
        QCOMPARE(refusal({true, 2, QStringLiteral("ops"), QString(), {}}), QString());
    }

    void formatOnlineDuration_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << qint64(0) << "0秒";
        QTest::newRow("59") << qint64(59) << "59秒";
        QTest::newRow("60") << qint64(60) << "1分钟";
        QTest::newRow("3599") << qint64(3599) << "59分钟";
        // From an hour on the minutes are written even when they are 0.
        QTest::newRow("3600") << qint64(3600) << "1小时0分";
        // 7322 is 2 * 3600 + 2 * 60 + 2; the last 2 seconds are dropped, as 59 seconds are for
        // 3599.
        QTest::newRow("7322") << qint64(7322) << "2小时2分";
    }
    void formatOnlineDuration()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, expected);
        QCOMPARE(::formatOnlineDuration(seconds), expected);
    }

    void onlineMaskPhone_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("expected");
        QTest::newRow("6 characters") << "138001" << "138001";
        // Seven is the shortest length that is masked: the first three and the last four
        // characters then meet without overlapping. Shorter text is returned unchanged.
        QTest::newRow("7 characters") << "1380012" << "138****0012";
        QTest::newRow("11 characters") << "13812345678" << "138****5678";
        QTest::newRow("empty") << "" << "";
    }
    void onlineMaskPhone()
    {
        QFETCH(QString, phone);
        QFETCH(QString, expected);
        QCOMPARE(onlineList::maskPhone(phone), expected);
    }

    // Only a number counts; anything else keeps the count shown.
    void answeredLikeCount_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<std::optional<qint64>>("count");
        QTest::newRow("number") << R"({"good":7})" << std::optional<qint64>(7);
        QTest::newRow("zero") << R"({"good":0})" << std::optional<qint64>(0);
        // Rounded to the nearest whole number, so 6.6 gives 7.
        QTest::newRow("fraction") << R"({"good":6.6})" << std::optional<qint64>(7);
        // Stricter than toIntLoose, which would read this text as 5.
        QTest::newRow("text of digits") << R"({"good":"5"})" << std::optional<qint64>();
        QTest::newRow("absent") << R"({"quotesId":3})" << std::optional<qint64>();
        QTest::newRow("null") << R"({"good":null})" << std::optional<qint64>();
        // A finite double, but far outside qint64, so there is no count to give.
        QTest::newRow("too large") << R"({"good":1e300})" << std::optional<qint64>();
        // The quotes belong to the body: it is valid JSON, but a string and not an object, so it
        // has no "good" to read.
        QTest::newRow("a plain text body") << R"("点赞成功")" << std::optional<qint64>();
    }
    void answeredLikeCount()
    {
        QFETCH(QString, body);
        QFETCH(std::optional<qint64>, count);
        QCOMPARE(::answeredLikeCount(decodeBody(QJsonValue(body))), count);
    }
};

QTEST_GUILESS_MAIN(TestAdminHelpers)
#include "test_admin_helpers.moc"
