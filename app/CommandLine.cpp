/*
 * Reads the program's options from argv's raw bytes against one static table of rows. Each row
 * gives the names an option answers to, whether it takes a value, its help line and a setter that
 * writes into CommandLine. ReadCommandLine looks each word up, splitting "--name=VALUE" for long
 * names, and checks the value rules. It then calls the row's setter and stops at the first error,
 * which it puts in CommandLine::error. UsageText walks the same table, so a new row is both parsed
 * and listed. MissingFolderError is separate, for the caller to run when --create is absent.
 */
#include "app/CommandLine.h"

#include <QFile>
#include <functional>
#include <sys/stat.h>
#include <vector>

namespace vozaroz {

namespace {

struct OptionRow
{
    std::vector<QByteArray> names; // "--folder", "-h"; a long name also takes "--name=VALUE"
    QString valueName;             // "" for an option without a value
    QString help;                  // the line in --help; "" for Qt's own options, which are not listed
    // Called once per occurrence of the option; rows without a valueName get an empty array, and a
    // later occurrence overwrites an earlier one, so "--folder a --folder b" leaves b.
    std::function<void(CommandLine &, const QByteArray &value)> apply;
};

// Setter for Qt's own options: the word, and its value if the row has one, is accepted and nothing
// is stored, while argv itself stays whole for QApplication to read.
void passOn(CommandLine &, const QByteArray &) {}

const std::vector<OptionRow> &OptionTable()
{
    // Built once on first use as a function-local static, so the row pointers findRow hands out
    // stay valid for the whole run. The first Qt row has a valueName and so consumes the next
    // word; the second has none; both have no help text and are left out of the usage.
    static const std::vector<OptionRow> table = {
        {{"--folder"},
         QStringLiteral("文件夹"),
         QStringLiteral("使用该文件夹的设置文件 chaqueconfig.ini（文件夹须已存在）"),
         [](CommandLine &c, const QByteArray &v) { c.folder = v; }},
        {{"--journal"},
         QStringLiteral("地址"),
         QStringLiteral("打印记录放在 PostgreSQL 服务器上：postgresql://用户@主机:端口/数据库"),
         [](CommandLine &c, const QByteArray &v) { c.journal = QString::fromLocal8Bit(v); }},
        {{"--create"},
         {},
         QStringLiteral("与 --folder 同用：文件夹不存在时新建它"),
         [](CommandLine &c, const QByteArray &) { c.createFolder = true; }},
        {{"--startup-only"},
         {},
         QStringLiteral(
             "只运行启动过程（读取或创建设置文件），消息写到标准错误输出，然后退出；启动失败时退出状态为 1"),
         [](CommandLine &c, const QByteArray &) { c.startupOnly = true; }},
        {{"-h", "--help"},
         {},
         QStringLiteral("显示本说明"),
         [](CommandLine &c, const QByteArray &) { c.help = true; }},
        {{"-v", "--version"},
         {},
         QStringLiteral("显示版本"),
         [](CommandLine &c, const QByteArray &) { c.version = true; }},
        // Qt's own options, read by QApplication.
        {{"-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry", "-qwindowicon",
          "-qwindowtitle", "-display", "-geometry", "-style", "-stylesheet", "-session", "-qmljsdebugger"},
         QStringLiteral("值"),
         {},
         passOn},
        {{"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync"}, {}, {}, passOn},
    };
    return table;
}

// Linear search over every name of every row; the first row holding the name wins.
const OptionRow *findRow(const QByteArray &name)
{
    for (const OptionRow &row : OptionTable()) {
        for (const QByteArray &n : row.names) {
            if (n == name)
                return &row;
        }
    }
    return nullptr;
}

} // namespace

CommandLine ReadCommandLine(int argc, const char *const argv[])
{
    CommandLine line;
    // The loop ends as soon as an error is set, so only the first fault is reported.
    for (int i = 1; i < argc && line.error.isEmpty(); ++i) {
        const QByteArray arg(argv[i]);
        QByteArray name = arg;
        std::optional<QByteArray> value;
        const qsizetype equals = arg.indexOf('=');
        // Only long names are split, and only when at least one character stands between "--" and
        // "=": "--folder=/x" gives name "--folder" and value "/x", while "--=x" or "-style=x" is
        // looked up whole and so is unknown.
        if (arg.startsWith("--") && equals > 2) {
            name = arg.left(equals);
            value = arg.mid(equals + 1);
        }
        const OptionRow *row = findRow(name);
        if (!row) {
            // A word without a leading dash is never an option value here, so it is a surplus
            // argument: no positional arguments are taken.
            line.error = arg.startsWith('-')
                             ? QStringLiteral("未知的选项 %1").arg(QString::fromLocal8Bit(arg))
                             : QStringLiteral("多余的参数 %1").arg(QString::fromLocal8Bit(arg));
            break;
        }
        // A flag given with "=", such as "--help=1", is refused rather than ignored.
        if (row->valueName.isEmpty()) {
            if (value) {
                line.error = QStringLiteral("选项 %1 不带值").arg(QString::fromLocal8Bit(name));
                break;
            }
            row->apply(line, {});
            continue;
        }
        if (!value) {
            // The next word is the value, unless there is none or it is an option itself.
            if (i + 1 >= argc || QByteArray(argv[i + 1]).startsWith('-')) {
                line.error =
                    QStringLiteral("选项 %1 缺少值（%2）").arg(QString::fromLocal8Bit(name), row->valueName);
                break;
            }
            // Pre-increment consumes the value word, so the loop does not read it again as an
            // option.
            value = QByteArray(argv[++i]);
        }
        // Catches both "--folder=" and an empty next word such as "".
        if (value->isEmpty()) {
            line.error = QStringLiteral("选项 %1 的值为空").arg(QString::fromLocal8Bit(name));
            break;
        }
        row->apply(line, *value);
    }
    return line;
}

QString UsageText()
{
    QString text = QStringLiteral("用法：vozaroz [选项]\n"
                                  "支票套打：在预印的银行支票上套打出票日期、金额、收款人和用途。\n\n");
    for (const OptionRow &row : OptionTable()) {
        if (row.help.isEmpty())
            continue;
        QStringList names;
        for (const QByteArray &n : row.names)
            names << QString::fromLatin1(n);
        QString head = names.join(QStringLiteral(", "));
        if (!row.valueName.isEmpty())
            head += u' ' + row.valueName;
        // Width -24 left-aligns the names in 24 characters so that the help texts start in one
        // column; a longer head just pushes its text to the right.
        text += QStringLiteral("  %1  %2\n").arg(head, -24).arg(row.help);
    }
    text +=
        QStringLiteral("\n退出状态：0 正常；1 启动失败（没有显示器，或设置文件无法使用）；2 命令行有误。\n");
    return text;
}

// Uses stat on the raw bytes, so the folder is found by the same bytes the program will use
// whatever the locale; decodeName is only for the message. Any stat failure is reported as the
// folder being absent, and stat follows links, so a link to a directory passes.
QString MissingFolderError(const QByteArray &folder)
{
    struct stat info
    {
    };
    const QString shown = QFile::decodeName(folder);
    if (::stat(folder.constData(), &info) != 0)
        return QStringLiteral("文件夹 %1 不存在（未挂载的共享盘？）；要新建它，请加上 --create").arg(shown);
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("%1 不是文件夹").arg(shown);
    return {};
}

} // namespace vozaroz
