/*
 * Checks how an operator's comma-separated qx string becomes a list of ids, and how those ids
 * select the visible modules. Each data function fills a table of cases, and the test of the same
 * name fetches them one row at a time. Modules are compared by title and in order.
 */
#include "admin/shell/AdminPermissions.h"

#include <QTest>

// QTest keeps column values by metatype, so this lets the optional serve as a data column.
Q_DECLARE_METATYPE(std::optional<OperatorInfo>)

namespace {
std::optional<OperatorInfo> withQx(const QString &qx) { return OperatorInfo{"ops", qx, 1, "adm-1"}; }

QStringList titles(const QList<AdminModule> &modules)
{
    QStringList out;
    for (const AdminModule &m : modules)
        out.append(m.title);
    return out;
}
} // namespace

class TestAdminPermissions : public QObject {
    Q_OBJECT
private slots:
    void permissionIds_data()
    {
        QTest::addColumn<QString>("qx");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("all") << "1,2,3,4,5,6" << QStringList{"1", "2", "3", "4", "5", "6"};
        QTest::newRow("blanks and an empty piece") << " 1, 3,,6" << QStringList{"1", "3", "6"};
        QTest::newRow("order and repeats kept") << "6,1,6" << QStringList{"6", "1", "6"};
        QTest::newRow("tabs and trailing comma") << "\t2 ,\n4," << QStringList{"2", "4"};
        QTest::newRow("unknown ids kept") << "7,abc" << QStringList{"7", "abc"};
        QTest::newRow("only separators") << " , ," << QStringList{};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void permissionIds()
    {
        QFETCH(QString, qx);
        QFETCH(QStringList, ids);
        // The leading :: picks the free function; the bare name would find this slot, which takes
        // no argument.
        QCOMPARE(::permissionIds(qx), ids);
    }

    void visibleModules_data()
    {
        QTest::addColumn<std::optional<OperatorInfo>>("op");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("blanks and an empty piece")
            << withQx(" 1, 3,,6") << QStringList{"大盘播报", "留言管理", "管理员管理"};
        // Ids 6 and 1 give module 1 first, because the result follows the module table.
        QTest::newRow("table order, not qx order") << withQx("6,1") << QStringList{"大盘播报", "管理员管理"};
        QTest::newRow("all") << withQx("1,2,3,4,5,6")
                             << QStringList{"大盘播报", "视频管理", "留言管理", "在线列表", "用户管理", "管理员管理"};
        QTest::newRow("repeats once") << withQx("5,5") << QStringList{"用户管理"};
        QTest::newRow("only unknown ids") << withQx("0,7,12") << QStringList{};
        // Ids match as text: "01" and "1.0" equal 1 as numbers but select nothing.
        QTest::newRow("no exact match") << withQx("01,1.0") << QStringList{};
        QTest::newRow("empty qx") << withQx("") << QStringList{};
        QTest::newRow("no operator") << std::optional<OperatorInfo>() << QStringList{};
    }
    void visibleModules()
    {
        QFETCH(std::optional<OperatorInfo>, op);
        QFETCH(QStringList, titles);
        // Plain titles is the fetched list here and ::titles the helper above.
        QCOMPARE(::titles(::visibleModules(op)), titles);
    }
};

QTEST_GUILESS_MAIN(TestAdminPermissions)
#include "test_admin_permissions.moc"
