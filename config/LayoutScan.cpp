/*
 * Keeps one background scan per bank and cheque type as two files in a folder. One is the image,
 * PNG or JPEG. The other is a short key=value record of the two marks picked on the image, their
 * distance in millimetres and the page place of the first mark. ScanToPage turns that placement
 * into the transform from image pixels to page millimetres. Loading reads the record first,
 * because its format decides the image's name, then checks the image's signature against it.
 * Saving checks the image, the record and every file name before it writes the image and the
 * record, then removes the image of the other format.
 */
#include "config/LayoutScan.h"

#include "config/SafeFile.h"
#include "text/NumericText.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QRectF>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <unistd.h>

namespace vozaroz {

namespace {

// The scale file is a few lines; anything longer is not one.
constexpr qint64 ScanRecordSizeCap = 4096;

QString baseName(int bank, int type)
{
    // Bank 2, type 1 gives layoutscan-2-1, followed by .png, .jpg or .txt.
    return QStringLiteral("layoutscan-%1-%2").arg(bank).arg(type);
}

QByteArray formatName(ScanFormat format)
{
    return format == ScanFormat::Png ? QByteArrayLiteral("png") : QByteArrayLiteral("jpg");
}

QByteArray number(double value)
{
    return DecimalText(value).toLatin1();
}

QByteArray pointText(QPointF p)
{
    return number(p.x()) + ',' + number(p.y());
}

std::optional<double> readNumber(const QByteArray &text)
{
    // A value StrictNumber accepts is still refused when it is infinite or NaN, so no coordinate
    // read back is non-finite.
    const std::optional<double> value = StrictNumber(QString::fromLatin1(text));
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

std::optional<QPointF> readPoint(const QByteArray &text)
{
    const QList<QByteArray> parts = text.split(',');
    // Exactly one comma is needed: "1,2,3" and "12" are both refused.
    if (parts.size() != 2)
        return std::nullopt;
    const std::optional<double> x = readNumber(parts[0]);
    const std::optional<double> y = readNumber(parts[1]);
    if (!x || !y)
        return std::nullopt;
    return QPointF(*x, *y);
}

bool isFinite(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// Removes a regular file by its name; a missing name is already removed.
bool removePlain(const QString &path, QString *error)
{
    const NameKind kind = KindOfName(path);
    // A missing name counts as removed, so removing twice succeeds.
    if (kind == NameKind::Missing)
        return true;
    // Any kind but a regular file is refused rather than unlinked, with the reason
    // NotAPlainFileReason gives.
    if (kind != NameKind::Regular) {
        if (error)
            *error = QStringLiteral("无法删除 %1：%2")
                         .arg(QDir::toNativeSeparators(path), NotAPlainFileReason(kind));
        return false;
    }
    // ENOENT is accepted because the file may vanish between the check and the unlink.
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT) {
        if (error)
            *error = QStringLiteral("无法删除 %1：%2")
                         .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

} // namespace

std::optional<ScanFormat> ScanFormatOf(const QByteArray &bytes)
{
    // Only the opening bytes are compared with each format's fixed signature; the rest of the
    // image is not examined.
    if (bytes.startsWith(QByteArrayLiteral("\x89PNG\r\n\x1a\n")))
        return ScanFormat::Png;
    if (bytes.startsWith(QByteArrayLiteral("\xff\xd8\xff")))
        return ScanFormat::Jpeg;
    return std::nullopt;
}

std::optional<QTransform> ScanToPage(const ScanPlacement &placement)
{
    // Non-finite input, or a distance of zero or less, gives no transform.
    if (!isFinite(placement.first) || !isFinite(placement.second) || !isFinite(placement.place) ||
        !std::isfinite(placement.distance) || placement.distance <= 0)
        return std::nullopt;
    const QPointF along = placement.second - placement.first;
    const double pixels = std::hypot(along.x(), along.y());
    // Two marks on the same pixel give a length of 0 and no transform.
    if (!(pixels > 0))
        return std::nullopt;
    // Marks 400 pixels apart with a distance of 100 give 0.25 mm per pixel.
    const double scale = placement.distance / pixels;
    // Points are taken to the first mark, turned so that the second lies straight right of it,
    // scaled to millimetres and set down at the first mark's place.
    QTransform transform;
    // QTransform applies the last call to a point first, so these steps run from the bottom up.
    // With first (100,100), second (500,100), distance 100 and place (10,20), the point (500,100)
    // becomes (400,0), keeps angle 0, scales to (100,0) and lands at (110,20).
    transform.translate(placement.place.x(), placement.place.y());
    transform.scale(scale, scale);
    transform.rotateRadians(-std::atan2(along.y(), along.x()));
    transform.translate(-placement.first.x(), -placement.first.y());
    return transform;
}

QByteArray ScanRecordText(const ScanRecord &record)
{
    const ScanPlacement &p = record.placement;
    QByteArray text;
    // Writes one key=value line per value in a fixed order; the reader accepts the keys in any
    // order.
    text += "format=" + formatName(record.format) + '\n';
    text += "size=" + QByteArray::number(record.imageSize.width()) + 'x' +
            QByteArray::number(record.imageSize.height()) + '\n';
    text += "first=" + pointText(p.first) + '\n';
    text += "second=" + pointText(p.second) + '\n';
    text += "distance=" + number(p.distance) + '\n';
    text += "place=" + pointText(p.place) + '\n';
    return text;
}

std::optional<ScanRecord> ReadScanRecordText(const QByteArray &text)
{
    std::optional<ScanFormat> format;
    std::optional<QSize> size;
    std::optional<QPointF> first, second, place;
    std::optional<double> distance;
    // Lines without "=" and unknown keys are skipped. For first, second, distance and place the
    // last line wins, even when it fails to parse. A bad format or size line leaves an earlier
    // good one in place.
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        if (key == "format") {
            if (value == "png")
                format = ScanFormat::Png;
            else if (value == "jpg")
                format = ScanFormat::Jpeg;
        } else if (key == "size") {
            const QList<QByteArray> parts = value.split('x');
            bool okWidth = false, okHeight = false;
            if (parts.size() == 2) {
                const int width = parts[0].toInt(&okWidth);
                const int height = parts[1].toInt(&okHeight);
                if (okWidth && okHeight && width > 0 && height > 0)
                    size = QSize(width, height);
            }
        } else if (key == "first") {
            first = readPoint(value);
        } else if (key == "second") {
            second = readPoint(value);
        } else if (key == "distance") {
            distance = readNumber(value);
        } else if (key == "place") {
            place = readPoint(value);
        }
    }
    if (!format || !size || !first || !second || !distance || !place)
        return std::nullopt;
    const ScanRecord record{*format, *size, {*first, *second, *distance, *place}};
    const QRectF image(QPointF(0, 0), QSizeF(*size));
    const QPointF along = *second - *first;
    // Both marks must lie within the image and be at least ScanShortestMarkPixels apart. The
    // distance and both place coordinates must stay within ScanLargestMillimetres, and any
    // placement that ScanToPage refuses is refused here too.
    if (!image.contains(*first) || !image.contains(*second) ||
        std::hypot(along.x(), along.y()) < ScanShortestMarkPixels || *distance > ScanLargestMillimetres ||
        std::abs(place->x()) > ScanLargestMillimetres || std::abs(place->y()) > ScanLargestMillimetres ||
        !ScanToPage(record.placement))
        return std::nullopt;
    return record;
}

QString ScanImagePath(const QString &folder, int bank, int type, ScanFormat format)
{
    return QDir(folder).filePath(baseName(bank, type) + u'.' + QString::fromLatin1(formatName(format)));
}

QString ScanRecordPath(const QString &folder, int bank, int type)
{
    return QDir(folder).filePath(baseName(bank, type) + QStringLiteral(".txt"));
}

std::optional<StoredScan> LoadLayoutScan(const QString &folder, int bank, int type, QString *error)
{
    // The error is cleared so that a missing record, which returns nullopt with no error, can be
    // told apart from a refused one.
    if (error)
        error->clear();
    const auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QString recordPath = ScanRecordPath(folder, bank, type);
    QByteArray text;
    QString why;
    switch (ReadPlainFile(recordPath, ScanRecordSizeCap, &text, &why)) {
    case ReadOutcome::Missing:
        // No record means no scan is stored, and that is not an error.
        return std::nullopt;
    case ReadOutcome::Refused:
        return refuse(QStringLiteral("背景图的比例文件 %1 无法读取：%2")
                          .arg(QDir::toNativeSeparators(recordPath), why));
    case ReadOutcome::Read:
        break;
    }
    const std::optional<ScanRecord> record = ReadScanRecordText(text);
    if (!record)
        return refuse(
            QStringLiteral("背景图的比例文件 %1 内容无效").arg(QDir::toNativeSeparators(recordPath)));
    StoredScan scan{*record, {}};
    // The record's format decides which image name is read; an image under the other extension is
    // ignored.
    const QString imagePath = ScanImagePath(folder, bank, type, record->format);
    switch (ReadPlainFile(imagePath, ScanImageSizeCap, &scan.image, &why)) {
    case ReadOutcome::Missing:
        return refuse(QStringLiteral("背景图 %1 不存在").arg(QDir::toNativeSeparators(imagePath)));
    case ReadOutcome::Refused:
        return refuse(QStringLiteral("背景图 %1 无法读取：%2").arg(QDir::toNativeSeparators(imagePath), why));
    case ReadOutcome::Read:
        break;
    }
    // An image whose signature differs from the recorded format is refused, for example JPEG bytes
    // in the .png file.
    if (ScanFormatOf(scan.image) != record->format)
        return refuse(
            QStringLiteral("背景图 %1 不是比例文件所写的格式").arg(QDir::toNativeSeparators(imagePath)));
    return scan;
}

bool SaveLayoutScan(const QString &folder, int bank, int type, const QByteArray &image,
                    const ScanRecord &record, QString *error)
{
    // The record goes through the same text round trip and checks the loader uses, so a record the
    // loader would refuse is never written.
    if (ScanFormatOf(image) != record.format || !ReadScanRecordText(ScanRecordText(record))) {
        if (error)
            *error = QStringLiteral("背景图或其比例无效，未保存。");
        return false;
    }
    const QString recordPath = ScanRecordPath(folder, bank, type);
    const QString imagePath = ScanImagePath(folder, bank, type, record.format);
    const ScanFormat other = record.format == ScanFormat::Png ? ScanFormat::Jpeg : ScanFormat::Png;
    // Every name is checked before anything is written, so that a link at the last one does not
    // leave the first written.
    for (const QString &path : {imagePath, recordPath, ScanImagePath(folder, bank, type, other)}) {
        if (!CheckPlainName(path, error))
            return false;
    }
    // The image is written first, then the record, and any failure stops the save.
    if (ReplaceFileContent(imagePath, image, {}, error) != Replaced::Done)
        return false;
    if (ReplaceFileContent(recordPath, ScanRecordText(record), {}, error) != Replaced::Done)
        return false;
    return removePlain(ScanImagePath(folder, bank, type, other), error);
}

bool RemoveLayoutScan(const QString &folder, int bank, int type, QString *error)
{
    // removePlain comes first in each && so that every file is tried even after a failure; *error
    // keeps the last failure's message.
    bool removed = removePlain(ScanRecordPath(folder, bank, type), error);
    for (const ScanFormat format : {ScanFormat::Png, ScanFormat::Jpeg})
        removed = removePlain(ScanImagePath(folder, bank, type, format), error) && removed;
    return removed;
}

} // namespace vozaroz
