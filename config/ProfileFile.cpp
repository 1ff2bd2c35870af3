#include "config/ProfileFile.h"

#include "config/SafeFile.h"
#include "config/SettingsKeys.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace vozaroz {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArray trimBlanks(QByteArrayView v)
{
    qsizetype b = 0;
    qsizetype e = v.size();
    while (b < e && isBlank(v[b]))
        ++b;
    while (e > b && isBlank(v[e - 1]))
        --e;
    return v.sliced(b, e - b).toByteArray();
}

enum class LineKind
{
    Other,
    Section,
    Entry
};

// One physical line of the file: [begin, end) is its text, [end, next) its line end (CR LF, LF
// or a lone CR). A section header's name, or an entry's key, is [nameBegin, nameEnd), blanks
// trimmed; an entry's value begins after its first "=", at valueBegin.
struct Line
{
    qsizetype begin;
    qsizetype end;
    qsizetype next;
    LineKind kind = LineKind::Other;
    qsizetype nameBegin = 0;
    qsizetype nameEnd = 0;
    qsizetype valueBegin = 0;

    QByteArrayView name(const QByteArray &data) const
    {
        return QByteArrayView(data).sliced(nameBegin, nameEnd - nameBegin);
    }
};

// The one scanner of the format. A line whose first non-blank character (after a UTF-8 byte order
// mark at the start of the file) is "[" is a section header, named by what stands up to "]" or the
// line's end; any other line that holds "=" is an entry, keyed by what stands before it.
Line scanLine(const QByteArray &data, qsizetype pos)
{
    const char *d = data.constData();
    const qsizetype n = data.size();
    Line l{pos, pos, pos};
    while (l.end < n && d[l.end] != '\n' && d[l.end] != '\r')
        ++l.end;
    l.next = l.end;
    if (l.next < n && d[l.next] == '\r')
        ++l.next;
    if (l.next < n && d[l.next] == '\n')
        ++l.next;

    const auto trimmed = [&](qsizetype b, qsizetype e) {
        while (b < e && isBlank(d[b]))
            ++b;
        while (e > b && isBlank(d[e - 1]))
            --e;
        l.nameBegin = b;
        l.nameEnd = e;
    };
    qsizetype b = pos;
    if (pos == 0 && data.startsWith("\xEF\xBB\xBF"))
        b = 3;
    while (b < l.end && isBlank(d[b]))
        ++b;
    if (b < l.end && d[b] == '[') {
        qsizetype close = b + 1;
        while (close < l.end && d[close] != ']')
            ++close;
        l.kind = LineKind::Section;
        trimmed(b + 1, close);
        return l;
    }
    const qsizetype eq = QByteArrayView(d + pos, l.end - pos).indexOf('=');
    if (eq >= 0) {
        l.kind = LineKind::Entry;
        trimmed(pos, pos + eq);
        l.valueBegin = pos + eq + 1;
    }
    return l;
}

QList<Line> scanLines(const QByteArray &data)
{
    QList<Line> lines;
    for (qsizetype pos = 0; pos < data.size(); pos = lines.last().next)
        lines.append(scanLine(data, pos));
    return lines;
}

// The content of a settings file split into lines; lookups by section and key.
class IniDocument
{
public:
    explicit IniDocument(QByteArray data) : m_data(std::move(data)), m_lines(scanLines(m_data)) {}

    const QByteArray &data() const { return m_data; }

    // Sets (or with nullopt removes) one key; returns whether the content changed.
    bool set(const QByteArray &section, const QByteArray &key, const std::optional<QByteArray> &value)
    {
        Found f = find(section, key);
        if (!value) {
            // Every line of the key goes, so that a hand-edited file that holds it twice does
            // not show the second one after a deletion.
            bool removed = false;
            for (; f.keyLine >= 0; f = find(section, key)) {
                const Line l = m_lines[f.keyLine];
                m_data.remove(l.begin, l.next - l.begin);
                m_lines.removeAt(f.keyLine);
                shiftLines(f.keyLine, l.begin - l.next);
                removed = true;
            }
            return removed;
        }
        if (f.keyLine >= 0) {
            const Line &l = m_lines[f.keyLine];
            if (m_data.mid(l.valueBegin, l.end - l.valueBegin) == *value)
                return false;
            const qsizetype grown = value->size() - (l.end - l.valueBegin);
            // A value never holds a line end (the writer refuses one), so the line stays one line.
            m_data.replace(l.valueBegin, l.end - l.valueBegin, *value);
            m_lines[f.keyLine].end += grown;
            m_lines[f.keyLine].next += grown;
            shiftLines(f.keyLine + 1, grown);
            return true;
        }
        const QByteArray entry = key + '=' + *value + eol();
        if (f.sectionLine >= 0) {
            const Line &last = m_lines[f.lastContentLine];
            if (last.next == last.end) // the section ends the file without a line end
                m_data.insert(last.end, eol() + entry.left(entry.size() - eol().size()));
            else
                m_data.insert(last.next, entry);
        } else {
            if (!m_data.isEmpty() && !m_data.endsWith('\n') && !m_data.endsWith('\r'))
                m_data.append(eol());
            m_data.append('[' + section + ']' + eol() + entry);
        }
        m_lines = scanLines(m_data);
        return true;
    }

private:
    // After an edit that moved the bytes behind it by `delta`: the lines from `first` on move
    // with them (a value changed or a line removed leaves every other line as it was, so the
    // file need not be scanned again for each of the many values of one save).
    void shiftLines(qsizetype first, qsizetype delta)
    {
        for (qsizetype i = first; i < m_lines.size(); ++i) {
            Line &l = m_lines[i];
            l.begin += delta;
            l.end += delta;
            l.next += delta;
            if (l.kind != LineKind::Other) {
                l.nameBegin += delta;
                l.nameEnd += delta;
            }
            if (l.kind == LineKind::Entry)
                l.valueBegin += delta;
        }
    }

    struct Found
    {
        qsizetype sectionLine = -1;
        qsizetype lastContentLine = -1; // last non-blank line of the section (its header at least)
        qsizetype keyLine = -1;
    };

    Found find(QByteArrayView section, QByteArrayView key) const
    {
        Found f;
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            const Line &l = m_lines[i];
            if (l.kind == LineKind::Section) {
                if (f.sectionLine >= 0)
                    break; // the first section of that name ends here
                if (l.name(m_data).compare(section, Qt::CaseInsensitive) == 0) {
                    f.sectionLine = i;
                    f.lastContentLine = i;
                }
                continue;
            }
            if (f.sectionLine < 0)
                continue;
            if (!trimBlanks(QByteArrayView(m_data).sliced(l.begin, l.end - l.begin)).isEmpty())
                f.lastContentLine = i;
            if (l.kind == LineKind::Entry && f.keyLine < 0 &&
                l.name(m_data).compare(key, Qt::CaseInsensitive) == 0)
                f.keyLine = i;
        }
        return f;
    }

    // The file's own line-end style (that of its first line end); a file without any gets CRLF.
    QByteArray eol() const
    {
        const qsizetype lf = m_data.indexOf('\n');
        const qsizetype cr = m_data.indexOf('\r');
        if (cr >= 0 && (lf < 0 || cr + 1 < lf))
            return QByteArray("\r");
        if (lf >= 0)
            return (lf > 0 && m_data[lf - 1] == '\r') ? QByteArray("\r\n") : QByteArray("\n");
        return QByteArray("\r\n");
    }

    QByteArray m_data;
    QList<Line> m_lines;
};

// A value enclosed in a matching pair of double or single quotes reads without them (and keeps
// the spaces inside them), as files edited by hand on Windows hold them.
QString unquoted(const QString &v)
{
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        return v.sliced(1, v.size() - 2);
    return v;
}

QString finishValue(const QByteArray &raw)
{
    QString v = FromGbk(raw);
    v.remove(QChar(u'\0'));
    qsizetype b = 0;
    qsizetype e = v.size();
    while (b < e && v[b] == u' ')
        ++b;
    while (e > b && v[e - 1] == u' ')
        --e;
    return v.mid(b, e - b);
}

// How long a write waits for another program's rewrite (a rewrite takes milliseconds). A lock of a
// program that was killed is free at once.
constexpr int LockWaitMs = 5000;

constexpr const char *AclAttribute = "system.posix_acl_access";

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// The POSIX ACL of a file, as its extended attribute; empty when it has none.
QByteArray accessAcl(const QByteArray &path)
{
    const ssize_t size = ::lgetxattr(path.constData(), AclAttribute, nullptr, 0);
    if (size <= 0)
        return {};
    QByteArray acl(size, Qt::Uninitialized);
    const ssize_t read = ::lgetxattr(path.constData(), AclAttribute, acl.data(), acl.size());
    return read > 0 ? acl.first(read) : QByteArray();
}

// Gives a replacement the owner, group, mode and ACL of the file it replaces; false when the
// system does not allow all of them.
bool takeOver(int fd, const struct stat &old, const QByteArray &acl)
{
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
        return false;
    struct stat now
    {
    };
    if (::fstat(fd, &now) != 0 || now.st_uid != old.st_uid || now.st_gid != old.st_gid)
        return false;
    if (::fchmod(fd, old.st_mode & 07777) != 0)
        return false;
    return acl.isEmpty() || ::fsetxattr(fd, AclAttribute, acl.constData(), acl.size(), 0) == 0;
}

// Writes the file where it stands, for a file that a replacement cannot stand in for (other
// names link to it, or its owner or ACL could not be given to a new file). A whole copy goes
// beside it first, so that a crash during the write leaves a complete file to recover from. The
// file written is the one `old` describes, reached without following a link.
bool writeInPlace(const QString &path, const struct stat &old, const QByteArray &data, const char *why,
                  QString *error)
{
    const QString copy = path + QStringLiteral(".bak");
    if (ReplaceFileContent(copy, data, {}, error) != Replaced::Done)
        return false;
    qInfo("settings file %s written in place (%s); a copy is in %s while it is written", qPrintable(path),
          why, qPrintable(copy));
    const auto failed = [&](const QString &reason) {
        return fail(error, QStringLiteral("无法写入 %1：%2（完整的新内容在 %3）")
                               .arg(QDir::toNativeSeparators(path), reason, QDir::toNativeSeparators(copy)));
    };
    QString reason;
    const FileHandle out = OpenPlainFile(path, O_RDWR, &reason);
    if (!out.isOpen())
        return failed(reason);
    struct stat now
    {
    };
    if (::fstat(out.fd(), &now) != 0 || now.st_dev != old.st_dev || now.st_ino != old.st_ino)
        return failed(QStringLiteral("文件在写入时被替换"));
    if (!WriteAll(out.fd(), data) || ::ftruncate(out.fd(), data.size()) != 0 || ::fsync(out.fd()) != 0)
        return failed(QString::fromLocal8Bit(std::strerror(errno)));
    ::unlink(QFile::encodeName(copy).constData());
    return true;
}

// Replaces the file by one with the new content in one atomic step, keeping its owner, group,
// mode and ACL; a file that a replacement cannot keep all of them for is written in place.
bool replaceFile(const QString &path, const QByteArray &data, QString *error)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat old
    {
    };
    if (::lstat(native.constData(), &old) != 0)
        return ReplaceFileContent(path, data, {}, error) == Replaced::Done;
    if (!S_ISREG(old.st_mode))
        return fail(error, QStringLiteral("无法写入 %1：%2，未写入任何内容")
                               .arg(QDir::toNativeSeparators(path), NotAPlainFileReason(KindOfName(path))));
    if (old.st_nlink > 1)
        return writeInPlace(path, old, data, "other names link to it", error);
    const QByteArray acl = accessAcl(native);
    const auto keepOwnership = [&](int fd) { return takeOver(fd, old, acl); };
    switch (ReplaceFileContent(path, data, keepOwnership, error)) {
    case Replaced::Done:
        return true;
    case Replaced::Failed:
        return false;
    case Replaced::NotPrepared:
        break;
    }
    return writeInPlace(path, old, data, "its owner, group or ACL cannot be given to a new file", error);
}

// The settings file's content for a write; a missing file is empty.
bool readForWrite(const QString &path, QByteArray *data, QString *error)
{
    QString why;
    if (ReadPlainFile(path, SettingsFileSizeCap, data, &why) == ReadOutcome::Refused)
        return fail(error, QStringLiteral("无法读取配置文件 %1：%2，未写入任何内容")
                               .arg(QDir::toNativeSeparators(path), why));
    return true;
}

} // namespace

bool CheckWritable(const QString &path, QString *error)
{
    const QFileInfo file(path);
    const QFileInfo dir(file.absolutePath());
    if (!dir.exists())
        return fail(error, QStringLiteral("无法写入 %1：文件夹不存在").arg(file.absoluteFilePath()));
    if (!(dir.permissions() & QFileDevice::WriteOwner) || !dir.isWritable())
        return fail(error, QStringLiteral("无法写入 %1：文件夹是只读的").arg(file.absoluteFilePath()));
    if (file.exists() && (!(file.permissions() & QFileDevice::WriteOwner) || !file.isWritable()))
        return fail(error, QStringLiteral("文件是只读的：%1").arg(file.absoluteFilePath()));
    return true;
}

std::optional<QByteArray> ToGbk(const QString &text, QString *bad)
{
    // A text converts only when its bytes read back as the same text: that also refuses lone
    // surrogates and characters the converter would replace by a look-alike.
    const auto converts = [](QStringView t, QByteArray *out) {
        QStringEncoder enc("GBK");
        *out = enc.encode(t);
        return !enc.hasError() && FromGbk(*out) == t;
    };
    QByteArray out;
    if (converts(text, &out))
        return out;
    if (bad) {
        // Find the first character that does not convert, for the message.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype len = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            QByteArray one;
            if (!converts(QStringView(text).sliced(i, len), &one)) {
                *bad = text.mid(i, len);
                break;
            }
            i += len - 1;
        }
    }
    return std::nullopt;
}

QString FromGbk(const QByteArray &bytes)
{
    QStringDecoder dec("GBK");
    return dec.decode(bytes);
}

IniSnapshot::IniSnapshot(const QByteArray &content) : m_data(content)
{
    QByteArray open; // the section whose range is being measured
    qsizetype openBegin = 0;
    const auto close = [&](qsizetype end) {
        if (!open.isNull() && !m_sections.contains(open))
            m_sections.insert(open, {openBegin, end});
    };
    for (qsizetype pos = 0; pos < m_data.size();) {
        const Line l = scanLine(m_data, pos);
        if (l.kind == LineKind::Section) {
            close(l.begin);
            open = l.name(m_data).toByteArray().toLower();
            openBegin = l.next;
        }
        pos = l.next;
    }
    close(m_data.size());
}

QString IniSnapshot::value(const QString &section, const QString &key) const
{
    const auto s = m_sections.constFind(ToGbk(section).value_or(QByteArray()).toLower());
    if (s == m_sections.cend())
        return {};
    const QByteArray wanted = ToGbk(key).value_or(QByteArray());
    for (qsizetype pos = s->first; pos < s->second;) {
        const Line l = scanLine(m_data, pos);
        if (l.kind == LineKind::Entry && l.name(m_data).compare(wanted, Qt::CaseInsensitive) == 0)
            return unquoted(
                finishValue(trimBlanks(QByteArrayView(m_data).sliced(l.valueBegin, l.end - l.valueBegin))));
        pos = l.next;
    }
    return {};
}

IniSnapshot IniSnapshot::read(const QString &path, QString *error)
{
    QByteArray content;
    QString why;
    if (ReadPlainFile(path, SettingsFileSizeCap, &content, &why) == ReadOutcome::Refused) {
        if (error)
            *error = QStringLiteral("无法读取配置文件 %1：%2").arg(QDir::toNativeSeparators(path), why);
        return IniSnapshot(QByteArray());
    }
    return IniSnapshot(content);
}

QString ReadIniValue(const QString &path, const QString &section, const QString &key)
{
    return IniSnapshot::read(path).value(section, key);
}

bool WriteIniValue(const QString &path, const QString &section, const QString &key,
                   const std::optional<QString> &value, QString *error)
{
    return WriteIniValues(path, {IniWrite{section, key, value}}, error);
}

bool WriteIniValues(const QString &path, const QList<IniWrite> &writes, QString *error)
{
    return UpdateIniValues(
        path, [&writes](const QByteArray &) { return writes; }, error);
}

bool UpdateIniValues(const QString &path, const IniChange &change, QString *error)
{
    if (!CheckPlainName(path, error) || !CheckWritable(path, error))
        return false;
    FileLock lock(path + QStringLiteral(".lock"));
    QString why;
    switch (lock.tryLock(LockWaitMs, &why)) {
    case FileLock::Outcome::Locked:
        break;
    case FileLock::Outcome::Busy:
        return fail(error, QStringLiteral("配置文件正被另一个程序写入（%1 秒内未能取得 %2），未写入任何内容")
                               .arg(LockWaitMs / 1000)
                               .arg(QDir::toNativeSeparators(lock.path())));
    case FileLock::Outcome::Refused:
        return fail(error, why);
    }
    QByteArray data;
    if (!readForWrite(path, &data, error))
        return false;
    const QList<IniWrite> writes = change(data);
    IniDocument doc(std::move(data));
    bool changed = KindOfName(path) == NameKind::Missing;
    for (const IniWrite &w : writes) {
        QString bad;
        const auto section = ToGbk(w.section, &bad);
        const auto key = ToGbk(w.key, &bad);
        if (!section || !key || w.section.contains(u']') || w.key.contains(u'='))
            return fail(error, QStringLiteral("名称无效：[%1] %2").arg(w.section, w.key));
        std::optional<QByteArray> value;
        if (w.value) {
            if (w.value->contains(u'\r') || w.value->contains(u'\n') || w.value->contains(QChar(u'\0')))
                return fail(error, QStringLiteral("值不能含有换行符：[%1] %2").arg(w.section, w.key));
            value = ToGbk(*w.value, &bad);
            if (!value)
                return fail(error, QStringLiteral("字符“%1”无法以 GBK 编码保存").arg(bad));
        }
        changed |= doc.set(*section, *key, value);
    }
    if (!changed)
        return true;
    return replaceFile(path, doc.data(), error);
}

QStringList SettingsFileVariants(const QString &programFolder)
{
    const QString wanted = QStringLiteral("chaqueconfig.ini");
    QStringList variants;
    for (const QString &name : QDir(programFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            variants << name;
    }
    return variants;
}

bool HoldsLayouts(const QString &path)
{
    QByteArray content;
    if (ReadPlainFile(path, SettingsFileSizeCap, &content, nullptr) != ReadOutcome::Read)
        return false;
    static const QRegularExpression layoutSection(QStringLiteral("^[ \\t]*\\[(%1|%2)")
                                                      .arg(QRegularExpression::escape(RowSectionPrefix),
                                                           QRegularExpression::escape(OffsetSectionPrefix)),
                                                  QRegularExpression::MultilineOption |
                                                      QRegularExpression::CaseInsensitiveOption);
    return layoutSection.match(QString::fromLatin1(content)).hasMatch();
}

QString SettingsFilePath(const QString &programFolder)
{
    const QString wanted = QStringLiteral("chaqueconfig.ini");
    const QDir dir(programFolder);
    const QStringList variants = SettingsFileVariants(programFolder);
    if (variants.size() == 1)
        return dir.filePath(variants.first());
    QString chosen;
    QDateTime chosenChanged;
    for (const QString &name : variants) {
        const QString path = dir.filePath(name);
        if (!HoldsLayouts(path))
            continue;
        const QDateTime changed = QFileInfo(path).lastModified();
        if (chosen.isEmpty() || changed > chosenChanged) {
            chosen = path;
            chosenChanged = changed;
        }
    }
    if (!chosen.isEmpty())
        return chosen;
    return dir.filePath(variants.contains(wanted) || variants.isEmpty() ? wanted : variants.first());
}

} // namespace vozaroz
