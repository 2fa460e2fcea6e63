/*
 * Supplies the service agreement and the privacy policy as constant data. Each function builds its
 * text on the first call and hands out a reference to that same object from then on, so a caller
 * can keep the reference while the program runs. Both texts take their date from the one dateLine
 * string, so a change there shows in both.
 */
#include "screens/texts/LegalTexts.h"

namespace {
// Built during static initialization, before main. Calling either function from the initializer of
// a static object in another file could therefore copy this string before it exists.
const QString dateLine = QStringLiteral("更新日期：2026年7月");
} // namespace

const LegalText &serviceAgreement()
{
    // The braces nest as title, date line and chapters, and each chapter is a heading followed by
    // a braced list of paragraphs. Neighbouring literals inside one QStringLiteral join into a
    // single paragraph, as in 1.1; a comma after the closing parenthesis starts the next
    // paragraph. Chapter and clause numbers are plain text that nothing counts, so inserting a
    // clause means renumbering the later ones by hand.
    static const LegalText text{
        QStringLiteral("服务协议"),
        dateLine,
        {
            {QStringLiteral("第一章 总则"),
             {QStringLiteral("1.1 Lumeron 是一款缠论K线图表与技术指标工具，仅提供行情信息展示与数据分析功能，"
                             "不提供任何证券交易、投资建议或资产管理服务。"),
              QStringLiteral("1.2 用户下载、安装、注册或使用 Lumeron 即视为已阅读并同意本协议全部内容，本协议对每一位用户均具有约束力。"),
              QStringLiteral("1.3 我们有权根据需要修订本协议，修订后的协议在应用内公布即生效；用户继续使用即视为接受修订后的协议。")}},
            {QStringLiteral("第二章 账户注册与管理"),
             {QStringLiteral("2.1 用户应为具有完全民事行为能力的自然人；不具备完全民事行为能力的，应在监护人同意和指导下使用。"),
              QStringLiteral("2.2 用户应使用本人真实有效的手机号码注册，并保证所提供的注册资料真实、准确、完整。"),
              QStringLiteral("2.3 用户应妥善保管账户及密码，对账户下的一切行为负责；账户仅限本人使用，不得转让、出借或与他人共享。"),
              QStringLiteral("2.4 用户可在“我的”页面申请注销账户。账户注销后不可恢复，相关数据将被清除。")}},
            {QStringLiteral("第三章 服务内容"),
             {QStringLiteral("3.1 Lumeron 提供多周期K线图表、笔、线段、中枢等缠论指标展示、AI辅助分析结果展示以及自选股订阅等服务。"),
              QStringLiteral("3.2 因系统维护、升级或不可抗力等原因，我们可能暂停部分或全部服务，并将尽可能提前在应用内公告。")}},
            {QStringLiteral("第四章 用户行为规范"),
             {QStringLiteral("4.1 用户在使用服务时应遵守中华人民共和国相关法律法规，不得利用本服务从事任何违法违规活动。"),
              QStringLiteral("4.2 用户不得实施下列行为：恶意高频请求或攻击服务器；滥用或非法调用接口；批量抓取数据；"
                             "对软件进行反向工程、反编译或反汇编；发布虚假宣传信息或诱导他人进行交易。"),
              QStringLiteral("4.3 对违反本协议的用户，我们有权视情节采取警告、限制功能、暂停使用直至永久封禁账户等措施。")}},
            {QStringLiteral("第五章 免责声明"),
             {QStringLiteral("5.1 投资有风险，入市需谨慎。本应用展示的所有信号、指标和分析结果均为算法自动生成，仅供学习与研究参考，"
                             "不构成任何投资建议，用户据此操作的风险自行承担。"),
              QStringLiteral("5.2 因网络故障、系统故障、通信线路中断或其他不可抗力导致的服务中断或数据延迟，我们不承担责任。"),
              QStringLiteral("5.3 本应用中的行情数据来自第三方数据提供商，我们不对其准确性、完整性和及时性承担责任。")}},
            {QStringLiteral("第六章 知识产权与争议解决"),
             {QStringLiteral("6.1 Lumeron 的软件、界面设计、图表算法、文字及图形等一切内容的知识产权均归 Lumeron 所有，未经许可不得使用。"),
              QStringLiteral("6.2 本协议适用中华人民共和国法律。因本协议产生的争议，双方应首先友好协商解决；"
                             "协商不成的，任何一方均可向平台所在地有管辖权的人民法院提起诉讼。"),
              QStringLiteral("6.3 本协议自用户完成注册或首次使用本应用之日起生效。")}},
        }};
    return text;
}

const LegalText &privacyPolicy()
{
    // Lead-in sentences, such as the first line of chapters one and two, and the dotted entries
    // under 3.2 are paragraphs of their own. LegalTextPage thus gives each its own label and the
    // gap below it; they are not nested under the clause they belong to. The C++ rules for local
    // statics make the first call build the object exactly once, even if two threads arrive
    // together.
    static const LegalText text{
        QStringLiteral("隐私政策"),
        dateLine,
        {
            {QStringLiteral("第一章 信息收集"),
             {QStringLiteral("为向您提供服务，我们会在您使用过程中收集以下信息："),
              QStringLiteral("1.1 手机号码：用于注册、登录和找回密码。"),
              QStringLiteral("1.2 设备信息：包括设备型号、操作系统版本等，用于适配和保障服务稳定运行。"),
              QStringLiteral("1.3 K线浏览记录：包括您查看的股票代码和图表周期，用于恢复您的订阅和浏览状态。"),
              QStringLiteral("1.4 日志信息：包括访问时间、操作记录和崩溃日志，用于排查问题和改进服务。")}},
            {QStringLiteral("第二章 信息使用"),
             {QStringLiteral("我们收集的信息仅用于以下目的："),
              QStringLiteral("2.1 提供服务：完成账户注册登录、行情订阅和图表展示等功能。"),
              QStringLiteral("2.2 改善体验：分析使用情况，优化产品功能和界面。"),
              QStringLiteral("2.3 安全风控：识别异常登录和恶意请求，保障账户和系统安全。"),
              QStringLiteral("2.4 合规要求：在法律法规要求的范围内履行相应义务。")}},
            {QStringLiteral("第三章 信息共享"),
             {QStringLiteral("3.1 未经您的同意，我们不会向任何第三方共享您的个人信息，法律法规另有规定的除外。"),
              QStringLiteral("3.2 本应用集成了以下第三方SDK，它们按照各自的隐私政策处理相关信息："),
              QStringLiteral("· 统计与崩溃报告SDK：用于统计使用情况和收集崩溃信息；"),
              QStringLiteral("· 消息推送SDK：用于向您推送行情提醒和系统通知。")}},
            {QStringLiteral("第四章 用户权利"),
             {QStringLiteral("4.1 您可以在“我的”页面查看和更正您的个人资料。"),
              QStringLiteral("4.2 您可以申请注销账户，注销后我们将删除或匿名化处理您的个人信息。"),
              QStringLiteral("4.3 您可以随时撤回对本政策的同意，撤回后我们将不再处理相应信息，但不影响此前基于同意已进行的处理。")}},
            {QStringLiteral("第五章 信息安全"),
             {QStringLiteral("5.1 传输安全：您的数据通过 HTTPS 等加密通道传输。"),
              QStringLiteral("5.2 存储安全：我们采用加密存储、访问控制和安全审计等措施保护您的信息。"),
              QStringLiteral("5.3 访问限制：仅经授权的工作人员在必要范围内才能访问您的个人信息。")}},
            {QStringLiteral("第六章 政策更新"),
             {QStringLiteral("6.1 我们可能适时修订本政策，修订后的政策将在应用内发布。"),
              QStringLiteral("6.2 对于重大变更，我们将通过弹窗或应用内通知等显著方式告知您。"),
              QStringLiteral("6.3 如您对本政策有任何疑问，请通过电子邮箱 privacy@lumeron.app 与我们联系。")}},
        }};
    return text;
}
